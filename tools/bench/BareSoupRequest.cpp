// The yardstick of the sign-in figure: the least a libsoup program does to
// send one request and read its answer. Ends with status 0 when an answer came.
//   bare_soup_request METHOD ADDRESS
#include <libsoup/soup.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_soup_request METHOD ADDRESS\n");
        return 2;
    }
    SoupSession* session = soup_session_new();
    SoupMessage* message = soup_message_new(argv[1], argv[2]);
    if (!message) {
        std::fprintf(stderr, "not an address: %s\n", argv[2]);
        return 2;
    }
    GError* error = nullptr;
    GBytes* body = soup_session_send_and_read(session, message, nullptr, &error);
    const int status = body ? 0 : 1;
    if (error) {
        std::fprintf(stderr, "%s\n", error->message);
        g_error_free(error);
    }
    if (body) {
        g_bytes_unref(body);
    }
    g_object_unref(message);
    g_object_unref(session);
    return status;
}
