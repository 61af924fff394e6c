/*
 * Runs a program to completion through GLib, searching PATH, and returns its exit code with its
 * captured stdout and stderr. The child's environment is a copy of this process's, with each
 * requested variable set, or unset when its value is absent. A failure to spawn throws
 * runtime_error carrying GLib's message. A child that did not exit normally gets exit code -1.
 */
#include "tests/store/ChildProcess.h"

#include <glib.h>

#include <stdexcept>

namespace vantrel::testing {

ChildProcess::Result ChildProcess::run(const std::vector<std::string>& argv,
                                       const std::map<std::string, std::optional<std::string>>& environment) {
    // The array only borrows the caller's strings and ends with the null pointer the spawn call
    // expects.
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    char** envp = g_get_environ();
    for (const auto& [name, value] : environment) {
        // Setting or unsetting may hand back a different array, so each call's result replaces
        // envp.
        envp = value ? g_environ_setenv(envp, name.c_str(), value->c_str(), TRUE)
                     : g_environ_unsetenv(envp, name.c_str());
    }
    Result result;
    char* out = nullptr;
    char* err = nullptr;
    int status = 0;
    GError* error = nullptr;
    bool spawned = g_spawn_sync(nullptr, args.data(), envp, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err,
                                &status, &error);
    // The environment copy is freed before the success check so both paths release it.
    g_strfreev(envp);
    if (!spawned) {
        std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot run " + argv.front() + ": " + message);
    }
    result.out = out;
    result.err = err;
    g_free(out);
    g_free(err);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace vantrel::testing
