// Appliqué pieces across the design list, named by design index and stitch index.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/tests/support/TestApplique.h"
#include "EmbroideryEditing/tests/support/TestElements.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;

namespace {

// Holds pieces but, like a monogram, does not let them be edited.
class CLockedEmbroidery : public CEmbroidery {
public:
    // Only editing is refused. The pieces stay in the design, so tests can tell code that asks for
    // editable pieces from code that asks for any.
    bool CanEditApplique() override { return false; }
};

std::shared_ptr<CEmbroidery> PiecesAt(int x)
{
    auto e = QorTest::ThreePieces();
    e->SetPosition(float(x), 0);
    return e;
}

// Uses the same design as PiecesAt, so at the same x its pieces lie exactly over those of the
// editable element.
std::shared_ptr<CLockedEmbroidery> LockedAt(int x)
{
    auto e = std::make_shared<CLockedEmbroidery>();
    e->SetSourceDesign(QorTest::ThreePieces()->GetSourceDesign());
    e->SetPosition(float(x), 0);
    return e;
}

// Shifts the design by x from where it was made, whereas PiecesAt sets a position; with x = 0 the
// pieces stay at their own coordinates.
std::shared_ptr<CEmbroidery> QuickPieceAt(int x)
{
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(QorTest::QuickPieceDesign());
    e->Offset(float(x), 0, false);
    return e;
}

// E1 at -1000, a leaf of another kind, E2 at 1000: design indices 0, 1 and 2.
struct Project {
    // The members below are initialised before this body runs, so e1, e2 and the list are ready
    // here. The order of the Add calls fixes the design indices.
    Project()
    {
        list.Add(e1);
        list.Add(std::make_shared<QorTest::CTestLeaf>("other"));
        list.Add(e2);
    }
    std::shared_ptr<CEmbroidery> e1 = PiecesAt(-1000);
    std::shared_ptr<CEmbroidery> e2 = PiecesAt(1000);
    CDesignElementList list;
};

using Piece = std::pair<int, int>;

} // namespace

TEST(DesignListApplique, ThePieceUnderAPointIsNamedByItsDesignIndexTopMostFirst)
{
    Project p;
    p.list.Add(LockedAt(1000)); // after E2 and on top of it, but not editable
    // The pieces are told apart by their distance from the element's position: -50 hits stitch 2,
    // 15 hits stitch 4 and 45 hits stitch 6. So 1015 is stitch 4 of the design at 1000, and -955
    // is stitch 6 of the one at -1000.
    struct Case {
        PointI point;
        Piece expected;
    } cases[] = {
        {{1015, 0}, {2, 4}}, {{950, 0}, {2, 2}}, {{-1050, 0}, {0, 2}}, {{-955, 0}, {0, 6}}, {{0, 0}, {-1, -1}},
    };
    for (const auto& c : cases) {
        // Starting from 7 shows that a miss writes -1 to both outputs itself instead of leaving
        // them as they were.
        int design = 7, stitch = 7;
        const auto data = p.list.FindApplique(c.point, design, stitch);
        EXPECT_EQ(Piece(design, stitch), c.expected) << c.point.x;
        EXPECT_EQ(data != nullptr, c.expected.first >= 0) << c.point.x;
    }
    // E2 moved onto E1: the later design is searched first.
    p.e2->SetPosition(-1000, 0);
    int design = -1, stitch = -1;
    // Both designs have their stitch 2 under this point, so only the design index tells which was
    // found.
    ASSERT_TRUE(p.list.FindApplique({-1050, 0}, design, stitch));
    EXPECT_EQ(Piece(design, stitch), Piece(2, 2));
}

TEST(DesignListApplique, StepsThroughEveryPieceOfTheProjectAndWrapsAround)
{
    Project p;
    p.list.Add(LockedAt(0));
    const std::vector<Piece> forwards{{0, 2}, {0, 4}, {0, 6}, {2, 2}, {2, 4}, {2, 6}};
    for (const bool next : {true, false}) {
        std::vector<Piece> seen;
        // Starting from -1, -1 means no current piece: forwards begins at the first piece and
        // backwards at the last.
        int design = -1, stitch = -1;
        // Six editable pieces and one more step to see the wrap. Each call reads the design and
        // stitch left by the previous one, and the locked design at index 3 must never turn up.
        for (int i = 0; i < 7; ++i) {
            ASSERT_TRUE(p.list.FindNextPrevApplique(next, design, stitch));
            seen.emplace_back(design, stitch);
        }
        std::vector<Piece> expected = forwards;
        if (!next)
            expected.assign(forwards.rbegin(), forwards.rend());
        expected.push_back(expected.front()); // around again
        EXPECT_EQ(seen, expected) << next;
    }
    // A stale design index past the end names no piece to start from: the search
    // starts over with the first piece.
    int design = 99, stitch = 4;
    ASSERT_TRUE(p.list.FindNextPrevApplique(true, design, stitch));
    EXPECT_EQ(Piece(design, stitch), Piece(0, 2));

    CDesignElementList none;
    none.Add(QorTest::TestEmbroidery());
    none.Add(LockedAt(0));
    design = 3;
    stitch = 3;
    // With no editable piece in the list the search fails and also resets both indices, here from
    // 3 to -1.
    EXPECT_FALSE(none.FindNextPrevApplique(true, design, stitch));
    EXPECT_EQ(Piece(design, stitch), Piece(-1, -1));
}

TEST(DesignListApplique, IndicesThatNameNoEmbroideryDesignNameNoPiece)
{
    Project p;
    const uint32_t before = p.e2->GetNbOfApplique();
    ASSERT_EQ(before, 3u);
    EXPECT_TRUE(p.list.GetApplique(2, 4));
    EXPECT_TRUE(p.list.GetApplique(0, 6));
    // Index 1 is the leaf that is no embroidery, 3 is the first past the end, and the rest are far
    // out or negative. Deleting and modifying there must do nothing.
    for (const int design : {1, 3, 4, 99, INT_MAX, -1, INT_MIN}) {
        EXPECT_FALSE(p.list.GetApplique(design, 4)) << design << ": the last design is not reached past the end";
        p.list.DeleteApplique(design, 4);
        p.list.ModifyApplique(std::make_shared<Qh4::AppliqueData>(), design, 4);
    }
    // This form takes an unsigned 64-bit index. 1 << 31 is one more than INT_MAX, and all bits set
    // would become -1 if cut down to an int, so a narrowed index could name the wrong design.
    for (const uint64_t design : {uint64_t(1), uint64_t(3), uint64_t(INT_MAX), uint64_t(1) << 31, ~uint64_t(0)})
        p.list.CreateApplique(design, 4, Qh4::AppliqueData{}, {{0, 0}, {10, 0}, {10, 10}}, {1, 1, 1}, {});
    EXPECT_EQ(p.e2->GetNbOfApplique(), before);
    EXPECT_EQ(p.e2->GetSourceDesign()->GetStitchCount(), 8u);
    EXPECT_FALSE(p.list.GetApplique(2, 3)) << "a stitch that is no piece";
    EXPECT_FALSE(p.list.GetApplique(2, -1));
    EXPECT_FALSE(p.list.GetApplique(2, INT_MAX));
    // Points and flags of different lengths are refused by both forms.
    p.list.CreateApplique(p.e2, 4, Qh4::AppliqueData{}, {{0, 0}, {10, 0}}, {1}, {},
                          Maths::ReduceControlPointsPrecision::Coarse);
    p.list.CreateApplique(uint64_t(2), 4, Qh4::AppliqueData{}, {{0, 0}, {10, 0}}, {1}, {});
    // One point and one flag match in length, so the null element is the only reason for this call
    // to be refused.
    p.list.CreateApplique(nullptr, 4, Qh4::AppliqueData{}, {{0, 0}}, {1}, {}, Maths::ReduceControlPointsPrecision::Coarse);
    EXPECT_EQ(p.e2->GetSourceDesign()->GetStitchCount(), 8u);

    // A valid index at last: one piece goes from the second design and the first keeps all of its
    // own.
    p.list.DeleteApplique(2, 4);
    EXPECT_EQ(p.e2->GetNbOfApplique(), before - 1);
    EXPECT_EQ(p.e1->GetNbOfApplique(), before);
}

TEST(DesignListApplique, QuickAppliquePiecesCarryTheirDesignIndexAndAreAppended)
{
    auto q1 = QuickPieceAt(0);
    auto q2 = QuickPieceAt(500);
    CDesignElementList list;
    list.Add(q1);
    list.Add(std::make_shared<QorTest::CTestLeaf>("other"));
    list.Add(q2);
    // Not editable, like a monogram, but searched all the same.
    auto locked = std::make_shared<CLockedEmbroidery>();
    locked->SetSourceDesign(QorTest::QuickPieceDesign());
    list.Add(locked);
    std::vector<uint64_t> ids;
    std::vector<PointI> ownPoints;
    std::vector<int> ownFlags, ownCounts;
    // The element's own answer serves as the measure for the list's answer below.
    ASSERT_TRUE(q2->FindAppliquePieces(ids, ownPoints, ownFlags, ownCounts));
    ASSERT_FALSE(ids.empty());

    // Each output starts with one marker entry, which is why the counts and positions below are
    // shifted by 1.
    std::vector<std::pair<uint64_t, uint64_t>> pieces{{77, 77}};
    std::vector<PointI> points{{5, 5}};
    std::vector<int> flags{9}, counts{1};
    list.FindAppliquePieces(pieces, points, flags, counts);
    // Three designs with the same pieces add one run each, under the design indices 0, 2 and 3;
    // the leaf takes up index 1 without adding any.
    ASSERT_EQ(pieces.size(), 1 + 3 * ids.size());
    EXPECT_EQ(pieces[0], (std::pair<uint64_t, uint64_t>{77, 77})) << "appended, never cleared";
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(pieces[1 + i], (std::pair<uint64_t, uint64_t>{0, ids[i]}));
        EXPECT_EQ(pieces[1 + ids.size() + i], (std::pair<uint64_t, uint64_t>{2, ids[i]})) << "the leaf counts";
        EXPECT_EQ(pieces[1 + 2 * ids.size() + i], (std::pair<uint64_t, uint64_t>{3, ids[i]}));
    }
    ASSERT_EQ(points.size(), 1 + 3 * ownPoints.size());
    EXPECT_EQ(flags.size(), points.size());
    EXPECT_EQ(counts.size(), 1 + 3 * ownCounts.size());
    // The second design's points follow the first's, in design coordinates.
    EXPECT_EQ(points[1 + ownPoints.size()], ownPoints[0]);
    // The two designs are alike but placed 500 apart, so the first one's x is the second's less
    // 500.
    EXPECT_EQ(points[1], (PointI{ownPoints[0].x - 500, ownPoints[0].y}));

    // Once a design is selected, the search narrows to the selection. The outputs are emptied by
    // hand because the call only appends.
    q2->SetSelected(true);
    pieces.clear();
    points.clear();
    flags.clear();
    counts.clear();
    list.FindAppliquePieces(pieces, points, flags, counts);
    ASSERT_EQ(pieces.size(), ids.size()) << "only the selected design";
    EXPECT_EQ(pieces[0].first, 2u);
}

TEST(DesignListApplique, CommandTestsLookAtEditabilitySelectionAndTheHoop)
{
    CDesignElementList locked;
    locked.Add(LockedAt(0));
    locked.Add(std::make_shared<QorTest::CTestLeaf>("other"));
    EXPECT_FALSE(locked.CanAddApplique());
    // The first flag asks for selected designs and the second for editable ones. The locked design
    // has pieces but is neither, so it counts only with both flags off.
    EXPECT_TRUE(locked.HasApplique(false, false));
    EXPECT_FALSE(locked.HasApplique(false, true));
    EXPECT_FALSE(locked.HasApplique(true, false));
    locked.Add(QorTest::TestEmbroidery());
    EXPECT_TRUE(locked.CanAddApplique()) << "one plain design is enough";

    Project p;
    EXPECT_TRUE(p.list.HasApplique(false, true));
    EXPECT_FALSE(p.list.HasApplique(true, true));
    p.e2->SetSelected(true);
    EXPECT_TRUE(p.list.HasApplique(true, true));

    EXPECT_TRUE(p.list.CanExportApplique());
    // One design within the hoop is enough, so e2 still allows the export until it is moved out as
    // well.
    p.e1->SetInHoop(IBaseElement::OutsideHoop);
    EXPECT_TRUE(p.list.CanExportApplique());
    p.e2->SetInHoop(IBaseElement::OutsideHoop);
    EXPECT_FALSE(p.list.CanExportApplique()) << "designs outside the hoop are not exported";
    // Lying outside the attachment area does not rule a design out, unlike lying outside the hoop.
    p.e2->SetInHoop(IBaseElement::OutsideAttachmentArea);
    EXPECT_TRUE(p.list.CanExportApplique());
    // e1 is still outside the hoop, so e2 was the last design to export, and its alignment type
    // now excludes it.
    p.e2->GetSourceDesign()->SetType(Qh4::EmbSubDesignType::AlignmentFirst);
    EXPECT_FALSE(p.list.CanExportApplique()) << "only ordinary designs";
    CDesignElementList plain;
    plain.Add(QorTest::TestEmbroidery());
    EXPECT_FALSE(plain.CanExportApplique());
    EXPECT_FALSE(plain.HasApplique(false, false));
}
