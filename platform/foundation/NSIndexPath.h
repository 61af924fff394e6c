#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace vantrel::foundation {

// The place of a row (table) or item (collection) in a sectioned list.
// A value: paths order by section, then by row.
class NSIndexPath {
public:
    static NSIndexPath forRow(int row, int section) { return NSIndexPath(section, row); }
    static NSIndexPath forItem(int item, int section) { return NSIndexPath(section, item); }

    int section() const { return section_; }
    int row() const { return row_; }
    int item() const { return row_; }

    bool operator==(const NSIndexPath&) const = default;
    std::strong_ordering operator<=>(const NSIndexPath&) const = default;

    std::size_t hash() const;

private:
    NSIndexPath(int section, int row) : section_(section), row_(row) {}

    // Declaration order is the comparison order.
    int section_;
    int row_;
};

} // namespace vantrel::foundation

template <>
struct std::hash<vantrel::foundation::NSIndexPath> {
    std::size_t operator()(const vantrel::foundation::NSIndexPath& path) const { return path.hash(); }
};
