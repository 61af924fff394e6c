/*
 * Swaps the global UIEnvironment for the test's own in the constructor and puts the saved one back
 * in the destructor. Each setter copies the current environment, changes one field and replaces it
 * whole, so fields set earlier in the test stay.
 */
#include "platform/uikit/testing/TestEnvironment.h"

namespace vantrel::uikit {

TestEnvironment::TestEnvironment() : TestEnvironment(UIEnvironment::current().device) {}

TestEnvironment::TestEnvironment(DeviceProfile device) : saved_(UIEnvironment::current()) {
    UIEnvironment::replace({std::move(device), true, true});
}

// Restores whatever was current at construction, which discards every setter's change.
TestEnvironment::~TestEnvironment() {
    UIEnvironment::replace(saved_);
}

void TestEnvironment::setDevice(DeviceProfile device) {
    UIEnvironment environment = UIEnvironment::current();
    environment.device = std::move(device);
    UIEnvironment::replace(std::move(environment));
}

void TestEnvironment::setAnimationsCompleteImmediately(bool immediately) {
    UIEnvironment environment = UIEnvironment::current();
    environment.animationsCompleteImmediately = immediately;
    UIEnvironment::replace(std::move(environment));
}

void TestEnvironment::setOnScreenKeyboard(bool shown) {
    UIEnvironment environment = UIEnvironment::current();
    environment.onScreenKeyboard = shown;
    UIEnvironment::replace(std::move(environment));
}

} // namespace vantrel::uikit
