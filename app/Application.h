#pragma once

namespace vantrel::ui {

// The process's entry: hands the process to the application loop with the
// app's delegate, and is the last catcher of whatever escapes that loop.
class Application {
public:
    Application() = delete;

    // Returns when the loop ends: the window closed, or an error escaped the
    // loop (reported, logged, and its message written as one line to the
    // standard output; never raised again).
    static void Main(int argc, char* argv[]);
};

} // namespace vantrel::ui
