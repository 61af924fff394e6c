/*
 * Checks the screen base class through a probe screen and a probe view model that record, in a
 * journal, which hooks and callbacks the base invokes. A fixture makes a screen the root view
 * controller of a 320 by 480 window and lays it out. The tests cover binding the view model in the
 * constructor or later, and placing the optional content container inside the insets and the
 * root's margins. They also check that setup runs before constraints, and what disposal releases
 * and what it keeps.
 */
#include "app/AppTheme.h"
#include "app/bases/BaseVC.h"
#include "platform/uikit/UIKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel;
using namespace vantrel::uikit;
using ui::Constraints;

namespace {

// Exposes the base's protected raise calls so tests can drive the busy and changed callbacks
// directly.
class ProbeVM : public core::ViewModelBase {
public:
    void Start() { RaiseBusy(); }
    void Finish() { RaiseChanged(); }
};

// A screen that notes what the base asks of it.
class ProbeScreen : public ui::BaseVC<ProbeVM> {
public:
    // The container is made only when asked, so tests can build a screen whose ContentView stays
    // null; the label is always made but is added only by SetupViews.
    explicit ProbeScreen(std::shared_ptr<ProbeVM> viewModel, bool withContainer = true)
        : BaseVC(std::move(viewModel)), boundBeforeBody(ViewModel() && ViewModel()->Busy) {
        if (withContainer) {
            content_ = std::make_shared<UIView>();
        }
        label = std::make_shared<UIView>();
    }

    // Uses content_ without a null check; the no-container test expects the base not to call this
    // when there is no container. Offsets of 5 and a size of 50 by 20 give the label frame {5, 5,
    // 50, 20} checked later.
    Constraints CreateConstraints() override {
        journal.push_back("constraints");
        return {label->topAnchor().constraintEqualToAnchor(content_->topAnchor(), 5),
                label->leadingAnchor().constraintEqualToAnchor(content_->leadingAnchor(), 5),
                label->widthAnchor().constraintEqualToConstant(50),
                label->heightAnchor().constraintEqualToConstant(20)};
    }
    void SetContentView(std::shared_ptr<UIView> view) override { content_ = std::move(view); }
    std::shared_ptr<UIView> ContentView() const override { return content_; }
    void SetupViews() override {
        journal.push_back("setup");
        if (content_) {
            label->setTranslatesAutoresizingMaskIntoConstraints(false);
            content_->addSubview(label);
        }
    }
    void SetInsets(UIEdgeInsets insets) override { insets_ = insets; }
    UIEdgeInsets Insets() const override { return insets_; }
    void OnViewModelBusy(ProbeVM&) override { journal.push_back("busy"); }
    void OnViewModelChanged(ProbeVM&) override { journal.push_back("changed"); }

    bool boundBeforeBody;
    std::shared_ptr<UIView> label;
    std::vector<std::string> journal;

private:
    std::shared_ptr<UIView> content_;
    UIEdgeInsets insets_;
};

class ScreenBaseTest : public ::testing::Test {
protected:
    // The screen's view in a window, laid out.
    void show(const std::shared_ptr<ProbeScreen>& screen) {
        window = std::make_shared<UIWindow>(CGRect{0, 0, 320, 480});
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    std::shared_ptr<UIWindow> window;
};

} // namespace

TEST_F(ScreenBaseTest, ViewModelCallbacksReachTheScreenThatHoldsThem) {
    auto viewModel = std::make_shared<ProbeVM>();
    auto first = std::make_shared<ProbeScreen>(viewModel);
    EXPECT_TRUE(first->boundBeforeBody);
    EXPECT_EQ(first->ViewModel(), viewModel);
    viewModel->Start();
    viewModel->Finish();
    EXPECT_EQ(first->journal, (std::vector<std::string>{"busy", "changed"}));

    // Binding to another screen replaces both callbacks.
    auto second = std::make_shared<ProbeScreen>(nullptr);
    EXPECT_EQ(second->ViewModel(), nullptr);
    EXPECT_FALSE(second->boundBeforeBody);
    second->SetViewModel(viewModel);
    viewModel->Start();
    // The first screen's journal stays at two entries, so rebinding took its callbacks off the
    // view model.
    EXPECT_EQ(first->journal.size(), 2u);
    EXPECT_EQ(second->journal, (std::vector<std::string>{"busy"}));

    // A screen that is gone is not reached through a view model that outlives it.
    second.reset();
    // No expectation follows: the call must simply return after the second screen has been freed.
    viewModel->Finish();
}

TEST_F(ScreenBaseTest, ContainerTakesTheMarginsWithTheTopBelowTheLayoutMargins) {
    auto screen = std::make_shared<ProbeScreen>(nullptr);
    // UIEdgeInsets are top, left, bottom, right, so the container should span x 20 to 280, and run
    // from 10 below the margin guide's top down to y 450.
    screen->SetInsets({10, 20, 30, 40});
    show(screen);

    EXPECT_TRUE(screen->IsLaidOut());
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"setup", "constraints"}));
    const auto& root = screen->view();
    CGRect content = screen->ContentView()->frame();
    CGFloat guideTop = root->layoutMarginsGuide().layoutFrame().minY();
    EXPECT_GT(guideTop, 0) << "the root's margins should hold the status bar";
    EXPECT_DOUBLE_EQ(content.minY(), guideTop + 10);
    EXPECT_DOUBLE_EQ(content.minX(), 20);
    EXPECT_DOUBLE_EQ(content.maxX(), 320 - 40);
    EXPECT_DOUBLE_EQ(content.maxY(), 480 - 30);  // from the root's own bottom, not its margins
    EXPECT_EQ(screen->ContentView()->backgroundColor(), ui::AppTheme::ScreenBackground());
    // The screen's own constraints hold too.
    EXPECT_EQ(screen->label->frame(), (CGRect{5, 5, 50, 20}));
}

TEST_F(ScreenBaseTest, WithoutContainerNothingIsPlacedYetTheScreenIsLaidOut) {
    auto screen = std::make_shared<ProbeScreen>(nullptr, false);
    show(screen);
    // Only setup is journalled: with no container the base skips CreateConstraints, yet still
    // marks the screen laid out.
    EXPECT_EQ(screen->journal, std::vector<std::string>{"setup"});
    EXPECT_TRUE(screen->IsLaidOut());
    EXPECT_TRUE(screen->view()->subviews().empty());
}

TEST_F(ScreenBaseTest, DisposalReleasesTheContainerAndLeavesTheViewModelBound) {
    auto viewModel = std::make_shared<ProbeVM>();
    auto screen = std::make_shared<ProbeScreen>(viewModel);
    show(screen);
    std::shared_ptr<UIView> content = screen->ContentView();

    // Disposal drops the container but not the view model binding, as the Start call below shows
    // by still reaching the journal.
    screen->dispose();
    EXPECT_TRUE(content->isDisposed());
    EXPECT_EQ(screen->ContentView(), nullptr);
    EXPECT_TRUE(screen->IsDisposed());
    EXPECT_EQ(screen->ViewModel(), viewModel);
    viewModel->Start();
    EXPECT_EQ(screen->journal.back(), "busy");

    // Disposing a screen that never had a container or a view model must still succeed and mark it
    // disposed.
    auto bare = std::make_shared<ProbeScreen>(nullptr, false);
    bare->dispose();
    EXPECT_TRUE(bare->IsDisposed());
    EXPECT_EQ(bare->ContentView(), nullptr);
}
