#pragma once

#include "tools/screens/Scene.h"

#include <vector>

namespace vantrel::tools {

// Draws screens into PNG files, one a scene and device:
//
//   vantrel-screens --out DIR [--device phone|notched|tablet]... [--scale N]
//                   [--landscape-left|--landscape-right] [--window] [--settle MS] [SCENE-PREFIX | class:NAME]...
//
// DIR/<scene>-<device>[-landscape-left|-landscape-right].png. The scenes are
// the given ones whose names start with a prefix asked for (without one,
// all that need no real window, or all with --window), and for class:NAME the screen of that registered controller class
// at the window's root. Pictures are drawn headless at the device's scale
// (or --scale), or, with --window and for scenes with web content, in a real
// window on the X display ($DISPLAY; run under xvfb-run without one) once it
// has stayed idle for the settle time (default 500 ms). The orientation turns
// the device after the window is shown. Returns 0 once every picture is
// written, 1 when one failed or none was asked for, 2 for wrong arguments.
int screensMain(int argc, char** argv, std::vector<Scene> scenes);

} // namespace vantrel::tools
