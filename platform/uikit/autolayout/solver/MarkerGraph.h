#pragma once

#include "platform/uikit/autolayout/solver/MarkerSum.h"
#include "platform/uikit/autolayout/solver/SmallVector.h"
#include "platform/uikit/autolayout/solver/Symbol.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantrel::uikit::layout {

// Where the dummy markers of required equations live for rows that depend on
// too many of them to write them out (see Row).
//
// A dummy never enters the basis, so the simplex steps never look at its
// coefficients; they matter only when its constraint's constant changes or the
// constraint is removed. Written out they would make every row as long as the
// chain of equations it depends on: in `left[i] == left[i-1] + width[i-1] + 8`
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
    using Holders = SmallVector<std::uint32_t, 1>;

    MarkerGraph();
    ~MarkerGraph();

    using Written = std::vector<std::pair<Symbol, double>>;

    // Σ parts + Σ own (own sorted by dummy).
    MarkerSum sum(std::span<const MarkerSum> parts, std::span<const std::pair<Symbol, double>> own);
    // base + factor·other.
    MarkerSum add(const MarkerSum& base, double factor, const MarkerSum& other);

    // Every node whose combination holds `dummy`, with the dummy's coefficient
    // in it. The result is valid until the next call.
    const std::vector<std::pair<Node, double>>& occurrences(Symbol dummy);

    // When the node is a combination of plain dummies (no older nodes) of at
    // most `limit` terms: true, and `out` = factor × it, sorted by dummy.
    bool writeOut(Node node, double factor, std::size_t limit, Written& out) const;

    // Rows (by the caller's index) that registered as holding a node; stale
    // entries are for the caller to skip and may be compacted by it.
    Holders& holders(Node node) { return at(node).holders; }

    // The dummy's symbol is about to be reused.
    void forget(Symbol dummy);

private:
    friend class MarkerSum;

    struct Link {
        Node node;
        std::uint32_t generation;
    };
    // coefficient × (a dummy for the own terms, a node for the children)
    struct Term {
        std::uint32_t id;
        double coefficient;
    };
    using Terms = SmallVector<Term, 3>;

    struct NodeData {
        std::uint32_t references = 0;   // MarkerSums and parent nodes holding it
        std::uint32_t generation = 0;   // bumped when the slot is freed
        std::uint32_t updates = 0;      // substitutions since the combination was last flattened
        std::uint32_t ownCount = 0;     // terms[0, ownCount) are dummies, the rest children
        Terms terms;
        SmallVector<Link, 1> parents;
        Holders holders;

        std::span<const Term> own() const { return {terms.begin(), terms.begin() + ownCount}; }
        std::span<const Term> children() const { return {terms.begin() + ownCount, terms.end()}; }
    };

    // Nodes live in fixed blocks: growing never moves them.
    static constexpr std::uint32_t blockBits = 9;

    NodeData& at(Node node) { return blocks_[node >> blockBits][node & ((1u << blockBits) - 1)]; }
    const NodeData& at(Node node) const { return blocks_[node >> blockBits][node & ((1u << blockBits) - 1)]; }
    void retain(Node node) { ++at(node).references; }
    void release(Node node);

    Node makeNode(const Terms& own, const Terms& children, std::uint32_t updates);
    bool isLive(const Link& link) const;
    void addOrigin(Symbol dummy, Link link);
    void prepareScratch();
    // Every node reached from the stack through `next`, in an order where
    // each comes before the nodes it leads to.
    template <typename Next>
    void reachInOrder(Next next);
    MarkerSum flatten(Node root);

    std::vector<std::unique_ptr<NodeData[]>> blocks_;
    Node size_ = 0;
    std::vector<Node> free_;
    // By dummy: the node built with it (at the constraint's addition), and
    // the flattened nodes that hold it too.
    std::vector<Link> origins_;
    std::unordered_map<Symbol, std::vector<Link>> moreOrigins_;

    std::vector<std::uint32_t> visited_;
    std::vector<double> weight_;
    std::uint32_t visit_ = 0;
    std::vector<Node> stack_;
    std::vector<std::pair<Node, std::uint32_t>> walk_;
    std::vector<Node> reached_;
    std::vector<Node> dying_;
    std::vector<std::pair<Node, double>> occurrences_;
    Written written_;
};

} // namespace vantrel::uikit::layout
