/*
 * Checks how one glyph becomes a list of design objects and then files on disk. The first two
 * tests need no font: they merge hand-built satins, and build the reference character from sizes
 * written straight into a holder. The fixture tests load a font, set a holder up for one character
 * code, simplify its outline unless it is a blank, and then build or save its list. The static
 * shape list outlives the holders, so the save test relies on finding it empty and leaves it empty
 * again.
 */
#include "CanFileManager/DesignObjects1.h"
#include "Lettering/GlyphonCreation/TTEParams.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "Platform/Fonts/tests/TestFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace QorSoftware {
namespace {

using CommonTypes::PointI;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ObjectTypes;
using ShapeListObjects::SContinuousSatin;

constexpr int kGlyphSize = 2200;

// Points are read in pairs: 0 and 1 make the first rung, 2 and 3 the second. The flags word is
// overwritten as a whole, so a satin built without the argument has no underlay bits, whatever the
// constructor set.
std::unique_ptr<SContinuousSatin> Satin(const std::vector<PointI>& points, uint32_t flags = 0)
{
    auto satin = std::make_unique<SContinuousSatin>();
    const std::vector<int32_t> types(points.size(), 1);
    satin->SetSatinPoints(points.data(), ShapeListObjects::PointTypeView(types.data()), int32_t(points.size()));
    satin->flags = flags;
    return satin;
}

std::vector<PointI> PointsOf(const SContinuousSatin& s) { return {s.GetPoints(), s.GetPoints() + s.GetCount()}; }

// The types come out in list order, so a test can compare the whole sequence at once.
std::vector<ObjectTypes> TypesOf(const CShapeList& list)
{
    std::vector<ObjectTypes> types;
    for (const auto& e : list.entries())
        types.push_back(e->object->ObjectName());
    return types;
}

// Two columns merge when the last rung of the first is also the first rung of the second,
// whichever way round that rung is stored, and when their underlay flags agree.
TEST(FontDataHolderCanList, ContinuousSatinMergeJoinsColumnsWhoseRungsMeet)
{
    // The rungs stand at x = 0, 20 and 40 and are 10 high. Two columns of 4 points share the rung
    // at x = 20, so a merge holds 4 + 4 - 2 = 6 points. In the "apart" case the second column
    // starts at x = 40, a full 20 from the end of the first.
    const PointI a0{0, 0}, a1{0, 10}, a2{20, 0}, a3{20, 10}, b2{40, 0}, b3{40, 10};
    struct Case {
        const char* name;
        std::vector<PointI> b;
        uint32_t bFlags;
        std::vector<PointI> merged; // empty: no merge
    };
    const std::vector<Case> cases = {
        // The shared rung once; every rung then reads the other way round.
        {"straight", {a2, a3, b2, b3}, 0, {a1, a0, a3, a2, b3, b2}},
        {"crossed", {a3, a2, b3, b2}, 0, {a1, a0, a3, a2, b3, b2}},
        {"apart", {b2, b3, {60, 0}, {60, 10}}, 0, {}},
        {"other zigzag underlay", {a2, a3, b2, b3}, SContinuousSatin::kZigzagUnderlay, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both satins are built afresh for each case, so nothing a merge does to its inputs can
        // reach the next one.
        const auto a = Satin({a0, a1, a2, a3});
        const auto b = Satin(c.b, c.bFlags);
        const auto m = ContinuousSatinMerge(a.get(), b.get());
        if (c.merged.empty()) {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(PointsOf(*m), c.merged);
    }
    const auto a = Satin({a0, a1, a2, a3});
    const ShapeListObjects::SJumpStitch jump(a2, b2);
    // An object that is not a satin gives no merge even though this jump starts on a2, a point of
    // the column's last rung. A null second object is accepted and also gives null.
    EXPECT_EQ(ContinuousSatinMerge(a.get(), &jump), nullptr);
    EXPECT_EQ(ContinuousSatinMerge(a.get(), nullptr), nullptr);
}

TEST(FontDataHolderCanList, DummyReferenceStandsForTheReferenceHeightWithCompensation)
{
    struct Case {
        int height, size;
        double compensationMm, rescale;
        // For the first case one glyph unit is 50 / 1000 = 0.05 mm, so 0.2 mm is 4 units and the
        // height becomes 1.5 * (8 + 1000) = 1512. In the third, 0.3 mm is 2.1 units and 1.25 *
        // 704.2 = 880.25 is cut to 880, giving a top of 1380.
        int top;
    };
    // c = compensation / (size / height) glyph units; top = 500 + trunc(rescale (2c + h)).
    const std::vector<Case> cases = {
        {1000, 50, 0.2, 1.5, 500 + 1512},
        {1000, 50, 0.0, 1.0, 1500},
        {700, 100, 0.3, 1.25, 500 + int(1.25 * (2 * 2.1 + 700))},
    };
    for (const Case& c : cases) {
        CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        holder.m_RefCharSize = {300, c.height};
        holder.m_CommonData.m_Size = c.size;
        holder.m_CommonData.m_CompensationMm = c.compensationMm;
        holder.m_CommonData.m_Rescale = c.rescale;
        CShapeList list;
        // The height, size, compensation and rescale set above are enough here; no font has been
        // loaded into this holder.
        holder.SetupDummyCharacterRefChar(list);
        ASSERT_EQ(TypesOf(list), (std::vector<ObjectTypes>{ObjectTypes::ColourStitch, ObjectTypes::NormalStitch,
                                                            ObjectTypes::NormalStitch}));
        // The second entry is the stitch going up. It leans 10 units to the right, and the last
        // entry returns to (500, 500), so the pair ends where it began.
        const auto* up = (*std::next(list.entries().begin()))->object.get();
        EXPECT_EQ(*up->GetFirstPoint(nullptr), (PointI{500, 500}));
        EXPECT_EQ(*up->GetLastPoint(nullptr), (PointI{510, c.top}));
        EXPECT_EQ(*list.entries().back()->object->GetLastPoint(nullptr), (PointI{500, 500}));
    }
}

class FontDataHolderCanListFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its font.
        ASSERT_TRUE(QorPlatform::Fonts::Testing::TestFonts().ok);
        // The underlay flag and the density 7 are marks that the tests can find again in the
        // finished satins.
        params.m_SatinUnderlayFlags = SContinuousSatin::kZigzagUnderlay;
        params.m_SatinDensity = ShapeListObjects::Properties::FillDensityData2::FromSingleDensity(7);
        // The process id in the name keeps test processes running side by side out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("qor-canlist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A satin holder set up and simplified, as the engine leaves it.
    std::unique_ptr<CFontDataHolder> Holder(unsigned code, bool simplify = true)
    {
        auto holder = std::make_unique<CFontDataHolder>('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        // The two blanks have no outline to simplify, so they take their own setup call and get
        // their code assigned by hand.
        if (code == 32 || code == 8) {
            holder->SetupForSpecialChars(L"Qor Test Quad", 400, false, code, kGlyphSize);
            holder->m_CharCode = code;
            return holder;
        }
        // A fatal assertion needs a function returning void, so a failed setup is reported here
        // and the holder is still returned.
        EXPECT_TRUE(holder->SetupCharacterForSatin(L"Qor Test Quad", 400, false, code, kGlyphSize));
        if (simplify)
            holder->GetSimplified();
        return holder;
    }

    CTTEParams params;
    std::filesystem::path folder;
};

TEST_F(FontDataHolderCanListFonts, BarBecomesSatinColumnsWithTheParameterDensity)
{
    auto holder = Holder('I');
    CShapeList list;
    ASSERT_EQ(holder->SetupCanList(list, &params, {100, 200}), CFontDataHolder::kShapesOk);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.entries().front()->object->ObjectName(), ObjectTypes::ColourStitch);
    int satins = 0;
    for (const auto& e : list.entries()) {
        const ObjectTypes type = e->object->ObjectName();
        EXPECT_NE(type, ObjectTypes::LegacyColumnStitch);
        EXPECT_NE(type, ObjectTypes::LegacyCurvedColumn);
        if (type != ObjectTypes::ContinuousSatin)
            continue;
        ++satins;
        // The cast relies on the type check just above.
        const auto& satin = static_cast<const SContinuousSatin&>(*e->object);
        EXPECT_TRUE(satin.ZigzagUnderlay());
        EXPECT_EQ(satin.densityData.baseDensity, 7);
    }
    // Without this the loop could pass on a list holding no satin.
    EXPECT_GE(satins, 1);
    // The character ends at its advance, moved by the position.
    EXPECT_GT(holder->m_CommonData.m_AdvanceWidth, 0);
    EXPECT_EQ(list.entries().back()->object->ObjectName(), ObjectTypes::JumpStitch);
}

TEST_F(FontDataHolderCanListFonts, EdgeWalkRunsInsideTheGlyphRightAfterTheColourChange)
{
    const PointI position{100, 200};
    CShapeList plain;
    // The list without edge walk is built first, because its length and extent are the measure for
    // the second one.
    ASSERT_EQ(Holder('I')->SetupCanList(plain, &params, position), CFontDataHolder::kShapesOk);
    params.m_SatinUnderlayFlags |= SContinuousSatin::kEdgeWalkUnderlay;
    auto holder = Holder('I');
    CShapeList list;
    ASSERT_EQ(holder->SetupCanList(list, &params, position), CFontDataHolder::kShapesOk);
    ASSERT_GT(list.size(), plain.size());
    // The size assertion above must come first: these are unsigned sizes, and a shorter list would
    // wrap to a huge count.
    const size_t walks = list.size() - plain.size();
    const auto types = TypesOf(list);
    EXPECT_EQ(types.front(), ObjectTypes::ColourStitch);
    for (size_t i = 1; i <= walks; ++i)
        EXPECT_EQ(types[i], ObjectTypes::RunningStitch) << i;
    // The walk lies inside the satin columns' extent.
    const auto satinBounds = ShapeListObjects::Helpers::GetBoundingRect(plain);
    ASSERT_TRUE(satinBounds.has_value());
    auto it = std::next(list.entries().begin());
    for (size_t i = 0; i < walks; ++i, ++it) {
        // The bounds come from the list without walks, so a walk that strayed outside could not
        // widen the range it is tested against.
        const PointI first = *(*it)->object->GetFirstPoint(nullptr);
        EXPECT_GE(first.x, satinBounds->left) << i;
        EXPECT_LE(first.x, satinBounds->right) << i;
        EXPECT_GE(first.y, satinBounds->top) << i;
        EXPECT_LE(first.y, satinBounds->bottom) << i;
    }
}

TEST_F(FontDataHolderCanListFonts, SpaceAndAntiSpaceAreJumpsOnly)
{
    for (unsigned code : {32u, 8u}) {
        SCOPED_TRACE(code);
        auto holder = Holder(code);
        CShapeList list;
        ASSERT_EQ(holder->SetupCanList(list, &params, {0, 0}), CFontDataHolder::kShapesOk);
        const auto types = TypesOf(list);
        // A colour change and at least three jumps: up, across and back down.
        ASSERT_GE(types.size(), 4u);
        EXPECT_EQ(types.front(), ObjectTypes::ColourStitch);
        for (size_t i = 1; i < types.size(); ++i)
            EXPECT_EQ(types[i], ObjectTypes::JumpStitch);
        // Going up and coming down cancel out, so y is 0 again and the sign of x alone tells a
        // space from an anti-space.
        const PointI end = *list.entries().back()->object->GetLastPoint(nullptr);
        EXPECT_EQ(end.y, 0);
        if (code == 32)
            EXPECT_GT(end.x, 0);
        else
            EXPECT_LT(end.x, 0);
    }
}

TEST_F(FontDataHolderCanListFonts, SaveAnswersForEachFileAndLeavesTheSharedListAlone)
{
    const std::wstring object = (folder / "i.can").wstring();
    const std::wstring stitch = (folder / "i.vp3").wstring();
    // The folder "no" is never created, so writing a file inside it fails.
    const std::wstring missing = (folder / "no" / "i.x").wstring();
    // One object is planted in the shared list. A call that is given its own list must leave this
    // count at 1.
    CFontDataHolder::m_ShapeList.push_back(std::make_shared<ShapeListObjects::SJumpStitch>(PointI{}, PointI{1, 1}));
    struct Case {
        const char* name;
        std::wstring objectFile, stitchFile;
        int answer;
        bool objectWritten, stitchWritten;
    };
    // One failed file does not stop the other: with a bad object path the stitch file is still
    // written, and the reverse.
    const std::vector<Case> cases = {
        {"both", object, stitch, CFontDataHolder::kShapesOk, true, true},
        {"no files", L"", L"", CFontDataHolder::kShapesOk, false, false},
        {"object file fails", missing, stitch, CFontDataHolder::kObjectFileNotWritten, false, true},
        {"stitch file fails", object, missing, CFontDataHolder::kStitchFileNotWritten, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case would make the existence checks below meaningless.
        std::filesystem::remove(object);
        std::filesystem::remove(stitch);
        auto holder = Holder('I');
        CShapeList list;
        EXPECT_EQ(holder->SaveAsStitchOrCanFile(&params, {0, 0}, c.objectFile.c_str(), c.stitchFile.c_str(), &list),
                  c.answer);
        EXPECT_EQ(std::filesystem::exists(object), c.objectWritten);
        EXPECT_EQ(std::filesystem::exists(stitch), c.stitchWritten);
        // The caller's list is emptied when the object file fails, but keeps its shapes when the
        // stitch file does.
        EXPECT_EQ(list.empty(), c.answer == CFontDataHolder::kObjectFileNotWritten);
        EXPECT_EQ(CFontDataHolder::m_ShapeList.size(), 1u);
    }

    // No pieces: the list is emptied and a stitch file of that name goes.
    std::ofstream(folder / "i.vp3") << "old";
    // A holder that was never simplified has no pieces to save.
    auto unsimplified = Holder('I', false);
    CShapeList list;
    EXPECT_EQ(unsimplified->SaveAsStitchOrCanFile(&params, {0, 0}, nullptr, stitch.c_str(), &list),
              CFontDataHolder::kNoStitchPieces);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(std::filesystem::exists(stitch));
    EXPECT_EQ(CFontDataHolder::m_ShapeList.size(), 1u);

    // Without a list of its own the call works in the shared list and empties it
    // once the files are written.
    auto holder = Holder('I');
    EXPECT_EQ(holder->SaveAsStitchOrCanFile(&params, {0, 0}, object.c_str(), nullptr, nullptr),
              CFontDataHolder::kShapesOk);
    EXPECT_TRUE(std::filesystem::exists(object));
    // This also clears the object planted at the start of the test.
    EXPECT_TRUE(CFontDataHolder::m_ShapeList.empty());
}

} // namespace
} // namespace QorSoftware
