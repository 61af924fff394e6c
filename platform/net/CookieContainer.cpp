/*
 * Keeps cookies in an in-memory libsoup jar that accepts every cookie, converting between the
 * Cookie struct and libsoup's cookies both ways. Cookies are checked before they enter the jar,
 * and lists read back are copied into Cookie values and freed at once, so no libsoup cookie leaves
 * this file.
 */
#include "platform/net/CookieContainer.h"

#include "platform/foundation/Error.h"
#include "platform/net/Address.h"
#include "platform/net/SoupLibrary.h"

#include <libsoup/soup.h>

#include <string_view>

namespace vantrel::net {
namespace {

// A name or value with these would split into more than one cookie (or more
// than one header line) on the wire.
void requireCookieText(const std::string& text, const char* what, const char* forbidden) {
    for (unsigned char c : text) {
        // Bytes below 0x20 and 0x7f count as control characters; a name "a=b" fails on '=', while
        // a value may hold '='.
        if (c < 0x20 || c == 0x7f || std::string_view(forbidden).find(static_cast<char>(c)) != std::string_view::npos) {
            foundation::raiseError("net", std::string("a cookie ") + what +
                                              " cannot hold control characters or any of \"" + forbidden + "\"");
        }
    }
}

SoupCookie* toSoup(const Cookie& cookie) {
    // A max age of -1 makes a session cookie; an expiry, when given, is set afterwards.
    SoupCookie* made = SOUP_CALL(soup_cookie_new)(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(),
                                                  cookie.path.c_str(), -1);
    SOUP_CALL(soup_cookie_set_secure)(made, cookie.secure);
    SOUP_CALL(soup_cookie_set_http_only)(made, cookie.httpOnly);
    if (cookie.expires) {
        GDateTime* expires = g_date_time_new_from_unix_utc(*cookie.expires);
        SOUP_CALL(soup_cookie_set_expires)(made, expires);
        g_date_time_unref(expires);
    }
    return made;
}

Cookie fromSoup(SoupCookie* cookie) {
    Cookie result;
    result.name = SOUP_CALL(soup_cookie_get_name)(cookie);
    result.value = SOUP_CALL(soup_cookie_get_value)(cookie);
    result.path = SOUP_CALL(soup_cookie_get_path)(cookie);
    result.domain = SOUP_CALL(soup_cookie_get_domain)(cookie);
    result.secure = SOUP_CALL(soup_cookie_get_secure)(cookie);
    result.httpOnly = SOUP_CALL(soup_cookie_get_http_only)(cookie);
    // A cookie without an expiry leaves expires empty, so a session cookie comes back as one.
    if (GDateTime* expires = SOUP_CALL(soup_cookie_get_expires)(cookie)) {
        result.expires = g_date_time_to_unix(expires);
    }
    return result;
}

// Takes the list and the copied cookies in it.
std::vector<Cookie> takeList(GSList* list) {
    std::vector<Cookie> result;
    for (GSList* item = list; item; item = item->next) {
        result.push_back(fromSoup(static_cast<SoupCookie*>(item->data)));
    }
    // Each cookie is freed with libsoup's own function after it is copied.
    g_slist_free_full(list, reinterpret_cast<GDestroyNotify>(SOUP_CALL(soup_cookie_free)));
    return result;
}

} // namespace

CookieContainer::CookieContainer() : jar_(SOUP_CALL(soup_cookie_jar_new)()) {
    // Held for the run only: a plain jar never writes to disk.
    SOUP_CALL(soup_cookie_jar_set_accept_policy)(jar_, SOUP_COOKIE_JAR_ACCEPT_ALWAYS);
}

CookieContainer::~CookieContainer() {
    g_object_unref(jar_);
}

void CookieContainer::add(const Cookie& cookie) {
    if (cookie.name.empty() || cookie.domain.empty()) {
        foundation::raiseError("net", "a cookie needs a name and a domain");
    }
    requireCookieText(cookie.name, "name", ";=");
    requireCookieText(cookie.value, "value", ";");
    // The jar takes over the new cookie, so it is not freed here.
    SOUP_CALL(soup_cookie_jar_add_cookie)(jar_, toSoup(cookie));
}

std::vector<Cookie> CookieContainer::cookiesFor(const std::string& address) const {
    Address parsed(address);
    // TRUE asks for the cookies of an HTTP request, so HttpOnly cookies are included; a bad
    // address raises from Address before the jar is asked.
    return takeList(SOUP_CALL(soup_cookie_jar_get_cookie_list)(jar_, parsed.uri(), TRUE));
}

std::vector<Cookie> CookieContainer::all() const {
    return takeList(SOUP_CALL(soup_cookie_jar_all_cookies)(jar_));
}

} // namespace vantrel::net
