/*
 * Drives an ArrayController and checks the objects it arranges and the indexes it selects under
 * filters, sorts, edits, removals and bindings. Most tests build a Fixture, which hands Spool
 * objects over as content and reads the arranged names back, so results are compared as lists of
 * names. Selection indexes count places in the arranged list, after filter and sort, while the
 * fixture's own vector stays in content order. The two orders part as soon as a sort descriptor is
 * set. Box is the model side of the one test that binds the controller's whole content.
 */
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::IndexSet;
using Foundation::Predicate;
using Foundation::SortDescriptor;

namespace QorPlatform::Foundation {
// Has to sit in the namespace of IndexSet, because the test library finds it by argument-dependent
// lookup when it prints a failed comparison.
void PrintTo(const IndexSet& s, std::ostream* os)
{
    for (uint64_t i : s.Indexes())
        *os << i << ' ';
}
} // namespace QorPlatform::Foundation

namespace {

// Both setters go through SetObserved, which tells observers of a change; the re-sort and
// selection proxy tests rely on that when they edit a spool directly.
class Spool : public Object {
    QOR_OBJECT(Spool, Object)
public:
    static void Describe(ClassBuilder<Spool>& c)
    {
        // These strings are the keys that the sort descriptors, predicates and key paths below
        // look up.
        c.Property("name", &Spool::Name, &Spool::SetName).Property("weight", &Spool::Weight, &Spool::SetWeight);
    }
    Spool() = default;
    Spool(std::string name, double weight) : m_name(std::move(name)), m_weight(weight) {}
    std::string Name() const { return m_name; }
    void SetName(std::string n) { Foundation::SetObserved(*this, "name", m_name, std::move(n)); }
    double Weight() const { return m_weight; }
    void SetWeight(double w) { Foundation::SetObserved(*this, "weight", m_weight, w); }

private:
    std::string m_name;
    double m_weight = 0;
};

// Holds its array as one Value, so an edit of the list arrives as a replacement of the whole
// property.
class Box : public Object {
    QOR_OBJECT(Box, Object)
public:
    static void Describe(ClassBuilder<Box>& c) { c.Property("spools", &Box::Spools, &Box::SetSpools); }
    Value Spools() const { return m_spools; }
    void SetSpools(Value v) { Foundation::SetObserved(*this, "spools", m_spools, std::move(v)); }

private:
    Value m_spools;
};

struct Fixture {
    // Shares the objects with the controller, so a test can change an element after it has become
    // content.
    std::vector<std::shared_ptr<Spool>> spools;
    std::shared_ptr<ArrayController> controller = std::make_shared<ArrayController>();

    explicit Fixture(std::initializer_list<std::pair<const char*, double>> items)
    {
        ValueArray content;
        for (const auto& [name, weight] : items) {
            spools.push_back(std::make_shared<Spool>(name, weight));
            content.push_back(Value(spools.back()));
        }
        controller->SetContent(Value(content));
    }
    std::vector<std::string> Arranged() const
    {
        std::vector<std::string> out;
        for (const Value& v : controller->ArrangedObjects())
            out.push_back(v.As<Spool>()->Name());
        return out;
    }
};

TEST(ArrayController, FiltersAndSortsIntoArrangedObjects)
{
    Fixture f{{"Rosé", 40}, {"red", 30}, {"Blue", 40}, {"rose", 60}};
    EXPECT_EQ(f.Arranged(), (std::vector<std::string>{"Rosé", "red", "Blue", "rose"}));
    // Weight falls first, then names rise without regard to case: 60 puts rose ahead, the two at
    // 40 order as Blue, Rosé, and red at 30 comes last.
    f.controller->SetSortDescriptors({{"weight", false}, {"name", true, Foundation::SortComparison::CaseInsensitive}});
    EXPECT_EQ(f.Arranged(), (std::vector<std::string>{"rose", "Blue", "Rosé", "red"}));
    // The c and d flags ignore case and accents, so ROSE matches both rose and Rosé; the order
    // still comes from the sort descriptors.
    f.controller->SetFilterPredicate(Predicate::WithFormat("%K contains[cd] %@", {Value("name"), Value("ROSE")}));
    EXPECT_EQ(f.Arranged(), (std::vector<std::string>{"rose", "Rosé"}));
    f.controller->SetFilterPredicate(nullptr);
    EXPECT_EQ(f.controller->ArrangedObjects().size(), 4u);
}

TEST(ArrayController, SelectionRulesUnderEachFlag)
{
    // With preservation the selected objects are followed: b and d at 1 and 3 move to 0 and 1 once
    // a and c are filtered out. Without it the numbers stay: of 1 and 3 only 1 fits a list of
    // three, and it now means d.
    struct Case {
        bool avoidsEmpty, preserves;
        IndexSet before;
        const char* filter;
        IndexSet expected;
    };
    // Arranged: a b c d e; the filter keeps some of them.
    const Case cases[] = {
        {true, true, IndexSet{1, 3}, "name IN {'b', 'd', 'e'}", IndexSet{0, 1}},
        {true, true, IndexSet{0}, "name IN {'d', 'e'}", IndexSet{0}},        // gone: nearest kept index
        {true, true, IndexSet{4}, "name IN {'a', 'b'}", IndexSet{1}},        // clipped to the last
        {false, true, IndexSet{0}, "name IN {'d', 'e'}", IndexSet()},
        {true, false, IndexSet{1, 3}, "name IN {'b', 'd', 'e'}", IndexSet{1}}, // indexes kept where they fit
        {false, false, IndexSet{3, 4}, "name IN {'a', 'b', 'c', 'd'}", IndexSet{3}},
        {true, true, IndexSet{2}, "FALSEPREDICATE", IndexSet()},
    };
    for (const Case& c : cases) {
        Fixture f{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}};
        f.controller->SetAvoidsEmptySelection(c.avoidsEmpty);
        f.controller->SetPreservesSelection(c.preserves);
        f.controller->SetSelectionIndexes(c.before);
        // Set last, since the flags and the earlier selection must be in place when the filter
        // rearranges the list. When nothing passes, the selection is empty even if empty
        // selections are avoided.
        f.controller->SetFilterPredicate(Predicate::WithFormat(c.filter));
        EXPECT_EQ(f.controller->SelectionIndexes().Indexes(), c.expected.Indexes()) << c.filter;
    }
}

TEST(ArrayController, AvoidsEmptyAndIgnoresIndexesOutOfRange)
{
    std::vector<std::string> logs;
    // The sink refers to a local vector, so it has to be taken out again before this test returns.
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    Fixture f{{"a", 1}, {"b", 2}};
    EXPECT_EQ(f.controller->SelectionIndexes(), IndexSet{0}); // avoids empty from the start
    // False means the change was refused; the selection stays at index 0.
    EXPECT_FALSE(f.controller->SetSelectionIndexes(IndexSet()));
    EXPECT_EQ(f.controller->SelectionIndexes(), IndexSet{0});
    // Of 1 and 7 only 1 exists among two objects, so 7 is dropped with one log line and the call
    // still succeeds.
    EXPECT_TRUE(f.controller->SetSelectionIndexes(IndexSet{1, 7}));
    EXPECT_EQ(f.controller->SelectionIndexes(), IndexSet{1});
    EXPECT_EQ(logs.size(), 1u);
    f.controller->SetAvoidsEmptySelection(false);
    EXPECT_TRUE(f.controller->SetSelectionIndexes(IndexSet()));
    // Nothing is selected any more, so there is nothing to remove.
    EXPECT_FALSE(f.controller->CanRemove());
    Foundation::SetLogSinkForTesting(nullptr);
}

TEST(ArrayController, InsertionSelectsAndClearsTheFilterAndRemovalKeepsASelection)
{
    Fixture f{{"a", 1}, {"b", 2}, {"c", 3}};
    f.controller->SetFilterPredicate(Predicate::WithFormat("weight > 1"));
    auto added = std::make_shared<Spool>("new", 0);
    // The filter shows only b and c and would hide an object of weight 0. Inserting clears it, and
    // index 1 then counts in the full list, giving a, new, b, c.
    f.controller->InsertObjectAtArrangedObjectIndex(Value(added), 1);
    EXPECT_EQ(f.controller->FilterPredicate(), nullptr);
    EXPECT_EQ(f.Arranged(), (std::vector<std::string>{"a", "new", "b", "c"}));
    EXPECT_EQ(f.controller->SelectionIndexes(), IndexSet{1});
    f.controller->SetSelectionIndexes(IndexSet{2, 3});
    // Takes out b and c at 2 and 3; neither index survives, so the selection falls back to 1, the
    // last one left.
    f.controller->Remove();
    EXPECT_EQ(f.Arranged(), (std::vector<std::string>{"a", "new"}));
    EXPECT_EQ(f.controller->SelectionIndexes(), IndexSet{1});
    EXPECT_TRUE(f.controller->CanAdd());
    f.controller->SetEditable(false);
    EXPECT_FALSE(f.controller->CanAdd());
    // Asks by selector name, and gets false although an object is still selected, because the
    // controller is no longer editable.
    EXPECT_FALSE(f.controller->Perform(Foundation::Sel("validate_remove:"), {}).AsBool());
}

TEST(ArrayController, ContentBindingCarriesEditsBothWays)
{
    auto box = std::make_shared<Box>();
    box->SetSpools(Value(ValueArray{Value(std::make_shared<Spool>("x", 1))}));
    auto controller = std::make_shared<ArrayController>();
    Bind(controller, "contentArray", box, "spools");
    EXPECT_EQ(controller->ArrangedObjects().size(), 1u);
    controller->AddObject(Value(std::make_shared<Spool>("y", 2)));
    // Stops the test here if no array came back, as the next line dereferences the pointer.
    ASSERT_NE(box->Spools().Array(), nullptr);
    EXPECT_EQ(box->Spools().Array()->size(), 2u);
    // The other direction: emptying the model's array empties the arranged list, and with it the
    // selection.
    box->SetSpools(Value(ValueArray{}));
    EXPECT_TRUE(controller->ArrangedObjects().empty());
    EXPECT_TRUE(controller->SelectionIndexes().Empty());
}

TEST(ArrayController, ChangedElementReSortsWhenRearrangingAutomatically)
{
    Fixture f{{"b", 1}, {"c", 2}, {"a", 3}};
    f.controller->SetAutomaticallyRearrangesObjects(true);
    f.controller->SetSortDescriptors({{"name", true}});
    f.controller->SetSelectionIndexes(IndexSet{0}); // "a"
    // Names arrange as a, b, c, so index 0 is the third spool. Renamed to z it sorts last, and the
    // selection moves with it to 2.
    f.spools[2]->SetName("z");
    EXPECT_EQ(f.Arranged(), (std::vector<std::string>{"b", "c", "z"}));
    EXPECT_EQ(f.controller->SelectionIndexes(), IndexSet{2}); // still the same spool
}

TEST(ArrayController, SelectionProxyAnswersMarkersAsPlaceholders)
{
    Fixture f{{"a", 1}, {"b", 1}, {"c", 2}};
    auto field = std::make_shared<TextField>();
    BindingOptions options;
    options.multipleValuesPlaceholder = Value("Multiple");
    options.noSelectionPlaceholder = Value("None");
    Bind(field, "value", f.controller, "selection.weight", options);
    EXPECT_EQ(field->ObjectValue(), Value(1.0));
    // Weights 1 and 2 differ, so the proxy has no single value and the field shows the
    // placeholder.
    f.controller->SetSelectionIndexes(IndexSet{0, 2});
    EXPECT_EQ(field->ObjectValue(), Value("Multiple"));
    // Both weigh 1, so the shared value comes back.
    f.controller->SetSelectionIndexes(IndexSet{0, 1});
    EXPECT_EQ(field->ObjectValue(), Value(1.0));
    f.spools[1]->SetWeight(5); // an edit of a selected object shows
    EXPECT_EQ(field->ObjectValue(), Value("Multiple"));
    // Needed first, or the empty selection on the next line would be refused.
    f.controller->SetAvoidsEmptySelection(false);
    f.controller->SetSelectionIndexes(IndexSet());
    EXPECT_EQ(field->ObjectValue(), Value("None"));
    // Read directly, the proxy answers the marker itself; turning it into placeholder text belongs
    // to the binding.
    EXPECT_EQ(f.controller->Selection()->ValueForKey("weight"), NoSelectionMarker());
    f.controller->SetSelectionIndexes(IndexSet{0});
    // Spool describes no such key, which is told apart from having no selection.
    EXPECT_EQ(f.controller->Selection()->ValueForKey("colour"), NotApplicableMarker());
    f.controller->SetSelectionIndexes(IndexSet{0, 2});
    // Writing through the proxy sets every selected object, after which the two agree and the
    // field shows the number.
    f.controller->Selection()->SetValueForKey(Value(9.0), "weight");
    EXPECT_EQ(f.spools[0]->Weight(), 9.0);
    EXPECT_EQ(f.spools[2]->Weight(), 9.0);
    EXPECT_EQ(field->ObjectValue(), Value(9.0));
}

} // namespace
