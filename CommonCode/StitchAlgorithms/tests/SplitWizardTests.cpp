/*
 * Checks the wizard that cuts one or two designs into the sections of a multi-hoop layout. The
 * split tests build a layout and settings with the helpers, pass the designs to Split and examine
 * the returned pair: a success flag and the section records, which run row by row. Stitches come
 * back relative to the centre of the designs' joint extent, so expected positions are the input
 * points minus that centre. The bead test also replaces the process-wide source of bead stitches
 * and must set it back to null before it ends.
 */
#include "StitchAlgorithms/Splitting/SplitWizard.h"

#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "SplitTestDesigns.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace QorSoftware::StitchAlgorithms;
using namespace QorSoftware::SplitTests;
using QorSoftware::Qh4::EmbTextType;
using QorSoftware::Qh4::IEmbSubDesign;
using QorSoftware::StitchAlgorithms::Splitting::CMultiHoops;
using QorSoftware::CommonTypes::SizeI;

namespace {

// The hoop defaults to 1000 x 800; tests that want square sections pass their own size. The last
// Setup argument stays at 200, and the expected hoop centres further down depend on it.
CMultiHoops Layout(int across, int down, SizeI hoop = {1000, 800})
{
    CMultiHoops m;
    m.Setup(hoop, across, down, 200);
    return m;
}

// Tests that need another option change it on the returned copy, so the settings of one test do
// not reach the next.
SplitWizard::CSettings Corners()
{
    SplitWizard::CSettings s;
    s.alignment = Splitting::AlignCorners;
    s.connection = Splitting::ConnectByJump;
    return s;
}

} // namespace

TEST(SplitWizard, NoDesignGivesNothing)
{
    const auto [ok, records] = SplitWizard::Split(nullptr, nullptr, Layout(2, 1), Corners());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(records.empty());
}

TEST(SplitWizard, FailedSplitsReportFailureButKeepTheRecordPositions)
{
    // A 1 x 1 layout has no cuts; a design larger than the layout does not fit it.
    struct Case {
        CMultiHoops layout;
        // The second design has 67 columns from x = -1000 to 980, a width of 1980. Two hoops of
        // 1000 that share 200 cover only 1800, so it cannot fit.
        std::vector<PointI> design;
    } cases[] = {{Layout(1, 1), Zigzag(-200, -200, 200, 200)}, {Layout(2, 1), Zigzag(-1000, -100, 1000, 100)}};
    for (const Case& c : cases) {
        const auto [ok, records] = SplitWizard::Split(Qh4Run(c.design), nullptr, c.layout, Corners());
        EXPECT_FALSE(ok);
        // Both layouts are one row high, so the number of sections equals Across().
        ASSERT_EQ(records.size(), size_t(c.layout.Across()));
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i]->sectionX, int(i));
            EXPECT_EQ(records[i]->hoopCentre, c.layout.GetHoopCentreForSection(unsigned(i), 0));
            EXPECT_FALSE(records[i]->design);
            EXPECT_TRUE(records[i]->name.empty());
        }
    }
}

TEST(SplitWizard, EmptySectionGetsTheCrossAndEverySectionMarks)
{
    // An L over a 2 x 2 layout (cuts at x = 0 and y = 0): the bottom right stays empty.
    auto pts = Zigzag(-600, -600, 600, -150);
    const auto lower = Zigzag(-600, 150, -150, 600);
    pts.push_back({-650, -650}); // the way down stays out of the bottom right
    pts.insert(pts.end(), lower.begin(), lower.end());
    const auto [ok, records] = SplitWizard::Split(Qh4Run(pts), nullptr, Layout(2, 2, {1000, 1000}), Corners());
    ASSERT_TRUE(ok);
    ASSERT_EQ(records.size(), 4u);
    ASSERT_TRUE(records[3]->design);
    // The lone cross is exactly 7 stitches long, so the check for more than 7 in the other three
    // records shows that they hold real parts of the design and not a cross.
    EXPECT_EQ(records[3]->design->GetStitchCount(), 7u);
    // The cross starts at the centre of its hoop: neighbouring centres are 1000 - 200 = 800 apart,
    // so the bottom right one lies at 400 on both axes.
    EXPECT_EQ(records[3]->design->GetStitchAt(0).pt, (PointI{400, 400}));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GT(records[i]->design->GetStitchCount(), 7u);
    for (const auto& r : records) {
        ASSERT_TRUE(r->beforeDesign && r->afterDesign);
        // The counts are the same for the four records, so the section without design stitches
        // must get its marks as well.
        EXPECT_EQ(r->beforeDesign->GetStitchCount(), 5u);
        EXPECT_EQ(r->afterDesign->GetStitchCount(), 21u);
    }
    EXPECT_EQ(records[0]->name, L"01");
    EXPECT_EQ(records[3]->name, L"04");
}

TEST(SplitWizard, TwoDesignsKeepTheirRelativePlacement)
{
    const auto a = Zigzag(100, -200, 400, 200);
    const auto b = Zigzag(1100, -200, 1400, 200);
    const auto [ok, records] = SplitWizard::Split(Qh4Run(a), Qh4Run(b), Layout(2, 1, {1000, 1000}), Corners());
    ASSERT_TRUE(ok);
    // Together they span 100 ... 1400, so both move by -750.
    ASSERT_TRUE(records[0]->design && records[1]->secondDesign);
    // After the move the first design spans x = -650 to -350 and the second 350 to 650. Each
    // therefore lies wholly on one side of the cut at x = 0, and its other section must hold
    // nothing of it.
    const auto left = Positions(*records[0]->design);
    const auto right = Positions(*records[1]->secondDesign);
    EXPECT_NE(std::find(left.begin(), left.end(), PointI{100 - 750, -200}), left.end());
    EXPECT_NE(std::find(right.begin(), right.end(), PointI{1400 - 750, 200}), right.end());
    EXPECT_FALSE(records[0]->secondDesign);
    EXPECT_FALSE(records[1]->design); // no cross where the second design has stitches
}

TEST(SplitWizard, ThreeByTwoSplitHoldsEveryStitchOfTheDesign)
{
    const auto pts = Zigzag(-1000, -500, 1400, 700); // centre (200, 100)
    auto design = Qh4Run(pts);
    design->SetDesignText(EmbTextType::Notes, std::string("n"));
    for (bool follow : {true, false}) {
        auto settings = Corners();
        settings.followDesign = follow;
        // Split takes ownership of what it is given, so each round passes a clone and the second
        // one starts from the same stitches as the first.
        const auto [ok, records] = SplitWizard::Split(design->Clone(), nullptr, Layout(3, 2), settings);
        ASSERT_TRUE(ok);
        ASSERT_EQ(records.size(), 6u);
        // A set lets a point that is sewn in two sections count once. Extra stitches in it do no
        // harm, since the check below only looks for design points that are missing.
        std::set<std::pair<int, int>> sewn;
        for (size_t i = 0; i < records.size(); ++i) {
            const auto& r = *records[i];
            EXPECT_EQ(r.name, SplitWizard::SectionName(int(i) + 1, 6));
            // Records run along a row first: index 4 in a layout of 3 across is column 1, row 1.
            EXPECT_EQ(r.sectionX, int(i % 3));
            EXPECT_EQ(r.sectionY, int(i / 3));
            ASSERT_TRUE(r.design);
            EXPECT_EQ(r.design->GetDesignText(EmbTextType::Notes, {}), "n");
            EXPECT_EQ(r.leftEdge.empty(), false);
            for (const PointI& p : Positions(*r.design))
                sewn.insert({p.x + 200, p.y + 100});
        }
        for (const PointI& p : pts)
            EXPECT_TRUE(sewn.count({p.x, p.y})) << p.x << "," << p.y;
        // With hoops of 1000 x 800 sharing 200, centres are 800 apart across and 600 apart down.
        // Three across give -800, 0 and 800, two down give -300 and 300, so the last section is at
        // (800, 300).
        EXPECT_EQ(records[5]->hoopCentre, (PointI{800, 300}));
        const auto copy = records[4]->Clone();
        EXPECT_EQ(copy->name, L"05");
        EXPECT_EQ(copy->design->GetStitchCount(), records[4]->design->GetStitchCount());
        EXPECT_EQ(copy->bottomEdge, records[4]->bottomEdge);
    }
}

TEST(SplitWizard, SectionNamesAndConversion)
{
    // Numbers are padded to at least two digits, or to as many as the total has: 4 sections give
    // 01, 120 sections give 001.
    EXPECT_EQ(SplitWizard::SectionName(1, 4), L"01");
    EXPECT_EQ(SplitWizard::SectionName(1, 120), L"001");
    EXPECT_EQ(SplitWizard::SectionName(120, 120), L"120");
    EXPECT_EQ(SplitWizard::ToUqIEmbSubDesign(nullptr), nullptr);
    // A shared pointer cannot give up its object to a unique one, so the conversion is checked by
    // content: same positions and same text.
    std::shared_ptr<IEmbSubDesign> d(Qh4Run({{1, 2}, {3, 4}}));
    d->SetDesignText(EmbTextType::Notes, std::string("x"));
    const auto copy = SplitWizard::ToUqIEmbSubDesign(d);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Positions(*copy), Positions(*d));
    EXPECT_EQ(copy->GetDesignText(EmbTextType::Notes, {}), "x");
}

namespace {

// Bead stitches: one per single bead, then a marker stitch far away that tells
// regenerated stitches from split ones.
struct MarkedBeadStitches : QorSoftware::StitchAlgorithmsQh4::IStitchesForBeads {
    // StitchesForBeads is const, so the two values that record its calls have to be mutable.
    mutable int calls = 0;
    mutable bool lastAlong = false;
    bool marked = false;
    std::unique_ptr<IEmbSubDesign> StitchesForBeads(const QorSoftware::Qh4::RecreationParams::CEmbBeadParam& beads,
                                                    bool along, QorSoftware::optional<unsigned>) const override
    {
        ++calls;
        lastAlong = along;
        auto d = std::make_unique<QorSoftware::Qh4::CEmbSubDesign>();
        d->threads.push_back(beads.thread);
        // The first bead becomes the colour change because the list is still empty at that point;
        // later beads become plain stitches at their own centres.
        for (const auto& e : beads.elements)
            d->stitches.emplace_back(PointI{int(e.PtIndividual.x), int(e.PtIndividual.y)},
                                     d->stitches.empty() ? QorSoftware::Qh4::EmbStitchType::ColourChange
                                                         : QorSoftware::Qh4::EmbStitchType::Stitch,
                                     false, true);
        if (marked)
            d->stitches.emplace_back(PointI{12345, 0}, QorSoftware::Qh4::EmbStitchType::Stitch, false, false);
        return d;
    }
};

} // namespace

TEST(SplitWizard, BeadSectionsAreStitchedAfresh)
{
    using namespace QorSoftware::Qh4::RecreationParams;
    CEmbBeadParam record;
    // Two beads lie on each side of x = 0 and the extent is already centred, from -600 to 600, so
    // the split moves nothing and both sections receive beads.
    for (PointI p : {PointI{-600, -100}, PointI{-500, 100}, PointI{500, -100}, PointI{600, 100}}) {
        BeadsElement e;
        e.ElemType = 0;
        e.PtIndividual = {float(p.x), float(p.y)};
        e.Size = 10;
        record.elements.push_back(e);
    }
    auto beads = std::make_unique<QorSoftware::Qh4::CEmbSubDesign>();
    beads->threads.push_back(Thread(3));
    for (const auto& e : record.elements)
        beads->stitches.emplace_back(PointI{int(e.PtIndividual.x), int(e.PtIndividual.y)},
                                     beads->stitches.empty() ? QorSoftware::Qh4::EmbStitchType::ColourChange
                                                             : QorSoftware::Qh4::EmbStitchType::Stitch,
                                     false, true);
    beads->SetRecreationParams(std::make_shared<CEmbBeadParam>(record));
    beads->SetDesignText(EmbTextType::Notes, std::string("beads"));

    // The splitter asks for stitches along the beads; only the wizard's regeneration
    // with bead option 1 asks for them at the centres, and the marker shows its result.
    auto maker = std::make_shared<MarkedBeadStitches>();
    maker->marked = true;
    QorSoftware::StitchAlgorithmsQh4::SetStitchesForBeadsMaker(maker);
    for (bool regenerate : {true, false}) {
        auto settings = Corners();
        settings.regenerateBeads = regenerate;
        settings.beadOption = 1;
        // The beads come in as the second design with no first one. A missing first design alone
        // is no failure, and the results must appear in secondDesign.
        const auto [ok, records] = SplitWizard::Split(nullptr, beads->Clone(), Layout(2, 1, {1000, 1000}), settings);
        ASSERT_TRUE(ok);
        // The flag keeps only the most recent request. With regeneration on, the wizard's own
        // request must therefore come after those of the splitter.
        EXPECT_EQ(maker->lastAlong, !regenerate);
        for (const auto& r : records) {
            ASSERT_TRUE(r->secondDesign);
            EXPECT_TRUE(std::dynamic_pointer_cast<const CEmbBeadParam>(r->secondDesign->GetRecreationParams()));
            EXPECT_EQ(r->secondDesign->GetDesignText(EmbTextType::Notes, {}), "beads");
        }
    }
    // The maker is held process-wide, so it is removed here to keep later tests from getting its
    // stitches.
    QorSoftware::StitchAlgorithmsQh4::SetStitchesForBeadsMaker(nullptr);
}
