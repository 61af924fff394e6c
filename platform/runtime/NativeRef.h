#pragma once

namespace vantrel::runtime {

class NativeObject;

// An owning reference to a native object: it counts as one native owner for
// as long as it holds the object (copying retains, destruction releases).
// Platform code keeps native objects through it instead of pairing retain
// and release calls by hand.
class NativeRef {
public:
    NativeRef() = default;
    // Retains the object; a null object gives an empty reference.
    explicit NativeRef(NativeObject* object);
    NativeRef(const NativeRef& other);
    NativeRef(NativeRef&& other) noexcept;
    NativeRef& operator=(NativeRef other) noexcept;
    ~NativeRef();

    NativeObject* get() const { return object_; }
    NativeObject& operator*() const { return *object_; }
    NativeObject* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    void reset();

private:
    NativeObject* object_ = nullptr;
};

} // namespace vantrel::runtime
