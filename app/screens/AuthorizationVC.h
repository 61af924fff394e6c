#pragma once

#include "app/bases/BaseVC.h"
#include "core/GatewayVM.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vantrel::ui {

// The sign-in screen: a form of the six connection values, filled from the
// kept ones when the view loads, and a button that validates it, checks the
// network, hands the values to the gateway and starts the sign-in. A busy
// overlay takes every touch while it runs; then the next screen is pushed,
// or a failure alert shown. The screen hides the window's navigation bar for
// the rest of the run.
class AuthorizationVC : public BaseVC<core::GatewayVM> {
public:
    static constexpr std::string_view NativeName = "AuthorizationVC";
    static void Register(runtime::ClassRegistry& registry);
    // The bundle pictures the screen shows, read ahead when it is the first.
    static std::vector<std::string_view> Pictures();

    AuthorizationVC();

    int BusyIndicatorSize = 70;

    // The screen's views, made by the constructor; styled, put in their
    // tree and constrained as the view loads.
    std::shared_ptr<uikit::UIView> FormView;
    std::shared_ptr<uikit::UILabel> ServerCaption;
    std::shared_ptr<uikit::UILabel> LoginCaption;
    std::shared_ptr<uikit::UILabel> PasswordCaption;
    std::shared_ptr<uikit::UIImageView> BackgroundImageView;
    std::shared_ptr<uikit::UIImageView> LogoImageView;
    std::shared_ptr<uikit::UILabel> TitleLabel;
    std::shared_ptr<uikit::UIButton> LoginButton;
    std::shared_ptr<uikit::UIView> BusyOverlay;
    std::shared_ptr<uikit::UIActivityIndicatorView> BusyIndicator;
    std::shared_ptr<uikit::UITextField> LoginField;
    std::shared_ptr<uikit::UITextField> PasswordField;
    std::shared_ptr<uikit::UITextField> ServerField;
    std::shared_ptr<uikit::UIView> LoginUnderline;
    std::shared_ptr<uikit::UIView> PasswordUnderline;
    std::shared_ptr<uikit::UIView> ServerUnderline;
    std::shared_ptr<uikit::UITextField> ServerSuffixAField;
    std::shared_ptr<uikit::UIView> ServerSuffixAUnderline;
    std::shared_ptr<uikit::UILabel> ServerSuffixACaption;
    std::shared_ptr<uikit::UITextField> ServerSuffixBField;
    std::shared_ptr<uikit::UIView> ServerSuffixBUnderline;
    std::shared_ptr<uikit::UILabel> ServerSuffixBCaption;
    std::shared_ptr<uikit::UIScrollView> ScrollView;
    std::shared_ptr<uikit::UIImageView> PasswordToggle;
    std::shared_ptr<uikit::UIView> ProtocolBox;
    std::shared_ptr<uikit::UILabel> ProtocolLabel;
    std::shared_ptr<uikit::UIImageView> ProtocolArrow;
    std::shared_ptr<uikit::UILabel> ProtocolCaption;

    // The width of the whole form: the sign-in button's width constraint.
    const std::shared_ptr<uikit::NSLayoutConstraint>& FormWidth() const { return formWidth_; }

    // --- The screen base.
    Constraints CreateConstraints() override;
    void SetContentView(std::shared_ptr<uikit::UIView> view) override { contentView_ = std::move(view); }
    std::shared_ptr<uikit::UIView> ContentView() const override { return contentView_; }
    void SetupViews() override;
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void OnViewModelBusy(core::GatewayVM& viewModel) override;
    void OnViewModelChanged(core::GatewayVM& viewModel) override;

    // --- The platform's notices.
    void viewDidLoad() override;
    void willRotateToInterfaceOrientation(uikit::UIInterfaceOrientation orientation, double duration) override;

    // --- The screen's own actions.
    void Login();
    void UpdateContentSize();
    void KeyboardWillShow();
    void KeyboardWillHide();
    void OnProtocolBoxTapped();
    void OnProtocolChosen();
    void TogglePasswordVisibility();

    // Releases the outlets an interface file may have set; nothing calls it.
    void ReleaseDesignerOutlets();
    void dispose() override;

private:
    void AddBackdropConstraints(Constraints& constraints) const;
    void AddFormFrameConstraints(Constraints& constraints) const;
    void AddButtonConstraints(Constraints& constraints);
    void AddProtocolConstraints(Constraints& constraints) const;
    void AddFieldConstraints(Constraints& constraints) const;
    void AddCaptionConstraints(Constraints& constraints) const;
    void AddUnderlineConstraints(Constraints& constraints) const;
    void ApplyFormWidthRule();

    std::shared_ptr<uikit::UIView> contentView_;
    uikit::UIEdgeInsets insets_;
    std::shared_ptr<uikit::NSLayoutConstraint> formWidth_;

    // Outlets of an interface file: non-owning, and unused by the screen.
    std::weak_ptr<uikit::UIButton> buttonLogin_;
    std::weak_ptr<uikit::UILabel> labelAuth_;
    std::weak_ptr<uikit::UILabel> labelLogin_;
    std::weak_ptr<uikit::UILabel> labelPassword_;
    std::weak_ptr<uikit::UITextField> loginField_;
    std::weak_ptr<uikit::UIImageView> logoImage_;
    std::weak_ptr<uikit::UITextField> passwordField_;
};

} // namespace vantrel::ui
