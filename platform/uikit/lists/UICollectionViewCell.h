#pragma once

#include "platform/uikit/UIView.h"

#include <memory>
#include <string>

namespace vantrel::uikit {

template <class View>
class ReuseQueue;

// One item of a collection view. Its content goes into the content view,
// which fills the cell. The collection view marks the cells of its selected
// items selected. Made with std::make_shared, or by the collection view from
// the class registered for a reuse identifier. Main thread only.
class UICollectionViewCell : public UIView {
public:
    UICollectionViewCell();
    explicit UICollectionViewCell(CGRect frame);
    ~UICollectionViewCell() override;

    // Empty for a cell the collection view did not make.
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

    // Before the collection view hands the cell out again: not selected.
    // Overrides call the base.
    virtual void prepareForReuse();

    void layoutSubviews() override;

private:
    template <class View>
    friend class ReuseQueue;

    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    bool selected_ = false;
};

} // namespace vantrel::uikit
