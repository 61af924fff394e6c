// A web view of the app loading the page given as its argument, from process
// start to the navigation delegate's didFinishNavigation: the display's key
// window, a WKWebView filling its root view with a user script and the
// default data store, a delegate asked through the class registry. Prints the
// memory of its process tree at that moment (tools/bench/ProcessTreeMemory.h).
// Side by side with bare_web_view_load --sandbox --memory 0, which does the
// same with WebKitGTK alone.

#include "tools/bench/PageFinishedNotice.h"
#include "tools/bench/ProcessTreeMemory.h"

#include "platform/display/Display.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/webkit/WKNavigationDelegate.h"
#include "platform/webkit/WKWebView.h"
#include "platform/webkit/WebKitClasses.h"

#include <cstdio>

using namespace vantrel;

namespace {

class FinishDelegate : public foundation::NSObject {
public:
    void didFinish(std::shared_ptr<webkit::WKWebView>, std::shared_ptr<webkit::WKNavigation>) {
        page_finished::tell();
        bench::printTreeMemory(bench::processTreeMemory());
        foundation::RunLoop::quit();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: webview_bench URL\n");
        return 2;
    }
    webkit::WebKitClasses::registry().registerClass(
        runtime::NativeClass("BenchNavigationDelegate", "NSObject")
            .adopt(webkit::WKNavigationDelegateProtocol)
            .method(webkit::WKNavigationDelegateSelector::DidFinishNavigation, &FinishDelegate::didFinish));
    auto delegate = webkit::WebKitClasses::make(std::make_unique<FinishDelegate>(), "BenchNavigationDelegate");

    display::Display::open();
    auto window = std::make_shared<uikit::UIWindow>();
    auto root = std::make_shared<uikit::UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    display::Display::show(window);

    auto configuration = std::make_shared<webkit::WKWebViewConfiguration>();
    configuration->userContentController()->addUserScript(std::make_shared<webkit::WKUserScript>(
        "window.pageContext = {\"token\": \"t\"};", webkit::WKUserScriptInjectionTime::AtDocumentStart, false));
    auto webView = webkit::WKWebView::initWithFrame(root->view()->bounds(), configuration);
    root->view()->addSubview(webView);
    webView->setNavigationDelegate(delegate);
    webView->loadRequest(foundation::NSURLRequest::requestWithURL(foundation::NSURL::URLWithString(argv[1])));
    foundation::RunLoop::run();
    webView->dispose();
    return 0;
}
