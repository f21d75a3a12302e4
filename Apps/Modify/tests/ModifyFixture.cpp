/*
 * Starts the stitch editor headless for a test and gives tests ways to compare stitches and read a
 * window's pixels. The constructor resets state shared by the whole process, Launch hands the
 * files to the application and runs it until idle, and Docs and Doc then read the shared document
 * controller, so they have nothing to show before a launch. The destructor closes the documents
 * and resets again for the next test. TakeSnapshot writes a window as a PNG and reads it back;
 * Colours and Count both walk that picture through Each.
 */
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/Canvas2D.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Modify::Testing {

std::vector<QorSoftware::Qh4::CEmbStitch> AllStitches(const QorSoftware::Qh4::IEmbSubDesign& d)
{
    std::vector<QorSoftware::Qh4::CEmbStitch> out;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i)
        out.push_back(d.GetStitchAt(i));
    return out;
}

bool SamePoints(const std::vector<QorSoftware::Qh4::CEmbStitch>& a, const std::vector<QorSoftware::Qh4::CEmbStitch>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].pt == b[i].pt) || a[i].stitchType != b[i].stitchType)
            return false;
    return true;
}


using namespace QorPlatform;

ModifyTest::ModifyTest()
{
    // Each test builds a new fixture in the same process, so the static flag keeps the startup
    // steps to the first one.
    static bool started = false;
    if (!started) {
        RunStartupSteps();
        started = true;
    }
    DocumentController::ResetLaunchStateForTesting();
    QorSoftware::ObjC::ResetEmbellishmentWarningsForTesting();
}

ModifyTest::~ModifyTest()
{
    // The loop runs over a copy, since closing a document may take it off the controller's own
    // list.
    for (const auto& doc : std::vector(AppKit::DocumentController::Shared()->Documents()))
        doc->Close();
    harness.RunUntilIdle();
    DocumentController::ResetLaunchStateForTesting();
}

void ModifyTest::Launch(const std::vector<std::string>& files)
{
    auto app = AppKit::Application::Shared();
    app->SetArguments(files);
    delegate = PrepareModifyApplication(files);
    app->FinishLaunching();
    harness.RunUntilIdle();
}

std::vector<std::shared_ptr<Document>> ModifyTest::Docs()
{
    std::vector<std::shared_ptr<Document>> out;
    for (const auto& d : AppKit::DocumentController::Shared()->Documents())
        out.push_back(std::dynamic_pointer_cast<Document>(d));
    return out;
}

std::shared_ptr<Document> ModifyTest::Doc(size_t i)
{
    auto docs = Docs();
    return i < docs.size() ? docs[i] : nullptr;
}

std::string ModifyTest::Flower()
{
    const std::string path = Temp("Flower.qh4");
    std::error_code ec;
    std::filesystem::copy_file(QOR_SAMPLE_DESIGN, path, std::filesystem::copy_options::overwrite_existing, ec);
    return path;
}

bool WindowShowsColour(const QorPlatform::AppKit::Window& window, uint32_t rgb, int tolerance)
{
    // The wanted colour holds red in its low byte, the backing store holds blue there: 0x00FF0000
    // asks for blue and matches a pixel ending in 0000FF.
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    for (uint32_t p : window.BackingStore()) {
        const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance)
            return true;
    }
    return false;
}

std::optional<SnapshotPicture> TakeSnapshot(QorPlatform::AppKit::Headless::Harness& harness, QorPlatform::AppKit::Window& window,
                                            const std::string& path)
{
    if (!harness.WriteSnapshotPng(window, path))
        return std::nullopt;
    auto image = QorPlatform::Graphics::LoadPng(path);
    const auto content = window.ContentView()->Bounds().size;
    // The width test is written so that a not-a-number width fails too; it guards the division
    // below.
    if (!image || image->width <= 0 || image->height <= 0 || !(content.width > 0))
        return std::nullopt;
    SnapshotPicture shot;
    shot.scale = double(image->width) / content.width;
    // The picture's height, which holds the tool bar over the content where there is one.
    shot.contentHeight = image->height / shot.scale;
    shot.image = std::move(*image);
    return shot;
}

void SnapshotPicture::Each(const QorPlatform::AppKit::View* view, const std::function<void(uint32_t)>& visit) const
{
    int x0 = 0, y0 = 0, x1 = image.width, y1 = image.height;
    if (view) {
        // Window points have their origin at the bottom left; the picture's rows run from the top.
        const auto r = view->ConvertRectToView(view->VisibleRect(), nullptr);
        // Edges round inwards, so a pixel the view only partly covers is left out: at scale 2, a
        // view from 10.25 to 15.25 gives columns 21 to 29.
        x0 = std::max(0, int(std::ceil(r.origin.x * scale)));
        x1 = std::min(image.width, int((r.origin.x + r.size.width) * scale));
        y0 = std::max(0, int(std::ceil((contentHeight - r.origin.y - r.size.height) * scale)));
        y1 = std::min(image.height, int((contentHeight - r.origin.y) * scale));
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            visit(image.pixels[size_t(y) * size_t(image.width) + size_t(x)]);
}

std::set<uint32_t> SnapshotPicture::Colours(const QorPlatform::AppKit::View* view) const
{
    std::set<uint32_t> seen;
    Each(view, [&seen](uint32_t p) { seen.insert(p); });
    return seen;
}

size_t SnapshotPicture::Count(const QorPlatform::AppKit::View* view, const std::function<bool(int r, int g, int b)>& test) const
{
    size_t n = 0;
    Each(view, [&](uint32_t p) {
        const int a = int(p >> 24);
        // Undoes the premultiplied alpha: 64 at alpha 128 becomes 127. Alpha 0 would divide by
        // zero and reads as black, and a channel above its alpha is held at 255.
        const auto channel = [a](uint32_t v) { return a ? int(std::min<uint32_t>(255, v * 255 / uint32_t(a))) : 0; };
        n += test(channel(p & 0xFF), channel((p >> 8) & 0xFF), channel((p >> 16) & 0xFF));
    });
    return n;
}

} // namespace Modify::Testing
