// The splitter reached from the Design menu: a design larger than the hoop opened, cut
// points moved and inserted, the overlap changed in the options sheet, then the split
// project assistant saves the sections, which the engine reads back.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Platform/Graphics/Canvas2D.h"
#include "Platform/Graphics/GraphicsContext.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Window.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SPASaveEmbroideryVC.h"
#include "SkeinhubUI1/SplitAssistants/SplitProjectAssistant/SplitProjectAssistant.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterAssistant.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterOptions.h"
#include "SkeinhubUI1/SplitAssistants/Splitter/QORSplitterView.h"
#include "StitchFormats/LoadSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace QorSoftware;
using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using CommonTypes::PointI;
namespace fs = std::filesystem;

namespace {

// Drives the splitter from the menu to saved files, then checks how an active split is painted
// over the grid. The first test follows one shared record: drags and clicks in the splitter view
// change its cuts, the options sheet rebuilds them, and the split project assistant takes over the
// edited cuts and writes one file per hooping. Order matters there, since the reset in the options
// sheet discards earlier edits and the section count is read after it. The second test needs no
// sheets: it compares counts of recorded drawing calls with and without a split.
class ModifySplitterTest : public Modify::Testing::ModifyTest {
protected:
    // The view's bounds share the design's unit, so the position is shifted to the view's centre
    // without scaling, and y is mirrored. In bounds of 1000 x 800 the design point (100, 50) lands
    // at (600, 350).
    static Foundation::Point ToView(const QORSplitterView& v, double x, double y)
    {
        const auto b = v.Bounds().size;
        return {x + b.width / 2, b.height / 2 - y};
    }
    // Takes design positions and converts both ends itself. It drains the event loop before
    // returning, because callers read the moved point from the record straight afterwards.
    void DragPoint(QORSplitterAssistant& a, PointI from, PointI to)
    {
        auto view = a.splitterView();
        harness.Drag(view, ToView(*view, from.x, from.y), ToView(*view, to.x, to.y), 4);
        harness.RunUntilIdle();
    }
};

} // namespace

TEST_F(ModifySplitterTest, SplitterFromTheDesignMenuSavesSectionsAlongTheEditedCuts)
{
    // 400 x 250 mm.
    const std::string path = Temp("Quilt.qh4");
    // Design units are tenths of a millimetre. Starting at (-2000, -1250) with a size of 4000 x
    // 2500 centres the design on the origin.
    ASSERT_TRUE(Services::Testing::WriteQh4(path, {Services::Testing::Blocks(2, {-2000, -1250}, 4000, 2500)}));
    Launch({path});
    auto doc = Docs().back();
    ASSERT_TRUE(doc && doc->WindowForSheet());

    // 1. Open the assistant; the record stays with the document.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Splitter…"));
    harness.RunUntilIdle();
    auto a = doc->splitterAssistant();
    ASSERT_TRUE(a);
    EXPECT_EQ(doc->WindowForSheet()->AttachedSheet(), a->GetWindow());
    {
        // What the user sees: the sheet's picture shows the layout (texture, hoops, design,
        // cut lines) in the splitter view, not one flat colour.
        const std::string png = Temp("splitter.png");
        ASSERT_TRUE(harness.WriteSnapshotPng(*a->GetWindow(), png));
        const auto image = QorPlatform::Graphics::LoadPng(png);
        ASSERT_TRUE(image && image->width > 0 && image->height > 0);
        auto view = a->splitterView();
        const auto inWindow = view->ConvertRectToView(view->VisibleRect(), nullptr);
        // Pixels per window point, so the sampling below also works on a high-density snapshot:
        // 1600 pixels across 800 points gives 2.
        const double scale = double(image->width) / a->GetWindow()->ContentView()->Bounds().size.width;
        const double height = a->GetWindow()->ContentView()->Bounds().size.height;
        std::set<uint32_t> seen;
        // Image rows count from the top but window y counts from the bottom, hence the flip. With
        // a content height of 600 and a view 400 high at y 100, the rows run from 100 to 500 at
        // scale 1. The inset of 2 keeps the neighbouring pixels out, and every third pixel is
        // enough to count colours.
        for (int y = int((height - inWindow.origin.y - inWindow.size.height) * scale) + 2;
             y < int((height - inWindow.origin.y) * scale) - 2; y += 3)
            for (int x = int(inWindow.origin.x * scale) + 2; x < int((inWindow.origin.x + inWindow.size.width) * scale) - 2; x += 3)
                if (x >= 0 && y >= 0 && x < image->width && y < image->height)
                    seen.insert(image->pixels[size_t(y) * size_t(image->width) + size_t(x)]);
        EXPECT_GT(seen.size(), 8u);
    }
    // This pointer is held to the end of the test. The edits below are read through it, and the
    // last check compares it with the document's record.
    auto record = doc->getSplitterData();
    ASSERT_TRUE(record && record->hoop);
    // More than one hooping is needed for a cut to exist at all; the next check relies on that.
    ASSERT_GT(record->multiHoops.Across() * record->multiHoops.Down(), 1);
    ASSERT_GE(record->cuts.Count(), 1);
    // A copy, so the positions from before the drag survive it. Three points are required because
    // index 1 has to be an inner point with a neighbour at index 2.
    const auto straight = record->cuts.Cut(0).Points();
    ASSERT_GE(straight.size(), 3u);
    // Moves the inner point 6 mm sideways and keeps its y. The check asks for a change, not for
    // the exact distance.
    DragPoint(*a, straight[1], {straight[1].x + 60, straight[1].y});
    EXPECT_NE(record->cuts.Cut(0).Points()[1], straight[1]);
    // Switches the view to inserting, so the next click adds a point instead of picking one. The
    // tool stays on until selectPointAction is called further down.
    a->addPointAction(nullptr);
    const auto moved = record->cuts.Cut(0).Points();
    // The click has to fall on the line between two points. Integer division may shift it by less
    // than one unit: x values of 60 and 1 give 30.
    const PointI half{(moved[1].x + moved[2].x) / 2, (moved[1].y + moved[2].y) / 2};
    harness.ClickAt(a->splitterView(), ToView(*a->splitterView(), half.x, half.y));
    harness.RunUntilIdle();
    EXPECT_EQ(record->cuts.Cut(0).Points().size(), moved.size() + 1);

    // 2. The options sheet: a 260 x 200 mm hoop and a smaller overlap; the reset question
    // (and the orientation question, when it comes) answered with the first button.
    harness.Click(a->m_optionsButton);
    harness.RunUntilIdle();
    auto options = a->m_options;
    ASSERT_TRUE(options);
    std::vector<std::string> questions;
    // Keeps the question texts in the order asked, so the last one can be checked after the sheet
    // has closed.
    const auto answer = [&](ModalRequest& r) {
        questions.push_back(r.alert ? r.alert->MessageText() : "");
        return long(kAlertFirstButtonReturn);
    };
    // The answer is queued before the click, because a modal question would otherwise find nobody
    // to answer it.
    harness.AnswerModal(answer);
    harness.Click(options->m_changeHoopButton);
    harness.RunUntilIdle();
    auto picker = options->hoopPicker();
    ASSERT_TRUE(picker);
    picker->setEnterSize(true);
    picker->setHoopWidth(260);
    picker->setHoopHeight(200);
    picker->clickOK(nullptr);
    harness.RunUntilIdle();
    ASSERT_TRUE(options->getCurrentHoop());
    // The overlap is in millimetres here, while the record stores tenths. A best value of 35
    // becomes 25, and one of 15 is held at 10.
    const float bestOverlap = options->overlap();
    options->m_overlapClicker->SetDoubleValue(std::max(bestOverlap - 10, 10.0f));
    // The action is called by hand after the value is set, so that the sheet takes over the new
    // number.
    options->clickerAction(options->m_overlapClicker);
    // If the hoop change asked about orientation, that used up the queued answer and the reset
    // question needs another. If not, the first answer is still waiting and a second would be left
    // over for a later modal.
    if (harness.PendingAnswers() == 0)
        harness.AnswerModal(answer);
    harness.Click(options->m_OKButton);
    harness.RunUntilIdle();
    ASSERT_FALSE(questions.empty());
    // Only the last question is compared, since the orientation question may or may not have come
    // before it.
    EXPECT_EQ(questions.back(), QORSplitterOptions::kResetQuestion);
    EXPECT_FALSE(a->m_options);
    EXPECT_EQ(record->hoop->hoopId(), Hoops::kEnterSizeHoopId);
    const int across = record->multiHoops.Across(), down = record->multiHoops.Down();
    // 400 x 250 mm over 260 x 200 mm hoopings: more than one, the hooping the picked hoop.
    EXPECT_GT(across * down, 1);
    const auto picked = record->hoop->hoopSize();
    EXPECT_EQ(record->multiHoops.Hoop(), (CommonTypes::SizeI{int(picked.width), int(picked.height)}));
    // The longer side is tested because the hoop may have been turned, which swaps width and
    // height.
    EXPECT_EQ(std::max(picked.width, picked.height), 2600);
    // The reset has thrown away both the moved and the inserted point.
    EXPECT_FALSE(a->hasChangedPoints());
    // Millimetres to tenths: an overlap of 25 is stored as 250.
    EXPECT_EQ(record->multiHoops.Overlap(), int(std::max(bestOverlap - 10, 10.0f) * 10));
    // Bent again after the reset, then OK.
    a->selectPointAction(nullptr);
    const auto reset = record->cuts.Cut(0).Points();
    DragPoint(*a, reset[1], {reset[1].x - 80, reset[1].y});
    // A copy of the cuts as they stand before OK, to compare with what the next assistant
    // receives.
    const auto edited = record->cuts;
    harness.Click(a->m_OKButton);
    harness.RunUntilIdle();
    auto spa = a->splitProjectAssistant();
    ASSERT_TRUE(spa);
    const auto& handed = spa->model()->advancedSettings();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->m_cuts.Cut(0).Points(), edited.Cut(0).Points());

    // 3. The save page writes the numbered sections.
    auto sheet = spa->GetWindow();
    auto savePage = std::dynamic_pointer_cast<SPASaveEmbroideryVC>(spa->currentPage());
    ASSERT_TRUE(savePage);
    harness.Click(harness.ViewWithIdentifier(*sheet, "exportBtn"));
    harness.RunUntilIdle();
    auto exportSheet = sheet->AttachedSheet();
    ASSERT_TRUE(exportSheet);
    auto popup = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*exportSheet, "formatPopup"));
    ASSERT_TRUE(popup && popup->SelectItemWithTag(ExportEmbroideryOSX::eVp3));
    // The selection is pushed through the binding as well, so the sheet's own format value follows
    // the popup before the export reads it.
    PushBindingValue(*popup, "selectedTag", Foundation::Value(int64_t(ExportEmbroideryOSX::eVp3)));
    popup->SendAction();
    harness.RunUntilIdle();
    // The save panel gets the base name from which the section names are formed; a request of
    // another kind is answered with its first button.
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.kind == ModalRequest::Kind::SavePanel) {
            r.panel->SetURLs({Temp("Quilt.vp3")});
            return long(kModalResponseOK);
        }
        return long(kAlertFirstButtonReturn);
    });
    harness.Click(harness.ViewWithIdentifier(*exportSheet, "okButton"));
    harness.RunUntilIdle();
    EXPECT_TRUE(savePage->hasBeenExported());
    // Uses the grid read after the options sheet closed, not the one the assistant opened with.
    const int sections = across * down;
    const auto hooping = record->multiHoops.Hoop();
    for (int i = 1; i <= sections; ++i) {
        // The literal 0 gives Quilt_01 to Quilt_09, so this spelling serves up to nine sections.
        const std::string name = Temp("Quilt_0" + std::to_string(i) + ".vp3");
        SCOPED_TRACE(name);
        StitchFormats::DesignList back;
        StitchFormats::DesignInfo info;
        ASSERT_TRUE(StitchFormats::Load(fs::path(name).wstring(), back, 0, info).Succeeded());
        ASSERT_FALSE(back.empty());
        EXPECT_GT(back[0]->GetStitchCount(), 10u);
        // Each section sits in its own hooping.
        const auto r = back[0]->GetDesignRectangle();
        // Sections are stored around their own centre, so each side may reach half the hooping
        // plus 1 mm. For a width of 2600 the left edge may go to -1310.
        EXPECT_GE(r.left, -hooping.width / 2 - 10);
        EXPECT_LE(r.right, hooping.width / 2 + 10);
        EXPECT_GE(r.top, -hooping.height / 2 - 10);
        EXPECT_LE(r.bottom, hooping.height / 2 + 10);
    }
    // One number past the last must be missing: with four sections, Quilt_05 may not exist.
    EXPECT_FALSE(fs::exists(Temp("Quilt_0" + std::to_string(sections + 1) + ".vp3")));

    // The sheets end; the document keeps the split and marks itself changed.
    sheet->SheetParent()->EndSheet(sheet, 0);
    harness.RunUntilIdle();
    a->dismissAction(nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->splitterAssistant());
    EXPECT_TRUE(doc->IsDocumentEdited());
    EXPECT_TRUE(record->splitActive);
    // The same object, not an equal one: the document never swapped its record during the split.
    EXPECT_EQ(doc->getSplitterData(), record);
}

TEST_F(ModifySplitterTest, TheActiveSplitIsDrawnOverTheGrid)
{
    Launch({});
    auto doc = Docs().back();
    ASSERT_TRUE(doc && doc->allTools());
    doc->setGridState(5);
    // The grid tool is expected first in the drawing order. If another tool moves there, the cast
    // yields null and the test stops at the next line.
    auto grid = std::dynamic_pointer_cast<Modify::DrawGridTool>(doc->allTools()->drawTools()[0]);
    ASSERT_TRUE(grid);
    std::vector<uint32_t> pixels(64 * 64);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 64, 64, 1);
    // Calls are only recorded, so the test compares how many there are and does not depend on
    // pixels.
    context->SetRecordOnly(true);
    // The recording is cleared first, so each result covers a single drawing and two results can
    // be subtracted.
    const auto drawn = [&] {
        context->ClearRecording();
        grid->drawRect({{-500, -500}, {1000, 1000}}, Modify::kLayerGrid, *context);
        return context->Recording().size();
    };
    // The baseline is taken before the document has any split.
    const size_t gridOnly = drawn();

    // Two hoopings with one straight cut, as the assistant sets them up.
    auto record = std::make_shared<SplitAssistants::CSplitterProperties>();
    record->setHoop(QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000));
    auto assistant = Foundation::Make<QORSplitterAssistant>();
    assistant->setSplitterProperties(record);
    // Two hoopings across and one down leave a single border between them, so Cut(0) is the whole
    // set.
    assistant->setupCutsAcross(2, 1, 200, 1);
    doc->setSplitterData(record);
    const size_t points = record->cuts.Cut(0).Points().size();
    // The band, the cut, a fill and a stroke per handle, and the border.
    EXPECT_EQ(drawn(), gridOnly + 1 + 1 + 2 * points + 1);
    // The record stays attached to the document; the flag alone has to hide the overlay.
    record->splitActive = false;
    EXPECT_EQ(drawn(), gridOnly);
}
