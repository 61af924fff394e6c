#pragma once

#include "platform/runtime/ClassRegistry.h"
#include "app/bases/BaseTVCell.h"
#include "app/bases/BaseVC.h"
#include "platform/foundation/NSIndexPath.h"
#include "platform/uikit/UIKit.h"

#include <concepts>
#include <string_view>
#include <memory>
#include <string>

namespace vantrel::ui {

// What every table screen answers, whatever its view model, cell and item:
// the one native class of the generic table base reaches these, and so does
// the table view through its data-source and delegate interfaces.
class TableScreen {
public:
    virtual ~TableScreen() = default;

    virtual void RowSelected(const foundation::NSIndexPath& indexPath) = 0;
    virtual int RowsInSection(int section) = 0;
    virtual int NumberOfSections() = 0;
    virtual std::string CellKey() const = 0;
    virtual void SetTableView(std::shared_ptr<uikit::UITableView> tableView) = 0;
    virtual std::shared_ptr<uikit::UITableView> TableView() const = 0;

    // A dequeued cell bound to its row's item when it is the screen's cell class.
    virtual std::shared_ptr<uikit::UITableViewCell> CellForRow(uikit::UITableView& tableView,
                                                               const foundation::NSIndexPath& indexPath) = 0;
};

// A screen that shows its items in a table view it creates itself (and
// stores through SetTableView before the view loads). It is the table's data
// source and delegate and registers TCell, a registered native cell class,
// under CellKey.
template <std::derived_from<core::ViewModelBase> TViewModel, class TCell,
          std::derived_from<core::ViewModelBase> TItem>
    requires std::derived_from<TCell, BaseTVCell<TItem>>
class BaseTableVC : public BaseVC<TViewModel>,
                    public TableScreen,
                    public uikit::UITableViewDataSource,
                    public uikit::UITableViewDelegate {
public:
    explicit BaseTableVC(std::shared_ptr<TViewModel> viewModel = nullptr) : BaseVC<TViewModel>(std::move(viewModel)) {}

    virtual std::shared_ptr<TItem> GetItem(const foundation::NSIndexPath& indexPath) = 0;

    // The views are in place before the table asks its first question.
    void viewDidLoad() override {
        BaseVC<TViewModel>::viewDidLoad();
        const std::shared_ptr<uikit::UITableView> table = TableView();
        auto self = this->shared_from_this();
        table->setDataSource(std::dynamic_pointer_cast<uikit::UITableViewDataSource>(self));
        table->setDelegate(std::dynamic_pointer_cast<uikit::UITableViewDelegate>(self));
        table->registerClassForCellReuseIdentifier(std::string(TCell::NativeName), CellKey());
        table->reloadData();
    }

    std::shared_ptr<uikit::UITableViewCell> CellForRow(uikit::UITableView& tableView,
                                                       const foundation::NSIndexPath& indexPath) override {
        std::shared_ptr<uikit::UITableViewCell> cell = tableView.dequeueReusableCellWithIdentifier(CellKey(), indexPath);
        if (auto typed = std::dynamic_pointer_cast<TCell>(cell)) {
            typed->Bind(GetItem(indexPath));
        }
        return cell;
    }

    // --- The table view's questions, each straight to the screen.
    int tableViewNumberOfRowsInSection(uikit::UITableView&, int section) override { return RowsInSection(section); }
    std::optional<int> numberOfSectionsInTableView(uikit::UITableView&) override { return NumberOfSections(); }
    std::shared_ptr<uikit::UITableViewCell> tableViewCellForRowAtIndexPath(
        uikit::UITableView& tableView, const foundation::NSIndexPath& indexPath) override {
        return CellForRow(tableView, indexPath);
    }
    void tableViewDidSelectRowAtIndexPath(uikit::UITableView&, const foundation::NSIndexPath& indexPath) override {
        RowSelected(indexPath);
    }

    void dispose() override {
        if (std::shared_ptr<uikit::UITableView> table = TableView()) {
            table->dispose();
        }
        SetTableView(nullptr);
        BaseVC<TViewModel>::dispose();
    }
};

// The one native class that stands for every BaseTableVC, whatever its type arguments.
struct BaseTableVCClass {
    static constexpr std::string_view NativeName = "Vantrel_UI_BaseTableVC_3";
    static void Register(runtime::ClassRegistry& registry);
};

} // namespace vantrel::ui
