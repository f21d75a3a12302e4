// The digitizer's outputs reached from its menus: Export Embroidery through the suite's
// export dialog, and its refusals.
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "SkeinhubUI1/Export/CutterExports/ExportAppliquePieces.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Headless/SheetSteps.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "StitchFormats/LoadSave.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
namespace fs = std::filesystem;

namespace {

// Adds to the fixture a log of the alerts shown, so that a test can compare the whole list at
// once: an alert that is missing, doubled or worded otherwise fails the same check.
class CreateOutputsTest : public Testing::CreateTest {
protected:
    // Every alert shown while this lives, as "message|informative".
    void RecordAlerts()
    {
        // The handler writes into a member through this, so it may run only while the fixture
        // lives. A request without an alert adds nothing to the log but gets the same answer.
        harness.AnswerModal([this](ModalRequest& r) {
            if (r.alert)
                alerts.push_back(r.alert->MessageText() + "|" + r.alert->InformativeText());
            return kAlertFirstButtonReturn;
        });
    }
    std::vector<std::string> alerts;
};

TEST_F(CreateOutputsTest, ExportEmbroideryWritesTheFlowerAsPesThroughTheExportDialog)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    const auto design = doc->getExportDesign();
    // The null check comes first, so a missing design stops the test here. The floor of 100 gives
    // the comparison with half the count below some weight: with 101 stitches, at least 51 must
    // come back.
    ASSERT_TRUE(design && design->GetStitchCount() > 100);
    // The flower is 117 mm high: its shipped 100 mm hoop is refused by the hoop check.
    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(1300, 1300), false);

    ASSERT_TRUE(harness.ChooseMenuItem("File/Export Embroidery…"));
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->FrameAutosaveName(), "QorEE2Frame");
    // The format's title holds a "/": chosen by its tag.
    const std::string pes = Temp("Flower.pes");
    // The helper returns text, and the empty text stands for success. Comparing it with "" rather
    // than testing a flag puts the returned text in the failure message.
    ASSERT_EQ(Headless::SaveThroughSheetWithPopUpTag(harness, *sheet, "formatPopup", ExportEmbroideryOSX::ePes, "okButton", pes), "");

    StitchFormats::DesignList back;
    StitchFormats::DesignInfo info;
    ASSERT_TRUE(StitchFormats::Load(fs::path(pes).wstring(), back, 0, info).Succeeded());
    ASSERT_FALSE(back.empty());
    // The optimiser may join or drop a few short stitches; most of the design arrives.
    EXPECT_GT(back[0]->GetStitchCount(), design->GetStitchCount() / 2);
    // True after an export that went through its dialog; the test of the empty design gets false
    // from the same call.
    EXPECT_TRUE(doc->exportFinishStuff());
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

TEST_F(CreateOutputsTest, ExportEmbroideryOfNothingSaysSoAndShowsNoDialog)
{
    Launch({});
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    harness.RunUntilIdle();
    // The new document is taken from the end of the list, so the test holds whether or not the
    // launch left a document of its own open.
    auto doc = Documents().back();
    ASSERT_TRUE(doc && doc->WindowForSheet());
    // Far too small a hoop: the empty design is still reported as empty, not as too large.
    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(10, 10), false);
    // Has to come before the menu choice, because the answer must be waiting when the alert comes
    // up.
    RecordAlerts();
    ASSERT_TRUE(harness.ChooseMenuItem("File/Export Embroidery…"));
    harness.RunUntilIdle();
    // The message and the informative text are the same sentence here, joined by the bar.
    // Comparing whole lists also proves that the size alert did not come too.
    EXPECT_EQ(alerts, std::vector<std::string>{"No stitch data to save|No stitch data to save."});
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    EXPECT_FALSE(doc->exportFinishStuff());
}

TEST_F(CreateOutputsTest, ExportEmbroideryOfADesignLargerThanTheHoopShowsTheSizeAlertOnly)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(100, 100), false);
    RecordAlerts();
    ASSERT_TRUE(harness.ChooseMenuItem("File/Export Embroidery…"));
    harness.RunUntilIdle();
    // Nothing follows the bar because this alert has no informative text.
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(kDesignTooLargeMessage) + "|"});
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

TEST_F(CreateOutputsTest, AppliquePiecesOfADesignWithoutAppliqueBeepsAndShowsNothing)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    // Only the difference counts, since the launch and the opening of the sample may have beeped
    // already.
    const size_t beeps = harness.BeepCount();
    ASSERT_TRUE(harness.ChooseMenuItem("File/Export Appliqué Pieces…"));
    harness.RunUntilIdle();
    EXPECT_EQ(harness.BeepCount(), beeps + 1);
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    // A refused export leaves no folder behind; the next test shows that the same folder appears
    // once the sheet is really shown.
    EXPECT_FALSE(fs::exists(Home("/Skeinhub/My Designs/")));
}

// Two colour blocks whose first block is sewn as appliqué.
std::shared_ptr<Qh4::IEmbSubDesign> AppliqueBlocks()
{
    auto design = Services::Testing::Blocks(2);
    auto* plain = dynamic_cast<Qh4::CEmbSubDesign*>(design.get());
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not compile
    // in a function that returns one. The null check after it therefore has to stand on its own.
    EXPECT_TRUE(plain);
    if (plain)
        for (size_t i = 0; i < plain->stitches.size() && i < 40; ++i)
            if (plain->stitches[i].stitchType == Qh4::EmbStitchType::Stitch)
                plain->stitches[i].stitchType = Qh4::EmbStitchType::Applique;
    return design;
}

TEST_F(CreateOutputsTest, CancelledAppliqueSheetLeavesTheRememberedChoicesAndMakesMyDesigns)
{
    Launch({});
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    harness.RunUntilIdle();
    auto doc = Documents().back();
    ASSERT_TRUE(doc && doc->WindowForSheet());
    auto* defaults = Application::Shared()->Defaults();
    ASSERT_TRUE(defaults);
    // Makes sure the folder is absent beforehand; otherwise finding it after the export would
    // prove nothing.
    ASSERT_FALSE(fs::exists(Home("/Skeinhub/My Designs/")));
    // The design is handed straight to the export, so no appliqué has to be drawn in the document
    // first.
    doc->exportAppliquePiecesOfDesigns({AppliqueBlocks()});
    harness.RunUntilIdle();
    // No folder remembered: the first export makes the suite's designs folder.
    EXPECT_TRUE(fs::is_directory(Home("/Skeinhub/My Designs/")));
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->StyleMask() & kResizableWindowMask);
    harness.Click(harness.ViewWithIdentifier(*sheet, "cancelButton"));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    // Nil means that the key holds no value at all, so Cancel stored neither the folder nor the
    // parameters. The next test checks that OK stores both.
    EXPECT_TRUE(defaults->ObjectForKey(kExportAppliquePiecesFolder).IsNil());
    EXPECT_TRUE(defaults->ObjectForKey(kExportAppliquePiecesParameters).IsNil());
}

TEST_F(CreateOutputsTest, AppliquePiecesOfAnUntitledDesignAreWrittenAndTheFolderRemembered)
{
    Launch({});
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    harness.RunUntilIdle();
    auto doc = Documents().back();
    ASSERT_TRUE(doc && doc->WindowForSheet());
    doc->exportAppliquePiecesOfDesigns({AppliqueBlocks()});
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    const std::string folder = Temp("pieces");
    fs::create_directories(folder);
    std::string proposed = "unset";
    // Captures the locals by reference, which holds because the loop below waits until this answer
    // has been used.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        proposed = r.panel->NameFieldStringValue();
        r.panel->SetURLs({folder + "/Pieces.svg"});
        return kModalResponseOK;
    });
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    // One drain of the run loop may not reach the save panel. Going on until no answer is pending
    // means that the handler has run and its proposed name is stored before the checks read it.
    while (harness.PendingAnswers() > 0)
        harness.RunUntilIdle();
    EXPECT_EQ(proposed.find("Untitled"), std::string::npos) << proposed;
    auto* defaults = Application::Shared()->Defaults();
    EXPECT_FALSE(defaults->StringForKey(kExportAppliquePiecesFolder).empty());
    EXPECT_FALSE(defaults->DictionaryForKey(kExportAppliquePiecesParameters).empty());
}

TEST_F(CreateOutputsTest, CopyEmbroideryPutsTheFlowerOnTheClipboardUnderItsTitle)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    // Counted before the copy, from the same design the exports use, so it can serve as the
    // expected count of the design read back.
    const size_t stitches = doc->getExportDesign()->GetStitchCount();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Copy Embroidery"));
    harness.RunUntilIdle();
    EXPECT_TRUE(QORPasteboard::isQorEmbroideryPasteAvailable());
    QORPasteboard::SubDesigns designs;
    std::shared_ptr<QORHoopIdentifier> hoop;
    std::string title;
    // The two null arguments are results this test does not ask for.
    ASSERT_TRUE(QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, &hoop, nullptr, nullptr, &title));
    // The title has no extension, although the window of the same file is titled "Flower.vod".
    EXPECT_EQ(title, "Flower");
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(designs[0]->GetStitchCount(), stitches);
    ASSERT_TRUE(hoop);
    EXPECT_EQ(hoop->hoopId(), doc->hoopId()->hoopId());
}

TEST_F(CreateOutputsTest, DesignPlayerOpensOnTheDocumentAndCloses)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(1300, 1300), false);
    ASSERT_TRUE(harness.ChooseMenuItem("View/Design Player…"));
    harness.RunUntilIdle();
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    auto close = harness.ControlWithTitle(*sheet, "Close");
    ASSERT_TRUE(close);
    harness.Click(close);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

TEST_F(CreateOutputsTest, FlowerFinalDesignThroughTheEngineSteps)
{
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    const size_t stitches = doc->getExportDesign()->GetStitchCount();
    FinalDesignList copy, processed;
    // No turn of the run loop follows either call, so the callback has to run before the method
    // returns; a later delivery would leave the list empty and fail the size check.
    doc->makeFinalDesignWithDesignSplitting(false, nullptr, 0, false, [&](FinalDesignList l) { copy = std::move(l); });
    doc->makeFinalDesignWithDesignSplitting(true, nullptr, -1, true, [&](FinalDesignList l) { processed = std::move(l); });
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0]->GetStitchCount(), stitches);
    ASSERT_FALSE(processed.empty());
    // Only some stitches are asked for, because the processed design need not keep the count of
    // the plain copy above.
    EXPECT_GT(processed[0]->GetStitchCount(), 0u);
}

} // namespace
