#pragma once
// Drawing a hoop: its outline, the corner marks and centre cross of its sewing field or
// of each part, its overlap areas and its parts, and a cache of recorded drawings.
#include "Databases/HoopCatalogue.h"
#include "Hoops/Graphics.h"

#include <vector>

namespace QorSoftware::Hoops {

// Every one answers true.
bool DrawMarkers(const Hoop& hoop, float width, float height, const DbDrawInfo& info, Drawing::IGraphics& g,
                 bool corners, bool centre);
bool DrawOverlaps(const Hoop& hoop, const DbDrawInfo& info, Drawing::IGraphics& g);
bool DrawMultiparts(const Hoop& hoop, const DbDrawInfo& info, Drawing::IGraphics& g);

// Drawings into the current context without a target rectangle are recorded once per
// hoop, size, orientation, types and pen width and replayed; the cache keeps the ten
// used last.
bool DrawHoopWithCaching(const IDatabase& db, const std::string& hoopId, float width, float height,
                         DrawTarget target, const std::vector<QORHoopDrawType>& types, const DbDrawInfo& info,
                         void* context, const FRect* rect, HoopOrientation orientation);

// The entries the drawing cache holds now.
std::size_t HoopDrawingCacheSize();

// The outline of the hoop as the catalogue's Draw gives it, onto the target: the
// graphic fitted into the rectangle, turned with orientation 1, stretched for the
// enter-size hoop.
bool DrawHoopOnto(const IDatabase& db, const std::string& hoopId, float width, float height, QORHoopDrawType type,
                  const DbDrawInfo& info, Drawing::IGraphics& g, const FRect* rect, HoopOrientation orientation);

} // namespace QorSoftware::Hoops
