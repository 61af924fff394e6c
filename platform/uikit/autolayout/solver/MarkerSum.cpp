/*
 * Keeps a MarkerGraph node's reference count in step with the handles that hold it. Building or
 * copying a handle retains the node, and destroying or overwriting one releases it. Moving hands
 * the reference over by nulling the source's graph. A zero coefficient is stored as an empty
 * handle with no graph, so no node stays alive for a sum that adds nothing.
 */
#include "platform/uikit/autolayout/solver/MarkerSum.h"

#include "platform/uikit/autolayout/solver/MarkerGraph.h"

#include <utility>

namespace vantrel::uikit::layout {

// A zero coefficient leaves graph_ null, so nothing is retained here and the destructor releases
// nothing.
MarkerSum::MarkerSum(MarkerGraph* graph, std::uint32_t node, double coefficient)
    : graph_(coefficient == 0 ? nullptr : graph), node_(node), coefficient_(coefficient) {
    if (graph_) {
        graph_->retain(node_);
    }
}

MarkerSum::MarkerSum(const MarkerSum& other)
    : graph_(other.graph_), node_(other.node_), coefficient_(other.coefficient_) {
    if (graph_) {
        graph_->retain(node_);
    }
}

MarkerSum::MarkerSum(MarkerSum&& other) noexcept
    : graph_(std::exchange(other.graph_, nullptr)), node_(other.node_), coefficient_(other.coefficient_) {}

MarkerSum& MarkerSum::operator=(const MarkerSum& other) {
    // The copy retains the new node before the move releases the old one, so assigning a handle to
    // itself never lets the count reach zero in between.
    MarkerSum copy(other);
    return *this = std::move(copy);
}

MarkerSum& MarkerSum::operator=(MarkerSum&& other) noexcept {
    if (this != &other) {
        if (graph_) {
            graph_->release(node_);
        }
        graph_ = std::exchange(other.graph_, nullptr);
        node_ = other.node_;
        coefficient_ = other.coefficient_;
    }
    return *this;
}

MarkerSum::~MarkerSum() {
    if (graph_) {
        graph_->release(node_);
    }
}

void MarkerSum::scale(double factor) {
    coefficient_ *= factor;
    // Scaling to exactly 0 lets the node go at once, and the handle then reads as empty.
    if (coefficient_ == 0 && graph_) {
        graph_->release(node_);
        graph_ = nullptr;
    }
}

MarkerSum MarkerSum::scaled(double factor) const {
    return MarkerSum(graph_, node_, coefficient_ * factor);
}

} // namespace vantrel::uikit::layout
