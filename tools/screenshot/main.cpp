#include "tools/screenshot/ScreenshotTool.h"

// The screens that can be shot are the controller classes registered before
// the call: the app's, once its registration is linked in and called here.
int main(int argc, char** argv) {
    return vantrel::tools::screenshotMain(argc, argv);
}
