/*
 * Drives the cutwork export with designs built in memory and checks what comes out. One group of
 * tests calls MakeCutworkDesigns directly and inspects the shape lists and parameters that the
 * fake stitch pass recorded, or the stitches it made. The other group goes through
 * ExportForCutworkNeedles with scripted dialog answers and checks the result code, the messages
 * and the files in the test folder. The fixture's fakes must be alive during these calls, because
 * the export finds the area factory and the stitch pass through global registrations.
 */
#include "StitchAlgorithms/tests/ExportAppliqueSupport.h"
#include "ShapeListPassFake.h"

#include "CanFileManager/DesignObjects1.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "ObjectExports/ExportForCutworkNeedles.h"
#include "StitchList/SimpleDesign.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ExportAppliqueSupport;
using QorSoftware::CommonTypes::RectI;
namespace fs = std::filesystem;
namespace SLO = ShapeListObjects;

namespace {

// A design holding, besides the pieces, the special stitches that are not pieces:
// a stop, an appliqué stitch without outlines and one whose data is not appliqué data.
std::shared_ptr<Qh4::IEmbSubDesign> DesignWithPiecesAndDecoys(std::vector<std::vector<Shape>> pieces)
{
    auto design = DesignWithPieces(std::move(pieces));
    CEmbStitch stop(PointI{5, 5}, EmbStitchType::Stop, true, true);
    stop.stitchData = std::make_unique<Qh4::StopData>("stop");
    design->AddStitch(std::move(stop));
    CEmbStitch empty(PointI{}, EmbStitchType::Applique, true, true);
    empty.stitchData = std::make_unique<AppliqueData>();
    design->AddStitch(std::move(empty));
    CEmbStitch other(PointI{}, EmbStitchType::Applique, true, true);
    // Stitch type and data disagree on purpose: code that picks pieces by the Applique type alone
    // would take this stitch for a piece.
    other.stitchData = std::make_unique<Qh4::StopData>("not a piece");
    design->AddStitch(std::move(other));
    return design;
}

class CutworkTest : public ExportFolderTest {
protected:
    // Tests that call Location() without a name expect results built from this one: cut.qh4 for
    // one piece, cut_01.qh4 and so on for several.
    CutworkTest() : ExportFolderTest(L"cut.qh4") {}

    // Builds one design with n pieces, each a square of side 50 without holes. They start at x =
    // 0, 100, 200 and so on, which leaves a gap of 50 between neighbours.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> Pieces(int n) const
    {
        std::vector<Shape> shapes;
        for (int i = 0; i < n; ++i)
            shapes.push_back({Square(float(100 * i), 0, 50)});
        std::vector<std::vector<Shape>> pieces;
        // A piece is a list of shapes, the outline first and any holes after it, so a list of one
        // shape is a piece without holes.
        for (auto& s : shapes)
            pieces.push_back({s});
        return {DesignWithPieces(std::move(pieces))};
    }
    // Runs the whole export with fixed cutwork settings, so that a test varies only the format and
    // the number of pieces. The tests expect 2 when the export is done, 1 when the user cancels
    // and 0 when a file cannot be made.
    int Export(EQorEAP_CutworkFileFormat format = EQorEAP_CutworkFileFormat::qh4, int pieces = 1)
    {
        return ExportForCutworkNeedles(methods, {}, Pieces(pieces), EQorEAP_CutworkMethodNeedleCount::needles2, true,
                                       300, format);
    }

    FakeGenerators::Lines lines;
    // This fake and the pass register themselves when constructed. GoogleTest builds a new fixture
    // for each test, so recorded lists and calls do not leak from one test into the next.
    ShapeListFakes::FakeAreaObjects areas;
    ShapeListFakes::FakeStitchPass pass;
};

} // namespace

TEST_F(CutworkTest, EachPieceBecomesAnAreaSewnOnlyAlongItsCutworkOutline)
{
    // The second piece has a hole and coordinates that round half away from zero.
    const Shape outline = {{{-10.5f, 2.4f}, true}, {{30.5f, -2.5f}, false}, {{30, 40}, true}};
    const Shape hole = Square(0, 0, 5);
    // The helper adds three decoys to the two pieces, so the two designs expected below show that
    // the decoys were passed over.
    const auto designs = std::vector{DesignWithPiecesAndDecoys({{Square(0, 0, 50)}, {outline, hole}})};
    for (auto method : {EQorEAP_CutworkMethodNeedleCount::needles2, EQorEAP_CutworkMethodNeedleCount::needles4}) {
        // The pass appends to its records. Without clearing, the second round would find four
        // lists, and index 1 would still belong to the first round.
        pass.lists.clear();
        pass.calls.clear();
        const CutworkDesigns cut = MakeCutworkDesigns(designs, method, false, 120);
        EXPECT_TRUE(cut.complete);
        ASSERT_EQ(cut.designs.size(), 2u);
        ASSERT_EQ(pass.lists.size(), 2u);
        // Index 1 is the piece with the hole and the fractional coordinates.
        const auto& list = pass.lists[1];
        ASSERT_EQ(list.size(), 2u);

        const auto* colour = dynamic_cast<const SLO::SColourStitch*>(list[0].get());
        ASSERT_TRUE(colour);
        // The colour change lands on the first outline point after rounding: -10.5 becomes -11 and
        // 2.4 becomes 2.
        EXPECT_EQ(colour->point, (PointI{-11, 2}));
        EXPECT_EQ(colour->GetEmbThread().colours, Qh4::MakeSoldierBlue().colours);
        EXPECT_EQ(colour->GetEmbThread().serialNumber, Qh4::MakeSoldierBlue().serialNumber);

        const auto* area = dynamic_cast<const ShapeListFakes::FakeArea*>(list[1].get());
        ASSERT_TRUE(area);
        EXPECT_FALSE(area->hasFill);
        EXPECT_TRUE(area->hasLine);
        EXPECT_TRUE(area->closeStitchingLines);
        const auto& groups = dynamic_cast<const ShapeListFakes::FakeFill&>(*area->fill).groups;
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].name, "outline");
        // The second point tells the rounding rules apart: 30.5 and -2.5 must give 31 and -3,
        // while truncation would give 30 and -2.
        EXPECT_EQ(groups[0].points, std::vector<PointI>({{-11, 2}, {31, -3}, {30, 40}}));
        // The flag of each shape point arrives as its kind, true as 1 and false as 0, in the order
        // of the points.
        EXPECT_EQ(groups[0].kinds, std::vector<int32_t>({1, 0, 1}));
        EXPECT_EQ(groups[1].name, "hole");
        EXPECT_EQ(groups[1].points.size(), 4u);

        const auto& run = dynamic_cast<const SLO::SRunningStitch&>(*area->line);
        EXPECT_TRUE(run.isCutworkNeedle);
        EXPECT_EQ(run.cutworkType, method == EQorEAP_CutworkMethodNeedleCount::needles4 ? 1 : 0);
        EXPECT_EQ(run.cutworkTabDistance, 120);
        EXPECT_FALSE(run.cutworkLeaveTabs);
        EXPECT_EQ(run.stitchLength, 3u);
        // The recorded line is still empty although the pass has sewn it, because the pass puts
        // the outline into a clone.
        EXPECT_EQ(run.GetCount(), 0u); // the area gives its line the outline

        // The pass records one parameter set and one list per call, so calls[1] belongs to
        // lists[1].
        const SLO::CreateStitchesParams& p = pass.calls[1];
        EXPECT_TRUE(p.autoTies);
        EXPECT_EQ(p.minGap.distance, 16777216);
        EXPECT_FALSE(p.removeRedundantColours);
        EXPECT_EQ(p.feltingNeedleLength, SLO::DefaultFeltingNeedleLength());
        EXPECT_EQ(p.scale.sx, 1.0f);
        EXPECT_EQ(p.scale.sy, 1.0f);
    }
}

TEST_F(CutworkTest, DesignsAreCentredUnlessAlreadyCentred)
{
    const struct {
        Shape piece;
        PointI firstCut; // where the first needle's colour change lands
    } rows[] = {
        {Square(-500, -100, 100), {-50, -50}}, // bounds (-500, -100) to (-400, 0): moved by (450, 50)
        {Square(-50, -50, 100), {-50, -50}},   // already centred: stays
        {Square(-50, -50, 101), {-50, -50}},   // sums of 1 count as centred
        {Square(-50, -50, 103), {-51, -51}},   // sum 3: moved by -(3 / 2) = -1
    };
    for (const auto& r : rows) {
        const CutworkDesigns cut = MakeCutworkDesigns({DesignWithPieces({{r.piece}})},
                                                      EQorEAP_CutworkMethodNeedleCount::needles2, true, 300);
        ASSERT_EQ(cut.designs.size(), 1u);
        const RectI b = Qh4::GetBounds(*cut.designs[0], Qh4::EGetBounds::Stitches);
        // A sum of 1 must be allowed, since an odd width has no exact centre in whole units: the
        // last row runs from -50 to 53, is moved by -1 and ends at -51 to 52.
        EXPECT_LE(std::abs(b.left + b.right), 1);
        EXPECT_LE(std::abs(b.top + b.bottom), 1);
        // The first stitch is the colour change of the piece.
        EXPECT_EQ(cut.designs[0]->GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
        EXPECT_EQ(cut.designs[0]->GetStitchAt(0).pt, r.firstCut) << r.piece[0].point.x;
    }
}

TEST_F(CutworkTest, FilesAreNamedWithACounterOnlyForSeveralPiecesAndReadBack)
{
    methods.dialogAnswers = {Location(L"cut.qh4")};
    EXPECT_EQ(Export(EQorEAP_CutworkFileFormat::qh4, 1), 2);
    EXPECT_EQ(Files(), (std::set<std::string>{"cut.qh4"}));
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> back;
    ASSERT_TRUE(bool(Qh4::EmbIO::Load((folder / "cut.qh4").wstring(), back)));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_GT(back[0]->GetStitchCount(), 4u);

    // Files() should show the second export alone. remove_all deletes the folder itself too, so it
    // has to be created again.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The name has two dots to show where the counter goes: everything from the first dot is
    // dropped, so cut.tar.vp3 leads to cut_01.vp3 and not to cut.tar_01.vp3.
    methods.dialogAnswers = {Location(L"cut.tar.vp3")};
    EXPECT_EQ(Export(EQorEAP_CutworkFileFormat::vp3, 3), 2);
    // The list covers both exports of this test, one dialog each, and shows that the dialog is
    // opened for the requested format.
    EXPECT_EQ(methods.dialogTypes, std::vector<FileTypeExtension>({FileTypeExtension::qh4, FileTypeExtension::vp3}));
    EXPECT_EQ(Files(), (std::set<std::string>{"cut_01.vp3", "cut_02.vp3", "cut_03.vp3"}));
    CSimpleDesign vp3;
    Vp3Lib::CVP3ReadWrite reader;
    EXPECT_EQ(reader.ReadFromFile(Vp3Lib::CDesignHolder(static_cast<IDesign&>(vp3)),
                                  (folder / "cut_02.vp3").wstring().c_str(), PointI{0, 0}, true),
              0u);
    EXPECT_GT(vp3.GetStitchCount(), 4u);
    EXPECT_TRUE(methods.warnings.empty());
    EXPECT_TRUE(methods.errors.empty());
}

TEST_F(CutworkTest, OneQuestionBeforeReplacingAndACancelLeavesLaterFilesAlone)
{
    // Three bytes of old content make an untouched file easy to recognise by its size. cut_01 is
    // left out so that the first write needs no question.
    std::ofstream(folder / "cut_02.qh4") << "old";
    std::ofstream(folder / "cut_03.qh4") << "old";

    methods.dialogAnswers = {Location()};
    methods.notOkAnswers = {true};
    // cut_01 is written without a question, cut_02 exists and raises it, and the refusal ends the
    // export with code 1 before cut_02 or cut_03 is touched.
    EXPECT_EQ(Export(EQorEAP_CutworkFileFormat::qh4, 3), 1);
    ASSERT_EQ(methods.warnings.size(), 1u);
    EXPECT_EQ(methods.warnings[0], L"cut_02.qh4 already exists. Do you want to replace it?");
    EXPECT_EQ(Files(), (std::set<std::string>{"cut_01.qh4", "cut_02.qh4", "cut_03.qh4"}));
    EXPECT_EQ(fs::file_size(folder / "cut_02.qh4"), 3u);
    EXPECT_EQ(fs::file_size(folder / "cut_03.qh4"), 3u);

    methods.warnings.clear();
    methods.dialogAnswers = {Location()};
    methods.notOkAnswers = {false};
    // All three files exist now, cut_01 from the run above, yet a single consent has to cover them
    // all.
    EXPECT_EQ(Export(EQorEAP_CutworkFileFormat::qh4, 3), 2);
    EXPECT_EQ(methods.warnings.size(), 1u);
    EXPECT_GT(fs::file_size(folder / "cut_03.qh4"), 3u);
}

TEST_F(CutworkTest, CancelsNoPiecesAndFailures)
{
    // Cancelling the dialog touches nothing.
    EXPECT_EQ(Export(), 1);
    EXPECT_TRUE(Files().empty());

    // No pieces: done, nothing written.
    methods.dialogAnswers = {Location()};
    // The design still holds the three decoys, so special stitches alone must not count as pieces.
    EXPECT_EQ(ExportForCutworkNeedles(methods, {}, {DesignWithPiecesAndDecoys({})},
                                      EQorEAP_CutworkMethodNeedleCount::needles2, true, 300,
                                      EQorEAP_CutworkFileFormat::qh4),
              2);
    EXPECT_TRUE(Files().empty());

    // A folder that cannot be written: told, and code 0.
    methods.dialogAnswers = {FolderAndFilename{(folder / "missing").wstring(), L"cut.qh4"}};
    EXPECT_EQ(Export(EQorEAP_CutworkFileFormat::qh4, 2), 0);
    // Two pieces but one message: the export stops at the first file that fails.
    ASSERT_EQ(methods.errors.size(), 1u);
    EXPECT_EQ(methods.errors[0], L"Cannot save cut_01.qh4.");
    methods.dialogAnswers = {FolderAndFilename{(folder / "missing").wstring(), L"cut.vp3"}};
    EXPECT_EQ(Export(EQorEAP_CutworkFileFormat::vp3, 1), 0);
    // The message of the earlier failure is still in the list, so only the last one is checked.
    // With a single piece the name has no counter.
    EXPECT_EQ(methods.errors.back(), L"Cannot save cut.vp3.");
    EXPECT_TRUE(Files().empty());
}

TEST_F(CutworkTest, PiecesThatCannotBeSewnAreReportedNotWrittenEmpty)
{
    // Without a factory no area object can be made, so the piece has nothing to be sewn from.
    SLO::SetAreaObjectsFactory(nullptr);
    methods.dialogAnswers = {Location()};
    EXPECT_EQ(Export(), 0);
    EXPECT_EQ(methods.errors, std::vector<std::wstring>({L"Cannot save cut.qh4."}));
    EXPECT_TRUE(Files().empty());
    // The same failure shows in MakeCutworkDesigns as complete being false, which lets a caller
    // tell it from a design without pieces.
    EXPECT_FALSE(MakeCutworkDesigns(Pieces(1), EQorEAP_CutworkMethodNeedleCount::needles2, true, 300).complete);
    SLO::SetAreaObjectsFactory(&areas);
}
