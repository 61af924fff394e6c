/*
 * Checks WebProcessWatchdog against real processes: a child two levels down, named like the
 * watched process or not, grows its memory to a set size while the watchdog looks every 20 ms.
 * Grandchild shares a count of bytes touched and lets the test reap the process and judge how it
 * ended. The fixture captures DiagnosticLog lines to show what the watchdog reported. A watched
 * process past the limit must be killed before twice the limit, with one log line; the others must
 * stay alive with nothing logged.
 */
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/webkit/WebProcessWatchdog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace vantrel::webkit::test {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t MiB = std::size_t(1) << 20;
// 64 MiB; the cases below grow to 256, 32 and 96 MiB.
constexpr std::size_t Limit = 64 * MiB;
constexpr const char* Watched = "TestPageProcess";

// A process two levels below the test, as a web process sits under its
// sandbox's launcher, that takes memory as fast as it can up to `grows`
// and then waits. How far it got is shared with the test.
class Grandchild {
public:
    Grandchild(const char* name, std::size_t grows) {
        // A shared anonymous mapping survives fork, so the counter the grandchild updates is the
        // one the test reads.
        touched_ = static_cast<std::atomic<std::size_t>*>(
            mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        new (touched_) std::atomic<std::size_t>(0);
        // Only system calls after the fork: the test process has threads.
        launcher_ = fork();
        if (launcher_ == 0) {
            // Putting the launcher in its own process group lets the destructor kill it and the
            // grandchild together with kill(-launcher_).
            setpgid(0, 0);
            const pid_t page = fork();
            if (page == 0) {
                prctl(PR_SET_NAME, name);
                grow(grows);
            }
            int status = 0;
            waitpid(page, &status, 0);
            // The launcher passes on a kill as exit code 128 plus the signal number, e.g. 137 for
            // SIGKILL, which is what wasKilled checks.
            _exit(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 0);
        }
    }

    ~Grandchild() {
        // Only a launcher not yet reaped is killed; waitpid then reaps it so no zombie is left.
        if (!finished_) {
            kill(-launcher_, SIGKILL);
            kill(launcher_, SIGKILL);
            waitpid(launcher_, nullptr, 0);
        }
        munmap(touched_, sizeof(std::atomic<std::size_t>));
    }

    std::size_t touched() const { return *touched_; }

    // Whether the grandchild ended by a kill; waits for it.
    bool wasKilled() {
        if (!finished_) {
            waitpid(launcher_, &status_, 0);
            finished_ = true;
        }
        // Blocks until the launcher is reaped; a normal end (0) or any other signal gives false.
        return WIFEXITED(status_) && WEXITSTATUS(status_) == 128 + SIGKILL;
    }

    bool isRunning() {
        // Reaps the launcher without blocking once it has ended; status_ then holds how it ended.
        finished_ = finished_ || waitpid(launcher_, &status_, WNOHANG) == launcher_;
        return !finished_;
    }

private:
    // Maps and fills 4 MiB at a time so each chunk becomes resident, adding it to the counter only
    // after it is filled; 256 MiB takes 64 steps. Afterwards it sleeps until killed.
    [[noreturn]] void grow(std::size_t bytes) {
        constexpr std::size_t Chunk = 4 * MiB;
        for (std::size_t done = 0; done < bytes; done += Chunk) {
            void* chunk = mmap(nullptr, Chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            std::memset(chunk, 1, Chunk);
            *touched_ += Chunk;
        }
        for (;;) {
            pause();
        }
    }

    pid_t launcher_ = -1;
    bool finished_ = false;
    int status_ = 0;
    std::atomic<std::size_t>* touched_;
};

class WatchdogTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = foundation::DiagnosticLog::setSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override { foundation::DiagnosticLog::setSink(previousSink_); }

    std::vector<std::string> log_;
    foundation::DiagnosticLog::Sink previousSink_;
};

TEST_F(WatchdogTest, EndsAWatchedProcessPastTheLimitBeforeItDoublesAndLeavesTheOthers) {
    struct Case {
        const char* kind;
        const char* name;
        std::size_t grows;
        bool ended;
    };
    // The largest grows well past twice the limit if nothing stops it.
    const Case cases[] = {
        {"a watched process that keeps growing", Watched, 4 * Limit, true},
        {"a watched process below the limit", Watched, Limit / 2, false},
        {"another process past the limit", "TestOtherProcess", Limit * 3 / 2, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        log_.clear();
        // A fresh watchdog and process serve each case; process is destroyed first at the end of
        // the iteration, which kills it if still alive.
        WebProcessWatchdog watchdog(Watched, Limit, 20ms);
        Grandchild process(test.name, test.grows);
        watchdog.processStarting();
        // Stops waiting when the process has ended or reached its full size, whichever comes
        // first, and after 10 s at most.
        foundation::RunLoop::runUntil([&] { return !process.isRunning() || process.touched() >= test.grows; }, 10s);
        // Time for a few more looks.
        foundation::RunLoop::runUntil([] { return false; }, 200ms);
        EXPECT_EQ(process.isRunning(), !test.ended);
        if (test.ended) {
            EXPECT_TRUE(process.wasKilled());
            // Staying under 128 MiB shows the kill came soon after the limit was crossed, before
            // growth could run on toward 256 MiB.
            EXPECT_LT(process.touched(), 2 * Limit) << process.touched() / MiB << " MiB";
            EXPECT_TRUE(watchdog.endedOneLately());
            EXPECT_THAT(log_, ::testing::ElementsAre(::testing::HasSubstr("memory limit")));
        } else {
            EXPECT_FALSE(watchdog.endedOneLately());
            EXPECT_THAT(log_, ::testing::IsEmpty());
        }
    }
}

TEST_F(WatchdogTest, LooksOnlyWhileWatchedProcessesLive) {
    WebProcessWatchdog watchdog(Watched, Limit, 20ms);
    // isWatching is false before processStarting, true while a watched process lives, and must
    // turn false within 2 s after the inner block kills the process.
    EXPECT_FALSE(watchdog.isWatching());
    {
        Grandchild process(Watched, MiB);
        watchdog.processStarting();
        foundation::RunLoop::runUntil([] { return false; }, 200ms);
        EXPECT_TRUE(watchdog.isWatching());
    }
    EXPECT_TRUE(foundation::RunLoop::runUntil([&] { return !watchdog.isWatching(); }, 2s));
}

} // namespace
} // namespace vantrel::webkit::test
