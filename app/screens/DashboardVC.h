#pragma once

#include "app/bases/BaseVC.h"
#include "core/DashboardVM.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLAuthenticationChallenge.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/uikit/UIKit.h"
#include "platform/webkit/WKNavigation.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKWebView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel::ui {

// One open page: the portal's web dashboard in a web view that fills the
// screen, with a busy indicator centred over it from each navigation's start
// to its finish. Every web view gets the page context as a user script in
// every frame at document start; every finished navigation is followed by
// the post-load script; the page's own host gets the configured page
// credential when it asks for a user name and password. Being offline is
// only warned about: the page loads anyway.
class DashboardVC : public BaseVC<core::DashboardVM> {
public:
    static constexpr std::string_view NativeName = "Vantrel_UI_DashboardVC";
    static void Register(runtime::ClassRegistry& registry);

    explicit DashboardVC(std::shared_ptr<core::DashboardVM> viewModel);
    // A new screen paired with its native object, as the web view reaches its
    // navigation delegate through the class registry.
    static std::shared_ptr<DashboardVC> Make(std::shared_ptr<core::DashboardVM> viewModel);

    std::shared_ptr<uikit::UIView> ContentView() const override { return contentView_; }
    void SetContentView(std::shared_ptr<uikit::UIView> view) override { contentView_ = std::move(view); }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }
    const std::shared_ptr<webkit::WKWebView>& WebView() const { return webView_; }
    void SetWebView(std::shared_ptr<webkit::WKWebView> webView) { webView_ = std::move(webView); }
    const std::shared_ptr<uikit::UIActivityIndicatorView>& ActivityIndicator() const { return activityIndicator_; }
    void SetActivityIndicator(std::shared_ptr<uikit::UIActivityIndicatorView> indicator) {
        activityIndicator_ = std::move(indicator);
    }
    // The indicator's side, read as each page starts loading.
    std::int32_t IndicatorSize() const { return indicatorSize_; }
    void SetIndicatorSize(std::int32_t size) { indicatorSize_ = size; }

    void viewDidLoad() override;
    void SetupViews() override;
    Constraints CreateConstraints() override;
    void OnViewModelBusy(core::DashboardVM&) override;
    void OnViewModelChanged(core::DashboardVM&) override {}

    // Removes that file or folder directly inside the app's Library folder;
    // silently does nothing when it is not there.
    static void DeleteLibraryItem(std::string_view name);

    // --- The web view's navigation delegate.
    void webViewDidStartProvisionalNavigation(std::shared_ptr<webkit::WKWebView> webView,
                                              std::shared_ptr<webkit::WKNavigation> navigation);
    void webViewDidFinishNavigation(std::shared_ptr<webkit::WKWebView> webView,
                                    std::shared_ptr<webkit::WKNavigation> navigation);
    void webViewDidFailNavigation(std::shared_ptr<webkit::WKWebView> webView,
                                  std::shared_ptr<webkit::WKNavigation> navigation,
                                  std::shared_ptr<foundation::NSError> error);
    void webViewDidReceiveAuthenticationChallenge(
        std::shared_ptr<webkit::WKWebView> webView,
        std::shared_ptr<foundation::NSURLAuthenticationChallenge> challenge,
        webkit::WKAuthenticationChallengeCompletionHandler completionHandler);

    // The web view goes first (its load stopped), then the indicator.
    void dispose() override;

private:
    std::int32_t indicatorSize_ = 40;
    std::shared_ptr<uikit::UIView> contentView_ = std::make_shared<uikit::UIView>();
    uikit::UIEdgeInsets insets_{0, 0, 0, 0};
    std::shared_ptr<uikit::UIActivityIndicatorView> activityIndicator_ =
        std::make_shared<uikit::UIActivityIndicatorView>(uikit::UIActivityIndicatorViewStyle::Gray);
    std::shared_ptr<webkit::WKWebView> webView_;
};

} // namespace vantrel::ui
