#include "SkeinhubUI1/FontManager/ImportPurchasedFonts/ImportPurchasedFontsSheet.h"
#include "SkeinhubUI1/FontManager/FontManager.h"

#include "Fundamentals/ProcessingQueue.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace QorPlatform;
namespace fs = std::filesystem;
namespace Designs = QorSoftware::Services::Testing;

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A column of stitches exactly `height` design units high.
std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> Column(int height)
{
    using namespace QorSoftware::Qh4;
    auto design = std::make_shared<CEmbSubDesign>();
    design->AddColourStitch(MakeEmbThread(255, 0, 0, 40, MaterialType::Rayon, "M", "1", "Red"), {0, -height});
    for (int y = -height; y < 0; y += 50) {
        design->AddStitch(CEmbStitch({0, y}, EmbStitchType::Stitch, false, true));
        design->AddStitch(CEmbStitch({60, y}, EmbStitchType::Stitch, false, true));
    }
    design->AddStitch(CEmbStitch({0, 0}, EmbStitchType::Stitch, false, true));
    return design;
}

class ImportSheetTest : public AppKit::Headless::HeadlessTest {
protected:
    ImportSheetTest()
    {
        QorTest::InstallSettings({{"SysFontsRootFolder", dir.wpath("sys")}, {"UsrFontsRootFolder", dir.wpath("usr")}});
        dir.mkdir("usr/MyFonts");
        // "A" 25.4 mm high, "B" and "C" smaller.
        EXPECT_TRUE(Designs::WriteMachineFile(dir.path("A.exp"), Column(254)));
        EXPECT_TRUE(Designs::WriteMachineFile(dir.path("B.exp"), Designs::Blocks(2, {0, -200}, 100, 200)));
        EXPECT_TRUE(Designs::WriteMachineFile(dir.path("C.exp"), Designs::Blocks(3, {0, -150}, 60, 150)));
        dir.write("empty.dst", "");
        dir.write("bad.pes", "#PES0001 truncated");
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 800, 600));
        parent->MakeKeyAndOrderFront();
    }
    ~ImportSheetTest() override
    {
        if (sheet && sheet->GetWindow())
            sheet->ClickCancel();
        sheet.reset();
        parent->Close();
        parent.reset();
        Foundation::RunLoop::Main().InvalidateAllTimers();
        harness.RunUntilIdle();
        // A cancelled sheet's saves still run; they end before the next test's folders.
        QorSoftware::JoinReleasedProcessingQueues();
        QorTest::InstallSettings({});
    }
    // The sheet of a new font on the parent window, named and past the picker.
    void OpenNamed(const std::string& name = "My Script")
    {
        sheet = Foundation::Make<ImportPurchasedFontsSheet>();
        sheet->SetIsMetric(true);
        parent->BeginSheet(sheet->GetWindow(), [](long) {});
        sheet->OnFontNamePicked(name);
    }
    // The next open panel chooses the file (or is cancelled for an empty path).
    void AnswerPanel(const std::string& file)
    {
        harness.AnswerModal([this, file](AppKit::ModalRequest& r) -> long {
            seen.push_back(r.panel ? "panel" : r.alert ? r.alert->MessageText() : "?");
            if (file.empty() || !r.panel)
                return 0;
            r.panel->SetURLs({dir.path(file)});
            return 1;
        });
    }
    void AnswerAlert(long code)
    {
        harness.AnswerModal([this, code](AppKit::ModalRequest& r) -> long {
            seen.push_back(r.alert ? r.alert->MessageText() : "panel");
            return code;
        });
    }
    std::size_t Stitches(unsigned cp)
    {
        const auto* d = sheet->GetController().GetEmbroideryForCharacter(cp);
        return d ? d->GetStitchCount() : 0;
    }

    QorTest::ScratchFolder dir;
    std::shared_ptr<AppKit::Window> parent;
    std::shared_ptr<ImportPurchasedFontsSheet> sheet;
    std::vector<std::string> seen;
};

TEST_F(ImportSheetTest, TheNameIsPickedAfterTheSheetShowsAndATakenNameCannotBeConfirmed)
{
    dir.write("usr/MyFonts/Taken.efnt", "x");
    sheet = Foundation::Make<ImportPurchasedFontsSheet>();
    parent->BeginSheet(sheet->GetWindow(), [](long) {});
    EXPECT_EQ(sheet->SheetStage(), 0);
    harness.Advance(0.02);
    EXPECT_EQ(sheet->SheetStage(), 1);
    EXPECT_EQ(sheet->TagOfCharset(), 2); // the default index 1 of sets 1 ... 14
    EXPECT_EQ(sheet->CharsetsButton()->NumberOfItems(), 14u);

    auto picker = Foundation::Make<ImportPurchasedFontsPickName>();
    picker->GetWindow();
    picker->Validate();
    EXPECT_FALSE(picker->IsOKEnabled());
    EXPECT_FALSE(picker->DisplayWarning());
    for (const auto& [name, ok] : std::vector<std::pair<std::string, bool>>{{"Taken", false}, {"Fresh", true}}) {
        picker->NameTextField()->SetStringValue(name);
        picker->Validate();
        EXPECT_EQ(picker->IsOKEnabled(), ok) << name;
        EXPECT_EQ(picker->DisplayWarning(), !ok) << name;
    }
}

TEST_F(ImportSheetTest, TheAQuestionRepeatsUntilADesignIsLoaded)
{
    AnswerPanel("");    // cancelled
    OpenNamed();
    AnswerAlert(1000);  // go on
    AnswerPanel("empty.dst");
    harness.Advance(0.11);
    harness.RunUntilIdle();
    AnswerAlert(1000);  // go on again, after a failed load
    AnswerPanel("A.exp");
    harness.Advance(0.11);
    harness.RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"panel", kImportFontsMustDigitizeA, "panel", kImportFontsLoadFailedA,
                                              "panel"}));
    EXPECT_EQ(sheet->SheetStage(), 2);
    EXPECT_TRUE(sheet->AcceptsDrops());
    EXPECT_EQ(sheet->Unichar(), kImportFontsCharA);
    // An "A" 25.4 mm high gives size 25; "A" has no cap line of its own and no delete.
    EXPECT_EQ(sheet->FontSize(), 25);
    EXPECT_FALSE(sheet->PreviewStruct()->aLineOffset);
    EXPECT_TRUE(sheet->IsBaselineEnabled());
    EXPECT_FALSE(sheet->IsDeleteEnabled());
    EXPECT_EQ(sheet->PreviewInfo().at("height"), "25.4 mm");
    EXPECT_EQ(sheet->CharacterDescription(), "65 - U+0041");

    // The grid pictures: grey 0.8 round light green for a designed character, white
    // for the others.
    auto pixel = [](const std::shared_ptr<Graphics::Image>& image, int x, int y) {
        auto rep = std::dynamic_pointer_cast<const Graphics::BitmapImageRep>(image->Representations().front());
        const uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const auto a = sheet->GridPicture(kImportFontsCharA), b = sheet->GridPicture('B');
    EXPECT_EQ(pixel(a, 0, 0), (std::vector<int>{204, 204, 204}));
    EXPECT_EQ(pixel(a, 1, 1), (std::vector<int>{211, 246, 225}));
    EXPECT_EQ(pixel(b, 1, 1), (std::vector<int>{255, 255, 255}));
}

TEST_F(ImportSheetTest, CharactersLoadOverwriteDeleteAndPageWithoutWrapping)
{
    AnswerPanel("A.exp");
    OpenNamed();
    ASSERT_EQ(sheet->SheetStage(), 2);

    // A character without a design offers the panel at once; one with a design does not.
    AnswerPanel("B.exp");
    sheet->SetUnichar('B', true);
    EXPECT_GT(Stitches('B'), 0u);
    EXPECT_TRUE(sheet->PreviewStruct()->aLineOffset);
    EXPECT_TRUE(sheet->IsDeleteEnabled());
    sheet->SetUnichar(kImportFontsCharA, true);
    EXPECT_EQ(harness.PendingAnswers(), 0u);

    // Overwriting asks; Cancel keeps the old design.
    sheet->SetUnichar('B', false);
    const std::size_t before = Stitches('B');
    AnswerAlert(1001);
    EXPECT_FALSE(sheet->LoadWithURL(dir.path("C.exp")));
    EXPECT_EQ(Stitches('B'), before);

    // The load errors are the table's, and the character keeps its design.
    EXPECT_TRUE(sheet->LoadWithURL(dir.path("empty.dst")));
    EXPECT_TRUE(sheet->LoadWithURL(dir.path("missing.exp")));
    EXPECT_EQ(Stitches('B'), before);

    // Paging goes between designed characters and stops at the ends.
    sheet->PageDown();
    EXPECT_EQ(sheet->Unichar(), unsigned('B'));
    sheet->PageUp();
    EXPECT_EQ(sheet->Unichar(), kImportFontsCharA);
    sheet->PageUp();
    EXPECT_EQ(sheet->Unichar(), kImportFontsCharA);
    sheet->PageDown();
    sheet->PageDown();
    EXPECT_EQ(sheet->Unichar(), unsigned('B'));

    // "A" is never deleted; "B" after the question.
    sheet->SetUnichar(kImportFontsCharA, false);
    sheet->ClickDelete();
    EXPECT_GT(Stitches(kImportFontsCharA), 0u);
    sheet->SetUnichar('B', false);
    AnswerAlert(1000);
    sheet->ClickDelete();
    EXPECT_EQ(Stitches('B'), 0u);
    EXPECT_FALSE(sheet->IsDeleteEnabled());
    // Without a design: no picture, empty facts, baseline 0.
    EXPECT_FALSE(sheet->PreviewStruct()->hasPicture);
    EXPECT_EQ(sheet->PreviewInfo().at("stitchCount"), "");
    EXPECT_EQ(sheet->Baseline(), 0);
    EXPECT_FALSE(sheet->IsBaselineEnabled());
}

TEST_F(ImportSheetTest, DropsCountOnlyOnceAIsLoaded)
{
    AnswerPanel("");
    OpenNamed();
    EXPECT_FALSE(sheet->RespondsTo(Foundation::Sel("fileWasDropped:")));
    sheet->FileWasDropped(dir.path("B.exp"), 'B');
    EXPECT_EQ(Stitches('B'), 0u);
    AnswerAlert(1001); // the "A" question: close
    harness.Advance(0.11);
    harness.RunUntilIdle();

    AnswerPanel("A.exp");
    OpenNamed("Second");
    EXPECT_TRUE(sheet->RespondsTo(Foundation::Sel("fileWasDropped:")));
    sheet->FileWasDropped(dir.path("C.exp"), 'C');
    EXPECT_GT(Stitches('C'), 0u);
    EXPECT_EQ(sheet->Unichar(), unsigned('C'));

    // From the file manager: of 100 files one is taken; a folder is not taken at all.
    std::vector<std::string> many;
    for (int i = 0; i < 100; ++i)
        many.push_back(dir.path("B.exp"));
    harness.DragFiles(many, sheet->GalleryView());
    harness.RunUntilIdle();
    const unsigned dropped = sheet->Unichar();
    EXPECT_GT(Stitches(dropped), 0u);
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    sheet->SetUnichar('C', false);
    harness.DragFiles({dir.path("")}, sheet->GalleryView());
    harness.RunUntilIdle();
    EXPECT_EQ(sheet->Unichar(), unsigned('C'));
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(ImportSheetTest, TheBaselineIsPickedUpWithinFivePointsAndDraggedThenCommitted)
{
    AnswerPanel("A.exp");
    OpenNamed();
    AnswerPanel("B.exp");
    sheet->SetUnichar('B', true);
    auto view = sheet->PreviewView();
    ASSERT_TRUE(view);
    const double zoom = view->vtvCurrentZoomScale();
    ASSERT_GT(zoom, 0);
    const double y = sheet->BaselineY();
    sheet->mouseDownFromView(*view, {{0, y + 6 / zoom}, {}});
    EXPECT_FALSE(sheet->PreviewStruct()->dragging);
    sheet->mouseDownFromView(*view, {{0, y + 4 / zoom}, {}});
    ASSERT_TRUE(sheet->PreviewStruct()->dragging);
    const int tY = sheet->PreviewStruct()->translationY;
    sheet->mouseDraggedFromView(*view, {{0, double(tY + 123)}, {}});
    EXPECT_FLOAT_EQ(sheet->Baseline(), 12.3f);
    sheet->mouseUpFromView(*view, {{0, double(tY + 123)}, {}});
    EXPECT_FALSE(sheet->PreviewStruct()->dragging);
    EXPECT_EQ(sheet->GetController().GetCharacterBaseline('B'), 123);

    // Typed values past the bounds are held to them.
    for (const auto& [typed, held] : std::vector<std::pair<float, float>>{{NAN, 0}, {-1e30f, -500}, {1e30f, 500}}) {
        sheet->SetBaseline(typed);
        EXPECT_EQ(sheet->Baseline(), held) << typed;
    }
    sheet->SetFontSize(NAN);
    EXPECT_EQ(sheet->FontSize(), 3);
    sheet->SetFontSize(1e30f);
    EXPECT_EQ(sheet->FontSize(), 200);
}

// A drag step redraws only the bands of the red lines, old and new, and the window
// then shows what a redraw of the whole preview shows.
TEST_F(ImportSheetTest, ABaselineDragStepRedrawsOnlyItsLinesWithTheFullRedrawsPixels)
{
    AnswerPanel("A.exp");
    OpenNamed();
    AnswerPanel("B.exp");
    sheet->SetUnichar('B', true); // with the cap line of "A"
    ASSERT_TRUE(sheet->PreviewStruct()->aLineOffset);
    auto view = sheet->PreviewView();
    auto window = sheet->GetWindow();
    ASSERT_TRUE(view && window);
    window->Display();
    const double zoom = view->vtvCurrentZoomScale();
    const double y = sheet->BaselineY();
    sheet->mouseDownFromView(*view, {{0, y}, {}});
    ASSERT_TRUE(sheet->PreviewStruct()->dragging);
    const double previewHeight = view->VisibleRect().size.height * zoom;
    for (const double step : {7.0, 19.0, -30.0, 1.0, 250.0}) {
        const std::vector<uint32_t> before = window->BackingStore();
        sheet->mouseDraggedFromView(*view, {{0, y + step}, {}});
        ASSERT_FALSE(window->DirtyRects().empty()) << step;
        for (const auto& r : window->DirtyRects())
            EXPECT_LT(r.size.height, previewHeight / 4) << step;
        window->DisplayIfNeeded(); // as the run loop's pass does
        const std::vector<uint32_t> partial = window->BackingStore();
        EXPECT_FALSE(partial == before) << step; // the lines moved
        window->Display();
        EXPECT_TRUE(partial == window->BackingStore()) << step;
    }
    sheet->mouseUpFromView(*view, {{0, y + 250}, {}});
}

// A font whose files cannot be made says so once, at its first failed save.
TEST_F(ImportSheetTest, TheFirstFailedSaveIsReportedOnce)
{
    using namespace std::chrono_literals;
    // The category folder is a file: nothing can be written there.
    fs::remove_all(dir.path("usr/MyFonts"));
    dir.write("usr/MyFonts", "not a folder");
    AnswerPanel("A.exp");
    OpenNamed("Blocked");
    ASSERT_EQ(sheet->SheetStage(), 2);
    AnswerAlert(1000);
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return sheet->ShowedFirstSaveError(); }, 20s));
    EXPECT_EQ(seen.back(), kImportFontsFirstSaveFailed);
    const std::size_t alerts = seen.size();
    AnswerPanel("B.exp");
    sheet->SetUnichar('B', true);
    Foundation::RunMainLoopUntil([] { return false; }, 1500ms);
    EXPECT_EQ(seen.size(), alerts + 1); // the panel only
    EXPECT_EQ(FileBytes(dir.path("usr/MyFonts")), "not a folder");
}

// The red lines of a redraw: the baseline, and the cap line of "A" above the others.
TEST_F(ImportSheetTest, TheBaselineIsDrawnForADesignAndTheCapLineOnlyAfterA)
{
    auto redLines = [&] {
        const std::string text = harness.RecordingText(*sheet->GetWindow());
        std::size_t count = 0;
        for (std::size_t at = text.find("rgba(1,0,0,1)"); at != std::string::npos; at = text.find("rgba(1,0,0,1)", at + 1))
            ++count;
        return count;
    };
    AnswerPanel("A.exp");
    OpenNamed();
    EXPECT_EQ(redLines(), 1u);
    AnswerPanel("");
    sheet->SetUnichar('B', true); // the panel is cancelled: no design, nothing drawn
    EXPECT_EQ(redLines(), 0u);
    EXPECT_EQ(sheet->PreviewInfo().at("width"), "");
    AnswerPanel("B.exp");
    sheet->ClickLoad();
    EXPECT_EQ(redLines(), 2u);
}

// The manager opens the sheet for a new font; closing it right after loading "A" waits
// for that save, so the font is on disk when the sheet has gone.
TEST_F(ImportSheetTest, TheManagerWaitsForTheLastSaveWhenItsSheetCloses)
{
    auto manager = Foundation::Make<FontManager>();
    parent->BeginSheet(manager->GetWindow(), [](long) {});
    // Nothing listed: editing says so.
    AnswerAlert(1000);
    manager->OnEditImportedFont();
    harness.RunUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{kFontManagerSystemFont}));

    manager->OnImportExternalFont();
    auto window = manager->GetWindow()->AttachedSheet();
    ASSERT_TRUE(window);
    auto owner = std::dynamic_pointer_cast<ImportPurchasedFontsSheet>(window->GetWindowController());
    ASSERT_TRUE(owner);
    AnswerPanel("A.exp");
    owner->OnFontNamePicked("Quick");
    harness.RunUntilIdle();
    ASSERT_EQ(owner->SheetStage(), 2);
    owner->ClickClose();
    EXPECT_TRUE(fs::exists(dir.path("usr/MyFonts/Quick.efnt")));
    EXPECT_FALSE(manager->GetWindow()->AttachedSheet());

    // Built this way, it opens again for editing: "A" current, drops taken; its saves
    // give one font-edited notice and owe the announcement.
    manager->InitialiseFontsWithSelection("");
    ASSERT_EQ(manager->GetSelectedFontName(), "Quick");
    std::vector<std::string> notices;
    manager->NtfyFontIsEdited().AddObserver([&](std::string uuid) { notices.push_back(uuid); });
    manager->OnEditImportedFont();
    auto editWindow = manager->GetWindow()->AttachedSheet();
    ASSERT_TRUE(editWindow);
    auto editor = std::dynamic_pointer_cast<ImportPurchasedFontsSheet>(editWindow->GetWindowController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->SheetStage(), 2);
    EXPECT_EQ(editor->Unichar(), kImportFontsCharA);
    EXPECT_TRUE(editor->RespondsTo(Foundation::Sel("fileWasDropped:")));
    EXPECT_GT(editor->GetController().GetEmbroideryForCharacter(kImportFontsCharA)->GetStitchCount(), 0u);
    editor->FileWasDropped(dir.path("B.exp"), 'B');
    editor->ClickClose();
    harness.RunUntilIdle();
    EXPECT_TRUE(notices.empty());
    harness.Advance(1.6);
    harness.RunUntilIdle();
    EXPECT_EQ(notices, (std::vector<std::string>{manager->GetSelectedFontUUID()}));
    EXPECT_TRUE(manager->NeedsSendFontsChangedNotification());
    manager->GetWindow()->Close();
}

} // namespace
