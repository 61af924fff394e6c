/*
 * Builds the portal's options from the environment and then the command line, through one table
 * that maps each option name to its environment suffix and its setter. Because both sources share
 * that table, they also share the same parsing. A later value overwrites an earlier one, which is
 * how the command line wins. After both sources, a page password is generated when neither gave
 * one.
 */
#include "tools/portal-demo/DemoPortalOptions.h"

#include "platform/foundation/Error.h"
#include "tools/portal-demo/RandomText.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace vantrel::demo {
namespace {

using Setter = std::function<void(DemoPortalOptions&, const std::string&)>;

int parsePort(const std::string& text) {
    std::size_t used = 0;
    int port = -1;
    try {
        // stoi skips leading spaces and stops at the first non-digit, so used is checked against
        // the whole text, which refuses "80x". Non-numeric or oversized text throws and sets used
        // to 0. Empty text leaves port at -1, and values outside 0 to 65535 are refused too.
        port = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || port < 0 || port > 65535) {
        foundation::raiseError("Options", "not a port: \"" + text + "\"");
    }
    return port;
}

// Option name -> environment suffix and setter, one table for both sources.
const std::map<std::string, std::pair<std::string, Setter>>& optionTable() {
    // Built once on first use; a static local's initialisation is thread-safe in C++.
    static const std::map<std::string, std::pair<std::string, Setter>> table = {
        {"port", {"PORT", [](auto& o, const auto& v) { o.port = parsePort(v); }}},
        {"data", {"DATA", [](auto& o, const auto& v) { o.dataFile = v; }}},
        {"user", {"USER", [](auto& o, const auto& v) { o.user = v; }}},
        {"password", {"PASSWORD", [](auto& o, const auto& v) { o.password = v; }}},
        {"page-user", {"PAGE_USER", [](auto& o, const auto& v) { o.pageUser = v; }}},
        {"page-password", {"PAGE_PASSWORD", [](auto& o, const auto& v) { o.pagePassword = v; }}},
        {"api-prefix",
         {"API_PREFIX", [](auto& o, const auto& v) { o.apiPrefix = DemoPortalOptions::normalizePrefix(v); }}},
        {"pages-prefix",
         {"PAGES_PREFIX",
          [](auto& o, const auto& v) { o.pagesPrefix = DemoPortalOptions::normalizePrefix(v); }}},
    };
    return table;
}

} // namespace

DemoPortalOptions DemoPortalOptions::parse(const std::vector<std::string>& arguments) {
    DemoPortalOptions options;
    // Each option reads VANTREL_DEMO_ plus its suffix, for example VANTREL_DEMO_PAGE_PASSWORD for
    // "page-password".
    for (const auto& [name, entry] : optionTable()) {
        if (const char* value = std::getenv(("VANTREL_DEMO_" + entry.first).c_str())) {
            entry.second(options, value);
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only "--" options are accepted; a bare word is an error.
        if (argument.rfind("--", 0) != 0) {
            foundation::raiseError("Options", "unexpected argument \"" + argument + "\"");
        }
        std::string name = argument.substr(2);
        std::string value;
        // "--port=0" splits at the first '=', and "--user=" gives an empty value.
        if (auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (i + 1 < arguments.size()) {
            // Otherwise the next argument is taken as the value as it stands, even if it begins
            // with "--".
            value = arguments[++i];
        } else {
            foundation::raiseError("Options", "option --" + name + " needs a value");
        }
        auto found = optionTable().find(name);
        if (found == optionTable().end()) {
            foundation::raiseError("Options", "unknown option --" + name);
        }
        // A repeated option simply overwrites the earlier value.
        found->second.second(options, value);
    }
    // An empty password, whether missing or given as empty, is replaced by 24 hex characters; the
    // flag lets the caller know to print it.
    if (options.pagePassword.empty()) {
        options.pagePassword = randomText(12);
        options.pagePasswordGenerated = true;
    }
    return options;
}

std::string DemoPortalOptions::usage() {
    return "usage: vantrel-portal-demo [--port N] [--data FILE] [--user LOGIN] [--password PASSWORD]\n"
           "                           [--page-user USER] [--page-password PASSWORD]\n"
           "                           [--api-prefix PREFIX] [--pages-prefix PREFIX]\n"
           "Serves the demo portal on 127.0.0.1 (port 0 picks a free one). Every option can also be\n"
           "set as VANTREL_DEMO_<OPTION> (e.g. VANTREL_DEMO_PAGE_PASSWORD); the command line wins.\n"
           "Without a page password, one is generated for the run and printed.\n";
}

std::filesystem::path DemoPortalOptions::defaultDataFile() {
    // The path is whatever the VANTREL_DEMO_DATA_FILE macro expands to when the program is built.
    return VANTREL_DEMO_DATA_FILE;
}

std::string DemoPortalOptions::normalizePrefix(std::string prefix) {
    // Trailing slashes go first, then leading ones, so "//a/b/" becomes "/a/b"; slashes inside the
    // prefix stay.
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    auto start = prefix.find_first_not_of('/');
    return start == std::string::npos ? std::string() : "/" + prefix.substr(start);
}

} // namespace vantrel::demo
