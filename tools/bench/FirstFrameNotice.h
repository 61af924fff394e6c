#pragma once

// What the GTK yardsticks of the start-up benchmarks share: once the window's
// first frame with its content is on the screen they end, unless told to stay
// (tools/bench/run-startup-bench times their pixels from outside and ends
// them). Nothing of Vantrel is linked in.

#include <gtk/gtk.h>

#include <string_view>

namespace first_frame {

struct Notice {
    bool stay = false;
    bool drawn = false;
    bool told = false;
};

// Watches the window's frame clock; `drawn` is set by the caller's drawing.
inline void tellAfterFirstFrame(GtkWidget* window, Notice* notice);

// GTK started and an empty window of a phone's size; --stay as the first argument keeps it open.
inline GtkWidget* phoneWindow(int& argc, char**& argv, Notice* notice) {
    gtk_init(&argc, &argv);
    notice->stay = argc > 1 && std::string_view(argv[1]) == "--stay";
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 375, 667);
    return window;
}

// Shows the window filled by the caller and runs until the first frame is told.
inline int showUntilTold(GtkWidget* window, Notice* notice) {
    tellAfterFirstFrame(window, notice);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}

inline void tellAfterFirstFrame(GtkWidget* window, Notice* notice) {
    g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
                         g_signal_connect(gtk_widget_get_frame_clock(widget), "after-paint",
                                          G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
                                              auto* notice = static_cast<Notice*>(data);
                                              if (!notice->drawn || notice->told) {
                                                  return;
                                              }
                                              notice->told = true;
                                              if (!notice->stay) {
                                                  gtk_main_quit();
                                              }
                                          }),
                                          data);
                     }),
                     notice);
}

} // namespace first_frame
