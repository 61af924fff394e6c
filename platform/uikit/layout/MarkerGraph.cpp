/*
 * Builds and reads the shared, immutable nodes that stand for the dummy markers of rows. sum and
 * add build nodes from older ones through makeNode, which records each child's parent link and
 * each dummy's direct holder in origins_. release frees a node once nothing refers to it, and
 * generation counters let links to freed slots be recognised and dropped lazily. occurrences walks
 * up from a dummy's holders to find its coefficient in every node, and flatten walks down from a
 * node to rewrite it as plain dummies. Both walks reuse member scratch vectors rather than
 * allocating per call.
 */
#include "platform/uikit/layout/MarkerGraph.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit::layout {
namespace {

// A row substituted into this many times since it was built holds a long
// history of nodes; its combination is then written out as plain dummies.
constexpr std::uint32_t flattenAfter = 32;
// Coefficients smaller than this in magnitude count as zero and are dropped, so terms that cancel,
// like 0.1+0.2−0.3, leave nothing behind.
constexpr double negligible = 1e-12;

} // namespace

// Parts that refer to the same node are merged by adding their coefficients, so 2·N and −2·N give
// nothing. With no own dummy, an empty or single-part result reuses the existing node. Otherwise a
// new node holds the parts as children and own at coefficient 1.
MarkerSum MarkerGraph::sum(std::span<const MarkerSum> parts, Symbol own) {
    Terms children;
    for (const MarkerSum& part : parts) {
        if (part.empty()) {
            continue;
        }
        auto same = std::find_if(children.begin(), children.end(),
                                 [&](const Term& child) { return child.id == part.node(); });
        if (same != children.end()) {
            same->coefficient += part.coefficient();
        } else {
            children.push_back({part.node(), part.coefficient()});
        }
    }
    children.eraseIf([](const Term& child) { return std::fabs(child.coefficient) < negligible; });
    if (own == noSymbol) {
        if (children.empty()) {
            return {};
        }
        if (children.size() == 1) {
            return MarkerSum(this, children[0].id, children[0].coefficient);
        }
    }
    Terms owned;
    if (own != noSymbol) {
        owned.push_back({own, 1.0});
    }
    return MarkerSum(this, makeNode(std::move(owned), std::move(children), 0), 1.0);
}

// Nothing to add returns base unchanged, and an empty base returns other scaled; neither case
// builds a node.
MarkerSum MarkerGraph::add(const MarkerSum& base, double factor, const MarkerSum& other) {
    if (other.empty() || factor == 0) {
        return base;
    }
    if (base.empty()) {
        return other.scaled(factor);
    }
    // When both refer to the same node, only the coefficient changes; for example 3·N + 2·(−1.5·N)
    // gives 0·N. A near-zero result is set to exactly 0 rather than dropped.
    if (base.node() == other.node()) {
        double coefficient = base.coefficient() + factor * other.coefficient();
        return MarkerSum(this, base.node(), std::fabs(coefficient) < negligible ? 0 : coefficient);
    }
    // The new node carries base's substitution count plus one. Repeated substitution into one row
    // therefore counts up until it reaches flattenAfter, and then the chain is written out as
    // plain dummies.
    std::uint32_t updates = nodes_[base.node()].updates + 1;
    MarkerSum combined(this,
                       makeNode({}, {{base.node(), base.coefficient()}, {other.node(), factor * other.coefficient()}},
                                updates),
                       1.0);
    return updates >= flattenAfter ? flatten(combined.node()) : combined;
}

// Reuses a freed slot when there is one; its generation was bumped on release, so links to the old
// node no longer match.
MarkerGraph::Node MarkerGraph::allocate() {
    if (!free_.empty()) {
        Node node = free_.back();
        free_.pop_back();
        return node;
    }
    nodes_.emplace_back();
    return static_cast<Node>(nodes_.size() - 1);
}

MarkerGraph::Node MarkerGraph::makeNode(Terms own, Terms children, std::uint32_t updates) {
    Node id = allocate();
    NodeData& data = nodes_[id];
    // order only grows, so a node is newer than every child it is built from; occurrences and
    // flatten sort on it.
    data.order = nextOrder_++;
    data.references = 0;
    data.updates = updates;
    data.own = std::move(own);
    data.children = std::move(children);
    for (const Term& child : data.children) {
        // Each child gains a reference and a parent link tagged with this slot's generation, so
        // the link reads as stale in isLive once this node is freed.
        ++nodes_[child.id].references;
        nodes_[child.id].parents.push_back({id, data.generation});
    }
    for (const Term& term : data.own) {
        // origins_ is indexed by dummy and grows past the needed index by half its size; for
        // example, it goes from 10 entries to 12+1+5 = 18 for dummy 12, so adding dummies one at a
        // time does not resize on every call.
        if (origins_.size() <= term.id) {
            origins_.resize(term.id + 1 + origins_.size() / 2);
        }
        origins_[term.id].push_back({id, data.generation});
    }
    return id;
}

// Only the last reference frees the node. Freeing runs on an explicit stack instead of recursion,
// so a long chain in which each node held the only reference to the next is released without deep
// calls.
void MarkerGraph::release(Node node) {
    if (--nodes_[node].references > 0) {
        return;
    }
    dying_.assign(1, node);
    while (!dying_.empty()) {
        Node current = dying_.back();
        dying_.pop_back();
        NodeData& data = nodes_[current];
        for (const Term& child : data.children) {
            if (--nodes_[child.id].references == 0) {
                dying_.push_back(child.id);
            }
        }
        data.own.clear();
        data.children.clear();
        data.parents.clear();
        data.holders.clear();
        // The new generation makes every link to this slot, in other nodes' parents and in
        // origins_, stale; such links are removed later when a walk meets them.
        ++data.generation;
        free_.push_back(current);
    }
}

// A link counts only if its slot has not been reused since and the node still has references.
bool MarkerGraph::isLive(const Link& link) const {
    const NodeData& data = nodes_[link.node];
    return data.generation == link.generation && data.references > 0;
}

// A node is marked in the current walk when its stamp in visited_ equals visit_, so starting a
// walk only increments visit_. When visit_ wraps to 0, the stamps are cleared once, so that no old
// stamp can equal the new visit_.
void MarkerGraph::prepareScratch() {
    if (visited_.size() < nodes_.size()) {
        // New entries are 0, which never matches visit_, since visit_ is at least 1 after the
        // increment.
        visited_.resize(nodes_.size(), 0);
        weight_.resize(nodes_.size(), 0);
    }
    if (++visit_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        visit_ = 1;
    }
}

// Starts from the nodes that hold the dummy directly and climbs through parent links to every node
// built on them. It then computes each node's coefficient from its own terms and its reached
// children.
const std::vector<std::pair<MarkerGraph::Node, double>>& MarkerGraph::occurrences(Symbol dummy) {
    occurrences_.clear();
    // A dummy beyond origins_ has never been held by any node.
    if (dummy >= origins_.size()) {
        return occurrences_;
    }
    prepareScratch();
    stack_.clear();
    reached_.clear();
    SmallVector<Link, 1>& origins = origins_[dummy];
    // Stale links are compacted away in place as they are met, here and among the parents below.
    origins.eraseIf([&](const Link& link) { return !isLive(link); });
    for (const Link& link : origins) {
        if (visited_[link.node] != visit_) {
            visited_[link.node] = visit_;
            stack_.push_back(link.node);
        }
    }
    while (!stack_.empty()) {
        Node node = stack_.back();
        stack_.pop_back();
        reached_.push_back(node);
        SmallVector<Link, 2>& parents = nodes_[node].parents;
        parents.eraseIf([&](const Link& link) { return !isLive(link); });
        for (const Link& parent : parents) {
            if (visited_[parent.node] != visit_) {
                visited_[parent.node] = visit_;
                stack_.push_back(parent.node);
            }
        }
    }
    // Oldest first, so a node's children are done before it.
    std::sort(reached_.begin(), reached_.end(),
              [&](Node a, Node b) { return nodes_[a].order < nodes_[b].order; });
    for (Node node : reached_) {
        const NodeData& data = nodes_[node];
        double coefficient = 0;
        for (const Term& term : data.own) {
            if (term.id == dummy) {
                coefficient += term.coefficient;
            }
        }
        // Only children reached in this walk contain the dummy; the weight_ entries of other
        // children are left over from earlier walks and must be ignored. For example, if A owns
        // 2·d and B has child 3·A, A gets 2 and B gets 3·2 = 6.
        for (const Term& child : data.children) {
            if (visited_[child.id] == visit_) {
                coefficient += child.coefficient * weight_[child.id];
            }
        }
        weight_[node] = coefficient;
        // Take a node whose own 1·d cancels −1·d arriving through a child. It is left out of the
        // result, but its near-zero weight still feeds its parents.
        if (std::fabs(coefficient) > negligible) {
            occurrences_.emplace_back(node, coefficient);
        }
    }
    return occurrences_;
}

// Collects every node below root, then hands weight down from root, which has weight 1, through
// the nodes newest first, so a node's weight is complete before it is read. Own terms times weight
// give the coefficient of each dummy.
MarkerSum MarkerGraph::flatten(Node root) {
    prepareScratch();
    stack_.assign(1, root);
    reached_.clear();
    visited_[root] = visit_;
    while (!stack_.empty()) {
        Node node = stack_.back();
        stack_.pop_back();
        reached_.push_back(node);
        // This clears weight left over from earlier walks before any parent adds into it; root is
        // set to 1 only after the walk.
        weight_[node] = 0;
        for (const Term& child : nodes_[node].children) {
            if (visited_[child.id] != visit_) {
                visited_[child.id] = visit_;
                stack_.push_back(child.id);
            }
        }
    }
    // Newest first, so every parent has handed its weight down before a child is read.
    std::sort(reached_.begin(), reached_.end(),
              [&](Node a, Node b) { return nodes_[a].order > nodes_[b].order; });
    weight_[root] = 1;
    std::vector<std::pair<Symbol, double>> terms;
    for (Node node : reached_) {
        double weight = weight_[node];
        // A node whose incoming contributions cancelled has nothing to pass on.
        if (weight == 0) {
            continue;
        }
        for (const Term& term : nodes_[node].own) {
            terms.emplace_back(term.id, weight * term.coefficient);
        }
        for (const Term& child : nodes_[node].children) {
            weight_[child.id] += weight * child.coefficient;
        }
    }
    // Sorting by dummy brings equal dummies together so they are summed into one term. For
    // example, take a root with children 2·X and −1·Y, where X owns 1·d and Y owns 2·d: d gets 2·1
    // + (−1)·2 = 0 and is dropped, and the result is an empty sum.
    std::sort(terms.begin(), terms.end());
    Terms merged;
    for (const auto& [dummy, value] : terms) {
        if (!merged.empty() && merged[merged.size() - 1].id == dummy) {
            merged[merged.size() - 1].coefficient += value;
        } else {
            merged.push_back({dummy, value});
        }
    }
    merged.eraseIf([](const Term& term) { return std::fabs(term.coefficient) < negligible; });
    if (merged.empty()) {
        return {};
    }
    // The flat node has no children and starts again at an update count of 0.
    return MarkerSum(this, makeNode(std::move(merged), {}, 0), 1.0);
}

// Later occurrences walks for the reused symbol start only from nodes registered after this call.
void MarkerGraph::forget(Symbol dummy) {
    if (dummy < origins_.size()) {
        origins_[dummy].clear();
    }
}

} // namespace vantrel::uikit::layout
