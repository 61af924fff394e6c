#pragma once

namespace vantrel::foundation {

// Base of the platform objects. An object is held by std::shared_ptr and may
// be disposed before its last reference goes: dispose() gives back what the
// object owns at a moment its owner chooses, and later uses can tell by
// isDisposed(). Overrides release their own resources first, then call the
// base, and must stay safe to call again.
class NSObject {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject();

    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Called by every dispose(), after the object's own release: the object
    // runtime uses it to let go of the native side paired with the object.
    using DisposeHook = void (*)(const NSObject&);
    static void setDisposeHook(DisposeHook hook);

private:
    bool disposed_ = false;
};

} // namespace vantrel::foundation
