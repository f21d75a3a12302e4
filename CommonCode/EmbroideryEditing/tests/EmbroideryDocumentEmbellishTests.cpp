/*
 * Checks the document commands that add ribbons, beads and appliqué pieces, and the undo steps
 * they leave behind. A test calls a command on an ArrangeDocument, then reads back the design
 * list, the undo text and the history level. Ribbon and bead commands take a handle by reference
 * and extend its element only while the list still holds it. The appliqué tests swap the drawing
 * engine for a fake that writes the outline's first point into the piece, so a piece's x position
 * tells which outline made it. A first step named Base gives undo a state to return to.
 */
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/tests/support/ArrangeDocument.h"
#include "EmbroideryEditing/tests/support/TestApplique.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "StitchCreation/tests/NullAppliqueDrawing.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using namespace QorTest;
using QorSoftware::CommonTypes::PointI;

namespace {

using Qh4::RecreationParams::RibbonParameters;

// One line of three points with one corner value per point; the two vectors are passed together
// and must keep the same length.
const std::vector<PointI> kLine{{0, 0}, {100, 0}, {200, 50}};
const std::vector<int> kCorners{1, 0, 1};

// A null handle counts as zero lines, so a failed command shows up as a wrong count and not as a
// crash in the test.
size_t RibbonLines(const std::shared_ptr<CRibbonElement>& r) { return r ? r->Ribbons().ribbons.size() : 0; }
size_t BeadLines(const std::shared_ptr<CBeads>& b) { return b ? b->Records().elements.size() : 0; }

// Collects the leaves of type T in list order, looking inside groups too. The pointers share
// ownership with the list, so comparing one with a handle tests for the same object, not for equal
// content.
template <class T>
std::vector<std::shared_ptr<T>> InList(CDesignElementList& list)
{
    std::vector<std::shared_ptr<T>> found;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        if (auto t = std::dynamic_pointer_cast<T>(e))
            found.push_back(t);
        // Returning true keeps the enumeration going to the next leaf.
        return true;
    });
    return found;
}

class EmbellishTest : public ::testing::Test {
protected:
    // Asks the document each time, because undo puts another list in its place; a reference kept
    // across UndoAction would not show the restored designs.
    CDesignElementList& List() { return *doc.GetDesignList(); }
    ArrangeDocument doc;
};

} // namespace

// The first call finds an empty handle, makes an element and puts it in the handle. The second
// call finds that element in the list and appends to it, which is why the two undo texts differ.
TEST_F(EmbellishTest, RibbonLinesWithOneHandleGoIntoOneElement)
{
    doc.AddUndo(L"Base", false);
    std::shared_ptr<CRibbonElement> handle;
    const RibbonParameters params{10, 20, 30, 40};
    ASSERT_TRUE(doc.CreateRibbon(handle, params, kLine, kCorners));
    EXPECT_EQ(doc.UndoString(), L"Add ribbon design");
    ASSERT_TRUE(doc.CreateRibbon(handle, params, kLine, kCorners));
    EXPECT_EQ(doc.UndoString(), L"Add line of decorations");
    const auto ribbons = InList<CRibbonElement>(List());
    ASSERT_EQ(ribbons.size(), 1u);
    EXPECT_EQ(ribbons[0], handle);
    EXPECT_EQ(RibbonLines(handle), 2u);
    // 40 is the last of the four ribbon parameters, so this shows that they reach the stored
    // ribbon.
    EXPECT_EQ(handle->Ribbons().ribbons[0].Width, 40);
    // Base is level 0 and each ribbon line is a step of its own, which gives level 2; the in-hoop
    // state is likewise refreshed once per line.
    EXPECT_EQ(doc.History().Level(), 2);
    EXPECT_EQ(doc.inHoopUpdates, 2);
}

// After undo the handle still points to an element the list no longer holds. Adding to that
// element alone would lose the line, so the command has to check the list and not just whether the
// handle is set.
TEST_F(EmbellishTest, AfterUndoTheNextRibbonLineStillReachesTheList)
{
    doc.AddUndo(L"Base", false);
    std::shared_ptr<CRibbonElement> handle;
    const RibbonParameters params{10, 20, 30, 40};
    ASSERT_TRUE(doc.CreateRibbon(handle, params, kLine, kCorners));
    doc.UndoAction();
    ASSERT_TRUE(InList<CRibbonElement>(List()).empty());
    ASSERT_TRUE(doc.CreateRibbon(handle, params, kLine, kCorners));
    EXPECT_EQ(doc.UndoString(), L"Add ribbon design");
    auto ribbons = InList<CRibbonElement>(List());
    ASSERT_EQ(ribbons.size(), 1u);
    EXPECT_EQ(ribbons[0], handle);
    // One line, not two: the line that was undone does not come back with the new one.
    EXPECT_EQ(RibbonLines(ribbons[0]), 1u);

    // Undo back to one line of two: the list holds a copy, and the third line goes into
    // an element of its own beside it.
    ASSERT_TRUE(doc.CreateRibbon(handle, params, kLine, kCorners));
    doc.UndoAction();
    ASSERT_TRUE(doc.CreateRibbon(handle, params, kLine, kCorners));
    // Fetched again, since the earlier vector holds elements from the list that undo replaced.
    ribbons = InList<CRibbonElement>(List());
    ASSERT_EQ(ribbons.size(), 2u);
    EXPECT_EQ(ribbons[1], handle);
    EXPECT_EQ(RibbonLines(ribbons[0]), 1u);
    EXPECT_EQ(RibbonLines(ribbons[1]), 1u);
    EXPECT_EQ(doc.UndoString(), L"Add ribbon design");
}

// The text depends on two things: whether a new element is made, and how many points are given. A
// new element gives the design text even for one point; on an existing element one point is a
// single decoration and several are a line.
TEST_F(EmbellishTest, BeadLinesAndTheirUndoTexts)
{
    doc.AddUndo(L"Base", false);
    std::shared_ptr<CBeads> handle;
    const auto settings = TestBeadSettings();
    ASSERT_TRUE(doc.CreateDecorations(handle, settings, {{5, 5}}, {1}));
    EXPECT_EQ(doc.UndoString(), L"Add decoration design");
    ASSERT_TRUE(doc.CreateDecorations(handle, settings, {{6, 6}}, {1}));
    EXPECT_EQ(doc.UndoString(), L"Add single decoration");
    ASSERT_TRUE(doc.CreateDecorations(handle, settings, kLine, kCorners));
    EXPECT_EQ(doc.UndoString(), L"Add line of decorations");
    EXPECT_EQ(BeadLines(handle), 3u);
    ASSERT_EQ(InList<CBeads>(List()).size(), 1u);

    // Three undos take back the three bead lines and lead to Base, where the list has no beads.
    // The old handle is still set, yet the next line must start a new design.
    doc.UndoAction();
    doc.UndoAction();
    doc.UndoAction();
    ASSERT_TRUE(doc.CreateDecorations(handle, settings, kLine, kCorners));
    EXPECT_EQ(doc.UndoString(), L"Add decoration design");
    const auto beads = InList<CBeads>(List());
    ASSERT_EQ(beads.size(), 1u);
    EXPECT_EQ(beads[0], handle);
    EXPECT_EQ(BeadLines(beads[0]), 1u);
}

// The first argument says which beads to change and the second what they become. A bead has to be
// selected and match the first; if none does, the call returns false and leaves the history level
// alone.
TEST_F(EmbellishTest, UpdatingDecorationsThatMatchNothingRecordsNothing)
{
    std::shared_ptr<CBeads> handle;
    const auto settings = TestBeadSettings();
    ASSERT_TRUE(doc.CreateDecorations(handle, settings, kLine, kCorners));
    handle->SetAllBeadsSelected(true);
    const int level = doc.History().Level();
    auto other = settings;
    // No bead has size 99, so the selection is there but the match fails.
    other.Size = 99;
    auto bigger = settings;
    bigger.Size = 30;
    EXPECT_FALSE(doc.UpdateSelectedDecorations(other, bigger, false));
    EXPECT_EQ(doc.History().Level(), level);
    ASSERT_TRUE(doc.UpdateSelectedDecorations(settings, bigger, false));
    EXPECT_EQ(doc.UndoString(), L"Modify decoration properties");
    EXPECT_EQ(handle->Records().elements[0].Size, 30);
    handle->SetAllBeadsSelected(false);
    // The beads now have the size in bigger, so the cleared selection is what makes this call
    // fail.
    EXPECT_FALSE(doc.UpdateSelectedDecorations(bigger, settings, true)) << "no selected bead";
    EXPECT_EQ(doc.History().Level(), level + 1);
}

// ---- appliqué ----------------------------------------------------------------------------------

namespace {

// Makes a piece at the outline's first point and remembers each outline's length.
class PieceDrawing : public StitchCreation::Testing::NullAppliqueDrawing {
public:
    // Keeps a reference to the caller's vector, which must outlive the drawing; lengths from
    // several drawings then gather in one place.
    explicit PieceDrawing(std::vector<size_t>& sizes) : sizes(sizes) {}
    void SetOutlinePointsCorners(const PointI* p, const int32_t*, size_t count) override
    {
        // Reads the first point without looking at count, so an outline must have at least one
        // point by the time it gets here. The point is copied, and p is not needed after the call.
        first = p[0];
        sizes.push_back(count);
    }
    optional<Qh4::CEmbStitch> CreateAppliqueStitch(float, float, Maths::ReduceControlPointsPrecision) override
    {
        // Relies on SetOutlinePointsCorners having run before, since it places the piece at the
        // point remembered there.
        return Piece(first);
    }
    std::vector<size_t>& sizes;
    PointI first;
};

class AppliqueCommandTest : public EmbellishTest {
protected:
    void SetUp() override
    {
        // The maker is global and captures this fixture, so it is valid only while the test runs;
        // TearDown replaces it with an empty one before the fixture goes away.
        StitchCreation::SetAppliqueDrawingMaker([this] { return std::make_unique<PieceDrawing>(outlines); });
    }
    void TearDown() override { StitchCreation::SetAppliqueDrawingMaker({}); }
    // The piece positions of the design's appliqué stitches, in stitch order.
    static std::vector<std::pair<size_t, float>> Pieces(CEmbroidery& e)
    {
        std::vector<std::pair<size_t, float>> out;
        const auto d = e.GetSourceDesign();
        for (size_t i = 0; i < d->GetStitchCount(); ++i) {
            // Holds the stitch in a local so that the data pointer taken from it stays valid for
            // the rest of the pass. Stitches without appliqué data fail the cast and are skipped.
            const Qh4::CEmbStitch stitch = d->GetStitchAt(unsigned(i));
            if (auto* data = dynamic_cast<const AppliqueData*>(stitch.GetEmbStitchData()))
                out.emplace_back(i, data->position.x);
        }
        return out;
    }
    std::vector<size_t> outlines;
};

// A closed outline of n points starting at (x, 0).
std::vector<PointI> Outline(int x, size_t n)
{
    std::vector<PointI> points;
    // Goes in two columns 40 apart: Outline(70, 4) gives (70, 0), (110, 0), (70, 40), (110, 40).
    // The first point carries x unchanged, which is what Pieces reads back later.
    for (size_t i = 0; i < n; ++i)
        points.push_back({x + int(i % 2) * 40, int(i / 2) * 40});
    return points;
}

// Plays the active tool that holds an appliqué piece. It starts with no design and index -1,
// meaning nothing is held, and counts how often the document clears its selection.
struct FakePieceTool : IAppliquePieceHolder {
    std::shared_ptr<CEmbroidery> GetDesign() override { return design; }
    int32_t GetPieceIndex() override { return piece; }
    void ClearSelection() override { ++clears; }
    std::shared_ptr<CEmbroidery> design;
    int32_t piece = -1;
    int clears = 0;
};

} // namespace

TEST_F(AppliqueCommandTest, CreatesAPieceOrReportsNothingAdded)
{
    auto e = TestEmbroidery();
    List().Add(e);
    doc.AddUndo(L"Base", false);
    const AppliqueData data;
    // Four refusals: no outline, two corner values for four points, stitch 99 in a design of four
    // stitches, and no design. None may add a step or tell the view.
    EXPECT_FALSE(doc.CreateApplique(e, 1, data, {}, {}, {}));
    EXPECT_FALSE(doc.CreateApplique(e, 1, data, Outline(0, 4), {1, 1}, {}));
    EXPECT_FALSE(doc.CreateApplique(e, 99, data, Outline(0, 4), {1, 1, 1, 1}, {}));
    EXPECT_FALSE(doc.CreateApplique(nullptr, 1, data, Outline(0, 4), {1, 1, 1, 1}, {}));
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_TRUE(doc.view->calls.empty());
    ASSERT_TRUE(doc.CreateApplique(e, 1, data, Outline(70, 4), {1, 1, 1, 1}, {}));
    EXPECT_EQ(doc.UndoString(), L"Create Appliqué");
    // The piece goes in after stitch 1 and so becomes stitch 2; its x of 70 is the start of the
    // outline.
    EXPECT_EQ(Pieces(*e), (std::vector<std::pair<size_t, float>>{{2, 70.0f}}));
    EXPECT_EQ(doc.view->calls, (std::vector<std::string>{"selection"}));
}

TEST_F(AppliqueCommandTest, ExpressAppliqueShiftsLaterPiecesOfTheSameDesign)
{
    List().Add(Named("A"));
    List().Add(Named("B"));
    auto c = TestEmbroidery();
    List().Add(c);
    doc.AddUndo(L"Base", false);
    // Each pair is a design's index in the list and the stitch to insert after. Index 2 is the
    // third design, c. The command changes the pairs in place as insertions move later stitches.
    std::vector<std::pair<size_t, size_t>> pieces{{2, 1}, {2, 1}, {2, 3}};
    std::vector<PointI> points = Outline(1000, 4);
    for (const auto& p : Outline(2000, 5))
        points.push_back(p);
    for (const auto& p : Outline(3000, 6))
        points.push_back(p);
    const std::vector<int> kinds(points.size(), 1);
    // The counts 4, 5 and 6 cut the 15 points into three outlines, in the order of the pairs.
    ASSERT_TRUE(doc.CreateQuickApplique(pieces, AppliqueData{}, points, kinds, {4, 5, 6}, {}));
    // Both insertions after stitch 1 push original stitch 3 to 5, so the third pair becomes 5 and
    // its piece lands at 6. The second pair stays at 1, as an insertion after stitch 1 does not
    // move stitch 1.
    EXPECT_EQ(pieces, (std::vector<std::pair<size_t, size_t>>{{2, 1}, {2, 1}, {2, 5}}));
    EXPECT_EQ(outlines, (std::vector<size_t>{4, 5, 6}));
    // The second piece went in before the first; the third after stitch 5.
    EXPECT_EQ(Pieces(*c), (std::vector<std::pair<size_t, float>>{{2, 2000.0f}, {3, 1000.0f}, {6, 3000.0f}}));
    EXPECT_EQ(doc.UndoString(), L"Express Appliqué");
    EXPECT_EQ(doc.History().Level(), 1);
}

TEST_F(AppliqueCommandTest, ExpressAppliqueRefusesCountsThatDoNotFit)
{
    auto c = TestEmbroidery();
    List().Add(c);
    doc.AddUndo(L"Base", false);
    const std::vector<PointI> points = Outline(0, 8);
    const std::vector<int> kinds(points.size(), 1);
    const std::vector<std::pair<size_t, size_t>> original{{0, 1}, {0, 1}};
    struct Bad {
        std::vector<int> counts;
        std::vector<int> kinds;
    };
    // There are 8 points and 2 pieces. The counts add up to 9, are too few, are too many, come
    // with two corner values for 8 points, exceed the range of int when added, or are zero and
    // negative.
    for (const Bad& bad : {Bad{{4, 5}, kinds}, Bad{{4}, kinds}, Bad{{4, 4, 4}, kinds}, Bad{{4, 4}, {1, 1}},
                           Bad{{8, 2147483647}, kinds}, Bad{{0, -3}, kinds}}) {
        // A fresh copy for each case, because a successful call would change the pairs; a refused
        // one must leave them as they were.
        auto pieces = original;
        EXPECT_FALSE(doc.CreateQuickApplique(pieces, AppliqueData{}, points, bad.kinds, bad.counts, {}));
        EXPECT_EQ(pieces, original);
    }
    // Pieces of designs that are no embroidery add nothing either.
    auto pieces = std::vector<std::pair<size_t, size_t>>{{5, 1}, {size_t(1) << 40, 1}};
    // The list has one design, so index 5 is past its end. The other index, 2 to the power 40,
    // would become 0 if cut to 32 bits and would then wrongly hit the real design.
    EXPECT_FALSE(doc.CreateQuickApplique(pieces, AppliqueData{}, points, kinds, {4, 4}, {}));
    EXPECT_TRUE(outlines.empty());
    EXPECT_EQ(c->GetSourceDesign()->GetStitchCount(), 4u);
    EXPECT_EQ(doc.History().Level(), 0);
}

TEST_F(AppliqueCommandTest, ModifiesAnExistingPieceOnly)
{
    auto e = ThreePieces();
    List().Add(e);
    doc.AddUndo(L"Base", false);
    // Works on a copy of the piece's data. Changing the design's own data would make the last
    // check pass without the command doing anything.
    auto data = std::make_shared<AppliqueData>(*e->GetApplique(2));
    data->rotation = 450;
    EXPECT_FALSE(doc.ModifyApplique(nullptr, e, 2));
    EXPECT_FALSE(doc.ModifyApplique(data, nullptr, 2));
    EXPECT_FALSE(doc.ModifyApplique(data, e, 3)) << "no piece at that stitch";
    EXPECT_EQ(doc.History().Level(), 0);
    ASSERT_TRUE(doc.ModifyApplique(data, e, 2));
    EXPECT_EQ(doc.UndoString(), L"Modify Appliqué");
    EXPECT_EQ(doc.History().Level(), 1);
    EXPECT_EQ(e->GetApplique(2)->rotation, 450);
}

TEST_F(AppliqueCommandTest, DeletesThePieceTheToolHolds)
{
    List().Add(Named("A"));
    auto e = ThreePieces();
    List().Add(e);
    doc.AddUndo(L"Base", false);
    EXPECT_FALSE(doc.DeleteSelectedAppliquePiece()) << "another tool";
    auto tool = std::make_shared<FakePieceTool>();
    doc.view->tool = tool;
    EXPECT_FALSE(doc.DeleteSelectedAppliquePiece()) << "no piece held";
    tool->design = e;
    tool->piece = 3;
    EXPECT_FALSE(doc.DeleteSelectedAppliquePiece()) << "no piece at that stitch";
    // ThreePieces has a piece at stitch 4 but none at 3. The successful delete leaves two pieces
    // and clears the tool's selection once; the refusals before it do not clear it.
    tool->piece = 4;
    ASSERT_TRUE(doc.DeleteSelectedAppliquePiece());
    EXPECT_EQ(e->GetNbOfApplique(), 2u);
    EXPECT_EQ(tool->clears, 1);
    EXPECT_EQ(doc.UndoString(), L"Delete Appliqué piece");
    // After undo the tool's design is no longer the list's.
    doc.UndoAction();
    // Stitch 2 still carries a piece in the tool's design, so the refusal comes from the design
    // not being in the list.
    tool->piece = 2;
    EXPECT_FALSE(doc.DeleteSelectedAppliquePiece());
    doc.view = nullptr;
    EXPECT_FALSE(doc.DeleteSelectedAppliquePiece());
    EXPECT_EQ(doc.History().Level(), 0);
}
