#pragma once

#include "core/TabPageVM.h"

#include <memory>

namespace vantrel::core {

// One item of the tab strip: a tab title and its page.
class NodeVM : public ViewModelBase {
public:
    NodeVM(Text title, std::shared_ptr<TabPageVM> child) : Title(std::move(title)), Child(std::move(child)) {}

    Text Title = std::string();
    std::shared_ptr<TabPageVM> Child;

    // The page's key, read from the page at every call.
    Text Key() const { return Child ? Child->Key() : std::nullopt; }

    // Same title and same key; the keys are read only when the titles match.
    bool Equals(const NodeVM& other) const { return Title == other.Title && Key() == other.Key(); }

    void Cleanup() override { ViewModelBase::Cleanup(); }
};

} // namespace vantrel::core
