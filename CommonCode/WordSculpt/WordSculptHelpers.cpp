/*
 * Supplies sample words and sample outlines for word sculpts, along with a few polygon and file
 * helpers. One sample starts as an embedded PNG that is decoded, thresholded to a black-and-white
 * map and traced into polygons; the others come from stored Bézier points that are centred and
 * scaled. Traced shapes keep the outer border at index 0 with holes after it, and the bounding
 * helper depends on that order.
 */
#include "WordSculpt/WordSculptHelpers.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/FileSystem.h"
#include "Graphics/BWMapStorage.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Maths/BorderTracer.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/AtomicFile.h"
#include "WordSculpt/SampleShapeData.h"

#include <algorithm>
#include <iterator>

namespace QorSoftware::Lettering::Helpers {

using Maths::RoundHalfAwayFromZero;

namespace {

// The PNG code of a design background record.
constexpr uint8_t kPngImageFormat = 1;

} // namespace

std::vector<std::wstring> GetSampleTexts()
{
    return {L"life", L"liquid", L"expert", L"cititzen", L"submarine"};
}

// Pixels are split at a threshold of 0.5. The result is null when the decoded bytes do not load as
// a PNG.
std::unique_ptr<Graphics::BWMap> GetBWMapFromPngBase64String(const std::string& base64Png)
{
    Archivers::MemoryStreamRW stream(Data::base64_decode(base64Png));
    Graphics::CColourMap32bit picture;
    if (!Graphics::LoadFromPng(picture, stream))
        return nullptr;
    return std::make_unique<Graphics::BWMap>(Graphics::MakeBWMapByThresholding(picture, 0.5f));
}

// Empty when the map has no area or no outer border is found. The points are copied out because
// the tracer lives only as long as this call.
std::vector<Polygon> ExtractShapeData(const Graphics::BWMap& map)
{
    std::vector<int> pixels;
    int width = 0, height = 0;
    map.ExtractBitmapData(pixels, width, height);
    if (width <= 0 || height <= 0)
        return {};
    Maths::CBorderTracer tracer;
    tracer.m_size = {width, height};
    // The tracer is given a bare pointer, so the pixel vector must outlive it.
    tracer.m_image = pixels.data();
    tracer.m_reduceToControlPoints = false;
    tracer.CreateBorderPoints();
    const auto* outer = tracer.GetBorderPoints();
    if (outer == nullptr || outer->numPoints <= 0)
        return {};
    std::vector<Polygon> polygons;
    polygons.emplace_back(outer->points, outer->points + outer->numPoints);
    if (tracer.GetFirstHole())
        while (const auto* hole = tracer.GetNextHole())
            polygons.emplace_back(hole->points, hole->points + hole->numPoints);
    return polygons;
}

// Moves the centre of the outer border to (100, 100): a box from 20 to 120 has its centre at 70
// and shifts by 30. Holes get the same shift, which keeps them in place within the border.
std::vector<Polygon> GetSampleShapeData()
{
    const auto map = GetBWMapFromPngBase64String(Content_Webdings_Y_PNG);
    if (!map)
        return {};
    auto polygons = ExtractShapeData(*map);
    if (polygons.empty())
        return polygons;
    const RectI box = Maths::GetBoundingRectangle(polygons[0].data(), int(polygons[0].size()));
    const int32_t dx = 100 - (box.left + box.right) / 2;
    const int32_t dy = 100 - (box.top + box.bottom) / 2;
    if (dx != 0 || dy != 0)
        for (auto& polygon : polygons)
            for (auto& p : polygon)
                p = {p.x + dx, p.y + dy};
    return polygons;
}

// Scales about the centre of the box, which therefore stays put apart from rounding. Fitting a 200
// x 100 box into 100 x 100 gives factors 0.5 and 1; with proportions kept the smaller one serves
// both axes and the result is 100 x 50.
void scalePolygonToGivenSize(Polygon& polygon, SizeI size, bool keepProportions)
{
    if (polygon.empty())
        return;
    const RectI box = Maths::GetBoundingRectangle(polygon.data(), int(polygon.size()));
    // Widened to 64 bits because the difference of two 32-bit edges can overflow.
    const int64_t w = int64_t(box.right) - box.left, h = int64_t(box.bottom) - box.top;
    if (size.width == w && size.height == h)
        return;
    // An axis without extent cannot be scaled to a size; it keeps its factor of one.
    float sx = w != 0 ? float(size.width) / float(w) : 1.0f;
    float sy = h != 0 ? float(size.height) / float(h) : 1.0f;
    if (keepProportions) {
        const float s = w == 0 ? sy : h == 0 ? sx : std::min(sx, sy);
        sx = sy = s;
    }
    const float cx = float((double(box.left) + box.right) * 0.5);
    const float cy = float((double(box.top) + box.bottom) * 0.5);
    for (auto& p : polygon)
        p = {RoundHalfAwayFromZero(double((float(p.x) - cx) * sx + cx)),
             RoundHalfAwayFromZero(double((float(p.y) - cy) * sy + cy))};
}

// Any other type yields one empty contour, not an empty list, so callers must check the points
// themselves. The points are centred on the origin before scaling, as scaling keeps the centre
// where it is.
std::vector<PointsAndTypes> GetSampleShapeData_Bezier(SampleShapeType type, SizeI size)
{
    PointsAndTypes pair;
    if (type == BullHead) {
        pair.first.assign(std::begin(ptTriples_BullHead), std::end(ptTriples_BullHead));
        pair.second.assign(std::begin(type_BullHead), std::end(type_BullHead));
    } else if (type == Rooster) {
        pair.first.assign(std::begin(ptTriples_Rooster), std::end(ptTriples_Rooster));
        pair.second.assign(std::begin(type_Rooster), std::end(type_Rooster));
    }
    if (!pair.first.empty()) {
        const RectI box = Maths::GetBoundingRectangle(pair.first.data(), int(pair.first.size()));
        const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        for (auto& p : pair.first)
            p = {p.x - cx, p.y - cy};
        scalePolygonToGivenSize(pair.first, size, true);
    }
    return {std::move(pair)};
}

// Measures the first polygon only, which is the outer border in traced shapes; holes lie inside
// it.
RectI getShapeBounding(const std::vector<Polygon>& polygons)
{
    if (polygons.empty())
        return Maths::kEmptyBoundingRectangle;
    return Maths::GetBoundingRectangle(polygons[0].data(), int(polygons[0].size()));
}

// Returns false without touching the file unless the record is marked as PNG. The image bytes are
// written just as stored, with no new encoding.
bool SaveQh4PngBackgroundImage(const std::wstring& path, const libQh4::Background& background)
{
    if (background.ImageFormat != kPngImageFormat)
        return false;
    return QorPlatform::Foundation::WriteFileAtomically(WidePathToUtf8(path), background.ImageData);
}

} // namespace QorSoftware::Lettering::Helpers
