// Printing a fabric sheet from the selection sheet: the tile's real size (72 points per
// inch, a quick colour's texture included, never under 10 mm), the job handed to the
// print panel and saved as one A4 page, and nothing printed without a picture.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AplqSelPrintView.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include "Graphics/OSX/ImageIO.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace QorPlatform;
using AppKit::ModalRequest;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::AppliqueType;
namespace fs = std::filesystem;

// Makes a plain opaque picture. The expected tile sizes follow from its pixel dimensions, so the
// colour plays no part.
AppliqueSelectionModel::Bytes Png(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> pixels(size_t(w) * h, 0xFF336699u);
    auto bytes = QorSoftware::Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
        w, h, reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, false, {});
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// Holds what each printing test needs: a parent window for the sheets and a folder for the PDFs.
// Tests call Show first and then Print with the controller it returns.
class FabricSheetPrinting : public AppKit::Headless::HeadlessTest {
protected:
    FabricSheetPrinting()
    {
        // A defaults domain of its own keeps settings saved by these tests apart from those of
        // others.
        AppKit::Application::Shared()->SetDefaultsDomain("com.skeinhub.applique-printing-test");
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 900, 700));
        parent->MakeKeyAndOrderFront();
        folder = fs::temp_directory_path() / ("qor-fabric-sheet-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    ~FabricSheetPrinting() override
    {
        // Timers started by the sheets are stopped before the folder goes, so none is left on the
        // shared run loop for the next test.
        Foundation::RunLoop::Main().InvalidateAllTimers();
        fs::remove_all(folder);
    }
    std::shared_ptr<AppliqueSelectionWC> Show(const AppliqueData& record)
    {
        auto wc = Foundation::Make<AppliqueSelectionWC>(record);
        parent->BeginSheet(wc->GetWindow(), [](long) {});
        // Lets the delayed preview happen before the caller goes on, so that the sheet is in its
        // settled state.
        harness.Advance(AppliqueSelectionModel::kPreviewDelay);
        return wc;
    }
    // Prints through the panel into a PDF; the panel's request as it came.
    std::string Print(const std::shared_ptr<AppliqueSelectionWC>& wc, bool* asked = nullptr)
    {
        const std::string pdf = (folder / "sheet.pdf").string();
        // The references stay valid because the panel is answered during PrintSheet or
        // RunUntilIdle, both before this function returns. The path is captured by value.
        harness.AnswerModal([&, pdf](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
            const uint32_t shown = AppKit::kPrintPanelShowsPaperSize | AppKit::kPrintPanelShowsOrientation;
            // Masking first means that both options must be present, while other options of the
            // panel are left open.
            EXPECT_EQ(r.printPanel->Options() & shown, shown);
            if (asked)
                *asked = true;
            r.printPanel->GetPrintInfo()->SetDisposition(AppKit::JobDisposition::Save);
            r.printPanel->GetPrintInfo()->SetSavePath(pdf);
            return long(AppKit::kModalResponseOK);
        });
        wc->PrintSheet(nullptr);
        // Runs the pending work to its end, so the PDF can be looked at as soon as Print returns.
        harness.RunUntilIdle();
        return pdf;
    }
    std::shared_ptr<AppKit::Window> parent;
    fs::path folder;
};

TEST_F(FabricSheetPrinting, TilesHaveTheirRealSizeAndNeverUnder10mm)
{
    const AppliqueData none = AppliqueSelectionModel::NewAppliqueData();
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.fabricUUID = "F-300";
    fabric.imageData = Png(300, 200);
    AppliqueData tiny = fabric;
    tiny.renderingSize = {3, 2}; // asked for 0.3 mm: held at 10 mm
    AppliqueData sized = fabric;
    sized.renderingSize = {400, 250};
    // The job holds whole tenths of a millimetre, rounded to the nearest: 1058.33 gives 1058,
    // 705.56 gives 706, and the texture's 451.56 gives 452.
    const struct {
        const char* name;
        AppliqueData record;
        int32_t w, h;
    } rows[] = {{"fabric at 72 ppi", fabric, 1058, 706},
                {"quick colour", none, 452, 452}, // its 128-pixel texture
                {"tiny override", tiny, 100, 100},
                {"override", sized, 400, 250}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Opening an unknown fabric raises an alert, so the answer is queued before Show. First
        // button plus one is the second button.
        if (row.record.type == AppliqueType::FabricApplique)
            harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn + 1)); // an unknown fabric: not added
        auto wc = Show(row.record);
        // Proves that the alert did come up and used its answer. A leftover one would be taken by
        // the print panel instead.
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        wc->SetPrintSheetFlipPicture(true);
        bool asked = false;
        Print(wc, &asked);
        EXPECT_TRUE(asked);
        ASSERT_NE(wc->PrintJob(), nullptr);
        const auto& params = wc->PrintJob()->params;
        EXPECT_EQ(params.tileWidth, row.w);
        EXPECT_EQ(params.tileHeight, row.h);
        EXPECT_TRUE(params.flip);
        ASSERT_NE(params.pixels, nullptr);
        // Four bytes per pixel with no padding between rows; the print view relies on exactly this
        // length.
        EXPECT_EQ(params.pixels->size(), size_t(params.width) * size_t(params.height) * 4);
        // The view refers to its job through a raw pointer, so the job has to live as long as the
        // view draws from it.
        EXPECT_EQ(wc->PrintJob()->printView->printStuff, wc->PrintJob().get());
        // Ends this row's sheet before the next one is begun on the same parent.
        wc->PressCancel(nullptr);
    }
}

TEST_F(FabricSheetPrinting, TheSheetIsOneA4PageAndNothingIsPrintedWithoutAPicture)
{
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.imageData = Png(300, 200);
    harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn + 1));
    auto wc = Show(fabric);
    const std::string pdf = Print(wc);
    ASSERT_TRUE(fs::exists(pdf));
    // The page details need a tool that may not be installed; the check that the file exists runs
    // either way.
    if (QorTest::HaveTool("pdfinfo")) {
        const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "'").output;
        const auto pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        // The label "Pages:" is six characters long, and stoi skips the spaces that follow it.
        EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1);
        // A4 is 210 by 297 mm: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 = 841.89 points.
        EXPECT_NE(info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info;
    }
    wc->PressCancel(nullptr);

    // A cut-out and a picture kind without a picture print nothing and ask nothing.
    AppliqueData cut;
    cut.type = AppliqueType::CutOutApplique;
    AppliqueData picture;
    picture.type = AppliqueType::PictureApplique;
    // Just the first four bytes of a PNG signature: the record has image data, but no picture can
    // be decoded from it.
    picture.imageData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0x89, 'P', 'N', 'G'});
    for (const auto& record : {cut, picture}) {
        auto quiet = Show(record);
        // No answer is queued for a panel here, because none may be raised; the job staying null
        // shows that printing stopped before one was made.
        quiet->PrintSheet(nullptr);
        harness.RunUntilIdle();
        EXPECT_EQ(quiet->PrintJob(), nullptr);
        quiet->PressCancel(nullptr);
    }
}

TEST(AplqSelPrintView, APixelBufferOfTheWrongSizePrintsAnEmptyPage)
{
    auto view = Foundation::Make<AplqSelPrintView>();
    EXPECT_EQ(view->Frame().size.width, 700);
    PrintStuff job;
    // A 4 by 4 picture needs 4 * 4 * 4 = 64 bytes and gets 10, so drawing by the stated size would
    // read past the end of the buffer.
    job.params.pixels = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>(10, 0xFF));
    job.params.width = 4;
    job.params.height = 4;
    job.params.tileWidth = job.params.tileHeight = 100;
    view->printStuff = &job;
    int64_t first = 0, count = 0;
    // Asking for the page range also fits the view to the paper: its width is 700 before the call
    // and the paper's width after it.
    EXPECT_TRUE(view->KnowsPageRange(first, count));
    EXPECT_EQ(first, 1);
    // Bad pixels may give one empty page or none, but not more than one.
    EXPECT_LE(count, 1);
    EXPECT_EQ(view->Frame().size.width, AppKit::PrintInfo::Shared()->PaperSize().width);
}

} // namespace
