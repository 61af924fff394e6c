#pragma once

#include "platform/uikit/UIKit.h"

#include <memory>
#include <vector>

namespace vantrel::ui {

// The one look both menu cells share: an icon at the leading edge and the
// title beside it, over the menu's background, with the accent behind a
// selected row and a small chevron as accessory for rows that lead further.
namespace menucell {

// The font the title is drawn in; the menu lists measure row heights in it.
inline constexpr uikit::CGFloat kTitleFontSize = 14;
// Room between the icon and the title.
inline constexpr uikit::CGFloat kTitleGap = 10;
// Cells narrower than this (the menu sliding shut) show no accessory.
inline constexpr uikit::CGFloat kAccessoryMinimumWidth = 100;
inline constexpr uikit::CGFloat kAccessorySide = 10;

// Styles the cell and its views and puts the icon and title into the container.
void SetupViews(uikit::UITableViewCell& cell, const std::shared_ptr<uikit::UIView>& container,
                const std::shared_ptr<uikit::UIImageView>& icon, const std::shared_ptr<uikit::UILabel>& title);

// Icon at the leading edge, centred, iconSize square; title centred beside it
// up to the trailing edge.
std::vector<std::shared_ptr<uikit::NSLayoutConstraint>> CreateConstraints(uikit::UIView& container,
                                                                          uikit::UIImageView& icon,
                                                                          uikit::UILabel& title, int iconSize);

// A new accessory showing the image (none shows an empty accessory), unless
// the cell is too narrow for one.
void SetAccessory(uikit::UITableViewCell& cell, std::shared_ptr<uikit::UIImage> image);

// Disposes and clears the two views a menu cell releases itself; the icon
// goes with the cell.
void ReleaseViews(std::shared_ptr<uikit::UIView>& container, std::shared_ptr<uikit::UILabel>& title);

} // namespace menucell
} // namespace vantrel::ui
