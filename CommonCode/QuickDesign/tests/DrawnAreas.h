#pragma once
// Image areas drawn by the tests: a bitmap from a predicate over its pixels.
#include "CanFileManager/ShapeList.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::TestAreas {

inline std::shared_ptr<CImageArea> Drawn(int width, int height, const std::function<bool(int, int)>& set,
                                         PointI offset = {}, uint32_t colour = 0)
{
    auto area = std::make_shared<CImageArea>();
    area->bitmap = std::make_unique<Graphics::BWMap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (set(x, y)) {
                area->bitmap->SetPixel(x, y);
                if (area->pixelCount++ == 0)
                    area->startPixel = {x, y};
            }
    area->offset = offset;
    area->colourIndex = colour;
    return area;
}

inline std::shared_ptr<CImageArea> Rect(int width, int height, PointI offset = {}, uint32_t colour = 0)
{
    return Drawn(width, height, [](int, int) { return true; }, offset, colour);
}

// A ring: the rectangle less its inside, band pixels wide.
inline std::shared_ptr<CImageArea> Ring(int width, int height, int band, PointI offset = {})
{
    return Drawn(
        width, height,
        [=](int x, int y) { return x < band || y < band || x >= width - band || y >= height - band; }, offset);
}

// Every point of every object of the list but the auxiliary ones.
inline std::vector<PointI> AllPoints(ShapeListObjects::CShapeList& list)
{
    std::vector<PointI> points;
    list.AlterPoints([&](PointI& p) { points.push_back(p); }, true);
    return points;
}

// The geometry points of one object.
inline std::vector<PointI> PointsOf(ShapeListObjects::MyObject& object)
{
    std::vector<PointI> points;
    object.EnumPointData(
        [&](const std::string&, ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject*) {
            if (data.points && (data.flags & ShapeListObjects::EnumData::kFlagGeometry))
                points.insert(points.end(), data.points, data.points + data.count);
            return false;
        },
        "", ShapeListObjects::EnumPointParameters{});
    return points;
}

} // namespace QorSoftware::TestAreas
