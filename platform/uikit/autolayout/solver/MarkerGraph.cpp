#include "platform/uikit/autolayout/solver/MarkerGraph.h"

#include "platform/uikit/autolayout/solver/Row.h"

#include <algorithm>
#include <cmath>

namespace vantrel::uikit::layout {
namespace {

// A row substituted into this many times since it was built holds a long
// history of nodes; its combination is then written out as plain dummies.
// Flattening walks everything the row's node reaches, so doing it often costs
// more than the history it drops: on random screens of 50 to 1 000 views 256
// is several times faster than 32, with the memory still bounded.
constexpr std::uint32_t flattenAfter = 256;
constexpr double negligible = Row::dummyEpsilon;
constexpr MarkerGraph::Node noNode = ~MarkerGraph::Node{0};

} // namespace

MarkerGraph::MarkerGraph() = default;
MarkerGraph::~MarkerGraph() = default;

MarkerSum MarkerGraph::sum(std::span<const MarkerSum> parts, std::span<const std::pair<Symbol, double>> own) {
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
    if (own.empty() && children.empty()) {
        return {};
    }
    if (own.empty() && children.size() == 1) {
        return MarkerSum(this, children[0].id, children[0].coefficient);
    }
    // A part that no row holds any more is one more step of history, as a
    // substitution is: rows rebuilt from rows again and again must be
    // flattened too, or each new node would keep the whole chain of older
    // ones alive. A part a row still holds is shared, not history: a chain
    // of views builds each row on the one before, and flattening those would
    // write the chain out again and again.
    std::uint32_t updates = 0;
    for (const Term& child : children) {
        NodeData& data = at(child.id);
        std::uint32_t fromParts = 0;
        for (const MarkerSum& part : parts) {
            fromParts += !part.empty() && part.node() == child.id;
        }
        data.parents.eraseIf([&](const Link& link) { return !isLive(link); });
        bool heldByRow = data.references > fromParts + data.parents.size();
        updates = std::max(updates, data.updates + (heldByRow ? 0 : 1));
    }
    Terms ownTerms;
    for (const auto& [dummy, coefficient] : own) {
        ownTerms.push_back({dummy, coefficient});
    }
    MarkerSum combined(this, makeNode(ownTerms, children, updates), 1.0);
    return updates >= flattenAfter ? flatten(combined.node()) : combined;
}

bool MarkerGraph::writeOut(Node node, double factor, std::size_t limit, Written& out) const {
    const NodeData& data = at(node);
    if (data.ownCount != data.terms.size() || data.ownCount > limit) {
        return false;
    }
    out.clear();
    for (const Term& term : data.own()) {
        out.emplace_back(term.id, factor * term.coefficient);
    }
    return true;
}

MarkerSum MarkerGraph::add(const MarkerSum& base, double factor, const MarkerSum& other) {
    if (other.empty() || factor == 0) {
        return base;
    }
    if (base.empty()) {
        return other.scaled(factor);
    }
    if (base.node() == other.node()) {
        double coefficient = base.coefficient() + factor * other.coefficient();
        return MarkerSum(this, base.node(), std::fabs(coefficient) < negligible ? 0 : coefficient);
    }
    std::uint32_t updates = std::max(at(base.node()).updates, at(other.node()).updates) + 1;
    MarkerSum combined(
        this, makeNode({}, {{base.node(), base.coefficient()}, {other.node(), factor * other.coefficient()}}, updates),
        1.0);
    return updates >= flattenAfter ? flatten(combined.node()) : combined;
}

MarkerGraph::Node MarkerGraph::makeNode(const Terms& own, const Terms& children, std::uint32_t updates) {
    Node id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        if ((size_ >> blockBits) == blocks_.size()) {
            blocks_.push_back(std::make_unique<NodeData[]>(std::size_t{1} << blockBits));
        }
        id = size_++;
    }
    NodeData& data = at(id);
    data.references = 0;
    data.updates = updates;
    data.ownCount = own.size();
    data.terms = own;
    for (const Term& child : children) {
        data.terms.push_back(child);
        NodeData& childData = at(child.id);
        ++childData.references;
        // A node that outlives many parents sheds the dead ones as they pile
        // up (at each doubling, so the cost stays constant per parent).
        if (std::uint32_t count = childData.parents.size(); count >= 8 && (count & (count - 1)) == 0) {
            childData.parents.eraseIf([&](const Link& link) { return !isLive(link); });
        }
        childData.parents.push_back({id, data.generation});
    }
    for (const Term& term : own) {
        addOrigin(term.id, {id, data.generation});
    }
    return id;
}

void MarkerGraph::addOrigin(Symbol dummy, Link link) {
    if (origins_.size() <= dummy) {
        origins_.resize(dummy + 1 + origins_.size() / 2, Link{noNode, 0});
    }
    Link& first = origins_[dummy];
    if (first.node == noNode || !isLive(first)) {
        first = link;
    } else {
        moreOrigins_[dummy].push_back(link);
    }
}

void MarkerGraph::release(Node node) {
    if (--at(node).references > 0) {
        return;
    }
    dying_.assign(1, node);
    while (!dying_.empty()) {
        Node current = dying_.back();
        dying_.pop_back();
        NodeData& data = at(current);
        for (const Term& child : data.children()) {
            if (--at(child.id).references == 0) {
                dying_.push_back(child.id);
            }
        }
        // The slot's storage goes too: a reused slot keeping the longest
        // combination it ever held would make every slot grow towards the
        // largest, and a long session's layout would never hand memory back.
        data.terms = Terms();
        data.parents = {};
        data.holders = {};
        data.ownCount = 0;
        ++data.generation;
        free_.push_back(current);
    }
}

bool MarkerGraph::isLive(const Link& link) const {
    const NodeData& data = at(link.node);
    return data.generation == link.generation && data.references > 0;
}

void MarkerGraph::prepareScratch() {
    if (visited_.size() < size_) {
        visited_.resize(size_, 0);
        weight_.resize(size_, 0);
    }
    if (++visit_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0);
        visit_ = 1;
    }
}

template <typename Next>
void MarkerGraph::reachInOrder(Next next) {
    // Depth first; a node is done once everything it leads to is, so the
    // reverse of that order puts each node before what it leads to.
    reached_.clear();
    for (Node root : stack_) {
        walk_.assign(1, {root, 0});
        while (!walk_.empty()) {
            auto& [node, index] = walk_.back();
            Node following = next(node, index++);
            if (following == noNode) {
                reached_.push_back(node);
                walk_.pop_back();
            } else if (visited_[following] != visit_) {
                visited_[following] = visit_;
                walk_.push_back({following, 0});
            }
        }
    }
    std::reverse(reached_.begin(), reached_.end());
}

const std::vector<std::pair<MarkerGraph::Node, double>>& MarkerGraph::occurrences(Symbol dummy) {
    occurrences_.clear();
    if (dummy >= origins_.size()) {
        return occurrences_;
    }
    prepareScratch();
    stack_.clear();
    auto start = [&](const Link& link) {
        if (link.node != noNode && isLive(link) && visited_[link.node] != visit_) {
            visited_[link.node] = visit_;
            stack_.push_back(link.node);
        }
    };
    start(origins_[dummy]);
    if (auto more = moreOrigins_.find(dummy); more != moreOrigins_.end()) {
        std::erase_if(more->second, [&](const Link& link) { return !isLive(link); });
        for (const Link& link : more->second) {
            start(link);
        }
        if (more->second.empty()) {
            moreOrigins_.erase(more);
        }
    }
    // Up through the parents: every node built on one that holds the dummy.
    reachInOrder([&](Node node, std::uint32_t index) {
        SmallVector<Link, 1>& parents = at(node).parents;
        if (index == 0) {
            parents.eraseIf([&](const Link& link) { return !isLive(link); });
        }
        return index < parents.size() ? parents[index].node : noNode;
    });
    // Children come first in that order, so each node's children are done.
    for (Node node : reached_) {
        const NodeData& data = at(node);
        double coefficient = 0;
        for (const Term& term : data.own()) {
            if (term.id == dummy) {
                coefficient += term.coefficient;
            }
        }
        for (const Term& child : data.children()) {
            if (visited_[child.id] == visit_) {
                coefficient += child.coefficient * weight_[child.id];
            }
        }
        weight_[node] = coefficient;
        if (std::fabs(coefficient) > negligible) {
            occurrences_.emplace_back(node, coefficient);
        }
    }
    return occurrences_;
}

MarkerSum MarkerGraph::flatten(Node root) {
    prepareScratch();
    stack_.assign(1, root);
    visited_[root] = visit_;
    reachInOrder([&](Node node, std::uint32_t index) {
        std::span<const Term> children = at(node).children();
        return index < children.size() ? children[index].id : noNode;
    });
    for (Node node : reached_) {
        weight_[node] = 0;
    }
    // Parents come first in that order: each hands its weight down before a
    // child is read.
    weight_[root] = 1;
    Written& terms = written_;
    terms.clear();
    for (Node node : reached_) {
        double weight = weight_[node];
        if (weight == 0) {
            continue;
        }
        const NodeData& data = at(node);
        for (const Term& term : data.own()) {
            terms.emplace_back(term.id, weight * term.coefficient);
        }
        for (const Term& child : data.children()) {
            weight_[child.id] += weight * child.coefficient;
        }
    }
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
    return MarkerSum(this, makeNode(merged, {}, 0), 1.0);
}

void MarkerGraph::forget(Symbol dummy) {
    if (dummy < origins_.size()) {
        origins_[dummy] = Link{noNode, 0};
    }
    moreOrigins_.erase(dummy);
}

} // namespace vantrel::uikit::layout
