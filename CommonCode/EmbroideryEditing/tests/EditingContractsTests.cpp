/*
 * Pins down the behaviour that several small parts of the editing code promise their callers:
 * scaling by a dragged handle or by factors, localized strings, settings, unique ids, element
 * warnings and the recording draw context used by other tests. The scale tests pass a translation
 * and a scale that the operation updates in place, then check where the fixed point ends up. The
 * string and settings tests replace something shared by the whole process, so they put the default
 * back before they end.
 */
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::Maths::AffineTransform;

namespace {

AffineTransform Translation(float x, float y) { return AffineTransform{1, 0, 0, 1, x, y}; }
AffineTransform Scale(float x, float y) { return AffineTransform{x, 0, 0, y, 0, 0}; }

} // namespace

// The fixed point must stay where it was on screen while the handle follows the mouse. Each axis
// gets its own factor unless the drag is proportional, and the translation makes up for the
// movement that the new scale would cause.
TEST(ScaleOperation, HandleDragsKeepTheFixedPoint)
{
    struct Case {
        const char* what;
        PointI mouse;
        PointF fixed;
        PointI handle;
        bool proportional;
        RectI rect;
        AffineTransform translation, scale;
        AffineTransform expectedScale;
        PointF expectedPosition;
    };
    const RectI r100{0, 0, 100, 50};
    const RectI r200{-100, -50, 100, 50};
    // In "corner" the anchor lies at (400, 250), so the mouse spans 250 x 110 over a 200 x 100
    // rectangle, giving 1.25 and 1.1. Keeping the anchor still needs x = 400 + 125 = 525 and y =
    // 250 + 55 = 305. The proportional form takes the smaller 1.1 for both axes. In "corner onto
    // the anchor's line" the mouse is 1 left of the anchor, so x keeps its old scale while y
    // becomes 10 / 100.
    const Case cases[] = {
        {"double size", {200, 100}, {0, 0}, {100, 50}, false, r100, {}, {}, Scale(2, 2), {0, 0}},
        {"across the fixed point keeps x", {-10, 50}, {0, 0}, {100, 50}, false, r100, {}, {}, Scale(1, 1), {0, 0}},
        {"proportional, smaller product wins", {300, 100}, {0, 0}, {100, 50}, true, r100, {}, {}, Scale(2, 2), {0, 0}},
        // A corner drag of a design centred at (500, 300): anchor top-left, corner bottom-right.
        {"corner", {650, 360}, {-100, -50}, {100, 50}, false, r200, Translation(500, 300), {}, Scale(1.25f, 1.1f),
         {525, 305}},
        {"corner proportional", {650, 360}, {-100, -50}, {100, 50}, true, r200, Translation(500, 300), {},
         Scale(1.1f, 1.1f), {510, 305}},
        {"corner from the centre", {650, 360}, {0, 0}, {100, 50}, false, r200, Translation(500, 300), {},
         Scale(1.5f, 1.2f), {500, 300}},
        {"corner onto the anchor's line", {399, 260}, {-100, -50}, {100, 50}, false, r200, Translation(500, 300), {},
         Scale(1.0f, 0.1f), {500, 255}},
        {"zero-size rectangle keeps both", {900, 900}, {0, 0}, {0, 0}, false, RectI{}, Translation(5, 6),
         Scale(2, 3), Scale(2, 3), {5, 6}},
    };
    for (const auto& k : cases) {
        AffineTransform t = k.translation;
        AffineTransform s = k.scale;
        AdjustForScaleOperation(k.mouse, k.fixed, k.handle, k.proportional, k.rect, t, s, AffineTransform{});
        EXPECT_FLOAT_EQ(s.m0, k.expectedScale.m0) << k.what;
        EXPECT_FLOAT_EQ(s.m3, k.expectedScale.m3) << k.what;
        EXPECT_EQ(s.m1, 0.0f);
        EXPECT_EQ(s.m4, 0.0f);
        EXPECT_FLOAT_EQ(t.m4, k.expectedPosition.x) << k.what;
        EXPECT_FLOAT_EQ(t.m5, k.expectedPosition.y) << k.what;
    }
}

TEST(ScaleOperation, RotatedHandleDragPutsTheCornerUnderThePointer)
{
    // With the axes turned by 30 degrees, the mouse offset has to be measured along the element's
    // own axes. From the anchor at about (438.4, 206.7) to the mouse that is about 333.2 x 53.9,
    // so the factors are near 1.67 and 0.54.
    const float a = 30.0f * 3.14159265f / 180.0f;
    const AffineTransform rotation{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
    AffineTransform t = Translation(500, 300);
    AffineTransform s;
    const PointF anchor{-100, -50};
    // Scale comes first, then rotation, then translation. The lambda captures t and s by
    // reference, so calls after the adjustment use the new values.
    auto world = [&](PointF p) { return t.Apply(rotation.Apply(s.Apply(p))); };
    const PointF anchorBefore = world(anchor);
    AdjustForScaleOperation(PointI{700, 420}, anchor, PointI{100, 50}, false, RectI{-100, -50, 100, 50}, t, s,
                            rotation);
    const PointF anchorAfter = world(anchor);
    const PointF corner = world(PointF{100, 50});
    EXPECT_NEAR(anchorAfter.x, anchorBefore.x, 1e-3);
    EXPECT_NEAR(anchorAfter.y, anchorBefore.y, 1e-3);
    EXPECT_NEAR(corner.x, 700, 1e-2);
    EXPECT_NEAR(corner.y, 420, 1e-2);
}

TEST(ScaleOperation, FactorsKeepTheFixedPointOfARotatedElement)
{
    // Maps (x, y) to (-y, x), so the fixed point (30, 40) lands at (-40, 30) and, after the
    // translation, at (-30, 50).
    const AffineTransform quarter{0, 1, -1, 0, 0, 0};
    AffineTransform t = Translation(10, 20);
    AffineTransform s = Scale(1, 1);
    const PointF fixed{30, 40};
    const PointF before = t.Apply(quarter.Apply(s.Apply(fixed)));
    AdjustForScaleOperation(fixed, 2.0f, t, s, quarter);
    const PointF after = t.Apply(quarter.Apply(s.Apply(fixed)));
    EXPECT_EQ(s, Scale(2, 2));
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);

    // Factors multiply the scale already present: 2 * 0.5 = 1 and 2 * 3 = 6.
    AdjustForScaleOperation(fixed, 0.5f, 3.0f, t, s, quarter);
    EXPECT_EQ(s, Scale(1, 6));
    const PointF again = t.Apply(quarter.Apply(s.Apply(fixed)));
    EXPECT_FLOAT_EQ(again.x, before.x);
    EXPECT_FLOAT_EQ(again.y, before.y);
}

TEST(LocalizedString, BuiltInEnglishAndAnInstalledFactory)
{
    using QorSoftware::Localization::StringID;
    EXPECT_EQ(GetLocalizedString(StringID::CombineSelected), L"Combine Selected");
    EXPECT_EQ(GetLocalizedString(StringID::RevealGroups), L"Reveal Groups");
    EXPECT_EQ(GetLocalizedString(StringID(100000)), L"");
    // A factory that returns null gives empty text; it does not fall back to the built-in English.
    SetLocalizationFactory([] { return std::unique_ptr<QorSoftware::Localization::ILocalization>(); });
    EXPECT_EQ(GetLocalizedString(StringID::Group), L"");
    // An empty factory brings the built-in strings back, which also keeps this test from affecting
    // later ones.
    SetLocalizationFactory({});
    EXPECT_EQ(GetLocalizedString(StringID::Group), L"Group");
}

TEST(ConfigureSettings, DefaultsAndAnInstalledObject)
{
    {
        // The fake is installed only while this object lives, hence the inner block. The check
        // after the block must not see the value set inside it.
        QorTest::CFakeConfigureSettings::Installed fake;
        EXPECT_EQ(ConfigureSettings::get(), fake.settings);
        EXPECT_EQ(fake.settings->importThread(), 0);
        EXPECT_FALSE(fake.settings->resizeNotRescale());
        EXPECT_EQ(fake.settings->selectionMode(), ConfigureSettings::Replace);
        fake.settings->setResizeNotRescale(true);
        EXPECT_TRUE(ConfigureSettings::get()->resizeNotRescale());
    }
    EXPECT_FALSE(ConfigureSettings::get()->resizeNotRescale());
}

TEST(UniqueID, ConsecutiveAndUniqueAcrossThreads)
{
    const uint64_t first = GenerateUniqueID();
    // Holds only while no other thread draws ids, so it comes before the workers start.
    EXPECT_EQ(GenerateUniqueID(), first + 1);

    constexpr int threads = 8;
    constexpr int each = 20000;
    // Sized before the threads start, so the outer vector never reallocates and each worker writes
    // to its own entry without a lock.
    std::vector<std::vector<uint64_t>> ids(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&ids, t] {
            ids[t].reserve(each);
            for (int i = 0; i < each; ++i)
                ids[t].push_back(GenerateUniqueID());
        });
    for (auto& w : workers)
        w.join();
    std::vector<uint64_t> all;
    for (const auto& v : ids)
        all.insert(all.end(), v.begin(), v.end());
    // Sorting brings equal ids together, so one pass over neighbours finds a duplicate among all
    // 160000.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(CreateFinishedElementWarnings, AddKeepsEachValueOnceAscending)
{
    CreateFinishedElementWarnings a;
    a.Add(ECreateFinishedElementWarning(1));
    a.Add(ECreateFinishedElementWarning(0));
    CreateFinishedElementWarnings b;
    b.Add(ECreateFinishedElementWarning(1));
    // Merging brings in a value that is already present, and the next line merges an empty set;
    // neither may change the result.
    a.Add(b);
    a.Add(CreateFinishedElementWarnings{});
    const std::vector<ECreateFinishedElementWarning> expected{ECreateFinishedElementWarning(0),
                                                              ECreateFinishedElementWarning(1)};
    EXPECT_EQ(std::vector<ECreateFinishedElementWarning>(a.Values().begin(), a.Values().end()), expected);
    EXPECT_TRUE(CreateFinishedElementWarnings{}.Empty());
}

TEST(RecordingDrawContext, RecordsCallsAndCanFailBitmaps)
{
    QorTest::CRecordingDrawContext dc;
    QorSoftware::Qh4::CEmbSubDesign design;
    auto image = dc.GenerateDesignBitmap(design, 30.0f, AffineTransform{});
    ASSERT_NE(image, nullptr);
    dc.DrawDesignBitmap(AffineTransform{}, *image);
    // A failed bitmap returns null but is still recorded, so the call list below has three
    // entries.
    dc.failBitmaps = true;
    EXPECT_EQ(dc.GenerateDesignBitmap(design, 0.0f, AffineTransform{}), nullptr);
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "DrawDesignBitmap", "GenerateDesignBitmap"}));
    // The drawn image is recorded with the same identity as the generated one, which lets tests
    // match a draw to the bitmap it used.
    EXPECT_EQ(dc.calls[1].image, dc.calls[0].image);
    EXPECT_EQ(dc.calls[0].numbers, std::vector<float>{30.0f});
}
