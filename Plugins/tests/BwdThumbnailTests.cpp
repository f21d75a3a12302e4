/*
 * Checks the picture made for a drawing file, from saved bytes to pixels. One helper builds a
 * drawing in memory, another sends a file through the thumbnail request and records what the
 * callbacks deliver, and the tests compare that record with expected sizes, pixels and error
 * codes. Both tests install the program services before their first request.
 */
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Plugins/Previews/BwdThumbnail.h"
#include "Plugins/Previews/ThumbnailDispatch.h"
#include "SharedCode/ProgramSetup.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Previews;
using namespace QorSoftware::Services::Testing;

// The outline closes by repeating its first point, and all five points are marked as corners. The
// source holds a plain pointer to the local root, so saving has to finish before this function
// returns.
std::vector<std::uint8_t> BwdWithASquare()
{
    Brushwise::CRoot root;
    auto path = std::shared_ptr<Brushwise::CQorCurvePath>(Brushwise::MakeQorCurvePath());
    const std::vector<CommonTypes::PointF> pts{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const std::vector<int> corners(pts.size(), 1);
    path->AddCurve(pts.data(), corners.data(), pts.size());
    // Red sits in bits 16 to 23 here but in the lowest byte of the finished picture, which is
    // where the test looks for it.
    path->fill.color = 0xFFFF0000u;
    root.ChildAdd(path);
    Brushwise::SavePFFFSource source;
    source.root = &root;
    Archivers::MemoryStreamRW out;
    EXPECT_FALSE(Brushwise::SavePFFFV1(out, source));
    return out.Bytes();
}

// Both callbacks raise calls, so a single answer leaves it at 1. A code of 0 means success only
// together with that count.
struct BwdOutcome {
    int calls = 0;
    int code = 0;
    std::string description;
    SizeD context;
    std::shared_ptr<Graphics::CColourMap32bit> picture;
    std::shared_ptr<Graphics::CColourMap32bit> drawn;
};

BwdOutcome BwdRequest(const std::string& path, SizeD size)
{
    // The callbacks write into this local record, so they must have run by the time the request
    // returns.
    BwdOutcome o;
    LogThingNull log;
    HandleThumbnailRequest(
        path, size, {1, 1}, log,
        [&](SizeD context, DrawingFunction draw, std::shared_ptr<Graphics::CColourMap32bit> picture) {
            ++o.calls;
            o.context = context;
            o.picture = std::move(picture);
            o.drawn = std::make_shared<Graphics::CColourMap32bit>(std::uint32_t(context.width),
                                                                  std::uint32_t(context.height));
            // Cleared first, so that a visible pixel can only come from the draw function.
            o.drawn->Fill(0);
            EXPECT_TRUE(draw(*o.drawn));
        },
        [&](const skeinhubui1::ThumbnailError& e) {
            ++o.calls;
            o.code = e.code;
            o.description = e.description;
        });
    return o;
}

} // namespace

TEST(BwdThumbnails, ValidDrawingsArePicturedInTheirFillColours)
{
    Services::InstallProgramServices();
    TempFolder t;
    WriteBytes(t / "square.bwd", BwdWithASquare());
    const BwdOutcome o = BwdRequest(t / "square.bwd", {128, 96});
    ASSERT_EQ(o.calls, 1);
    ASSERT_EQ(o.code, 0) << o.description;
    ASSERT_TRUE(o.picture);
    EXPECT_EQ(o.picture->GetSize(), (CommonTypes::SizeI{128, 96}));
    // The square fitted in the middle, red; the margin transparent.
    const std::uint32_t centre = o.picture->GetData()[48 * 128 + 64];
    EXPECT_EQ(centre & 0xFFu, 0xFFu);
    EXPECT_EQ(centre >> 24, 0xFFu);
    // Row 48, column 2: a square at most 96 pixels high leaves at least 16 free columns on each
    // side of a picture 128 wide.
    EXPECT_EQ(o.picture->GetData()[48 * 128 + 2] >> 24, 0u);
    EXPECT_FALSE(o.drawn->IsFullyTransparent());
}

TEST(BwdThumbnails, SizesAreRoundedHalfAwayFromZeroAndFailuresCoded)
{
    EXPECT_EQ(bwd::RoundedPixels(127.5), 128);
    EXPECT_EQ(bwd::RoundedPixels(127.4), 127);
    EXPECT_EQ(bwd::RoundedPixels(-2.5), -3);
    EXPECT_EQ(bwd::RoundedPixels(0), 0);
    // A value too large for a pixel count gives 0.
    EXPECT_EQ(bwd::RoundedPixels(1e300), 0);
    Services::InstallProgramServices();
    TempFolder t;
    WriteBytes(t / "square.bwd", BwdWithASquare());
    const BwdOutcome o = BwdRequest(t / "square.bwd", {127.5, 127.4});
    ASSERT_TRUE(o.picture);
    EXPECT_EQ(o.picture->GetSize(), (CommonTypes::SizeI{128, 127}));
    // The context keeps the size as asked; only the picture's size is rounded.
    EXPECT_EQ(o.context.width, 127.5);
    EXPECT_EQ(o.context.height, 127.4);

    WriteBytes(t / "empty.bwd", {});
    const std::vector<std::uint8_t> whole = BwdWithASquare();
    WriteBytes(t / "cut.bwd", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
    for (const char* name : {"empty.bwd", "cut.bwd"}) {
        const BwdOutcome bad = BwdRequest(t / name, {64, 64});
        EXPECT_EQ(bad.calls, 1);
        EXPECT_EQ(bad.code, 40) << name;
    }
    // The file is good, so the code comes from the empty size alone.
    const BwdOutcome zero = BwdRequest(t / "square.bwd", {0, 0});
    EXPECT_EQ(zero.code, 40);
    const BwdOutcome missing = BwdRequest(t / "missing.bwd", {64, 64});
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.code, 11);
    std::filesystem::create_directory(t / "folder.bwd");
    EXPECT_EQ(BwdRequest(t / "folder.bwd", {64, 64}).code, 11);
}
