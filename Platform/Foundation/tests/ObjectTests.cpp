/*
 * Checks the object model through one small class, Shape: lookup by class and selector name,
 * access by key path, observation of keys, notifications and value transformers. Setters announce
 * their changes, observers are called during the setter, and the returned tokens decide how long
 * an observation lasts. Most tests therefore collect what the callbacks saw in a local list and
 * compare it, order included, with the expected sequence.
 */
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

namespace {

// The sample object of these tests: two numbers, a product computed from them and a link to
// another Shape, which is enough for key paths, dependent keys and changing links.
class Shape : public Object {
    QOR_OBJECT(Shape, Object)
public:
    static void Describe(ClassBuilder<Shape>& c)
    {
        // Only "area" is given no setter, so setting it by key throws. Its dependent keys make a
        // change of width or height count as a change of area.
        c.Property("width", &Shape::Width, &Shape::SetWidth)
            .Property("height", &Shape::Height, &Shape::SetHeight)
            .Property("area", &Shape::Area)
            .Property("child", &Shape::Child, &Shape::SetChild)
            .DependentKeys("area", {"width", "height"})
            .Action("grow:", &Shape::Grow);
    }
    double Width() const { return m_width; }
    void SetWidth(double w) { SetObserved(*this, "width", m_width, w); }
    double Height() const { return m_height; }
    void SetHeight(double h) { SetObserved(*this, "height", m_height, h); }
    double Area() const { return m_width * m_height; }
    std::shared_ptr<Shape> Child() const { return m_child; }
    void SetChild(std::shared_ptr<Shape> c) { SetObserved(*this, "child", m_child, std::move(c)); }
    // Goes through SetWidth, so observers of width and area hear of it; the sender argument is
    // ignored.
    void Grow(const std::shared_ptr<Object>&) { SetWidth(m_width + 1); }
    // Called when nil is set on a key that holds a number. It sets the same key again with 0.0,
    // which is no longer nil and so does not come back here.
    void SetNilValueForKey(const std::string& key) override { SetValueForKey(Value(0.0), key); }

private:
    double m_width = 1, m_height = 1;
    std::shared_ptr<Shape> m_child;
};

} // namespace

TEST(ClassTable, DescribesNamesSelectorsAndKinds)
{
    auto s = Make<Shape>();
    EXPECT_EQ(s->Class().Name(), "Shape");
    EXPECT_TRUE(s->IsKindOf<Object>());
    EXPECT_EQ(ClassInfo::Named("Shape"), &Shape::StaticClass());
    EXPECT_TRUE(s->RespondsTo(Sel("grow:")));
    EXPECT_FALSE(s->RespondsTo(Sel("shrink:")));
    // The second name is put together at run time, so the two can be equal only by content and not
    // by sharing one literal.
    EXPECT_EQ(Sel("grow:"), Sel(std::string("gr") + "ow:"));
    s->Perform(Sel("grow:"));
    // Width starts at 1, and performing grow: once adds 1.
    EXPECT_EQ(s->Width(), 2);
    EXPECT_THROW(s->Perform(Sel("shrink:")), ObjectError);
    EXPECT_TRUE(std::dynamic_pointer_cast<Shape>(Shape::StaticClass().MakeInstance()));
}

TEST(KeyValueCoding, WalksKeyPathsAndRaisesOnUnknownKeys)
{
    auto s = Make<Shape>();
    s->SetChild(Make<Shape>());
    // The path starts at s itself, steps to its child and sets width there, turning the integer 7
    // into a double. The child's area is then 7 times its height of 1.
    s->SetValueForKeyPath(Value(7), "self.child.width");
    EXPECT_EQ(s->Child()->Width(), 7);
    EXPECT_EQ(s->ValueForKeyPath("child.area").AsDouble(), 7);
    EXPECT_THROW(s->ValueForKey("depth"), ObjectError);
    EXPECT_THROW(s->SetValueForKey(Value(1), "area"), ObjectError);
    s->SetValueForKey(Value(), "width"); // nil into a number: SetNilValueForKey
    EXPECT_EQ(s->Width(), 0);
    auto d = Make<DictionaryObject>();
    d->SetValueForKey(Value(ValueDictionary{{"k", Value(5)}}), "values");
    EXPECT_EQ(d->ValueForKeyPath("values.k").AsInteger(), 5);
    // A key absent from a dictionary value reads as nil, whereas an unknown key of a Shape throws.
    EXPECT_TRUE(d->ValueForKeyPath("values.missing").IsNil());
}

// The dictionary is a value and not an observable object, so a change inside it has to be seen as
// a change of "values" on its owner.
TEST(KeyValueCoding, AKeyOfADictionaryValueIsSetThroughTheKeyItCameFrom)
{
    auto d = Make<DictionaryObject>();
    d->SetValueForKey(Value(ValueDictionary{{"k", Value(5)}}), "values");
    int notices = 0;
    auto t = Observe(d, "values", kObserveNew, [&](const ObservedChange&) { ++notices; });
    d->SetValueForKeyPath(Value(6), "values.k");
    d->SetValueForKeyPath(Value("new"), "self.values.other");
    EXPECT_EQ(d->ValueForKeyPath("values.k").AsInteger(), 6);
    EXPECT_EQ(d->ValueForKeyPath("values.other").AsString(), "new");
    // One notice for each of the two sets, the replaced "k" and the added "other"; the second set
    // left "k" at 6.
    EXPECT_EQ(notices, 2);
    // A value that is neither an object nor a dictionary still cannot take a key.
    d->SetValueForKey(Value(1), "number");
    EXPECT_THROW(d->SetValueForKeyPath(Value(2), "number.k"), ObjectError);
}

// With all four options on, every kind of report for one key can be read off a single list.
TEST(KeyValueObserving, ReportsOldNewPriorAndDependentKeys)
{
    auto s = Make<Shape>();
    std::vector<std::string> seen;
    auto t = Observe(s, "area", kObserveNew | kObserveOld | kObservePrior | kObserveInitial, [&](const ObservedChange& c) {
        seen.push_back((c.isPrior ? "prior " : "") + c.oldValue.AsString() + "->" + c.newValue.AsString());
    });
    s->SetWidth(3);
    s->SetHeight(2);
    // The first entry is the initial report, without an old value. Width 3 then gives a prior
    // report without a new value, followed by 1->3; height 2 does the same from 3 to 6.
    EXPECT_EQ(seen, (std::vector<std::string>{"->1", "prior 1->", "1->3", "prior 3->", "3->6"}));
    EXPECT_THROW(Observe(s, "nothing", 0, [](const ObservedChange&) {}), ObjectError);
    s->SetChild(Make<Shape>());
    // The child is set first so that the path can be followed to its last key, which is the
    // unknown one.
    EXPECT_THROW(Observe(s, "child.nothing", 0, [](const ObservedChange&) {}), ObjectError);
}

TEST(KeyValueObserving, FollowsALinkThatChanges)
{
    auto root = Make<Shape>();
    auto a = Make<Shape>(), b = Make<Shape>();
    root->SetChild(a);
    std::vector<double> seen;
    auto t = Observe(root, "self.child.width", kObserveNew, [&](const ObservedChange& c) { seen.push_back(c.newValue.AsDouble()); });
    a->SetWidth(2);
    // Nothing is reported here, since b is not yet part of the path.
    b->SetWidth(9);
    root->SetChild(b); // the middle link: now b is watched, a is not
    a->SetWidth(4);
    b->SetWidth(5);
    // The 2 comes from a, the 9 is the width b already had when it was linked in, and the 5 is b's
    // own change. Setting a to 4 is missing because a had left the path.
    EXPECT_EQ(seen, (std::vector<double>{2, 9, 5}));
}

TEST(KeyValueObserving, EndsWithTheTokenOrTheObservedObject)
{
    auto s = Make<Shape>();
    int calls = 0;
    {
        auto t = Observe(s, "width", kObserveNew, [&](const ObservedChange&) { ++calls; });
        s->SetWidth(2);
    }
    s->SetWidth(3);
    EXPECT_EQ(calls, 1);
    auto t = Observe(s, "width", 0, [&](const ObservedChange&) { ++calls; });
    EXPECT_TRUE(t.IsActive());
    // This drops the last strong reference; the token does not keep the object alive and turns
    // inactive.
    s.reset();
    EXPECT_FALSE(t.IsActive());
    // An observer that throws is reported, and the setter completes.
    auto s2 = Make<Shape>();
    std::vector<std::string> reports;
    SetUncaughtExceptionHandler([&](const std::string& where, const std::string&) { reports.push_back(where); });
    auto t2 = Observe(s2, "width", 0, [](const ObservedChange&) { throw std::runtime_error("boom"); });
    s2->SetWidth(8);
    // The handler holds a reference to the local reports list, so it must be taken out before the
    // test returns.
    SetUncaughtExceptionHandler(nullptr);
    EXPECT_EQ(s2->Width(), 8);
    EXPECT_EQ(reports, std::vector<std::string>{"observer"});
}

TEST(NotificationCenter, DeliversInOrderFilteredByNameAndSender)
{
    NotificationCenter center;
    auto a = Make<Shape>(), b = Make<Shape>();
    std::vector<std::string> seen;
    auto t1 = center.AddObserver("N", nullptr, [&](const Notification&) { seen.push_back("any"); });
    auto t2 = center.AddObserver("N", a, [&](const Notification&) { seen.push_back("a"); });
    auto t3 = center.AddObserver("", nullptr, [&](const Notification& n) { seen.push_back("all " + n.name); });
    center.Post("N", b);
    center.Post("N", a);
    center.Post("M");
    t1.Cancel();
    a.reset(); // a sender that goes ends its registrations
    center.Post("N");
    // A null sender or an empty name matches everything. Posting N from b gives "any" and "all N";
    // from a it also gives "a" between them; M reaches the nameless observer alone, as does the
    // last N, after t1 was cancelled and a destroyed.
    EXPECT_EQ(seen, (std::vector<std::string>{"any", "all N", "any", "a", "all N", "all M", "all N"}));
}

TEST(ValueTransformer, FindsBuiltInsRegisteredAndClassNamedTransformers)
{
    EXPECT_EQ(ValueTransformer::ForName(kNegateBooleanTransformerName)->Transform(Value(true)), Value(false));
    EXPECT_EQ(ValueTransformer::ForName(kIsNilTransformerName)->Transform(Value()), Value(true));
    EXPECT_EQ(ValueTransformer::ForName(kIsNotNilTransformerName)->Transform(Value()), Value(false));
    // Registration makes the class findable by its name; the lookup below then creates an
    // instance, and later lookups return that same one.
    RegisterClass<NegateBooleanTransformer>();
    auto byClass = ValueTransformer::ForName("NegateBooleanTransformer");
    EXPECT_EQ(byClass, ValueTransformer::ForName("NegateBooleanTransformer")); // made once
    EXPECT_THROW(ValueTransformer::ForName("NoSuchTransformer"), ObjectError);
    // Shape is a class but not a transformer, so its name is refused like an unknown one.
    EXPECT_THROW(ValueTransformer::ForName("Shape"), ObjectError);
    EXPECT_THROW(ValueTransformer::ForName(kIsNilTransformerName)->ReverseTransform(Value()), ObjectError);
}

TEST(KeyValueObserving, TokensKeptByAnObserverEndWithIt)
{
    auto model = Make<Shape>();
    int calls = 0;
    {
        auto observer = Make<Object>();
        observer->Keep(std::make_shared<ObservationToken>(
            Observe(model, "width", kObserveNew, [&calls](const ObservedChange&) { ++calls; })));
        // Declared after observer, so it is destroyed first, and the token kept by observer
        // briefly outlives the center it came from.
        NotificationCenter center;
        observer->Keep(std::make_shared<NotificationCenter::Token>(
            center.AddObserver("N", nullptr, [&calls](const Notification&) { ++calls; })));
        model->SetWidth(2);
        EXPECT_EQ(calls, 1);
    }
    // The model is still alive, so the unchanged count shows that the observation ended with the
    // observer that kept its token.
    model->SetWidth(3);
    EXPECT_EQ(calls, 1);
}
