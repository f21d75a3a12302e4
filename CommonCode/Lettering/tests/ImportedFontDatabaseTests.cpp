/*
 * Checks how imported characters become font glyphs. ConvertLetter turns a stitch design into a
 * list of colour changes, stops and running stitches, and CreateIPFDatabase and ModifyIPFDatabase
 * write such characters to a font file in the fixture's temporary root. The tests open that file
 * as a CFontDatabase and reduce loaded glyphs to plain point lists, so that a whole conversion can
 * be compared with a literal. Failure tests check the result codes and that an earlier font
 * survives a broken write.
 */
#include "Lettering/ImportPurchasedFonts/ImportedFontDatabases.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Lettering/GlyphonCreation/FontCreation.h"
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"
#include "ImportFontFixture.h"
#include "LetterFonts.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace QorSoftware::Lettering {
namespace {

namespace fs = std::filesystem;
using namespace ShapeListObjects;
using CommonTypes::PointI;
using Qh4::EmbStitchType;

struct Stitch {
    PointI p;
    EmbStitchType type = EmbStitchType::Stitch;
    bool visible = true;
};

// A design of one red colour, then the stitches.
std::shared_ptr<Qh4::CEmbSubDesign> MakeDesign(const std::vector<Stitch>& stitches, bool withColour = true)
{
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    // The colour change is placed at (0, 0) whatever the stitches are, which is why an expected
    // run can begin with (0, 0) twice. Without it the design carries no thread at all.
    if (withColour)
        design->AddColourStitch(Qh4::MakeEmbThread(255, 0, 0, 40, Qh4::MaterialType::Rayon, "M", "1", "Red"), {0, 0});
    for (const auto& s : stitches)
        design->AddStitch(Qh4::CEmbStitch(s.p, s.type, false, s.visible));
    return design;
}

// The lines of the running stitches (held as line-only areas once converted) and the
// number of colour changes and stops.
std::vector<std::vector<PointI>> Runs(const CShapeList& list, int* colours = nullptr, int* stops = nullptr)
{
    std::vector<std::vector<PointI>> runs;
    for (const auto& entry : list.entries()) {
        const MyObject& object = *entry->object;
        const auto kind = object.ObjectName();
        if (kind == ObjectTypes::Area || kind == ObjectTypes::RunningStitch) {
            std::vector<PointI> run;
            object.EnumPointDataRO(
                [&](const std::string&, const EnumData& data, const MyObject*) {
                    // The first batch of points of an object is kept; run.empty() shuts out later
                    // ones.
                    if ((data.flags & EnumData::kFlagGeometry) && data.points && run.empty())
                        run.assign(data.points, data.points + data.count);
                },
                nullptr, EnumPointParameters{});
            runs.push_back(run);
        } else if (kind == ObjectTypes::ColourStitch && colours) {
            // The counters are added to, not reset, so the caller has to start them at 0.
            ++*colours;
        } else if (kind == ObjectTypes::StopStitch && stops) {
            ++*stops;
        }
    }
    return runs;
}

using Runs_t = std::vector<std::vector<PointI>>;

TEST(ConvertLetter, StitchedDesignBecomesColourStopAndRunningStitches)
{
    optional<Qh4::CEmbThread> thread;
    const auto design = MakeDesign({{{0, 0}}, {{10, 0}}, {{20, 0}},
                                    {{30, 0}, EmbStitchType::Trim},
                                    {{40, 0}}, {{50, 0}},
                                    {{60, 0}, EmbStitchType::Stop},
                                    {{70, 0}}});
    const auto list = ConvertLetter(*design, thread);
    int colours = 0, stops = 0;
    // The colour change opens the first run; the trim's point is dropped; a stop opens a run.
    EXPECT_EQ(Runs(*list, &colours, &stops),
              (Runs_t{{{0, 0}, {0, 0}, {10, 0}, {20, 0}}, {{40, 0}, {50, 0}}, {{60, 0}, {70, 0}}}));
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(stops, 1);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->serialNumber, "1");
}

TEST(ConvertLetter, OddDesignsGiveFewOrNoRuns)
{
    optional<Qh4::CEmbThread> thread;
    // One visible stitch between trims: no running stitch.
    EXPECT_TRUE(Runs(*ConvertLetter(*MakeDesign({{{0, 0}, EmbStitchType::Trim}, {{5, 5}},
                                                 {{9, 9}, EmbStitchType::Trim}}, false),
                                    thread))
                    .empty());
    // A hidden stitch followed by a trim: the run holds p twice.
    EXPECT_EQ(Runs(*ConvertLetter(*MakeDesign({{{0, 0}, EmbStitchType::Trim}, {{7, 3}, EmbStitchType::Stitch, false},
                                              {{9, 9}, EmbStitchType::Trim}}, false),
                                  thread)),
              (Runs_t{{{7, 3}, {7, 3}}}));
    // Only trims, only hidden stitches, nothing at all.
    EXPECT_TRUE(Runs(*ConvertLetter(*MakeDesign({{{0, 0}, EmbStitchType::Trim}, {{1, 1}, EmbStitchType::Trim}}, false),
                                    thread))
                    .empty());
    EXPECT_TRUE(ConvertLetter(Qh4::CEmbSubDesign{}, thread)->entries().empty());
    // None of the four designs has a colour change, so the optional passed to each call is still
    // empty.
    EXPECT_FALSE(thread);
}

class ImportedFontDatabase : public Testing::ImportFontTest {
protected:
    // The last point is (width, 200), so back() of the stored run tells which character it came
    // from. The colour change added by MakeDesign also supplies the thread that a spacing glyph
    // needs.
    static IPFChar Stitched(uint32_t code, int32_t width)
    {
        return {code, MakeDesign({{{0, 0}}, {{width, 0}}, {{width, 200}}}), nullptr};
    }
    static std::vector<PointI> FirstRun(CFontDatabase& db, uint32_t code)
    {
        CShapeList lists[4];
        CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        EXPECT_TRUE(db.LoadGlyph(quad, code));
        const auto runs = Runs(lists[0]);
        return runs.empty() ? std::vector<PointI>{} : runs.front();
    }
    fs::path Font(const std::string& name) const { return UsrRoot() / kImportedFontsFolder / (name + ".efnt"); }
};

TEST_F(ImportedFontDatabase, CharactersBecomeGlyphsWithHeaderAndSpacing)
{
    const std::vector<IPFChar> chars{Stitched('!', 30), Stitched('A', 300)};
    ASSERT_EQ(CreateIPFDatabase("Mine", chars, false, 250, 800, "u", SpacingList{{32, 40}}), kIPFWritten);
    CFontDatabase db;
    db.OpenFontDatabase(Font("Mine").wstring(), true);
    // The size 250 passed in is stored as 25, a tenth, both as smallest and as largest size.
    EXPECT_EQ(db.header.minLetterSize, 25);
    EXPECT_EQ(db.header.maxLetterSize, 25);
    EXPECT_EQ(db.header.baselineOffset, 800);
    EXPECT_EQ(db.header.quadLists, 0);
    // The points are stored as given, although the baseline is 800: this function does not move
    // characters onto it, so the caller has to place them beforehand.
    EXPECT_EQ(FirstRun(db, '!').back(), (PointI{30, 200}));
    EXPECT_EQ(FirstRun(db, 'A').back(), (PointI{300, 200}));
    EXPECT_TRUE(db.IsLetterAvailable(GlyphonCreation::kPropertiesGlyphCode));

    CShapeList lists[4];
    CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
    ASSERT_TRUE(db.LoadGlyph(quad, 32));
    std::vector<PointI> path;
    for (const auto& entry : lists[0].entries()) {
        if (const auto* colour = dynamic_cast<const SColourStitch*>(entry->object.get()))
            path.push_back(colour->point);
        if (const auto* jump = dynamic_cast<const SJumpStitch*>(entry->object.get())) {
            // Each jump has to start where the path has got to. back() needs an earlier point, so
            // this relies on the colour change coming before the jumps in the list.
            EXPECT_EQ(jump->start, path.back());
            path.push_back(jump->end);
        }
    }
    // The spacing 40 gives 3 * 40 / 2 = 60, so the path goes from x 20 to x 80, running 15 below
    // the baseline and then back up to it.
    EXPECT_EQ(path, (std::vector<PointI>{{20, 800}, {20, 815}, {80, 815}, {80, 800}}));
    // A second creation of the same name is refused; replacing works.
    EXPECT_EQ(CreateIPFDatabase("Mine", chars, false, 250, 800, "u", {}), kIPFNotReplaced);
    EXPECT_EQ(CreateIPFDatabase("Mine", chars, true, 250, 800, "u", {}), kIPFWritten);
}

TEST_F(ImportedFontDatabase, FirstGlyphStandsForAMissingCapitalA)
{
    // The entry for A has neither stitches nor objects. It still meets the demand for a capital A
    // in the list, and the glyph of the exclamation mark is stored in its place; a list with no
    // such entry is refused as invalid.
    const std::vector<IPFChar> chars{Stitched('!', 30), {'A', nullptr, nullptr}};
    ASSERT_EQ(CreateIPFDatabase("NoA", chars, false, 100, 0, "u", SpacingList{{32, 40}}), kIPFWritten);
    CFontDatabase db;
    db.OpenFontDatabase(Font("NoA").wstring(), true);
    EXPECT_EQ(FirstRun(db, 'A'), FirstRun(db, '!'));
}

TEST_F(ImportedFontDatabase, ObjectCharactersWithoutColourGiveNoSpacingGlyph)
{
    auto vod = std::make_shared<CShapeList>();
    LetterFonts::FillGlyph(*vod, LetterFonts::Stroke());
    const std::vector<IPFChar> chars{{'A', nullptr, vod}};
    ASSERT_EQ(CreateIPFDatabase("Vod", chars, false, 100, 0, "u", SpacingList{{32, 40}}), kIPFWritten);
    CFontDatabase db;
    db.OpenFontDatabase(Font("Vod").wstring(), true);
    EXPECT_TRUE(db.IsLetterAvailable('A'));
    // The spacing glyph begins with a colour change, and these objects supply no thread for it. It
    // is left out without turning the save into a failure: the result is still kIPFWritten.
    EXPECT_FALSE(db.IsLetterAvailable(32));
}

TEST_F(ImportedFontDatabase, InvalidInputIsRefusedBeforeWriting)
{
    EXPECT_EQ(CreateIPFDatabase("X", {}, false, 100, 0, "u", {}), kIPFInvalid);
    EXPECT_EQ(CreateIPFDatabase("X", {Stitched('B', 10)}, false, 100, 0, "u", {}), kIPFInvalid);
    EXPECT_EQ(CreateIPFDatabase("../X", {Stitched('A', 10)}, false, 100, 0, "u", {}), kIPFInvalid);
    // The list is checked before the file is opened: without a capital A the answer is
    // kIPFModifyInvalid even though the font does not exist. With a valid list the missing file is
    // noticed and gives kIPFCannotOpen.
    EXPECT_EQ(ModifyIPFDatabase(Font("X").wstring(), {Stitched('B', 10)}, 0, {}), kIPFModifyInvalid);
    EXPECT_EQ(ModifyIPFDatabase(Font("X").wstring(), {Stitched('A', 10)}, 0, {}), kIPFCannotOpen);
    EXPECT_FALSE(fs::exists(UsrRoot() / kImportedFontsFolder / "X.efnt"));
}

TEST_F(ImportedFontDatabase, FontWriteErrorGives1AndRestoresThePreviousSuite)
{
    ASSERT_EQ(CreateIPFDatabase("Old", {Stitched('A', 10)}, false, 100, 0, "u", {}), kIPFWritten);
    std::ifstream in(Font("Old"), std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A refused glyph ends the fill with the font's write error.
    const int result = [&] {
        // The exception is expected to leave CreateFontFileSuite, and -1 is this lambda's own mark
        // that it did.
        try {
            return CreateFontFileSuite(true, kImportedFontsFolder, "Old",
                                       [](CFontDatabase&) { throw CFontDatabase::Exception{CFontDatabase::kWriteFailure}; },
                                       CreateOrReplace, 10, 10, {}, std::string("u"), Atomic);
        } catch (const CFontDatabase::Exception&) {
            return -1;
        }
    }();
    EXPECT_EQ(result, -1);
    std::ifstream again(Font("Old"), std::ios::binary);
    // The font that was to be replaced must be there byte for byte, and no temporary file may stay
    // behind in the folder.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()), before);
    for (const auto& entry : fs::directory_iterator(UsrRoot() / kImportedFontsFolder))
        EXPECT_FALSE(entry.path().string().ends_with("_tmp")) << entry.path();
}

TEST_F(ImportedFontDatabase, ModifyKeepsNamedLettersAndThePropertyTemplate)
{
    ASSERT_EQ(CreateIPFDatabase("Mod", {Stitched('A', 10), Stitched('B', 20), Stitched('C', 30)}, false, 100, 0,
                                "u", {}),
              kIPFWritten);
    // The list names the letters that stay: A and B get the new widths 11 and 21, while C is not
    // named and is dropped. The property glyph is kept although the list does not mention it.
    ASSERT_EQ(ModifyIPFDatabase(Font("Mod").wstring(), {Stitched('A', 11), Stitched('B', 21)}, 0, {}), kIPFModified);
    CFontDatabase db;
    db.OpenFontDatabase(Font("Mod").wstring(), true);
    EXPECT_EQ(FirstRun(db, 'A').back(), (PointI{11, 200}));
    EXPECT_EQ(FirstRun(db, 'B').back(), (PointI{21, 200}));
    EXPECT_FALSE(db.IsLetterAvailable('C'));
    EXPECT_TRUE(db.IsLetterAvailable(GlyphonCreation::kPropertiesGlyphCode));
}

} // namespace
} // namespace QorSoftware::Lettering
