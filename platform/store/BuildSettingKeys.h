#pragma once

#include <array>
#include <string_view>

// The keys of the installation's settings that store::BuildSettings reads, all
// of them: the key in build.ini, from which the environment variable's name is made.
namespace vantrel::store::settings {

// The crash and usage reporting: its application key and where reports go.
inline constexpr std::string_view ReportingAppKey = "reporting-app-key";
inline constexpr std::string_view ReportingEndpoint = "reporting-endpoint";

// The credential that answers a dashboard page's user-name-and-password challenge.
inline constexpr std::string_view PageUser = "page-user";
inline constexpr std::string_view PagePassword = "page-password";

// The web proxy.
inline constexpr std::string_view ProxyAddress = "proxy-address";
inline constexpr std::string_view ProxyUser = "proxy-user";
inline constexpr std::string_view ProxyPassword = "proxy-password";
inline constexpr std::string_view ProxyDomain = "proxy-domain";

// Every key above: the program takes them all out of its environment at start.
inline constexpr std::array<std::string_view, 8> All = {
    ReportingAppKey, ReportingEndpoint, PageUser,      PagePassword,
    ProxyAddress,    ProxyUser,         ProxyPassword, ProxyDomain,
};

} // namespace vantrel::store::settings
