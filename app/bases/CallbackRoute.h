#pragma once

#include "core/ViewModelBase.h"

#include <functional>
#include <memory>
#include <utility>

namespace vantrel::ui {

// Assigns a view model's two callbacks (replacing what it held) so that they
// reach their owner's handlers for as long as the owner's token lives: a
// screen or cell that has gone cannot be reached through a view model that
// outlives it.
template <class TModel>
void RouteCallbacks(TModel& model, const std::shared_ptr<bool>& ownerToken, std::function<void(TModel&)> onBusy,
                    std::function<void(TModel&)> onChanged) {
    std::weak_ptr<bool> alive = ownerToken;
    model.Busy = [alive, onBusy = std::move(onBusy)](core::ViewModelBase& raised) {
        if (!alive.expired()) {
            onBusy(static_cast<TModel&>(raised));
        }
    };
    model.Changed = [alive, onChanged = std::move(onChanged)](core::ViewModelBase& raised) {
        if (!alive.expired()) {
            onChanged(static_cast<TModel&>(raised));
        }
    };
}

} // namespace vantrel::ui
