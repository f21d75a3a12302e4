// The Design menu's document operations: the splitter set-up and its container record,
// colour blocks and the design list, the selection transform with its resize anchor,
// centring, reversing, trims, pasting, the whole-design modifications and the commands,
// each a named undo step or none; and a scenario on the sample through the menu.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/IO/chunks/SplittingRecords.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"
#include "StEdCommon/Algorithms/GlobalMorphing.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/ModifyDesign/BastingAndCutwork.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"
#include "StEdCommon/Selection/SelectionTransforms.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <limits>

using namespace Modify;
using namespace QorSoftware;
using namespace QorPlatform;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

using Stitches = std::vector<Qh4::CEmbStitch>;

using Modify::Testing::AllStitches;
using Modify::Testing::SamePoints;

// One colour block whose stitches run through the given points.
std::unique_ptr<Qh4::IEmbSubDesign> Through(const std::vector<PointI>& points)
{
    // The first point opens the colour block with its thread and the rest follow as plain
    // stitches, so stitch i lies at point i; several tests rely on that. The list must not be
    // empty, since front() is read without a check. The last flag makes a stitch visible, and the
    // trim tests pass false there for a hidden one.
    auto d = std::make_unique<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Services::Testing::Thread(0x0000C0, "Red"), points.front(), false, true);
    for (size_t i = 1; i < points.size(); ++i)
        d->AddStitch(Qh4::CEmbStitch(points[i], Qh4::EmbStitchType::Stitch, false, true));
    return d;
}

std::unique_ptr<Qh4::IEmbSubDesign> Unselected(int colours, PointI origin)
{
    // Works on a clone with every selected flag cleared. Many commands take the selection if there
    // is one and the visible stitches if not, so a flag left set would send a test down the other
    // path.
    auto d = Services::Testing::Blocks(colours, origin)->Clone();
    d->MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        s.selected = false;
        return Qh4::MutateDidChange::Changed;
    });
    return d;
}

// A stitch-editor design over a copy of the entry's, for an oracle to work on.
std::unique_ptr<StitchEditing::CZudizoRuzodeDesign> CopyOf(const CModifyDesign& entry)
{
    // The draw range and the colour visibility are copied with the stitches, because the
    // algorithms look at the visible stitches only. Without them the oracle would work on more
    // stitches than the document does.
    auto copy = std::make_unique<StitchEditing::CZudizoRuzodeDesign>(entry.zudizoRuzodeDesign->subDesign->Clone());
    copy->drawRange = entry.zudizoRuzodeDesign->drawRange;
    copy->colourVisibility = entry.zudizoRuzodeDesign->colourVisibility;
    return copy;
}

// Helpers for tests that run a command on a document and the matching algorithm on a copy, then
// compare the stitches. The expected values thus come from the algorithm itself; what is tested is
// that the document passes on the right design, selection and settings.
class DesignMenuBase : public Modify::Testing::ModifyTest {
protected:
    // A document of its own, with a window for sheets, holding the designs.
    std::shared_ptr<Document> With(std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> designs)
    {
        // Refills the launched document instead of making a new one, so a later call empties what
        // an earlier call returned.
        auto doc = Doc();
        doc->designList().clear();
        for (auto& d : designs)
            doc->designList().addDesign(std::move(d), true);
        // The last design becomes active. The empty list is treated apart, since size() - 1 would
        // wrap round to a huge index.
        doc->designList().activeDesign = uint32_t(doc->designList().designs.empty() ? 0 : doc->designList().designs.size() - 1);
        doc->setActiveDesign(doc->designList().activeDesign, true);
        harness.RunUntilIdle();
        // Pending events run before the steps are dropped, so that a later CanUndo speaks only of
        // the command under test.
        doc->GetUndoManager()->RemoveAllActions();
        return doc;
    }
    std::shared_ptr<Document> WithBlocks(int designs, int colours = 3)
    {
        std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
        // Each design lies 40 further right than the one before: -300, -260, -220. They are alike
        // in everything but position.
        for (int i = 0; i < designs; ++i)
            list.push_back(Unselected(colours, {-300 + 40 * i, -200}));
        return With(std::move(list));
    }
    static Qh4::IEmbSubDesign& Sub(const std::shared_ptr<Document>& doc, size_t i)
    {
        // Call this again after each command instead of keeping the reference: a command may put a
        // new sub design in place of the old one, as Color Tone does.
        return *doc->designList().designs.at(i)->zudizoRuzodeDesign->subDesign;
    }
    static Qh4::IEmbSubDesign& Active(const std::shared_ptr<Document>& doc)
    {
        return *doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    }
    // Each step in an event of its own, as a user's commands come.
    std::string UndoName(const std::shared_ptr<Document>& doc)
    {
        // Running until idle ends the current event, so the next command opens an undo step of its
        // own. An empty string means that there is nothing to undo. Where an earlier step remains,
        // an unchanged name is the sign that no new one was added.
        harness.RunUntilIdle();
        auto undo = doc->GetUndoManager();
        return undo->CanUndo() ? undo->UndoActionName() : std::string();
    }
};

class DesignMenuTest : public DesignMenuBase {
protected:
    // Starts without a file; each test fills the document through With or WithBlocks.
    void SetUp() override { Launch({}); }
};

// Without a SetUp of its own, because the scenario launches with the sample file.
class DesignMenuScenarioTest : public DesignMenuBase {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- the splitter record

CSplitterProperties TwoCutLayout()
{
    // The settings are given distinct values where they can be, so a field that is lost or swapped
    // on its way through the record shows up in the comparison.
    CSplitterProperties p;
    p.splitActive = true;
    p.multiHoops.Setup({1300, 1800}, 2, 1, 150);
    p.otherParams = {2, 3, 1, 200};
    Hoops::HoopRef ref;
    ref.id = "UniLarge2";
    ref.uiHint = "Machine7";
    ref.orientation = Hoops::HoopOrientation::Rotated;
    ref.width = 2600;
    ref.height = 2000;
    p.multiHoops.m_hoopRef = ref;
    // The list {3, 5} gives the end of each cut's points: points 0 to 2 belong to the first cut, 3
    // and 4 to the second. Each strip holds the points of its own cut.
    std::vector<PointI> points{{0, -900}, {10, 0}, {0, 900}, {-50, -900}, {-50, 900}};
    const RectI strips[] = {{-75, -900, 75, 900}, {-200, -900, -10, 900}};
    p.cuts.Create({3, 5}, points, strips, 0);
    p.cuts.Cut(0).SetVectors(0.25, 0.75, -0.5, 0.125);
    p.cuts.Cut(0).SetMoveKind(StitchAlgorithms::Splitting::CCut::DiagonalUp);
    p.cuts.Cut(1).SetVectors(0, 1, 1, 0);
    p.cuts.Cut(1).SetMoveKind(StitchAlgorithms::Splitting::CCut::Horizontal);
    return p;
}

void ExpectSameCuts(const CCutsEx& a, const CCutsEx& b)
{
    // Stops at unequal counts, because the loop reads both lists by the same index. The values are
    // compared exactly: the record must carry them without any rounding.
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        SCOPED_TRACE(i);
        const auto &x = a.Cut(i), &y = b.Cut(i);
        EXPECT_EQ(x.GetLimitRect(), y.GetLimitRect());
        EXPECT_EQ(x.TangentX(), y.TangentX());
        EXPECT_EQ(x.TangentY(), y.TangentY());
        EXPECT_EQ(x.NormalX(), y.NormalX());
        EXPECT_EQ(x.NormalY(), y.NormalY());
        EXPECT_EQ(x.GetMoveKind(), y.GetMoveKind());
        EXPECT_EQ(x.Points(), y.Points());
    }
}

} // namespace

// Goes from properties to record to properties and compares both ends, first into an empty pointer
// and then into an existing object.
TEST(SplitterRecord, ALayoutSurvivesTheContainerRecordAndWritesNoCapturedPoint)
{
    const CSplitterProperties layout = TwoCutLayout();
    const auto record = SplitterRecordFromProperties(&layout);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->multiHoop.hoop.ID, "UniLarge2");
    EXPECT_EQ(record->multiHoop.hoop.UIHint, "Machine7");
    // A rotated hoop is written as 1.
    EXPECT_EQ(record->multiHoop.hoop.Orientation, 1);
    EXPECT_EQ(record->multiHoop.hoop.Width, 2600);
    ASSERT_EQ(record->cuts.size(), 2u);
    for (const auto& c : record->cuts) {
        // All bits set marks that no point is held.
        EXPECT_EQ(uint32_t(c.Captured), 0xFFFFFFFFu);
        EXPECT_EQ(c.tempPoints, c.polyPoints);
    }
    // The kind of a cut's movement is what the record keeps under CutSize.
    EXPECT_EQ(record->cuts[0].CutSize, uint8_t(StitchAlgorithms::Splitting::CCut::DiagonalUp));

    // Read back into no record: a new one with every value kept, the margin not added
    // to the stored rectangles again.
    std::shared_ptr<CSplitterProperties> read;
    // The pointer goes in empty and is passed by reference, so the call can hand back a new
    // object.
    RestoreSplitterProperties(read, record, nullptr);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->splitActive);
    EXPECT_EQ(read->multiHoops.Hoop(), (CommonTypes::SizeI{1300, 1800}));
    EXPECT_EQ(read->multiHoops.Across(), 2);
    EXPECT_EQ(read->multiHoops.Down(), 1);
    EXPECT_EQ(read->multiHoops.Overlap(), 150);
    EXPECT_EQ(read->otherParams.m_alignment, 2);
    EXPECT_EQ(read->otherParams.m_compensation, 3);
    EXPECT_EQ(read->otherParams.m_connection, 1);
    EXPECT_TRUE(read->multiHoops.m_hoopRef);
    ExpectSameCuts(read->cuts, layout.cuts);
    // Twice through gives the same record.
    EXPECT_EQ(*SplitterRecordFromProperties(read.get()), *record);

    // Into an existing record: the same object takes the values.
    auto existing = std::make_shared<CSplitterProperties>();
    const auto* before = existing.get();
    RestoreSplitterProperties(existing, record, nullptr);
    // The address is unchanged, so whoever already holds this object sees the restored values.
    EXPECT_EQ(existing.get(), before);
    EXPECT_TRUE(existing->splitActive);
    ExpectSameCuts(existing->cuts, layout.cuts);
}

TEST(SplitterRecord, NoRecordNoCutsAndNoHoopId)
{
    // Nothing to save: no properties, or inactive ones.
    EXPECT_FALSE(SplitterRecordFromProperties(nullptr));
    CSplitterProperties inactive = TwoCutLayout();
    inactive.splitActive = false;
    EXPECT_FALSE(SplitterRecordFromProperties(&inactive));

    // No record, or one without cuts: an existing set-up goes inactive, none is made.
    std::shared_ptr<CSplitterProperties> none;
    RestoreSplitterProperties(none, nullptr, nullptr);
    EXPECT_FALSE(none);
    auto noCuts = std::make_shared<libQh4::Splitting>();
    // An alignment that differs from the layout's 2, so a value taken over from a record without
    // cuts would be noticed below.
    noCuts->Alignment = 9;
    RestoreSplitterProperties(none, noCuts, nullptr);
    EXPECT_FALSE(none);
    auto existing = std::make_shared<CSplitterProperties>(TwoCutLayout());
    RestoreSplitterProperties(existing, noCuts, nullptr);
    ASSERT_TRUE(existing);
    // Only the active flag is dropped. The other settings stay, as the alignment shows, and can be
    // used again.
    EXPECT_FALSE(existing->splitActive);
    EXPECT_EQ(existing->otherParams.m_alignment, 2);

    // An empty hoop id: no hoop, the reference 1000 x 1000.
    CSplitterProperties noHoop = TwoCutLayout();
    noHoop.multiHoops.m_hoopRef.reset();
    const auto record = SplitterRecordFromProperties(&noHoop);
    EXPECT_EQ(record->multiHoop.hoop, libQh4::Hoop{});
    // Starts with a hoop reference in place, so the test shows that reading removes it and does
    // not merely leave it unset.
    std::shared_ptr<CSplitterProperties> read = std::make_shared<CSplitterProperties>(TwoCutLayout());
    RestoreSplitterProperties(read, record, nullptr);
    EXPECT_FALSE(read->hoop);
    EXPECT_FALSE(read->multiHoops.m_hoopRef);
}

TEST(SplitterRecord, ValuesOutsideTheRecordsFieldsKeepTheirLowBitsAndManyCutsRead)
{
    CSplitterProperties p = TwoCutLayout();
    // Rectangle fields have 16 bits: 70000 - 65536 = 4464, -70000 + 65536 = -4464, 65537 becomes
    // 1, and -1 fits as it is.
    p.cuts.Cut(0).SetLimitRect({70000, -70000, 65537, -1});
    // The kind has 8 bits: 260 - 256 = 4. In the same way 65538 hoops across become 2, and a width
    // of 70000 becomes 4464.
    p.cuts.Cut(0).SetMoveKind(StitchAlgorithms::Splitting::CCut::Size(260));
    p.multiHoops.Setup(p.multiHoops.Hoop(), 65538, 1, 150);
    p.multiHoops.m_hoopRef->width = 70000;
    const auto record = SplitterRecordFromProperties(&p);
    EXPECT_EQ(record->cuts[0].RectOverlap, (libQh4::Qh4Rect{int16_t(4464), int16_t(-4464), 1, -1}));
    EXPECT_EQ(record->cuts[0].CutSize, 4);
    EXPECT_EQ(record->multiHoop.NumHoopsX, 2);
    EXPECT_EQ(record->multiHoop.hoop.Width, 4464);

    // Thousands of cuts, extreme values and points past every strip read back whole.
    auto many = std::make_shared<libQh4::Splitting>();
    // The unsigned size is read into a signed width. The check further down casts it back, so what
    // must survive is the bits and not the number.
    many->multiHoop.HoopSize = {0xFFFFFFFFu, 0};
    for (int i = 0; i < 5000; ++i) {
        libQh4::Cut c;
        c.RectOverlap = {INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
        c.CutSize = 255;
        // Not a number as a tangent must not upset the reading; the value is not compared, since
        // it equals nothing, not even itself.
        c.vxTang = std::numeric_limits<double>::quiet_NaN();
        c.polyPoints = {{INT32_MIN, INT32_MAX}, {i, -i}};
        many->cuts.push_back(c);
    }
    std::shared_ptr<CSplitterProperties> read;
    RestoreSplitterProperties(read, many, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cuts.Count(), 5000);
    // The last cut's second point was {i, -i} with i = 4999, which shows that the points were not
    // shifted between the cuts.
    EXPECT_EQ(read->cuts.Cut(4999).Points().back(), (PointI{4999, -4999}));
    EXPECT_EQ(uint32_t(read->multiHoops.Hoop().width), 0xFFFFFFFFu);
    // Counts past the splitter's maximum are held to it.
    auto far = std::make_shared<libQh4::Splitting>(*many);
    far->multiHoop.NumHoopsX = 60000;
    far->multiHoop.NumHoopsY = 0;
    RestoreSplitterProperties(read, far, nullptr);
    // The two counts are held at both ends: 60000 comes down to the maximum and 0 goes up to 1, so
    // there is at least one hoop each way.
    EXPECT_EQ(read->multiHoops.Across(), SplitAssistants::kMaxSplitterHoopsAlong);
    EXPECT_EQ(read->multiHoops.Down(), 1);
}

// ---- colour blocks and the design list

TEST_F(DesignMenuTest, ColourBlockMovesAndMergesAreStepsOnlyWhereTheyApply)
{
    // One design with three colour blocks, so the valid block indices are 0 to 2.
    auto doc = WithBlocks(1);
    // The block order as thread colours, read from the document at each call.
    const auto threads = [&] {
        std::vector<uint32_t> rgb;
        for (size_t i = 0; i < Active(doc).GetColourCount(); ++i)
            rgb.push_back(Active(doc).GetColour(i).colours.front().rgb);
        return rgb;
    };
    const auto original = threads();
    // Last block down, block 0 up or merged, and indices outside: nothing, no step.
    for (int32_t i : {2, 3, -1, INT32_MAX})
        EXPECT_FALSE(doc->moveColourDown(i)) << i;
    for (int32_t i : {0, 3, -1, INT32_MIN}) {
        EXPECT_FALSE(doc->moveColourUp(i)) << i;
        EXPECT_FALSE(doc->mergeColourToAbove(i)) << i;
    }
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());

    // With the blocks A B C: moving 0 down gives B A C, moving 2 up gives B C A, and merging 1
    // into the block above gives B A. The merged block takes the thread above it, so C disappears
    // until the undo.
    EXPECT_TRUE(doc->moveColourDown(0));
    EXPECT_EQ(UndoName(doc), "Move Color Down");
    EXPECT_EQ(threads(), (std::vector<uint32_t>{original[1], original[0], original[2]}));
    EXPECT_TRUE(doc->moveColourUp(2));
    EXPECT_EQ(UndoName(doc), "Move Color Up");
    EXPECT_EQ(threads(), (std::vector<uint32_t>{original[1], original[2], original[0]}));
    const auto stitches = Active(doc).GetStitchCount();
    EXPECT_TRUE(doc->mergeColourToAbove(1));
    EXPECT_EQ(UndoName(doc), "Merge Color To Above");
    EXPECT_EQ(threads(), (std::vector<uint32_t>{original[1], original[0]}));
    // No stitch is lost (the colour change becomes a stitch).
    EXPECT_GE(Active(doc).GetStitchCount(), stitches);
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(threads(), (std::vector<uint32_t>{original[1], original[2], original[0]}));

    // Recolouring: one step under the given name; at the count nothing.
    const auto grey = Services::Testing::Thread(0x808080, "Grey");
    // The merge was undone, so there are three blocks again and index 3 is just past the end. The
    // name on top is still that of the step before the merge.
    doc->adjustColourAtColourIndex(3, grey, "Change Color");
    EXPECT_EQ(UndoName(doc), "Move Color Up");
    doc->adjustColourAtColourIndex(1, grey, "Change Color");
    EXPECT_EQ(UndoName(doc), "Change Color");
    EXPECT_EQ(Active(doc).GetColour(1).colours.front().rgb, 0x808080u);
}

TEST_F(DesignMenuTest, DesignMovesSwapsAndCombiningStayInsideTheList)
{
    auto doc = WithBlocks(3, 2);
    auto& list = doc->designList();
    // The entries are held here so that the order can be checked by identity; the designs
    // themselves look too much alike.
    const auto first = list.designs[0], second = list.designs[1], third = list.designs[2];
    // Design 0 up, the last down, outside indices, merges with 0, the count, -1.
    EXPECT_FALSE(doc->moveDesignUp(0));
    // Three designs, so index 2 is the last and cannot go down.
    EXPECT_FALSE(doc->moveDesignDown(2));
    for (int32_t i : {-1, 3, INT32_MAX, INT32_MIN}) {
        EXPECT_FALSE(doc->moveDesignUp(i)) << i;
        EXPECT_FALSE(doc->moveDesignDown(i)) << i;
        EXPECT_FALSE(doc->swapDesignsWithIndex(i, 0, "Swap")) << i;
        EXPECT_FALSE(doc->mergeDesignToAbove(i)) << i;
    }
    EXPECT_FALSE(doc->mergeDesignToAbove(0));
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());

    EXPECT_TRUE(doc->moveDesignDown(0));
    EXPECT_EQ(UndoName(doc), "Move Design Down");
    EXPECT_EQ(list.designs, (std::vector<std::shared_ptr<CModifyDesign>>{second, first, third}));
    // The moved design becomes the active one: the last design was active before, and now the
    // index is that of the one that moved from 0 to 1.
    EXPECT_EQ(list.activeDesign, 1u);
    EXPECT_TRUE(doc->moveDesignUp(1));
    EXPECT_EQ(UndoName(doc), "Move Design Up");
    EXPECT_EQ(list.activeDesign, 0u);
    EXPECT_EQ(list.designs[0], first);

    // Merging 1 of 3: two entries, the combined first active, the third after it.
    const auto stitches = first->zudizoRuzodeDesign->subDesign->GetStitchCount() +
                          second->zudizoRuzodeDesign->subDesign->GetStitchCount();
    EXPECT_TRUE(doc->mergeDesignToAbove(1));
    EXPECT_EQ(UndoName(doc), "Combine with Previous");
    ASSERT_EQ(list.designs.size(), 2u);
    EXPECT_EQ(list.designs[0], first);
    EXPECT_EQ(list.designs[1], third);
    EXPECT_EQ(list.activeDesign, 0u);
    // Exactly the sum of both, so combining designs neither adds nor drops a stitch.
    EXPECT_EQ(Sub(doc, 0).GetStitchCount(), stitches);

    // A design that is not ordinary embroidery is not combined.
    Sub(doc, 1).SetType(Qh4::EmbSubDesignType::Beads);
    EXPECT_FALSE(doc->mergeDesignToAbove(1));
    EXPECT_EQ(UndoName(doc), "Combine with Previous");
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(doc->designList().designs.size(), 3u);
}

TEST_F(DesignMenuTest, ColorSortShowsEveryColourFirst)
{
    // Colours A B A: sorting joins the two A blocks.
    auto d = Unselected(3, {-300, -200});
    d->SetColour(2, d->GetColour(0));
    std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
    list.push_back(std::move(d));
    auto doc = With(std::move(list));
    // The middle block is hidden before sorting. After it there are two blocks instead of three,
    // so the old visibility flags no longer fit and the design must be shown whole.
    doc->setColourVisibilityForIndex(1, false);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/ColorSort"));
    EXPECT_EQ(UndoName(doc), "ColorSort");
    const auto& design = *doc->designList().ActiveEntry()->zudizoRuzodeDesign;
    EXPECT_EQ(design.subDesign->GetColourCount(), 2u);
    for (bool visible : design.colourVisibility)
        EXPECT_TRUE(visible);
    // The end of the draw range is the index of the last stitch, not one past it.
    EXPECT_EQ(design.drawRange.second, design.subDesign->GetStitchCount() - 1);
}

// ---- transforms

TEST_F(DesignMenuTest, ResizeModeRegeneratesOnlyAPureScaleAboutTheCornerOrPointItKeeps)
{
    // The anchor chooses the oracle as well as the fixed point: -1 expects the plain transform, 0
    // and 1 expect stitches regenerated by ResizeSelection.
    struct Case {
        const char* name;
        float a, d, b, c;
        int anchor; // -1 plain transform, 0 top-left corner, 1 centre
        bool resizeMode;
    };
    // Regenerating needs resize mode and a positive scale of both axes without a skew. A scale of
    // one axis alone, a mirror, a skew or resize mode being off each move the existing stitches
    // only.
    const Case cases[] = {
        {"scale 2 about the top-left corner", 2, 2, 0, 0, 0, true},
        {"scale 2 about the centre", 2, 2, 0, 0, 1, true},
        {"scale one axis", 2, 1, 0, 0, -1, true},
        {"mirror", -1, 1, 0, 0, -1, true},
        {"mirror and scale", -1, 2, 0, 0, -1, true},
        {"scale with a skew", 2, 2, 0.5f, 0, -1, true},
        {"resize mode off", 2, 2, 0, 0, -1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto doc = WithBlocks(1);
        doc->setResizeMode(k.resizeMode);
        auto entry = doc->designList().ActiveEntry();
        // Selected in the document's own design, so the command and the copy made below start from
        // the same selection.
        StitchEditing::SelectAllVisibleStitches(*entry->zudizoRuzodeDesign);
        const RectI r = StitchEditing::GetSelectionRectangle(*entry->zudizoRuzodeDesign);
        // About the top-left corner or the centre: tx = p (1 - a).
        const double px = k.anchor == 1 ? (r.left + r.right) / 2.0 : r.left;
        const double py = k.anchor == 1 ? (r.top + r.bottom) / 2.0 : r.top;
        // The shift keeps the point p in place: x' = a x + c y + tx equals px when tx = px (1 - a)
        // - c py. With a = 2 and px = -300 that gives tx = 300, and -300 goes to -600 + 300 =
        // -300.
        const Maths::AffineTransform m{k.a, k.b, k.c, k.d, float(px * (1 - k.a) - k.c * py), float(py * (1 - k.d) - k.b * px)};
        auto oracle = CopyOf(*entry);
        if (k.anchor < 0) {
            StitchEditing::TransformSelection(*oracle, m);
        } else {
            // The same settings the document reads, so the oracle regenerates with the same
            // sensitivity and lengths.
            const auto p = SharedData::configureSettings().resizeParameters();
            // The anchor is a whole point, so a centre between two units is rounded before it is
            // handed on.
            const PointI anchor{int32_t(std::lround(px)), int32_t(std::lround(py))};
            StitchEditing::ResizeSelection(*oracle, k.a, k.d, anchor, p.fillSensitivity, p.singleLength,
                                           p.maxSatinLength, p.maxFillLength, p.densityChange);
        }
        doc->applyTransformToVisibleOrSelected(&m, std::string("Scale"));
        EXPECT_EQ(UndoName(doc), "Scale");
        EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));
        if (k.anchor == 1) {
            // The centre stays where it was (the hoop centre would move it).
            const RectI after = StitchEditing::GetSelectionRectangle(*doc->designList().ActiveEntry()->zudizoRuzodeDesign);
            // One unit of play, since regenerated stitches lie on whole units and need not end
            // exactly at the scaled edge.
            EXPECT_NEAR((after.left + after.right) / 2.0, px, 1.0);
            EXPECT_NEAR((after.top + after.bottom) / 2.0, py, 1.0);
        }
    }
}

TEST_F(DesignMenuTest, TransformsThatAreNotFiniteOrFoldTheDesignChangeNothing)
{
    auto doc = WithBlocks(1);
    const auto before = AllStitches(Active(doc));
    struct Case {
        const char* name;
        float degrees, sx, sy, kx, ky;
    };
    // A scale of 0 would press the design flat, which no later scale could bring back. The neutral
    // values are harmless but change nothing, so they must not leave an empty step either.
    const Case cases[] = {
        {"scale 0", 0, 0, 1, 0, 0},        {"both scales 0", 0, 0, 0, 0, 0}, {"NaN angle", kNaN, 1, 1, 0, 0},
        {"NaN scale", 0, kNaN, 1, 0, 0},   {"NaN skew", 0, 1, 1, 0, kNaN}, {"infinite skew", 0, 1, 1, INFINITY, 0},
        {"neutral values", 0, 1, 1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        doc->modifyBlockWithRotateDegrees(k.degrees, k.sx, k.sy, k.kx, k.ky, false, "Modify Block");
        EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
        // The stitches are compared as well as the undo state, so a change made without a step
        // would show.
        EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), before));
    }
    doc->applyTransformToVisibleOrSelected(nullptr, std::string("Nothing"));
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
    // Huge but finite angles and skews do transform.
    EXPECT_TRUE(doc->modifyBlockWithRotateDegrees(1e9f, 1, 1, 1e4f, 0, false, "Modify Block"));
    EXPECT_EQ(UndoName(doc), "Modify Block");
}

// The block transform's composition (move to the centre, scale, turn, shear across,
// shear down, move back) against numpy's matrices, applied in single precision.
TEST_F(DesignMenuTest, BlockTransformsMatchNumpy)
{
    // Numpy is an outside tool, so without it the test is skipped and does not fail.
    if (!QorTest::Python::HaveModules({"numpy"}))
        GTEST_SKIP() << "python3-numpy is not installed";
    // The seed is fixed, so a failure comes back with the same points on the next run.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-3000, 3000);
    std::vector<PointI> points(120);
    for (auto& p : points)
        p = {coordinate(random), coordinate(random)};
    struct Case {
        float degrees, sx, sy, kx, ky;
    };
    const Case cases[] = {{45, 1, 1, 0, 0}, {-30, 1.5f, 0.75f, 0, 0}, {0, 1, 1, -0.1f, 0}, {12.5f, 2, 2, 0.2f, -0.3f},
                          {200, -1, 1, 0, 0.05f}};
    std::ostringstream input;
    for (const Case& k : cases) {
        std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
        list.push_back(Through(points));
        auto doc = With(std::move(list));
        // Measured before the transform, because the centre of this rectangle is the point it
        // turns about, and the script needs that centre.
        RectI r;
        StEdAlgorithms::GetVisibleStitchRectangle(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, r);
        ASSERT_TRUE(doc->modifyBlockWithRotateDegrees(k.degrees, k.sx, k.sy, k.kx, k.ky, false, "Modify Block"));
        char header[256];
        // Nine significant digits bring a float back exactly and seventeen a double, so the script
        // calculates with the very numbers used here.
        std::snprintf(header, sizeof header, "case %.9g %.9g %.9g %.9g %.9g %.17g %.17g\n", k.degrees, k.sx, k.sy, k.kx,
                      k.ky, (double(r.left) + r.right) * 0.5, (double(r.top) + r.bottom) * 0.5);
        input << header;
        // One line for each point with its place before and after. Stitch i can be paired with
        // point i because the transform keeps number and order.
        for (size_t i = 0; i < points.size(); ++i)
            input << points[i].x << ' ' << points[i].y << ' ' << Active(doc).GetStitchAt(unsigned(i)).pt.x << ' '
                  << Active(doc).GetStitchAt(unsigned(i)).pt.y << '\n';
    }
    const QorTest::TempFolder folder("qor-modify-numpy");
    const std::string data = folder.file("points.txt").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script opens it.
    std::ofstream(data) << input.str();
    // Multiplies each step onto the left, so the first in the list acts first, and only then
    // narrows the matrix to single precision. rnd rounds halves away from zero: 2.5 gives 3 and
    // -2.5 gives -3. A mismatch prints the point and makes the script end with 1.
    const std::string script = R"(
import sys
import numpy as np
f32 = np.float32
def rnd(v):
    v = float(v)
    return int(np.trunc(v + 0.5)) if v > 0 else -int(np.trunc(0.5 - v))
bad = 0
m = None
for line in open(sys.argv[1]).read().split('\n'):
    if not line:
        continue
    w = line.split()
    if w[0] == 'case':
        deg, sx, sy, kx, ky, ox, oy = (float(v) for v in w[1:])
        a = np.radians(deg)
        move = lambda x, y: np.array([[1, 0, x], [0, 1, y], [0, 0, 1]], dtype=np.float64)
        steps = [move(-ox, -oy), np.diag([sx, sy, 1.0]),
                 np.array([[np.cos(a), -np.sin(a), 0], [np.sin(a), np.cos(a), 0], [0, 0, 1]]),
                 np.array([[1, kx, 0], [0, 1, 0], [0, 0, 1]]), np.array([[1, 0, 0], [ky, 1, 0], [0, 0, 1]]),
                 move(ox, oy)]
        t = np.identity(3)
        for s in steps:
            t = s @ t
        m = [f32(t[0, 0]), f32(t[1, 0]), f32(t[0, 1]), f32(t[1, 1]), f32(t[0, 2]), f32(t[1, 2])]
        continue
    x, y, gx, gy = (int(v) for v in w)
    X, Y = f32(x), f32(y)
    want = (rnd((m[0] * X + m[2] * Y) + m[4]), rnd((m[1] * X + m[3] * Y) + m[5]))
    if want != (gx, gy):
        bad += 1
        print(x, y, want, (gx, gy))
print('mismatches', bad)
sys.exit(1 if bad else 0)
)";
    const auto result = QorTest::Python::RunText(script, "'" + data + "'");
    EXPECT_TRUE(result.ok()) << result.output;
}

TEST_F(DesignMenuTest, Rotate45TurnsTheSelectionOrTheVisibleStitchesAboutTheirCentre)
{
    for (bool withSelection : {false, true}) {
        SCOPED_TRACE(withSelection);
        auto doc = WithBlocks(1);
        auto entry = doc->designList().ActiveEntry();
        auto& design = *entry->zudizoRuzodeDesign;
        // Takes in only part of the block, so the selection's centre differs from the design's and
        // the two rounds turn about different points.
        if (withSelection)
            StitchEditing::RectSelectVisibleStitches(design, {-300, -200, -150, 100}, true);
        RectI r;
        if (withSelection)
            r = StitchEditing::GetSelectionRectangle(design);
        else
            StEdAlgorithms::GetVisibleStitchRectangle(design, r);
        const double ox = (r.left + r.right) * 0.5, oy = (r.top + r.bottom) * 0.5;
        const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
        // A turn by 45 degrees about (ox, oy): the last two numbers are the centre minus the
        // turned centre, which leaves the centre where it was.
        const Maths::AffineTransform m{float(c), float(s), float(-s), float(c), float(ox - c * ox + s * oy),
                                       float(oy - s * ox - c * oy)};
        auto oracle = CopyOf(*entry);
        // With nothing selected the command works on the visible stitches, so the oracle has them
        // all selected.
        if (!withSelection)
            StitchEditing::SelectAllVisibleStitches(*oracle);
        StitchEditing::TransformSelection(*oracle, m);
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Rotate 45"));
        EXPECT_EQ(UndoName(doc), "Rotate 45");
        EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));
        // The command must leave the selection as it found it: kept if there was one, and none
        // left behind if there was not.
        EXPECT_EQ(StitchEditing::HasSelection(*doc->designList().ActiveEntry()->zudizoRuzodeDesign), withSelection);
    }
}

TEST_F(DesignMenuTest, CentringMovesTheDesignsMiddleToTheHoopCentre)
{
    struct Case {
        std::vector<PointI> points;
        PointI shift;
    };
    // The middle of the box counts, not the mean of the points, and halves are cut towards zero. A
    // box from -101 to 0 has its middle at -50.5 and moves by 50; -3 to 4 has it at 0.5 and does
    // not move.
    const Case cases[] = {
        {{{-5, -3}, {5, 4}, {0, 0}}, {0, 0}},
        {{{0, 0}, {100, 50}, {30, 20}}, {-50, -25}},
        {{{-101, -7}, {0, 0}}, {50, 3}},
    };
    for (const Case& k : cases) {
        std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
        list.push_back(Through(k.points));
        auto doc = With(std::move(list));
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Center in Hoop"));
        EXPECT_EQ(UndoName(doc), "Center In Hoop");
        for (size_t i = 0; i < k.points.size(); ++i)
            EXPECT_EQ(Active(doc).GetStitchAt(unsigned(i)).pt, (PointI{k.points[i].x + k.shift.x, k.points[i].y + k.shift.y}));
    }
}

TEST_F(DesignMenuTest, ReversingWithNothingSelectedReversesTheVisibleStitchesAndSelectsNothing)
{
    auto doc = WithBlocks(1, 1);
    // Copied before the command. The oracle needs an explicit selection to reverse, while the
    // document is left without one.
    auto oracle = CopyOf(*doc->designList().ActiveEntry());
    StitchEditing::SelectAllVisibleStitches(*oracle);
    StitchEditing::ReverseSelectedStitches(*oracle);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Reverse Selected Stitches"));
    EXPECT_EQ(UndoName(doc), "Reverse Selected Stitches");
    EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));
    EXPECT_FALSE(StitchEditing::HasSelection(*doc->designList().ActiveEntry()->zudizoRuzodeDesign));
    // Without an undo name no step is taken.
    doc->GetUndoManager()->RemoveAllActions();
    doc->reverseSelectedStitchesWithUndoString(std::nullopt);
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

TEST_F(DesignMenuTest, TrimsAreAddedAndRemovedInTheActiveDesignOnly)
{
    auto doc = WithBlocks(0);
    // Without an active design the count returned is 0 and no step is made.
    EXPECT_EQ(doc->autoAddTrimWithUndoString(std::string("Add Trims Automatically")), 0);
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());

    // A hidden long stitch after sewn stitches asks for a trim.
    auto d = Through({{0, 0}, {10, 0}, {20, 0}});
    d->AddStitch(Qh4::CEmbStitch({400, 0}, Qh4::EmbStitchType::Stitch, false, false));
    d->AddStitch(Qh4::CEmbStitch({410, 0}, Qh4::EmbStitchType::Stitch, false, true));
    std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
    list.push_back(std::move(d));
    doc = With(std::move(list));
    auto oracle = CopyOf(*doc->designList().ActiveEntry());
    // The count comes from the algorithm on a copy. It must be more than 0, or the comparison
    // below would hold even if the command did nothing.
    const int32_t expected = StitchEditing::AutoAddTrimInDesign(*oracle);
    ASSERT_GT(expected, 0);
    // Queued first, because the command reports its count in an alert before it returns.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        EXPECT_EQ(r.kind, AppKit::ModalRequest::Kind::Alert);
        return AppKit::kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Add Trims Automatically"));
    ASSERT_TRUE(doc->lastAlert());
    EXPECT_EQ(doc->lastAlert()->MessageText(), "Add Trims Automatically");
    EXPECT_EQ(doc->lastAlert()->InformativeText(),
              std::to_string(expected) + " Trim Commands have been automatically added to your embroidery.");
    EXPECT_EQ(UndoName(doc), "Add Trims Automatically");
    EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));

    ASSERT_TRUE(harness.ChooseMenuItem("Design/Remove All Trims"));
    EXPECT_EQ(UndoName(doc), "Remove All Trims");
    // The oracle still has its trims from above, so both sides go through adding and then
    // removing, and the remaining stitches can be compared.
    StitchEditing::RemoveAllTrims(*oracle);
    EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));
}

TEST_F(DesignMenuTest, PastingInsertsAtTheLastVisibleStitchOrAddsADesign)
{
    auto doc = WithBlocks(1, 2);
    doc->pasteDesigns({}, {10, 10}, "Paste");
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());

    const std::shared_ptr<Qh4::IEmbSubDesign> pasted = Through({{0, 0}, {30, 40}});
    const auto count = Active(doc).GetStitchCount();
    // Read before the paste, since afterwards the last visible stitch is another one.
    const uint32_t at = StEdAlgorithms::GetLastVisibleStitchIndex(*doc->designList().ActiveEntry()->zudizoRuzodeDesign);
    doc->pasteDesigns({pasted}, {10, 10}, "Paste");
    EXPECT_EQ(UndoName(doc), "Paste");
    EXPECT_EQ(doc->designList().designs.size(), 1u);
    ASSERT_GE(Active(doc).GetStitchCount(), count + pasted->GetStitchCount());
    bool found = false;
    // Looks for the pasted pair from the insertion point on: with the offset (10, 10) the points
    // (0, 0) and (30, 40) lie at (10, 10) and (40, 50). The paste may add stitches of its own
    // around them, so neither a fixed index nor an exact count is expected.
    for (unsigned i = at; i + 1 < Active(doc).GetStitchCount(); ++i)
        found |= Active(doc).GetStitchAt(i).pt == PointI{10, 10} && Active(doc).GetStitchAt(i + 1).pt == PointI{40, 50};
    EXPECT_TRUE(found);
    // The pasted design itself is not moved.
    EXPECT_EQ(pasted->GetStitchAt(0).pt, (PointI{0, 0}));

    // Without an ordinary active design the paste becomes a design of its own.
    Active(doc).SetType(Qh4::EmbSubDesignType::Ribbon);
    doc->pasteDesigns({pasted}, {0, 0}, "Paste");
    EXPECT_EQ(doc->designList().designs.size(), 2u);
}

TEST_F(DesignMenuTest, OneBlocksThreadOrAllVisibleStitchesTakeThePickedThread)
{
    QorTest::ScratchFolder threads;
    // The chart is written before the picker opens, so the picker finds exactly the thread that
    // the test chooses by its number. An empty string means that writing went well.
    ASSERT_EQ(PickersTest::WriteThreadDatabases(
                  threads, {{"Chart", false, {PickersTest::Thread("Chart", "77", PickersTest::Bgr(10, 200, 30), "Leaf")}}}),
              "");
    auto doc = WithBlocks(1);
    auto window = doc->WindowForSheet();
    // Chooses the thread in the sheet that is open and leaves the sheet open, so the caller
    // decides between OK and Cancel.
    const auto pick = [&] {
        auto picker = doc->colourPicker();
        ASSERT_TRUE(picker && window->AttachedSheet());
        picker->setSelectedManufacturerByName(std::string("Chart"));
        picker->setThreadIndexBySerialNumber("77");
        ASSERT_TRUE(picker->selectedThread());
    };
    // At the count or below 0 no sheet opens; Cancel changes nothing.
    doc->editNthColour(3);
    doc->editNthColour(-1);
    EXPECT_FALSE(window->AttachedSheet());
    doc->editNthColour(1);
    pick();
    // The sheet ends with 0 for Cancel and 1 for OK. A thread was picked here too, so it is the
    // code that decides and not the choice.
    window->EndSheet(window->AttachedSheet(), 0);
    EXPECT_EQ(UndoName(doc), "");
    doc->editNthColour(1);
    pick();
    window->EndSheet(window->AttachedSheet(), 1);
    EXPECT_EQ(UndoName(doc), "Change Color");
    EXPECT_EQ(doc->designList().ActiveEntry()->GetThread(1).serialNumber, "77");
    // Only block 1 was edited; its neighbour must keep its thread.
    EXPECT_NE(doc->designList().ActiveEntry()->GetThread(0).serialNumber, "77");

    // Monochrome: every visible stitch in the picked thread.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Monochrome"));
    pick();
    window->EndSheet(window->AttachedSheet(), 1);
    EXPECT_EQ(UndoName(doc), "Monochrome Stitches");
    for (size_t i = 0; i < Active(doc).GetColourCount(); ++i)
        EXPECT_EQ(doc->designList().ActiveEntry()->GetThread(i).serialNumber, "77") << i;
}

TEST_F(DesignMenuTest, ColorToneReplacesTheActiveDesignOnlyOnOK)
{
    auto doc = WithBlocks(2);
    auto window = doc->WindowForSheet();
    // Holding the old sub design keeps it alive, so the comparison of pointers below cannot be
    // misled by a new object at the same address.
    const auto before = doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Color Tone…"));
    ASSERT_TRUE(window->AttachedSheet());
    harness.Click(harness.ControlWithTitle(*window->AttachedSheet(), "Cancel"));
    EXPECT_EQ(UndoName(doc), "");
    EXPECT_EQ(doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign, before);

    ASSERT_TRUE(harness.ChooseMenuItem("Design/Color Tone…"));
    harness.Click(harness.ControlWithTitle(*window->AttachedSheet(), "OK"));
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_EQ(UndoName(doc), "Color Tone");
    const auto after = doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    // OK puts a new sub design into the same entry. The stitch count and the number of designs
    // stay, since only the threads are recoloured.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetStitchCount(), before->GetStitchCount());
    EXPECT_EQ(doc->designList().designs.size(), 2u);
}

// ---- whole-design modifications

TEST_F(DesignMenuTest, TheStitchOptimiserReportsWhatItRemovedAndNeedsNoUndoName)
{
    // Short stitches among long ones.
    std::vector<PointI> points;
    for (int i = 0; i < 40; ++i)
        points.push_back({i * 30 + (i % 2), (i % 3)});
    std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
    list.push_back(Through(points));
    auto doc = With(std::move(list));
    auto oracle = CopyOf(*doc->designList().ActiveEntry());
    const auto& settings = SharedData::configureSettings();
    // Run with the settings the document reads, so the stitches and the reported number can both
    // be compared.
    const int32_t expected = StEdAlgorithms::StitchOptimizer(*oracle, StitchAlgorithms::ProcessingScope(0),
                                                             int32_t(settings.IntegerValue("stitchOptSensitivity")),
                                                             int32_t(settings.IntegerValue("stitchOptMinSignificantLength")));

    // Without a name the stitches still change, but there is no step and no alert; none was
    // answered for here.
    doc->stitchOptimizerDefaultWithUndoString(std::nullopt, 0);
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
    EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));

    // The list was moved from and the first document is already optimised, so the menu command
    // gets a fresh design from the same points.
    list.clear();
    list.push_back(Through(points));
    doc = With(std::move(list));
    bool sheet = false;
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        // Records whether the report hangs on the document's window or stands alone.
        sheet = r.asSheet;
        return AppKit::kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Stitch Optimizer"));
    EXPECT_EQ(UndoName(doc), "Remove Short Stitches");
    EXPECT_TRUE(sheet);
    ASSERT_TRUE(doc->lastAlert());
    EXPECT_EQ(doc->lastAlert()->MessageText(), "Stitch Optimizer");
    EXPECT_EQ(doc->lastAlert()->InformativeText(), "Number of stitches removed = " + std::to_string(expected));
}

TEST_F(DesignMenuTest, DensityReductionPassesTheLimitAndClassBoundariesOfTheLevelAndFlags)
{
    struct Case {
        int32_t level;
        bool light, dense, veryDense, superDense;
        int32_t limit;
        std::vector<int32_t> boundaries;
    };
    // The levels 0, 1 and 2 give the limits 8, 15 and 20; other levels fall back to 8. The classes
    // begin at 0, 8, 15 and 20, and a boundary is listed where the choice switches on or off.
    // Light and super dense together give 0 (on), 8 (off) and 20 (on); all four give 0 alone, and
    // none gives an empty list.
    const Case cases[] = {
        {7, true, true, true, true, 8, {0}},
        {-1, false, false, false, false, 8, {}},
        {1, true, false, false, true, 15, {0, 8, 20}},
        {2, false, true, false, false, 20, {8, 15}},
        {0, false, false, false, true, 8, {20}},
    };
    // Dense zigzags: a block of stitches 2 apart.
    std::vector<PointI> points;
    for (int i = 0; i < 200; ++i)
        points.push_back({(i % 2) * 60, i * 2});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
        list.push_back(Through(points));
        auto doc = With(std::move(list));
        auto oracle = CopyOf(*doc->designList().ActiveEntry());
        StitchEditing::ReduceDensity(*oracle, k.limit, k.boundaries);
        doc->reduceDensityTo(k.level, k.light, k.dense, k.veryDense, k.superDense);
        // Every case leaves a step, even the one with no class chosen.
        EXPECT_EQ(UndoName(doc), "Reduce Density");
        EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));
    }
}

TEST_F(DesignMenuTest, BastingLinesTakeTheSettingsInTenthsAndTheAllDesignsLineGoesAfterAlignment)
{
    // The expected basting thread: grey matched to the nearest one in the chart of the
    // manufacturer set for import.
    const auto thread = GetNearestOldColour(0x808080, OldManufacturers(QORConfigureSettingsBase::ThreadManufacturerForImport()));
    auto& settings = SharedData::configureSettings();
    settings.SetNumberForKey("bastingStitchLength", Foundation::Value(0.25));
    settings.SetNumberForKey("bastingMargin", Foundation::Value(-1.25));
    auto doc = WithBlocks(1);
    auto oracle = CopyOf(*doc->designList().ActiveEntry());
    // Settings times ten, with halves rounded away from zero: 0.25 becomes 2.5 and then 3, and
    // -1.25 becomes -12.5 and then -13.
    StitchEditing::BasteVisibleStitches(*oracle, 3, -13, thread);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Add Basting Line for Visible Stitches"));
    EXPECT_EQ(UndoName(doc), "Automatic Basting Line");
    EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));

    // All designs, the first an alignment design: the basting design second, the
    // active design the same design.
    settings.SetNumberForKey("bastingStitchLength", Foundation::Value(4.0));
    settings.SetNumberForKey("bastingMargin", Foundation::Value(5.0));
    doc = WithBlocks(3);
    // The alignment design has to stay in front, so the basting design goes to index 1. Without
    // one it goes to index 0, as in the scenario at the end.
    Sub(doc, 0).SetType(Qh4::EmbSubDesignType::AlignmentFirst);
    const auto active = doc->designList().ActiveEntry();
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Add Basting Line for All Designs"));
    EXPECT_EQ(UndoName(doc), "Automatic Basting Line");
    ASSERT_EQ(doc->designList().designs.size(), 4u);
    // Compared by entry and not by index, because the insertion moves the active design one place
    // on.
    EXPECT_EQ(doc->designList().ActiveEntry(), active);
    EXPECT_EQ(Sub(doc, 0).GetType(), Qh4::EmbSubDesignType::AlignmentFirst);
    const auto& basting = Sub(doc, 1);
    EXPECT_GT(basting.GetStitchCount(), 4u);
    EXPECT_EQ(basting.GetColour(0).colours.front().rgb, thread.colours.front().rgb);
    // Nothing ordinary to baste: no design, no step.
    doc = WithBlocks(1);
    Active(doc).SetType(Qh4::EmbSubDesignType::Beads);
    // Called directly with tenths, 40 and 50, the values that settings of 4 and 5 give.
    EXPECT_FALSE(doc->addBastingLineForAllDesignsWithStitchLength(40, 50));
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

TEST_F(DesignMenuTest, AlignmentStitchesTurnOnAsFirstOrLastAndOffAgain)
{
    auto doc = WithBlocks(2);
    struct Case {
        uint32_t active;
        Qh4::EmbSubDesignType on;
    };
    // The place in the list decides the type: the first of two designs becomes AlignmentFirst, the
    // last one AlignmentLast.
    for (const Case k : {Case{0, Qh4::EmbSubDesignType::AlignmentFirst}, Case{1, Qh4::EmbSubDesignType::AlignmentLast}}) {
        doc->setActiveDesign(k.active);
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Alignment Stitches"));
        EXPECT_EQ(UndoName(doc), "Turn on Alignment Stitches");
        EXPECT_EQ(Sub(doc, k.active).GetType(), k.on);
        // The same command again switches back to ordinary embroidery, under an undo name of its
        // own.
        doc->mdfyActnAlignmentStitches();
        EXPECT_EQ(UndoName(doc), "Turn off Alignment Stitches");
        EXPECT_EQ(Sub(doc, k.active).GetType(), Qh4::EmbSubDesignType::Embroidery);
    }
}

TEST_F(DesignMenuTest, CuttingADesignClosesOnlyAnOpenLineOfThreeOrMorePoints)
{
    struct Case {
        const char* name;
        std::vector<PointI> points;
        std::vector<int32_t> corners;
        bool closes;
    };
    const Case cases[] = {
        {"two points stay open", {{-1000, 0}, {1000, 0}}, {0, 0}, false},
        {"three open points close", {{-1000, -1000}, {1000, -1000}, {0, 1000}}, {0, 0, 0}, true},
        {"three points already closed", {{-1000, -1000}, {1000, 1000}, {-1000, -1000}}, {1, 0, 1}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto doc = WithBlocks(1);
        auto entry = doc->designList().ActiveEntry();
        auto points = k.points;
        auto corners = k.corners;
        // The oracle gets the line closed by hand, with the first point repeated and marked as a
        // corner. The document gets it open and has to do the same itself.
        if (k.closes) {
            points.push_back(points.front());
            corners.push_back(1);
        }
        Qh4::CEmbSubDesign inside, outside;
        // The algorithm also tells whether the line cuts at all, and that decides which outcome is
        // expected of the document.
        const bool cuts = StitchEditing::SeparateDesign(*entry->zudizoRuzodeDesign, points, corners, inside, outside);
        doc->separateDesignWithPoints(k.points, k.corners);
        if (!cuts) {
            EXPECT_EQ(UndoName(doc), "");
            EXPECT_EQ(doc->designList().designs.size(), 1u);
            continue;
        }
        EXPECT_EQ(UndoName(doc), "Design Separator");
        ASSERT_EQ(doc->designList().designs.size(), 2u);
        // The part inside the line takes the old place in the list and is active; the part outside
        // follows it.
        EXPECT_EQ(doc->designList().activeDesign, 0u);
        EXPECT_TRUE(SamePoints(AllStitches(Sub(doc, 0)), AllStitches(inside)));
        EXPECT_TRUE(SamePoints(AllStitches(Sub(doc, 1)), AllStitches(outside)));
    }
    // Points without one corner flag each cut nothing.
    auto doc = WithBlocks(1);
    // Two points with a single flag: the lists must have equal length, and the call must not read
    // past the shorter one.
    doc->separateDesignWithPoints({{-1000, 0}, {1000, 0}}, {0});
    EXPECT_EQ(UndoName(doc), "");
}

TEST_F(DesignMenuTest, MorphingAndExtremeModificationValuesAreOneStepEachAndNeverOverflow)
{
    auto doc = WithBlocks(1);
    auto oracle = CopyOf(*doc->designList().ActiveEntry());
    StEdAlgorithms::MorphingTwirl(*oracle, 40);
    doc->morphingTwirlWithPercentage(40);
    EXPECT_EQ(UndoName(doc), "Twirl Morphing");
    EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), AllStitches(*oracle->subDesign)));

    // Extreme amounts, lengths and levels, each on a fresh design of a document without
    // a window (drawing stitches 2^31 long is slow): a step, the design still whole.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"Compensate Stitches", [&] { doc->compensateStitches(INT32_MAX); }},
        {"Compensate Stitches", [&] { doc->compensateStitches(INT32_MIN); }},
        {"Break Up Stitches", [&] { doc->breakUpStitches(0); }},
        {"Break Up Stitches", [&] { doc->breakUpStitches(-5); }},
        {"Reduce Density", [&] { doc->reduceDensityTo(-1, true, false, true, false); }},
        {"Pinch Morphing", [&] { doc->morphingPinchWithPercentage(INT32_MIN); }},
        {"Wave Vertical Morphing", [&] { doc->morphingWaveVertWithPercentage(INT32_MAX, INT32_MIN); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        doc = MakeModifyDocument();
        doc->designList().addDesign(Unselected(3, {-300, -200}), true);
        doc->setActiveDesign(0, true);
        step();
        EXPECT_EQ(UndoName(doc), name);
        // The step may change the design beyond recognition but must not empty it.
        EXPECT_GT(Active(doc).GetStitchCount(), 0u);
    }
    // Basting settings that are no lengths fall back to the defaults.
    doc = WithBlocks(1);
    auto& settings = SharedData::configureSettings();
    // None of these can be turned into tenths in a 32-bit number. The command must still return
    // true, so it basted with usable lengths.
    for (const double bad : {std::nan(""), 1e30, -1e30}) {
        settings.SetNumberForKey("bastingStitchLength", Foundation::Value(bad));
        settings.SetNumberForKey("bastingMargin", Foundation::Value(bad));
        EXPECT_TRUE(doc->mdfyActnAutomaticBastingLine()) << bad;
    }
}

TEST_F(DesignMenuTest, LoadingAddsTrimsToEveryDesignWhenTheSettingAsksWithoutAnUndoStep)
{
    // The gap to a hidden stitch at 400 calls for a trim, so a pass over the design has something
    // to add.
    const auto jumpy = [] {
        auto d = Through({{0, 0}, {10, 0}, {20, 0}});
        d->AddStitch(Qh4::CEmbStitch({400, 0}, Qh4::EmbStitchType::Stitch, false, false));
        d->AddStitch(Qh4::CEmbStitch({410, 0}, Qh4::EmbStitchType::Stitch, false, true));
        return d;
    };
    auto& settings = SharedData::configureSettings();
    // Off and on with the same two designs. Both designs are compared, so a pass over the active
    // one alone would fail.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> list;
        list.push_back(jumpy());
        list.push_back(jumpy());
        auto doc = With(std::move(list));
        std::vector<std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>> expected;
        for (const auto& e : doc->designList().designs) {
            expected.push_back(CopyOf(*e));
            if (on) {
                // Makes sure that there are trims to expect; otherwise the two rounds would look
                // the same.
                ASSERT_GT(StitchEditing::AutoAddTrimInDesign(*expected.back()), 0);
            }
        }
        settings.SetNumberForKey("addTrimsOnOpen", Foundation::Value(on));
        doc->doStuffAfterDocumentLoads();
        // Part of opening the file, so the user must not find a step for something that was not a
        // command.
        EXPECT_EQ(UndoName(doc), "");
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(SamePoints(AllStitches(Sub(doc, i)), AllStitches(*expected[i]->subDesign))) << i;
    }
    // The settings are shared by the whole program and outlive this test, so the switch is set
    // back for the tests after it.
    settings.SetNumberForKey("addTrimsOnOpen", Foundation::Value(false));
}

// ---- the splitter's preconditions

TEST_F(DesignMenuTest, TheSplitterTakesTheOneDesignOrTheMergeAndRefusesEmbellishments)
{
    auto doc = WithBlocks(1);
    EXPECT_TRUE(doc->designIsSplitable());
    const auto one = doc->designsToSplit();
    ASSERT_EQ(one.size(), 1u);
    // The same object and not a copy: a single design is handed on without a merge.
    EXPECT_EQ(one[0], doc->designList().designs[0]->zudizoRuzodeDesign->subDesign);

    doc = WithBlocks(3);
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> subs;
    for (const auto& e : doc->designList().designs)
        subs.push_back(e->zudizoRuzodeDesign->subDesign);
    // The merge the splitter should use, run here on the same sub designs for comparison.
    const auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(subs, false, false,
                                                                     Qh4::StitchAlgorithms::AlignmentBehaviour(0));
    const auto three = doc->designsToSplit();
    ASSERT_EQ(three.size(), merged.size());
    EXPECT_EQ(AllStitches(*three[0]).size(), AllStitches(*merged[0]).size());

    // Beads do not block splitting; ribbons, yarn and pearls do.
    for (const auto& [type, blocks] : {std::pair{Qh4::EmbSubDesignType::Beads, false},
                                      std::pair{Qh4::EmbSubDesignType::Ribbon, true},
                                      std::pair{Qh4::EmbSubDesignType(5), true}, std::pair{Qh4::EmbSubDesignType(6), true}}) {
        // Each round gives design 1 another type, and the last one stays, so the document still
        // has an embellishment when the splitter is called.
        Sub(doc, 1).SetType(type);
        EXPECT_EQ(doc->documentHasEmbellishment(), blocks) << int(type);
    }
    harness.AnswerModal(AppKit::kAlertFirstButtonReturn);
    doc->mdfyActnSplitter();
    EXPECT_EQ(doc->lastAlert()->MessageText(), "Embellishment design cannot be split.");
    // The refusal comes before any set-up is made, so the document holds no splitter data.
    EXPECT_FALSE(doc->getSplitterData());

    doc = WithBlocks(0);
    EXPECT_FALSE(doc->designIsSplitable());
    harness.AnswerModal(AppKit::kAlertFirstButtonReturn);
    doc->mdfyActnSplitter();
    EXPECT_EQ(doc->lastAlert()->MessageText(), "There are no designs to split.");
}

// ---- the menu's enabling

TEST_F(DesignMenuTest, DesignCommandsNeedAnOrdinaryDesignOrAList)
{
    // Asks the document about a bare item with the action's selector, so the answer does not
    // depend on the menu or on which window is in front.
    const auto enabled = [](const std::shared_ptr<Document>& doc, const char* action) {
        return doc->validateMenuItem(Foundation::Make<AppKit::MenuItem>("Item", Foundation::Sel(action), ""));
    };
    // These need ordinary embroidery in the active entry, while the two in the next list only need
    // an entry. The bead design below tells the groups apart.
    const char* ordinary[] = {"mdfyActnRotate45:", "mdfyActnColorTone:", "mdfyActnCenterInHoop:", "mdfyActnStitchOptimizer:",
                              "mdfyActnMonochromeDesign:", "mdfyActnAddTrimsAutomatically:", "mdfyActnRemoveAllTrims:",
                              "mdfyActnAlignmentStitches:", "mdfyActnAutomaticBastingLine:",
                              "mdfyActnAutomaticBasteAllDesigns:"};
    const char* nonEmpty[] = {"mdfyActnColorSort:", "mdfyActnReverseSelectedStitches:"};
    auto doc = WithBlocks(0);
    for (const char* a : ordinary)
        EXPECT_FALSE(enabled(doc, a)) << a;
    for (const char* a : nonEmpty)
        EXPECT_FALSE(enabled(doc, a)) << a;
    EXPECT_FALSE(enabled(doc, "mdfyActnSplitter:"));
    // Moving a design forwards and choosing a hoop stay enabled even with an empty list.
    EXPECT_TRUE(enabled(doc, "mdfyActnMoveDesignForwards:"));
    EXPECT_TRUE(enabled(doc, "mdfyActnHoop:"));
    doc = WithBlocks(1);
    Active(doc).SetType(Qh4::EmbSubDesignType::Beads);
    for (const char* a : ordinary)
        EXPECT_FALSE(enabled(doc, a)) << a;
    for (const char* a : nonEmpty)
        EXPECT_TRUE(enabled(doc, a)) << a;
    Active(doc).SetType(Qh4::EmbSubDesignType::Embroidery);
    for (const char* a : ordinary)
        EXPECT_TRUE(enabled(doc, a)) << a;
    // Object editing has no hoop command.
    doc->enterObjectMode();
    EXPECT_FALSE(enabled(doc, "mdfyActnHoop:"));
    doc->enterStitchMode();
}

// ---- the scenario

namespace {
StitchEditing::OpenResult ReadDesignMenuBack(const std::string& path)
{
    // Opens the file anew from disk, so the checks see what was written and not what the document
    // still holds in memory.
    return StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(path).wstring(), {});
}
} // namespace

TEST_F(DesignMenuScenarioTest, TheSampleThroughTheDesignMenuSavesItsOrderTypesAndSplitting)
{
    // The path is kept because Save writes to the file that was opened, and the end of the test
    // reads it back.
    const std::string flower = Flower();
    Launch({flower});
    auto doc = Docs().back();
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    auto undo = doc->GetUndoManager();
    const size_t designs = doc->designList().designs.size();

    // Another hoop: the view grows.
    auto view = doc->mainView();
    // Measured before the hoop changes, to be compared once the picker has closed.
    const double width = view->DocumentSize().width;
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Hoop…"));
    harness.RunUntilIdle();
    auto picker = doc->hoopPicker();
    ASSERT_TRUE(picker);
    // Switches to typed sizes before the width and height are given. They are in millimetres, and
    // the saved record at the end has the width in tenths: 360 becomes 3600.
    picker->setEnterSize(true);
    picker->setHoopWidth(360);
    picker->setHoopHeight(350);
    // Presses OK by sending the picker the action of its button.
    picker->Perform(Foundation::Sel("clickOK:"), Foundation::Value());
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->hoopPicker());
    EXPECT_EQ(UndoName(doc), "Set Hoop Size");
    EXPECT_GT(view->DocumentSize().width, width);

    // Rotate 45, undone.
    const auto before = AllStitches(Active(doc));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Rotate 45"));
    EXPECT_FALSE(SamePoints(AllStitches(Active(doc)), before));
    EXPECT_EQ(UndoName(doc), "Rotate 45");
    // The Edit menu's titles follow when it opens.
    AppKit::Application::Shared()->MainMenu()->ItemAtPath("Edit")->Submenu()->Update();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Rotate 45"));
    EXPECT_TRUE(SamePoints(AllStitches(Active(doc)), before));

    // ColorSort and the optimiser with its count.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/ColorSort"));
    EXPECT_EQ(undo->UndoActionName(), "ColorSort");
    // The optimiser's report needs an answer; ColorSort shows no alert.
    harness.AnswerModal(AppKit::kAlertFirstButtonReturn);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Stitch Optimizer"));
    EXPECT_EQ(doc->lastAlert()->InformativeText().rfind("Number of stitches removed = ", 0), 0u);

    // A basting line round all designs comes first; moved forwards behind the flower,
    // then made the last design's alignment stitches.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Add Basting Line for All Designs"));
    ASSERT_EQ(doc->designList().designs.size(), designs + 1);
    // The entry itself is kept, so it can be followed while its index changes.
    const auto basting = doc->designList().designs[0];
    doc->setActiveDesign(0);
    // The list has designs + 1 entries, so that many moves take the basting line from index 0 to
    // the last place. The moved design stays active, so every move carries the same one on.
    for (size_t i = 0; i < designs; ++i)
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Move Forwards"));
    EXPECT_EQ(doc->designList().designs.back(), basting);
    EXPECT_EQ(doc->designList().ActiveEntry(), basting);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Alignment Stitches"));
    // It is last now, so the command makes it AlignmentLast and not AlignmentFirst.
    EXPECT_EQ(basting->Type(), Qh4::EmbSubDesignType::AlignmentLast);

    // Two hoopings with one cut, as the splitter assistant lays them out.
    auto layout = std::make_shared<CSplitterProperties>(TwoCutLayout());
    // Set directly, without the assistant; what matters here is that Save writes it.
    doc->setSplitterData(layout);

    std::vector<Stitches> expected;
    std::vector<Qh4::EmbSubDesignType> types;
    for (const auto& e : doc->designList().designs) {
        // Copied before saving, so the file is compared with the document as it was when Save was
        // chosen.
        expected.push_back(AllStitches(*e->zudizoRuzodeDesign->subDesign));
        types.push_back(e->Type());
    }
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    const auto saved = ReadDesignMenuBack(flower);
    ASSERT_FALSE(saved.failed);
    ASSERT_EQ(saved.designs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved.designs[i].design->GetType(), types[i]);
        EXPECT_TRUE(SamePoints(AllStitches(*saved.designs[i].design), expected[i]));
    }
    ASSERT_TRUE(saved.splitting);
    // Compared as records, since that is the form in which the container stores the layout.
    EXPECT_EQ(*saved.splitting, *SplitterRecordFromProperties(layout.get()));
    EXPECT_EQ(saved.hoop->Width, 3600);

    // The next new document starts in the picked hoop.
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    harness.RunUntilIdle();
    ASSERT_NE(Docs().back(), doc);
    // The hoop was picked in another document, so the choice is remembered beyond the one it was
    // made for.
    EXPECT_TRUE(Docs().back()->hoopId()->isEqual(doc->hoopId().get()));
}
