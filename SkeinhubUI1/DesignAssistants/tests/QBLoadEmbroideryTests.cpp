// The load embroidery page of the quilt block assistant, driven through a one-page
// assistant shown as a sheet: the counts and size texts, loading design files through
// the open panel (good and bad ones), and the suite's embroidery clipboard.
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBLoadEmbroideryVC.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorSoftware::Qh4::CEmbStitch;

// One-page assistant around the load page. Its model starts without an embroidery, so each test
// begins in the state of a first visit.
class LoadPageAssistant : public QorAssistantWindow {
    QOR_OBJECT(LoadPageAssistant, QorAssistantWindow)
public:
    LoadPageAssistant() : QorAssistantWindow("Quilt Block Assistant", true)
    {
        model = QBModel::Make();
        model->setStyle(1);
        page = Make<QBLoadEmbroideryVC>(model);
        addPage(page);
    }
    std::shared_ptr<QBModel> model;
    std::shared_ptr<QBLoadEmbroideryVC> page;
};

using QuiltBlockTest::BlocksDesign;

class QBLoadEmbroidery : public QuiltBlockTest::Fixture {
protected:
    QBLoadEmbroidery()
    {
        document = Make<Window>(MakeRect(60, 60, 900, 700));
        document->MakeKeyAndOrderFront();
        assistant = Make<LoadPageAssistant>();
        document->BeginSheet(assistant->GetWindow(), [](long) {});
    }
    std::string Folder() const { return harness.ConfigFolder(); }
    // Saves a generated design of blocks x stitches stitches, one colour per block, and returns
    // its path. Only the path tells Save which format to write, so the extension in the name
    // matters. A failed save is reported but does not stop the test.
    std::string WriteDesign(const std::string& name, int blocks, int stitches)
    {
        const auto path = (std::filesystem::path(Folder()) / name).string();
        const auto saved = QorSoftware::StitchFormats::Save(QorSoftware::makeWString(path),
                                                            {BlocksDesign(blocks, stitches)}, nullptr);
        EXPECT_TRUE(saved.Succeeded()) << name;
        return path;
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes)
    {
        const auto path = (std::filesystem::path(Folder()) / name).string();
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Presses Open and answers the panel with the file.
    void OpenThroughPanel(const std::string& path)
    {
        // The panel runs modally inside onOpenPressed, so its answer has to be queued first. The
        // path is captured by value because the callback runs later, when it checks how the page
        // set up the panel and then picks the file.
        harness.AnswerModal([path](ModalRequest& r) {
            auto* panel = static_cast<OpenPanel*>(r.panel);
            EXPECT_EQ(r.kind, ModalRequest::Kind::OpenPanel);
            EXPECT_TRUE(panel->CanChooseFiles());
            EXPECT_FALSE(panel->CanChooseDirectories());
            EXPECT_EQ(panel->AllowedFileTypes(), QBLoadEmbroideryVC::DesignFileTypes());
            panel->SetURLs({path});
            return long(kModalResponseOK);
        });
        assistant->page->onOpenPressed(nullptr);
        harness.RunUntilIdle();
    }
    bool ContinueEnabled() const { return assistant->button3()->IsEnabled(); }

    std::shared_ptr<Window> document;
    std::shared_ptr<LoadPageAssistant> assistant;
};

TEST_F(QBLoadEmbroidery, FirstVisitHasNoEmbroideryAndContinueDisabled)
{
    const auto& page = *assistant->page;
    EXPECT_FALSE(ContinueEnabled());
    EXPECT_EQ(page.stitchCount(), 0u);
    EXPECT_EQ(page.colorCount(), 0u);
    EXPECT_FALSE(page.designWidthStr().empty());
    EXPECT_EQ(page.designWidthStr(), page.designHeightStr());
    // Looking only for non-zero digits keeps the check independent of unit and number format: "0
    // mm" and "0.00" would both pass.
    EXPECT_EQ(page.designWidthStr().find_first_of("123456789"), std::string::npos) << page.designWidthStr();
    EXPECT_EQ(page.title(), "Load Embroidery");
    EXPECT_EQ(page.helpID(), "QuiltBlockAssistant_LoadEmbroidery");
}

TEST_F(QBLoadEmbroidery, CountsAndSizeOfTheEmbroideryEnableContinue)
{
    auto& page = *assistant->page;
    // Two blocks of 1000 stitches give the 2000 stitches and 2 colours expected below.
    page.setInnerDesigns({BlocksDesign(2, 1000)});
    EXPECT_TRUE(ContinueEnabled());
    EXPECT_EQ(page.stitchCount(), 2000u);
    EXPECT_EQ(page.colorCount(), 2u);
    // The expected texts come from the model's own summary in its current unit, so the test holds
    // for metric and inch settings alike.
    const auto expected = QBModel::Summarize(assistant->model->innerDesigns(), assistant->model->isMetric());
    EXPECT_EQ(page.designWidthStr(), expected.widthStr);
    EXPECT_EQ(page.designHeightTooltip(), expected.heightTooltip);
    EXPECT_NE(page.designWidthStr(), page.designHeightStr()); // 30 x 20 mm
    EXPECT_TRUE(page.ctrlPreview.lock()->photoInput());
    // an empty list changes nothing
    page.setInnerDesigns({});
    EXPECT_EQ(page.stitchCount(), 2000u);
    EXPECT_TRUE(ContinueEnabled());
}

TEST_F(QBLoadEmbroidery, SecondFileReplacesTheFirstAndResetsItsPlacement)
{
    auto& model = *assistant->model;
    OpenThroughPanel(WriteDesign("first.dst", 1, 300));
    ASSERT_EQ(model.innerDesigns().size(), 1u);
    // Holding the pointer keeps the first design alive, so the second one cannot be allocated at
    // the same address and the pointer comparison below stays meaningful.
    const auto first = model.innerDesigns().front();
    const auto placed = model.innerObjectInsertionPoint();
    EXPECT_TRUE(ContinueEnabled());
    // Angle, mirroring and position are all moved away from their starting values, so that each
    // reset by the second file shows. The shift of 50 units is 5 mm.
    model.setInnerAngle(40);
    model.setInnerMirrorVertically(true);
    model.setInnerObjectInsertionPoint({placed.x + 50, placed.y});

    OpenThroughPanel(WriteDesign("second.jef", 2, 200));
    ASSERT_EQ(model.innerDesigns().size(), 1u);
    EXPECT_NE(model.innerDesigns().front(), first);
    EXPECT_EQ(model.innerAngle(), 0);
    EXPECT_FALSE(model.innerMirrorVertically());
    // Only the shifted point is ruled out here; no exact position is asked for.
    EXPECT_NE(model.innerObjectInsertionPoint(), (QBModel::PointI{placed.x + 50, placed.y}));
    EXPECT_GT(assistant->page->stitchCount(), 0u);
}

TEST_F(QBLoadEmbroidery, UnreadableFilesLeaveThePreviousEmbroidery)
{
    auto& page = *assistant->page;
    page.setInnerDesigns({BlocksDesign(2, 1000)});
    // A copy of the list of pointers, so the comparisons below ask for the very same design
    // objects and not merely for equal ones.
    const auto kept = assistant->model->innerDesigns();
    // Writes a valid design under the name and reads the whole file back, as raw material for the
    // damaged files.
    auto bytesOf = [this](const std::string& name) {
        std::ifstream in(WriteDesign(name, 1, 500), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string good = bytesOf("good.dst");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A DST header takes 512 bytes, so one file is cut inside the header and another has a header
    // but no stitches. The file with the unknown extension holds valid bytes, which leaves its
    // name as the only ground for refusal.
    const Case cases[] = {
        {"empty.dst", ""},
        {"truncated.dst", good.substr(0, 100)},
        {"header-only.dst", good.substr(0, 512)},
        {"noise.pes", std::string(3000, '\x7f')},
        {"noise.qh4", "not a container at all"},
        {"unknown.abc", good},
    };
    // All cases run on the same page, so each refusal must also leave it fit for the next one.
    // Continue stays enabled because the earlier embroidery is still loaded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenThroughPanel(WriteBytes(c.name, c.bytes));
        EXPECT_EQ(assistant->model->innerDesigns(), kept);
        EXPECT_EQ(page.stitchCount(), 2000u);
        EXPECT_TRUE(ContinueEnabled());
    }
    // a missing file and a cancelled panel change nothing either
    EXPECT_FALSE(page.loadDesignFile((std::filesystem::path(Folder()) / "missing.dst").string()));
    // The answer 0 differs from kModalResponseOK and so stands for a cancelled panel.
    harness.AnswerModal(0);
    page.onOpenPressed(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(assistant->model->innerDesigns(), kept);
}

TEST_F(QBLoadEmbroidery, ClipboardPictureFollowsCopiesAndPasteLoadsThem)
{
    auto& page = *assistant->page;
    EXPECT_FALSE(page.ctrlClipboard.lock()->photoInput());
    // Pasting from an empty clipboard must leave the model empty and Continue disabled.
    page.onPastePressed(nullptr); // nothing on the clipboard
    EXPECT_TRUE(assistant->model->innerDesigns().empty());
    EXPECT_FALSE(ContinueEnabled());

    // another program of the suite copies while the page is shown
    ASSERT_TRUE(QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns({BlocksDesign(1, 400)}, nullptr, nullptr,
                                                                        nullptr, std::string("copied"), {}));
    // The page notices foreign copies by checking the pasteboard periodically. One and a half
    // periods make sure that at least one check falls due, wherever in its period the timer stood
    // at the copy.
    harness.Advance(kPasteboardCheckPeriod * 1.5);
    EXPECT_TRUE(page.ctrlClipboard.lock()->photoInput());
    page.onPastePressed(nullptr);
    ASSERT_EQ(assistant->model->innerDesigns().size(), 1u);
    // The design arrives with its count unchanged: one block of 400 stitches.
    EXPECT_EQ(page.stitchCount(), 400u);
    EXPECT_TRUE(ContinueEnabled());
}

} // namespace
