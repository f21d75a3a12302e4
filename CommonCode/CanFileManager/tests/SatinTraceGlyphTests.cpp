// Satin traces of glyphs drawn with the platform's 2-D drawing: their skeletons against
// scikit-image's, and their objects stitched by the real generators.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/SatinTrace/QuickSatin.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/tests/GlyphBitmap.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ObjectTypes;

using GlyphBitmap::DrawGlyph;
using GlyphBitmap::Glyph;

// Both limits are in pixels and inclusive. The tight one bounds the one-way distance from the
// tracer's skeleton to the reference, the loose one the Hausdorff distance, which also counts the
// reference pixels that lie far from the tracer's.
constexpr double kSkeletonReach = 2.0;
constexpr double kApexReach = 6.0;

// Writes the text form the script reads: a line with width and height, then one line of 0 and 1
// digits per row. Any non-zero value becomes 1, so glyph pixels and skeleton flags come out alike.
// The vector must hold width times height values, row by row.
void WriteBits(const std::string& path, int32_t width, int32_t height, const std::vector<int32_t>& bits)
{
    std::ofstream out(path);
    out << width << ' ' << height << '\n';
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            out << (bits[size_t(y) * size_t(width) + size_t(x)] ? '1' : '0');
        out << '\n';
    }
}

// Only reads the object's stitch buffer, so CreateStitches must have run on the object first, as
// the stitching test does.
std::vector<PointI> Needles(const ShapeListObjects::MyObject& o)
{
    std::vector<PointI> out;
    auto b = o.GetStitchBuffer();
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back(s->pt);
    return out;
}

} // namespace

// Works in two passes: the loop writes a bitmap and a skeleton file for each text, then a single
// Python run measures all pairs and its output is read back in the same order.
TEST(SatinTraceGlyphs, SkeletonsMatchScikitImage)
{
    if (!QorTest::Python::HaveModules({"skimage", "scipy"}))
        GTEST_SKIP() << "python3-skimage is not installed";
    // Must live until the script has run, because the script gets paths into this folder and opens
    // them after the loop has ended.
    const QorTest::TempFolder folder("satin-skeleton");
    const auto& dir = folder.path();
    const std::vector<std::string> texts = {"O", "L", "T", "H", "A", "k", "8", "x", "R"};
    std::string arguments;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Glyph g = DrawGlyph(texts[i]);
        ASSERT_GT(g.width, 0);
        const PointI seed = g.FirstInk();
        ASSERT_GE(seed.x, 0) << texts[i];

        CQuickSatin tracer;
        // Selects the satin-line type, which gets the longer thinning limit: SatinTraceTests.cpp
        // expects 60 against 9 for a bitmap 395 wide.
        tracer.SetBorderParams(4, 20, 0, 15);
        tracer.SetInput({g.width, g.height}, seed);
        ASSERT_TRUE(tracer.InitBWMap(g.pixels.data()));
        // The map has a margin around the bitmap, so bitmap coordinates are shifted before they
        // are used on it.
        tracer.CopyUnprocessedPath(seed.x + CQuickSatin::kMargin, seed.y + CQuickSatin::kMargin);
        tracer.ProcessForGoodThinning();
        // False means that thinning did not settle within its limit, and an unfinished skeleton is
        // not worth comparing.
        ASSERT_TRUE(tracer.ProcessSThin()) << texts[i];
        std::vector<int32_t> skeleton(g.pixels.size(), 0);
        // Copies the skeleton back without the margin, so that both files have the same size and
        // pixel positions can be compared directly.
        for (int32_t y = 0; y < g.height; ++y)
            for (int32_t x = 0; x < g.width; ++x)
                skeleton[size_t(y) * size_t(g.width) + size_t(x)] =
                    tracer.IsInk(x + CQuickSatin::kMargin, y + CQuickSatin::kMargin) ? 1 : 0;

        const std::string bitmapPath = (dir / ("bitmap" + std::to_string(i) + ".txt")).string();
        const std::string skeletonPath = (dir / ("skeleton" + std::to_string(i) + ".txt")).string();
        WriteBits(bitmapPath, g.width, g.height, g.pixels);
        WriteBits(skeletonPath, g.width, g.height, skeleton);
        // The quotes keep a path with spaces in one argument. Bitmap and skeleton alternate, in
        // the order of the texts.
        arguments += " '" + bitmapPath + "' '" + skeletonPath + "'";
    }
    const auto [status, result] = QorTest::Python::RunFile(std::string(QOR_TEST_DATA_DIR) + "/satin_skeleton.py", arguments);
    ASSERT_EQ(status, 0) << result;

    std::istringstream in(result);
    for (const std::string& text : texts) {
        // Seven values belong to each text. The stream check below stops the test if the output is
        // too short, before stale numbers are compared.
        int ourEnds = -1, ourJunctions = -1, theirEnds = -1, theirJunctions = -1;
        double hausdorff = -1, oursToTheirs = -1, theirsToOurs = -1;
        in >> ourEnds >> ourJunctions >> theirEnds >> theirJunctions >> hausdorff >> oursToTheirs >> theirsToOurs;
        ASSERT_FALSE(in.fail()) << result;
        EXPECT_EQ(ourEnds, theirEnds) << text;
        EXPECT_EQ(ourJunctions, theirJunctions) << text;
        // Every pixel of ours lies within 2 of theirs. Theirs reaches farther: the clean
        // step takes the tips' last pixel and the acute-angle step cuts into sharp
        // apexes (A, x), so their tips and apexes lie up to a few pixels beyond ours.
        EXPECT_LE(oursToTheirs, kSkeletonReach) << text;
        EXPECT_LE(hausdorff, kApexReach) << text;
    }
}

TEST(SatinTraceGlyphs, TracedGlyphsStitchOnTheirInk)
{
    // Needle points may lie this far from ink: the curve fitting's error for lines; for
    // satin edges, which overshoot the stroke where the centre line turns sharply, half
    // the satin's width.
    constexpr int32_t kLineReach = 2;
    constexpr int32_t kSatinWidth = 8;
    constexpr int32_t kSatinReach = kSatinWidth / 2;
    for (const char* text : {"R", "k", "8"}) {
        const Glyph g = DrawGlyph(text);
        const PointI seed = g.FirstInk();
        ASSERT_GE(seed.x, 0);
        for (auto f : {SatinTrace::DoubleTrace, SatinTrace::QuadrupleTrace, SatinTrace::SatinLineTrace}) {
            CShapeList list;
            // The colour stitch at the seed gives the list a last point, which the trace takes as
            // its start and end because neither is set here.
            list.push_back(std::make_shared<ShapeListObjects::SColourStitch>(seed));
            SatinTrace::CSatinTrace trace;
            trace.function = f;
            trace.satinWidth = kSatinWidth;
            trace.stitchLength = 12;
            ASSERT_TRUE(trace.CreateTrace(g.pixels.data(), {g.width, g.height}, seed, list, false)) << text << f;
            auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
            // Counted so that the distance check cannot pass merely because no needle points were
            // made.
            size_t needles = 0;
            std::set<ObjectTypes> kinds;
            bool first = true;
            const int32_t reach = f == SatinTrace::SatinLineTrace ? kSatinReach : kLineReach;
            for (const auto& entry : list.entries()) {
                if (first) {
                    first = false; // the colour change
                    continue;
                }
                kinds.insert(entry->object->ObjectName());
                // Fills the stitch buffer that Needles reads on the next line.
                entry->object->CreateStitches(*ctx);
                for (const PointI& p : Needles(*entry->object)) {
                    ++needles;
                    EXPECT_LE(g.DistanceToInk(p, reach), double(reach)) << text << " " << f << " " << p;
                }
            }
            EXPECT_GT(needles, 20u) << text << f;
            // The content object differs from the function's name for the quadruple trace: it is a
            // triple stitch. Running lines may occur beside it, so the test asks only that the
            // expected kind is present.
            const ObjectTypes content = f == SatinTrace::DoubleTrace      ? ObjectTypes::DoubleStitch
                                        : f == SatinTrace::QuadrupleTrace ? ObjectTypes::TripleStitch
                                                                          : ObjectTypes::SatinLine;
            EXPECT_TRUE(kinds.count(content)) << text << f;
        }
    }
}
