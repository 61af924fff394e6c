#include "tools/bench/ProcessTreeMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using vantrel::bench::processTreeMemory;
using vantrel::bench::TreeMemory;

constexpr std::size_t FileBytes = 8 << 20;
constexpr long FileKiB = FileBytes >> 10;

// `count` processes, each the child of the one before, made before any of
// them maps the file. Each maps the file, reads every page of it (or writes
// every page, making its own copies), tells the test over `ready`, and ends
// when the test closes the other end of `end`.
[[noreturn]] void holdAndWait(int file, bool copies, int count, int ready, int end) {
    pid_t child = 0;
    for (int left = count - 1; left > 0 && child == 0; --left) {
        child = fork();
    }
    auto* pages = static_cast<volatile char*>(
        mmap(nullptr, FileBytes, PROT_READ | PROT_WRITE, copies ? MAP_PRIVATE : MAP_SHARED, file, 0));
    if (pages == MAP_FAILED) {
        _exit(1);
    }
    for (std::size_t at = 0; at < FileBytes; at += 4096) {
        if (copies) {
            pages[at] = 1;
        } else {
            (void)pages[at];
        }
    }
    const char done = 1;
    if (write(ready, &done, 1) != 1) {
        _exit(1);
    }
    char nothing;
    while (read(end, &nothing, 1) > 0) {
    }
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    _exit(0);
}

class Holders {
public:
    Holders(int file, bool copies, int count) {
        int readyPipe[2], endPipe[2];
        if (pipe(readyPipe) != 0 || pipe(endPipe) != 0) {
            std::abort();
        }
        root_ = fork();
        if (root_ == 0) {
            close(readyPipe[0]);
            close(endPipe[1]);
            holdAndWait(file, copies, count, readyPipe[1], endPipe[0]);
        }
        close(readyPipe[1]);
        close(endPipe[0]);
        end_ = endPipe[1];
        char done;
        for (int i = 0; i < count; ++i) {
            if (read(readyPipe[0], &done, 1) != 1) {
                std::abort();
            }
        }
        close(readyPipe[0]);
    }
    ~Holders() {
        close(end_);
        waitpid(root_, nullptr, 0);
    }
    pid_t root() const { return root_; }

private:
    pid_t root_ = 0;
    int end_ = -1;
};

class ProcessTreeMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::FILE* temporary = std::tmpfile();
        ASSERT_NE(temporary, nullptr);
        file_ = temporary;
        const std::vector<char> content(FileBytes, 'x');
        ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), file_), content.size());
        std::fflush(file_);
    }
    void TearDown() override { std::fclose(file_); }
    int file() const { return fileno(file_); }

    std::FILE* file_ = nullptr;
};

TEST_F(ProcessTreeMemoryTest, AFilesPagesCountOnceInTheTreeAndDoNotMoveWithAProgramOutsideIt) {
    TreeMemory single;
    {
        const Holders one(file(), false, 1);
        single = processTreeMemory(one.root());
    }
    const Holders two(file(), false, 2);
    const TreeMemory pair = processTreeMemory(two.root());
    ASSERT_EQ(pair.processes.size(), 2u);
    EXPECT_GE(single.residentKiB, FileKiB);
    // The second process adds its own few pages, not the file again.
    EXPECT_LT(pair.residentKiB - single.residentKiB, FileKiB / 2);

    // A process outside the tree takes a third of the file's pages in PSS;
    // the resident figure stays where it was.
    const Holders outside(file(), false, 1);
    const TreeMemory shared = processTreeMemory(two.root());
    EXPECT_NEAR(static_cast<double>(shared.residentKiB), static_cast<double>(pair.residentKiB), FileKiB / 16);
    EXPECT_LT(shared.pssKiB, pair.pssKiB - FileKiB / 4);
}

TEST_F(ProcessTreeMemoryTest, EachProcesssCopiesOfAFilesPagesCount) {
    const Holders one(file(), true, 1);
    const Holders two(file(), true, 2);
    const TreeMemory single = processTreeMemory(one.root());
    const TreeMemory pair = processTreeMemory(two.root());
    EXPECT_GE(single.residentKiB, FileKiB);
    EXPECT_GE(pair.residentKiB - single.residentKiB, FileKiB - FileKiB / 16);
    ASSERT_EQ(pair.processes.size(), 2u);
    for (const auto& process : pair.processes) {
        EXPECT_GE(process.privateKiB, FileKiB - FileKiB / 16) << process.pid;
    }
}

} // namespace
