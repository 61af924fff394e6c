#pragma once

#include "core/NodeVM.h"
#include "core/TabPageVM.h"

#include <algorithm>
#include <concepts>
#include <memory>
#include <vector>

namespace vantrel::core {

// The open pages of the tab area, in tab order, and their tab-strip items.
template <typename Page>
    requires std::derived_from<Page, TabPageVM>
class ListVM : public ViewModelBase {
public:
    ListVM() = default;
    explicit ListVM(std::vector<std::shared_ptr<Page>> pages) : Items(std::move(pages)) {}

    std::vector<std::shared_ptr<Page>> Items;

    // No check for duplicates.
    void Add(std::shared_ptr<Page> page) { Items.push_back(std::move(page)); }

    // Removes the first element that is this very page object.
    void Remove(const std::shared_ptr<Page>& page) {
        auto found = std::find(Items.begin(), Items.end(), page);
        if (found != Items.end()) {
            Items.erase(found);
        }
    }

    // New nodes at every read, with the titles of this moment.
    std::vector<std::shared_ptr<NodeVM>> Nodes() const {
        std::vector<std::shared_ptr<NodeVM>> nodes;
        nodes.reserve(Items.size());
        for (const auto& page : Items) {
            nodes.push_back(std::make_shared<NodeVM>(page->Title(), page));
        }
        return nodes;
    }

    // The pages stay: only the callbacks go.
    void Cleanup() override { ViewModelBase::Cleanup(); }
};

} // namespace vantrel::core
