/*
 * Shows the signed-in page in a web view. SetupViews deletes a library item, builds a
 * configuration whose user script brings the login's page context into documents of the request's
 * origin only, and creates the web view, or none if the engine fails to start. viewDidLoad makes
 * the screen the navigation delegate and loads the view model's current request. The navigation
 * callbacks log each step and drive the activity indicator. An authentication challenge from the
 * page's own origin gets the build's page credentials once. Register declares these delegate
 * methods to the native runtime, so the web engine can call them.
 */
#include "app/screens/DashboardVC.h"

#include "app/AppClasses.h"
#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/dialogs/Dialogs.h"
#include "app/NativeExports.h"
#include "core/NetworkContext.h"
#include "core/PageContextRecord.h"
#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSURLCredential.h"
#include "platform/foundation/NSURLProtectionSpace.h"
#include "platform/foundation/URLOrigin.h"
#include "platform/reporting/ReportingClient.h"
#include "platform/store/BuildSettingKeys.h"
#include "platform/store/BuildSettings.h"
#include "platform/uikit/UIKitClasses.h"
#include "platform/webkit/WKUserContentController.h"
#include "platform/webkit/WKUserScript.h"
#include "platform/webkit/WKWebViewConfiguration.h"
#include "platform/webkit/WKWebsiteDataStore.h"
#include "platform/webkit/WebKitClasses.h"

#include <array>

namespace vantrel::ui {

using namespace uikit;
using foundation::DiagnosticLog;
using foundation::NSURLSessionAuthChallengeDisposition;

namespace {

// Sends the error to reporting with empty extra data in both remaining arguments.
void Report(const foundation::Error& error) {
    reporting::ReportingClient::trackError(error, {}, {});
}

// Methods a user name and a password answer.
bool TakesPassword(const std::string& method) {
    // Any method not in this list, for example a certificate-based one, gets default handling in
    // the challenge callback.
    static constexpr std::array<const char*, 4> methods = {
        foundation::NSURLAuthenticationMethodDefault, foundation::NSURLAuthenticationMethodHTTPBasic,
        foundation::NSURLAuthenticationMethodHTTPDigest, foundation::NSURLAuthenticationMethodNTLM};
    for (const char* taking : methods) {
        if (method == taking) {
            return true;
        }
    }
    return false;
}

} // namespace

DashboardVC::DashboardVC(std::shared_ptr<core::DashboardVM> viewModel) : BaseVC(std::move(viewModel)) {}

// Registers the app's classes before adopting, so the registry knows NativeName. The registry
// takes the new instance and returns the shared pointer.
std::shared_ptr<DashboardVC> DashboardVC::Make(std::shared_ptr<core::DashboardVM> viewModel) {
    AppClasses::RegisterAll();
    return UIKitClasses::registry().adopt(std::make_unique<DashboardVC>(std::move(viewModel)), NativeName);
}

void DashboardVC::SetupViews() {
    // Runs first, before the web view and its data store are set up.
    DeleteLibraryItem(constants::DashboardLibraryItem);
    auto configuration = std::make_shared<webkit::WKWebViewConfiguration>();
    auto userContent = std::make_shared<webkit::WKUserContentController>();

    const std::shared_ptr<core::LoginResult>& login = core::NetworkContext::CurrentLogin();
    // Without a current login, every optional value in the record is empty, so the page script
    // still gets a record of the same shape.
    const core::PageContextRecord context =
        login ? core::PageContextRecord::FromLogin(*login)
              : core::PageContextRecord(std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt);
    const std::string source = foundation::FormatString(constants::PageContextScriptFormat, {context.ToJson()});
    // The token is the API's bearer key: it goes into every frame of the
    // page's own origin and into no other document at all, so neither a
    // third-party frame nor a site the page leads to can use the account.
    const std::shared_ptr<foundation::NSURL>& address = ViewModel() ? ViewModel()->Request() : nullptr;
    // With no request, or no origin for it, no user script is added and the page loads without its
    // context.
    if (auto origin = address ? foundation::URLOrigin::of(*address) : std::nullopt) {
        userContent->addUserScript(std::make_shared<webkit::WKUserScript>(
            source, webkit::WKUserScriptInjectionTime::AtDocumentStart, false, *origin));
    }

    configuration->setUserContentController(userContent);
    try {
        configuration->setWebsiteDataStore(webkit::WKWebsiteDataStore::defaultDataStore());
        // Created with the content view's current bounds. The constraints made in
        // CreateConstraints then pin it to the content view's edges.
        webView_ = webkit::WKWebView::initWithFrame(contentView_->bounds(), configuration);
        webView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        webView_->setContentMode(UIViewContentMode::ScaleAspectFit);
    } catch (const foundation::Error& error) {
        // A web engine that cannot start on this system leaves the page area
        // empty; the rest of the app goes on.
        webView_.reset();
        DiagnosticLog::write(std::string("dashboard: no web view: ") + error.what());
        Dialogs::ShowAlert(std::string(constants::AlertTitle), std::string(constants::WebEngineFailedMessage),
                           std::string(constants::AlertButtonText), nullptr);
    }

    activityIndicator_->setColor(AppTheme::IndicatorColor());
    activityIndicator_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The indicator hides itself whenever it is stopped, so only startAnimating and stopAnimating
    // are needed to show and hide it.
    activityIndicator_->setHidesWhenStopped(true);

    if (webView_) {
        contentView_->addSubview(webView_);
    }
    contentView_->addSubview(activityIndicator_);
}

Constraints DashboardVC::CreateConstraints() {
    // Without a web view there are no constraints. The indicator is placed by frame in
    // webViewDidStartProvisionalNavigation instead.
    if (!webView_) {
        return {};
    }
    return {
        webView_->topAnchor().constraintEqualToAnchor(contentView_->topAnchor()),
        webView_->leadingAnchor().constraintEqualToAnchor(contentView_->leadingAnchor()),
        webView_->trailingAnchor().constraintEqualToAnchor(contentView_->trailingAnchor()),
        webView_->bottomAnchor().constraintEqualToAnchor(contentView_->bottomAnchor()),
    };
}

void DashboardVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    if (!webView_) {
        return;
    }
    try {
        // The offline alert does not stop the load; the request is still sent.
        if (!core::NetworkContext::IsConnected()) {
            Dialogs::ShowOfflineAlert();
        }
        // The delegate is set before the load, so the first navigation's callbacks reach this
        // screen.
        webView_->setNavigationDelegate(shared_from_this());
        webView_->loadRequest(ViewModel()->CurrentRequest());
    } catch (...) {
        const foundation::Error error = foundation::Error::fromCurrentException();
        Dialogs::ShowAlert(std::string(constants::AlertTitle), std::string(constants::PageLoadFailedMessage),
                           std::string(constants::AlertButtonText), nullptr);
        Report(error);
    }
}

void DashboardVC::OnViewModelBusy(core::DashboardVM&) {
    activityIndicator_->startAnimating();
}

void DashboardVC::DeleteLibraryItem(std::string_view name) {
    const foundation::NSFileManager& files = foundation::NSFileManager::defaultManager();
    const auto libraries = files.URLsForDirectory(foundation::NSSearchPathDirectory::LibraryDirectory,
                                                  foundation::NSSearchPathDomainMask::UserDomainMask);
    // With no user Library directory, nothing is removed. The removal's result is ignored, so a
    // missing item is not treated as an error.
    if (libraries.empty()) {
        return;
    }
    files.removeItemAtPath(libraries.front()->path() + "/" + std::string(name));
}

void DashboardVC::webViewDidStartProvisionalNavigation(std::shared_ptr<webkit::WKWebView>,
                                                       std::shared_ptr<webkit::WKNavigation>) {
    DiagnosticLog::write(constants::NavigationStartedLine);
    // The line is logged before the disposed check, so callbacks that arrive after dispose still
    // show in the log.
    if (IsDisposed()) {
        return;
    }
    const CGRect frame = contentView_->frame();
    // Centres the indicator by frame. Example: with a 375 x 667 content frame and a size of 40,
    // half is 20 and the origin is (167.5, 313.5).
    const int half = indicatorSize_ / 2;
    activityIndicator_->setFrame({frame.size.width / 2 - half, frame.size.height / 2 - half,
                                  static_cast<CGFloat>(indicatorSize_), static_cast<CGFloat>(indicatorSize_)});
    activityIndicator_->startAnimating();
}

void DashboardVC::webViewDidFinishNavigation(std::shared_ptr<webkit::WKWebView>,
                                             std::shared_ptr<webkit::WKNavigation>) {
    DiagnosticLog::write(constants::NavigationFinishedLine);
    if (IsDisposed()) {
        return;
    }
    // Nothing waits for the script, and its answer changes nothing here.
    webView_->evaluateJavaScript(std::string(constants::PostLoadScript),
                                 [](std::optional<webkit::WKScriptValue>, std::shared_ptr<foundation::NSError> error) {
                                     if (error) {
                                         DiagnosticLog::write("dashboard: post-load script: " +
                                                              error->localizedDescription());
                                     }
                                 });
    // The indicator stops at once, without waiting for the script's answer.
    activityIndicator_->stopAnimating();
}

void DashboardVC::webViewDidFailNavigation(std::shared_ptr<webkit::WKWebView>, std::shared_ptr<webkit::WKNavigation>,
                                           std::shared_ptr<foundation::NSError> error) {
    // Only logs. A null error writes an empty line.
    DiagnosticLog::write(error ? error->localizedDescription() : std::string());
}

void DashboardVC::webViewDidFailProvisionalNavigation(std::shared_ptr<webkit::WKWebView>,
                                                      std::shared_ptr<webkit::WKNavigation>,
                                                      std::shared_ptr<foundation::NSError> error) {
    // Only a load interrupted by a policy change stops the indicator. Every other provisional
    // failure returns without touching it.
    if (IsDisposed() || !error || error->domain() != webkit::WebKitErrorDomain ||
        error->code() != webkit::WebKitErrorFrameLoadInterruptedByPolicyChange) {
        return;
    }
    activityIndicator_->stopAnimating();
}

void DashboardVC::webViewDidReceiveAuthenticationChallenge(
    std::shared_ptr<webkit::WKWebView>, std::shared_ptr<foundation::NSURLAuthenticationChallenge> challenge,
    webkit::WKAuthenticationChallengeCompletionHandler completionHandler) {
    // The flag lets the completion handler run at most once: the catch path may come after an
    // answer was already given.
    bool answered = false;
    auto answer = [&](NSURLSessionAuthChallengeDisposition disposition,
                      std::shared_ptr<foundation::NSURLCredential> credential) {
        if (completionHandler && !answered) {
            answered = true;
            completionHandler(disposition, std::move(credential));
        }
    };
    try {
        const std::shared_ptr<foundation::NSURLProtectionSpace>& space =
            challenge ? challenge->protectionSpace() : nullptr;
        const std::shared_ptr<foundation::NSURL>& page = ViewModel() ? ViewModel()->Request() : nullptr;
        // The credential is the page's: another port or plain http on the same
        // host is another server. One the server has already refused is not
        // sent again: the engine would ask anew at once, and the page would
        // never load.
        const auto pageOrigin = page ? foundation::URLOrigin::of(*page) : std::nullopt;
        // Origins must match exactly, so the same host on another port or scheme gets default
        // handling. Only the first try for a password method is answered.
        if (space && pageOrigin && foundation::URLOrigin::of(*space) == pageOrigin &&
            TakesPassword(space->authenticationMethod()) && challenge->previousFailureCount() == 0) {
            // The ForSession persistence keeps the credential for this session only, not stored
            // past it.
            answer(NSURLSessionAuthChallengeDisposition::UseCredential,
                   foundation::NSURLCredential::credentialWithUser(
                       store::BuildSettings::get(std::string(store::settings::PageUser)),
                       store::BuildSettings::get(std::string(store::settings::PagePassword)),
                       foundation::NSURLCredentialPersistence::ForSession));
        } else {
            answer(NSURLSessionAuthChallengeDisposition::PerformDefaultHandling, nullptr);
        }
    } catch (...) {
        const foundation::Error error = foundation::Error::fromCurrentException();
        DiagnosticLog::write(error.what());
        Report(error);
        // The web view waits for one answer: a failed one is the default.
        answer(NSURLSessionAuthChallengeDisposition::PerformDefaultHandling, nullptr);
    }
}

// Stops the load, then disposes and clears the web view and the indicator before the base. The
// IsDisposed checks in the callbacks cover notices that arrive afterwards.
void DashboardVC::dispose() {
    if (webView_) {
        webView_->stopLoading();
        webView_->dispose();
        webView_.reset();
    }
    if (activityIndicator_) {
        activityIndicator_->dispose();
        activityIndicator_.reset();
    }
    BaseVC::dispose();
}

void DashboardVC::Register(runtime::ClassRegistry& registry) {
    // The navigation delegate protocol is WebKit's: its classes come first.
    webkit::WebKitClasses::registry();
    namespace selector = webkit::WKNavigationDelegateSelector;
    runtime::NativeClass nativeClass{std::string(NativeName), std::string(BaseVCClass::NativeName)};
    // Adopting the protocol and listing each selector lets the web engine find these members on
    // the native class and call them.
    AdoptProtocols(nativeClass, {webkit::WKNavigationDelegateProtocol})
        .method("viewDidLoad", &UIViewController::viewDidLoad)
        .method(selector::DidStartProvisionalNavigation, &DashboardVC::webViewDidStartProvisionalNavigation)
        .method(selector::DidFinishNavigation, &DashboardVC::webViewDidFinishNavigation)
        .method(selector::DidFailNavigation, &DashboardVC::webViewDidFailNavigation)
        .method(selector::DidFailProvisionalNavigation, &DashboardVC::webViewDidFailProvisionalNavigation)
        .method(selector::DidReceiveAuthenticationChallenge, &DashboardVC::webViewDidReceiveAuthenticationChallenge);
    registry.registerClass(std::move(nativeClass));
}

} // namespace vantrel::ui
