// The second yardstick for the start: the app's login form written with
// stock GTK 3 widgets - the protocol picked from a list, the server, the two
// address suffixes, the login, the hidden password and the sign-in button -
// in a window of a phone's size, ending once its first frame is on the
// screen; with --stay it stays open until ended (as
// tools/bench/run-startup-bench does). Nothing of Vantrel is linked in.

#include "tools/bench/FirstFrameNotice.h"

#include <cstring>
#include <initializer_list>

int main(int argc, char** argv) {
    static first_frame::Notice notice;
    GtkWidget* window = first_frame::phoneWindow(argc, argv, &notice);
    GtkWidget* form = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(form), 24);
    gtk_container_add(GTK_CONTAINER(window), form);

    GtkWidget* protocol = gtk_combo_box_text_new();
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(protocol), "https://");
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(protocol), "http://");
    gtk_combo_box_set_active(GTK_COMBO_BOX(protocol), 0);
    gtk_box_pack_start(GTK_BOX(form), protocol, FALSE, FALSE, 0);
    for (const char* hint : {"Server", "Address suffix", "Page address suffix", "Login", "Password"}) {
        GtkWidget* field = gtk_entry_new();
        gtk_entry_set_placeholder_text(GTK_ENTRY(field), hint);
        gtk_entry_set_visibility(GTK_ENTRY(field), std::strcmp(hint, "Password") != 0);
        gtk_box_pack_start(GTK_BOX(form), field, FALSE, FALSE, 0);
    }
    GtkWidget* signIn = gtk_button_new_with_label("Sign in");
    gtk_box_pack_start(GTK_BOX(form), signIn, FALSE, FALSE, 0);
    // The button is the form's last widget: once it has drawn, the whole form has.
    g_signal_connect_after(signIn, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) {
                               notice.drawn = true;
                               return FALSE;
                           }),
                           nullptr);
    return first_frame::showUntilTold(window, &notice);
}
