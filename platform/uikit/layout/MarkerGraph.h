#pragma once

#include "platform/uikit/layout/MarkerSum.h"
#include "platform/uikit/layout/SmallVector.h"
#include "platform/uikit/layout/Symbol.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace vantrel::uikit::layout {

// Where the dummy markers of required equations live, instead of in the rows.
//
// A dummy never enters the basis, so the simplex steps never look at its
// coefficients; they matter only when its constraint's constant changes or the
// constraint is removed. Kept in the rows they would make every row as long as
// the chain of equations it depends on: in `left[i] == left[i-1] + width[i-1] + 8`
// the row of left[i] holds the markers of every earlier left and width, and a
// chain of n views costs n² to build. Here a row holds one MarkerSum instead: a
// coefficient times an immutable node, and a node is a linear combination of
// older nodes plus dummies of its own. Building or substituting a row adds at
// most one node, and rows share what they have in common.
//
// The coefficients of one dummy in every row (its column) are found by walking
// from the nodes that hold it directly up to the nodes built on them: the cost
// follows the rows that really depend on the dummy, not the size of the system.
class MarkerGraph {
public:
    using Node = std::uint32_t;
    using Holders = SmallVector<Symbol, 1>;

    // Σ parts + 1·own (own may be noSymbol).
    MarkerSum sum(std::span<const MarkerSum> parts, Symbol own);
    // base + factor·other.
    MarkerSum add(const MarkerSum& base, double factor, const MarkerSum& other);

    // Every node whose combination holds `dummy`, with the dummy's coefficient
    // in it. The result is valid until the next call.
    const std::vector<std::pair<Node, double>>& occurrences(Symbol dummy);

    // Rows that registered as holding a node; stale entries are for the caller
    // to skip and may be compacted by it.
    Holders& holders(Node node) { return nodes_[node].holders; }

    // The dummy's symbol is about to be reused.
    void forget(Symbol dummy);

    std::size_t liveNodes() const { return nodes_.size() - free_.size(); }

private:
    friend class MarkerSum;

    struct Link {
        Node node;
        std::uint32_t generation;
    };
    // coefficient × (a dummy, for own terms; a node, for children)
    struct Term {
        std::uint32_t id;
        double coefficient;
    };
    using Terms = SmallVector<Term, 2>;

    struct NodeData {
        std::uint64_t order = 0;        // creation order: children are always older
        std::uint32_t references = 0;   // MarkerSums and parent nodes holding it
        std::uint32_t generation = 0;   // bumped when the slot is freed
        std::uint32_t updates = 0;      // substitutions since the combination was last flattened
        Terms own;
        Terms children;
        SmallVector<Link, 2> parents;
        Holders holders;
    };

    void retain(Node node) { ++nodes_[node].references; }
    void release(Node node);

    Node allocate();
    Node makeNode(Terms own, Terms children, std::uint32_t updates);
    bool isLive(const Link& link) const;
    void prepareScratch();
    MarkerSum flatten(Node root);

    std::vector<NodeData> nodes_;
    std::vector<Node> free_;
    std::vector<SmallVector<Link, 1>> origins_;   // by dummy: the nodes that hold it directly
    std::uint64_t nextOrder_ = 0;

    std::vector<std::uint32_t> visited_;
    std::vector<double> weight_;
    std::uint32_t visit_ = 0;
    std::vector<Node> stack_;
    std::vector<Node> reached_;
    std::vector<Node> dying_;
    std::vector<std::pair<Node, double>> occurrences_;
};

} // namespace vantrel::uikit::layout
