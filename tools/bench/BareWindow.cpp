// The yardstick for the window's start: a bare GTK 3 window of a phone's size
// whose drawing area paints one colour, ending once its first frame is on the
// screen; with --stay it stays open until ended (for tools/bench/startup's
// first-paint, which ends it, told through VANTREL_FIRST_FRAME_FD as the app
// tells it). Nothing of Vantrel is linked in.

#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    static const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 375, 667);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    static bool drawn = false;
    g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* context, gpointer) {
                         cairo_set_source_rgb(context, 1, 1, 1);
                         cairo_paint(context);
                         drawn = true;
                         return TRUE;
                     }),
                     nullptr);
    g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
                         g_signal_connect(gtk_widget_get_frame_clock(widget), "after-paint",
                                          G_CALLBACK(+[](GdkFrameClock*, gpointer) {
                                              static bool told = false;
                                              if (!drawn || told) {
                                                  return;
                                              }
                                              told = true;
                                              if (const char* fd = std::getenv("VANTREL_FIRST_FRAME_FD")) {
                                                  (void)!write(std::atoi(fd), "drawn\n", 6);
                                              }
                                              if (!stay) {
                                                  gtk_main_quit();
                                              }
                                          }),
                                          nullptr);
                     }),
                     nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
