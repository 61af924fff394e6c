// Times programs from their exec to their window's settled pixels on the X
// server, from outside the process: the root window's damage wakes the
// timer, and a run counts as drawn only once the screen holds the picture the
// program settles on, so a blank map or a half-drawn frame does not count.
// The programs run in turns, a round each, and the first is set against each
// other one pair by pair:
//   startup_bench [--rounds N] [--pictures DIR] LABEL=COMMAND LABEL=COMMAND ...
// A COMMAND is split at spaces; --pictures writes each program's settled
// picture as DIR/LABEL.png, to look at what was timed. Each program is first run once, untimed, to
// learn its settled picture: the screen a few seconds after its start, less
// the pixels that still change while it idles (a blinking caret). Each must
// stay open until ended; it is ended with SIGTERM, with what it started.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Long enough for every program here to have drawn its first screen and read
// what it fills in later (a kept password); the watch after it sees a caret blink.
constexpr auto kSettleTime = std::chrono::seconds(3);
constexpr auto kWatchTime = std::chrono::milliseconds(1500);
constexpr auto kWatchStep = std::chrono::milliseconds(40);
// A timed run that has not matched by then has drawn something else.
constexpr auto kRunLimit = std::chrono::seconds(15);
// Only the colour: the unused top byte of a 24-bit pixel is not the picture.
constexpr std::uint32_t kColour = 0x00ffffff;

struct Program {
    std::string label;
    std::vector<std::string> command;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One picture of a part of the root window, taken through shared memory: a
// grab is a copy in the server, not a transfer over the socket.
class Grabber {
public:
    Grabber(Display* display, int width, int height) : display_(display) {
        int screen = DefaultScreen(display);
        image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                 nullptr, &segment_, width, height);
        if (!image_ || image_->bits_per_pixel != 32) {
            throw std::runtime_error("the screen is not of 32-bit pixels");
        }
        segment_.shmid = shmget(IPC_PRIVATE, image_->bytes_per_line * height, IPC_CREAT | 0600);
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        XShmAttach(display, &segment_);
        XSync(display, False);
        // Gone with the last detach, even if this process is killed.
        shmctl(segment_.shmid, IPC_RMID, nullptr);
    }
    ~Grabber() {
        XShmDetach(display_, &segment_);
        XDestroyImage(image_);
        shmdt(segment_.shmaddr);
    }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    // The screen's pixels in `area` (which must fit the grabber), row by row.
    std::vector<std::uint32_t> grab(const Rect& area) {
        XImage view = *image_;
        view.width = area.width;
        view.height = area.height;
        view.bytes_per_line = area.width * 4;
        if (!XShmGetImage(display_, DefaultRootWindow(display_), &view, area.x, area.y, AllPlanes)) {
            throw std::runtime_error("cannot read the screen");
        }
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.width) * area.height);
        std::memcpy(pixels.data(), view.data, pixels.size() * 4);
        for (auto& pixel : pixels) {
            pixel &= kColour;
        }
        return pixels;
    }

private:
    Display* display_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
};

// What a program settles on: the part of the screen it changes, the pixels
// there, and which of them to leave out because they change while it idles.
struct Settled {
    Rect area;
    std::vector<std::uint32_t> pixels;
    std::vector<bool> ignored;

    bool shownIn(const std::vector<std::uint32_t>& screen) const {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (!ignored[i] && screen[i] != pixels[i]) {
                return false;
            }
        }
        return true;
    }
    void save(const std::string& file) const {
        std::vector<std::uint32_t> opaque(pixels);
        for (auto& pixel : opaque) {
            pixel |= ~kColour;
        }
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(opaque.data()), CAIRO_FORMAT_RGB24,
                                                area.width, area.height, area.width * 4);
        const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write " + file + ": " + cairo_status_to_string(status));
        }
    }
    std::size_t differing(const std::vector<std::uint32_t>& screen) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            count += !ignored[i] && screen[i] != pixels[i];
        }
        return count;
    }
};

class Timer {
public:
    Timer() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            throw std::runtime_error("cannot open the display");
        }
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        Bool pixmaps = False;
        if (!XDamageQueryExtension(display_, &eventBase, &errorBase) ||
            !XShmQueryVersion(display_, &major, &minor, &pixmaps)) {
            throw std::runtime_error("the X server lacks the DAMAGE or MIT-SHM extension");
        }
        damageNotify_ = eventBase + XDamageNotify;
        screen_ = {0, 0, DisplayWidth(display_, DefaultScreen(display_)),
                   DisplayHeight(display_, DefaultScreen(display_))};
        grabber_ = std::make_unique<Grabber>(display_, screen_.width, screen_.height);
        damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
        empty_ = grabber_->grab(screen_);
    }
    ~Timer() {
        grabber_.reset();
        XDamageDestroy(display_, damage_);
        XCloseDisplay(display_);
    }

    // Runs the program until it has settled and learns its picture.
    Settled learn(const Program& program) {
        pid_t child = start(program);
        waitFor(Clock::now() + kSettleTime, [](const Rect&) { return false; });
        Settled settled;
        std::vector<std::uint32_t> screen = grabber_->grab(screen_);
        std::vector<bool> moving(screen.size(), false);
        const auto end = Clock::now() + kWatchTime;
        while (Clock::now() < end) {
            usleep(std::chrono::duration_cast<std::chrono::microseconds>(kWatchStep).count());
            std::vector<std::uint32_t> later = grabber_->grab(screen_);
            for (std::size_t i = 0; i < screen.size(); ++i) {
                moving[i] = moving[i] || later[i] != screen[i];
            }
        }
        stop(child);
        settled.area = changedArea(screen);
        if (settled.area.width == 0) {
            throw std::runtime_error(program.label + " drew nothing on the screen");
        }
        for (int y = settled.area.y; y < settled.area.y + settled.area.height; ++y) {
            for (int x = settled.area.x; x < settled.area.x + settled.area.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * screen_.width + x;
                settled.pixels.push_back(screen[at]);
                settled.ignored.push_back(moving[at]);
            }
        }
        waitUntilEmpty();
        return settled;
    }

    // Milliseconds from the exec to the settled picture on the screen.
    double time(const Program& program, const Settled& settled) {
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        const Clock::time_point started = Clock::now();
        pid_t child = start(program);
        Clock::time_point seen{};
        std::vector<std::uint32_t> last;
        const bool matched = waitFor(started + kRunLimit, [&](const Rect&) {
            seen = Clock::now();
            last = grabber_->grab(settled.area);
            return settled.shownIn(last);
        });
        stop(child);
        if (!matched) {
            throw std::runtime_error(program.label + " did not settle on its picture within " +
                                     std::to_string(kRunLimit.count()) + " s (" +
                                     std::to_string(last.empty() ? settled.pixels.size() : settled.differing(last)) +
                                     " pixels differ)");
        }
        waitUntilEmpty();
        return Milliseconds(seen - started).count();
    }

private:
    pid_t start(const Program& program) {
        std::vector<char*> arguments;
        for (const auto& word : program.command) {
            arguments.push_back(const_cast<char*>(word.c_str()));
        }
        arguments.push_back(nullptr);
        pid_t child = fork();
        if (child == 0) {
            // A group of its own, so that what it starts is ended with it.
            setpgid(0, 0);
            execvp(arguments[0], arguments.data());
            std::perror(arguments[0]);
            _exit(127);
        }
        if (child < 0) {
            throw std::runtime_error("cannot start " + program.label);
        }
        setpgid(child, child);
        return child;
    }

    void stop(pid_t child) {
        kill(-child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        kill(-child, SIGKILL);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            throw std::runtime_error("a program could not be started");
        }
    }

    // Waits on the root window's damage until `drawn` says yes after one, or
    // until `deadline`. `drawn` is asked with every wake that saw damage.
    template <typename Drawn> bool waitFor(Clock::time_point deadline, Drawn drawn) {
        const int connection = ConnectionNumber(display_);
        for (;;) {
            bool damaged = false;
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                damaged = damaged || event.type == damageNotify_;
            }
            if (damaged) {
                // Drawing from here on notifies again.
                XDamageSubtract(display_, damage_, None, None);
                if (drawn(screen_)) {
                    return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return false;
            }
            pollfd wait{connection, POLLIN, 0};
            poll(&wait, 1, static_cast<int>(left));
        }
    }

    // The next program starts on the bare screen, as the first did.
    void waitUntilEmpty() {
        // Cleared first: whatever is drawn after the look below notifies.
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        auto bare = [&] { return grabber_->grab(screen_) == empty_; };
        if (!bare() && !waitFor(Clock::now() + std::chrono::seconds(5), [&](const Rect&) { return bare(); })) {
            throw std::runtime_error("the screen did not clear after a program ended");
        }
    }

    Rect changedArea(const std::vector<std::uint32_t>& screen) const {
        int left = screen_.width, top = screen_.height, right = -1, bottom = -1;
        for (int y = 0; y < screen_.height; ++y) {
            for (int x = 0; x < screen_.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * screen_.width + x;
                if (screen[at] != empty_[at]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
    }

    Display* display_ = nullptr;
    Damage damage_ = 0;
    int damageNotify_ = 0;
    Rect screen_;
    std::unique_ptr<Grabber> grabber_;
    std::vector<std::uint32_t> empty_;
};

struct Spread {
    double min, median, max;
};

Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> split;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) {
            split.push_back(text.substr(at, end - at));
        }
        at = end + 1;
    }
    return split;
}

int usage() {
    std::fprintf(stderr, "usage: startup_bench [--rounds N] [--pictures DIR] LABEL=COMMAND LABEL=COMMAND ...\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    int rounds = 10;
    std::string pictures;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (argument == "--pictures" && i + 1 < argc) {
            pictures = argv[++i];
        } else if (const std::size_t equals = argument.find('='); equals != std::string::npos && equals > 0) {
            programs.push_back({argument.substr(0, equals), words(argument.substr(equals + 1))});
            if (programs.back().command.empty()) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (programs.size() < 2 || rounds < 1) {
        return usage();
    }
    try {
        Timer timer;
        std::vector<Settled> settled;
        for (const auto& program : programs) {
            settled.push_back(timer.learn(program));
            if (!pictures.empty()) {
                settled.back().save(pictures + "/" + program.label + ".png");
            }
        }
        // times[p][r]: program p in round r. Each round starts with the next
        // program, so that none always runs right after the same other.
        std::vector<std::vector<double>> times(programs.size());
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t turn = 0; turn < programs.size(); ++turn) {
                const std::size_t p = (round + turn) % programs.size();
                times[p].push_back(timer.time(programs[p], settled[p]));
            }
        }
        std::printf("exec to settled pixels, %d rounds, min / median / max:\n", rounds);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const Spread s = spread(times[p]);
            std::printf("  %-20s %7.1f / %7.1f / %7.1f ms\n", programs[p].label.c_str(), s.min, s.median, s.max);
        }
        std::printf("ratios, round by round, min / median / max:\n");
        for (std::size_t p = 1; p < programs.size(); ++p) {
            std::vector<double> ratios;
            for (int round = 0; round < rounds; ++round) {
                ratios.push_back(times[0][round] / times[p][round]);
            }
            const Spread s = spread(ratios);
            const std::string pair = programs[0].label + " / " + programs[p].label;
            std::printf("  %-30s %5.2f / %5.2f / %5.2f\n", pair.c_str(), s.min, s.median, s.max);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
