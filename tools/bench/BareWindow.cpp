// The yardstick for the window's start: a bare GTK 3 window of a phone's size
// whose drawing area paints one colour, ending once its first frame is on the
// screen; with --stay it stays open until ended (as
// tools/bench/run-startup-bench does). Nothing of Vantrel is linked in.

#include "tools/bench/FirstFrameNotice.h"

int main(int argc, char** argv) {
    static first_frame::Notice notice;
    GtkWidget* window = first_frame::phoneWindow(argc, argv, &notice);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* context, gpointer) {
                         cairo_set_source_rgb(context, 1, 1, 1);
                         cairo_paint(context);
                         notice.drawn = true;
                         return TRUE;
                     }),
                     nullptr);
    return first_frame::showUntilTold(window, &notice);
}
