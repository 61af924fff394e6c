#pragma once

#include "platform/uikit/UIEdgeInsets.h"

#include <string>
#include <vector>

namespace vantrel::uikit {

class LayoutConflicts;
class LayoutNode;
class UIView;

// Margins, the safe area, and the layout-margins guides the engine holds
// inside their views by four required equations, brought in line with where
// the views stand at each pass.
class LayoutGuides {
public:
    explicit LayoutGuides(LayoutConflicts& conflicts) : conflicts_(conflicts) {}

    // 8 points on each side; a controller's root view has none at the top
    // and bottom and 16 at the sides (20 on a tablet).
    static UIEdgeInsets defaultLayoutMargins(const UIView& view);
    // A controller's root view: how far it reaches into what the screen
    // keeps clear at each edge of the window (UIScreen::safeAreaInsets). Any
    // other view: none.
    static UIEdgeInsets safeAreaInsets(const UIView& view);
    // How far the layout-margins guide lies inside the view's bounds.
    static UIEdgeInsets marginsGuideInsets(const UIView& view);

    // Ties the node's guide rectangle, just made, to its frame.
    void hold(LayoutNode& node, const std::string& name);
    void forget(LayoutNode& node);
    // Moves the guides whose insets changed. A guide whose view an ancestor
    // is about to place (its layoutSubviews is due) waits: its insets read
    // now would come from a frame about to change. True when one waits.
    bool refresh();

private:
    // An ancestor's layoutSubviews is due: it may set the view's frame.
    static bool aboutToBePlaced(const UIView& view);

    LayoutConflicts& conflicts_;
    std::vector<LayoutNode*> guides_;
};

} // namespace vantrel::uikit
