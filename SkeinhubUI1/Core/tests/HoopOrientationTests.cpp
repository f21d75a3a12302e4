/*
 * Checks how hoops and designs are turned and divided for a hoop's orientation: the two rotation
 * rules, the lookup of a hoop's type in a list, the splitting of designs over a multipart hoop,
 * and the VP3 turn. Hoops are looked up in a small JSON catalogue held in memory, and designs are
 * synthetic runs or boxes of stitches, so each expected count or rectangle can be worked out by
 * hand. Coordinates are in tenths of a millimetre with the origin at the hoop's centre. The split
 * tests compare output designs with their inputs, while the VP3 test compares the same objects
 * before and after the call.
 */
#include "SkeinhubUI1/Core/HoopOrientation.h"

#include "Databases/HoopCatalogue.h"
#include "Hoops/HoopDatabase.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "StitchFormatsExport/ExportProcessing.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::ObjC;
using QorPlatform::Foundation::Value;

// "TwoField" is sewn in two parts meeting in a band 20 mm high across the middle.
const char* const kHoops = R"({
 "Small": {"nameMm": "100 x 100 mm", "nameInch": "4 x 4 in", "type": "Standard", "naturalWidth": "1000", "naturalHeight": "1000"},
 "Tall": {"nameMm": "100 x 170 mm", "nameInch": "4 x 7 in", "type": "Standard", "naturalWidth": "1000", "naturalHeight": "1700"},
 "TwoField": {"nameMm": "200 x 300 mm", "nameInch": "8 x 12 in", "type": "Multipart",
              "naturalWidth": "2000", "naturalHeight": "3000",
              "multiparts": "-1000,-1500,2000,1600;#FF0000;-1000,-100,2000,1600;#0000FF;",
              "overlapAreas": "-1000,-100,2000,200;"},
 "NoOverlap": {"nameMm": "200 x 300 mm", "nameInch": "8 x 12 in", "type": "Multipart",
               "naturalWidth": "2000", "naturalHeight": "3000"}
})";

// GoogleTest builds a new fixture for each test, so changes a test makes to a hoop's dictionary do
// not reach the next one.
class HoopOrientation : public ::testing::Test {
protected:
    // Only the first JSON text has content; the other three are empty objects and the callback
    // returns an empty string for whatever it is asked.
    HoopOrientation()
        : db(Hoops::MakeHoopsDb(kHoops, "{}", "{}", "{}", [](const std::string&) { return std::string(); }))
    {
    }
    std::shared_ptr<QORHoopIdentifier> Hoop(const char* id, bool natural)
    {
        // The hoop lookup gets a raw pointer, while the fixture owns the database and keeps it
        // alive for the whole test body.
        return QORHoopIdentifier::hoopWithIdentifier(id, natural, db.get());
    }
    // A straight run of stitches from one point to another, 1 mm apart.
    static std::unique_ptr<CSimpleDesign> Line(PointI from, PointI to)
    {
        // The colour change at the start counts as a stitch of its own. A run from y = -1000 to
        // -500 has 500 / 10 = 50 steps, hence 51 stitches from the loop and 52 in all.
        auto d = std::make_unique<CSimpleDesign>();
        d->AddColourStitch(ColourData{}, from, false);
        // When both points coincide, steps is 0: the loop still adds one stitch, and max(steps, 1)
        // keeps the division from being by zero.
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 10;
        for (int i = 0; i <= steps; ++i) {
            CAbsStitch s;
            s.position = {from.x + (to.x - from.x) * i / std::max(steps, 1), from.y + (to.y - from.y) * i / std::max(steps, 1)};
            d->AddStitch(s);
        }
        return d;
    }
    // The design as the export's alignment leaves it when it is the first or the last.
    static unsigned long AlignedCount(const IDesign& design, bool first, bool last)
    {
        // Aligning a clone leaves the caller's design as it was, so one design can be measured
        // with several first/last settings.
        const auto copy = design.Clone();
        StitchFormats::AddAlignmentForTurnableHoopDesign(*copy, first, last);
        return copy->GetStitchCount();
    }
    std::unique_ptr<Hoops::IDatabase> db;
};

TEST_F(HoopOrientation, TheCurrentRuleTurnsEveryRotatedHoopTheFormerOnlyTheMultipart)
{
    struct Case {
        const char* id;
        bool natural;
        bool newRule, oldRule;
    };
    // The two rules differ in the second row only: a turned standard hoop needs rotation under the
    // new rule but not under the old one.
    const Case cases[] = {
        {"Small", true, false, false},
        {"Small", false, true, false},
        {"TwoField", true, false, false},
        {"TwoField", false, true, true},
    };
    for (const Case& c : cases) {
        const auto hoop = Hoop(c.id, c.natural);
        ASSERT_TRUE(hoop);
        EXPECT_EQ(HoopNeedsRotationForVp3Orientation_New(hoop.get()), c.newRule) << c.id << c.natural;
        EXPECT_EQ(HoopNeedsRotationForVp3Orientation_Old(hoop.get()), c.oldRule) << c.id << c.natural;
    }
    // A missing hoop is accepted by both rules and needs no rotation.
    EXPECT_FALSE(HoopNeedsRotationForVp3Orientation_New(nullptr));
    EXPECT_FALSE(HoopNeedsRotationForVp3Orientation_Old(nullptr));
}

TEST_F(HoopOrientation, HoopTypeIsCountedFromOneInTheList)
{
    const std::vector<std::wstring> names{L"a", L"Standard", L"c", L"Standard"};
    const auto small = Hoop("Small", true);
    // The type matches at indexes 1 and 3; the first match wins and is reported as 1 + 1 = 2. That
    // leaves 0 free to mean "not found", as in the next check, where the range holds only "a".
    EXPECT_EQ(IsHoopTypeOneOf(small.get(), names.begin(), names.end()), 2u);
    EXPECT_EQ(IsHoopTypeOneOf(small.get(), names.begin(), names.begin() + 1), 0u);
    EXPECT_EQ(IsHoopTypeOneOf(nullptr, names), 0u);
    auto untyped = Hoop("Small", true);
    auto dictionary = untyped->dictionary();
    // Works on a copy of the dictionary, so the hoop has no type only once the copy is put back.
    dictionary.erase(kHoopTypeKey);
    untyped->replaceDictionary(dictionary);
    EXPECT_EQ(IsHoopTypeOneOf(untyped.get(), names), 0u);
    untyped->setDictionaryValue(Value(7LL), kHoopTypeKey); // no text
    EXPECT_EQ(IsHoopTypeOneOf(untyped.get(), names), 0u);
}

TEST_F(HoopOrientation, OnlyAMultipartHoopWithAnOverlapSplitsAndTheOutputIsOtherwiseUntouched)
{
    const auto across = Line({0, -1000}, {0, 1000});
    const std::vector<const IDesign*> designs{across.get()};
    // Three reasons to refuse: a standard hoop, a multipart hoop without overlap areas, and no
    // hoop at all.
    for (const auto& hoop : {Hoop("Small", true), Hoop("NoOverlap", true), std::shared_ptr<QORHoopIdentifier>()}) {
        std::vector<std::unique_ptr<IDesign>> out;
        // The output starts with one design in it, so the size check shows that a refused call
        // neither adds to the list nor clears it.
        out.push_back(std::make_unique<CSimpleDesign>());
        EXPECT_FALSE(SplitDesignIfMultipartHoop(designs, out, hoop.get(), 1, 10, 0, true));
        EXPECT_EQ(out.size(), 1u);
    }
    std::vector<std::unique_ptr<IDesign>> out;
    // Here the hoop could split, but there is no design to work on.
    EXPECT_FALSE(SplitDesignIfMultipartHoop({}, out, Hoop("TwoField", true).get(), 1, 10, 0, true));
    EXPECT_TRUE(out.empty());
}

TEST_F(HoopOrientation, ADesignAcrossTheOverlapIsSplitInTwoThatTurnsWithTheHoop)
{
    // The overlap covers y from -100 to 100 in the natural position. The vertical run passes right
    // through it, whereas the horizontal one lies along y = 0 and never leaves it.
    const auto vertical = Line({0, -1000}, {0, 1000});
    const auto horizontal = Line({-900, 0}, {900, 0});
    struct Case {
        bool natural;
        const IDesign* design;
        std::size_t parts;
    };
    // Natural: the band runs across, so a vertical run is cut; turned, the band stands
    // upright and a horizontal run is cut.
    const Case cases[] = {
        {true, vertical.get(), 2},
        {false, horizontal.get(), 2},
        {true, horizontal.get(), 0},
        {false, vertical.get(), 0},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<IDesign>> out;
        // Alignment is off, so a lone design that needs no cut gives false and an empty list
        // rather than a clone.
        const bool split = SplitDesignIfMultipartHoop({c.design}, out, Hoop("TwoField", c.natural).get(), 1, 10, 0, false);
        EXPECT_EQ(split, c.parts != 0) << c.natural;
        EXPECT_EQ(out.size(), c.parts);
        if (c.parts == 2) {
            // The first part is the upper (left) one.
            const RectI first = out[0]->GetDesignRectangle(), second = out[1]->GetDesignRectangle();
            if (c.natural) {
                EXPECT_LT(first.top, second.top);
            } else {
                EXPECT_LT(first.left, second.left);
            }
        }
    }
}

TEST_F(HoopOrientation, DesignsInOneFieldAreClonedAndAlignedWhenTwoOrMoreAreAsked)
{
    // The fields reach from y = -1500 to 100 and from -100 to 1500, so each of these runs fits in
    // one field and clear of the overlap. Nothing is cut; the call succeeds because two designs
    // are given and alignment is asked for.
    const auto upper = Line({0, -1000}, {0, -500});
    const auto lower = Line({0, 500}, {0, 1000});
    const auto hoop = Hoop("TwoField", true);
    std::vector<std::unique_ptr<IDesign>> out;
    ASSERT_TRUE(SplitDesignIfMultipartHoop({upper.get(), lower.get()}, out, hoop.get(), 1, 10, 0, true));
    ASSERT_EQ(out.size(), 2u);
    // The first gets the alignment cross at its end, the last the return to the centre.
    EXPECT_EQ(out[0]->GetStitchCount(), AlignedCount(*upper, true, false));
    EXPECT_EQ(out[1]->GetStitchCount(), AlignedCount(*lower, false, true));
    EXPECT_GT(out[0]->GetStitchCount(), upper->GetStitchCount());
    EXPECT_GT(out[1]->GetStitchCount(), lower->GetStitchCount());
    // One colour change and 51 stitches: alignment was added to clones, not to the inputs.
    EXPECT_EQ(upper->GetStitchCount(), 52u); // the inputs stay as they were

    // With one design, or with alignment off, there is nothing to do. The list stays empty after
    // the first refusal and can serve for the second.
    std::vector<std::unique_ptr<IDesign>> one;
    EXPECT_FALSE(SplitDesignIfMultipartHoop({upper.get()}, one, hoop.get(), 1, 10, 0, true));
    EXPECT_TRUE(one.empty());
    EXPECT_FALSE(SplitDesignIfMultipartHoop({upper.get(), lower.get()}, one, hoop.get(), 1, 10, 0, false));
    EXPECT_TRUE(one.empty());
}

TEST_F(HoopOrientation, EverySplitDesignGetsAlignmentFromFirstToLast)
{
    const auto across = Line({0, -1000}, {0, 1000});
    const auto upper = Line({0, -1000}, {0, -500});
    std::vector<std::unique_ptr<IDesign>> plain, aligned;
    // The order of the inputs is kept: the upper run fits one field and is cloned, then the run
    // across the overlap gives its two parts.
    ASSERT_TRUE(SplitDesignIfMultipartHoop({upper.get(), across.get()}, plain, Hoop("TwoField", true).get(), 1, 10, 0, false));
    ASSERT_TRUE(SplitDesignIfMultipartHoop({upper.get(), across.get()}, aligned, Hoop("TwoField", true).get(), 1, 10, 0, true));
    ASSERT_EQ(plain.size(), 3u); // the clone, then both parts
    ASSERT_EQ(aligned.size(), 3u);
    // Positions count over the whole output, not per input: of the three designs, only index 0 is
    // first and only index 2 is last.
    EXPECT_EQ(aligned[0]->GetStitchCount(), AlignedCount(*plain[0], true, false));
    EXPECT_EQ(aligned[1]->GetStitchCount(), AlignedCount(*plain[1], false, false));
    EXPECT_EQ(aligned[2]->GetStitchCount(), AlignedCount(*plain[2], false, true));
    // Guards the check of the middle design: if first and middle alignment gave equal counts, that
    // check could not tell them apart.
    EXPECT_NE(AlignedCount(*plain[1], false, false), AlignedCount(*plain[1], true, false));
}


// A design whose stitches span the rectangle (corners and centre); none for an empty one.
std::shared_ptr<Qh4::IEmbSubDesign> Box(RectI r, bool empty = false)
{
    // The colour stitch supplies the top left corner and the loop the other three, so the stitch
    // bounds are exactly the given rectangle.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    if (empty)
        return d;
    d->AddColourStitch(Qh4::MakeEmbThread(200, 10, 20, 40, Qh4::MaterialType::Rayon, "maker", "1001", "Red"),
                       {r.left, r.top}, true, true);
    for (const PointI p : {PointI{r.right, r.top}, PointI{r.right, r.bottom}, PointI{r.left, r.bottom},
                           PointI{(r.left + r.right) / 2, (r.top + r.bottom) / 2}})
        d->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    return d;
}

TEST_F(HoopOrientation, TheVp3TurnTurnsHoopAndDesignsOnlyWhereTheDesignsNeedIt)
{
    // "Tall" lying turned is 170 wide and 100 high; turned back it is 100 wide, 170 high.
    const RectI fitsBack{-400, -300, 400, 300};  // inside 100 x 170 as it lies
    // It measures 1600 x 400, and 1600 is more than the 1000 of the hoop turned back. The other
    // box, 800 x 600, fits both ways.
    const RectI wide{-800, -200, 800, 200};      // only inside 170 x 100
    // Passes its width of 1700 and height of 1000 directly and needs no database. The orientation
    // is the turned one, so the rotation rule applies to it as well.
    const auto userSized = [] {
        return QORHoopIdentifier::hoopWithIdentifier(Hoops::kEnterSizeHoopId, false, Value(int64_t(1700)),
                                                     Value(int64_t(1000)), Value(), nullptr);
    };
    // With check set, a design that would fit the hoop turned back prevents the turn, as does one
    // without stitches. Each row has its own hoop, since the call changes the hoop it is given.
    struct Case {
        const char* name;
        std::shared_ptr<QORHoopIdentifier> hoop;
        RectI design;
        bool empty, check, turns;
    } cases[] = {
        {"turned, only fits as it lies", Hoop("Tall", false), wide, false, true, true},
        {"turned, fits turned back", Hoop("Tall", false), fitsBack, false, true, false},
        {"turned, no stitches", Hoop("Tall", false), fitsBack, true, true, false},
        {"turned, fits but no check", Hoop("Tall", false), fitsBack, false, false, true},
        {"natural: the rule says no", Hoop("Tall", true), wide, false, true, false},
        {"multi-position: never checked", Hoop("TwoField", false), RectI{-10, -10, 10, 10}, false, true, true},
        {"user-sized, only fits as it lies", userSized(), wide, false, true, true},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(c.hoop) << c.name;
        const auto before = c.hoop->dictionary();
        const auto design = Box(c.design, c.empty);
        // Must be measured before the call, which turns the design in place.
        const RectI b = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
        EXPECT_EQ(AdjustHoopAndDesignsForVp3Orientation(*c.hoop, {design}, &HoopNeedsRotationForVp3Orientation_New,
                                                        c.check),
                  c.turns)
            << c.name;
        // x' = -y, y' = x.
        const RectI expected = c.turns ? RectI{-b.bottom, b.left, -b.top, b.right} : b;
        // For the wide box {-800, -200, 800, 200} a turn gives {-200, -800, 200, 800}. Negating y
        // swaps its smallest and largest value, which is why the new left comes from the old
        // bottom.
        EXPECT_EQ(Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches), expected) << c.name;
        // Starting from the old dictionary and applying just the one expected change makes the
        // comparison also catch any other key that was altered.
        auto after = before;
        // A user-sized hoop is turned by its sides, 1700 x 1000 becoming 1000 x 1700; a catalogue
        // hoop keeps its sides and has its orientation set to 0.
        if (c.turns && c.hoop->hoopId() == Hoops::kEnterSizeHoopId) {
            // The sides swap; the orientation stays.
            std::swap(after[kHoopWidthKey], after[kHoopHeightKey]);
        } else if (c.turns) {
            after[kHoopOrientationKey] = Value(int64_t(0));
        }
        EXPECT_EQ(c.hoop->dictionary(), after) << c.name;
    }
}

} // namespace
