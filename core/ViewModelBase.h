#pragma once

#include <functional>
#include <memory>

namespace vantrel::core {

// Base of every view model and list row. A screen binds the two callbacks when
// it is handed the view model; each holds at most one callback, and binding
// replaces the earlier one.
class ViewModelBase : public std::enable_shared_from_this<ViewModelBase> {
public:
    using Callback = std::function<void(ViewModelBase&)>;

    ViewModelBase() = default;
    virtual ~ViewModelBase() = default;
    ViewModelBase(const ViewModelBase&) = delete;
    ViewModelBase& operator=(const ViewModelBase&) = delete;

    Callback Busy;     // the view model's work started
    Callback Changed;  // the work ended; its data may have changed

    // Drops both callbacks; the owner calls it when it lets the view model go.
    virtual void Cleanup() {
        Busy = nullptr;
        Changed = nullptr;
    }

protected:
    void RaiseBusy() {
        if (Busy) {
            Busy(*this);
        }
    }
    void RaiseChanged() {
        if (Changed) {
            Changed(*this);
        }
    }
};

// A view model without data of its own.
class EmptyVM : public ViewModelBase {
public:
    void Cleanup() override { ViewModelBase::Cleanup(); }
};

} // namespace vantrel::core
