/*
 * Pins down the export options model and what is made from it. Typically a test takes a fresh
 * ExportEmbroidery2Settings, which picks up stored preferences as it is made, changes a few fields
 * and hands it to MakeExportSettings, GetShvPath or ExportOptionsListing, then compares the
 * outcome. Preferences therefore have to be stored before the model exists. Other tests check the
 * format tables, the hoop areas and the error alerts, which need no model.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportOptionsListing.h"
#include "SkeinhubUI1/Export/tests/ExportDialogFixture.h"

#include "Platform/AppKit/Alert.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/SharedExportSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <limits>

using namespace QorSoftware::ExportEmbroideryOSX;
using namespace ExportDialogTest;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Value;
namespace Export = QorSoftware::Export;
using P = Export::ProcessingSettings;

namespace {

class ExportOptions : public Fixture {};

TEST_F(ExportOptions, ANewModelWithoutStoredPreferences)
{
    const auto s = Make<ExportEmbroidery2Settings>();
    EXPECT_EQ(s->optimizeCombine_vpx, true);
    EXPECT_EQ(s->optimizeRemoveOverlap, true);
    EXPECT_EQ(s->optimizeColorSort, true);
    EXPECT_EQ(s->optimizeProcessStitchLength, true);
    // The second number counts tenths of a millimetre: the listing of a fresh model prints this 8
    // as 0.800000mm.
    EXPECT_EQ(s->optimizeStitchLengthOptions, (OptimizeStitchLengthOptions{eSensitivityLow, 8}));
    EXPECT_EQ(s->splittingMethod, 0);
    EXPECT_EQ(s->splittingTolerance, 1u);
    EXPECT_EQ(s->splittingStraightLineCompensation, 0);
    EXPECT_TRUE(s->splittingAddAlignmentStitchesForTurnable);
    EXPECT_EQ(s->decorationOptions, createCenterPlacement);
    EXPECT_EQ(s->hoopOrntRotateToNatural, true);
    EXPECT_TRUE(s->hoopOrntAutoFlipForFelting);
    EXPECT_EQ(s->hoopOrntFlipForFelting, false);
    EXPECT_EQ(s->shvOutputType, usbStickDevice);
    EXPECT_EQ(s->pesHoopId, "BrotherInnov_100x100");
    EXPECT_EQ(s->pesVersionChosen, 2);
    EXPECT_EQ(s->pesHoopWidth, 1000);
    EXPECT_EQ(s->pesHoopHeight, 1000);
    EXPECT_TRUE(s->qh4UseHoop);
    for (int32_t f = 0; f < kEE2FormatCount; ++f)
        EXPECT_FALSE(s->disabled(f)) << f;
    EXPECT_EQ(s->nextButtonTitle, "Continue");
    // The raw value is 2 while nothing is settled. The getter turns that into 1, so its callers
    // see a plain yes.
    EXPECT_EQ(s->rawInputDesignIsInNaturalOrientation(), 2);
    EXPECT_EQ(s->inputDesignIsInNaturalOrientation(), 1);
}

TEST_F(ExportOptions, StoredPreferencesAndTheirFallbacks)
{
    struct Case {
        const char* key;
        Value stored;
        OptimizeStitchLengthOptions length;
        uint64_t tolerance;
        std::optional<bool> combine;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sensitivity is stored as a number: 120 reads as high, 140 as medium, 150 as low. Tolerance
    // loses its fraction, so 2.7 becomes 2. 1e30 is far past the range of int32_t and is held at
    // the maximum, because converting it directly would be undefined in C++.
    const Case cases[] = {
        {"QorStLengthSensitivity", Value(140LL), {eSensitivityMedium, 8}, 1, true},
        {"QorStLengthSensitivity", Value(120LL), {eSensitivityHigh, 8}, 1, true},
        {"QorStLengthSensitivity", Value(150LL), {eSensitivityLow, 8}, 1, true},
        {"QorStLengthSensitivity", Value("120"), {eSensitivityLow, 8}, 1, true}, // text is no number
        {"QorMinStitchLength", Value(1e30), {eSensitivityLow, std::numeric_limits<int32_t>::max()}, 1, true},
        {"QorTolerance", Value(2.7), {eSensitivityLow, 8}, 2, true},
        {"QorTolerance", Value(nan), {eSensitivityLow, 8}, 1, true}, // no usable number: the fallback
        {"QorTolerance", Value(-2LL), {eSensitivityLow, 8}, uint64_t(-2), true}, // sign-extended
        {"QorCombine", Value(0LL), {eSensitivityLow, 8}, 1, false},
        {"QorCombine", Value("no"), {eSensitivityLow, 8}, 1, true},
    };
    for (const Case& c : cases) {
        StorePreference(c.key, c.stored);
        const auto s = Make<ExportEmbroidery2Settings>();
        EXPECT_EQ(s->optimizeStitchLengthOptions, c.length) << c.key << " " << c.stored.AsString();
        EXPECT_EQ(s->splittingTolerance, c.tolerance) << c.key;
        EXPECT_EQ(s->optimizeCombine_vpx, c.combine) << c.key;
        // A row must not leave its key behind. Without the removal the 1e30 of the minimum length
        // row would still be stored when the tolerance rows expect a length of 8.
        QorPlatform::Foundation::UserDefaults suite("com.skeinhub.dirozarida1.configure");
        suite.RemoveValue(c.key);
        suite.Synchronize();
    }
}

// A hoop alone does not settle the question: the raw value stays 2 until designs arrive. Then the
// hoop used turned, the false in its identifier, gives 0. With the hoop gone the answer goes back
// to 1, though the designs are still loaded.
TEST_F(ExportOptions, TheNaturalOrientationIsSettledOnceThereAreDesigns)
{
    const auto s = Make<ExportEmbroidery2Settings>();
    s->setHoopId(QORHoopIdentifier::hoopWithIdentifier("Plain_1300x1800", false, Hoops::MockHoopDatabaseForPlatform::Get().get()));
    EXPECT_EQ(s->rawInputDesignIsInNaturalOrientation(), 2);
    s->setExportInputSource({nullptr, {Rose()}});
    EXPECT_EQ(s->inputDesignIsInNaturalOrientation(), 0);
    s->setHoopId(nullptr);
    EXPECT_EQ(s->inputDesignIsInNaturalOrientation(), 1);
}

// Only the last extension is cut, so my.rose.qh4 keeps its first dot, and a leading dot starts a
// name, not an extension. A trailing slash is dropped before the last component is taken: a/b/
// gives b. Line breaks and a name of 1000 characters pass through unchanged.
TEST_F(ExportOptions, FileNamesKeepTheLastComponentWithoutExtension)
{
    const std::string thousand(1000, 'r');
    const std::pair<std::string, std::string> cases[] = {
        {"Rose.qh4", "Rose"}, {"/home/a/Designs/Rose.pes", "Rose"}, {"", ""}, {"Rose", "Rose"},
        {"a/b/", "b"}, {"Ro/se.dst", "se"}, {"Rose\nBud.qh4", "Rose\nBud"}, {thousand + ".qh4", thousand},
        {"my.rose.qh4", "my.rose"}, {".hidden", ".hidden"},
    };
    const auto s = Make<ExportEmbroidery2Settings>();
    for (const auto& [in, out] : cases) {
        s->setFilename(in);
        EXPECT_EQ(s->filename(), out) << in;
    }
}

// The order of the array is the order of EFormats and of the exporter's own format numbers; a
// format inserted in the middle shifts those after it in all three.
TEST(ExportFormats, TheTableOfExtensionsDescriptionsAndNotes)
{
    const char* const extensions[] = {"qh4", "vp3", "pes", "pec", "xxx", "shv", "vip",
                                      "hus", "jef", "sew", "exp", "pcs", "dst", "10o"};
    for (int32_t f = 0; f < kEE2FormatCount; ++f) {
        EXPECT_STREQ(to_string(EFormats(f)), extensions[f]);
        EXPECT_EQ(int(ToExportFormatID(EFormats(f))), f);
    }
    EXPECT_EQ(to_description(eDst), "Tajima (.dst)");
    EXPECT_EQ(to_description(eQh4), "Lumarin+ / Brennmark Corvel / Molne (.qh4)");
    // 14 is the first number past the table. Numbers outside it are treated as qh4 for the
    // extension and the description, but their note is empty.
    for (int32_t outside : {-1, 14, 1000}) {
        EXPECT_STREQ(to_string(EFormats(outside)), "qh4");
        EXPECT_EQ(to_description(EFormats(outside)), to_description(eQh4));
        EXPECT_STREQ(EE2FormatNote(EFormats(outside)), "");
    }
    // The SEW note begins on its first line, every other note with an empty one.
    for (int32_t f = 0; f < kEE2FormatCount; ++f) {
        const std::string note = EE2FormatNote(EFormats(f));
        EXPECT_EQ(EE2FormatHasSimplePage(EFormats(f)), !note.empty()) << f;
        // front() on an empty string is undefined, hence the guard.
        if (!note.empty()) {
            EXPECT_EQ(note.front() == '\n', f != eSew) << f;
        }
    }
    EXPECT_STREQ(EE2FormatHelpID(eVp3), "ExportEmbroidery_QH4_VP3");
    EXPECT_STREQ(EE2FormatHelpID(eToy), "ExportEmbroidery_TOY");
    EXPECT_STREQ(to_string(EOptimizeStitchLengthSensitivity(2)), "high");
    EXPECT_STREQ(to_string(EOptimizeStitchLengthSensitivity(3)), "???");
}

// The send and print services and the dialog map the stored tolerance the same way.
TEST_F(ExportOptions, BothPathsExportTheToleranceInTenthsOfAMillimetre)
{
    // Whole millimetres are taken before the step to tenths: 2.7 is cut to 2 and gives 20, not 27.
    const std::pair<Value, int> cases[] = {{Value(1.0), 10}, {Value(2LL), 20}, {Value(2.7), 20}};
    for (const auto& [stored, tenths] : cases) {
        // Both sides below depend on this value: SetupExportSettings gets no model and still has
        // to find it, while the dialog's side goes through a newly made model. The next row
        // overwrites the key.
        StorePreference("QorTolerance", stored);
        const Export::Settings services = SetupExportSettings(nullptr, false);
        const auto options = Make<ExportEmbroidery2Settings>();
        const Export::Settings dialog = MakeExportSettings(*options, "/tmp/x", "dst");
        EXPECT_EQ(services.processing.splitOptions.intelligentTolerance, tenths) << stored.AsString();
        EXPECT_EQ(dialog.processing.splitOptions.intelligentTolerance, tenths) << stored.AsString();
    }
    // Out of range both ways: held, never overflowing.
    EXPECT_EQ(QorSoftware::ObjC::IntelligentToleranceFromMillimetres(int64_t(1) << 40), std::numeric_limits<int32_t>::max() / 10 * 10);
    const auto options = Make<ExportEmbroidery2Settings>();
    // The field is unsigned, but a negative preference sits in it with its sign bits. The mapping
    // reads them back as signed, so -3 gives -30 and not the upper limit.
    options->splittingTolerance = uint64_t(-3);
    EXPECT_EQ(MakeExportSettings(*options, "/tmp/x", "dst").processing.splitOptions.intelligentTolerance, -30);
}

TEST_F(ExportOptions, TheMappingOfTheOptions)
{
    const auto o = Make<ExportEmbroidery2Settings>();
    o->setSelectedFormat(eDst);
    o->optimizeCombine_vpx = false;
    o->optimizeRemoveOverlap = std::nullopt;
    o->decorationOptions = 7;
    o->optimizeStitchLengthOptions = {eSensitivityHigh, 10};
    o->splittingMethod = 1;
    o->splittingStraightLineCompensation = 5;
    // This flag turns the design and is reported apart from the hoop: below, rotateDesign90 is set
    // while hoopIsRotated stays false and the brand is brandNone.
    o->stitchesRotate90Clockwise = true;
    o->hoopOrntFlipForFelting = true;
    o->shvOutputType = floppyToFolder;
    o->shvFloppySaveToFolder = "/media/images";
    Export::Settings s = MakeExportSettings(*o, "/d/Rose", "dst");
    EXPECT_EQ(s.format, Export::FormatDst);
    EXPECT_TRUE(s.processing.combine); // every machine format is combined
    EXPECT_FALSE(s.processing.removeOverlap); // nil counts as off
    EXPECT_EQ(s.processing.decoration, P::createAsCenterMarkers);
    EXPECT_EQ(s.processing.optimizerOptions.removalSensChoice, P::removalSens2);
    EXPECT_EQ(s.processing.optimizerOptions.minLength, 10);
    EXPECT_EQ(s.processing.splitMethod, P::splitMethodStraightLine);
    EXPECT_EQ(s.processing.splitOptions.straightLineCompensation, P::SplitOptions::none);
    EXPECT_EQ(s.hoop.brand, Export::Settings::Hoop::brandNone);
    EXPECT_TRUE(s.hoop.rotateDesign90);
    EXPECT_FALSE(s.hoop.hoopIsRotated);
    EXPECT_TRUE(s.processing.flipDesign);
    EXPECT_EQ(s.processing.atelierIOptions.folderPath, L"/media/images");
    EXPECT_TRUE(s.processing.atelierIOptions.saveToFolder);
    EXPECT_FALSE(s.processing.atelierIOptions.usb);
    // The extension is added unless the path already ends in it, whatever the case of its letters.
    // Another extension counts as part of the name, so Rose.pes becomes Rose.pes.dst.
    EXPECT_EQ(s.filePath, L"/d/Rose.dst");
    EXPECT_EQ(MakeExportSettings(*o, "/d/Rose.DST", "dst").filePath, L"/d/Rose.DST");
    EXPECT_EQ(MakeExportSettings(*o, "/d/Rose.pes", "dst").filePath, L"/d/Rose.pes.dst");
    EXPECT_TRUE(MakeExportSettings(*o, "", "").filePath.empty()); // as the convert service starts it
    // The same model still says false for combine. The machine format overrode that, while VP3
    // takes the model's word.
    o->setSelectedFormat(eVp3);
    EXPECT_FALSE(MakeExportSettings(*o, "/d/Rose", "vp3").processing.combine);

    // The stick and the floppy device.
    o->shvOutputType = usbStickDevice;
    o->shvUsbStickDevice = "/media/stick";
    s = MakeExportSettings(*o, "", "");
    EXPECT_EQ(s.processing.atelierIOptions.driveMountFolder, L"/media/stick");
    EXPECT_TRUE(s.processing.atelierIOptions.usb);
    o->shvOutputType = floppyDevice;
    // The stick's path is still filled in here, so the empty mount folder shows that it is not
    // lent to the floppy device.
    s = MakeExportSettings(*o, "", "");
    EXPECT_TRUE(s.processing.atelierIOptions.driveMountFolder.empty()); // no device yet
    EXPECT_FALSE(s.processing.atelierIOptions.usb);
}

// Golden dumps, one per option combination: a change of any mapped field shows here.
TEST_F(ExportOptions, GoldenDumpsOfTheExportSettings)
{
    struct Case {
        int32_t format;
        bool combine, overlap;
        int32_t decoration, shv;
        const char* golden;
    };
    // The included file supplies the rows, so they must follow the order of the fields of Case:
    // format, combine, overlap, decoration, shv, golden.
    const Case cases[] = {
#include "data/ExportSettingsDumps.inc"
    };
    for (const Case& c : cases) {
        const auto o = Make<ExportEmbroidery2Settings>();
        o->setSelectedFormat(c.format);
        o->optimizeCombine_vpx = c.combine;
        o->optimizeRemoveOverlap = c.overlap;
        o->decorationOptions = c.decoration;
        o->shvOutputType = c.shv;
        o->shvUsbStickDevice = "/media/stick";
        const Export::Settings s = MakeExportSettings(*o, "/d/Rose", to_string(EFormats(c.format)));
        EXPECT_EQ(Export::Dump(s), c.golden) << c.format;
    }
}

// true asks for the areas as the catalogue gives them, false for the hoop turned a quarter. One
// hoop object is filled by all the calls, so the counts also show that areas are replaced, not
// added.
TEST_F(ExportOptions, MultipartAreasTurnAQuarterWithOrderedSides)
{
    Export::Settings::Hoop hoop;
    SetupMultipartHoopInfo(hoop, "Split_200x300", true);
    ASSERT_EQ(hoop.hoopAreas.size(), 2u);
    EXPECT_TRUE(hoop.multipart);
    EXPECT_EQ(hoop.hoopAreas[0].left, -1000);
    EXPECT_EQ(hoop.hoopAreas[0].bottom, 100); // left, top, width, height in the catalogue
    SetupMultipartHoopInfo(hoop, "Split_200x300", false);
    ASSERT_EQ(hoop.hoopAreas.size(), 2u);
    // A quarter turn takes (x, y) to (-y, x), so the old left top corner lands on the right: 1500
    // would come before -100. The sides have to be put in order, or widths would turn negative.
    for (const auto& r : hoop.hoopAreas) {
        EXPECT_LE(r.left, r.right);
        EXPECT_LE(r.top, r.bottom);
    }
    // (-1000,-1500)-(1000,100): corners (1500,-1000) and (-100,1000).
    EXPECT_EQ(hoop.hoopAreas[0].left, -100);
    EXPECT_EQ(hoop.hoopAreas[0].top, -1000);
    EXPECT_EQ(hoop.hoopAreas[0].right, 1500);
    EXPECT_EQ(hoop.hoopAreas[0].bottom, 1000);
    SetupMultipartHoopInfo(hoop, "Single_Part", true);
    EXPECT_EQ(hoop.hoopAreas.size(), 1u);
    EXPECT_FALSE(hoop.multipart);
    // An unknown identifier clears what the previous call left, here one area.
    SetupMultipartHoopInfo(hoop, "Unknown", false);
    EXPECT_TRUE(hoop.hoopAreas.empty());
    EXPECT_FALSE(hoop.multipart);
}

// The second argument asks for the file name after the folder. The model has no name yet, so
// Untitled stands in; with false the path ends in the slash.
TEST_F(ExportOptions, TheShvPathFollowsTheOutputType)
{
    const auto o = Make<ExportEmbroidery2Settings>();
    o->shvUsbStickDevice = "/media/stick";
    o->shvFloppySaveToFolder = "/home/a/images";
    EXPECT_EQ(GetShvPath(*o, true), "/media/stick/Untitled");
    o->shvOutputType = floppyToFolder;
    EXPECT_EQ(GetShvPath(*o, false), "/home/a/images/");
    o->shvOutputType = floppyDevice;
    EXPECT_EQ(GetShvPath(*o, true), "Untitled"); // no device chosen
    // 3 belongs to no output type and throws instead of giving some default path, so callers must
    // be ready for ShvPathError.
    o->shvOutputType = 3;
    EXPECT_THROW(GetShvPath(*o, true), ShvPathError);
}

TEST_F(ExportOptions, ErrorAlertsNameTheFileAndTheKind)
{
    struct Case {
        int error;
        bool usb;
        const char* informative; // null: no alert
    };
    // A null text means the code must stay silent, an empty one that an alert appears without
    // further explanation, as for 2 and 99. Codes 8 and 11 share a text about the stick, even
    // though the row for 11 passes usb as false.
    const Case cases[] = {
        {0, false, nullptr}, {1, false, nullptr}, {4, false, nullptr}, {12, true, nullptr},
        {3, false, "The design was too big for the export format."},
        {6, true, "USB Embroidery Stick has not been created properly - it may be full."},
        {7, false, "Floppy Disk has not been created properly - it may be full."},
        {8, true, "Could not prepare the USB Embroidery Stick. The USB stick may be full or read-only."},
        {11, false, "Could not prepare the USB Embroidery Stick. The USB stick may be full or read-only."},
        {10, false, "Could not write to Floppy Disk - the disk is full."},
        {2, false, ""}, {99, false, ""},
    };
    for (const Case& c : cases) {
        std::string message, informative;
        QorPlatform::AppKit::AlertStyle style{};
        // An answer is queued only where an alert is expected. If the alert fails to come, the
        // answer stays pending and the count after the call is not zero.
        if (c.informative)
            harness.AnswerModal([&](QorPlatform::AppKit::ModalRequest& r) {
                message = r.alert->MessageText();
                informative = r.alert->InformativeText();
                style = r.alert->Style();
                return 1000L;
            });
        Export::DisplayExportError(std::string("/d/Rose.dst"), c.error, c.usb);
        // The queued answer writes to locals of this iteration by reference, so it has to be used
        // up before the iteration ends.
        EXPECT_EQ(harness.PendingAnswers(), 0u) << c.error;
        if (!c.informative)
            continue;
        EXPECT_EQ(message, "Exporting to “Rose.dst” failed.") << c.error;
        EXPECT_EQ(informative, c.informative) << c.error;
        EXPECT_EQ(style, QorPlatform::AppKit::AlertStyle::Critical);
    }
    std::string message;
    harness.AnswerModal([&](QorPlatform::AppKit::ModalRequest& r) {
        message = r.alert->MessageText();
        return 1000L;
    });
    Export::DisplayExportError(std::nullopt, 3, false);
    EXPECT_EQ(message, "Exporting to “?” failed.");
}

TEST_F(ExportOptions, TheListingOfAFreshModel)
{
    const auto o = Make<ExportEmbroidery2Settings>();
    const std::string text = ExportOptionsListing(*o);
    // The line break is part of the search, so the match has to reach the end of its line. That is
    // how selectedFormat and disableDst are shown to be empty: nothing may follow the equals sign
    // but one space.
    const auto has = [&](const std::string& line) { return text.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("optimizeCombine_vpx = 1 (yes)"));
    EXPECT_TRUE(has("hoopOrntFlipForFelting = 0 (no)"));
    EXPECT_TRUE(has("shvOutputType = usbStickDevice"));
    EXPECT_TRUE(has("splittingTolerance = 0.1mm"));
    EXPECT_TRUE(has("optimizeStitchLengthOptions = { MinSigStitchLen = 0.800000mm, sensitivity = low }"));
    EXPECT_TRUE(has("selectedFormat = "));
    EXPECT_TRUE(has("disableDst = "));
    EXPECT_TRUE(has("jefHoopId = (null)"));
    EXPECT_TRUE(has("splittingAddAlignmentStitchesForTurnable = yes"));
    o->shvOutputType = 9;
    o->splittingMethod = -1;
    o->decorationOptions = 3;
    const std::string odd = ExportOptionsListing(*o);
    EXPECT_NE(odd.find("shvOutputType = ???\n"), std::string::npos);
    EXPECT_NE(odd.find("splittingMethod = ???\n"), std::string::npos);
    EXPECT_NE(odd.find("decorationOptions = ???\n"), std::string::npos);
}

// The listing walks its own table: a property added to the model without a row fails here.
TEST(ExportOptionsListingTable, EveryPropertyOfTheModelHasARow)
{
    const auto described = ExportEmbroidery2Settings::DescribedPropertyNames();
    const auto listed = ExportOptionsListingNames();
    EXPECT_EQ(std::set<std::string>(described.begin(), described.end()), std::set<std::string>(listed.begin(), listed.end()));
    // Sets drop duplicates, so the count is needed as well: a name listed twice would leave the
    // sets equal and the sizes different.
    EXPECT_EQ(described.size(), listed.size());
}

} // namespace
