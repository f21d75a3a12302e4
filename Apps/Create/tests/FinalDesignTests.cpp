// The final design the digitizer's outputs start from: texts, embedded objects, the
// optimisation's retries, the split over a multi-position hoop and the hoop check.
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/ShapeListIO.h"
#include "Hoops/HoopDatabase.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "SkeinhubUI1/Core/ConfigureLauncher.h"
#include "SkeinhubUI1/Viewers/DesignPlayer.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;

namespace {

// "TwoField" is sewn in two parts meeting in a band 20 mm high across the middle.
const char* const kFinalDesignHoops = R"({
 "TwoField": {"nameMm": "200 x 300 mm", "nameInch": "8 x 12 in", "type": "Multipart",
              "naturalWidth": "2000", "naturalHeight": "3000",
              "multiparts": "-1000,-1500,2000,1600;#FF0000;-1000,-100,2000,1600;#0000FF;",
              "overlapAreas": "-1000,-100,2000,200;"}
})";

// The fixture puts recording fakes in place of the optimise and export steps. A test sets
// optimizeAnswer, the hoop or the preferences, runs the document's own pipeline through Make, then
// reads optimizeCalls, splitCalls and splitPositions to see which steps ran and with what options.
class FinalDesignTest : public Testing::CreateTest {
protected:
    FinalDesignTest()
        : hoops(Hoops::MakeHoopsDb(kFinalDesignHoops, "{}", "{}", "{}", [](const std::string&) { return std::string(); }))
    {
        Launch({});
        doc = MakeDezudizovDocument();
        ShapeListObjects::CShapeList list;
        Testing::FillLines(list, 3, false);
        std::string error;
        EXPECT_TRUE(doc->ReadFromData(Testing::VodBytes(list, {}, {}), kVodDocumentType, error)) << error;
        // The entered 1000 x 1000 hoop has no positions, so tests that keep it never reach the
        // split; those that need it call UseTwoFieldHoop first.
        doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000), false);
        // The fakes record what the pipeline asks and answer as the real steps do.
        FinalDesignSteps fakes;
        fakes.optimize = [this](const std::vector<const Qh4::IEmbSubDesign*>& in, StitchFormats::SubDesignList& out,
                                const StitchFormats::OptimizeOptions& o) {
            // The options are recorded before the answer is given, so failed tries are counted
            // too.
            optimizeCalls.push_back(o);
            if (optimizeAnswer != StitchFormats::OptimizeOk)
                return optimizeAnswer;
            // On success each input is cloned, so the designs handed on are separate from the ones
            // passed in.
            for (const auto* d : in)
                out.push_back(d->Clone());
            return int(StitchFormats::OptimizeOk);
        };
        fakes.exportProcessing = [this](const StitchFormats::SubDesignList& in, StitchFormats::SubDesignList& out,
                                        const StitchFormats::OptimizeOptions&, const StitchFormats::SplitOptions& split,
                                        const std::vector<CommonTypes::RectI>& positions) {
            splitCalls.push_back(split);
            splitPositions = positions;
            out = in;
            // One optimised design therefore comes back as two, which is how the tests tell a
            // split result from a whole one. The input must not be empty.
            out.push_back(in.front()->Clone()); // the second position's part
            return true;
        };
        previous = SetFinalDesignSteps(fakes);
    }
    // The fakes capture this fixture, and the installed steps outlast it. Without putting the
    // earlier ones back, a later caller would run lambdas on a destroyed object.
    ~FinalDesignTest() override { SetFinalDesignSteps(previous); }

    // The result arrives through a callback that writes to locals, so it must run before the call
    // returns. It must also run exactly once, on failure too, when the list is empty. For
    // alignment, -1 takes the shared preference, 0 means off and the other values tried mean on.
    FinalDesignList Make(bool split, int alignment, bool processing)
    {
        FinalDesignList got;
        int calls = 0;
        doc->makeFinalDesignWithDesignSplitting(split, nullptr, alignment, processing, [&](FinalDesignList list) {
            ++calls;
            got = std::move(list);
        });
        EXPECT_EQ(calls, 1);
        return got;
    }
    void UseTwoFieldHoop()
    {
        doc->setHoopIdEx(QORHoopIdentifier::hoopWithIdentifier("TwoField", true, hoops.get()), false);
        ASSERT_TRUE(doc->hoopId());
    }
    // The value goes into the kQorConfigureDesktopId defaults, not the application's own, and is
    // synchronised before the test goes on to run the pipeline.
    static void SetSharedPreference(const std::string& key, const Foundation::Value& value)
    {
        Foundation::UserDefaults shared(kQorConfigureDesktopId);
        ASSERT_TRUE(shared.SetObject(key, value));
        ASSERT_TRUE(shared.Synchronize());
    }

    std::unique_ptr<Hoops::IDatabase> hoops;
    std::shared_ptr<DezudizovDocument> doc;
    FinalDesignSteps previous;
    // Any value but OptimizeOk makes every try fail until the test changes it.
    int optimizeAnswer = StitchFormats::OptimizeOk;
    std::vector<StitchFormats::OptimizeOptions> optimizeCalls;
    std::vector<StitchFormats::SplitOptions> splitCalls;
    std::vector<CommonTypes::RectI> splitPositions;
};

TEST_F(FinalDesignTest, CopyWithoutProcessingIsOneUnoptimisedDesignWithObjectsAndTexts)
{
    doc->setTxNotes("");
    doc->setTxSettings("made here");
    const FinalDesignList list = Make(false, 0, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(optimizeCalls.empty());
    EXPECT_GT(list[0]->GetStitchCount(), 0u);
    // Empty notes are still written, as an empty text.
    EXPECT_TRUE(list[0]->HasTextType(Qh4::EmbTextType::Notes));
    EXPECT_EQ(list[0]->GetDesignText(Qh4::EmbTextType::Notes, {}), "");
    EXPECT_EQ(list[0]->GetDesignText(Qh4::EmbTextType::Settings, {}), "made here");

    // The cast gives null both for a missing record and for one of another type, so the assertion
    // below covers the two cases.
    const auto* record =
        dynamic_cast<const Qh4::RecreationParams::CEmbVodSubDesignParam*>(list[0]->GetRecreationParams().get());
    ASSERT_TRUE(record && record->StitchAttributesData);
    EXPECT_EQ(record->ScaleWidth, 1.f);
    EXPECT_EQ(record->Rotation, 0);
    // The record carries the drawing objects themselves, and the three read back match the three
    // lines that the fixture gave the document.
    const auto objects = ShapeListObjects::Load(*record->StitchAttributesData);
    ASSERT_TRUE(objects);
    EXPECT_EQ(objects->size(), 3u);
}

// The first try asks for overlap removal; after the overlap failure the other three go without it.
// The fake keeps failing, so the limit on tries ends the loop and the split is not reached.
TEST_F(FinalDesignTest, OptimisationFailingEveryTimeIsTriedFourTimesThenGivesNothing)
{
    optimizeAnswer = StitchFormats::OptimizeOverlapFailed;
    EXPECT_TRUE(Make(true, 0, true).empty());
    ASSERT_EQ(optimizeCalls.size(), size_t(kFinalDesignOptimizeTries));
    EXPECT_TRUE(optimizeCalls[0].removeOverlap);
    for (size_t i = 1; i < optimizeCalls.size(); ++i)
        EXPECT_FALSE(optimizeCalls[i].removeOverlap) << i;
    EXPECT_TRUE(splitCalls.empty());
}

// The options of the last try show what stayed switched off. A colour sort failure drops only the
// sort, a short stitch failure only the stitch length step, and the unknown answer 7 drops nothing
// but is still tried four times.
TEST_F(FinalDesignTest, EachFailureSwitchesOffItsOwnStep)
{
    struct Case {
        int answer;
        bool overlap, colourSort, stitchLength;
    };
    for (const Case c : {Case{StitchFormats::OptimizeColourSortFailed, true, false, true},
                         Case{StitchFormats::OptimizeShortStitchesFailed, true, true, false},
                         Case{7, true, true, true}}) {
        // The calls add up over the cases, so the count of 4 holds only after clearing.
        optimizeCalls.clear();
        optimizeAnswer = c.answer;
        EXPECT_TRUE(Make(false, 0, true).empty());
        ASSERT_EQ(optimizeCalls.size(), 4u);
        EXPECT_EQ(optimizeCalls.back().removeOverlap, c.overlap) << c.answer;
        EXPECT_EQ(optimizeCalls.back().colorSort, c.colourSort) << c.answer;
        EXPECT_EQ(optimizeCalls.back().optimizeStitchLength, c.stitchLength) << c.answer;
    }
}

// Splitting and alignment are both requested here, yet one design comes out of one optimise call.
TEST_F(FinalDesignTest, HoopWithoutPositionsNeverReachesTheSplit)
{
    EXPECT_EQ(Make(true, 1, true).size(), 1u);
    EXPECT_EQ(optimizeCalls.size(), 1u);
    EXPECT_TRUE(splitCalls.empty());
}

TEST_F(FinalDesignTest, MultiPositionHoopSplitsWithTheResolvedAlignment)
{
    UseTwoFieldHoop();
    SetSharedPreference("QorAlignmentStitches", false);
    struct Case {
        int request;
        bool alignment;
    };
    // With the preference off, -1 resolves to false like 0, while 5 still turns alignment on, so
    // an explicit request outranks the preference.
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{5, true}}) {
        splitCalls.clear();
        EXPECT_EQ(Make(true, c.request, true).size(), 2u) << c.request;
        ASSERT_EQ(splitCalls.size(), 1u);
        EXPECT_EQ(splitCalls[0].alignmentStitches, c.alignment) << c.request;
    }
    EXPECT_FALSE(splitPositions.empty());
    SetSharedPreference("QorAlignmentStitches", true);
    splitCalls.clear();
    // The same request of -1 now gives true, which shows that the preference is read again for
    // each run.
    Make(true, -1, true);
    ASSERT_EQ(splitCalls.size(), 1u);
    EXPECT_TRUE(splitCalls[0].alignmentStitches);
    // Without design splitting the optimised design stays whole.
    splitCalls.clear();
    EXPECT_EQ(Make(false, 1, true).size(), 1u);
    EXPECT_TRUE(splitCalls.empty());
}

TEST_F(FinalDesignTest, OnAMultiPositionHoopThePlayerGetsEveryPart)
{
    UseTwoFieldHoop();
    const FinalDesignList parts = Make(true, 0, true);
    ASSERT_EQ(parts.size(), 2u);
    // The second part is a clone of the first, so a player given both must show at least twice
    // this count: with 100 stitches here, 200 or more.
    const size_t first = parts[0]->GetStitchCount();
    doc->MakeWindowControllers();
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    // Opens the sheet, reads its stitch count and closes it again, so the window is free
    // afterwards. A missing sheet, or one whose controller is not a player, counts as 0 and fails
    // the comparison below.
    const auto shownStitches = [&](bool player) -> size_t {
        doc->clickDesignPlayerOrLifeViewImpl(player);
        harness.RunUntilIdle();
        auto sheet = window->AttachedSheet();
        if (!sheet)
            return 0;
        size_t count = 0;
        if (auto p = std::dynamic_pointer_cast<DesignPlayerController>(sheet->GetWindowController()))
            count = size_t(p->stitchCount());
        EndSheetOf(sheet, 1);
        harness.RunUntilIdle();
        return count;
    };
    // Both parts, merged for playing.
    EXPECT_GE(shownStitches(true), 2 * first);
}

TEST_F(FinalDesignTest, SettingsRecordIsFilledFromTheSharedPreferences)
{
    SetSharedPreference("QorMinStitchLength", 12);
    // A text where a switch is expected must not turn colour sorting off; the record still reports
    // true.
    SetSharedPreference("QorColorSort", "not a number");
    ObjC::ExportSettings settings;
    // Set beforehand to show that the record is overwritten, not merged: it comes back false.
    settings.flipDesign = true;
    doc->makeFinalDesignWithDesignSplitting(true, &settings, 0, true, [](FinalDesignList) {});
    EXPECT_EQ(settings.optimizeParams.minStitchLength, 12);
    EXPECT_TRUE(settings.colorSort);
    EXPECT_FALSE(settings.flipDesign);
    ASSERT_EQ(optimizeCalls.size(), 1u);
    // The 12 reaches the optimise step as well as the caller's record.
    EXPECT_EQ(optimizeCalls[0].minLength, 12);
}

TEST(FinalDesignHoopCheck, BoundsTouchingTheEdgeFitAndATenthFurtherDoesNot)
{
    struct Case {
        CommonTypes::RectI bounds;
        bool fits;
    };
    // A hoop of 1000 x 800 centred on the origin reaches from -500 to 500 across and from -400 to
    // 400 down, limits included. Each failing case passes one limit by 1, so all four sides are
    // tested on their own. Empty bounds fit.
    for (const Case c : {Case{{-500, -400, 500, 400}, true}, Case{{-501, -400, 500, 400}, false},
                         Case{{-500, -401, 500, 400}, false}, Case{{-500, -400, 501, 400}, false},
                         Case{{-500, -400, 500, 401}, false}, Case{{0, 0, 0, 0}, true}})
        EXPECT_EQ(BoundsFitHoop(c.bounds, 1000, 800), c.fits)
            << c.bounds.left << "," << c.bounds.top << "," << c.bounds.right << "," << c.bounds.bottom;
}

TEST_F(FinalDesignTest, DesignLargerThanTheHoopShowsTheSizeAlert)
{
    const auto design = doc->getExportDesign();
    ASSERT_TRUE(design);
    EXPECT_TRUE(doc->sizeCheckAndErrorNoUIWithDesign(*design));
    EXPECT_TRUE(doc->sizeCheckAndErrorWithDesign(*design));

    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(300, 300), false);
    EXPECT_FALSE(doc->sizeCheckAndErrorNoUIWithDesign(*design));
    std::vector<std::string> said;
    // The handler notes every alert and answers with the first button so that the modal run can
    // end.
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            said.push_back(r.alert->MessageText() + "|" + r.alert->InformativeText());
        return kAlertFirstButtonReturn;
    });
    EXPECT_FALSE(doc->sizeCheckAndErrorWithDesign(*design));
    // Comparing the whole list also proves that there was just one alert and that its informative
    // text is empty.
    EXPECT_EQ(said, std::vector<std::string>{std::string(kDesignTooLargeMessage) + "|"});
    // The caller keeps its design.
    EXPECT_GT(design->GetStitchCount(), 0u);
}

} // namespace
