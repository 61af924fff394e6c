// The yardstick of the web view and tab benchmarks: the least a WebKitGTK
// program does to show one page. One window, one web view, one load; when
// the page has finished loading the process says so
// (tools/bench/PageFinishedNotice.h) and ends (status 0); when it failed, it
// ends (status 1). With --sandbox its web process runs sandboxed, as the
// app's always do; with --memory it waits that many milliseconds after its
// page has loaded, then prints the memory of its process tree
// (tools/bench/ProcessTreeMemory.h) and ends.
//
//   bare_web_view_load [--sandbox] [--memory SETTLE_MS] ADDRESS
#include "tools/bench/PageFinishedNotice.h"
#include "tools/bench/ProcessTreeMemory.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

int status = 0;
// Milliseconds from the page loaded to its memory measured; none when not asked.
int memorySettle = -1;

void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_FINISHED) {
        page_finished::tell();
        if (memorySettle < 0) {
            gtk_main_quit();
            return;
        }
        g_timeout_add(memorySettle, +[](gpointer) {
            vantrel::bench::printTreeMemory(vantrel::bench::processTreeMemory());
            gtk_main_quit();
            return gboolean(G_SOURCE_REMOVE);
        }, nullptr);
    }
}

gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer) {
    std::fprintf(stderr, "%s: %s\n", uri, error->message);
    status = 1;
    gtk_main_quit();
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    bool sandbox = false;
    int next = 1;
    for (; next < argc - 1; ++next) {
        const std::string_view option = argv[next];
        if (option == "--sandbox") {
            sandbox = true;
        } else if (option == "--memory" && next + 1 < argc - 1) {
            memorySettle = std::max(0, std::atoi(argv[++next]));
        } else {
            break;
        }
    }
    if (next != argc - 1) {
        std::fprintf(stderr, "usage: bare_web_view_load [--sandbox] [--memory SETTLE_MS] ADDRESS\n");
        return 2;
    }
    if (sandbox) {
        webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 390, 844);
    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(view, "load-changed", G_CALLBACK(loadChanged), nullptr);
    g_signal_connect(view, "load-failed", G_CALLBACK(loadFailed), nullptr);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(view, argv[next]);
    gtk_main();
    return status;
}
