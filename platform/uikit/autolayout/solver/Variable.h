#pragma once

#include <memory>
#include <string>

namespace vantrel::uikit::layout {

// One unknown of the layout: a view's left, top, width, height and the like.
// A variable is a handle; copies name the same unknown. Its value lives in the
// solver that solves it (Solver::value).
class Variable {
public:
    explicit Variable(std::string name = {});

    const std::string& name() const { return data_->name; }

    // The identity of the unknown, stable for as long as any copy exists.
    const void* identity() const { return data_.get(); }

    bool operator==(const Variable& other) const { return data_ == other.data_; }

private:
    struct Data {
        std::string name;
    };
    std::shared_ptr<const Data> data_;
};

} // namespace vantrel::uikit::layout
