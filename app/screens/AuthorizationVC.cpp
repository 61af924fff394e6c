#include "app/screens/AuthorizationVC.h"

#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/Dialogs.h"
#include "app/NativeExports.h"
#include "app/StartupChain.h"
#include "core/NetworkContext.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/UIKit.h"

#include <algorithm>

namespace vantrel::ui {

using namespace uikit;
using foundation::NSNotificationCenter;

namespace {

std::shared_ptr<UIImage> bundleImage(std::string_view name) { return UIImage::imageNamed(name); }

void styleCaption(UILabel& caption, std::string_view text) {
    caption.setText(std::string(text));
    caption.setFont(UIFont::systemFontOfSize(12));
    caption.setTextColor(AppTheme::ForegroundColor());
}

void styleField(UITextField& field, UIReturnKeyType returnKey, std::function<bool()> onReturn) {
    field.setFont(UIFont::systemFontOfSize(16));
    field.setTextColor(AppTheme::FieldColor());
    field.setReturnKeyType(returnKey);
    field.setShouldReturn([onReturn = std::move(onReturn)](UITextField&) { return onReturn(); });
}

// Moves the typing on to the next field of the form.
std::function<bool()> focus(const std::shared_ptr<UITextField>& next) {
    return [next] {
        next->becomeFirstResponder();
        return true;
    };
}

bool isPhone() { return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Phone; }

} // namespace

AuthorizationVC::AuthorizationVC() {
    SetViewModel(std::make_shared<core::GatewayVM>());
    SetInsets({0, 0, 0, 0});
    SetContentView(std::make_shared<UIView>());
    FormView = std::make_shared<UIView>();
    ServerCaption = std::make_shared<UILabel>();
    LoginCaption = std::make_shared<UILabel>();
    PasswordCaption = std::make_shared<UILabel>();
    BackgroundImageView = std::make_shared<UIImageView>();
    LogoImageView = std::make_shared<UIImageView>();
    TitleLabel = std::make_shared<UILabel>();
    LoginButton = std::make_shared<UIButton>();
    BusyOverlay = std::make_shared<UIView>();
    BusyIndicator = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    LoginField = std::make_shared<UITextField>();
    PasswordField = std::make_shared<UITextField>();
    ServerField = std::make_shared<UITextField>();
    LoginUnderline = std::make_shared<UIView>();
    PasswordUnderline = std::make_shared<UIView>();
    ServerUnderline = std::make_shared<UIView>();
    ServerSuffixAField = std::make_shared<UITextField>();
    ServerSuffixAUnderline = std::make_shared<UIView>();
    ServerSuffixACaption = std::make_shared<UILabel>();
    ServerSuffixBField = std::make_shared<UITextField>();
    ServerSuffixBUnderline = std::make_shared<UIView>();
    ServerSuffixBCaption = std::make_shared<UILabel>();
    ScrollView = std::make_shared<UIScrollView>();
    PasswordToggle = std::make_shared<UIImageView>();
    ProtocolBox = std::make_shared<UIView>();
    ProtocolLabel = std::make_shared<UILabel>();
    ProtocolArrow = std::make_shared<UIImageView>();
    ProtocolCaption = std::make_shared<UILabel>();
}

void AuthorizationVC::SetupViews() {
    if (UINavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
    }
    // The status bar's strip above the content shows the backdrop of the
    // background picture, not a bare window.
    view()->setBackgroundColor(AppTheme::RootBackground());

    const std::vector<std::shared_ptr<UIView>> formViews{
        LogoImageView,        TitleLabel,         LoginButton,          ServerSuffixAUnderline, ServerSuffixACaption,
        ServerSuffixBUnderline, ServerSuffixBCaption, ServerCaption,     LoginCaption,           PasswordCaption,
        ServerSuffixAField,   ServerSuffixBField, ServerUnderline,      ServerField,            LoginUnderline,
        PasswordUnderline,    LoginField,         PasswordField,        PasswordToggle,         ProtocolBox,
        ProtocolCaption,      ProtocolArrow,      ProtocolLabel,
    };
    for (const auto& view : formViews) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    for (const auto& view : {std::static_pointer_cast<UIView>(BackgroundImageView), FormView,
                             std::static_pointer_cast<UIView>(ScrollView), BusyOverlay,
                             std::static_pointer_cast<UIView>(BusyIndicator)}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }

    BackgroundImageView->setImage(bundleImage(constants::LoginBackgroundImage));
    LogoImageView->setImage(bundleImage(constants::LogoImage));

    TitleLabel->setText(std::string(constants::LoginTitle));
    TitleLabel->setFont(UIFont::systemFontOfSize(20));
    TitleLabel->setTextColor(AppTheme::ForegroundColor());

    LoginButton->setTitle(std::string(constants::LoginButtonTitle));
    LoginButton->setTitleColor(UIColor::whiteColor());
    LoginButton->titleLabel().setFont(UIFont::systemFontOfSize(16));
    LoginButton->setBackgroundColor(AppTheme::AccentColor());
    LoginButton->addTarget([this](UIControl&) { Login(); }, UIControlEvents::TouchUpInside);

    styleField(*ServerField, UIReturnKeyType::Next, focus(ServerSuffixAField));
    styleField(*ServerSuffixAField, UIReturnKeyType::Next, focus(ServerSuffixBField));
    styleField(*ServerSuffixBField, UIReturnKeyType::Next, focus(LoginField));
    styleField(*LoginField, UIReturnKeyType::Next, focus(PasswordField));
    styleField(*PasswordField, UIReturnKeyType::Done, [field = PasswordField] {
        field->resignFirstResponder();
        return true;
    });
    PasswordField->setSecureTextEntry(true);

    for (const auto& underline : {ServerUnderline, ServerSuffixAUnderline, ServerSuffixBUnderline, LoginUnderline,
                                  PasswordUnderline}) {
        underline->setBackgroundColor(AppTheme::FieldColor());
    }

    styleCaption(*ServerCaption, constants::ServerCaption);
    styleCaption(*ServerSuffixACaption, constants::ServerSuffixACaption);
    styleCaption(*ServerSuffixBCaption, constants::ServerSuffixBCaption);
    styleCaption(*LoginCaption, constants::LoginCaption);
    styleCaption(*PasswordCaption, constants::PasswordCaption);
    styleCaption(*ProtocolCaption, constants::ProtocolCaption);

    ProtocolBox->setUserInteractionEnabled(true);
    ProtocolBox->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { OnProtocolBoxTapped(); }));
    ProtocolLabel->setFont(UIFont::systemFontOfSize(16));
    ProtocolLabel->setTextColor(AppTheme::ForegroundColor());
    if (auto arrow = bundleImage(constants::ProtocolArrowImage)) {
        ProtocolArrow->setImage(arrow->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    }
    ProtocolArrow->setTintColor(AppTheme::FieldColor());

    PasswordToggle->setImage(bundleImage(constants::PasswordToggleImage));
    PasswordToggle->setUserInteractionEnabled(true);
    PasswordToggle->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { TogglePasswordVisibility(); }));

    ScrollView->setScrollEnabled(false);
    ScrollView->setBounces(false);
    ScrollView->setShowsHorizontalScrollIndicator(false);
    ScrollView->setShowsVerticalScrollIndicator(false);

    BusyOverlay->setBackgroundColor(UIColor::blackColor());
    BusyOverlay->setAlpha(0.6);
    BusyOverlay->setHidden(true);

    BusyIndicator->setColor(UIColor::grayColor());
    BusyIndicator->layer().setBorderColor(UIColor::grayColor());
    BusyIndicator->layer().setBorderWidth(0.5);
    BusyIndicator->layer().setCornerRadius(15);
    BusyIndicator->setBackgroundColor(UIColor::whiteColor());

    ContentView()->addSubview(BackgroundImageView);
    for (const auto& view : formViews) {
        FormView->addSubview(view);
    }
    ScrollView->addSubview(FormView);
    ContentView()->addSubview(ScrollView);
    ContentView()->addSubview(BusyOverlay);
    ContentView()->addSubview(BusyIndicator);
}

Constraints AuthorizationVC::CreateConstraints() {
    const std::shared_ptr<UIView> content = ContentView();
    Constraints constraints;
    auto add = [&constraints](std::shared_ptr<NSLayoutConstraint> constraint) {
        constraints.push_back(std::move(constraint));
    };
    for (UIView* view : {static_cast<UIView*>(BackgroundImageView.get()), static_cast<UIView*>(ScrollView.get()),
                         BusyOverlay.get()}) {
        add(view->topAnchor().constraintEqualToAnchor(content->topAnchor()));
        add(view->bottomAnchor().constraintEqualToAnchor(content->bottomAnchor()));
        add(view->leadingAnchor().constraintEqualToAnchor(content->leadingAnchor()));
        add(view->trailingAnchor().constraintEqualToAnchor(content->trailingAnchor()));
    }

    add(FormView->widthAnchor().constraintEqualToAnchor(ScrollView->widthAnchor()));
    add(FormView->heightAnchor().constraintEqualToConstant(400));
    add(FormView->centerXAnchor().constraintEqualToAnchor(ScrollView->centerXAnchor()));
    add(FormView->centerYAnchor().constraintEqualToAnchor(ScrollView->centerYAnchor()));

    add(BusyIndicator->centerXAnchor().constraintEqualToAnchor(FormView->centerXAnchor()));
    add(BusyIndicator->centerYAnchor().constraintEqualToAnchor(FormView->centerYAnchor()));
    add(BusyIndicator->widthAnchor().constraintEqualToConstant(BusyIndicatorSize));
    add(BusyIndicator->heightAnchor().constraintEqualToConstant(BusyIndicatorSize));

    add(LogoImageView->centerXAnchor().constraintEqualToAnchor(FormView->centerXAnchor()));
    add(LogoImageView->topAnchor().constraintEqualToAnchor(FormView->topAnchor(), 20));
    add(LogoImageView->widthAnchor().constraintEqualToConstant(50));
    add(LogoImageView->heightAnchor().constraintEqualToConstant(50));

    add(TitleLabel->topAnchor().constraintEqualToAnchor(LogoImageView->bottomAnchor(), 20));
    add(TitleLabel->centerXAnchor().constraintEqualToAnchor(FormView->centerXAnchor()));

    formWidth_ = LoginButton->widthAnchor().constraintEqualToConstant(400);
    add(formWidth_);
    add(LoginButton->heightAnchor().constraintEqualToConstant(50));
    add(LoginButton->topAnchor().constraintEqualToAnchor(PasswordField->bottomAnchor(), 20));
    add(LoginButton->centerXAnchor().constraintEqualToAnchor(content->centerXAnchor()));

    add(ProtocolBox->leadingAnchor().constraintEqualToAnchor(LoginButton->leadingAnchor()));
    add(ProtocolBox->widthAnchor().constraintEqualToConstant(80));
    add(ProtocolBox->heightAnchor().constraintEqualToConstant(30));
    add(ProtocolBox->centerYAnchor().constraintEqualToAnchor(ServerField->centerYAnchor()));

    add(ProtocolArrow->trailingAnchor().constraintEqualToAnchor(ProtocolBox->trailingAnchor()));
    add(ProtocolArrow->centerYAnchor().constraintEqualToAnchor(ProtocolBox->centerYAnchor()));
    add(ProtocolArrow->widthAnchor().constraintEqualToConstant(10));
    add(ProtocolArrow->heightAnchor().constraintEqualToConstant(10));

    add(ProtocolLabel->leadingAnchor().constraintEqualToAnchor(ProtocolBox->leadingAnchor(), 5));
    add(ProtocolLabel->centerYAnchor().constraintEqualToAnchor(ProtocolBox->centerYAnchor()));

    add(ServerField->topAnchor().constraintEqualToAnchor(TitleLabel->bottomAnchor(), 30));
    add(ServerField->heightAnchor().constraintEqualToConstant(30));
    add(ServerField->leadingAnchor().constraintEqualToAnchor(ProtocolBox->trailingAnchor(), 10));
    add(ServerField->trailingAnchor().constraintEqualToAnchor(ServerSuffixAField->leadingAnchor(), -10));

    add(ServerSuffixAField->topAnchor().constraintEqualToAnchor(TitleLabel->bottomAnchor(), 30));
    add(ServerSuffixAField->heightAnchor().constraintEqualToConstant(30));
    add(ServerSuffixAField->widthAnchor().constraintEqualToConstant(40));
    add(ServerSuffixAField->trailingAnchor().constraintEqualToAnchor(ServerSuffixBField->leadingAnchor(), -10));

    add(ServerSuffixBField->topAnchor().constraintEqualToAnchor(TitleLabel->bottomAnchor(), 30));
    add(ServerSuffixBField->heightAnchor().constraintEqualToConstant(30));
    add(ServerSuffixBField->widthAnchor().constraintEqualToConstant(40));
    add(ServerSuffixBField->trailingAnchor().constraintEqualToAnchor(LoginField->trailingAnchor()));

    for (const auto& [field, above] : {std::pair{LoginField, ServerField}, std::pair{PasswordField, LoginField}}) {
        add(field->topAnchor().constraintEqualToAnchor(above->bottomAnchor(), 30));
        add(field->heightAnchor().constraintEqualToConstant(30));
        add(field->leadingAnchor().constraintEqualToAnchor(LoginButton->leadingAnchor()));
        add(field->trailingAnchor().constraintEqualToAnchor(LoginButton->trailingAnchor()));
    }

    add(PasswordToggle->trailingAnchor().constraintEqualToAnchor(PasswordField->trailingAnchor()));
    add(PasswordToggle->centerYAnchor().constraintEqualToAnchor(PasswordField->centerYAnchor()));
    add(PasswordToggle->widthAnchor().constraintEqualToConstant(30));
    add(PasswordToggle->heightAnchor().constraintEqualToConstant(20));

    const std::pair<std::shared_ptr<UILabel>, std::shared_ptr<UIView>> captions[] = {
        {ServerCaption, ServerField},   {ServerSuffixACaption, ServerSuffixAField},
        {ServerSuffixBCaption, ServerSuffixBField}, {LoginCaption, LoginField},
        {PasswordCaption, PasswordField}, {ProtocolCaption, ProtocolBox},
    };
    for (const auto& [caption, element] : captions) {
        add(caption->leadingAnchor().constraintEqualToAnchor(element->leadingAnchor()));
        add(caption->bottomAnchor().constraintEqualToAnchor(element->topAnchor()));
    }

    const std::pair<std::shared_ptr<UIView>, std::shared_ptr<UITextField>> underlines[] = {
        {ServerUnderline, ServerField}, {ServerSuffixAUnderline, ServerSuffixAField},
        {ServerSuffixBUnderline, ServerSuffixBField}, {LoginUnderline, LoginField},
        {PasswordUnderline, PasswordField},
    };
    for (const auto& [underline, field] : underlines) {
        add(underline->heightAnchor().constraintEqualToConstant(1));
        add(underline->bottomAnchor().constraintEqualToAnchor(field->bottomAnchor()));
        add(underline->leadingAnchor().constraintEqualToAnchor(field->leadingAnchor()));
        add(underline->trailingAnchor().constraintEqualToAnchor(field->trailingAnchor()));
    }

    // A phone, or a view too narrow for the full form, leaves a margin of 20 on each side.
    const CGFloat width = view()->bounds().width();
    if (UIDevice::currentDevice().userInterfaceIdiom() != UIUserInterfaceIdiom::Pad || width < 500) {
        formWidth_->setConstant(width - 40);
    }
    return constraints;
}

void AuthorizationVC::viewDidLoad() {
    BaseVC::viewDidLoad();

    core::GatewayVM& gateway = *ViewModel();
    LoginField->setText(gateway.Login());
    PasswordField->setText(gateway.Password());
    ServerField->setText(gateway.Server());
    ServerSuffixAField->setText(gateway.ServerSuffixA());
    ServerSuffixBField->setText(gateway.ServerSuffixB());
    const std::string protocol = gateway.Protocol();
    ProtocolLabel->setText(protocol.empty() ? std::string(constants::FirstOptionValue) : protocol);

    UpdateContentSize();

    // The screen stays for the whole run, so its registrations do too; they
    // do nothing should it ever go.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(UIKeyboardWillShowNotification, [weak](const auto&, const auto&) {
        if (auto self = weak.lock()) {
            static_cast<AuthorizationVC&>(*self).KeyboardWillShow();
        }
    });
    center.addObserver(UIKeyboardWillHideNotification, [weak](const auto&, const auto&) {
        if (auto self = weak.lock()) {
            static_cast<AuthorizationVC&>(*self).KeyboardWillHide();
        }
    });
}

void AuthorizationVC::Login() {
    // Exact comparison: a text of spaces counts as filled.
    if (LoginField->text().empty() || PasswordField->text().empty() || ServerField->text().empty()) {
        Dialogs::ShowAlert(std::string(constants::AlertTitle), std::string(constants::EmptyFieldsMessage),
                           std::string(constants::AlertButtonText), nullptr);
        return;
    }
    if (!core::NetworkContext::IsConnected()) {
        Dialogs::ShowOfflineAlert();
        return;
    }
    core::GatewayVM& gateway = *ViewModel();
    gateway.Configure(ServerField->text(), LoginField->text(), PasswordField->text(), ServerSuffixAField->text(),
                      ServerSuffixBField->text(), ProtocolLabel->text());
    // The outcome arrives through the view model's callbacks.
    gateway.LoginAsync().detach();
}

void AuthorizationVC::OnViewModelBusy(core::GatewayVM&) {
    BusyIndicator->startAnimating();
    BusyOverlay->setHidden(false);
    BusyIndicator->setHidden(false);
}

void AuthorizationVC::OnViewModelChanged(core::GatewayVM&) {
    BusyIndicator->stopAnimating();
    BusyOverlay->setHidden(true);
    BusyIndicator->setHidden(true);
    // Any token counts, the empty one included.
    if (ViewModel()->Token.has_value()) {
        if (UINavigationController* navigation = navigationController()) {
            navigation->pushViewController(MakeScreenAfterLogin(), true);
        }
    } else {
        Dialogs::ShowAlert(std::string(constants::AlertTitle), std::string(constants::SignInFailedMessage),
                           std::string(constants::AlertButtonText), nullptr);
    }
}

void AuthorizationVC::UpdateContentSize() {
    const CGRect bounds = view()->bounds();
    const CGFloat width = std::min(bounds.width(), bounds.height());
    ScrollView->setContentSize({width, isPhone() ? CGFloat(500) : CGFloat(900)});
}

void AuthorizationVC::KeyboardWillShow() {
    const CGRect bounds = view()->bounds();
    const bool phone = isPhone();
    if (phone) {
        ScrollView->setScrollEnabled(true);
    }
    if (UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad &&
        bounds.width() > bounds.height()) {
        // Scrolls the form to its end, where the sign-in button is.
        const CGFloat end =
            ScrollView->contentSize().height - ScrollView->bounds().height() + ScrollView->contentInset().bottom;
        ScrollView->setContentOffset({0, end}, true);
        return;
    }
    if (phone && bounds.width() < bounds.height()) {
        ScrollView->setContentSize({bounds.width(), bounds.height() + 50});
    }
}

void AuthorizationVC::KeyboardWillHide() {
    ScrollView->setScrollEnabled(false);
    ScrollView->setContentOffset({0, 0}, true);
}

void AuthorizationVC::OnProtocolBoxTapped() {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    Dialogs::ShowProtocolChooser([weak] {
        if (auto self = weak.lock()) {
            static_cast<AuthorizationVC&>(*self).OnProtocolChosen();
        }
    });
}

void AuthorizationVC::OnProtocolChosen() {
    if (const auto& chosen = Dialogs::SelectedProtocol()) {
        ProtocolLabel->setText(*chosen);
    }
}

void AuthorizationVC::TogglePasswordVisibility() {
    PasswordField->setSecureTextEntry(!PasswordField->isSecureTextEntry());
}

void AuthorizationVC::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    BaseVC::willRotateToInterfaceOrientation(orientation, duration);
    view()->layoutIfNeeded();
    // Before the turn, the height is the width the view is about to take.
    const CGFloat height = view()->bounds().height();
    formWidth_->setConstant(height < 400 ? height - 40 : 400);
}

void AuthorizationVC::ReleaseDesignerOutlets() {
    auto release = [](auto& outlet) {
        if (auto view = outlet.lock()) {
            view->dispose();
        }
        outlet.reset();
    };
    release(buttonLogin_);
    release(labelAuth_);
    release(labelLogin_);
    release(labelPassword_);
    release(loginField_);
    release(logoImage_);
    release(passwordField_);
}

void AuthorizationVC::dispose() {
    auto release = [](auto& view) {
        if (view) {
            view->dispose();
            view.reset();
        }
    };
    release(BackgroundImageView);
    release(LogoImageView);
    release(TitleLabel);
    release(LoginButton);
    release(BusyOverlay);
    release(BusyIndicator);
    release(ServerField);
    release(ServerUnderline);
    release(LoginField);
    release(PasswordField);
    release(LoginUnderline);
    release(PasswordUnderline);
    release(PasswordToggle);
    release(ScrollView);
    release(FormView);
    release(ServerCaption);
    release(LoginCaption);
    release(PasswordCaption);
    release(ServerSuffixAField);
    release(ServerSuffixAUnderline);
    release(ServerSuffixACaption);
    release(ServerSuffixBField);
    release(ServerSuffixBUnderline);
    release(ServerSuffixBCaption);
    release(ProtocolBox);
    release(ProtocolLabel);
    release(ProtocolArrow);
    release(ProtocolCaption);
    BaseVC::dispose();
}

void AuthorizationVC::Register(runtime::ClassRegistry& registry) {
    runtime::NativeClass nativeClass{std::string(NativeName), std::string(BaseVCClass::NativeName)};
    ExportOutlet(nativeClass, "buttonLogin", "UIButton", &AuthorizationVC::buttonLogin_);
    ExportOutlet(nativeClass, "labelAuth", "UILabel", &AuthorizationVC::labelAuth_);
    ExportOutlet(nativeClass, "labelLogin", "UILabel", &AuthorizationVC::labelLogin_);
    ExportOutlet(nativeClass, "labelPassword", "UILabel", &AuthorizationVC::labelPassword_);
    ExportOutlet(nativeClass, "loginField", "UITextField", &AuthorizationVC::loginField_);
    ExportOutlet(nativeClass, "logoImage", "UIImageView", &AuthorizationVC::logoImage_);
    ExportOutlet(nativeClass, "passwordField", "UITextField", &AuthorizationVC::passwordField_);
    nativeClass.method("didReceiveMemoryWarning", &UIViewController::didReceiveMemoryWarning)
        .method("viewDidLoad", &UIViewController::viewDidLoad)
        .method("viewWillAppear:", &UIViewController::viewWillAppear)
        .method("willRotateToInterfaceOrientation:duration:",
                [](AuthorizationVC& screen, int orientation, double duration) {
                    screen.willRotateToInterfaceOrientation(static_cast<UIInterfaceOrientation>(orientation),
                                                            duration);
                })
        .init([] { return std::make_unique<AuthorizationVC>(); });
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
