// Writes what the X screen shows ($DISPLAY's root window) into a PNG file:
// the window screenshots of the app running under Xvfb.
//   grab-screen OUT.png [x y width height]

#include <gtk/gtk.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 6) {
        std::cerr << "usage: grab-screen OUT.png [x y width height]\n";
        return 2;
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        std::cerr << "grab-screen: no display\n";
        return 1;
    }
    GdkWindow* root = gdk_get_default_root_window();
    int x = 0, y = 0;
    int width = gdk_window_get_width(root), height = gdk_window_get_height(root);
    if (argc == 6) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
    }
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, x, y, width, height);
    GError* error = nullptr;
    if (!shot || !gdk_pixbuf_save(shot, argv[1], "png", &error, nullptr)) {
        std::cerr << "grab-screen: " << (error ? error->message : "nothing to grab") << "\n";
        return 1;
    }
    g_object_unref(shot);
    return 0;
}
