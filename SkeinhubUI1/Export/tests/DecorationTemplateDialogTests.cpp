// The decoration template dialog: its remembered options, what it hands the template
// writer, and the export of the designs' beads through the save panel.
#include "SkeinhubUI1/Export/CutterExports/ExportDecorationTemplate.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "ObjectExports/ExportDecorationTemplate.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Value;
namespace Qh4 = QorSoftware::Qh4;
namespace fs = std::filesystem;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;

// The same identifier goes into the installed descriptor and into each element made by Beads(),
// which is how a test bead is matched to its kind. Both uses must change together.
constexpr const char* kBeadKind = "5d0e7a10-0000-4000-8000-00000000be4d";

// The installed bead kinds for the whole run: the template writer reads them once.
void InstallBeadKinds()
{
    // The folder is created on the first call only and is never deleted, so its path stays valid
    // for every later test in the process.
    static QorTest::ScratchFolder* folder = [] {
        auto* f = new QorTest::ScratchFolder();
        // The size key "3" in the descriptor is the Size that Beads() gives its elements; a bead
        // of another size would have no entry here.
        f->write("beads/b.qorres",
                 QorTest::Descriptor("bead", kBeadKind, "Round", {},
                                     ",\"layoutShape\":\"square\",\"availableBeads2d\":{\"3\":"
                                     "{\"renderingSizeX\":20,\"renderingSizeY\":20}}\n"));
        return f;
    }();
    // This runs on every call, not just the first, because the fixture's destructor replaces the
    // settings with an empty set after each test.
    QorTest::InstallSettings({{"BeadsSystemRootFolder", folder->wpath("beads")}});
}

// A bead decoration of n beads in a row, 100 apart.
std::shared_ptr<Qh4::IEmbSubDesign> Beads(int n, float y)
{
    // With n = 3 the beads lie at x = 0, 100 and 200, all at height y. They share one colour, so a
    // design built here never has more than one colour group.
    auto params = std::make_shared<CEmbBeadParam>();
    for (int i = 0; i < n; ++i) {
        BeadsElement e;
        e.PtIndividual = {100.0f * float(i), y};
        e.Size = 3;
        e.Colour = {200, 20, 20};
        e.BeadType = kBeadKind;
        params->elements.push_back(e);
    }
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    design->SetRecreationParams(params);
    return design;
}

// No recreation parameters are set, so this design carries no decorations.
std::shared_ptr<Qh4::IEmbSubDesign> Plain()
{
    return std::make_shared<Qh4::CEmbSubDesign>();
}

// Modal answers are queued before the call that opens the dialogs and are used up in that order.
// The answer callbacks copy what each panel or alert showed into the members below, where the
// tests check it afterwards.
class DecorationTemplateDialog : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    DecorationTemplateDialog()
    {
        InstallBeadKinds();
        Application::Shared()->SetDefaultsDomain("com.skeinhub.dirozarida1.decorationtest");
    }
    ~DecorationTemplateDialog() override { QorTest::InstallSettings({}); }
    QorPlatform::Foundation::UserDefaults& Defaults() { return *Application::Shared()->Defaults(); }

    // The answer is captured by value because the callback runs later, when the dialog opens its
    // panel. Returning 1 confirms the panel with the given target.
    void AnswerSavePanel(const std::string& answer)
    {
        harness.AnswerModal([this, answer](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
            // EXPECT_EQ does not stop the callback, so a modal of another kind would still get
            // here without a panel; it is answered with 0 instead of being dereferenced.
            if (!r.panel)
                return long(0);
            panelTypes = r.panel->AllowedFileTypes();
            panelName = r.panel->NameFieldStringValue();
            panelFolder = r.panel->DirectoryURL();
            r.panel->SetURLs({answer});
            return long(1);
        });
    }
    // Title and detail are joined with a bar, so an alert without detail text is recorded with a
    // trailing "|". A modal that is not an alert is recorded as "?".
    void AnswerAlert(long code)
    {
        harness.AnswerModal([this, code](ModalRequest& r) {
            alerts.push_back(r.alert ? r.alert->MessageText() + "|" + r.alert->InformativeText() : std::string("?"));
            return code;
        });
    }
    // Directory iteration has no defined order, so the result can only be compared directly when
    // at most one file is expected.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out.path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    // The panel fields hold the latest panel only, while alerts pile up until a test clears them.
    std::vector<std::string> panelTypes, alerts;
    std::string panelName, panelFolder;
    const QorTest::TempFolder out{"decorationtemplate"};
};

TEST_F(DecorationTemplateDialog, StoredOptionsOpenTheDialogAndReachTheWriter)
{
    // stored units, units handed to the writer, described as
    const std::vector<std::tuple<int64_t, uint32_t, std::string>> cases = {{1, 1, "mm"}, {2, 2, "pt"}, {0, 0, "inch"}, {7, 0, "pt"}};
    // The last case holds a value outside the table: the dialog keeps 7 as it is, the writer
    // receives 0, and the description says pt. The fallback for the text is therefore not the one
    // for the writer, where 0 is described as inch.
    for (const auto& [stored, handed, text] : cases) {
        Defaults().SetObject(kEDTDUnits, Value(stored));
        Defaults().SetObject(kEDTDFileFormat, Value(int64_t(1)));
        Defaults().SetObject(kEDTDSeparateTemplatesByColor, Value(true));
        // A new dialog for each case, made after the defaults are written, ensures that the values
        // come from restoreParameters() and not from the case before.
        auto dialog = Make<ExportDecorationTemplate>();
        dialog->restoreParameters();
        EXPECT_EQ(dialog->units(), stored);
        QorSoftware::StitchAlgorithmsQh4::ExportDecorationTemplateData record{};
        dialog->updateEDTD(record);
        EXPECT_EQ(record.units.unit, handed) << stored;
        EXPECT_EQ(record.fileFormat, 1);
        EXPECT_TRUE(record.separateTemplatesByColor);
        EXPECT_EQ(dialog->description(), "ExportDecorationTemplate\n\tfileFormat = dxf\n\tunits = " + text +
                                             "\n\tseparateTemplatesByColor = yes\n\talignmentOption = None");
    }
    // Stored back as the dialog holds them; values outside the tables print their defaults.
    auto dialog = Make<ExportDecorationTemplate>();
    dialog->setAlignmentOption(2);
    // Format 5 is described as svg, whereas 1 was described as dxf above.
    dialog->setFileFormat(5);
    dialog->storeParameters();
    EXPECT_EQ(Defaults().IntegerForKey(kEDTDAlignmentOption), 2);
    EXPECT_NE(dialog->description().find("fileFormat = svg"), std::string::npos);
    EXPECT_NE(dialog->description().find("alignmentOption = Outline"), std::string::npos);
}

TEST_F(DecorationTemplateDialog, TheProposedNameLosesItsExtensions)
{
    // Everything from the first dot on is cut, not just the last extension, so "a.b.c.d" becomes
    // "a". A leading dot does not count as the start of an extension, and a missing name stays
    // missing.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
        {"rose.qh4.bak", "rose"}, {"rose", "rose"}, {".hidden", ".hidden"}, {"a.b.c.d", "a"}, {std::nullopt, std::nullopt}};
    for (const auto& [name, proposed] : cases)
        EXPECT_EQ(ExportDecorationTemplate::ProposedName(name), proposed) << name.value_or("none");
}

TEST_F(DecorationTemplateDialog, DesignsWithoutDecorationsOnlyShowTheAlert)
{
    auto dialog = Make<ExportDecorationTemplate>();
    AnswerAlert(kAlertFirstButtonReturn);
    // The null entry checks that the design list may contain gaps.
    EXPECT_EQ(dialog->applyAlgorithmWithDesigns({Plain(), nullptr}, "rose.qh4"), nullptr);
    EXPECT_EQ(alerts, std::vector<std::string>{"There were no decorations to be exported.|"});
    EXPECT_EQ(harness.PendingAnswers(), 0u); // no save panel
}

TEST_F(DecorationTemplateDialog, TwoBeadDesignsBecomeOneDxfWithSevenBeadMarks)
{
    auto dialog = Make<ExportDecorationTemplate>();
    dialog->setFileFormat(1);
    dialog->setUnits(1);
    AnswerSavePanel((fs::path(out.path()) / "rose.dxf").string());
    // The call returns null on success as well as on failure or cancelling, so the outcome has to
    // be read from the files and alerts. The rows sit at y = 0 and y = 300, so no two beads
    // coincide.
    EXPECT_EQ(dialog->applyAlgorithmWithDesigns({Beads(3, 0), Plain(), Beads(4, 300)}, "rose.qh4.bak"), nullptr);
    EXPECT_EQ(panelName, "rose");
    EXPECT_EQ(panelTypes, std::vector<std::string>{"dxf"});
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    // Only the start and the extension are checked, which leaves the writer free to add to the
    // chosen name.
    EXPECT_EQ(files[0].rfind("rose", 0), 0u) << files[0];
    EXPECT_EQ(fs::path(files[0]).extension(), ".dxf");
    // The folder is remembered for the next panel.
    EXPECT_NE(Defaults().StringForKey(kEDTDSavePanelFolder).find(fs::path(out.path()).filename().string()), std::string::npos);
    // Skipping leaves the test here, after the name and folder checks have run; only the count of
    // marks needs the Python module.
    if (!QorTest::Python::HaveModules({"ezdxf"}))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto read = QorTest::Python::RunText(
        "import sys, ezdxf\n"
        "d = ezdxf.readfile(sys.argv[1])\n"
        "print(len([e for e in d.modelspace() if e.dxftype() in ('LWPOLYLINE', 'POLYLINE', 'CIRCLE', 'ELLIPSE')]))\n",
        "'" + (fs::path(out.path()) / files[0]).string() + "'");
    // This must stop the test on failure, because std::stoi throws when the output is an error
    // text and not a number.
    ASSERT_TRUE(read.ok()) << read.output;
    // Three beads and four beads give 7 marks, the plain design adds none, and the frame is one
    // more outline of the counted types.
    EXPECT_EQ(std::stoi(read.output), 7 + 1) << "seven bead marks and the frame";
}

TEST_F(DecorationTemplateDialog, AReplacementIsAskedOnceAndARefusalIsReported)
{
    auto dialog = Make<ExportDecorationTemplate>();
    dialog->setSeparateTemplatesByColor(false);
    AnswerSavePanel((fs::path(out.path()) / "rose.svg").string());
    ASSERT_EQ(dialog->applyAlgorithmWithDesigns({Beads(2, 0)}, "rose"), nullptr);
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    const fs::path written = fs::path(out.path()) / files[0];
    const auto before = fs::last_write_time(written);

    // Declined: the writer's refusal becomes an alert naming the file.
    AnswerSavePanel((fs::path(out.path()) / "rose.svg").string());
    // Three answers are queued for this run: the panel, then the second button to decline the
    // replacement, then the first button to close the failure alert.
    AnswerAlert(kAlertSecondButtonReturn);
    AnswerAlert(kAlertFirstButtonReturn);
    EXPECT_EQ(dialog->applyAlgorithmWithDesigns({Beads(2, 0)}, "rose"), nullptr);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], files[0] + " already exists. Do you want to replace it?|");
    EXPECT_EQ(alerts[1], "Exporting to “" + files[0] + "” failed.|The existing file was not replaced.");
    // An unchanged write time shows that the declined export did not touch the file.
    EXPECT_EQ(fs::last_write_time(written), before);

    // Confirmed: written again without a second question.
    alerts.clear();
    AnswerSavePanel((fs::path(out.path()) / "rose.svg").string());
    AnswerAlert(kAlertFirstButtonReturn);
    EXPECT_EQ(dialog->applyAlgorithmWithDesigns({Beads(2, 0)}, "rose"), nullptr);
    // The single alert is the replacement question; a failure alert would have made it two.
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(DecorationTemplateDialog, AnUnwritableTargetIsReportedAndACancelledPanelWritesNothing)
{
    auto dialog = Make<ExportDecorationTemplate>();
    // An ordinary file stands where the target path needs a folder, so writing below it fails
    // whatever permissions the test runs with.
    const fs::path blocker = fs::path(out.path()) / "file";
    std::ofstream(blocker) << "x";
    AnswerSavePanel((blocker / "rose.svg").string());
    AnswerAlert(kAlertFirstButtonReturn);
    EXPECT_EQ(dialog->applyAlgorithmWithDesigns({Beads(2, 0)}, "rose"), nullptr);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].rfind("Exporting to “rose", 0), 0u) << alerts[0];
    EXPECT_NE(alerts[0].find("|The file could not be written."), std::string::npos) << alerts[0];

    // Answering 0 cancels the panel. The next run confirms it, but with a web address in place of
    // a local path.
    harness.AnswerModal(0);
    EXPECT_EQ(dialog->applyAlgorithmWithDesigns({Beads(2, 0)}, "rose"), nullptr);
    AnswerSavePanel("https://example.org/rose.svg");
    EXPECT_EQ(dialog->applyAlgorithmWithDesigns({Beads(2, 0)}, "rose"), nullptr);
    // Only the blocking file is left, which covers the failed, the cancelled and the web address
    // runs together.
    EXPECT_EQ(Files(), std::vector<std::string>{"file"});
}

TEST_F(DecorationTemplateDialog, SnapshotOfTheDialog)
{
    auto document = Make<Window>(MakeRect(100, 100, 700, 500));
    document->MakeKeyAndOrderFront();
    auto dialog = Make<ExportDecorationTemplate>();
    dialog->setFileFormat(1);
    dialog->setUnits(1);
    dialog->setAlignmentOption(1);
    auto view = dialog->GetView();
    auto sheet = Make<Window>(Rect{{0, 0}, view->Frame().size}, kTitledWindowMask);
    sheet->SetContentView(view);
    // The optional stays empty until the sheet ends, so a sheet that never closed can be told from
    // one that ended with 0.
    std::optional<long> code;
    document->BeginSheet(sheet, [&](long c) { code = c; });
    harness.RunUntilIdle();
    // Setting the variable keeps the picture in a chosen folder; otherwise it goes to the
    // harness's own configuration folder.
    const char* keep = std::getenv("QOR_EXPORT_SNAPSHOT_DIR");
    const std::string folder = keep ? keep : harness.ConfigFolder();
    ASSERT_TRUE(harness.WriteSnapshotPng(*sheet, folder + "/ExportDecorationTemplate.png"));
    // The checksum covers the drawn pixels, so it depends on the three options set above and has
    // to be renewed after any intended change to the dialog's look.
    EXPECT_EQ(QorPlatform::AppKit::Headless::PixelChecksum(sheet->BackingStore()), 15044802415992865770ull);
    harness.Click(harness.ViewWithIdentifier(*sheet, "okButton"));
    harness.RunUntilIdle();
    EXPECT_EQ(code, std::optional<long>(1));
}

} // namespace
