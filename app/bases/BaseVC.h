#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "app/AppTheme.h"
#include "app/bases/CallbackRoute.h"
#include "app/bases/ContainerLayout.h"
#include "core/ViewModelBase.h"
#include "platform/uikit/UIKit.h"

#include <concepts>
#include <string_view>
#include <memory>
#include <utility>

namespace vantrel::ui {

// Base of every screen built in code. A screen hands the base one container
// view and its margins; when the view loads the base places the container in
// the root view and activates its edges together with the screen's own
// constraints, in one step. The screen's view model reports through two
// handlers that the screen supplies.
template <std::derived_from<core::ViewModelBase> TViewModel>
class BaseVC : public uikit::UIViewController {
public:
    explicit BaseVC(std::shared_ptr<TViewModel> viewModel = nullptr) {
        if (viewModel) {
            SetViewModel(std::move(viewModel));
        }
    }

    const std::shared_ptr<TViewModel>& ViewModel() const { return viewModel_; }
    bool IsLaidOut() const { return isLaidOut_; }
    bool IsDisposed() const { return isDisposed(); }

    // Routes the view model's two callbacks to this screen's handlers,
    // replacing whatever it held; a view model bound before keeps its
    // binding. They stay bound after disposal (handlers that must ignore
    // them then test IsDisposed) and do nothing once the screen is gone.
    void SetViewModel(std::shared_ptr<TViewModel> viewModel) {
        viewModel_ = std::move(viewModel);
        RouteCallbacks<TViewModel>(
            *viewModel_, alive_, [this](TViewModel& raised) { OnViewModelBusy(raised); },
            [this](TViewModel& raised) { OnViewModelChanged(raised); });
    }

    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        LayoutContent();
    }

    // The container and the screen's constraints, once, as the view loads.
    void LayoutContent() {
        SetupViews();
        if (std::shared_ptr<uikit::UIView> content = ContentView()) {
            content->setBackgroundColor(AppTheme::ScreenBackground());
            // Only the top follows the root's margins (below the status bar);
            // the other edges are the root's own.
            const std::shared_ptr<uikit::UIView>& root = view();
            PlaceContainer(content, root, root->layoutMarginsGuide().topAnchor(), Insets(),
                           [this] { return CreateConstraints(); });
        }
        isLaidOut_ = true;
    }

    // The container goes first; the view model stays with whoever made it.
    void dispose() override {
        if (std::shared_ptr<uikit::UIView> content = ContentView()) {
            content->dispose();
        }
        SetContentView(nullptr);
        UIViewController::dispose();
    }

    // What every screen supplies: its container and margins, its views and
    // constraints, and the handlers of its view model.
    virtual Constraints CreateConstraints() = 0;
    virtual void SetContentView(std::shared_ptr<uikit::UIView> view) = 0;
    virtual std::shared_ptr<uikit::UIView> ContentView() const = 0;
    virtual void SetupViews() = 0;
    virtual void SetInsets(uikit::UIEdgeInsets insets) = 0;
    virtual uikit::UIEdgeInsets Insets() const = 0;
    virtual void OnViewModelBusy(TViewModel& viewModel) = 0;
    virtual void OnViewModelChanged(TViewModel& viewModel) = 0;

private:
    std::shared_ptr<TViewModel> viewModel_;
    bool isLaidOut_ = false;
    // Expires with the screen object; the view model's callbacks test it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The one native class that stands for every BaseVC, whatever its type arguments.
struct BaseVCClass {
    static constexpr std::string_view NativeName = "Vantrel_UI_BaseVC_1";
    static void Register(runtime::ClassRegistry& registry);
};

} // namespace vantrel::ui
