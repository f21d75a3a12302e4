/*
 * Checks how stored preferences become an export record, and how that record, a hoop and the
 * felting flag become the settings an export runs with. The first tests feed single dictionary
 * entries to the reader and compare the text of log(), where each member has a line of its own.
 * The fixture tests go one stage further through SetupExportSettings, either with preferences from
 * the user's store or with a record passed in by hand. They need a private configuration folder,
 * because the two-argument call finds its preferences by itself.
 */
#include "SkeinhubUI1/Core/SharedExportSettings.h"

#include "Hoops/HoopDatabase.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/ColourEffect.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace QorSoftware;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;
using ObjC::ExportSettings;
using P = Export::ProcessingSettings;

// Returns a fresh record filled from the source. As flipDesign is set beforehand, records made
// here log flipDesign=1, where a default record logs 0.
ExportSettings Read(const ValueDictionary& source)
{
    ExportSettings s;
    s.flipDesign = true; // never read: stays as the caller set it
    ObjC::InitExportSettingsFromDictionary(source, s);
    return s;
}

TEST(ExportSettingsFromDefaults, AnEmptySourceGivesTheFallbacks)
{
    const ExportSettings s = Read({});
    EXPECT_TRUE(s.combine && s.removeOverlap && s.colorSort && s.optimizeStitchLength);
    EXPECT_TRUE(s.addAlignmentStitchesForTurnableHoop && s.hoopOrientationRotateToNatural);
    EXPECT_TRUE(s.hoopAutoFlipForFelting && s.filenameShouldAppend);
    EXPECT_TRUE(s.flipDesign);
    // With no entries the fallbacks must come from the reader itself, so they are compared as
    // plain numbers rather than with a default record, which differs in the tolerance.
    EXPECT_EQ(s.optimizeParams.stitchLengthSensitivity, 160);
    EXPECT_EQ(s.optimizeParams.minStitchLength, 8);
    EXPECT_EQ(s.splitParams.method, P::splitMethodIntelligent);
    EXPECT_EQ(s.splitParams.intelligentTolerance, 1); // not the record's own 10
    EXPECT_EQ(ExportSettings().splitParams.intelligentTolerance, 10);
    EXPECT_EQ(s.splitParams.straightLineCompensation, 0);
    EXPECT_EQ(s.decorations, P::createAsCenterMarkers);
    EXPECT_EQ(s.filenameToAppend, "Exported");
    ExportSettings nothing;
    ObjC::InitExportSettingsFromDictionary(ObjC::KeyValueSource(), nothing);
    // A source without any dictionary must act like an empty one. The one difference is
    // flipDesign, which Read presets and this record does not, so the 12 characters of
    // "flipDesign=1" are exchanged before the texts are compared.
    EXPECT_EQ(nothing.log(), Read({}).log().replace(Read({}).log().find("flipDesign=1"), 12, "flipDesign=0"));
}

TEST(ExportSettingsFromDefaults, EachKeyIsReadAsItsKindAndAnythingElseCountsAsMissing)
{
    struct Case {
        const char* key;
        Value value;
        std::string expectedLine;
    };
    // Integers, doubles and booleans count as numbers, while text under a numeric key, or a number
    // under the text key, leaves the fallback. Doubles are cut towards zero (2.5 gives 2, -2.5
    // gives -2) and limited to the int range, so 1e12 gives 2147483647. An unknown split method 5
    // falls back to Intelligent and compensation 9 reads as Low. An empty text is a real value and
    // replaces "Exported".
    const Case cases[] = {
        {"QorCombine", Value(false), "combine=0"},
        {"QorCombine", Value(std::string("NO")), "combine=1"}, // text: missing
        {"QorRemoveOverlap", Value(0LL), "removeOverlap=0"},
        {"QorColorSort", Value(0.0), "colorSort=0"},
        {"QorOptimizeStLength", Value(2LL), "optimizeStitchLength=1"},
        {"QorStLengthSensitivity", Value(140LL), "optimizeParams.stitchLengthSensitivity=140"},
        {"QorStLengthSensitivity", Value(std::string("140")), "optimizeParams.stitchLengthSensitivity=160"},
        {"QorMinStitchLength", Value(12LL), "optimizeParams.minStitchLength=12"},
        {"QorMinStitchLength", Value(1e12), "optimizeParams.minStitchLength=2147483647"},
        {"QorSplitMethod", Value(1LL), "splitParams.method=splitMethodStraightLine"},
        {"QorSplitMethod", Value(5LL), "splitParams.method=splitMethodIntelligent"},
        {"QorTolerance", Value(2.5), "splitParams.intelligentTolerance=2"},
        {"QorTolerance", Value(-2.5), "splitParams.intelligentTolerance=-2"},
        {"QorCompensation", Value(2LL), "splitParams.straightLineCompensation=High"},
        {"QorCompensation", Value(9LL), "splitParams.straightLineCompensation=Low"},
        {"QorAlignmentStitches", Value(false), "addAlignmentStitchesForTurnableHoop=0"},
        {"QorExportDecorationOption", Value(1LL), "decorations=createAsLineMarkers"},
        {"QorExportDecorationOption", Value(2LL), "decorations=removeAllDecorations"},
        {"QorExportDecorationOption", Value(7LL), "decorations=???"},
        {"QorExportHoopRotateToNatural", Value(false), "hoopOrientationRotateToNatural=0"},
        {"QorExportHoopAutoFlipForFelting", Value(false), "hoopAutoFlipForFelting=0"},
        {"QorExportFileNameShouldAppend", Value(false), "filenameShouldAppend=0"},
        {"QorExportFileNameText", Value(std::string("für Anna")), "filenameToAppend=für Anna"},
        {"QorExportFileNameText", Value(3LL), "filenameToAppend=Exported"},
        {"QorExportFileNameText", Value(std::string()), "filenameToAppend="},
    };
    for (const Case& c : cases) {
        // The newline put in front lets the first line, combine, match as well. Searching with a
        // newline on both sides compares whole lines; otherwise "filenameToAppend=" would also be
        // found in "filenameToAppend=Exported".
        const std::string log = "\n" + Read({{c.key, c.value}}).log();
        EXPECT_NE(log.find("\n" + c.expectedLine + "\n"), std::string::npos) << c.key << "\n" << log;
    }
    EXPECT_EQ(Read({{"QorExportDecorationOption", Value(7LL)}}).decorations, P::Decoration(7));
}

TEST(ExportSettingsFromDefaults, TheLogListsEveryMemberInItsOrder)
{
    ExportSettings s;
    // The values mix defaults with changed ones, so that a line printing a neighbour's member
    // would show in the text.
    s.removeOverlap = false;
    s.flipDesign = true;
    s.optimizeParams = {120, 5};
    // The members are method, tolerance and compensation in that order; compensation 1 logs as
    // Low, as 9 does above, and 2 logs as High.
    s.splitParams = {P::splitMethodStraightLine, 3, 1};
    s.decorations = P::removeAllDecorations;
    s.hoopAutoFlipForFelting = false;
    s.filenameToAppend = "copy";
    // The whole text is compared, so a new, renamed or moved member must be changed here too,
    // including the newline that ends the last line.
    EXPECT_EQ(s.log(), "combine=1\n"
                       "removeOverlap=0\n"
                       "colorSort=1\n"
                       "optimizeStitchLength=1\n"
                       "optimizeParams.stitchLengthSensitivity=120\n"
                       "optimizeParams.minStitchLength=5\n"
                       "splitParams.method=splitMethodStraightLine\n"
                       "splitParams.intelligentTolerance=3\n"
                       "splitParams.straightLineCompensation=Low\n"
                       "addAlignmentStitchesForTurnableHoop=1\n"
                       "flipDesign=1\n"
                       "decorations=removeAllDecorations\n"
                       "hoopOrientationRotateToNatural=1\n"
                       "hoopAutoFlipForFelting=0\n"
                       "filenameShouldAppend=1\n"
                       "filenameToAppend=copy\n");
}

// The parts of TwoField cover y from -1500 to 100 and from -100 to 1500, together the natural
// height of 3000. They share the strip from -100 to 100, which is the overlap area of height 200.
const char* const kHoops = R"({
 "Small": {"nameMm": "100 x 100 mm", "nameInch": "4 x 4 in", "naturalWidth": "1000", "naturalHeight": "1400"},
 "TwoField": {"nameMm": "200 x 300 mm", "nameInch": "8 x 12 in", "type": "Multipart",
              "naturalWidth": "2000", "naturalHeight": "3000",
              "multiparts": "-1000,-1500,2000,1600;#FF0000;-1000,-100,2000,1600;#0000FF;",
              "overlapAreas": "-1000,-100,2000,200;"}
})";

class SetupExportSettingsTest : public ::testing::Test {
protected:
    // The process number in the folder name keeps test processes that run at the same time apart.
    SetupExportSettingsTest()
        : root(std::filesystem::temp_directory_path() / ("qor-exportsettings-" + std::to_string(getpid()))),
          config("XDG_CONFIG_HOME", root.string()),
          db(Hoops::MakeHoopsDb(kHoops, "{}", "{}", "{}", [](const std::string&) { return std::string(); }))
    {
        std::filesystem::create_directories(root);
    }
    // Each test in a process uses the same path, so the folder goes with its contents; otherwise
    // preferences saved by one test would be there for the next.
    ~SetupExportSettingsTest() override { std::filesystem::remove_all(root); }
    // Must be declared before config, whose initialiser uses it: members are initialised in the
    // order of declaration.
    std::filesystem::path root;
    ScopedEnv config;
    std::unique_ptr<Hoops::IDatabase> db;
};

TEST_F(SetupExportSettingsTest, FeltingFlipNeedsThePreferenceAndAFeltingNeedle)
{
    const auto hoop = QORHoopIdentifier::hoopWithIdentifier("Small", true, db.get());
    // Nothing is stored yet, so the preference has its fallback, true, and the needle argument
    // alone decides.
    EXPECT_FALSE(SetupExportSettings(hoop.get(), false).processing.autoFlipForFelting);
    EXPECT_TRUE(SetupExportSettings(hoop.get(), true).processing.autoFlipForFelting);
    // The mirror the export reads follows them.
    EXPECT_FALSE(SetupExportSettings(hoop.get(), false).processing.flipDesign);
    EXPECT_TRUE(SetupExportSettings(hoop.get(), true).processing.flipDesign);
    // This must be the suite that SetupExportSettings reads when no record is passed; under
    // another name the entries below would have no effect.
    QorPlatform::Foundation::UserDefaults suite("com.skeinhub.dirozarida1.configure");
    suite.SetObject("QorExportHoopAutoFlipForFelting", Value(false));
    suite.SetObject("QorCombine", Value(false));
    suite.SetObject("QorStLengthSensitivity", Value(120LL));
    suite.Synchronize();
    // The needle is present this time, so a false flip can only come from the stored preference.
    const Export::Settings s = SetupExportSettings(hoop.get(), true);
    EXPECT_FALSE(s.processing.autoFlipForFelting);
    EXPECT_FALSE(s.processing.flipDesign);
    EXPECT_FALSE(s.processing.combine);
    // The stored number 120 does not reach the optimizer as it is; it is turned into one of the
    // choices, here removalSens2.
    EXPECT_EQ(s.processing.optimizerOptions.removalSensChoice, P::removalSens2);
}

TEST_F(SetupExportSettingsTest, TheHoopGivesSizeOrientationIdentifierAndParts)
{
    ObjC::ExportSettings preferences;
    // The second argument tells whether the hoop keeps its natural orientation. With false the
    // natural 1000 by 1400 is turned, so the width becomes 1400 and the height 1000.
    const auto small = QORHoopIdentifier::hoopWithIdentifier("Small", false, db.get());
    Export::Settings s = SetupExportSettings(small.get(), false, preferences);
    EXPECT_EQ(s.hoop.qh4ID, "Small");
    EXPECT_TRUE(s.hoop.hoopIsRotated);
    EXPECT_TRUE(s.hoop.rotateDesign90);
    EXPECT_EQ(s.hoop.width, 1400); // as turned
    EXPECT_EQ(s.hoop.height, 1000);
    EXPECT_FALSE(s.hoop.multipart);
    preferences.hoopOrientationRotateToNatural = false;
    // The hoop is still the turned one; switching the preference off is enough to leave the design
    // unrotated.
    EXPECT_FALSE(SetupExportSettings(small.get(), false, preferences).hoop.rotateDesign90);

    const auto parts = QORHoopIdentifier::hoopWithIdentifier("TwoField", true, db.get());
    s = SetupExportSettings(parts.get(), false, preferences);
    EXPECT_TRUE(s.hoop.multipart);
    // The multiparts text alternates rectangles and colours; only the two rectangles count as
    // areas.
    EXPECT_EQ(s.hoop.hoopAreas.size(), 2u);
    EXPECT_FALSE(s.hoop.hoopIsRotated);

    // A null hoop is accepted. The settings just held a multipart hoop, so an empty identifier and
    // a false multipart show that nothing is carried over.
    s = SetupExportSettings(nullptr, false, preferences);
    EXPECT_TRUE(s.hoop.qh4ID.empty());
    EXPECT_FALSE(s.hoop.multipart);
}

TEST(HasFeltingNeedle, AnyColourOfAnyDesignWithAFeltingNeedle)
{
    auto plain = std::make_shared<Qh4::CEmbSubDesign>();
    auto felted = std::make_shared<Qh4::CEmbSubDesign>();
    Qh4::CEmbThread thread;
    thread.colours = {Qh4::CEmbThread::RGB_Length{0x0000BAFF, 1}};
    plain->AddColourStitch(thread, {0, 0});
    felted->AddColourStitch(thread, {0, 0});
    // The same thread object gets the effect only after both designs have taken their first
    // stitch, and plain must still report no felting needle afterwards.
    thread.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    // The effect sits on the second colour only, so looking at just the first colour of a design
    // would miss it.
    felted->AddColourStitch(thread, {10, 0});
    EXPECT_FALSE(HasFeltingNeedle({}));
    // A null entry in the list is passed over rather than dereferenced.
    EXPECT_FALSE(HasFeltingNeedle({plain, nullptr}));
    // The plain design comes first, so the search has to go on past a design without a match.
    EXPECT_TRUE(HasFeltingNeedle({plain, felted}));
}

} // namespace
