#pragma once

#include "platform/foundation/NSObject.h"

#include <memory>

namespace vantrel::runtime {

class NativeClass;

// The native side of an object: an instance of a registered native class,
// kept alive by a retain count, paired with the app object that stands for it.
//
// The app object holds one reference of its own on its native object from the
// moment they are paired until it is disposed or destroyed. Every other
// reference is a native owner (a NativeRef, or retain/release by hand). While
// native owners exist the native object holds its app object strongly, so the
// app object lives on though the app has let go of it; otherwise it holds it
// weakly, so the app object's life is the app's business. The native object
// is destroyed when its last reference goes, which ends the pair.
//
// Native objects come from a ClassRegistry (alloc, create, adopt). Main thread
// only.
class NativeObject {
public:
    NativeObject(const NativeObject&) = delete;
    NativeObject& operator=(const NativeObject&) = delete;

    const NativeClass& nativeClass() const { return class_; }
    int retainCount() const { return retainCount_; }

    void retain();
    // May destroy this object, and with it an app object no one else holds.
    void release();

    // The app object that stands for this native object. When there is none
    // yet, it is made around this object by the constructor-with-native-
    // handle of the nearest class that has one; without such a class this
    // raises an Error.
    std::shared_ptr<foundation::NSObject> appObject();

    // The native object paired with an app object; null when it has none.
    static NativeObject* of(const foundation::NSObject& app);
    // The app object's disposal: it gives up its own reference to its native
    // object. The pair itself lasts as long as the native object does, so a
    // disposed app object still receives what the platform sends it. Safe to
    // call again and for an object without a native side.
    static void releaseAppReference(const foundation::NSObject& app);

private:
    friend class ClassRegistry;
    friend class NativeClass;

    explicit NativeObject(const NativeClass& nativeClass) : class_(nativeClass) {}
    ~NativeObject();

    // Takes a fresh app object into shared ownership whose end this class
    // hears of. Made from the app object's own type, so that an object that
    // shares itself (enable_shared_from_this) can still do so.
    template <class T>
    static std::shared_ptr<T> manage(std::unique_ptr<T> app) {
        return std::shared_ptr<T>(app.release(), &NativeObject::destroyApp);
    }
    // Pairs an app object made by manage() and not paired yet with this object.
    void pair(const std::shared_ptr<foundation::NSObject>& app);
    void dropAppReference();
    void holdAccordingToOwners();
    static void destroyApp(foundation::NSObject* app);

    const NativeClass& class_;
    int retainCount_ = 0;
    bool appHoldsReference_ = false;
    foundation::NSObject* appAddress_ = nullptr;
    std::weak_ptr<foundation::NSObject> app_;
    std::shared_ptr<foundation::NSObject> strongApp_;
};

} // namespace vantrel::runtime
