// The font viewer under the desktop backend on Qt's offscreen platform: the window's
// grab equals the headless picture pixel for pixel.
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace QorPlatform;

constexpr double kWait = 10; // seconds

// Decodes a picture file into four bytes per pixel, row by row, so pixel (x, y) starts at 4 * (y *
// width + x). If decoding fails the result is empty and the sizes keep the values the caller gave
// them.
std::vector<uint8_t> Samples(const std::string& path, int32_t& width, int32_t& height)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    const auto rep = Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    if (!rep)
        return {};
    width = rep->PixelsWide();
    height = rep->PixelsHigh();
    std::vector<uint8_t> samples;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t s[4];
            rep->GetSamples8(x, y, s);
            samples.insert(samples.end(), s, s + 4);
        }
    return samples;
}

// Two fonts of one category, each with a preview of its own colour.
void WriteFonts(const QorTest::ScratchFolder& dir)
{
    // The number picks the preview colour: F-1 gets (200, 0, 40) and F-2 gets (0, 160, 40), both
    // opaque, so a pixel shows which font it belongs to.
    for (const auto& [uuid, colour] : {std::pair<std::string, int>{"F-1", 0}, {"F-2", 1}}) {
        const std::string path = dir.path("sys/Script/" + uuid + ".efnt");
        fs::create_directories(fs::path(path).parent_path());
        QorSoftware::CFontDatabase db;
        ASSERT_TRUE(db.CreateFontDatabase(QorSoftware::Utf8ToUtf16(path)));
        // The font files hold no glyphs; the colours looked for later come from the PNG previews
        // alone.
        ASSERT_TRUE(db.FlushChanges());
        db.CloseFontDatabase();
        auto rep = Graphics::BitmapImageRep::Create(40, 20, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
        // Tightly packed RGBA rows.
        for (int i = 0; i < 40 * 20; ++i) {
            const uint8_t s[4] = {uint8_t(colour ? 0 : 200), uint8_t(colour ? 160 : 0), 40, 255};
            std::copy(s, s + 4, rep->BitmapData() + 4 * i);
        }
        const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
        dir.write("sys/Script/" + uuid + ".png", std::string(png.begin(), png.end()));
        dir.write("sys/Script/" + uuid + ".qorres",
                  QorTest::Descriptor("font", uuid, "Font " + uuid, {{"font", uuid + ".efnt"}, {"preview", uuid + ".png"}}));
    }
}

} // namespace

// Shows the same viewer twice, first in the headless harness and then in an offscreen Qt session,
// and compares the two saved pictures. Each run has its own block, so its viewer and session are
// destroyed before the application is reset for the next.
TEST(FontViewerDesktop, TheOffscreenGrabEqualsTheHeadlessPicture)
{
    QorTest::ScratchFolder dir;
    WriteFonts(dir);
    // Stays in force for both runs, so both viewers read the same fonts.
    QorTest::InstallSettings({{"SysFontsRootFolder", dir.wpath("sys")}, {"UsrFontsRootFolder", dir.wpath("usr")}});
    const std::string headlessPng = dir.path("headless.png"), grabPng = dir.path("grab.png");
    {
        AppKit::Headless::Harness harness;
        auto viewer = Foundation::Make<QorFontViewer>("F-2");
        viewer->ShowWindow();
        // Lets pending work finish first, so that the snapshot shows the settled window.
        harness.RunUntilIdle();
        ASSERT_EQ(viewer->GalleryView()->SectionsForEmptyState().size(), 1u);
        ASSERT_TRUE(harness.WriteSnapshotPng(*viewer->GetWindow(), headlessPng));
        viewer->GetWindow()->Close();
        // The main run loop is shared by both runs; timers left over from this viewer could
        // otherwise fire during the next one.
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();
    {
        AppKit::QtBackend::OffscreenSession session;
        auto viewer = Foundation::Make<QorFontViewer>("F-2");
        viewer->ShowWindow();
        auto window = viewer->GetWindow();
        // The grab has to wait until the window is really exposed; failing to get there in time
        // ends the test.
        ASSERT_TRUE(session.ProcessUntil([&] { return AppKit::QtBackend::IsWindowExposed(*window); }, kWait));
        // The condition is never true, so this simply processes events for half a second, and its
        // result is not checked.
        session.ProcessUntil([] { return false; }, 0.5);
        ASSERT_TRUE(AppKit::QtBackend::WriteWindowGrabPng(*window, grabPng));
        window->Close();
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    AppKit::Application::ResetForTesting();
    QorTest::InstallSettings({});

    int32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const auto headless = Samples(headlessPng, w1, h1);
    const auto grab = Samples(grabPng, w2, h2);
    // Two empty results would count as having no differing pixels, so the headless picture must be
    // present before comparing.
    ASSERT_FALSE(headless.empty());
    // The previews show.
    size_t previewPixels = 0;
    // Counts pixels of exactly F-1's colour. Its preview has 40 * 20 = 800 pixels, and more than
    // 100 of them must be visible, which rules out two equal but blank windows.
    for (size_t i = 0; i + 4 <= headless.size(); i += 4)
        previewPixels += headless[i] == 200 && headless[i + 1] == 0 && headless[i + 2] == 40;
    EXPECT_GT(previewPixels, 100u);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    size_t differing = 0;
    // The shorter length keeps both iterators in range. Pictures of different size, or a grab that
    // could not be decoded and left its size at 0, are caught by the width and height checks
    // above.
    for (size_t i = 0; i < std::min(headless.size(), grab.size()); i += 4)
        differing += !std::equal(headless.begin() + long(i), headless.begin() + long(i) + 4, grab.begin() + long(i));
    EXPECT_EQ(differing, 0u);
}
