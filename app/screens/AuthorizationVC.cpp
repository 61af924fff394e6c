/*
 * Builds the sign-in screen in code and drives it from a GatewayVM. The constructor creates every
 * view. SetupViews styles them and stacks them: the background, then a scroll view that holds the
 * form, then the busy overlay and indicator on top. CreateConstraints lays them out and keeps the
 * sign-in button's width constraint, so later width rules and rotations can resize the whole form
 * through that one constraint. viewDidLoad fills the fields from the view model and subscribes to
 * the keyboard notices that make the form scroll. Login hands the values to the view model, whose
 * busy and changed callbacks run the overlay and then either push the next screen or show an
 * alert.
 */
#include "app/screens/AuthorizationVC.h"

#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/dialogs/Dialogs.h"
#include "app/NativeExports.h"
#include "app/StartupChain.h"
#include "core/NetworkContext.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/UIKit.h"

#include <algorithm>

namespace vantrel::ui {

using namespace uikit;
using foundation::NSNotificationCenter;

// These are the same four names SetupViews passes to bundleImage, so the two lists must change
// together when a picture is added or renamed.
std::vector<std::string_view> AuthorizationVC::Pictures() {
    return {constants::LoginBackgroundImage, constants::LogoImage, constants::ProtocolArrowImage,
            constants::PasswordToggleImage};
}

namespace {

// The result can be empty. The protocol arrow checks for that before re-rendering the picture; the
// other image views are given the result as it is.
std::shared_ptr<UIImage> bundleImage(std::string_view name) { return UIImage::imageNamed(name); }

// Gives every caption the same look: the given constant as text, in a 12-point system font and the
// theme's foreground colour.
void styleCaption(UILabel& caption, std::string_view text) {
    caption.setText(std::string(text));
    caption.setFont(UIFont::systemFontOfSize(12));
    caption.setTextColor(AppTheme::ForegroundColor());
}

// onReturn is moved into the handler, so the field owns it. Its result becomes the field's answer
// when the Return key is pressed.
void styleField(UITextField& field, UIReturnKeyType returnKey, std::function<bool()> onReturn) {
    field.setFont(UIFont::systemFontOfSize(16));
    field.setTextColor(AppTheme::FieldColor());
    field.setReturnKeyType(returnKey);
    field.setShouldReturn([onReturn = std::move(onReturn)](UITextField&) { return onReturn(); });
}

// Moves the typing on to the next field of the form.
std::function<bool()> focus(const std::shared_ptr<UITextField>& next) {
    // The next field is captured by shared pointer, so the target lives as long as the handler
    // does. Returning true is the handler's answer to the Return key.
    return [next] {
        next->becomeFirstResponder();
        return true;
    };
}

// Only the phone idiom counts. A pad or any other idiom gives false, which selects the larger
// content height in UpdateContentSize and skips the phone-only scrolling in KeyboardWillShow.
bool isPhone() { return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Phone; }

} // namespace

// The view model and every view are created here, before the view loads. SetupViews,
// CreateConstraints and the callbacks therefore dereference them without checks. The insets are
// all zero, and the content view is a plain view that SetupViews fills.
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
    // The gray style; SetupViews then gives the indicator a white, rounded, bordered backing.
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

// Runs before CreateConstraints, which anchors views that must already be in one tree. The
// navigation bar is hidden without animation.
void AuthorizationVC::SetupViews() {
    if (UINavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
    }
    // The status bar's strip above the content shows the backdrop of the
    // background picture, not a bare window.
    view()->setBackgroundColor(AppTheme::RootBackground());

    // Lists every view that lives inside FormView. The same list turns off autoresizing masks and
    // adds the views as subviews, so a new form view needs only an entry here.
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
    // The views outside the form also use constraint layout. The content view itself is left as
    // the base sets it.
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
    // The handler captures a raw this. It lives in the button, which the screen owns until dispose
    // clears it.
    LoginButton->addTarget([this](UIControl&) { Login(); }, UIControlEvents::TouchUpInside);

    // Return moves through the fields in the order they appear on screen: server, suffix A, suffix
    // B, login, then password. The password's Done key only dismisses the keyboard; it does not
    // start the sign-in.
    styleField(*ServerField, UIReturnKeyType::Next, focus(ServerSuffixAField));
    styleField(*ServerSuffixAField, UIReturnKeyType::Next, focus(ServerSuffixBField));
    styleField(*ServerSuffixBField, UIReturnKeyType::Next, focus(LoginField));
    styleField(*LoginField, UIReturnKeyType::Next, focus(PasswordField));
    styleField(*PasswordField, UIReturnKeyType::Done, [field = PasswordField] {
        field->resignFirstResponder();
        return true;
    });
    // The password starts hidden; TogglePasswordVisibility flips this flag on each tap of the eye.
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

    // Interaction is turned on so the tap recognizer gets touches anywhere in the box, including
    // on its label and arrow.
    ProtocolBox->setUserInteractionEnabled(true);
    ProtocolBox->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { OnProtocolBoxTapped(); }));
    ProtocolLabel->setFont(UIFont::systemFontOfSize(16));
    ProtocolLabel->setTextColor(AppTheme::ForegroundColor());
    if (auto arrow = bundleImage(constants::ProtocolArrowImage)) {
        // Template rendering drops the picture's own colours and draws it in the tint set below,
        // so the arrow matches the field underlines.
        ProtocolArrow->setImage(arrow->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
    }
    ProtocolArrow->setTintColor(AppTheme::FieldColor());

    // The eye is an image view. Image views ignore touches unless interaction is turned on, as it
    // is on the next line.
    PasswordToggle->setImage(bundleImage(constants::PasswordToggleImage));
    PasswordToggle->setUserInteractionEnabled(true);
    PasswordToggle->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { TogglePasswordVisibility(); }));

    // Scrolling stays off until the keyboard shows on a phone, and KeyboardWillHide turns it off
    // again. Bounce is off, so the form never drifts past its edges.
    ScrollView->setScrollEnabled(false);
    ScrollView->setBounces(false);
    ScrollView->setShowsHorizontalScrollIndicator(false);
    ScrollView->setShowsVerticalScrollIndicator(false);

    BusyOverlay->setBackgroundColor(UIColor::blackColor());
    // A 60% black cover, hidden until OnViewModelBusy. Once shown it lies above the scroll view
    // and takes the touches meant for the form.
    BusyOverlay->setAlpha(0.6);
    BusyOverlay->setHidden(true);

    BusyIndicator->setColor(UIColor::grayColor());
    BusyIndicator->layer().setBorderColor(UIColor::grayColor());
    BusyIndicator->layer().setBorderWidth(0.5);
    // A radius of 15 rounds the corners of the square of BusyIndicatorSize (70 by default) set in
    // the constraints.
    BusyIndicator->layer().setCornerRadius(15);
    BusyIndicator->setBackgroundColor(UIColor::whiteColor());

    // Subviews added later draw above earlier ones. The background is added first and the busy
    // indicator last, which puts it above the overlay.
    ContentView()->addSubview(BackgroundImageView);
    for (const auto& view : formViews) {
        FormView->addSubview(view);
    }
    ScrollView->addSubview(FormView);
    ContentView()->addSubview(ScrollView);
    ContentView()->addSubview(BusyOverlay);
    ContentView()->addSubview(BusyIndicator);
}

// One array, as the screen base takes it, built along the form's seams.
Constraints AuthorizationVC::CreateConstraints() {
    Constraints constraints;
    AddBackdropConstraints(constraints);
    AddFormFrameConstraints(constraints);
    AddButtonConstraints(constraints);
    AddProtocolConstraints(constraints);
    AddFieldConstraints(constraints);
    AddCaptionConstraints(constraints);
    AddUnderlineConstraints(constraints);
    // Must run after AddButtonConstraints, which creates formWidth_. Run earlier, it would
    // dereference an empty pointer.
    ApplyFormWidthRule();
    return constraints;
}

// The background, the scroll view and the busy overlay each cover the content view.
void AuthorizationVC::AddBackdropConstraints(Constraints& constraints) const {
    // All three fill the content view. Because the overlay matches the scroll view exactly, it
    // covers the whole form when shown.
    const std::shared_ptr<UIView> content = ContentView();
    for (UIView* view : {static_cast<UIView*>(BackgroundImageView.get()), static_cast<UIView*>(ScrollView.get()),
                         BusyOverlay.get()}) {
        constraints.push_back(view->topAnchor().constraintEqualToAnchor(content->topAnchor()));
        constraints.push_back(view->bottomAnchor().constraintEqualToAnchor(content->bottomAnchor()));
        constraints.push_back(view->leadingAnchor().constraintEqualToAnchor(content->leadingAnchor()));
        constraints.push_back(view->trailingAnchor().constraintEqualToAnchor(content->trailingAnchor()));
    }
}

// The form centred in the scroll view, the busy indicator on its centre, the
// logo and the title at its top.
void AuthorizationVC::AddFormFrameConstraints(Constraints& constraints) const {
    // The form's height is fixed at 400 on every device; its width follows the scroll view.
    // Centring it on both axes keeps it in the middle while scrolling is off. The busy indicator
    // is centred on the form, so it moves with the form when the form scrolls.
    constraints.insert(constraints.end(), {
        FormView->widthAnchor().constraintEqualToAnchor(ScrollView->widthAnchor()),
        FormView->heightAnchor().constraintEqualToConstant(400),
        FormView->centerXAnchor().constraintEqualToAnchor(ScrollView->centerXAnchor()),
        FormView->centerYAnchor().constraintEqualToAnchor(ScrollView->centerYAnchor()),

        BusyIndicator->centerXAnchor().constraintEqualToAnchor(FormView->centerXAnchor()),
        BusyIndicator->centerYAnchor().constraintEqualToAnchor(FormView->centerYAnchor()),
        BusyIndicator->widthAnchor().constraintEqualToConstant(BusyIndicatorSize),
        BusyIndicator->heightAnchor().constraintEqualToConstant(BusyIndicatorSize),

        LogoImageView->centerXAnchor().constraintEqualToAnchor(FormView->centerXAnchor()),
        LogoImageView->topAnchor().constraintEqualToAnchor(FormView->topAnchor(), 20),
        LogoImageView->widthAnchor().constraintEqualToConstant(50),
        LogoImageView->heightAnchor().constraintEqualToConstant(50),

        TitleLabel->topAnchor().constraintEqualToAnchor(LogoImageView->bottomAnchor(), 20),
        TitleLabel->centerXAnchor().constraintEqualToAnchor(FormView->centerXAnchor()),
    });
}

// The sign-in button sets the form's width (FormWidth) and sits centred below the password.
void AuthorizationVC::AddButtonConstraints(Constraints& constraints) {
    // Kept in formWidth_ so that ApplyFormWidthRule and willRotateToInterfaceOrientation can
    // change its constant later. The login and password fields take their edges from the button,
    // and the protocol box and suffix B are tied to those fields, so this one constant resizes the
    // whole form.
    formWidth_ = LoginButton->widthAnchor().constraintEqualToConstant(400);
    constraints.insert(constraints.end(), {
        formWidth_,
        LoginButton->heightAnchor().constraintEqualToConstant(50),
        LoginButton->topAnchor().constraintEqualToAnchor(PasswordField->bottomAnchor(), 20),
        LoginButton->centerXAnchor().constraintEqualToAnchor(ContentView()->centerXAnchor()),
    });
}

// The protocol box at the start of the server row, its arrow and its label inside.
void AuthorizationVC::AddProtocolConstraints(Constraints& constraints) const {
    // The box's leading edge is the button's, which is the left edge of the form. It is centred
    // vertically on the server field, so the two form one row.
    constraints.insert(constraints.end(), {
        ProtocolBox->leadingAnchor().constraintEqualToAnchor(LoginButton->leadingAnchor()),
        ProtocolBox->widthAnchor().constraintEqualToConstant(80),
        ProtocolBox->heightAnchor().constraintEqualToConstant(30),
        ProtocolBox->centerYAnchor().constraintEqualToAnchor(ServerField->centerYAnchor()),

        ProtocolArrow->trailingAnchor().constraintEqualToAnchor(ProtocolBox->trailingAnchor()),
        ProtocolArrow->centerYAnchor().constraintEqualToAnchor(ProtocolBox->centerYAnchor()),
        ProtocolArrow->widthAnchor().constraintEqualToConstant(10),
        ProtocolArrow->heightAnchor().constraintEqualToConstant(10),

        ProtocolLabel->leadingAnchor().constraintEqualToAnchor(ProtocolBox->leadingAnchor(), 5),
        ProtocolLabel->centerYAnchor().constraintEqualToAnchor(ProtocolBox->centerYAnchor()),
    });
}

// The server row (server and its two suffixes), the login and password rows
// across the form's width, and the eye at the password's end.
void AuthorizationVC::AddFieldConstraints(Constraints& constraints) const {
    // The server row is laid out from the right. Suffix B ends where the login field ends, suffix
    // A sits 10 to its left, and the server field takes the space left between the protocol box
    // and suffix A. Example: in a 400-wide form the server field is 400 - 80 - 10 - 10 - 40 - 10 -
    // 40 = 210 wide.
    constraints.insert(constraints.end(), {
        ServerField->topAnchor().constraintEqualToAnchor(TitleLabel->bottomAnchor(), 30),
        ServerField->heightAnchor().constraintEqualToConstant(30),
        ServerField->leadingAnchor().constraintEqualToAnchor(ProtocolBox->trailingAnchor(), 10),
        ServerField->trailingAnchor().constraintEqualToAnchor(ServerSuffixAField->leadingAnchor(), -10),

        ServerSuffixAField->topAnchor().constraintEqualToAnchor(TitleLabel->bottomAnchor(), 30),
        ServerSuffixAField->heightAnchor().constraintEqualToConstant(30),
        ServerSuffixAField->widthAnchor().constraintEqualToConstant(40),
        ServerSuffixAField->trailingAnchor().constraintEqualToAnchor(ServerSuffixBField->leadingAnchor(), -10),

        ServerSuffixBField->topAnchor().constraintEqualToAnchor(TitleLabel->bottomAnchor(), 30),
        ServerSuffixBField->heightAnchor().constraintEqualToConstant(30),
        ServerSuffixBField->widthAnchor().constraintEqualToConstant(40),
        ServerSuffixBField->trailingAnchor().constraintEqualToAnchor(LoginField->trailingAnchor()),
    });
    // Login sits 30 below the server row and password 30 below login. Both span the button's
    // edges, so they share its width.
    for (const auto& [field, above] : {std::pair{LoginField, ServerField}, std::pair{PasswordField, LoginField}}) {
        constraints.insert(constraints.end(), {
            field->topAnchor().constraintEqualToAnchor(above->bottomAnchor(), 30),
            field->heightAnchor().constraintEqualToConstant(30),
            field->leadingAnchor().constraintEqualToAnchor(LoginButton->leadingAnchor()),
            field->trailingAnchor().constraintEqualToAnchor(LoginButton->trailingAnchor()),
        });
    }
    // The eye sits over the right end of the password field, on top of the text area. It is added
    // after the field in formViews, so it draws above the field.
    constraints.insert(constraints.end(), {
        PasswordToggle->trailingAnchor().constraintEqualToAnchor(PasswordField->trailingAnchor()),
        PasswordToggle->centerYAnchor().constraintEqualToAnchor(PasswordField->centerYAnchor()),
        PasswordToggle->widthAnchor().constraintEqualToConstant(30),
        PasswordToggle->heightAnchor().constraintEqualToConstant(20),
    });
}

// Each caption sits on top of its element, from its leading edge.
void AuthorizationVC::AddCaptionConstraints(Constraints& constraints) const {
    // Each caption's bottom is its element's top, so it sits directly above with no gap. The
    // protocol caption is tied to the box, not to the label inside it.
    const std::pair<std::shared_ptr<UILabel>, std::shared_ptr<UIView>> captions[] = {
        {ServerCaption, ServerField},   {ServerSuffixACaption, ServerSuffixAField},
        {ServerSuffixBCaption, ServerSuffixBField}, {LoginCaption, LoginField},
        {PasswordCaption, PasswordField}, {ProtocolCaption, ProtocolBox},
    };
    for (const auto& [caption, element] : captions) {
        constraints.push_back(caption->leadingAnchor().constraintEqualToAnchor(element->leadingAnchor()));
        constraints.push_back(caption->bottomAnchor().constraintEqualToAnchor(element->topAnchor()));
    }
}

// Each underline is the bottom line of its field.
void AuthorizationVC::AddUnderlineConstraints(Constraints& constraints) const {
    // Each underline is 1 high and runs along its field's bottom edge, so it follows the field
    // when the form width changes.
    const std::pair<std::shared_ptr<UIView>, std::shared_ptr<UITextField>> underlines[] = {
        {ServerUnderline, ServerField}, {ServerSuffixAUnderline, ServerSuffixAField},
        {ServerSuffixBUnderline, ServerSuffixBField}, {LoginUnderline, LoginField},
        {PasswordUnderline, PasswordField},
    };
    for (const auto& [underline, field] : underlines) {
        constraints.insert(constraints.end(), {
            underline->heightAnchor().constraintEqualToConstant(1),
            underline->bottomAnchor().constraintEqualToAnchor(field->bottomAnchor()),
            underline->leadingAnchor().constraintEqualToAnchor(field->leadingAnchor()),
            underline->trailingAnchor().constraintEqualToAnchor(field->trailingAnchor()),
        });
    }
}

// A phone, or a view too narrow for the full form, leaves a margin of 20 on
// each side of the view's width as it loads, in whichever turn that is.
void AuthorizationVC::ApplyFormWidthRule() {
    // Reads the bounds as they are when the constraints are built. A pad at least 500 wide keeps
    // the 400 set in AddButtonConstraints. Example: a phone 375 wide gets 375 - 40 = 335.
    const CGFloat width = view()->bounds().width();
    if (UIDevice::currentDevice().userInterfaceIdiom() != UIUserInterfaceIdiom::Pad || width < 500) {
        formWidth_->setConstant(width - 40);
    }
}

void AuthorizationVC::viewDidLoad() {
    BaseVC::viewDidLoad();

    // The fields start from the view model's values. An empty protocol falls back to the first
    // option, so the label is never blank and Login always sends a protocol.
    core::GatewayVM& gateway = *ViewModel();
    LoginField->setText(gateway.Login());
    PasswordField->setText(gateway.Password());
    ServerField->setText(gateway.Server());
    ServerSuffixAField->setText(gateway.ServerSuffixA());
    ServerSuffixBField->setText(gateway.ServerSuffixB());
    const std::string protocol = gateway.Protocol();
    ProtocolLabel->setText(protocol.empty() ? std::string(constants::FirstOptionValue) : protocol);

    // The content size is set before any keyboard notice can arrive, so the end offset in
    // KeyboardWillShow has a content height to work from.
    UpdateContentSize();

    // The screen stays for the whole run, so its registrations do too; they
    // do nothing should it ever go.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    auto& center = NSNotificationCenter::defaultCenter();
    // The static_cast holds because weak was taken from this AuthorizationVC; the lock only
    // decides whether the screen still exists.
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
        // The two suffix fields may stay empty; only login, password and server are required. The
        // alert's handler is null, so dismissing it does nothing more.
        Dialogs::ShowAlert(std::string(constants::AlertTitle), std::string(constants::EmptyFieldsMessage),
                           std::string(constants::AlertButtonText), nullptr);
        return;
    }
    // The connection is checked only after the form is filled, so an offline user with empty
    // fields sees the empty-fields alert first.
    if (!core::NetworkContext::IsConnected()) {
        Dialogs::ShowOfflineAlert();
        return;
    }
    core::GatewayVM& gateway = *ViewModel();
    // The protocol is read back from the label, which holds the kept value, the first option or
    // the last choice made in the chooser.
    gateway.Configure(ServerField->text(), LoginField->text(), PasswordField->text(), ServerSuffixAField->text(),
                      ServerSuffixBField->text(), ProtocolLabel->text());
    // The outcome arrives through the view model's callbacks.
    gateway.LoginAsync().detach();
}

// The overlay covers the content view, so the form can't be edited or submitted again while the
// sign-in runs.
void AuthorizationVC::OnViewModelBusy(core::GatewayVM&) {
    BusyIndicator->startAnimating();
    BusyOverlay->setHidden(false);
    BusyIndicator->setHidden(false);
}

// Both outcomes first hide the busy views, then use the view model's Token to decide what comes
// next.
void AuthorizationVC::OnViewModelChanged(core::GatewayVM&) {
    BusyIndicator->stopAnimating();
    BusyOverlay->setHidden(true);
    BusyIndicator->setHidden(true);
    // Any token counts, the empty one included.
    if (ViewModel()->Token.has_value()) {
        if (UINavigationController* navigation = navigationController()) {
            // Without a navigation controller the next screen is not shown.
            navigation->pushViewController(MakeScreenAfterLogin(), true);
        }
    } else {
        Dialogs::ShowAlert(std::string(constants::AlertTitle), std::string(constants::SignInFailedMessage),
                           std::string(constants::AlertButtonText), nullptr);
    }
}

// The content width is the view's shorter side, so it is the same in either orientation. The
// height is 500 on a phone and 900 otherwise. Example: a 375 x 667 phone gets 375 x 500.
void AuthorizationVC::UpdateContentSize() {
    const CGRect bounds = view()->bounds();
    const CGFloat width = std::min(bounds.width(), bounds.height());
    ScrollView->setContentSize({width, isPhone() ? CGFloat(500) : CGFloat(900)});
}

// On a phone the form becomes scrollable, so fields hidden by the keyboard can be reached.
void AuthorizationVC::KeyboardWillShow() {
    const CGRect bounds = view()->bounds();
    const bool phone = isPhone();
    if (phone) {
        ScrollView->setScrollEnabled(true);
    }
    // On a landscape pad the form scrolls to its bottom with animation. Example: content 900 high,
    // a scroll view 768 high and no bottom inset give an offset of 132.
    if (UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad &&
        bounds.width() > bounds.height()) {
        // Scrolls the form to its end, where the sign-in button is.
        const CGFloat end =
            ScrollView->contentSize().height - ScrollView->bounds().height() + ScrollView->contentInset().bottom;
        ScrollView->setContentOffset({0, end}, true);
        return;
    }
    // On a portrait phone the content grows to 50 beyond the view's height, so it can scroll that
    // far. A landscape phone keeps the size set by UpdateContentSize.
    if (phone && bounds.width() < bounds.height()) {
        ScrollView->setContentSize({bounds.width(), bounds.height() + 50});
    }
}

// Always turns scrolling off and returns to the top. A content size that KeyboardWillShow enlarged
// stays as it is.
void AuthorizationVC::KeyboardWillHide() {
    ScrollView->setScrollEnabled(false);
    ScrollView->setContentOffset({0, 0}, true);
}

// The chooser's callback holds the screen weakly, so an open chooser does not keep the screen
// alive.
void AuthorizationVC::OnProtocolBoxTapped() {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    Dialogs::ShowProtocolChooser([weak] {
        if (auto self = weak.lock()) {
            static_cast<AuthorizationVC&>(*self).OnProtocolChosen();
        }
    });
}

// An empty result leaves the label's text as it was.
void AuthorizationVC::OnProtocolChosen() {
    if (const auto& chosen = Dialogs::SelectedProtocol()) {
        ProtocolLabel->setText(*chosen);
    }
}

// Flips the password field between hidden and readable text on each tap of the eye.
void AuthorizationVC::TogglePasswordVisibility() {
    PasswordField->setSecureTextEntry(!PasswordField->isSecureTextEntry());
}

void AuthorizationVC::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    BaseVC::willRotateToInterfaceOrientation(orientation, duration);
    // Brings the bounds up to date before they are read.
    view()->layoutIfNeeded();
    // Before the turn, the height is the width the view is about to take.
    const CGFloat height = view()->bounds().height();
    // Example: a 375 x 667 phone turning to landscape reads 667 and sets 400. Turning back, it
    // reads 375 and sets 335.
    formWidth_->setConstant(height < 400 ? height - 40 : 400);
}

// Each weak outlet is disposed only if its view still exists, and is cleared either way.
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

// Disposes and clears each owned view, then calls the base. The release helper skips members that
// are already empty, so a second call only reaches the base again.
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

// Describes the screen to the native registry: its name and base class, the seven outlets, and the
// platform methods it answers. init lets the runtime create new instances.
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
                    // The native call passes the orientation as a plain int, which is cast to the
                    // enum here.
                    screen.willRotateToInterfaceOrientation(static_cast<UIInterfaceOrientation>(orientation),
                                                            duration);
                })
        .init([] { return std::make_unique<AuthorizationVC>(); });
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
