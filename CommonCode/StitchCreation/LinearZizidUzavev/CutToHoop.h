#pragma once
// Trimming a legacy design to a rectangle with the design cutter's cut-out. Tests
// and benchmarks may install another cutter.
#include "Fundamentals/CommonTypes.h"
#include "StitchList/SimpleDesign.h"

#include <memory>

namespace QorSoftware::StitchCreation {

// The legacy cut-out: the part of the design inside (or outside) the closed polygon,
// a new design owned by the caller, or null when nothing results.
using CutOutDesignWithPolygonFunction = std::unique_ptr<IDesign> (*)(
    const IDesign* design, const CommonTypes::PointI* polygon, int count, bool inside, bool optimise,
    bool allowReverse, bool usePoints, const CommonTypes::PointI* start, const CommonTypes::PointI* end);

// Installs the cutter and returns the one it replaces (the design cutter's by
// default); null leaves every cut empty.
CutOutDesignWithPolygonFunction SetCutOutDesignWithPolygon(CutOutDesignWithPolygonFunction cutter);
CutOutDesignWithPolygonFunction GetCutOutDesignWithPolygon();

// Replaces the design by its part inside the rectangle; false when nothing remains
// (the design is then null).
bool CutToHoop(std::unique_ptr<IDesign>& design, const CommonTypes::RectI& rect);
// The same with a rectangle of the size centred on the design.
bool CutToHoop(std::unique_ptr<IDesign>& design, const CommonTypes::SizeI& size);

} // namespace QorSoftware::StitchCreation
