/*
 * Runs the demo portal from the command line. A help flag is answered with the usage text before
 * any parsing. Otherwise the options are parsed, SIGINT and SIGTERM are blocked, and the portal is
 * started. The program then prints the portal's address and both sets of credentials, waits for
 * one of those signals and stops the portal. Any exception along the way becomes an Error printed
 * to standard error, with the usage text added for the "Options" category, and the exit status is
 * 2.
 */
#include "platform/foundation/Error.h"
#include "tools/portal-demo/DemoPortal.h"
#include "tools/portal-demo/DemoPortalOptions.h"

#include <csignal>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

using vantrel::demo::DemoPortal;
using vantrel::demo::DemoPortalOptions;

int main(int argc, char** argv) {
    // Skips argv[0], the program's own name.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const auto& argument : arguments) {
        // Help is looked for before parsing, so it still wins next to arguments that parse would
        // reject.
        if (argument == "--help" || argument == "-h") {
            std::cout << DemoPortalOptions::usage();
            return 0;
        }
    }
    try {
        DemoPortalOptions options = DemoPortalOptions::parse(arguments);

        // Blocked before the serving threads start, so they inherit the mask
        // and Ctrl-C reaches only the sigwait below, which stops cleanly.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        DemoPortal portal(options);
        portal.start();
        // substr(1) drops the prefix's first character; an empty prefix prints nothing.
        std::cout << "Demo portal at " << portal.address()
                  << (options.apiPrefix.empty() ? "" : " (API suffix " + options.apiPrefix.substr(1) + ")")
                  << (options.pagesPrefix.empty() ? "" : " (pages suffix " + options.pagesPrefix.substr(1) + ")")
                  << ": sign in with login " << std::quoted(options.user) << " and password "
                  << std::quoted(options.password) << std::endl;
        std::cout << "Dashboard pages ask for user " << std::quoted(options.pageUser) << " and password "
                  << std::quoted(options.pagePassword)
                  << (options.pagePasswordGenerated ? " (generated for this run)" : "") << std::endl;
        if (std::string page = portal.pageAddress(); !page.empty()) {
            std::cout << "Open a dashboard page in a browser: " << page << std::endl;
        }

        int received = 0;
        // Returns once SIGINT or SIGTERM is pending; which one arrived is not used.
        sigwait(&stopSignals, &received);
        portal.stop();
        return 0;
    } catch (...) {
        vantrel::foundation::Error error = vantrel::foundation::Error::fromCurrentException();
        std::cerr << "vantrel-portal-demo: " << error.what() << "\n";
        if (error.category() == "Options") {
            std::cerr << DemoPortalOptions::usage();
        }
        return 2;
    }
}
