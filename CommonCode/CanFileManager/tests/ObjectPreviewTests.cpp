/*
 * Builds small designs and shapes in memory, draws them with VODToImage or DrawShapesToImage, and
 * checks the pixels, the picture size or the absence of a picture. A design passes through a
 * DrawingContext, which turns each object into shapes and carries the current colour from one
 * object to the next, so the order of the objects matters. The shapes are then measured and scaled
 * to fit the requested size. Other tests feed the file and memory forms with truncated, altered,
 * oversized or non-regular input, and compare the bounds calculation with a plain measurement of
 * each curve.
 */
#include "CanFileManager/Drawing/DrawingContext.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/PlatformImageBridge.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

using namespace ShapeListObjects;
using namespace QorSoftware::CanFileManager::Drawing;
using QorSoftware::Graphics::CColourMap32bit;

namespace {

QorSoftware::ColourData Colour(uint32_t rgb)
{
    QorSoftware::ColourData c;
    c.colours[0] = rgb;
    return c;
}

// The corners run top left, top right, bottom right, bottom left, with no repeat of the first
// point at the end.
std::unique_ptr<SFillStitch> RectFill(int x, int y, int w, int h)
{
    const std::vector<PointI> pts = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const std::vector<ECurvePointType> types(4, ECurvePointType::CornerPoint);
    return std::make_unique<SFillStitch>(pts.data(), types.data(), 4);
}

// A running stitch without points is passed in both cases; hasLine is what decides whether the
// area gets an outline in the picture.
std::shared_ptr<SArea> RectArea(int x, int y, int w, int h, bool hasLine = true)
{
    return std::make_shared<SArea>(RectFill(x, y, w, h), true, std::make_unique<SRunningStitch>(), hasLine);
}

std::shared_ptr<SRunningStitch> Line()
{
    const PointI pts[3] = {{0, 0}, {500, 0}, {500, 500}};
    const ECurvePointType types[3] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                      ECurvePointType::CornerPoint};
    return std::make_shared<SRunningStitch>(pts, types, 3);
}

// The image must not be null, because it is dereferenced here; callers assert that first. A failed
// conversion is recorded but does not stop the test, so the map is returned either way.
std::unique_ptr<CColourMap32bit> Pixels(const std::shared_ptr<QorPlatform::Graphics::Image>& image)
{
    auto out = std::make_unique<CColourMap32bit>();
    EXPECT_TRUE(QorSoftware::Graphics::NSImageToCM32LimitSize(*image, *out, 0, 1 << 20));
    return out;
}

// 0xAABBGGRR words; x from the left, y from the top.
uint32_t At(const CColourMap32bit& m, int x, int y) { return m.GetData()[size_t(y) * size_t(m.GetSize().width) + size_t(x)]; }

// Writes the list at the current schema version with empty hoop and text data, giving the bytes
// that the file and memory tests start from.
std::vector<uint8_t> SaveBytes(const CShapeList& list)
{
    QorSoftware::Archivers::MemoryStreamRW out;
    Save(list, out, HoopInfo{}, TextFieldMap{}, nullptr, {}, {}, SchemaWriteVersion::Current);
    return out.GetBytes();
}

// The process id in the name keeps test processes that run side by side from overwriting each
// other's files. Within one process the same name gives the same path.
std::filesystem::path TempPath(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string("qor-preview-") + std::to_string(getpid()) + name);
}

// Points go rung by rung, the left rail before the right. Only the length of pts is passed on, so
// types must hold at least as many entries.
std::unique_ptr<SContinuousSatinLike> Column(std::vector<PointI> pts, std::vector<ECurvePointType> types)
{
    auto column = std::make_unique<SContinuousSatin>();
    column->SetSatinPoints(pts.data(), types.data(), int32_t(pts.size()));
    return std::make_unique<SContinuousSatinLike>(std::move(column));
}

} // namespace

TEST(ObjectPreview, RunningLinesGiveNoPicture)
{
    CShapeList design;
    design.push_back(std::shared_ptr<MyObject>(Line()));
    EXPECT_EQ(VODToImage(design, 64, 64), nullptr);
}

TEST(ObjectPreview, AreasTakeTheColourOfTheLastChangeHalfFilledAndOutlined)
{
    CShapeList design;
    design.push_back(std::shared_ptr<MyObject>(RectArea(0, 0, 1000, 1000, false))); // before any change: blue
    // The change has to stand between the two areas: the first is drawn in the starting colour,
    // the second in this one. In a word of the form 0xAABBGGRR, 0x0000FF is pure red.
    design.push_back(std::make_shared<SColourStitch>(PointI{0, 0}, Colour(0x0000FF)));
    design.push_back(std::shared_ptr<MyObject>(RectArea(2000, 0, 1000, 1000)));
    auto image = VODToImage(design, 103, 103);
    ASSERT_TRUE(image);
    const auto pixels = Pixels(image);
    const CColourMap32bit& px = *pixels;
    ASSERT_GE(px.GetSize().width, 99);
    const int h = px.GetSize().height;
    // The design is 3000 units wide and 1000 high, so the width sets the scale: 100 / 3004 gives
    // about 33 pixels for 1000 units. Column 16 therefore falls in the middle of the left square,
    // and 16 from the right edge in the middle of the right one.
    const uint32_t blue = At(px, 16, h / 2), red = At(px, px.GetSize().width - 16, h / 2);
    EXPECT_NEAR(int(blue >> 24), 128, 2);
    EXPECT_EQ(blue & 0xFFFF, 0u);
    EXPECT_NEAR(int(red >> 24), 128, 2);
    EXPECT_EQ(red & 0xFFFF00, 0u);
    // The red area's outline is solid; the blue one has none.
    uint32_t rim = 0;
    // Alpha is the top byte of the word, so the largest word is the most opaque pixel. Three
    // columns are searched because rounding and antialiasing can shift the line by a pixel.
    for (int x = px.GetSize().width - 3; x < px.GetSize().width; ++x)
        rim = std::max(rim, At(px, x, h / 2));
    EXPECT_GE(rim >> 24, 0xE8u); // a one-pixel line, antialiased
    EXPECT_GE(rim & 0xFF, 0xE8u);
    EXPECT_LT(At(px, 0, h / 2) >> 24, 0xF0u);
}

TEST(ObjectPreview, ShapesOfAreasAndColumns)
{
    DrawingContext context;
    auto area = RectArea(0, 0, 100, 100);
    area->hasColourForLine = true;
    QorSoftware::Qh4::CEmbThread green;
    green.colours = {{0x00FF00, 1}};
    area->SetColourForLine(green);
    area->hasColourForLine = true;
    const auto shapes = context.GetDrawShapes(*area);
    ASSERT_TRUE(shapes);
    ASSERT_EQ(shapes->size(), 2u);
    EXPECT_EQ((*shapes)[0]->kind, DrawShapes::Fill);
    EXPECT_EQ((*shapes)[0]->colour, kFirstPreviewColour);
    EXPECT_EQ((*shapes)[1]->kind, DrawShapes::Outline);
    EXPECT_EQ((*shapes)[1]->colour, 0x00FF00u);
    // A colour change has nothing to draw, yet it returns an empty list and not null, and leaves
    // its colour in the context for the objects that follow.
    SColourStitch change(PointI{0, 0}, Colour(0x123456));
    EXPECT_TRUE(context.GetDrawShapes(change)->empty());
    EXPECT_EQ(context.colour.colours[0], 0x123456u);

    // A Bezier column of one segment a rail: an outline of 13 points and one rung.
    const ECurvePointType H = ECurvePointType::BezierHandle, C = ECurvePointType::BezierCorner;
    // Each rung takes six points here: handle, corner, handle for the left rail, then the same for
    // the right. The expected 13 points are 1 + 3 * 4, a start point and three more for each of
    // four cubic segments.
    auto bezier = Column({{-5, 0}, {0, 0}, {5, 0}, {-5, 50}, {0, 50}, {5, 50}, {95, 0}, {100, 0}, {105, 0}, {95, 50},
                          {100, 50}, {105, 50}},
                         {H, C, H, H, C, H, H, C, H, H, C, H});
    const auto columnShapes = context.GetDrawShapes(*bezier);
    ASSERT_EQ(columnShapes->size(), 2u);
    EXPECT_EQ((*columnShapes)[0]->polygons[0].size(), 13u);
    EXPECT_EQ((*columnShapes)[1]->polygons[0].size(), 13u);
    EXPECT_EQ((*columnShapes)[1]->kind, DrawShapes::Outline);
    // Two corner pairs: 10 outline points and no rung.
    const ECurvePointType K = ECurvePointType::CornerPoint;
    // Without handles a rung is just a left and a right point. The 10 points are 1 + 3 * 3, so
    // three cubic segments.
    auto plain = Column({{0, 0}, {0, 50}, {100, 0}, {100, 50}}, {K, K, K, K});
    const auto plainShapes = context.GetDrawShapes(*plain);
    ASSERT_EQ(plainShapes->size(), 1u);
    EXPECT_EQ((*plainShapes)[0]->polygons[0].size(), 10u);
}

TEST(ObjectPreview, PictureFitsTheShapesAndIsCropped)
{
    auto shape = std::make_shared<DrawShapes>();
    shape->kind = DrawShapes::Outline;
    // A cubic whose control points coincide with its ends is a straight line, so the bounds are
    // exactly 2000 by 500. The width is the tighter fit: 97 / 2004 is about 0.048, against about
    // 0.113 for 57 / 504.
    shape->polygons = {{{0, 0}, {0, 0}, {2000, 500}, {2000, 500}}};
    auto wide = DrawShapesToImage({shape}, 100, 60);
    ASSERT_TRUE(wide);
    // s = min(57 / 504, 97 / 2004): the drawing is 97 pixels across and 24 high.
    EXPECT_NEAR(wide->Size().width, 97, 2);
    EXPECT_NEAR(wide->Size().height, 25, 2);

    // A polygon of five points is drawn but does not bound.
    auto five = std::make_shared<DrawShapes>();
    // Only polygons of 1 + 3k points are measured. Five points leave a remainder, (5 - 1) % 3 = 1,
    // so this shape alone has no bounds and gives no picture, until the four-point polygon added
    // below supplies them.
    five->polygons = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-500, -500}}};
    EXPECT_EQ(DrawShapesToImage({five}, 32, 32), nullptr);
    auto bounded = std::make_shared<DrawShapes>(*five);
    bounded->polygons.push_back({{0, 0}, {0, 0}, {10, 10}, {10, 10}});
    EXPECT_TRUE(DrawShapesToImage({bounded}, 32, 32));

    // Sizes and extreme coordinates.
    auto extreme = std::make_shared<DrawShapes>();
    // The span from INT32_MIN + 1 to INT32_MAX is 2^32 - 2, more than a 32-bit int can hold. The
    // picture itself is not checked, just that the call comes back.
    extreme->polygons = {{{INT32_MIN + 1, INT32_MIN + 1}, {INT32_MAX, INT32_MIN + 1}, {INT32_MAX, INT32_MAX}, {INT32_MIN + 1, INT32_MAX}}};
    extreme->kind = DrawShapes::Outline;
    EXPECT_NO_FATAL_FAILURE(DrawShapesToImage({extreme}, 16, 16));
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {1 << 30, 1 << 30}})
        EXPECT_EQ(DrawShapesToImage({shape}, w, h), nullptr) << w << " x " << h;
}

TEST(ObjectPreview, FilesThatAreNotDesignsGiveNoPicture)
{
    CShapeList design;
    design.push_back(std::make_shared<SColourStitch>(PointI{0, 0}, Colour(0x00FF00)));
    design.push_back(std::shared_ptr<MyObject>(RectArea(0, 0, 300, 200)));
    const std::vector<uint8_t> bytes = SaveBytes(design);
    const auto path = TempPath(".vod");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the file is read back. Opening it also truncates, so nothing remains of a longer earlier
    // content.
    auto write = [&](const std::vector<uint8_t>& b) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    write(bytes);
    EXPECT_TRUE(VODToImage(path, 64, 64));
    // Cut after every byte: a picture or none, never a crash.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Starts with an empty file and ends one byte short of the whole design.
        write(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        (void)VODToImage(path, 16, 16);
    }
    std::vector<uint8_t> badMagic = bytes;
    badMagic[0] ^= 0xFF;
    write(badMagic);
    EXPECT_EQ(VODToImage(path, 64, 64), nullptr);
    std::filesystem::remove(path);
    EXPECT_EQ(VODToImage(path, 64, 64), nullptr); // missing

    // A FIFO and a sparse file over the cap answer at once, unread.
    const auto fifo = TempPath(".fifo");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here, so the kind of file has to be settled before an ordinary read.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VODToImage(fifo, 64, 64), nullptr);
    std::filesystem::remove(fifo);
    const auto sparse = TempPath(".big");
    {
        // The file starts with the bytes of a design that loads, so its size is what gets it
        // refused.
        std::ofstream(sparse, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // One byte over the cap, the smallest size that must be refused. The added part reads as zeros
    // and needs no large write here.
    std::filesystem::resize_file(sparse, kMaxPreviewFileBytes + 1);
    EXPECT_EQ(VODToImage(sparse, 64, 64), nullptr);
    std::filesystem::remove(sparse);
    EXPECT_EQ(VODToImage(std::filesystem::temp_directory_path(), 64, 64), nullptr); // a folder
    // Covers the FIFO, the file over the cap and the folder; the truncation loop ran before the
    // clock was started.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(ObjectPreview, ShortOutlinesAndManyObjectsDrawSafely)
{
    CShapeList design;
    // Outlines of no, one and two points enclose nothing. The empty one passes null pointers with
    // a count of 0. Each must still give a shape list, if perhaps an empty one.
    for (int n : {0, 1, 2}) {
        std::vector<PointI> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back(PointI{i * 100, i * 50});
        const std::vector<ECurvePointType> types(size_t(n), ECurvePointType::CornerPoint);
        design.push_back(std::make_shared<SArea>(
            std::make_unique<SFillStitch>(pts.empty() ? nullptr : pts.data(), types.empty() ? nullptr : types.data(), n),
            true, std::make_unique<SRunningStitch>(), true));
    }
    DrawingContext context;
    for (const auto& entry : design.entries())
        EXPECT_TRUE(context.GetDrawShapes(*entry->object));
    (void)VODToImage(design, 32, 32);

    // 65,536 objects through the file form: the picture of the one area among them.
    CShapeList many;
    // 65,535 stops and one area make 65,536 objects, one more than a 16-bit count can hold.
    for (int i = 0; i < 65535; ++i)
        many.push_back(std::make_shared<SStopStitch>(PointI{i, 0}));
    many.push_back(std::shared_ptr<MyObject>(RectArea(0, 0, 100, 100)));
    const std::vector<uint8_t> bytes = SaveBytes(many);
    EXPECT_TRUE(VODToImage(bytes.data(), bytes.size(), 16, 16));
    EXPECT_EQ(VODToImage(nullptr, 5, 16, 16), nullptr);
}

// Segments whose control points lie inside the bounds skip the measure: the bounds are
// those of measuring every segment, for small, large, negative and float-rounded
// coordinates (curves that bulge past their ends included).
TEST(ObjectPreview, BoundsOfTheShapesAreThoseOfMeasuringEverySegment)
{
    using namespace QorSoftware::CanFileManager::Drawing;
    // The fixed seed repeats the same run, so the range and trial printed on a failure are enough
    // to find the case again.
    std::mt19937 random(17);
    // A float holds every integer up to 2^24 but not 2^24 + 1, so the ranges lie below, close to,
    // at and far above the point where coordinates start to round.
    const int32_t ranges[] = {50, 3000, 1 << 20, (1 << 24) - 7, 1 << 24, 1 << 28};
    for (const int32_t range : ranges) {
        for (int trial = 0; trial < 60; ++trial) {
            std::uniform_int_distribution<int32_t> coordinate(-range, range);
            // Centre and offset each reach at most half the range, so a coordinate stays within
            // the range: at most 2^28, inside the starting bounds of about 2^29 used below.
            const int32_t cx = coordinate(random) / 2, cy = coordinate(random) / 2;
            std::uniform_int_distribution<int32_t> offset(-range / 2, range / 2);
            DrawShapesList shapes;
            for (int s = 0; s < 3; ++s) {
                auto shape = std::make_shared<DrawShapes>();
                for (int p = 0; p < 2; ++p) {
                    std::vector<PointI> polygon;
                    const int segments = 1 + int(random() % 40);
                    for (int k = 0; k < 1 + 3 * segments; ++k)
                        polygon.push_back(PointI{cx + offset(random), cy + offset(random)});
                    shape->polygons.push_back(std::move(polygon));
                }
                shape->polygons.push_back({PointI{1, 2}, PointI{3, 4}}); // not 1 + 3k points: skipped
                shapes.push_back(std::move(shape));
            }
            // Starts inside out, with left and top at 2^29 - 1 and right and bottom at -2^29, so
            // the first measured curve replaces all four sides.
            CommonTypes::RectI expected{536870911, 536870911, -536870912, -536870912};
            // The reference result: each segment is measured without a shortcut. Neighbours share
            // an end point, hence the step of 3; seven points give segments at k = 0 and k = 3.
            for (const auto& shape : shapes)
                for (const auto& polygon : shape->polygons)
                    if (polygon.size() >= 4 && (polygon.size() - 1) % 3 == 0)
                        for (size_t k = 0; k + 3 < polygon.size(); k += 3)
                            QorSoftware::Maths::UpdateBoundsWithCubicBezier(&polygon[k], expected);
            CommonTypes::RectI bounds{536870911, 536870911, -536870912, -536870912};
            UpdatePreviewBounds(shapes, bounds);
            ASSERT_EQ(bounds.left, expected.left) << range << " " << trial;
            ASSERT_EQ(bounds.top, expected.top) << range << " " << trial;
            ASSERT_EQ(bounds.right, expected.right) << range << " " << trial;
            ASSERT_EQ(bounds.bottom, expected.bottom) << range << " " << trial;
        }
    }
}
