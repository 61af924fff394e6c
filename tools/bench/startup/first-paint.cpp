// Starts a program and ends it once it says that its first window's first
// frame is on the screen: run under farm-bench, the time of a run is the
// program's start to its first screen drawn. The program is told where to say
// it by VANTREL_FIRST_FRAME_FD (the app's display does it, and so does the
// bare window it is set against), so both are timed to the same moment: their
// own first frame flushed, not the window's mapping.
//   first-paint PROGRAM [ARG...]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first-paint PROGRAM [ARG...]\n");
        return 2;
    }
    int notice[2];
    if (pipe(notice) != 0) {
        std::perror("first-paint: pipe");
        return 1;
    }
    pid_t child = fork();
    if (child == 0) {
        close(notice[0]);
        setenv("VANTREL_FIRST_FRAME_FD", std::to_string(notice[1]).c_str(), 1);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(notice[1]);
    char said = 0;
    // Nothing to read means the program ended without drawing.
    const int status = read(notice[0], &said, 1) == 1 ? 0 : 1;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return status;
}
