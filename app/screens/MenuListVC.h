#pragma once

#include "app/AppConstants.h"
#include "app/AppTheme.h"
#include "app/NativeExports.h"
#include "app/bases/BaseTableVC.h"
#include "core/Text.h"
#include "platform/uikit/UIKit.h"

#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantrel::ui {

// What the two menu lists share: a table of the view model's rows over the
// menu's background, a busy indicator in the navigation bar while the view
// model works, a retry button in place of the table when there is nothing to
// show, row heights measured from the titles, and the chosen row's record
// handed to a listener that decides what it opens. The main menu and the
// navigation lists differ only through the hooks below.
template <class TViewModel, class TCell, class TItem, class TListener>
class MenuListVC : public BaseTableVC<TViewModel, TCell, TItem> {
    using Base = BaseTableVC<TViewModel, TCell, TItem>;

public:
    // Where a row title is measured: this wide, in the system font of this size.
    int TextWidth = 220;
    int FontSize = 14;
    // Added to the measured title height.
    int RowPadding = 30;

    // Not owned: the main container, which owns the list.
    TListener* Listener() const { return listener_; }
    void SetListener(TListener* listener) { listener_ = listener; }

    const std::shared_ptr<uikit::UIActivityIndicatorView>& ActivityIndicator() const { return activityIndicator_; }
    const std::shared_ptr<uikit::UIButton>& RetryButton() const { return retryButton_; }

    std::shared_ptr<uikit::UIView> ContentView() const override { return contentView_; }
    void SetContentView(std::shared_ptr<uikit::UIView> view) override { contentView_ = std::move(view); }
    uikit::UIEdgeInsets Insets() const override { return insets_; }
    void SetInsets(uikit::UIEdgeInsets insets) override { insets_ = insets; }
    std::shared_ptr<uikit::UITableView> TableView() const override { return tableView_; }
    void SetTableView(std::shared_ptr<uikit::UITableView> view) override { tableView_ = std::move(view); }

    // Outlets for interface files; never read, never owned.
    std::shared_ptr<uikit::UINavigationBar> navigationBar() const { return navigationBarOutlet_.lock(); }
    void setNavigationBar(std::weak_ptr<uikit::UINavigationBar> bar) { navigationBarOutlet_ = std::move(bar); }
    std::shared_ptr<uikit::UITableView> tableView() const { return tableViewOutlet_.lock(); }
    void setTableView(std::weak_ptr<uikit::UITableView> view) { tableViewOutlet_ = std::move(view); }

    // The retry button's handler: a new load, not waited for.
    void Reload() { this->ViewModel()->LoadAsync().detach(); }

    void viewDidLayoutSubviews() override {
        Base::viewDidLayoutSubviews();
        // A menu sliding shut squeezes the list: a title would not fit.
        const bool narrow = this->view()->frame().size.width < kNarrowWidth;
        this->navigationItem()->setTitle(narrow ? std::string() : this->title());
        tableView_->reloadData();
    }

    std::optional<uikit::CGFloat> tableViewHeightForRowAtIndexPath(uikit::UITableView& /*tableView*/,
                                                                   const foundation::NSIndexPath& indexPath) override {
        return RowHeight(indexPath);
    }

    // The title wrapped at the text width (an empty one a line high), plus
    // the padding. The table asks
    // for every row at every reload, and the list reloads at every layout
    // pass: each title is measured once for the font and width in force.
    double RowHeight(const foundation::NSIndexPath& indexPath) {
        std::shared_ptr<TItem> item = this->GetItem(indexPath);
        const std::string title = item ? core::TextOrEmpty(item->Title()) : std::string();
        const MeasureKey key{TextWidth, FontSize};
        if (key != measuredWith_) {
            measuredHeights_.clear();
            measuredWith_ = key;
        }
        auto [found, added] = measuredHeights_.try_emplace(title, 0.0);
        if (added) {
            const uikit::CGSize bound{static_cast<uikit::CGFloat>(TextWidth), std::numeric_limits<float>::max()};
            // An entry without a title still has its line: measured as nothing,
            // its row would be too low for the icon and the rows would overlap.
            const std::string_view measured = title.empty() ? std::string_view(" ") : std::string_view(title);
            found->second = uikit::sizeWithFont(measured, uikit::UIFont::systemFontOfSize(FontSize), bound).height;
        }
        return found->second + RowPadding;
    }

    // Releases the four views the list owns before the bases release theirs.
    void dispose() override {
        release(contentView_);
        release(tableView_);
        release(activityIndicator_);
        release(retryButton_);
        Base::dispose();
    }

protected:
    explicit MenuListVC(std::shared_ptr<TViewModel> viewModel, uikit::UIActivityIndicatorViewStyle indicatorStyle)
        : Base(std::move(viewModel)) {
        SetContentView(std::make_shared<uikit::UIView>());
        SetTableView(std::make_shared<uikit::UITableView>());
        activityIndicator_ = std::make_shared<uikit::UIActivityIndicatorView>(indicatorStyle);
        retryButton_ = std::make_shared<uikit::UIButton>();
        SetInsets({0, 0, 0, 0});
    }

    // The native class of a list: its two outlets, row heights and the
    // view notices it answers, over the table base's class.
    template <class List>
    static void RegisterList(runtime::ClassRegistry& registry, std::string_view nativeName) {
        runtime::NativeClass nativeClass{std::string(nativeName), std::string(BaseTableVCClass::NativeName)};
        AdoptProtocols(nativeClass, {"UITableViewDelegate", "UITableViewDataSource"});
        ExportOutlet(nativeClass, "navigationBar", "UINavigationBar", &List::navigationBarOutlet_);
        ExportOutlet(nativeClass, "tableView", "UITableView", &List::tableViewOutlet_);
        nativeClass.method("tableView:heightForRowAtIndexPath:",
                           [](List& list, std::shared_ptr<uikit::UITableView>, foundation::NSIndexPath path) {
                               return list.RowHeight(path);
                           })
            .method("viewDidLoad", &uikit::UIViewController::viewDidLoad)
            .method("viewDidLayoutSubviews", &uikit::UIViewController::viewDidLayoutSubviews);
        registry.registerClass(std::move(nativeClass));
    }

    // Where the two lists differ: the main menu styles the navigation bar
    // that every level shares and tints its back item; each says when it has
    // nothing to show.
    virtual void StyleNavigationBar() {}
    virtual std::optional<uikit::UIColor> BackItemTint() const { return std::nullopt; }
    virtual bool IsEmpty() const = 0;

public:
    void SetupViews() override {
        contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        tableView_->setBackgroundColor(AppTheme::MenuBackground());
        tableView_->setSeparatorStyle(uikit::UITableViewCellSeparatorStyle::None);
        activityIndicator_->setColor(AppTheme::IndicatorColor());
        contentView_->addSubview(tableView_);

        retryButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
        retryButton_->setAttributedTitle(std::make_shared<uikit::NSAttributedString>(
            std::string(constants::RetryCaption),
            uikit::TextAttributes{uikit::UIFont::systemFontOfSize(kRetryFontSize), AppTheme::ForegroundColor()}));
        retryButton_->setBackgroundColor(AppTheme::AccentColor());
        retryButton_->setHidden(true);
        retryButton_->addTarget([this](uikit::UIControl&) { Reload(); }, uikit::UIControlEvents::TouchUpInside);
        contentView_->addSubview(retryButton_);

        StyleNavigationBar();
        auto back = std::make_shared<uikit::UIBarButtonItem>(std::string(), uikit::UIBarButtonItemStyle::Plain);
        back->setTintColor(BackItemTint());
        this->navigationItem()->setBackBarButtonItem(back);
        if (auto* navigation = this->navigationController()) {
            navigation->navigationBar()->setTitleTextAttributes(
                uikit::TextAttributes{uikit::UIFont::systemFontOfSize(kBarTitleFontSize), AppTheme::ItemTextColor()});
        }
    }

    std::vector<std::shared_ptr<uikit::NSLayoutConstraint>> CreateConstraints() override {
        uikit::UIView& container = *contentView_;
        return {
            tableView_->topAnchor().constraintEqualToAnchor(container.topAnchor()),
            tableView_->leadingAnchor().constraintEqualToAnchor(container.leadingAnchor()),
            tableView_->trailingAnchor().constraintEqualToAnchor(container.trailingAnchor()),
            tableView_->bottomAnchor().constraintEqualToAnchor(container.bottomAnchor()),
            retryButton_->widthAnchor().constraintEqualToConstant(kRetryWidth),
            retryButton_->heightAnchor().constraintEqualToConstant(kRetryHeight),
            retryButton_->centerXAnchor().constraintEqualToAnchor(container.centerXAnchor()),
            retryButton_->centerYAnchor().constraintEqualToAnchor(container.centerYAnchor()),
        };
    }

    int NumberOfSections() override { return 1; }

    int RowsInSection(int /*section*/) override {
        const auto& model = this->ViewModel();
        return model && model->Items ? static_cast<int>(model->Items->size()) : 0;
    }

    std::shared_ptr<TItem> GetItem(const foundation::NSIndexPath& indexPath) override {
        const auto& model = this->ViewModel();
        if (!model || !model->Items) {
            return nullptr;
        }
        return model->Items->at(static_cast<std::size_t>(indexPath.row()));
    }

    std::string CellKey() const override { return std::string(TCell::Key); }

    void OnViewModelBusy(TViewModel& /*model*/) override {
        this->navigationItem()->setRightBarButtonItem(std::make_shared<uikit::UIBarButtonItem>(activityIndicator_),
                                                      true);
        activityIndicator_->startAnimating();
    }

    void OnViewModelChanged(TViewModel& /*model*/) override {
        activityIndicator_->stopAnimating();
        this->navigationItem()->setRightBarButtonItem(nullptr, false);
        tableView_->reloadData();
        const bool empty = IsEmpty();
        tableView_->setHidden(empty);
        retryButton_->setHidden(!empty);
    }

private:
    template <class View>
    static void release(std::shared_ptr<View>& view) {
        if (view) {
            view->dispose();
            view = nullptr;
        }
    }

    static constexpr uikit::CGFloat kNarrowWidth = 100;
    static constexpr uikit::CGFloat kRetryFontSize = 18;
    static constexpr uikit::CGFloat kBarTitleFontSize = 16;
    static constexpr uikit::CGFloat kRetryWidth = 150;
    static constexpr uikit::CGFloat kRetryHeight = 50;

    std::shared_ptr<uikit::UIView> contentView_;
    std::shared_ptr<uikit::UITableView> tableView_;
    std::shared_ptr<uikit::UIActivityIndicatorView> activityIndicator_;
    std::shared_ptr<uikit::UIButton> retryButton_;
    uikit::UIEdgeInsets insets_;
    TListener* listener_ = nullptr;
    // Title heights by title, for the text width and font size they were measured at.
    using MeasureKey = std::pair<int, int>;
    MeasureKey measuredWith_{0, 0};
    std::unordered_map<std::string, double> measuredHeights_;

protected:
    std::weak_ptr<uikit::UINavigationBar> navigationBarOutlet_;
    std::weak_ptr<uikit::UITableView> tableViewOutlet_;
};

} // namespace vantrel::ui
