#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/NativeObject.h"
#include "platform/runtime/Value.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// A small platform-and-app hierarchy registered the way the platform and the
// app register theirs:
//   NSObject → SampleController (platform, own selector viewWillAppear:)
//            → Sample_BaseVC_1 (generic app base, viewDidLoad)
//            → SampleListVC (data source and delegate, typed selectors)
//            → SampleMainListVC (adopts nothing itself)
//   NSObject → Sample_Cell_1 (generic cell, init refused) → SampleItemCell
namespace sample {

using vantrel::foundation::NSObject;
using vantrel::runtime::NativeObject;
using vantrel::runtime::Size;
using vantrel::runtime::Value;

inline constexpr const char* kRefusal = "generic type cannot be constructed from the native side";

// The platform's controller class.
class Controller : public NSObject {
public:
    void viewWillAppear(bool animated) { appearedAnimated = animated; }
    std::optional<bool> appearedAnimated;
};

// What every instantiation of the generic base answers; one native class
// serves them all, and the call is resolved on the actual instantiation.
class Screen {
public:
    virtual ~Screen() = default;
    virtual void viewDidLoad() = 0;
};

template <class Model>
class BaseScreen : public Controller, public Screen {
public:
    BaseScreen() = default;
    explicit BaseScreen(NativeObject& native) : madeAround(&native) {}

    void viewDidLoad() override { ++loads; }

    int loads = 0;
    NativeObject* madeAround = nullptr;
    Model model{};
};

class Cell : public NSObject {
public:
    Cell() = default;
    explicit Cell(NativeObject& native) : madeAround(&native) {}
    NativeObject* madeAround = nullptr;
};

class ItemCell : public Cell {
public:
    using Cell::Cell;
};

struct ListModel {};

class ListScreen : public BaseScreen<ListModel> {
public:
    using BaseScreen::BaseScreen;

    int numberOfRowsInSection(int section) { return section * 10 + 1; }
    std::shared_ptr<ItemCell> cellFor(std::shared_ptr<ItemCell> cell) { return cell; }
    bool isNot(bool value) { return !value; }
    double scale(double value) { return value * 2; }
    std::string greet(const std::string& name) { return "hello " + name; }
    Size sizeForItem(Size measured) { return {measured.width + 60, 32}; }
    int runCompletion(const Value::Block& completion) { return static_cast<int>(completion({Value(7)}).asInteger()) + 1; }
    void explode() { throw std::runtime_error("boom"); }
};

class MainListScreen : public ListScreen {
public:
    using ListScreen::ListScreen;
};

void registerSampleClasses(vantrel::runtime::ClassRegistry& registry);

} // namespace sample
