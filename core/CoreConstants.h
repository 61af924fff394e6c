#pragma once

#include <string_view>

// Every text of the application core that is shown, sent or kept under a key.
// The wire texts (method names, query keys, JSON member names, cookie names,
// the Authorization scheme) are shared with the demo portal in tools/, which
// includes this header, so app and portal cannot drift apart.
namespace vantrel::core::constants {

// ---- Connection values and kept settings --------------------------------
// Put in front of a non-empty address suffix.
inline constexpr std::string_view SuffixPrefix = "/";

// Keys of the kept connection values. The password's key names its entry in
// the secure store; the other five are keys of the settings file.
inline constexpr std::string_view LoginKey = "login";
inline constexpr std::string_view PasswordKey = "password";
inline constexpr std::string_view ServerKey = "server";
// Suffix A goes into the addresses of server requests, suffix B into page addresses.
inline constexpr std::string_view ServerSuffixAKey = "api-suffix";
inline constexpr std::string_view ServerSuffixBKey = "pages-suffix";
inline constexpr std::string_view ProtocolKey = "protocol";

// Shown once a run when the keyring cannot keep the password (no Secret
// Service, or a locked keyring); the sign-in goes on with it all the same.
inline constexpr std::string_view PasswordNotKeptMessage =
    "Your password could not be stored in the keyring, so it will not be filled in next time. "
    "You are signed in with it all the same.";

// ---- Network context ------------------------------------------------------
// The shared cookie before any response has set one.
inline constexpr std::string_view InitialCookieName = "PortalSession";
inline constexpr std::string_view InitialCookieValue = "anonymous";
inline constexpr std::string_view InitialCookiePath = "/";
inline constexpr std::string_view InitialCookieDomain = "localhost";

inline constexpr std::string_view BaseAddress = "https://localhost";


// ---- Server requests --------------------------------------------------------
inline constexpr std::string_view SignInMethod = "/api/signin";
inline constexpr std::string_view NavigationMethod = "/api/navigation";
inline constexpr std::string_view PingMethod = "/api/ping";
inline constexpr std::string_view StatusMethod = "/api/status";

inline constexpr std::string_view QueryPairFormat = "{0}={1}";
inline constexpr std::string_view QuerySeparator = "&";

// The five pairs of the sign-in query, in order. The first pair's value is the
// third pair's key.
inline constexpr std::string_view SignInGrantKey = "grant";
inline constexpr std::string_view SignInLoginKey = "login";
inline constexpr std::string_view SignInPasswordKey = "password";
inline constexpr std::string_view SignInClientKey = "client";
inline constexpr std::string_view SignInClientValue = "vantrel";
inline constexpr std::string_view SignInVersionKey = "version";
inline constexpr std::string_view SignInVersionValue = "1.0";

inline constexpr std::string_view NavigationCodeKey = "code";

// ---- Request execution ------------------------------------------------------
// An address that contains the first text is sent as an empty POST (the
// sign-in), one that contains the second as a text POST with the client cookie;
// every other address is a GET with the Authorization header.
inline constexpr std::string_view FormOneText = SignInMethod;
inline constexpr std::string_view FormTwoText = PingMethod;

inline constexpr std::string_view FormTwoBody = "{}";
inline constexpr std::string_view FormTwoMediaType = "application/json";
inline constexpr std::string_view FormTwoEncoding = "utf-8";

inline constexpr std::string_view FormTwoCookieName = "PortalClient";
inline constexpr std::string_view FormTwoCookieDomain = "localhost";

inline constexpr std::string_view AuthorizationScheme = "Bearer";
inline constexpr std::string_view SharedCookieName = "PortalSession";

// An answer nested deeper than this is refused as unreadable. The app's own
// answers nest three levels; the members it never reads may hold more.
inline constexpr int MaxAnswerNesting = 128;

inline constexpr std::string_view RequestFailedMessage =
    "The portal could not be reached, or its answer could not be read. Please try again.";

// ---- JSON member names --------------------------------------------------------
inline constexpr std::string_view LoginTokenJson = "token";
inline constexpr std::string_view LoginValue1Json = "userName";
inline constexpr std::string_view LoginValue2Json = "displayName";
inline constexpr std::string_view LoginNumberJson = "userId";
inline constexpr std::string_view LoginValue3Json = "culture";

inline constexpr std::string_view EntryTitleJson = "title";
inline constexpr std::string_view EntryCodeJson = "code";
inline constexpr std::string_view EntryPathJson = "path";
inline constexpr std::string_view EntryKindJson = "kind";
inline constexpr std::string_view EntryExtraAJson = "tags";
inline constexpr std::string_view EntryCountJson = "count";
inline constexpr std::string_view EntryExtraBJson = "meta";

// The page context as the dashboard pages read it.
inline constexpr std::string_view ContextTokenJson = "token";
inline constexpr std::string_view ContextValue1Json = "userName";
inline constexpr std::string_view ContextValue2Json = "displayName";
inline constexpr std::string_view ContextNumberJson = "userId";
inline constexpr std::string_view ContextValue3Json = "culture";

inline constexpr std::string_view PageContextTextFormat =
    "PageContextRecord {{ Token = {0}, Value1 = {1}, Value2 = {2}, Number = {3}, Value3 = {4} }}";

// ---- Tab pages and menus ----------------------------------------------------
// Protocol (which carries "://"), host, page suffix, page path.
inline constexpr std::string_view PageAddressFormat = "{0}{1}{2}/{3}";

inline constexpr std::string_view MainMenuFirstTitle = "Dashboards";
inline constexpr std::string_view MainMenuSecondTitle = "Favourites";
inline constexpr std::string_view MainMenuThirdTitle = "Recent";

} // namespace vantrel::core::constants
