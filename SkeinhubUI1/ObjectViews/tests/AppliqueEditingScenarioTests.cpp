// A user's way through the object edit sheets: a single stitch's length edited over a
// parent window; an appliqué piece's material and margin chosen in the fabric sheet;
// and that material printed mirrored as a fabric sheet, checked with poppler's tools.
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintInfo.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/SimpleStitchViews.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AplqSelPrintView.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace QorPlatform::AppKit;
using namespace ShapeListObjects;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
namespace fs = std::filesystem;

// Rendered at 10 pixels a millimetre.
constexpr int kDpi = 254;

// One byte a pixel, row after row from the top. The default value, with width 0, stands for a page
// that could not be read. The accessor checks no bounds, so callers must stay within the page.
struct Grey {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A binary PGM as pdftoppm -gray writes it.
Grey ReadPgm(const std::string& path)
{
    Grey g;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    // Takes the single whitespace character after the largest value. Left in the stream, it would
    // become the first pixel and shift the whole picture by one.
    in.get();
    // Anything but an 8-bit binary PGM gives the empty result. The limit of 10000 a side is
    // checked before the buffer is allocated, which keeps it to 100 million bytes at most.
    if (magic != "P5" || g.width <= 0 || g.height <= 0 || maxValue != 255 || g.width > 10000 || g.height > 10000)
        return {};
    g.pixels.resize(size_t(g.width) * size_t(g.height));
    in.read(reinterpret_cast<char*>(g.pixels.data()), std::streamsize(g.pixels.size()));
    // A file shorter than its header promises makes the read fail, which also gives the empty
    // result.
    return in ? g : Grey{};
}

// The shift (pixels) within [lo, hi] at which a run of the row or column repeats best.
int Period(const Grey& g, int x0, int y0, bool across, int length, int lo, int hi)
{
    // The sum of absolute differences between the run and its shifted copy is smallest where the
    // pattern repeats. The page must reach at least length + hi pixels beyond the start, 440 for a
    // length of 300 and shifts up to 140.
    int best = lo;
    double bestDiff = 1e18;
    for (int s = lo; s <= hi; ++s) {
        double diff = 0;
        for (int i = 0; i < length; ++i) {
            const int a = across ? g.at(x0 + i, y0) : g.at(x0, y0 + i);
            const int b = across ? g.at(x0 + i + s, y0) : g.at(x0, y0 + i + s);
            diff += std::abs(a - b);
        }
        // Strictly smaller, so the shortest of several equally good shifts wins.
        if (diff < bestDiff) {
            bestDiff = diff;
            best = s;
        }
    }
    return best;
}

// Grey levels of the material picture sampled onto one printed tile of side n pixels.
std::vector<double> TileOfPicture(const QorPlatform::Graphics::Image& picture, int n, bool mirrored)
{
    // Needs a picture with at least one representation; if the first is not a bitmap, the list
    // returned is empty.
    auto rep = std::dynamic_pointer_cast<QorPlatform::Graphics::BitmapImageRep>(picture.Representations().front());
    std::vector<double> out;
    if (!rep)
        return out;
    const int w = int(rep->PixelsWide()), h = int(rep->PixelsHigh());
    const std::vector<uint32_t> argb = rep->ToPremultipliedARGB32(); // opaque: straight values
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Takes the nearest picture pixel by integer division. With a picture 200 wide and n =
            // 96, x = 48 gives 48 * 200 / 96 = 100, or 99 when mirrored.
            int px = (x * w) / n, py = (y * h) / n;
            if (mirrored)
                px = w - 1 - px;
            const uint32_t c = argb[size_t(py) * size_t(w) + size_t(px)];
            // The usual luma weights for red, green and blue, which bring the colour picture to
            // grey levels comparable with the grey page.
            out.push_back(0.299 * double((c >> 16) & 0xFF) + 0.587 * double((c >> 8) & 0xFF) + 0.114 * double(c & 0xFF));
        }
    return out;
}

// Pearson correlation, from -1 to 1. It ignores overall brightness and contrast: {1, 2, 3} against
// {10, 20, 30} gives 1. The second list must be at least as long as the first.
double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(a.size());
    mb /= double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    // A flat list has no variance, so 0 is returned in place of a division by zero.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Gives the scenario a parent window for the sheets, a scratch folder for the printed file and the
// C locale for field texts, and takes the timers, the folder and the locale back at the end.
class AppliqueEditingScenario : public Headless::HeadlessTest {
protected:
    AppliqueEditingScenario()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        Application::Shared()->SetDefaultsDomain("com.skeinhub.applique-scenario-test");
        parent = Make<Window>(MakeRect(50, 50, 900, 700));
        parent->MakeKeyAndOrderFront();
        // The process id in the name keeps test programs running at the same time out of each
        // other's files.
        folder = fs::temp_directory_path() / ("qor-applique-scenario-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    ~AppliqueEditingScenario() override
    {
        QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
        fs::remove_all(folder);
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    // Replaces the field's whole text by selecting it all and typing over it. Return is not
    // pressed, so the text is still being edited afterwards and the sheet's OK has to commit it. A
    // failed assertion here leaves this helper, not the test.
    void Enter(const std::shared_ptr<Window>& window, const std::shared_ptr<TextField>& field, const std::string& text)
    {
        ASSERT_TRUE(window->MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
    }
    std::string m_locale;
    std::shared_ptr<Window> parent;
    fs::path folder;
};

TEST_F(AppliqueEditingScenario, EditAStitchThenAnAppliquePieceAndPrintItsFabricSheet)
{
    // A single stitch: the sheet edits a copy; OK makes it the result.
    SNormalStitch stitch({0, 0}, {100, 0}, 60);
    auto sheet = Make<QorCanObjectEditController>();
    sheet->SetIsMetric(true);
    sheet->SetWindowForSheet(parent);
    // A list rather than one value, so that a second call of the end function would show up too.
    std::vector<long> codes;
    sheet->ShowCanObjViewsWithDidEndFunction([&](long c) { codes.push_back(c); }, &stitch);
    auto view = std::dynamic_pointer_cast<SingleStitchVC>(sheet->CanObjViewController());
    ASSERT_NE(view, nullptr);
    Enter(sheet->GetWindow(), view->stitchLengthTF.lock(), "3.2");
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "OK"));
    EXPECT_EQ(codes, std::vector<long>{kQorCanObjectEditOK});
    auto edited = std::dynamic_pointer_cast<const SNormalStitch>(sheet->ResultObject());
    ASSERT_NE(edited, nullptr);
    // Stitch lengths are stored in tenths of a millimetre: 3.2 mm becomes 32, while the caller's
    // own stitch keeps its 60.
    EXPECT_EQ(edited->stitchLength, 32);
    EXPECT_EQ(stitch.stitchLength, 60);

    // An appliqué piece with a margin of 1.5 mm and tiles of 10 mm.
    SAppliqueDrawing piece;
    piece.SetAplqType(AppliqueType::CutOutApplique);
    piece.SetAplqTileRenderSize({100, 100});
    piece.pieceMargin = 15;
    std::shared_ptr<SAppliqueDrawing> result;
    // Neither the OK nor the Cancel code, so a handler that was never called cannot pass for one
    // of them.
    long ended = -1;
    QorCanObjectEditController::ShowAppliqueDrawingSheetForObject(&piece, parent, [&](long code, const SAppliqueDrawing& d) {
        ended = code;
        // The handler only gets a reference to the drawing, so a clone is kept for the checks
        // after the call.
        result = std::dynamic_pointer_cast<SAppliqueDrawing>(std::shared_ptr<MyObject>(d.Clone()));
    });
    auto fabricWindow = parent->AttachedSheet();
    ASSERT_NE(fabricWindow, nullptr);
    auto fabric = std::dynamic_pointer_cast<AppliqueSelectionWC>(fabricWindow->Delegate());
    ASSERT_NE(fabric, nullptr);
    EXPECT_TRUE(fabric->HasAppliquePieceMarginControls());
    EXPECT_EQ(fabric->appliquePieceMargin_tf.lock()->StringValue(), "1.5 mm");

    // A quick colour with a texture, mirrored on the printed sheet.
    auto model = fabric->Model();
    model->SetSelectedAppliqueType(AppliqueSelectionModel::kQuickColor);
    model->SetSelectedQuickColor({180, 40, 60});
    model->SetSelectedQuickTexture(2);
    // The flip concerns the printed page. The picture taken from the model below stays unmirrored,
    // which is what lets the page be compared with it both ways.
    harness.Click(harness.ControlWithTitle(*fabricWindow, "Mirror"));
    EXPECT_TRUE(fabric->PrintSheetFlipPicture());
    harness.Advance(AppliqueSelectionModel::kPreviewDelay);
    EXPECT_TRUE(fabric->OkEnabled());

    const std::string pdf = (folder / "fabric.pdf").string();
    // The answer is queued before the click, because the print panel runs modally while the click
    // is being handled. It turns the job into a file at the test's own path.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::PrintPanel);
        r.printPanel->GetPrintInfo()->SetDisposition(JobDisposition::Save);
        r.printPanel->GetPrintInfo()->SetSavePath(pdf);
        return long(kModalResponseOK);
    });
    harness.Click(harness.ControlWithTitle(*fabricWindow, "Print Sheet..."));
    harness.RunUntilIdle();
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_NE(fabric->PrintJob(), nullptr);
    // The tile size comes from the piece and is untouched by the new colour and texture: 100
    // tenths, which is 10 mm.
    EXPECT_EQ(fabric->PrintJob()->params.tileWidth, 100);
    // Fetched while the sheet is still open, as the reference for the printed tile.
    const auto material = model->GetAppliqueNSImage();
    ASSERT_NE(material, nullptr);

    Enter(fabricWindow, fabric->appliquePieceMargin_tf.lock(), "2.25");
    harness.Click(harness.ControlWithTitle(*fabricWindow, "OK"));
    EXPECT_EQ(ended, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->pieceMargin, std::optional<int>(23)); // halves away from zero
    QorSoftware::Qh4::AppliqueData back;
    // The result is converted to the record type the selection works with, so the choice is
    // checked after the way there and back.
    Convert(*result, back);
    EXPECT_EQ(back.type, QorSoftware::Qh4::AppliqueType::QuickApplique);
    EXPECT_EQ(back.quickAppliqueColor, (QorSoftware::Qh4::AppliqueData::RGB{180, 40, 60}));
    EXPECT_EQ(uint8_t(back.quickAppliqueTexture), 2);
    // The caller's piece keeps its type and margin; the choice went into the copy alone.
    EXPECT_EQ(piece.GetAplqType(), AppliqueType::CutOutApplique);
    EXPECT_EQ(piece.pieceMargin, std::optional<int>(15));

    // Comes after the checks that need no outside tool, so those run on every machine. The skip
    // leaves the test at this point.
    if (!QorTest::HaveTool("pdfinfo") || !QorTest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const auto info = QorTest::RunCommand("pdfinfo '" + pdf + "'").output;
    const auto pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // The label is 6 characters long, and stoi passes over the blanks that follow it.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1);
    EXPECT_NE(info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info;
    const std::string prefix = (folder / "page").string();
    // With -singlefile the output is the prefix plus .pgm, without a page number, which is the
    // name read next.
    ASSERT_EQ(QorTest::RunCommand("pdftoppm -gray -r " + std::to_string(kDpi) + " -f 1 -l 1 -singlefile '" + pdf + "' '" +
                                  prefix + "'")
                  .status,
              0);
    const Grey page = ReadPgm(prefix + ".pgm");
    ASSERT_GT(page.width, 0);
    // The tiles start at the printable area's top-left corner (the print info's margins).
    const auto bounds = PrintInfo::Shared()->ImageableBounds();
    const auto paper = PrintInfo::Shared()->PaperSize();
    // Points become pixels by 254 / 72, so a margin of 72 points ends at pixel 254. Rounding up
    // and adding 2 starts the samples just inside the tile rather than on its edge.
    const int x0 = int(std::ceil(bounds.origin.x * kDpi / 72.0)) + 2;
    // The bounds count from the bottom of the paper and the picture's rows from the top, so the
    // top margin is what remains of the height above the printable area.
    const int y0 = int(std::ceil((paper.height - bounds.origin.y - bounds.size.height) * kDpi / 72.0)) + 2;
    // A tile measures 10 mm (100 pixels) within 0.2 mm, across and down.
    EXPECT_NEAR(Period(page, x0, y0 + 30, true, 300, 60, 140), 100, 2);
    // The column lies 30 pixels, or 3 mm, inside the tile. The run spans three tiles, and shifts
    // from 60 to 140 surround the expected 100 but leave out 0 and 200, which would match as well.
    EXPECT_NEAR(Period(page, x0 + 30, y0, false, 300, 60, 140), 100, 2);
    // The first tile is the preview's picture mirrored left to right.
    const int n = 96;
    // 96 pixels from a start 2 or 3 pixels inside stay within the first tile of 100. The picture
    // is spread over 96 as well, so the match is close but not exact.
    std::vector<double> printed;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            printed.push_back(page.at(x0 + x, y0 + y));
    const double mirrored = Correlation(printed, TileOfPicture(*material, n, true));
    const double straight = Correlation(printed, TileOfPicture(*material, n, false));
    EXPECT_GT(mirrored, 0.5);
    // A picture that is nearly symmetrical would correlate well both ways, so the mirrored match
    // must also beat the straight one clearly.
    EXPECT_GT(mirrored, straight + 0.1) << "mirrored " << mirrored << " straight " << straight;
}

} // namespace
