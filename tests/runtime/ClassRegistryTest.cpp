/*
 * Exercises the runtime class registry against the sample hierarchy. It covers name mangling,
 * lookup with superclass chains and declared properties, construction by name, protocol and
 * selector queries, dispatch with argument and result conversion, error routing, optional asks,
 * and registration checks with sealing. Each fixture test gets a fresh registry filled by
 * registerSampleClasses and an exception hook that collects into caught. Tests use caught to tell
 * errors raised to the caller (caught stays empty) from errors stopped at the selector boundary
 * (one entry in caught, and the caller gets None). describe turns a returned Value into short text
 * so dispatch results compare as strings.
 */
#include "platform/foundation/Error.h"
#include "platform/foundation/UnhandledErrors.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/NativeClassName.h"
#include "tests/runtime/SampleClasses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace sample;
using testing::HasSubstr;
using vantrel::foundation::Error;
using vantrel::runtime::ClassRegistry;
using vantrel::runtime::NativeClass;
using vantrel::runtime::NativeProtocol;
using vantrel::runtime::NativeRef;
using vantrel::runtime::nativeClassName;

// Gives each Value kind a fixed text form so expected results can be written as strings: booleans
// as YES or NO, strings quoted, sizes as width x height, objects by their native class name, and
// index paths as section.row; for example Size{100.5, 32} gives 100.5x32.
std::string describe(const Value& value) {
    std::ostringstream text;
    switch (value.kind()) {
    case Value::Kind::None: text << "none"; break;
    case Value::Kind::Bool: text << (value.asBool() ? "YES" : "NO"); break;
    case Value::Kind::Integer: text << value.asInteger(); break;
    case Value::Kind::Double: text << value.asDouble(); break;
    case Value::Kind::String: text << '"' << value.asString() << '"'; break;
    case Value::Kind::Size: text << value.asSize().width << 'x' << value.asSize().height; break;
    case Value::Kind::Object: text << value.asObject()->nativeClass().name(); break;
    case Value::Kind::Block: text << "block"; break;
    case Value::Kind::IndexPath: text << value.asIndexPath().section() << '.' << value.asIndexPath().row(); break;
    }
    return text.str();
}

// The message of the Error that the action raises to its caller.
template <class F>
std::string raisedMessage(F action) {
    // Only Error is caught here; an exception of any other type passes through and fails the test.
    // A raised Error with no message yields an empty string, and a normal return yields the marker
    // text, which no case expects.
    try {
        action();
    } catch (const Error& error) {
        return error.message().value_or("");
    }
    return "(nothing raised)";
}

// Dots in the namespace become underscores, the parts are joined by underscores, and a nonzero
// type-parameter count is appended. So Vantrel.UI, BaseTableVC and 3 give
// Vantrel_UI_BaseTableVC_3, while an empty namespace with a count of 0 leaves the name bare.
TEST(NativeClassNameTest, JoinsNamespaceAndNameAndCountsTypeParameters) {
    struct Case {
        const char* classNamespace;
        const char* name;
        int typeParameters;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {"Vantrel.UI", "BaseTableVC", 3, "Vantrel_UI_BaseTableVC_3"},
             {"Vantrel.UI", "BaseVC", 1, "Vantrel_UI_BaseVC_1"},
             {"Vantrel.UI.Views", "MainMenuSectionHeaderView", 0, "Vantrel_UI_Views_MainMenuSectionHeaderView"},
             {"", "MainVC", 0, "MainVC"},
         }) {
        EXPECT_EQ(nativeClassName(c.classNamespace, c.name, c.typeParameters), c.expected) << c.name;
    }
}

class ClassRegistryTest : public testing::Test {
protected:
    // The hook turns each exception the registry stops at a selector boundary into an Error and
    // keeps it, so a test can count them; errors raised to the sender are expected never to land
    // here.
    void SetUp() override {
        registerSampleClasses(registry);
        registry.setExceptionHook([this](const std::exception_ptr& error) {
            caught.push_back(Error::fromException(error));
        });
    }

    ClassRegistry registry;
    std::vector<Error> caught;
};

TEST_F(ClassRegistryTest, LooksUpClassesWithTheirChainAndDeclarations) {
    const NativeClass* list = registry.lookup("SampleMainListVC");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> chain;
    // Follows superclass() until it returns null; the expected chain shows the generic base under
    // its mangled name Sample_BaseVC_1 and the root NSObject last.
    for (const NativeClass* c = list; c; c = c->superclass()) {
        chain.push_back(c->name());
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"SampleMainListVC", "SampleListVC", "Sample_BaseVC_1",
                                               "SampleController", "NSObject"}));
    // The properties are read on SampleListVC, the class that declared tableView, reached as the
    // superclass of SampleMainListVC.
    const auto& properties = list->superclass()->properties();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].type, "UITableView");
    EXPECT_EQ(properties[0].attributes, "nonatomic,assign");
    EXPECT_EQ(registry.lookup("Missing"), nullptr);
}

// create runs the class's parameterless init, so madeAround stays null, and it pairs the new app
// object with the native one so NativeObject::of maps back to it.
TEST_F(ClassRegistryTest, InitByNameRunsTheParameterlessConstructorOrRefuses) {
    NativeRef list = registry.create("SampleListVC");
    auto* screen = dynamic_cast<ListScreen*>(list->appObject().get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(typeid(*screen), typeid(ListScreen));
    EXPECT_EQ(screen->madeAround, nullptr);
    EXPECT_EQ(NativeObject::of(*screen), list.get());

    // The exact dynamic type is checked: SampleMainListVC registers its own init, and the result
    // must be a MainListScreen rather than the ListScreen its superclass makes.
    NativeRef main = registry.create("SampleMainListVC");
    const auto& mainObject = *main->appObject();
    EXPECT_EQ(typeid(mainObject), typeid(MainListScreen));

    // The generic cell refuses, and so does its subclass that exports no init.
    EXPECT_EQ(raisedMessage([&] { registry.create("Sample_Cell_1"); }), kRefusal);
    EXPECT_EQ(raisedMessage([&] { registry.create("SampleItemCell"); }), kRefusal);
    EXPECT_THAT(raisedMessage([&] { registry.create("Missing"); }), HasSubstr("Missing"));
}

TEST_F(ClassRegistryTest, AnswersProtocolsAndSelectorsThroughSuperclasses) {
    struct Case {
        const char* className;
        const char* name;
        bool conforms;
        bool responds;
    };
    // Protocols are adopted on SampleListVC and selectors exported there or on Sample_BaseVC_1,
    // yet SampleMainListVC answers both, so the queries climb superclasses. Nothing is found
    // downward: SampleController does not respond to viewDidLoad, which only its subclass exports.
    // The protocol's optional heightForRow: is exported by no class and gives false.
    for (const Case& c : std::vector<Case>{
             {"SampleMainListVC", "SampleDataSource", true, false},
             {"SampleMainListVC", "SampleDelegate", true, false},
             {"Sample_BaseVC_1", "SampleDataSource", false, false},
             {"SampleMainListVC", "numberOfRowsInSection:", false, true},
             {"SampleMainListVC", "viewDidLoad", false, true},
             {"SampleMainListVC", "viewWillAppear:", false, true},
             {"SampleMainListVC", "heightForRow:", false, false},
             {"SampleController", "viewDidLoad", false, false},
         }) {
        const NativeClass* nativeClass = registry.lookup(c.className);
        ASSERT_NE(nativeClass, nullptr);
        EXPECT_EQ(nativeClass->conformsToProtocol(c.name), c.conforms) << c.className << " " << c.name;
        EXPECT_EQ(nativeClass->respondsToSelector(c.name), c.responds) << c.className << " " << c.name;
    }
}

TEST_F(ClassRegistryTest, DispatchConvertsEachArgumentKindAndTheResult) {
    NativeRef list = registry.create("SampleMainListVC");
    // alloc, unlike create, leaves the native object without an app object; handing it to cellFor:
    // below makes one around it.
    NativeRef cell = registry.alloc("SampleItemCell");
    Value::Block completion = [](const std::vector<Value>& arguments) { return Value(arguments.at(0).asInteger() * 3); };
    struct Case {
        const char* selector;
        std::vector<Value> arguments;
        std::string expected;
    };
    // The worked numbers follow the sample methods. numberOfRowsInSection is section*10+1, so 4
    // gives 41 and -3 gives -29. scale doubles 1.25 to 2.5. sizeForItem adds 60 to the width and
    // fixes the height at 32, so 40.5x10 gives 100.5x32. runCompletion calls the block with 7,
    // which triples it to 21, then adds 1 for 22.
    for (const Case& c : std::vector<Case>{
             {"viewDidLoad", {}, "none"},
             {"viewWillAppear:", {true}, "none"},
             {"isNot:", {true}, "NO"},
             {"numberOfRowsInSection:", {std::int64_t{4}}, "41"},
             {"numberOfRowsInSection:", {-3}, "-29"},
             {"scale:", {1.25}, "2.5"},
             {"greet:", {"Ann"}, "\"hello Ann\""},
             {"sizeForItem:", {Size{40.5, 10}}, "100.5x32"},
             {"cellFor:", {cell.get()}, "SampleItemCell"},
             {"cellFor:", {Value()}, "none"},
             {"runCompletion:", {completion}, "22"},
         }) {
        EXPECT_EQ(describe(registry.send(*list, c.selector, c.arguments)), c.expected) << c.selector;
    }
    // Every conversion above fits its signature, so nothing may have reached the hook.
    EXPECT_TRUE(caught.empty());

    auto screen = std::dynamic_pointer_cast<MainListScreen>(list->appObject());
    // viewDidLoad ran once through the generic base's virtual method, and viewWillAppear: with YES
    // reached the platform Controller's method.
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(screen->appearedAnimated, true);
    // The cell handed over without an app object got one made around it, and
    // the same native object came back.
    auto item = std::dynamic_pointer_cast<ItemCell>(cell->appObject());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->madeAround, cell.get());
    // Sending the same cell again returns the identical native object rather than a new one.
    EXPECT_EQ(registry.send(*list, "cellFor:", {cell.get()}).asObject(), cell.get());
}

TEST_F(ClassRegistryTest, CallsThatDoNotFitTheSignatureRaiseToTheCaller) {
    NativeRef list = registry.create("SampleListVC");
    struct Case {
        const char* selector;
        std::vector<Value> arguments;
        const char* message;
    };
    // Unknown selectors, wrong argument counts and wrong argument kinds are raised to the sender
    // and never reach the hook. Kinds are not converted into one another, so the integer 2 is not
    // accepted as a double, nor 1 as a BOOL.
    for (const Case& c : std::vector<Case>{
             {"heightForRow:", {1}, "does not respond to heightForRow:"},
             {"numberOfRowsInSection:", {}, "takes 1 arguments, not 0"},
             {"numberOfRowsInSection:", {"3"}, "expected an NSInteger, given a string"},
             {"isNot:", {1}, "expected a BOOL, given an NSInteger"},
             {"scale:", {2}, "expected a double, given an NSInteger"},
         }) {
        EXPECT_THAT(raisedMessage([&] { registry.send(*list, c.selector, c.arguments); }), HasSubstr(c.message))
            << c.selector;
    }
    EXPECT_TRUE(caught.empty());
}

TEST_F(ClassRegistryTest, ExceptionsAtTheSelectorBoundaryGoToTheHookAndTheCallerGetsNothing) {
    NativeRef list = registry.create("SampleListVC");
    struct Case {
        NativeObject* receiver;
        const char* selector;
        std::vector<Value> arguments;
        const char* message;
    };
    // These failures happen inside the method or while converting a value at the boundary: a
    // thrown runtime_error, an int64 of 2^40 too wide for the int parameter, and a list object
    // where an ItemCell is taken. send returns None, and the hook gets exactly one Error per call.
    for (const Case& c : std::vector<Case>{
             {list.get(), "explode", {}, "boom"},
             {list.get(), "numberOfRowsInSection:", {std::int64_t{1} << 40}, "does not fit an int"},
             {list.get(), "cellFor:", {list.get()}, "not of the type the operation takes"},
         }) {
        // Cleared on each pass so the size check counts only this case's call.
        caught.clear();
        EXPECT_TRUE(registry.send(*c.receiver, c.selector, c.arguments).isNone()) << c.selector;
        ASSERT_EQ(caught.size(), 1u) << c.selector;
        EXPECT_THAT(caught[0].message().value_or(""), HasSubstr(c.message));
    }
    // Checked on the last case only; errors stopped at the boundary carry the runtime category.
    EXPECT_EQ(caught[0].category(), "runtime");

    // Without a hook of its own, a registry hands it to the process's
    // unhandled-error event.
    ClassRegistry plain;
    registerSampleClasses(plain);
    std::vector<std::string> unhandled;
    // The handler captures unhandled by reference, so it is unsubscribed before that vector goes
    // out of scope.
    int token = vantrel::foundation::UnhandledErrors::subscribe(
        [&](const Error& error) { unhandled.push_back(error.message().value_or("")); });
    NativeRef other = plain.create("SampleListVC");
    EXPECT_TRUE(plain.send(*other, "explode").isNone());
    vantrel::foundation::UnhandledErrors::unsubscribe(token);
    EXPECT_EQ(unhandled, std::vector<std::string>{"boom"});
}

TEST_F(ClassRegistryTest, OptionalQuestionsAreAskedOnlyOfDelegatesThatAnswerThem) {
    NativeRef list = registry.create("SampleListVC");
    NativeRef platformOnly = registry.create("SampleController");

    // ask sends only when the receiver responds: SampleListVC answers 2*10+1 = 21,
    // SampleController does not export the selector so its bad string argument is never converted,
    // and a null receiver gives no value.
    std::optional<Value> rows = registry.ask(list.get(), "numberOfRowsInSection:", {2});
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->asInteger(), 21);
    // Not answered: nothing is sent, so a wrong call shape does not even matter.
    EXPECT_FALSE(registry.ask(platformOnly.get(), "numberOfRowsInSection:", {"x"}).has_value());
    EXPECT_FALSE(registry.ask(nullptr, "numberOfRowsInSection:", {2}).has_value());
    // explode is answered but throws, so ask gives no value while the hook records the error, the
    // only entry in caught for this test.
    EXPECT_FALSE(registry.ask(list.get(), "explode").has_value());
    EXPECT_EQ(caught.size(), 1u);
}

TEST_F(ClassRegistryTest, RegistrationIsCheckedAndClosedBySeal) {
    struct Case {
        NativeClass nativeClass;
        const char* message;
    };
    std::vector<Case> cases;
    // Each case expects its exact message: a duplicate name, an unregistered superclass, and a
    // class that adopts SampleDataSource without its required cellFor:.
    cases.push_back({NativeClass("SampleListVC", "NSObject"), "the class SampleListVC is registered already"});
    cases.push_back({NativeClass("Orphan", "UIMissing"), "the superclass UIMissing of Orphan is not registered"});
    cases.push_back({NativeClass("HalfSource", "NSObject")
                         .adopt("SampleDataSource")
                         .method("numberOfRowsInSection:", &ListScreen::numberOfRowsInSection),
                     "HalfSource adopts SampleDataSource but does not answer its required cellFor:"});
    for (Case& c : cases) {
        EXPECT_EQ(raisedMessage([&] { registry.registerClass(std::move(c.nativeClass)); }), c.message);
    }
    // A duplicate export is rejected while the NativeClass is still being built, before any
    // registry sees it.
    EXPECT_THAT(raisedMessage([] { NativeClass("Twice", "NSObject").method("explode", &ListScreen::explode)
                                       .method("explode", &ListScreen::explode); }),
                HasSubstr("Twice exports explode twice"));

    // After seal, both classes and protocols are refused and the refused class is not added.
    // Classes registered earlier still dispatch: 1*10+1 gives 11.
    registry.seal();
    EXPECT_THAT(raisedMessage([&] { registry.registerClass(NativeClass("Late", "NSObject")); }),
                HasSubstr("registration closed"));
    EXPECT_THAT(raisedMessage([&] { registry.registerProtocol(NativeProtocol("LateProtocol")); }),
                HasSubstr("registration closed"));
    EXPECT_EQ(registry.lookup("Late"), nullptr);
    // What was registered keeps working.
    NativeRef list = registry.create("SampleListVC");
    EXPECT_EQ(registry.send(*list, "numberOfRowsInSection:", {1}).asInteger(), 11);
}

} // namespace
