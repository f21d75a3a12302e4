/*
 * Checks the commands that add letterings, borders, motif lines, frames, super designs and
 * flourishes to a windowless document. The fixture writes small resource sets to a folder and
 * installs process-wide fakes for motifs and appliqué drawing, which have to be in place before a
 * command runs and are taken out again after each test. The placement tests put simple designs in
 * the list, run a command and read back sewing order, selection, grouping and stitch bounds. The
 * two table-driven tests near the end compare snapshots of the whole list taken before and after,
 * so they also notice changes that a single bounds check would miss. Lengths are in tenths of a
 * millimetre, with y growing downwards.
 */
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/LineObjects.h"
#include "EmbroideryEditing/CreationGeometry.h"
#include "EmbroideryEditing/CreationProperties.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/DocumentCreationSupport.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Lettering/Trackers/LLTrackerInterfaces.h"
#include "MotifManager/MotifInterface.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchCreation/Applique/CreateAppliqueStitches.h"
#include "StitchCreation/tests/NullAppliqueDrawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <tuple>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// The one motif id that the getter installed in SetUp resolves. Any other id gives null, which is
// how the unknown-motif cases, using id 9, make a command fail.
constexpr int32_t kKnownMotif = 575;

// A frame set whose design A has an inner outline (a run of jumps round ±100 × ±50) and
// a running border 20 outside it, so that it can be fitted round designs.
std::vector<uint8_t> FrameFont()
{
    // The font is built in memory and returned as bytes, so that SetUp can write it out as the
    // file of the FR frame set.
    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    FontFixtures::Quad q;
    const std::vector<PointI> corners{{-100, -50}, {100, -50}, {100, 50}, {-100, 50}};
    q.lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(
        std::make_unique<ShapeListObjects::SColourStitch>(corners[0], LetteringFonts::Thread("7"))));
    PointI from = corners[0];
    // Runs five times for four corners. The first jump goes from corner 0 to itself, the next
    // three follow the sides, and at i = 4 the modulo brings the run back to corner 0, so the
    // outline is closed.
    for (size_t i = 0; i <= corners.size(); ++i) {
        const PointI to = corners[i % corners.size()];
        q.lists[0].push_back(
            std::unique_ptr<ShapeListObjects::MyObject>(std::make_unique<ShapeListObjects::SJumpStitch>(from, to)));
        from = to;
    }
    q.lists[0].push_back(std::unique_ptr<ShapeListObjects::MyObject>(LetteringFonts::Box(-120, -70, 120, 70)));
    // The same shape is saved under both letters, because a frame shape index is turned into a
    // letter: 0 gives A and 8 gives I.
    db.SaveGlyph(q.quad, 'A');
    // The last shape of the set.
    db.SaveGlyph(q.quad, 'I');
    return FontFixtures::BytesOf(db.Detach());
}

// Needle points 10 apart over the rectangle, selected: a design a cut line can cut.
std::shared_ptr<CEmbroidery> GridDesign(RectI r)
{
    // Points run row by row with both edges included, so {-100, -60, 100, 60} gives 21 × 13 = 273
    // of them. A side that is not a multiple of 10 would end short of its right or bottom edge.
    std::vector<PointI> points;
    for (int y = r.top; y <= r.bottom; y += 10)
        for (int x = r.left; x <= r.right; x += 10)
            points.push_back({x, y});
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(QorTest::TestDesign(points));
    e->SetSelected(true);
    return e;
}

using FakeAppliqueDrawing = QorTest::QuickAppliqueDrawing;

// Three needle points on the diagonal are enough to give the design exactly the bounds r: {0, 0,
// 1000, 500} becomes (0, 0), (500, 250), (1000, 500). It is selected unless told otherwise,
// because the commands place their result by the selection.
std::shared_ptr<CEmbroidery> Design(RectI r, bool selected = true)
{
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(QorTest::TestDesign({{r.left, r.top}, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, {r.right, r.bottom}}));
    e->SetSelected(selected);
    return e;
}

// What the tests compare of a list: its top-level count and each leaf's kind,
// selection, whether it is grouped, and stitches (copies take new ids).
using LeafState = std::tuple<std::string, bool, bool, std::vector<std::pair<PointI, int>>>;
// A snapshot that owns copies of what it compares, so it stays valid when a later command, undo or
// redo changes the list. The defaulted equality goes through the leaves in sewing order, so a mere
// reordering of different designs counts as a change.
struct ListState {
    uint64_t top = 0;
    std::vector<LeafState> leaves;
    friend bool operator==(const ListState&, const ListState&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListState. It prints stitch counts and not positions: two states that differ only in where their
// stitches lie print the same text although they compare unequal.
void PrintTo(const ListState& s, std::ostream* os)
{
    *os << s.top << " entries:";
    for (const auto& [kind, selected, grouped, stitches] : s.leaves)
        *os << " [" << kind << (selected ? " selected" : "") << (grouped ? " grouped " : " ") << stitches.size()
            << " stitches]";
}

// Flattens the groups into their leaves. Which leaves share a group is not recorded, only whether
// each has a group id, and the top-level count then tells one group from loose designs.
ListState StateOf(CDesignElementList& list)
{
    ListState state{list.GetCount(), {}};
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        std::vector<std::pair<PointI, int>> stitches;
        // A leaf that is no design, or has no source design yet, is still recorded, with an empty
        // stitch list, so that its loss or arrival shows.
        if (auto* design = dynamic_cast<IDesignElement*>(leaf.get()); design && design->GetSourceDesign())
            Qh4::StitchAlgorithms::VisitAllStitches(*design->GetSourceDesign(), [&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
                // Position and stitch type are kept, colours are not: a change of thread alone
                // would pass unnoticed here.
                stitches.emplace_back(s.pt, int(s.stitchType));
            });
        // typeid on a reference to a polymorphic object names its real class, so a lettering
        // converted to plain embroidery differs even if its stitches stay the same.
        const IBaseElement& e = *leaf;
        state.leaves.emplace_back(typeid(e).name(), leaf->IsSelected(AnySelected), !leaf->GroupID().empty(),
                                  std::move(stitches));
        return true;
    });
    return state;
}

using QorTest::Leaves;

// An element that is not a design yields a default rectangle and no failure, so a wrong kind of
// leaf shows up as a mismatch in the caller's comparison.
RectI StitchBounds(IBaseElement& element)
{
    auto* design = dynamic_cast<IDesignElement*>(&element);
    return design ? design->GetDisplayStitchesRectangle() : RectI{};
}

// Motif runs through the line's ends, so that motif lines have stitches without the
// motif subsystem.
class FakeMotifRuns final : public MotifRun::IMotifRunGenerator {
public:
    // Uses only the two ends of the line and ignores the curve, the motif and the mitred ends. A
    // line without a first or last point gives false and leaves the output untouched.
    bool GenerateMotifRunningLine(const ShapeListObjects::SMotifLine& line, ShapeListObjects::CCurveRep&,
                                  MotifRun::IGetMotifByID&, std::vector<PointI>& out, bool, MotifRun::EQorCurveHandling,
                                  double, const ShapeListObjects::MiteredEndParams*,
                                  const ShapeListObjects::MiteredEndParams*) override
    {
        const PointI* first = line.GetFirstPoint(nullptr);
        const PointI* last = line.GetLastPoint(nullptr);
        if (!first || !last)
            return false;
        // The middle point lies one unit right of and below the first, so a level line keeps its
        // left, right and top: from (0, 545) to (1000, 545) the points are (0, 545), (1, 546),
        // (1000, 545). The motif line test relies on that when it expects a top of exactly 545.
        out = {*first, {first->x + 1, first->y + 1}, *last};
        return true;
    }
};

// Holds the document under test together with the stitch templates that the property structures
// point to. The properties carry plain pointers, so the templates live here and outlast each
// command call.
class DocumentCreation : public LetteringFonts::LetteringFolder {
public:
    void SetUp() override
    {
        // Registers the address of a fixture member in a process-wide slot, so TearDown has to
        // clear it before the fixture is destroyed.
        MotifRun::SetMotifRunGenerator(&m_motifRuns);
        StitchCreation::SetAppliqueDrawingMaker([] { return std::make_unique<FakeAppliqueDrawing>(); });
        // Installed as a function so that the answer can depend on the id: a motif object for the
        // known id, null for the rest.
        MotifRun::GetTheMockMotifGetter().function = [](const MotifRun::MotifIdentifier& id,
                                                        bool) -> std::shared_ptr<const MotifRun::IMotif> {
            return id.id == kKnownMotif ? std::make_shared<const MotifRun::IMotif>() : nullptr;
        };
        // The set holds only the letters A and V. V is the one that style 2 with shape 3 must
        // select, so a wrong index would miss it.
        WriteItem("SuperDesigns", "superDesign", "SD", "Set", "superDesignFile", ",\"styleCount\":\"3\"\n",
                  LetteringFonts::FontBytes({{'A', {80, "1"}}, {'V', {70, "3"}}}));
        WriteItem("Frames", "frame", "FR", "Oval", "file", {}, FrameFont());
        // PLAIN is a frame set that can be found but is not given the font of FrameFont, so its A
        // has no inner outline to fit round designs. It serves the cases where the fit itself must
        // fail, as opposed to the lookup of the set.
        WriteItem("Frames", "frame", "PLAIN", "Plain", "file");
        WriteItem("Flourishes", "flourish", "FL", "Swirl", "file");
        // Records the empty list as the state to which the first undo can return. This base entry
        // counts in the history but cannot itself be undone.
        doc->AddUndo(L"Base", false);
    }
    // Undoes the global registrations of SetUp, so that a later test in the same process neither
    // calls into a destroyed fixture nor sees this one's fakes.
    void TearDown() override
    {
        MotifRun::GetTheMockMotifGetter().function = nullptr;
        MotifRun::SetMotifRunGenerator(nullptr);
        StitchCreation::SetAppliqueDrawingMaker({});
    }

    // Fetched from the current document on each call, because the table-driven tests replace doc
    // for every case and a stored reference would dangle.
    CDesignElementList& List() { return *doc->GetDesignList(); }
    // The hoop is centred on the origin: 1000 × 1000 is 100 mm square and spans -500 to 500 on
    // both axes, which is where the expected hoop coordinates below come from.
    void WithHoop(uint32_t width = 1000, uint32_t height = 1000)
    {
        doc->SetHoop(Hoops::HoopRef::MakeEnterSizeHoop(width, height, "", nullptr));
    }

    LetteringProperties Letters(std::wstring text) { return QorTest::TestLetters(std::move(text)); }

    FakeMotifRuns m_motifRuns;
    std::unique_ptr<CEmbroideryDocument> doc = MakeWindowlessDocument();
    ShapeListObjects::SRunningStitch running;
    ShapeListObjects::SSatinLine satin;
    ShapeListObjects::SMotifLine motif;
    // Stays empty. The frame commands accept an empty list of objects but refuse a null pointer to
    // one, so the tests pass its address.
    ShapeListObjects::CShapeList frameObjects;
};

} // namespace

// The outline of a border round {0, 0, 1000, 500} grown by 60, with square and with
// rounded corners.
TEST(BorderOutlineTable, SquareAndRoundedCornersFollowTheTable)
{
    // The rectangle is the one after the margin of 60 has been added: 0 - 60, 0 - 60, 1000 + 60,
    // 500 + 60.
    const RectI r{-60, -60, 1060, 560};
    const BorderOutline square = MakeBorderOutline(r, false);
    // The path starts and ends at the middle of the bottom edge, x = (-60 + 1060) / 2 = 500, and
    // not at a corner, so the join of the closed line falls on a straight part. It runs left
    // first, then up, right and down.
    EXPECT_EQ(square.points, (std::vector<PointI>{{500, 560}, {-60, 560}, {-60, -60}, {1060, -60}, {1060, 560}, {500, 560}}));
    EXPECT_EQ(square.types, std::vector<int>(6, 1));

    // s = 620, r = 155, a1 = 73, b1 = 137, a2 = 137, b2 = 73.
    const BorderOutline rounded = MakeBorderOutline(r, true);
    // The shorter side is 620 and the radius a quarter of it, 155. Each corner is four points
    // whose insets from the edge run 155, 155 - 73 = 82, 155 - 137 = 18 and 0. At the bottom left
    // that gives x = 95, 22, -42, -60 and y = 560, 542, 478, 405.
    const std::vector<PointI> expected{{500, 560}, {95, 560}, {22, 542},   {-42, 478},  {-60, 405}, {-60, 95},
                                       {-42, 22},  {22, -42}, {95, -60},   {905, -60},  {978, -42}, {1042, 22},
                                       {1060, 95}, {1060, 405}, {1042, 478}, {978, 542}, {905, 560}, {500, 560}};
    EXPECT_EQ(rounded.points, expected);
    // Type 1 marks the points where a straight part begins or ends, type 0 the two points inside
    // each rounded corner. The list has to stay as long as the list of points: 1 + 4 × 4 + 1 = 18.
    EXPECT_EQ(rounded.types, (std::vector<int>{1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}));
}

// The size is percent × width / 100, divided by the flourish's width-to-height ratio and by 10. An
// empty result means that no usable size exists. The last case shows that a positive value can end
// there too: 750 / 400 / 10 is about 0.19, which rounds to 0.
TEST(FlourishSizeTable, SizeIsTheSelectionShareOverTheAspect)
{
    struct Case {
        int32_t percent, width;
        RectI first;
        optional<int32_t> size;
    };
    const Case cases[] = {
        {75, 1000, {0, 0, 400, 100}, 19},   // round(750 / 4 / 10) = round(18.75)
        {100, 1000, {0, 0, 100, 100}, 100}, // a square flourish as wide as the designs
        {50, 800, {-50, -100, 50, 100}, 80}, // 400 / 0.5 / 10
        {75, 1000, {0, 0, 0, 100}, {}},      // no width: the aspect would be 0
        {75, 1000, {0, 0, 400, 0}, {}},      // no height: the aspect would divide by 0
        {0, 1000, {0, 0, 400, 100}, {}},     // a size of nothing
        {75, 0, {0, 0, 400, 100}, {}},       // designs without width
        {75, 1000, {0, 0, 40000, 100}, {}},  // rounds to nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlourishLetterSize(c.percent, c.width, c.first), c.size) << c.percent << " " << c.width;
}

// Covers both sources of a border's rectangle. A selection is grown by the margin, the hoop is
// shrunk by it, and only the selection case groups the border with something.
TEST_F(DocumentCreation, BorderGoesRoundTheSelectionOrInsideTheHoop)
{
    List().Add(Design({0, 0, 1000, 500}));
    ASSERT_EQ(List().GetDisplayStitchesRectangle(true), (RectI{0, 0, 1000, 500}));
    BorderProperties p;
    p.stitchType = BorderRunningStitch;
    p.stitchObject = &running;
    // The margin is left at its default of 60, the 6.0 mm that the settings text below reports, so
    // the design's bounds grow by 60 on each side.
    ASSERT_TRUE(doc->CreateBorder(p));
    auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 2u);
    // Sewn first, grouped with the design, both selected.
    EXPECT_EQ(StitchBounds(*leaves[0]), (RectI{-60, -60, 1060, 560}));
    EXPECT_TRUE(leaves[0]->IsSelected(AnySelected));
    EXPECT_TRUE(leaves[1]->IsSelected(AnySelected));
    EXPECT_EQ(List().GetCount(), 1u);
    auto* texts = dynamic_cast<IEmbTextElement*>(leaves[0].get());
    ASSERT_TRUE(texts);
    // rfind with position 0 can only match at the very start, so this tests a prefix and leaves
    // the rest of the settings text free.
    EXPECT_EQ(texts->GetDesignSettings().rfind(L"Border Design:\r\nBorder Margin: 6.0 mm\r\nRounded Corners: No\r\n", 0), 0u)
        << Utf16ToUtf8(texts->GetDesignSettings());

    // Nothing selected: inside a 1000 × 1000 hoop, the line's width taken off before halving.
    List().SetAllDesignsSelected(false);
    EXPECT_FALSE(doc->CreateBorder(p)); // no hoop
    WithHoop();
    ASSERT_TRUE(doc->CreateBorder(p));
    leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 3u);
    // Half the hoop is 500, less the margin of 60 gives 440, and the allowance for the line's
    // width costs one more unit on each side. The border is looked up as the last leaf, since with
    // nothing selected it is appended and not put in front.
    EXPECT_EQ(StitchBounds(*leaves.back()), (RectI{-439, -439, 439, 439}));
    EXPECT_TRUE(leaves.back()->IsSelected(AnySelected));
}

// The appliqué stitches belong to the border's own design, not to a separate element, so both are
// looked for in the first leaf.
TEST_F(DocumentCreation, AppliqueBorderIsSewnUnderTheBorder)
{
    List().Add(Design({0, 0, 1000, 500}));
    BorderProperties p;
    p.stitchType = BorderRunningStitch;
    p.stitchObject = &running;
    p.applique = std::make_shared<Qh4::AppliqueData>();
    p.applique->type = Qh4::AppliqueType::QuickApplique;
    p.appliqueOptions.m_method = 2;
    ASSERT_TRUE(doc->CreateBorder(p));
    auto* border = dynamic_cast<IDesignElement*>(Leaves(List())[0].get());
    ASSERT_TRUE(border);
    // The appliqué's colour block first, then the border's own in soldier blue.
    const auto design = border->GetSourceDesign();
    // Only a lower bound, because the appliqué may bring more than one colour. The border's own
    // thread is therefore checked as the last block and not by a fixed index.
    ASSERT_GE(design->GetColourCount(), 2u);
    EXPECT_EQ(design->GetColour(design->GetColourCount() - 1).serialNumber, Qh4::MakeSoldierBlue().serialNumber);
    bool applique = false;
    Qh4::StitchAlgorithms::VisitAllStitches(*design, [&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
        // Accumulates with or, so that one appliqué stitch anywhere in the design is enough and
        // later stitches of other types do not reset the result.
        applique = applique || s.stitchType == Qh4::EmbStitchType::Applique;
    });
    EXPECT_TRUE(applique);
    // Same bounds as for the border without appliqué: the added stitches must not reach beyond the
    // outline.
    EXPECT_EQ(StitchBounds(*Leaves(List())[0]), (RectI{-60, -60, 1060, 560}));
}

TEST_F(DocumentCreation, UngroupedBorderEndsAloneSelectedBeforeTheFirstDesign)
{
    auto first = Design({0, 0, 100, 100});
    auto second = Design({200, 0, 300, 100});
    List().Add(first);
    List().Add(second);
    BorderProperties p;
    // Without grouping the new border must take over the selection by itself, so the designs it
    // was made from end deselected.
    p.group = false;
    p.roundedCorners = true;
    p.stitchObject = &satin;
    ASSERT_TRUE(doc->CreateBorder(p));
    const auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 3u);
    // Compares pointers, not contents: the command must leave the caller's design objects in the
    // list and not swap in copies.
    EXPECT_EQ(leaves[1], first);
    EXPECT_EQ(leaves[2], second);
    EXPECT_TRUE(leaves[0]->IsSelected(AnySelected));
    EXPECT_FALSE(first->IsSelected(AnySelected));
    EXPECT_FALSE(second->IsSelected(AnySelected));
    // Three top-level entries for three leaves means that no group was made.
    EXPECT_EQ(List().GetCount(), 3u);
}

TEST_F(DocumentCreation, MotifLineRunsBelowTheSelectionOrThroughTheHoopCentre)
{
    List().Add(Design({0, 0, 1000, 500}));
    MotifProperties p;
    // The height decides how far below the selection the line lies. The expected top of 545 is the
    // bottom edge 500, plus 5 for the 0.5 mm gap, plus 80 / 2 = 40, as the line runs through the
    // middle of the motifs.
    motif.motifHeight = 80;
    p.motifLine = &motif;
    ASSERT_TRUE(doc->CreateMotif(p));
    auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 2u);
    const RectI line = StitchBounds(*leaves[0]);
    EXPECT_EQ(line.left, 0);
    EXPECT_EQ(line.right, 1000);
    EXPECT_EQ(line.top, 545);
    auto* texts = dynamic_cast<IEmbTextElement*>(leaves[0].get());
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->GetDesignSettings().rfind(L"Motif Design:\r\n", 0), 0u);

    List().SetAllDesignsSelected(false);
    // No hoop is set in this test, and unlike the border the motif line does not need one: it is
    // centred on the origin. A length of 600 therefore runs from -300 to 300 at y = 0.
    p.length = 600;
    ASSERT_TRUE(doc->CreateMotif(p));
    leaves = Leaves(List());
    const RectI centred = StitchBounds(*leaves.back());
    EXPECT_EQ(centred.left, -300);
    EXPECT_EQ(centred.right, 300);
    EXPECT_EQ(centred.top, 0);
}

TEST_F(DocumentCreation, LetteringIsTrimmedAndPlacedBelowTheSelection)
{
    List().Add(Design({0, 0, 1000, 500}));
    ASSERT_TRUE(doc->CreateLettering(Letters(L"  Ab  ")));
    const auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 2u);
    // The lettering comes after the selected design in sewing order, where a border or motif line
    // goes before it.
    auto* lettering = dynamic_cast<CLettering*>(leaves[1].get());
    ASSERT_TRUE(lettering);
    EXPECT_EQ(lettering->GetLetterParameters().letters, L"Ab");
    EXPECT_TRUE(lettering->IsSelected(AnySelected));
    EXPECT_FALSE(leaves[0]->IsSelected(AnySelected));
    const RectI l = lettering->GetDisplayStitchesRectangle();
    // The design spans 0 to 1000, so its middle is 500. The tolerance of one unit absorbs rounding
    // when the generated stitches are moved into place.
    EXPECT_NEAR((l.left + l.right) / 2, 500, 1);
    EXPECT_NEAR(l.top, 505, 1); // 0.5 mm below the selection

    // Nothing selected: where it was generated.
    auto alone = MakeWindowlessDocument();
    ASSERT_TRUE(alone->CreateLettering(Letters(L"Ab")));
    auto* made = dynamic_cast<CLettering*>(alone->GetDesignList()->GetAt(0).get());
    ASSERT_TRUE(made);
    // Only the height is compared, since this document has no selection to place the lettering by.
    // It shows that the selection affects position and not size.
    EXPECT_EQ(made->GetDisplayStitchesRectangle().bottom - made->GetDisplayStitchesRectangle().top, l.bottom - l.top);
}

TEST_F(DocumentCreation, FullCircleLetteringRunsThroughTheSelectionsCorners)
{
    List().Add(Design({0, 0, 600, 800}));
    LetteringProperties p = Letters(L"Ab");
    // Envelope 4 is what gives the lettering the circle tracker that is read back below.
    p.envelope = {4, false, 0};
    ASSERT_TRUE(doc->CreateLettering(p));
    auto* lettering = dynamic_cast<CLettering*>(Leaves(List()).back().get());
    ASSERT_TRUE(lettering);
    auto* circle = dynamic_cast<LetterLib::ICircleTracker*>(lettering->GetTracker().get());
    ASSERT_TRUE(circle);
    // The circle passes through the corners of the 600 × 800 selection. Its centre is (300, 400)
    // and its radius half the diagonal, √(300² + 400²) = 500, so the two radius points lie at y =
    // 400 - 500 = -100 and 400 + 500 = 900.
    EXPECT_EQ(circle->GetCentrePoint(), (CommonTypes::PointF{300, 400}));
    EXPECT_EQ(circle->GetRadiusPoint1(), (CommonTypes::PointF{300, -100}));
    EXPECT_EQ(circle->GetRadiusPoint2(), (CommonTypes::PointF{300, 900}));
}

TEST_F(DocumentCreation, IndividualLettersStandInACentredRowOnOneBaseline)
{
    LetteringProperties p = Letters(L" Abc ");
    p.letterGap = 10;
    ASSERT_TRUE(doc->CreateIndividualLettering(p));
    const auto leaves = Leaves(List());
    // Five characters give three letterings: the spaces at the ends are trimmed and do not become
    // elements of their own.
    ASSERT_EQ(leaves.size(), 3u);
    std::vector<RectI> r;
    int32_t maxH = 0;
    int64_t sumW = 0;
    for (const auto& leaf : leaves) {
        auto* l = dynamic_cast<CLettering*>(leaf.get());
        ASSERT_TRUE(l);
        EXPECT_TRUE(l->IsSelected(AnySelected));
        r.push_back(l->GetDisplayStitchesRectangle());
        maxH = std::max(maxH, r.back().bottom - r.back().top);
        sumW += r.back().right - r.back().left;
    }
    EXPECT_EQ(dynamic_cast<CLettering*>(leaves[1].get())->GetLetterParameters().letters, L"b");
    // The gap is the requested 10 plus 6 % of the tallest letter's height, rounded. It is worked
    // out from the measured letters, so the test does not depend on the font's exact sizes.
    const int64_t gap = 10 + Maths::RoundHalfAwayFromZero(double(maxH) * 6 / 100);
    // Three letters have two gaps between them, and the row starts half its width left of the
    // origin. With widths adding up to 300 and a tallest letter of 100, the gap is 16, the row 332
    // wide, and it starts at -166.
    int64_t x = (sumW + 2 * gap) / -2;
    for (const RectI& letter : r) {
        EXPECT_NEAR(letter.left, x, 1);
        x += letter.right - letter.left + gap;
        EXPECT_EQ(letter.bottom, r[0].bottom); // the glyphs stand on their baseline
    }
}

TEST_F(DocumentCreation, SuperDesignPicksItsDesignByStyleAndShape)
{
    SuperDesignProperties p;
    p.resourceUUID = L"SD";
    p.letterSize = 100;
    p.width = p.height = 100;
    // Indices count from 0. Style 2 and shape 3 lead to V, 21 letters after A, which agrees with
    // nine shapes to a style: 2 × 9 + 3 = 21.
    p.styleIndex = 2;
    p.shapeIndex = 3;
    ASSERT_TRUE(doc->CreateSuperDesign(p));
    auto* design = dynamic_cast<CLettering*>(List().GetAt(0).get());
    ASSERT_TRUE(design);
    EXPECT_EQ(design->GetLetterParameters().letters, L"V");
    EXPECT_EQ(design->GetLetterParameters().refChar, int32_t('A') + 21);
    EXPECT_EQ(design->GetShapeType(), CLettering::SuperDesign);
    EXPECT_EQ(doc->UndoString(), L"Create Super Design");
}

TEST_F(DocumentCreation, FrameIsAddedAloneOrFittedRoundTheSelection)
{
    FrameProperties p;
    p.resourceUUID = L"FR";
    p.stitchProperties = &frameObjects;
    // Added unselected on purpose: a design that is merely in the list must not be fitted round,
    // so the frame is appended after it.
    List().Add(Design({0, 0, 100, 100}, false));
    ASSERT_TRUE(doc->CreateFrame(p));
    auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_TRUE(dynamic_cast<CLettering*>(leaves[1].get()));
    EXPECT_TRUE(leaves[1]->IsSelected(AnySelected));
    EXPECT_FALSE(leaves[0]->IsSelected(AnySelected));

    // Fitted round the one selected design, sewn before it, the two grouped.
    auto fresh = MakeWindowlessDocument();
    // Wider and taller than the frame's inner outline of ±100 × ±50, so the frame has to be
    // enlarged to go round it.
    auto design = Design({-300, -200, 300, 200});
    fresh->GetDesignList()->Add(design);
    ASSERT_TRUE(fresh->CreateFrame(p));
    leaves = Leaves(*fresh->GetDesignList());
    ASSERT_EQ(leaves.size(), 2u);
    auto* frame = dynamic_cast<CLettering*>(leaves[0].get());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(dynamic_cast<CLettering*>(leaves[1].get()));
    // The default fit keeps a margin round the design and must not cut or move it, so its bounds
    // are unchanged.
    EXPECT_EQ(StitchBounds(*leaves[1]), (RectI{-300, -200, 300, 200}));
    const RectI f = frame->GetDisplayStitchesRectangle();
    EXPECT_LT(f.left, -300);
    EXPECT_GT(f.right, 300);
    EXPECT_LT(f.top, -200);
    EXPECT_GT(f.bottom, 200);
    EXPECT_EQ(fresh->GetDesignList()->GetCount(), 1u);

    // Ungrouped, the frame ends alone selected, still sewn first.
    auto ungrouped = MakeWindowlessDocument();
    ungrouped->GetDesignList()->Add(Design({-300, -200, 300, 200}));
    p.group = false;
    ASSERT_TRUE(ungrouped->CreateFrame(p));
    leaves = Leaves(*ungrouped->GetDesignList());
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_TRUE(dynamic_cast<CLettering*>(leaves[0].get()));
    EXPECT_TRUE(leaves[0]->IsSelected(AnySelected));
    EXPECT_FALSE(leaves[1]->IsSelected(AnySelected));
    EXPECT_EQ(ungrouped->GetDesignList()->GetCount(), 2u);
}

// The cut-line fit makes the selection one plain design before it knows whether the
// frame fits; a frame that does not fit must leave the designs as they were.
TEST_F(DocumentCreation, TheLastFrameShapeIsTheLetterI)
{
    FrameProperties p;
    p.resourceUUID = L"FR";
    p.stitchProperties = &frameObjects;
    // 8 is the highest index accepted and stands for A + 8 = I. The index 9 is among the bad
    // inputs further down.
    p.shapeIndex = 8;
    ASSERT_TRUE(doc->CreateFrame(p));
    auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 1u);
    auto* frame = dynamic_cast<CLettering*>(leaves[0].get());
    ASSERT_TRUE(frame);
    LetteringProperties properties;
    frame->GetLetterProperties(properties);
    EXPECT_EQ(properties.letters, L"I");
}

TEST_F(DocumentCreation, FailedCutLineFitLeavesTheSelectionUnconverted)
{
    List().Add(Design({0, 0, 100, 100}));
    List().Add(Design({200, 0, 300, 100}));
    // Puts a real lettering among the designs. Merging would turn it into plain embroidery, a loss
    // that the recorded kinds would reveal. The command leaves only the lettering selected, so all
    // three are selected again afterwards.
    ASSERT_TRUE(doc->CreateLettering(Letters(L"Ab")));
    List().SetAllDesignsSelected(true);
    const ListState before = StateOf(List());
    // Taken after the lettering was created, so its own undo step is already in the count.
    const size_t steps = doc->History().Count();

    auto frame = CLettering::CreateElement();
    ASSERT_TRUE(frame->SetUUID(L"PLAIN", CLettering::Frame)); // no inner outline: it cannot fit
    frame->SetLetters(L"A");
    frame->SetLetterEnvelope({0, false, 0});
    // Calls the fit directly and not through CreateFrame, so the check covers the fit's own
    // rollback and not just the command's.
    EXPECT_FALSE(doc->FitFrameAroundDesignsWithCutLine(frame, 0, true));
    EXPECT_TRUE(frame);
    EXPECT_EQ(StateOf(List()), before);
    EXPECT_EQ(List().GetCount(), 3u);
    EXPECT_TRUE(dynamic_cast<CLettering*>(Leaves(List())[2].get()));
    EXPECT_EQ(doc->History().Count(), steps);
}

TEST_F(DocumentCreation, CutLineFrameCutsTheMergedSelection)
{
    // The frame's inner outline falls inside the two designs.
    List().Add(GridDesign({-100, -60, 100, 60}));
    List().Add(GridDesign({-50, -30, 50, 30}));
    // The designs were added straight to the list, which records nothing. Without this step an
    // undo would go back to the empty list stored in SetUp.
    doc->AddUndo(L"Designs", false);
    const ListState before = StateOf(List());
    FrameProperties p;
    p.resourceUUID = L"FR";
    p.stitchProperties = &frameObjects;
    // Chooses the fit that cuts the designs along the frame over the one that goes round them with
    // a margin.
    p.fitWithMargin = false;
    ASSERT_TRUE(doc->CreateFrame(p));
    EXPECT_EQ(doc->UndoString(), L"Create Frame Design");
    // The two designs became one, cut along the frame's inner outline (±100 × ±50), and
    // the frame, which has no part to sew first, follows it; the two are grouped.
    const auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_FALSE(dynamic_cast<CLettering*>(leaves[0].get()));
    EXPECT_TRUE(dynamic_cast<CLettering*>(leaves[1].get()));
    const RectI cut = StitchBounds(*leaves[0]);
    // The grid has rows at -60 and 60, so these bounds can only hold if the cut took place. The
    // width check after them guards against a cut that leaves nothing.
    EXPECT_GE(cut.top, -50);
    EXPECT_LE(cut.bottom, 50);
    EXPECT_GT(cut.right, cut.left);
    EXPECT_EQ(List().GetCount(), 1u);
    // One undo must bring back both the two separate designs and the stitches that were cut off,
    // since merging, cutting and adding the frame make a single step.
    doc->UndoAction();
    EXPECT_EQ(StateOf(List()), before);
}

TEST_F(DocumentCreation, FlourishesAboveAndBelowTheHoopWithNothingSelected)
{
    WithHoop(1000, 1000);
    FlourishProperties p;
    p.resourceUUID = L"FL";
    p.placement = FlourishAboveAndBelow;
    ASSERT_TRUE(doc->CreateFlourish(p));
    const auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 2u);
    auto* above = dynamic_cast<CLettering*>(leaves[0].get());
    auto* below = dynamic_cast<CLettering*>(leaves[1].get());
    ASSERT_TRUE(above && below);
    EXPECT_FALSE(above->IsFlipTopBottom());
    EXPECT_TRUE(below->IsFlipTopBottom());
    // Half the hoop is 500, and the default distance of 100 from its edge puts the outer edges at
    // -400 and 400. The lower flourish is mirrored top to bottom, the upper one is not.
    EXPECT_NEAR(above->GetDisplayStitchesRectangle().top, -400, 1);
    EXPECT_NEAR(below->GetDisplayStitchesRectangle().bottom, 400, 1);
    EXPECT_EQ(List().GetCount(), 1u); // grouped
}

TEST_F(DocumentCreation, FlourishIsSizedToTheSelectionAndKeepsItSelected)
{
    auto design = Design({0, 0, 1000, 400});
    List().Add(design);
    FlourishProperties p;
    p.resourceUUID = L"FL";
    p.group = false;
    p.placement = FlourishBelow;
    p.flourishMargin = 25;
    ASSERT_TRUE(doc->CreateFlourish(p));
    const auto leaves = Leaves(List());
    ASSERT_EQ(leaves.size(), 2u);
    auto* flourish = dynamic_cast<CLettering*>(leaves[0].get());
    ASSERT_TRUE(flourish);
    EXPECT_TRUE(design->IsSelected(AnySelected)); // group false does not deselect
    EXPECT_TRUE(flourish->IsFlipTopBottom());
    const RectI f = flourish->GetDisplayStitchesRectangle();
    // The flourish takes a whole-number letter size, so its width can only approach 75 % of 1000 =
    // 750. Half a size step is 5 units of height times the aspect, hence the wide tolerance.
    EXPECT_NEAR(f.right - f.left, 750, 40); // 75 % of the designs' width
    // The bottom edge of the design, 400, plus the margin of 25.
    EXPECT_NEAR(f.top, 425, 2);
    EXPECT_NEAR((f.left + f.right) / 2, 500, 2);

    // Above: never turned.
    List().SetAllDesignsSelected(false);
    // Only the design is selected for the second flourish, so its size and place do not depend on
    // the first one.
    design->SetSelected(true);
    p.placement = FlourishAbove;
    ASSERT_TRUE(doc->CreateFlourish(p));
    // The new flourish is inserted directly before the selected design, behind the one made
    // earlier, so the order is now first flourish, second flourish, design.
    auto* top = dynamic_cast<CLettering*>(Leaves(List())[1].get());
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->IsFlipTopBottom());
    // The top edge of the design is 0, so the flourish ends the margin of 25 above it.
    EXPECT_NEAR(top->GetDisplayStitchesRectangle().bottom, -25, 2);
}

// Each command that adds designs records one step with its English name; undo gives the
// list before it back, redo the list after it.
TEST_F(DocumentCreation, EachCommandIsOneNamedUndoStep)
{
    // The set-up and the command are kept apart so that the loop can record the base step between
    // them. Both get the fixture, because the list, the hoop and the stitch templates are reached
    // through it.
    struct Case {
        const char* name;
        std::wstring text;
        std::function<void(DocumentCreation&)> setUp;
        std::function<bool(CEmbroideryDocument&, DocumentCreation&)> run;
    };
    const auto selection = [](DocumentCreation& t) { t.List().Add(Design({-300, -200, 300, 200})); };
    // Leaves the list empty, so these cases take the branch for nothing selected, and undo must
    // return to an empty list.
    const auto hoop = [](DocumentCreation& t) { t.WithHoop(); };
    const std::vector<Case> cases = {
        {"lettering", L"Create Lettering", selection, [](auto& d, auto& t) { return d.CreateLettering(t.Letters(L"Ab")); }},
        {"letters", L"Create Lettering", selection, [](auto& d, auto& t) { return d.CreateIndividualLettering(t.Letters(L"Ab")); }},
        {"super design", L"Create Super Design", selection,
         [](auto& d, auto&) {
             SuperDesignProperties p;
             p.resourceUUID = L"SD";
             p.letterSize = 100;
             p.width = p.height = 100;
             return d.CreateSuperDesign(p);
         }},
        {"border", L"Create Border", selection,
         [](auto& d, auto& t) {
             BorderProperties p;
             p.stitchObject = &t.satin;
             return d.CreateBorder(p);
         }},
        {"hoop border", L"Create Border", hoop,
         [](auto& d, auto& t) {
             BorderProperties p;
             p.stitchType = BorderMotifLine;
             p.stitchObject = &t.motif;
             return d.CreateBorder(p);
         }},
        {"motif line", L"Create Motif Line", selection,
         [](auto& d, auto& t) {
             MotifProperties p;
             p.motifLine = &t.motif;
             return d.CreateMotif(p);
         }},
        {"frame", L"Create Frame Design", hoop,
         [](auto& d, auto& t) {
             FrameProperties p;
             p.resourceUUID = L"FR";
             p.stitchProperties = &t.frameObjects;
             return d.CreateFrame(p);
         }},
        {"fitted frame", L"Create Frame Design", selection,
         [](auto& d, auto& t) {
             FrameProperties p;
             p.resourceUUID = L"FR";
             p.stitchProperties = &t.frameObjects;
             return d.CreateFrame(p);
         }},
        {"cut-line frame", L"Create Frame Design", [](DocumentCreation& t) { t.List().Add(GridDesign({-100, -60, 100, 60})); },
         [](auto& d, auto& t) {
             FrameProperties p;
             p.resourceUUID = L"FR";
             p.stitchProperties = &t.frameObjects;
             p.fitWithMargin = false;
             return d.CreateFrame(p);
         }},
        {"appliqué border", L"Create Border", selection,
         [](auto& d, auto& t) {
             BorderProperties p;
             p.stitchType = BorderRunningStitch;
             p.stitchObject = &t.running;
             p.applique = std::make_shared<Qh4::AppliqueData>();
             p.applique->type = Qh4::AppliqueType::QuickApplique;
             return d.CreateBorder(p);
         }},
        {"flourish", L"Create Flourish", selection,
         [](auto& d, auto&) {
             FlourishProperties p;
             p.resourceUUID = L"FL";
             return d.CreateFlourish(p);
         }},
        {"hoop flourish", L"Create Flourish", hoop,
         [](auto& d, auto&) {
             FlourishProperties p;
             p.resourceUUID = L"FL";
             p.placement = FlourishAbove;
             return d.CreateFlourish(p);
         }},
    };
    for (const Case& c : cases) {
        // Every case starts with its own document, so its history count does not depend on the
        // cases before it. The templates of the fixture are shared by all cases.
        doc = MakeWindowlessDocument();
        c.setUp(*this);
        // Recorded after the set-up, so that undo returns to the list with the case's designs in
        // it and not to an empty one.
        doc->AddUndo(L"Base", false);
        const ListState before = StateOf(List());
        ASSERT_TRUE(c.run(*doc, *this)) << c.name;
        // The base entry and exactly one more: a command that recorded its inner actions
        // separately would give a higher count.
        EXPECT_EQ(doc->History().Count(), 2u) << c.name;
        EXPECT_EQ(doc->UndoString(), c.text) << c.name;
        const ListState after = StateOf(List());
        EXPECT_NE(after, before) << c.name;
        doc->UndoAction();
        // The snapshots include selection and grouping, so undo and redo have to restore those as
        // well as the stitches.
        EXPECT_EQ(StateOf(List()), before) << c.name;
        doc->RedoAction();
        EXPECT_EQ(StateOf(List()), after) << c.name;
    }
}

// Bad input: false, the list as it was, and no step.
TEST_F(DocumentCreation, BadInputChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void(DocumentCreation&)> setUp;
        std::function<bool(CEmbroideryDocument&, DocumentCreation&)> run;
    };
    const auto selection = [](DocumentCreation& t) {
        t.List().Add(Design({-300, -200, 300, 200}));
        // A second, unselected design beside the selected one. A failed command that had changed
        // the selection or the grouping on its way would leave a trace in the snapshot.
        t.List().Add(Design({400, -200, 500, 200}, false));
    };
    // Designs selected, but without a stitch between them.
    const auto emptySelection = [](DocumentCreation& t) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
        e->SetSelected(true);
        t.List().Add(e);
        // With a hoop present, a command that took the empty selection for no selection would
        // succeed by using the hoop, and the case would catch it.
        t.WithHoop();
    };
    const auto nothing = [](DocumentCreation&) {};
    // Takes the type as a plain number and the template as a base pointer, so that cases can
    // combine values that do not belong together.
    const auto border = [](int32_t type, const ShapeListObjects::MyObject* object) {
        BorderProperties p;
        p.stitchType = type;
        p.stitchObject = object;
        return p;
    };
    // Returns properties that are valid as they stand. Each case then spoils what it is about, so
    // a refusal can be put down to that one change.
    const auto frame = [](DocumentCreation& t) {
        FrameProperties p;
        p.resourceUUID = L"FR";
        p.stitchProperties = &t.frameObjects;
        return p;
    };
    const auto flourish = [] {
        FlourishProperties p;
        p.resourceUUID = L"FL";
        return p;
    };
    const std::vector<Case> cases = {
        {"empty text", selection, [](auto& d, auto& t) { return d.CreateLettering(t.Letters(L"")); }},
        {"only spaces", selection, [](auto& d, auto& t) { return d.CreateLettering(t.Letters(L" \t  ")); }},
        {"letters of only spaces", selection, [](auto& d, auto& t) { return d.CreateIndividualLettering(t.Letters(L"   ")); }},
        {"unknown font", selection,
         [](auto& d, auto& t) {
             auto p = t.Letters(L"Ab");
             p.fontUUID = L"missing";
             return d.CreateLettering(p);
         }},
        {"letters in an unknown font", selection,
         [](auto& d, auto& t) {
             auto p = t.Letters(L"Ab");
             p.fontUUID = L"missing";
             return d.CreateIndividualLettering(p);
         }},
        {"missing super design", selection,
         [](auto& d, auto&) {
             SuperDesignProperties p;
             p.resourceUUID = L"missing";
             return d.CreateSuperDesign(p);
         }},
        {"border without template", selection, [&](auto& d, auto&) { return d.CreateBorder(border(0, nullptr)); }},
        {"border stitch type 4", selection, [&](auto& d, auto& t) { return d.CreateBorder(border(4, &t.satin)); }},
        {"border template of another kind", selection,
         [&](auto& d, auto& t) { return d.CreateBorder(border(BorderSatinLine, &t.running)); }},
        {"hoop border without hoop", nothing, [&](auto& d, auto& t) { return d.CreateBorder(border(0, &t.satin)); }},
        {"hoop border of another kind", [](auto& t) { t.WithHoop(); },
         [&](auto& d, auto& t) { return d.CreateBorder(border(BorderMotifLine, &t.satin)); }},
        {"border round an empty selection", emptySelection,
         [&](auto& d, auto& t) { return d.CreateBorder(border(1, &t.running)); }},
        {"border of an unknown motif", selection,
         [&](auto& d, auto& t) {
             // Changes the template shared by all cases, which is why the loop puts the known id
             // back before each one.
             t.motif.motifId = 9;
             return d.CreateBorder(border(BorderMotifLine, &t.motif));
         }},
        {"motif without template", selection, [](auto& d, auto&) { return d.CreateMotif(MotifProperties{}); }},
        {"unknown motif", selection,
         [](auto& d, auto& t) {
             t.motif.motifId = 9;
             MotifProperties p;
             p.motifLine = &t.motif;
             return d.CreateMotif(p);
         }},
        {"motif line of no length", selection,
         [](auto& d, auto& t) {
             MotifProperties p;
             p.motifLine = &t.motif;
             // The template and its motif are valid here, so only the length of 0 can be the
             // reason for the refusal.
             p.length = 0;
             return d.CreateMotif(p);
         }},
        {"motif under an empty selection", emptySelection,
         [](auto& d, auto& t) {
             MotifProperties p;
             p.motifLine = &t.motif;
             return d.CreateMotif(p);
         }},
        {"frame without objects", selection,
         [&](auto& d, auto& t) {
             auto p = frame(t);
             p.stitchProperties = nullptr;
             return d.CreateFrame(p);
         }},
        {"frame shape 9", selection,
         [&](auto& d, auto& t) {
             auto p = frame(t);
             p.shapeIndex = 9;
             return d.CreateFrame(p);
         }},
        {"frame shape -1", selection,
         [&](auto& d, auto& t) {
             auto p = frame(t);
             p.shapeIndex = -1;
             return d.CreateFrame(p);
         }},
        {"missing frame set", selection,
         [&](auto& d, auto& t) {
             auto p = frame(t);
             p.resourceUUID = L"missing";
             return d.CreateFrame(p);
         }},
        {"frame round an empty selection", emptySelection, [&](auto& d, auto& t) { return d.CreateFrame(frame(t)); }},
        {"cut-line frame round an empty selection", emptySelection,
         [&](auto& d, auto& t) {
             auto p = frame(t);
             // The same empty selection by the other fit, which merges the designs first and so
             // has more to leave untouched.
             p.fitWithMargin = false;
             return d.CreateFrame(p);
         }},
        {"frame that does not fit", selection,
         [&](auto& d, auto& t) {
             auto p = frame(t);
             // The set is found and its shape loads, but it lacks the inner outline. This fails
             // later than the missing set does, when the frame has already been made.
             p.resourceUUID = L"PLAIN";
             return d.CreateFrame(p);
         }},
        {"cut-line frame that does not fit", selection,
         [&](auto& d, auto& t) {
             auto p = frame(t);
             p.resourceUUID = L"PLAIN";
             p.fitWithMargin = false;
             return d.CreateFrame(p);
         }},
        {"flourish shape 9", selection,
         [&](auto& d, auto&) {
             auto p = flourish();
             p.shapeIndex = 9;
             return d.CreateFlourish(p);
         }},
        {"flourish shape -1", selection,
         [&](auto& d, auto&) {
             auto p = flourish();
             p.shapeIndex = -1;
             return d.CreateFlourish(p);
         }},
        {"flourish size 0", selection,
         [&](auto& d, auto&) {
             auto p = flourish();
             // A size of 0 % leads to the empty result of the flourish size table, and the command
             // has to pass that on as a failure.
             p.sizePercent = 0;
             return d.CreateFlourish(p);
         }},
        {"flourish over designs without width", [](auto& t) { t.List().Add(Design({10, -100, 10, 100})); },
         [&](auto& d, auto&) { return d.CreateFlourish(flourish()); }},
        {"flourish without hoop", nothing, [&](auto& d, auto&) { return d.CreateFlourish(flourish()); }},
        {"missing flourish set", selection,
         [&](auto& d, auto&) {
             auto p = flourish();
             p.resourceUUID = L"missing";
             return d.CreateFlourish(p);
         }},
    };
    for (const Case& c : cases) {
        doc = MakeWindowlessDocument();
        // Has to come before the set-up and the run, because the unknown-motif cases leave id 9
        // behind in the fixture's template.
        motif.motifId = kKnownMotif;
        c.setUp(*this);
        doc->AddUndo(L"Base", false);
        const ListState before = StateOf(List());
        // The checks in this loop do not stop the test, so one wrongly accepted input still lets
        // the remaining cases run and be reported by name.
        EXPECT_FALSE(c.run(*doc, *this)) << c.name;
        EXPECT_EQ(StateOf(List()), before) << c.name;
        EXPECT_EQ(doc->History().Count(), 1u) << c.name;
        // With only the base step recorded there is nothing to undo, and the name of the next undo
        // is empty.
        EXPECT_EQ(doc->UndoString(), L"") << c.name;
    }
}
