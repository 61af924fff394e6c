#pragma once

#include <cstdint>

namespace vantrel::uikit::layout {

class MarkerGraph;

// A row's share of the dummy markers: coefficient × the combination that one
// node of a MarkerGraph stands for. Holding a MarkerSum keeps its node alive.
class MarkerSum {
public:
    MarkerSum() = default;
    MarkerSum(MarkerGraph* graph, std::uint32_t node, double coefficient);
    MarkerSum(const MarkerSum& other);
    MarkerSum(MarkerSum&& other) noexcept;
    MarkerSum& operator=(const MarkerSum& other);
    MarkerSum& operator=(MarkerSum&& other) noexcept;
    ~MarkerSum();

    bool empty() const { return graph_ == nullptr; }
    std::uint32_t node() const { return node_; }
    double coefficient() const { return coefficient_; }

    void scale(double factor);
    MarkerSum scaled(double factor) const;

private:
    MarkerGraph* graph_ = nullptr;
    std::uint32_t node_ = 0;
    double coefficient_ = 0;
};

} // namespace vantrel::uikit::layout
