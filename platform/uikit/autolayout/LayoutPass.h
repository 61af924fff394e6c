#pragma once

#include "platform/uikit/autolayout/LayoutNode.h"
#include "platform/uikit/autolayout/solver/Solver.h"

#include <unordered_map>
#include <vector>

namespace vantrel::uikit {

class LayoutConflicts;
class LayoutGuides;

// Brings the views in line with the solution. Each pass writes the frames of
// the views whose unknowns moved (and of their subviews, measured from them),
// then asks the views whose width changed for their intrinsic size again (a
// label of several lines grows as tall as its lines at that width) and moves
// the guides to where the views now stand, solving and writing again until
// nothing changes.
class LayoutPass {
public:
    LayoutPass(layout::Solver& solver, LayoutConflicts& conflicts, LayoutGuides& guides)
        : solver_(solver), conflicts_(conflicts), guides_(guides) {}

    // The rectangle's unknowns belong to the node.
    void own(const LayoutNode::Rect& rect, LayoutNode& node);
    void disown(const LayoutNode::Rect& rect);
    // The node leaves the engine.
    void forget(LayoutNode& node);

    // Its frame is written at the next pass, whether or not the solution
    // moved it.
    void queue(LayoutNode& node);
    // Its intrinsic size is asked for again at the next pass.
    void remeasure(LayoutNode& node);
    void schedule() { pending_ = true; }
    // While it sets a frame: the view is where the engine puts it.
    bool writing() const { return writing_; }

    void run();

private:
    void refreshIntrinsicSize(LayoutNode& node);
    void queueChanged();
    void writeFrames();
    double value(const layout::Variable& variable) const;

    layout::Solver& solver_;
    LayoutConflicts& conflicts_;
    LayoutGuides& guides_;
    // Every unknown's node.
    std::unordered_map<const void*, LayoutNode*> owners_;
    std::vector<LayoutNode*> staleIntrinsic_;
    std::vector<LayoutNode*> queued_;
    bool writing_ = false;
    bool pending_ = false;
};

} // namespace vantrel::uikit
