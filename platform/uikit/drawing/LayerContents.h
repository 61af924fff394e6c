#pragma once

#include "platform/uikit/drawing/Snapshot.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::uikit {

class UIView;

// What the renderer keeps of one view's drawing between frames, owned by the
// view's layer: what the last frame drew of it, and two pictures, each with
// what it was drawn from:
// - `whole`: the view drawn in its bounds, laid down again while nothing in
//   it changes (a view an animation moves, a container drawn again around it).
// - `beneath`: the view's background and content and its first subviews,
//   those below the first one that changed; the later ones are drawn over it.
// A picture is made only of what stayed the same from one frame to the next.
// Main thread.
struct LayerContents {
    // A subview as a frame drew it.
    struct Stamp {
        const UIView* view;
        std::uint64_t tree;
        std::uint64_t placement;

        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    // What a frame drew of the view: its versions, its size in device
    // pixels and its subviews.
    struct Drawn {
        std::uint64_t own = 0;
        std::uint64_t tree = 0;
        std::uint64_t placement = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        std::vector<Stamp> subviews;

        bool sameTree(const Drawn& other) const {
            return tree == other.tree && pixelWidth == other.pixelWidth && pixelHeight == other.pixelHeight;
        }
        bool sameOwn(const Drawn& other) const {
            return own == other.own && pixelWidth == other.pixelWidth && pixelHeight == other.pixelHeight;
        }
    };

    std::optional<Drawn> last;
    std::optional<Snapshot> whole;
    Drawn wholeFrom;
    std::optional<Snapshot> beneath;
    Drawn beneathFrom;
};

} // namespace vantrel::uikit
