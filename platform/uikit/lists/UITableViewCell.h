#pragma once

#include "platform/uikit/UIView.h"

#include <memory>
#include <optional>
#include <string>

namespace vantrel::uikit {

template <class View>
class ReuseQueue;

// One row of a table view. Its content goes into the content view, which
// fills the cell but for the accessory view at the right edge; the selected
// background view shows behind the content while the cell is selected or
// highlighted, and the content view's background gives way to it meanwhile. Made with std::make_shared, or by the table view from the
// class registered for a reuse identifier. Main thread only.
class UITableViewCell : public UIView {
public:
    // Room between the accessory view and the cell's right edge.
    static constexpr CGFloat kAccessoryMargin = 15;

    UITableViewCell();
    ~UITableViewCell() override;

    // Empty for a cell the table view did not make.
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }

    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    // Replaces, and takes out of the cell, the one set before; none shows nothing.
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    // At its own size, centred vertically; replaces, and takes out of the
    // cell, the one set before; none gives the content view the full width.
    const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<UIView> view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, bool animated = false);

    // Before the table view hands the cell out again: neither selected nor
    // highlighted. Overrides call the base.
    virtual void prepareForReuse();

    void layoutSubviews() override;

private:
    template <class View>
    friend class ReuseQueue;

    void showSelectedBackground();

    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    std::shared_ptr<UIView> accessoryView_;
    // The content view's background while the selected background shows.
    std::optional<std::optional<UIColor>> contentBackground_;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace vantrel::uikit
