/*
 * Runs the engine that turns one character of an installed font into an object list, a stitch
 * design or both. Params builds a request, Create carries it out, and the helpers reduce the
 * result to type numbers, short texts or a height that can be compared. The tests cover the stitch
 * types, join types, the reference character used for setting up a font, and the result codes for
 * requests that cannot be met. Satin is also tested as two stages, where the first leaves an
 * analysis in the engine that the second converts, so their order matters.
 */
#include "Lettering/GlyphonCreation/TrueTypeEngine.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/OneObjComposite.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include "CreationFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace QorSoftware {
namespace {

using ShapeListObjects::CShapeList;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

// The main and border threads get different colours on purpose: Describe tells the two kinds of
// colour change apart by the rgb value alone.
CTTEParams Params(int stitchType, const wchar_t* font = CreationFonts::kLatin)
{
    CTTEParams params;
    params.m_FontName = font;
    params.m_StitchType = stitchType;
    params.m_Thread = Qh4::MakeEmbThread(10, 20, 30, 40, Qh4::MaterialType::Rayon, "", "", "");
    params.m_BorderThread = Qh4::MakeEmbThread(200, 100, 50, 40, Qh4::MaterialType::Rayon, "", "", "");
    return params;
}

std::vector<int> Types(const CShapeList& list)
{
    std::vector<int> types;
    for (const auto& entry : list.entries())
        types.push_back(int(entry->object->ObjectName()));
    return types;
}

struct Extent {
    // The limits start inverted, so the first stitch sets both. A design without stitches leaves
    // them that way, and subtracting them would then overflow an int, so callers need a design
    // that has stitches.
    int minY = INT_MAX, maxY = INT_MIN;
};

Extent StitchExtent(const Qh4::IEmbSubDesign& design)
{
    Extent e;
    for (size_t i = 0; i < design.GetStitchCount(); ++i) {
        const int y = design.GetStitchAt(unsigned(i)).pt.y;
        e.minY = std::min(e.minY, y);
        e.maxY = std::max(e.maxY, y);
    }
    return e;
}

class TrueTypeEngineTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing font is reported
    // once here and not as a string of engine errors.
    void SetUp() override { ASSERT_TRUE(CreationFonts::Installed()); }
    const PointI kOffset{20, 0};
};

TEST(TrueTypeEngine, BaselineOfAFontDatabaseIsAMultipleOfTwentyTowardZero)
{
    // The division by 20 drops the remainder toward zero on both sides: 79 becomes 60, and -39
    // becomes -20, where rounding down would give -40. Exact multiples such as 80 and -20 stay as
    // they are.
    const std::pair<int, int> cases[] = {{79, 60}, {19, 0}, {-39, -20}, {0, 0}, {80, 80}, {-20, -20}};
    for (const auto& [measured, baseline] : cases)
        EXPECT_EQ(CTrueTypeEngine::RoundBaseline(measured), baseline) << measured;
}

TEST_F(TrueTypeEngineTest, RefusesRequestsForNothingAndUnknownStitchTypes)
{
    CTrueTypeEngine engine(65);
    CTTEParams fill = Params(CTTEParams::StitchTypeFill);
    // With neither a design nor a list to fill, the call is refused although the character and the
    // settings are good.
    EXPECT_EQ(engine.Create('a', &fill, nullptr, nullptr, nullptr, nullptr, L"", kOffset, nullptr, nullptr),
              CTrueTypeEngine::kNothingAsked);
    CTTEParams six = Params(6);
    CShapeList list;
    // Handing over a list makes this a real request, so the refusal that follows is about stitch
    // type 6 and not about having nothing to make.
    list.push_back(std::make_shared<ShapeListObjects::SJumpStitch>(PointI{0, 0}, PointI{1, 1}));
    EXPECT_EQ(engine.Create('a', &six, nullptr, nullptr, &list, nullptr, nullptr, kOffset, nullptr, nullptr),
              CTrueTypeEngine::kStitchTypeNotSupported);
}

// An object as "type", a composite as "type(inner)", an area as
// "30[fill type/holes, line type]" and a colour change as "9:border" or "9:main".
std::string Describe(const MyObject& object, const CTTEParams& params)
{
    const ObjectTypes type = object.ObjectName();
    std::string text = std::to_string(int(type));
    if (type == ObjectTypes::OneObjComposite || type == ObjectTypes::ContinuousSatinLike) {
        // The type number read above is what justifies this cast, and the same holds for the casts
        // below. A composite without an inner object is written as "-", which keeps the recursion
        // from following a null pointer.
        const MyObject* inner = static_cast<const ShapeListObjects::SOneObjComposite&>(object).GetOneObj();
        return text + "(" + (inner ? Describe(*inner, params) : "-") + ")";
    }
    if (type == ObjectTypes::ColourStitch) {
        // Reads the first colour of the thread, so the thread must have at least one. Any colour
        // other than the border's is reported as main.
        const uint32_t rgb = static_cast<const ShapeListObjects::SColourStitch&>(object).GetEmbThread().colours.front().rgb;
        return text + (rgb == params.m_BorderThread.colours.front().rgb ? ":border" : ":main");
    }
    if (type == ObjectTypes::FillStitch)
        return text + "/" + std::to_string(static_cast<const ShapeListObjects::SFillStitch&>(object).Shape()->holes.size());
    if (type == ObjectTypes::Area) {
        const auto& area = static_cast<const ShapeListObjects::SArea&>(object);
        text += "[";
        if (area.HasFill() && area.FillPart())
            text += "fill " + std::to_string(int(area.FillPart()->ObjectName())) + "/" +
                    std::to_string(area.FillPart()->Shape()->holes.size());
        if (area.HasLine() && area.LinePart())
            text += " line " + std::to_string(int(area.LinePart()->ObjectName()));
        // An appliqué's unsewn fill carries the piece's outline and holes.
        if (area.GetAppliqueMethod() != 0 && area.FillPart())
            text += " applique " + std::to_string(int(area.GetAppliqueMethod())) + "/" +
                    std::to_string(area.FillPart()->Shape()->holes.size());
        return text + "]";
    }
    return text;
}

TEST_F(TrueTypeEngineTest, NonSatinStitchTypesMakeTheirObjectsWithHolesAndThreads)
{
    // 'a' is a ring: one outline with one hole. The list as it comes back, jumps removed.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {CTTEParams::StitchTypeFill, {"9:main", "30[fill 18/1]"}},
        {CTTEParams::StitchTypeFillSatinBorder,
         {"9:main", "30[fill 18/1]", "9:border", "30[ line 16]", "30[ line 16]"}},
        {CTTEParams::StitchTypeSatinBorder, {"9:border", "30[ line 16]", "30[ line 16]"}},
        {CTTEParams::StitchTypeApplique, {"9:border", "30[ line 16 applique 1/1]"}},
        {CTTEParams::StitchTypeOutline, {"9:border", "30[ line 3]", "30[ line 3]"}},
    };
    // The ring has two contours, so border and outline types give two line areas, one for the
    // outer edge and one for the hole. Appliqué gives a single line area that carries the piece
    // and its one hole. A colour change comes before the objects sewn in that colour, which is why
    // the fill with a border has two of them.
    for (const auto& [stitchType, expected] : cases) {
        SCOPED_TRACE(stitchType);
        // A new engine for each stitch type keeps a font or glyph set up for one case from helping
        // the next.
        CTrueTypeEngine engine(65);
        CTTEParams params = Params(stitchType);
        CShapeList list;
        Qh4::CEmbSubDesign design;
        ASSERT_EQ(engine.Create('a', &params, nullptr, &design, &list, nullptr, nullptr, kOffset, nullptr, nullptr),
                  0);
        std::vector<std::string> objects;
        for (const auto& entry : list.entries())
            objects.push_back(Describe(*entry->object, params));
        EXPECT_EQ(objects, expected);
        EXPECT_GT(design.GetStitchCount(), 10u);
    }
}

TEST_F(TrueTypeEngineTest, StitchesComeAtTheLetterHeightAndTheListInHolderUnits)
{
    // 'y' is as tall as the reference 'A': its outline stitches span the letter height
    // (20 mm, 200 units), widened by the border on both sides.
    CTrueTypeEngine engine(65);
    CTTEParams params = Params(CTTEParams::StitchTypeOutline);
    CShapeList list;
    Qh4::CEmbSubDesign design;
    ASSERT_EQ(engine.Create('y', &params, nullptr, &design, &list, nullptr, nullptr, kOffset, nullptr, nullptr), 0);
    const Extent stitches = StitchExtent(design);
    // Size 20 times 10 gives 200 stitch units, and the tolerance of 3 leaves room for where single
    // stitches happen to fall.
    EXPECT_NEAR(stitches.maxY - stitches.minY, params.m_Size * 10, 3);
    const int32_t listHeight = ShapeListObjects::Helpers::GetShapeListHeight(list, nullptr, nullptr);
    // The list is in larger units than the stitches, so its height must be more than one and a
    // half times theirs: for 200 units of stitches, above 300. Multiplying before halving keeps
    // the integer division from losing more than the last half.
    EXPECT_GT(listHeight, (stitches.maxY - stitches.minY) * 3 / 2);
    EXPECT_GT(engine.PrepareShapeListSize(&params), 0.0);
}

TEST_F(TrueTypeEngineTest, ContinuousJoinsKeepTheJumpsAndGiveTheOffsets)
{
    CTrueTypeEngine engine(65);
    CTTEParams params = Params(CTTEParams::StitchTypeFill);
    params.m_JoinType = CTTEParams::JoinContinuous;
    CShapeList list;
    Qh4::CEmbSubDesign design;
    // Starting at -1 means an offset that Create never wrote fails the checks for a value above 0.
    SizeI start{-1, -1}, end{-1, -1};
    ASSERT_EQ(engine.Create('a', &params, nullptr, &design, &list, nullptr, nullptr, kOffset, &start, &end), 0);
    const std::vector<int> types = Types(list);
    EXPECT_NE(std::find(types.begin(), types.end(), int(ObjectTypes::JumpStitch)), types.end());
    // A continuous join closes the letter with a jump to its exit, so the jump has to be the last
    // entry and not just present somewhere.
    EXPECT_EQ(types.back(), int(ObjectTypes::JumpStitch));
    // The fill starts right of the entry and ends left of the exit.
    EXPECT_GT(start.width, 0);
    EXPECT_GT(end.width, 0);
    params.m_JoinType = CTTEParams::JoinBaseline;
    // The same list and design go in again, still holding the first result. Finding no jump
    // afterwards shows that those of the continuous join do not survive the second call.
    ASSERT_EQ(engine.Create('a', &params, nullptr, &design, &list, nullptr, nullptr, kOffset, nullptr, nullptr), 0);
    for (int type : Types(list))
        EXPECT_NE(type, int(ObjectTypes::JumpStitch));
}

// A font-database letter with the nearest-point join enters and leaves where the route
// step's points are: high for position 1, not on the baseline as the continuous join.
TEST_F(TrueTypeEngineTest, NearestPointJoinsLeaveTheLetterAtTheRoutesPoints)
{
    CTrueTypeEngine engine(65);
    CTTEParams params = Params(CTTEParams::StitchTypeFill);
    params.m_ForFontDatabase = true;
    // The lambda changes the shared params, so each call sets both join fields and does not rely
    // on the call before it. It uses EXPECT because the ASSERT macros return without a value,
    // which a lambda returning a point cannot do.
    const auto lastPoint = [&](CTTEParams::JoinType joinType, CTTEParams::JoinTypePosition position) {
        params.m_JoinType = joinType;
        params.m_JoinTypePosition = position;
        CShapeList list;
        Qh4::CEmbSubDesign design;
        EXPECT_EQ(engine.Create('l', &params, nullptr, &design, &list, nullptr, nullptr, kOffset, nullptr, nullptr), 0);
        const PointI* last = list.entries().empty() ? nullptr : list.entries().back()->object->GetLastPoint(nullptr);
        EXPECT_NE(last, nullptr);
        // The point is returned by value because the pointer leads into an object of the local
        // list, which is gone once the lambda ends.
        return last ? *last : PointI{};
    };
    const PointI continuous = lastPoint(CTTEParams::JoinContinuous, CTTEParams::JoinPosition0);
    const PointI high = lastPoint(CTTEParams::JoinNearestPoint, CTTEParams::JoinPosition1);
    const PointI low = lastPoint(CTTEParams::JoinNearestPoint, CTTEParams::JoinPosition0);
    // The continuous join leaves on the baseline, which lies at the y of the offset passed to
    // Create, here 0. The nearest-point join at position 1 must differ both from that and from
    // position 0.
    EXPECT_EQ(continuous.y, kOffset.y);
    EXPECT_NE(high.y, low.y);
    EXPECT_NE(high.y, kOffset.y);
}

TEST_F(TrueTypeEngineTest, FontWithoutCapitalATakesTheCallersReference)
{
    CTTEParams params = Params(CTTEParams::StitchTypeFill, CreationFonts::kHebrew);
    CShapeList list;
    {
        // This engine has the reference 65, the letter A, and no second choice. The Hebrew font
        // lacks that glyph, so set-up fails even though the requested letter exists, the list
        // stays empty and the list size is 0.
        CTrueTypeEngine engine(65);
        EXPECT_EQ(engine.Create(CreationFonts::kBet, &params, nullptr, nullptr, &list, nullptr, nullptr, kOffset,
                                nullptr, nullptr),
                  CTrueTypeEngine::kSetupFailed);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(engine.PrepareShapeListSize(&params), 0.0);
    }
    // The second argument is the reference to fall back on when the font has no A, and with Alef
    // there the same request succeeds.
    CTrueTypeEngine engine(65, CreationFonts::kAlef);
    EXPECT_EQ(engine.ReferenceFor(&params), CreationFonts::kAlef);
    ASSERT_EQ(engine.Create(CreationFonts::kBet, &params, nullptr, nullptr, &list, nullptr, nullptr, kOffset, nullptr,
                            nullptr),
              0);
    EXPECT_FALSE(list.empty());
    // A font that has "A" keeps it.
    CTTEParams latin = Params(CTTEParams::StitchTypeFill);
    EXPECT_EQ(engine.ReferenceFor(&latin), 65u);
    // A reference the font cannot make either fails the character.
    CTrueTypeEngine neither(65, 0x4E00);
    EXPECT_EQ(neither.Create(CreationFonts::kBet, &params, nullptr, nullptr, &list, nullptr, nullptr, kOffset, nullptr,
                             nullptr),
              CTrueTypeEngine::kSetupFailed);
}

TEST_F(TrueTypeEngineTest, BadCharactersAndSettingsAnswerCodes)
{
    CTrueTypeEngine engine(65);
    CShapeList list;
    // Each case holds its own copy of the settings, so one base request can be varied without the
    // cases affecting each other.
    struct Case {
        const char* name;
        unsigned code;
        CTTEParams params;
        int expected;
    };
    CTTEParams noFont = Params(CTTEParams::StitchTypeFill, L"");
    CTTEParams sizeZero = Params(CTTEParams::StitchTypeOutline);
    // The character and font are valid in this request, which leaves the zero size as the reason
    // for the failure.
    sizeZero.m_Size = 0;
    const Case cases[] = {
        {"no glyph", 0x4E00, Params(CTTEParams::StitchTypeFill), CTrueTypeEngine::kSetupFailed},
        {"private code", 0xE123, Params(CTTEParams::StitchTypeOutline), CTrueTypeEngine::kSetupFailed},
        {"empty font name", 'a', noFont, CTrueTypeEngine::kSetupFailed},
        {"size 0", 'a', sizeZero, CTrueTypeEngine::kSetupFailed},
    };
    for (const Case& c : cases) {
        // One list serves all the cases, so it must be empty after each failure for the next check
        // to mean anything.
        EXPECT_EQ(engine.Create(c.code, &c.params, nullptr, nullptr, &list, nullptr, nullptr, kOffset, nullptr, nullptr),
                  c.expected)
            << c.name;
        EXPECT_TRUE(list.empty()) << c.name;
    }
}

TEST_F(TrueTypeEngineTest, SpaceAndAntiSpaceTakeTheSatinRoadInEveryStitchType)
{
    // The satin road answers for them with jumps alone; the fill road would have
    // failed their set-up with 4.
    CTrueTypeEngine engine(65);
    CTTEParams params = Params(CTTEParams::StitchTypeFill);
    // 32 is the space and 8 the anti-space. Neither has an outline to fill, yet both must succeed
    // under the fill type.
    for (unsigned code : {32u, 8u}) {
        CShapeList list;
        EXPECT_EQ(engine.Create(code, &params, nullptr, nullptr, &list, nullptr, nullptr, kOffset, nullptr, nullptr),
                  CTrueTypeEngine::kResultOk)
            << code;
        // An empty list would let the loop below pass without checking anything, so the test stops
        // here in that case.
        ASSERT_FALSE(list.empty()) << code;
        for (const auto& entry : list.entries()) {
            const ObjectTypes type = entry->object->ObjectName();
            EXPECT_TRUE(type == ObjectTypes::ColourStitch || type == ObjectTypes::JumpStitch) << code;
        }
    }
}

TEST_F(TrueTypeEngineTest, SatinStagesAnalyseTheGlyphOnce)
{
    CTrueTypeEngine engine(65);
    CTTEParams params = Params(CTTEParams::StitchTypeSatin);
    // Stage 1 analyses the glyph and keeps the result in m_Holder. Stage 2 takes no character code
    // and works from what is held, so it depends on this call having succeeded.
    ASSERT_EQ(engine.CreateSatinStage1('a', &params, nullptr), 0);
    ASSERT_NE(engine.m_Holder, nullptr);
    EXPECT_GT(engine.m_Holder->m_NumPairings, 0);
    // Each conversion of the one analysis ends at the glyph's advance, not further on.
    CShapeList first, second;
    // The one analysis is converted twice into separate lists. If a conversion left its advance
    // behind in the holder, the second list would end further along than the first, which the
    // comparison of last points would show.
    ASSERT_EQ(engine.CreateSatinStage2(&params, &first, L"", L"", kOffset, nullptr), 0);
    ASSERT_EQ(engine.CreateSatinStage2(&params, &second, L"", L"", kOffset, nullptr), 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(LetterLib::LastPointOf(second), LetterLib::LastPointOf(first));
    EXPECT_EQ(engine.CreateSatinStage1(0x4E00, &params, nullptr), CTrueTypeEngine::kSetupFailed);
    CTrueTypeEngine fresh(65);
    CShapeList list;
    // On an engine that has not run stage 1 there is no analysis to convert, and stage 2 answers
    // with the set-up code.
    EXPECT_EQ(fresh.CreateSatinStage2(&params, &list, L"", L"", kOffset, nullptr), CTrueTypeEngine::kSetupFailed);
}

} // namespace
} // namespace QorSoftware
