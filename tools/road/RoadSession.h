#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::road {

struct RoadOptions {
    std::filesystem::path app;
    std::filesystem::path portal;
    std::filesystem::path shots;

    // Takes the argument at i (--app, --portal or --shots, with its value,
    // which moves i on); false when it is none of these.
    bool take(int argc, char* argv[], int& i);
};

// Everything the road runs on, private to one run: the private session it
// runs in (an X server, a home with its XDG folders; see main.cpp), a keyring
// kept in that home, the demo portal and the app's launches. Each launch, and
// each other program, gets a bus of its own in the same folders
// (tools/private-session). Every process is started in a group of its own and
// ended by that group's id.
class RoadSession {
public:
    // Runs the program again, with the same arguments, in a private session
    // of its own (tools/private-session: an X server and folders, kept after
    // the run when asked); returns at once when it already runs in it.
    static void enterPrivateSession(char* argv[], bool keep);

    // In the private session.
    explicit RoadSession(RoadOptions options);
    ~RoadSession();
    RoadSession(const RoadSession&) = delete;
    RoadSession& operator=(const RoadSession&) = delete;

    const std::string& display() const { return display_; }
    const std::filesystem::path& work() const { return work_; }
    const RoadOptions& options() const { return options_; }

    // The portal's login and password, and the credential of its pages.
    static constexpr const char* Login = "demo";
    static constexpr const char* Password = "road-Pass-7";
    static constexpr const char* PageUser = "viewer";
    static constexpr const char* PagePassword = "road-page-4";

    // Starts the portal on the port it ran on before (a free one the first time).
    void startPortal();
    void stopPortal();
    std::string portalHost() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string portalLog() const;
    // The path of the portal's home page, as the portal names it when it starts.
    std::string homePagePath() const;

    // Starts the app on its own session bus with the run's keyring; the keyring
    // stays locked when asked.
    void launchApp(bool lockedKeyring = false);
    // The app's exit status once it has ended within the time, otherwise none.
    std::optional<int> awaitAppExit(std::chrono::milliseconds timeout);
    bool appRunning();
    std::string appLog() const;

    // The password kept in the run's keyring under the app's key, if any.
    std::optional<std::string> keyringPassword();

    // Another program on the road's display and home, in a group of its own.
    pid_t startProgram(const std::vector<std::string>& command, const std::string& logName);
    // Waits for a program started above; its exit status.
    static int awaitProgram(pid_t pid);
    // The app's own process, once it runs (the launch wraps it in a bus and a keyring).
    pid_t appProcess() const;
    // What a program started above wrote to its log.
    std::string programLog(const std::string& logName) const;

    // The environment block of each process the app started (the web engine's
    // among them), as "name: VAR=value VAR=value ...", one entry a process
    // whose block could be read.
    std::vector<std::string> childEnvironments() const;
    // The app's own folders under the run's XDG directories.
    std::vector<std::filesystem::path> appFolders() const;

    std::filesystem::path settingsFile() const;
    std::filesystem::path reportsFolder() const;
    // Files of the home and XDG folders whose bytes hold the text.
    std::vector<std::filesystem::path> filesHolding(const std::string& text) const;

private:
    pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                const std::filesystem::path& output);
    std::vector<std::string> environment() const;
    // The command in the run's folders and display, with the session's options.
    std::vector<std::string> inSession(const std::vector<std::string>& options,
                                       const std::vector<std::string>& command) const;
    void end(pid_t& group);
    void endStrays();

    RoadOptions options_;
    std::filesystem::path work_;
    std::string display_;
    pid_t portal_ = 0;
    pid_t app_ = 0;
    int port_ = 0;
    int launches_ = 0;
};

} // namespace vantrel::road
