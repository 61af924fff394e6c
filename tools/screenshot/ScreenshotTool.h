#pragma once

namespace vantrel::tools {

// Shows one screen in a window on the X display and writes what the window
// shows to a PNG file:
//
//   vantrel-screenshot [--device phone|notched|tablet] [--landscape-left|--landscape-right]
//                      [--settle MS] --out FILE.png CONTROLLER_CLASS
//
// The controller is made by its native class name through the class registry,
// so every screen class registered before the call can be shot.
// The picture is taken once the window has drawn and then stayed idle for
// the settle time (default 500 ms), so that loading and animations end.
// Without a display of its own, run it under xvfb-run. Returns the exit
// status: 0 once written, 1 when it failed, 2 for wrong arguments.
int screenshotMain(int argc, char** argv);

} // namespace vantrel::tools
