/*
 * Starts, watches and ends the processes of one road run inside its private session: the demo
 * portal, each launch of the app, other programs and a keyring lookup. spawn forks each of them
 * into a process group of its own, with its output appended to a log under the work folder's logs,
 * and end stops a whole group, so that launchApp and the destructor take down the entire tree.
 * endStrays then kills whatever left its group, found by the work folder on its command line. The
 * portal's port and home page are read back from its log, and the app's own process and its
 * children are found through the parent links in /proc. The constructor requires
 * VANTREL_SESSION_DIR and DISPLAY, which enterPrivateSession arranges by running the program
 * again.
 */
#include "tools/road/RoadSession.h"

#include "core/CoreConstants.h"
#include "platform/foundation/Error.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

namespace vantrel::road {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The password only guards this run's keyring.
constexpr const char* KeyringPassword = "road-keyring";

// The whole file as bytes; a file that cannot be opened, such as the stat of a process that has
// just ended, gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}



struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    std::string name;
};

// Each numeric entry of /proc is one process. The name is taken between the first '(' and the last
// ')', because a name may itself hold parentheses or spaces. The state and the parent id follow ")
// ": "42 (a (b)) S 1 ..." gives name "a (b)" and parent 1.
std::vector<ProcessEntry> processes() {
    std::vector<ProcessEntry> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Skips the entries of /proc that are not process ids.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string stat = readFile(entry.path() / "stat");
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        found.push_back({std::stoi(name), parent, stat.substr(open + 1, close - open - 1)});
    }
    return found;
}

// Breadth first: the list grows while it is walked, so an index is used rather than iterators,
// which push_back would invalidate. The root comes first, then its children, then their children.
std::vector<pid_t> descendants(const std::vector<ProcessEntry>& all, pid_t root) {
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& process : all) {
            if (process.parent == tree[i]) {
                tree.push_back(process.pid);
            }
        }
    }
    return tree;
}

} // namespace

// A flag needs a value after it: a flag that is the last argument gives false and leaves i where
// it was. With "road --app /x" and i at 1, app becomes "/x" and i moves to 2.
bool RoadOptions::take(int argc, char* argv[], int& i) {
    const std::string argument = argv[i];
    if (i + 1 >= argc) {
        return false;
    }
    if (argument == "--app") {
        app = argv[++i];
    } else if (argument == "--portal") {
        portal = argv[++i];
    } else if (argument == "--shots") {
        shots = argv[++i];
    } else {
        return false;
    }
    return true;
}

void RoadSession::enterPrivateSession(char* argv[], bool keep) {
    constexpr const char* Marker = "VANTREL_ROAD_SESSION";
    // The marker is set just before execv below, so the program that is run again finds it here
    // and goes on with the road instead of entering another session.
    if (std::getenv(Marker)) {
        return;
    }
    std::vector<std::string> words{VANTREL_PRIVATE_SESSION, "--display", "1280x1024x24"};
    if (keep) {
        // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed to
        // it.
        std::string work = (fs::temp_directory_path() / "vantrel-road-XXXXXX").string();
        if (!mkdtemp(work.data())) {
            foundation::raiseError("Road", "cannot make a work folder");
        }
        std::cout << "Work folder (kept): " << work << std::endl;
        words.insert(words.end(), {"--home", work});
    }
    // The program runs itself again through /proc/self/exe, followed by its original arguments
    // without argv[0].
    words.insert(words.end(), {"--", fs::read_symlink("/proc/self/exe").string()});
    for (char** argument = argv + 1; *argument; ++argument) {
        words.emplace_back(*argument);
    }
    std::vector<char*> args;
    for (auto& word : words) {
        args.push_back(word.data());
    }
    args.push_back(nullptr);
    setenv(Marker, "1", 1);
    // execv only returns when it fails; on success the session tool takes over this process.
    execv(args[0], args.data());
    foundation::raiseError("Road", std::string("cannot run ") + VANTREL_PRIVATE_SESSION);
}

RoadSession::RoadSession(RoadOptions options) : options_(std::move(options)) {
    // The road runs in a private session of its own (see main.cpp): its X
    // server, so that no other window can cover the app's or take its input,
    // and its folders.
    const char* work = std::getenv("VANTREL_SESSION_DIR");
    const char* display = std::getenv("DISPLAY");
    if (!work || !display) {
        foundation::raiseError("Road", "not in a private session with a display");
    }
    work_ = work;
    display_ = display;
    fs::create_directories(work_ / "logs");
}

// The app is ended first, then the portal, then any process of the run that left its group.
RoadSession::~RoadSession() {
    end(app_);
    end(portal_);
    endStrays();
}

// Options {"--bus"} with command {"prog"} give: session tool, --home, work folder, --keep-display,
// --bus, --, prog.
std::vector<std::string> RoadSession::inSession(const std::vector<std::string>& options,
                                                const std::vector<std::string>& command) const {
    std::vector<std::string> wrapped{VANTREL_PRIVATE_SESSION, "--home", work_.string(), "--keep-display"};
    wrapped.insert(wrapped.end(), options.begin(), options.end());
    wrapped.emplace_back("--");
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

pid_t RoadSession::spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                         const fs::path& output) {
    // argv and envp are built before fork, so the child only has to call open, dup2 and exec.
    std::vector<char*> argv;
    for (const auto& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        foundation::raiseError("Road", "cannot start " + command.front());
    }
    if (child == 0) {
        // The group is set in both the child and the parent, so it exists whichever of the two
        // runs first.
        setpgid(0, 0);
        // When the log cannot be opened, the child keeps writing to the road's own output.
        const int log = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        // An empty environment makes the child inherit the road's; a non-empty one is the child's
        // whole environment.
        if (environment.empty()) {
            execvp(argv[0], argv.data());
        } else {
            execvpe(argv[0], argv.data(), envp.data());
        }
        _exit(127);
    }
    setpgid(child, child);
    return child;
}

// SIGTERM goes to the whole group, and then the leader is polled 50 times, 100 ms apart (about
// five seconds). On the last try it is killed and waited for without a limit.
void RoadSession::end(pid_t& group) {
    if (group <= 0) {
        return;
    }
    kill(-group, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(group, nullptr, WNOHANG) == group) {
            break;
        }
        std::this_thread::sleep_for(100ms);
        if (i == 49) {
            kill(-group, SIGKILL);
            waitpid(group, nullptr, 0);
        }
    }
    // Whatever the group's leader left behind.
    kill(-group, SIGKILL);
    // Reset to 0, so a second call, such as the destructor's after stopPortal, does nothing.
    group = 0;
}

std::vector<std::string> RoadSession::environment() const {
    // The home and XDG folders come from the private session.
    const char* path = std::getenv("PATH");
    // Only PATH comes from the road's own environment, falling back to /usr/bin:/bin; everything
    // else is fixed.
    return {"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
            "DISPLAY=" + display_,
            "LANG=C.UTF-8",
            "GDK_BACKEND=x11",
            // No accessibility bus: it would outlive the launch.
            "NO_AT_BRIDGE=1",
            std::string("VANTREL_PAGE_USER=") + PageUser,
            std::string("VANTREL_PAGE_PASSWORD=") + PagePassword};
}

void RoadSession::startPortal() {
    const fs::path log = work_ / "logs" / "portal.log";
    // The log is appended across starts, so only the bytes after its current size belong to this
    // start.
    const auto before = fs::exists(log) ? fs::file_size(log) : 0;
    portal_ = spawn({options_.portal.string(), "--port", std::to_string(port_), "--user", Login, "--password",
                     Password, "--page-user", PageUser, "--page-password", PagePassword},
                    {}, log);
    const std::regex address(R"(Demo portal at http://127\.0\.0\.1:(\d+))");
    // The log is polled up to 100 times, 50 ms apart (about five seconds). The port found is kept,
    // so the next start asks for the same one.
    for (int i = 0; i < 100; ++i) {
        const std::string text = readFile(log).substr(before);
        std::smatch match;
        if (std::regex_search(text, match, address)) {
            port_ = std::stoi(match[1]);
            return;
        }
        // A portal that has already ended will never print its address, so its output goes into
        // the error.
        if (waitpid(portal_, nullptr, WNOHANG) == portal_) {
            portal_ = 0;
            foundation::raiseError("Road", "the demo portal did not start: " + text);
        }
        std::this_thread::sleep_for(50ms);
    }
    foundation::raiseError("Road", "the demo portal did not say where it listens");
}

void RoadSession::stopPortal() {
    end(portal_);
}

std::string RoadSession::portalLog() const {
    return readFile(work_ / "logs" / "portal.log");
}

std::string RoadSession::homePagePath() const {
    static const std::regex named(R"(Open a dashboard page in a browser: http://[^/\s]+(/\S*))");
    const std::string log = portalLog();
    std::smatch found;
    if (!std::regex_search(log, found, named)) {
        foundation::raiseError("Road", "the demo portal did not name its home page");
    }
    return found[1].str();
}

void RoadSession::endStrays() {
    // A launch's bus starts services that leave its process group (the
    // accessibility bus that web processes ask for); they name this run's
    // folders on their command line, which no other process does.
    const std::string mark = work_.string() + "/";
    for (const auto& process : processes()) {
        std::string command = readFile("/proc/" + std::to_string(process.pid) + "/cmdline");
        std::replace(command.begin(), command.end(), '\0', ' ');
        if (command.find(mark) != std::string::npos && process.pid != getpid()) {
            kill(process.pid, SIGKILL);
        }
    }
}

void RoadSession::launchApp(bool lockedKeyring) {
    // Any earlier launch and its strays are ended first, so that only one launch runs at a time.
    end(app_);
    endStrays();
    // Launches are counted from 1, and each writes its own log: the first writes app-1.log.
    ++launches_;
    const std::vector<std::string> keyring =
        lockedKeyring ? std::vector<std::string>{"--locked-keyring"}
                      : std::vector<std::string>{"--keyring", KeyringPassword};
    app_ = spawn(inSession(keyring, {options_.app.string()}), environment(),
                 work_ / "logs" / ("app-" + std::to_string(launches_) + ".log"));
}

std::optional<int> RoadSession::awaitAppExit(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (app_ > 0) {
        int status = 0;
        if (waitpid(app_, &status, WNOHANG) == app_) {
            app_ = 0;
            // An exit code comes back as is; a signal comes back as 128 plus its number, so
            // SIGKILL gives 137. app_ is cleared, so end and appRunning see no app afterwards.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() > until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

bool RoadSession::appRunning() {
    // waitpid with WNOHANG returns 0 while the child is still alive.
    return app_ > 0 && waitpid(app_, nullptr, WNOHANG) == 0;
}

std::string RoadSession::appLog() const {
    return readFile(work_ / "logs" / ("app-" + std::to_string(launches_) + ".log"));
}

std::optional<std::string> RoadSession::keyringPassword() {
    const fs::path out = work_ / "logs" / "keyring-lookup.out";
    // The old output is removed first, so a failed lookup cannot return a secret from an earlier
    // one.
    fs::remove(out);
    pid_t lookup = spawn(inSession({"--keyring", KeyringPassword},
                                   {"secret-tool", "lookup", "key", std::string(core::constants::PasswordKey)}),
                         environment(), out);
    int status = 0;
    waitpid(lookup, &status, 0);
    // The lookup's session may leave a keyring daemon or a bus behind in its group.
    kill(-lookup, SIGKILL);
    std::string text = readFile(out);
    // The daemon and the bus write their own lines; the secret is the last line, alone.
    const auto cut = text.find_last_of('\n', text.size() > 1 ? text.size() - 2 : 0);
    std::string last = cut == std::string::npos ? text : text.substr(cut + 1);
    if (!last.empty() && last.back() == '\n') {
        last.pop_back();
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return last;
}

pid_t RoadSession::startProgram(const std::vector<std::string>& command, const std::string& logName) {
    // On a bus of its own, which ends with it: without one, the program's
    // libraries would start a bus that outlives the run.
    return spawn(inSession({"--bus"}, command), environment(), work_ / "logs" / logName);
}

std::string RoadSession::programLog(const std::string& logName) const {
    return readFile(work_ / "logs" / logName);
}

int RoadSession::awaitProgram(pid_t pid) {
    int status = 0;
    // Waits with no time limit, then kills whatever the program left in its group; the status is
    // coded as in awaitAppExit.
    waitpid(pid, &status, 0);
    kill(-pid, SIGKILL);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

pid_t RoadSession::appProcess() const {
    const auto all = processes();
    // The launch wraps the app in the session tool, so its tree is searched breadth first for the
    // process named "vantrel"; the result is 0 until that process appears.
    for (pid_t pid : descendants(all, app_)) {
        for (const auto& process : all) {
            if (process.pid == pid && process.name == "vantrel") {
                return pid;
            }
        }
    }
    return 0;
}

std::vector<std::string> RoadSession::childEnvironments() const {
    const pid_t app = appProcess();
    if (app <= 0) {
        return {};
    }
    const auto all = processes();
    std::vector<std::string> found;
    // The app itself is skipped, and so is any block that cannot be read, such as that of a
    // process that ended after the listing.
    for (pid_t pid : descendants(all, app)) {
        std::string block = readFile("/proc/" + std::to_string(pid) + "/environ");
        if (pid == app || block.empty()) {
            continue;
        }
        std::replace(block.begin(), block.end(), '\0', ' ');
        const auto process = std::find_if(all.begin(), all.end(), [&](const ProcessEntry& p) { return p.pid == pid; });
        // The name comes from the earlier listing, or the pid is used when that process was not in
        // it.
        found.push_back((process == all.end() ? std::to_string(pid) : process->name) + ": " + block);
    }
    return found;
}

std::vector<fs::path> RoadSession::appFolders() const {
    std::vector<fs::path> folders;
    for (const char* folder : {"config", "data", "state", "cache"}) {
        folders.push_back(work_ / folder / "vantrel");
    }
    return folders;
}

fs::path RoadSession::settingsFile() const {
    return work_ / "config" / "vantrel" / "settings.ini";
}

fs::path RoadSession::reportsFolder() const {
    return work_ / "state" / "vantrel" / "reports";
}

std::vector<fs::path> RoadSession::filesHolding(const std::string& text) const {
    std::vector<fs::path> found;
    // Every regular file under each of the five folders is read whole and searched for the text.
    for (const char* folder : {"home", "config", "data", "state", "cache"}) {
        for (const auto& entry : fs::recursive_directory_iterator(work_ / folder)) {
            if (entry.is_regular_file() && readFile(entry.path()).find(text) != std::string::npos) {
                found.push_back(entry.path());
            }
        }
    }
    return found;
}

} // namespace vantrel::road
