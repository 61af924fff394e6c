#pragma once

namespace vantrel::display {

// Tells a process that started this one, through the file descriptor named by
// VANTREL_FIRST_FRAME_FD, that the first frame of a window is on the screen:
// how the start-up benchmark times "start to first screen drawn" from outside
// without watching pixels. Without that variable it does nothing.
class FirstFrameNotice {
public:
    // Writes one line, once per process; later calls do nothing.
    static void frameShown();
};

} // namespace vantrel::display
