#pragma once

#include "platform/uikit/UIEnvironment.h"

namespace vantrel::uikit {

// The toolkit's environment as a test wants it, for the life of the object:
// animations that end without waiting (unless told otherwise), the device of
// the process or the one given, with its on-screen keyboard (unless told the
// window is on a desktop); the former environment comes back after.
class TestEnvironment {
public:
    TestEnvironment();
    explicit TestEnvironment(DeviceProfile device);
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;
    ~TestEnvironment();

    void setDevice(DeviceProfile device);
    void setAnimationsCompleteImmediately(bool immediately);
    void setOnScreenKeyboard(bool shown);

private:
    UIEnvironment saved_;
};

} // namespace vantrel::uikit
