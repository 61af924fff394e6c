#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::demo {

// How one demo portal runs. Each option can also come from the environment
// (VANTREL_DEMO_PORT, _DATA, _USER, _PASSWORD, _PAGE_USER, _PAGE_PASSWORD,
// _API_PREFIX, _PAGES_PREFIX); the command line wins.
struct DemoPortalOptions {
    int port = 8787;                // 0 picks a free port
    std::filesystem::path dataFile = defaultDataFile();
    std::string user = "demo";      // the sign-in login and password
    std::string password = "demo";
    std::string pageUser = "viewer";
    std::string pagePassword;       // the dashboard pages' Basic credential
    bool pagePasswordGenerated = false;
    std::string apiPrefix;          // "" or "/x": methods at <apiPrefix>/api/...
    std::string pagesPrefix;        // "" or "/x": pages at <pagesPrefix>/<path>

    // Reads the environment, then the arguments (without the program name):
    // "--name value" or "--name=value". A page password that neither gives is
    // generated, never taken from the source. Raises an Error on a bad option.
    static DemoPortalOptions parse(const std::vector<std::string>& arguments);
    static std::string usage();
    static std::filesystem::path defaultDataFile();

    // "portal", "/portal/" -> "/portal"; "" and "/" -> "".
    static std::string normalizePrefix(std::string prefix);
};

} // namespace vantrel::demo
