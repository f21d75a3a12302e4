// The two effect records with a second thread, the effect icons and the colour data view.
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4Values/ColourEffect.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace Foundation = QorPlatform::Foundation;
using namespace QorSoftware::Qh4;

namespace {

// The code becomes the serial number, which the tests use to tell threads apart; red changes the
// colour alone.
CEmbThread Plain(const std::string& code, uint8_t red = 10)
{
    return MakeEmbThread(red, 20, 30, 40, MaterialType::Rayon, "Maker", code, "Name");
}

// The thread comes by value and the effect is copied to the heap, so the caller's objects stay as
// they were.
template <class E> CEmbThread WithEffect(CEmbThread t, const E& effect)
{
    t.colourEffect = std::make_shared<E>(effect);
    return t;
}

// An effect of a kind without an icon, as cording and ribbon are.
class OtherEffect : public IColourEffect {
public:
    ColourEffectType Type() const override { return ColourEffectType(9); }
    std::unique_ptr<IColourEffect> Clone() const override { return std::make_unique<OtherEffect>(); }
    // Compares the kind only and ignores the thread comparison, as this effect has no second
    // thread.
    bool Equals(const IColourEffect& o, const ThreadsEqualFn&) const override { return o.Type() == Type(); }
};

// Effects with a second thread get the thread comparison from outside, and this is the one used
// wherever a real comparison is wanted.
const ThreadsEqualFn kSimple = [](const CEmbThread& a, const CEmbThread& b) { return Equal_Simple(a, b, true); };

} // namespace

// Equality needs the same kind, the same width and equal second threads. The member and the static
// form of Equals are checked side by side because both must follow these rules.
TEST(SecondThreadEffects, TypesEqualityAndTheSecondThread)
{
    CE_TwinNeedle a, b;
    // Only the widths differ at first, 20 against 25, so the first two results depend on the width
    // alone. Later the widths match and the serial numbers 7 and 8 differ.
    a.width = 20;
    b.width = 25;
    a.secondThread = b.secondThread = Plain("7");
    EXPECT_EQ(int(a.Type()), 1);
    EXPECT_FALSE(a.Equals(b, kSimple));
    EXPECT_FALSE(CE_TwinNeedle::Equals(a, b, kSimple));
    b.width = 20;
    EXPECT_TRUE(a.Equals(b, kSimple));
    EXPECT_TRUE(CE_TwinNeedle::Equals(a, b, kSimple));
    b.secondThread = Plain("8");
    EXPECT_FALSE(CE_TwinNeedle::Equals(a, b, kSimple));
    // Calling an empty std::function throws bad_function_call. That it throws even for a compared
    // with itself shows that there is no shortcut for identical objects.
    EXPECT_THROW(CE_TwinNeedle::Equals(a, a, ThreadsEqualFn()), std::bad_function_call);
    EXPECT_THROW(a.Equals(a, ThreadsEqualFn()), std::bad_function_call);
    const auto clone = a.Clone();
    EXPECT_TRUE(clone->Equals(a, kSimple));

    CE_DualNeedle d, e;
    EXPECT_EQ(int(d.Type()), 2);
    d.SetSecondThread(Plain("1"));
    e.SetSecondThread(Plain("1"));
    EXPECT_TRUE(d.Equals(e, kSimple));
    // A dual needle never equals a twin needle, though both carry a second thread.
    EXPECT_FALSE(d.Equals(a, kSimple));
    EXPECT_THROW(d.Equals(e, ThreadsEqualFn()), std::bad_function_call);

    CE_PuffyFoam foam;
    foam.height = 30;
    CE_TwinNeedle twin;
    // SetSecondThread strips the effect from the thread it is given and keeps the rest, here
    // serial number 2. Effects therefore cannot nest through this setter.
    twin.SetSecondThread(WithEffect(Plain("2"), foam));
    EXPECT_FALSE(twin.secondThread.colourEffect);
    EXPECT_EQ(twin.secondThread.serialNumber, "2");
    CE_DualNeedle dual;
    dual.SetSecondThread(WithEffect(Plain("3"), foam));
    EXPECT_FALSE(dual.secondThread.colourEffect);
}

TEST(EffectIcons, EachEffectHasItsIconCachedOnce)
{
    // Pairs each effect with the function that returns its icon, so the lookup by thread can be
    // compared with the direct call.
    struct Case {
        std::shared_ptr<IColourEffect> effect;
        std::shared_ptr<QorPlatform::Graphics::Image> (*icon)();
    };
    const Case cases[] = {{std::make_shared<CE_TwinNeedle>(), &qorCeTwinNeedle},
                          {std::make_shared<CE_DualNeedle>(), &qorCeDualThread},
                          {std::make_shared<CE_FeltingNeedle>(), &qorCeFeltingNeedle},
                          {std::make_shared<CE_PuffyFoam>(), &qorCePuffyFoam},
                          {std::make_shared<CE_WingNeedle>(), &qorCeWingNeedle},
                          {std::make_shared<CE_CutworkNeedle>(), &qorCeCutworkNeedle}};
    for (const Case& c : cases) {
        CEmbThread t = Plain("1");
        t.colourEffect = c.effect;
        const auto icon = qorCeForThread(&t);
        ASSERT_TRUE(icon);
        // Compares pointers, not pictures: both ways must lead to the same cached image.
        EXPECT_EQ(icon, c.icon());
        EXPECT_TRUE(qorCeIconHasPicture(icon.get()));
        EXPECT_EQ(icon->Size().width, 32);
    }
    const CEmbThread none = Plain("1");
    // No effect, no thread and an effect of an unknown kind all give null, unlike a missing
    // picture, which gives an image without content.
    EXPECT_FALSE(qorCeForThread(&none));
    EXPECT_FALSE(qorCeForThread(nullptr));
    CEmbThread other = Plain("1");
    other.colourEffect = std::make_shared<OtherEffect>();
    EXPECT_FALSE(qorCeForThread(&other));

    // A missing picture is an empty image, kept: it is not looked for again.
    const auto missing = qorCeMakeOrCacheWithName("test-missing", "NoSuchIcon");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(qorCeIconHasPicture(missing.get()));
    // This call names another picture under the same first argument and still gets the old image,
    // so the first argument alone is the cache key.
    EXPECT_EQ(qorCeMakeOrCacheWithName("test-missing", "qorCeTwinNeedle"), missing);

    // From many threads at once, one image per name.
    std::vector<std::shared_ptr<QorPlatform::Graphics::Image>> seen(8);
    // Each worker writes its own element of a vector that already has its full size, so the
    // results need no lock.
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < seen.size(); ++i)
        workers.emplace_back([&seen, i] { seen[i] = qorCeMakeOrCacheWithName("test-threads", "qorCeWingNeedle"); });
    // All workers must be joined before seen is read; a std::thread destroyed while joinable would
    // also end the program.
    for (auto& w : workers)
        w.join();
    for (const auto& s : seen)
        EXPECT_EQ(s, seen.front());

    const auto alert = qorSystemAlertIcon();
    ASSERT_TRUE(alert);
    // The alert icon is made anew on each call. The first one is still held here, so the second
    // cannot reuse its address.
    EXPECT_NE(alert, qorSystemAlertIcon());
}

// The icon is scaled to fit the cell, then the thread gets what is left beside a gap of 5. For a
// 100 x 20 cell, a 64 x 32 icon shrinks to 40 x 20, leaving 100 - 40 - 5 = 55 for the thread.
TEST(ColorDataView, FlatPictureGeometryOfASwatchWithItsIcon)
{
    struct Case {
        double w, h, iconW, iconH;
        double threadW, iconX, fittedW, fittedH;
    };
    const Case cases[] = {
        {120, 25, 32, 32, 90, 95, 25, 25},  // square icon: H x H at the right, W - H - 5 for the thread
        {60, 40, 32, 32, 15, 20, 40, 40},
        {100, 20, 64, 32, 55, 60, 40, 20},  // a wide icon keeps its proportions
        {20, 50, 32, 32, -1, 5, 20, 20},    // narrow: no room left for the thread picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const auto layout = ColorDataFlatLayoutFor(c.w, c.h, c.iconW, c.iconH);
        EXPECT_EQ(layout.thread.origin.x, 0);
        EXPECT_EQ(layout.thread.size.height, c.h);
        // In the 20 x 50 cell the icon is limited by the width and takes 20, so 20 - 20 - 5 falls
        // below zero. The width is held at 0 and the icon starts at 5.
        EXPECT_EQ(layout.thread.size.width, std::max(0.0, c.threadW));
        EXPECT_EQ(layout.icon.origin.x, std::max(0.0, c.threadW) + 5);
        EXPECT_EQ(layout.icon.origin.y, 0);
        EXPECT_EQ(layout.icon.size.width, c.fittedW);
        EXPECT_EQ(layout.icon.size.height, c.fittedH);
        (void)c.iconX;
    }
}

namespace {

using ColorDataViewTest = QorPlatform::AppKit::Headless::HeadlessTest;

// The holder of a bound thread.
class Holder : public Foundation::Object {
    QOR_OBJECT(Holder, Foundation::Object)
public:
    // Registers "thread" as an observable property. Writes through SetValueForKey reach the setter
    // and its SetObserved call, while assigning the value field directly bypasses both.
    static void Describe(Foundation::ClassBuilder<Holder>& c)
    {
        c.Property("thread", [](const Holder& h) { return h.value; },
                   [](Holder& h, const Foundation::Value& v) { Foundation::SetObserved(h, "thread", h.value, v); });
    }
    Foundation::Value value;
};

} // namespace

// The sample design needs both sides above 50: 51 x 51 shows it, while 50 x 80 and 80 x 50 get the
// flat picture, each having one side of exactly 50.
TEST_F(ColorDataViewTest, SmallCellsShowTheFlatPictureLargeOnesTheSampleDesign)
{
    struct Case {
        double w, h;
        bool design;
    };
    for (const Case& c : {Case{50, 80, false}, Case{51, 51, true}, Case{80, 50, false}, Case{200, 200, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        auto view = Foundation::Make<QorColorDataView>(Foundation::MakeRect(0, 0, c.w, c.h));
        ASSERT_TRUE(view->getPreviewDesign()) << "the library's sample design";
        const CEmbThread thread = Plain("77", 200);
        view->setEmbThread(thread);
        EXPECT_EQ(view->showsPreviewDesign(), c.design);
        ASSERT_TRUE(view->Image());
        if (!c.design) {
            // The flat picture is drawn at the size of the cell, so it needs no scaling.
            EXPECT_EQ(view->Image()->Size().width, c.w);
            EXPECT_EQ(view->Image()->Size().height, c.h);
        }
        EXPECT_EQ(view->ToolTip(), tooltipStringFromEmbThread(&thread));
        EXPECT_EQ(view->embThread().serialNumber, "77");
        // The sample design is sewn in the thread.
        EXPECT_EQ(view->getPreviewDesign()->GetColour(0).serialNumber, c.design ? "77" : view->getPreviewDesign()->GetColour(0).serialNumber);
    }
}

TEST_F(ColorDataViewTest, ATruncatedOrForeignSampleDesignGivesNoDesign)
{
    CE_WingNeedle wing;
    QorSoftware::CSimpleDesign design;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ThreadPreviewDesignFromBytes(nullptr, 0));
    const std::string foreign = "#PES0001 not a vp3 file at all";
    // Text with another format's signature has to be turned away although it is not empty.
    EXPECT_FALSE(ThreadPreviewDesignFromBytes(reinterpret_cast<const uint8_t*>(foreign.data()), foreign.size()));
    // The library's own file cut short at several places.
    auto view = Foundation::Make<QorColorDataView>(Foundation::MakeRect(0, 0, 60, 60));
    ASSERT_TRUE(view->getPreviewDesign());
    QorSoftware::Vp3Lib::CVP3ReadWrite writer;
    QorSoftware::CSimpleDesign legacy;
    // The sample design is converted and written out as VP3 bytes, which gives the test a valid
    // file to cut without needing one on disk.
    QorSoftware::Qh4::Convert_EmbSubDesignToIDesign(*view->getPreviewDesign(), legacy);
    // Stops the test if writing fails: with an empty buffer, bytes.size() - 1 below would wrap
    // round to a huge length.
    ASSERT_EQ(writer.WriteToBytes(QorSoftware::Vp3Lib::CDesignHolder(static_cast<const QorSoftware::IDesign&>(legacy)), bytes,
                                  QorSoftware::PointI{0, 0}, true),
              0u);
    // The uncut bytes must load first; only then can the failures below be put down to the cuts.
    EXPECT_TRUE(ThreadPreviewDesignFromBytes(bytes.data(), bytes.size()));
    // The last cut removes a single byte, so even a nearly complete file must give no design
    // instead of a partial one.
    for (std::size_t cut : {std::size_t(1), std::size_t(10), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(ThreadPreviewDesignFromBytes(bytes.data(), cut)) << cut;
    (void)wing;
    (void)design;
}

TEST_F(ColorDataViewTest, TheValueBindingShowsNSQorEmbThreadsOnly)
{
    auto holder = Foundation::Make<Holder>();
    auto view = Foundation::Make<QorColorDataView>(Foundation::MakeRect(0, 0, 40, 20));
    holder->value = Foundation::Value("not a thread");
    view->bind("value", holder, "thread");
    EXPECT_FALSE(view->Image());
    // Direct assignment tells no observer, so the view has to be bound again to pick up the new
    // value.
    holder->value = Foundation::Value(NSQorEmbThread::fromEmbThread(Plain("5")));
    view->bind("value", holder, "thread");
    ASSERT_TRUE(view->Image());
    EXPECT_EQ(view->embThread().serialNumber, "5");
    // This write goes through the property, so the view follows without a new bind.
    holder->SetValueForKey(Foundation::Value(NSQorEmbThread::fromEmbThread(Plain("6"))), "thread");
    EXPECT_EQ(view->embThread().serialNumber, "6");
    // A value of the wrong type arriving later resets the view to the zero thread instead of
    // leaving thread 6 on show.
    holder->SetValueForKey(Foundation::Value("gone"), "thread");
    EXPECT_EQ(view->embThread().serialNumber, NSQorEmbThread::ZeroThread().serialNumber);
    // After unbinding, the change to 9 must no longer reach the view.
    view->unbindValue();
    holder->SetValueForKey(Foundation::Value(NSQorEmbThread::fromEmbThread(Plain("9"))), "thread");
    EXPECT_NE(view->embThread().serialNumber, "9");
}
