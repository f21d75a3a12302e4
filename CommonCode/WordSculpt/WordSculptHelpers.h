#pragma once
// Word sculpt helpers: sample words and outlines, a picture's outline and holes as
// polygons, polygon scaling, the bounding rectangle of a shape's outer outline, and
// saving a design background's PNG bytes.
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Graphics/BWMap.h"
#include "Qh4/IO/chunks/InfoRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Lettering::Helpers {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;
using Polygon = std::vector<PointI>;

enum SampleShapeType : int32_t {
    BullHead = 0,
    Rooster = 1,
};

using PointsAndTypes = std::pair<std::vector<PointI>, std::vector<ShapeListObjects::ECurvePointType>>;

std::vector<std::wstring> GetSampleTexts();

// Null when the text does not decode to a loadable PNG.
std::unique_ptr<Graphics::BWMap> GetBWMapFromPngBase64String(const std::string& base64Png);

// The outer border first, then the holes; empty when nothing long enough was traced.
std::vector<Polygon> ExtractShapeData(const Graphics::BWMap& map);

// The built-in heart's outline, its box centred on (100, 100).
std::vector<Polygon> GetSampleShapeData();

// Scaled about the bounding-box centre to the size (proportionally: to fit it). A
// polygon with no width or no height keeps that axis.
void scalePolygonToGivenSize(Polygon& polygon, SizeI size, bool keepProportions);

// One pair of points and types, centred on the origin and fitted to the size; a pair
// of empty lists for an unknown type.
std::vector<PointsAndTypes> GetSampleShapeData_Bezier(SampleShapeType type, SizeI size);

// The bounds of the first polygon (the outer outline); the empty bounds without one.
RectI getShapeBounding(const std::vector<Polygon>& polygons);

// Writes a PNG background's bytes through the save transaction. False when the
// background is not a PNG or the file could not be written (an old file then stays).
bool SaveQh4PngBackgroundImage(const std::wstring& path, const libQh4::Background& background);

} // namespace QorSoftware::Lettering::Helpers
