#pragma once
// The built-in sample data of the word sculpt helpers (written by
// tools/make-wordsculpt-samples): the heart picture as laid-out Base64 PNG text and the
// bull's head and rooster outlines as node triples with their point types.
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::Lettering::Helpers {

using CommonTypes::PointI;
using ShapeListObjects::ECurvePointType;

extern const char* const Content_Webdings_Y_PNG;
extern const PointI ptTriples_BullHead[72];
extern const ECurvePointType type_BullHead[72];
extern const PointI ptTriples_Rooster[66];
extern const ECurvePointType type_Rooster[66];

} // namespace QorSoftware::Lettering::Helpers
