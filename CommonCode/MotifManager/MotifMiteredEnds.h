#pragma once
// The geometry of slanted and pointed motif-line ends: the internal form of an end
// setting, the motif's width shares about its base line, end lengths, cross-sections
// of the motif band, extension pixels, the test area of an end and the squeezing of
// needle points into it. Used by the motif line generator only.
#include "CanFileManager/LineGenerators.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ShapeListObjects {

// kind 0 plain, 1 slanted onto side A, 2 pointed, 3 slanted onto side B.
struct MiteredEndParamsImpl {
    int kind = 0;
    double factor = 1.0;
};

MiteredEndParamsImpl MakeMiteredEndParamsImpl(const QorSoftware::optional<MiteredEndParams>& setting);

} // namespace ShapeListObjects

namespace MotifRun::MiteredEnds {

using QorSoftware::CommonTypes::PointI;
using ShapeListObjects::MiteredEndParamsImpl;

struct MotifWidthInfo {
    int width = 0;       // the motif's extent across the line
    double shareA = 0.5; // of the width on side A (the side of (dy, -dx))
    double shareB = 0.5;
};
// From the motif's y bounds; mirrorY exchanges the shares.
MotifWidthInfo MakeMotifWidthInfo(int width, double minY, double maxY, bool mirrorY);

struct EndLengths {
    int extension = 0;
    int baseOffset = 0;
};
EndLengths getMiteredEndLengths(const MiteredEndParamsImpl& end, double angle, const MotifWidthInfo& info);

// (side-A point, side-B point).
using CrossSection = std::pair<PointI, PointI>;
CrossSection getCrossSection(const MotifWidthInfo& info, const PointI& at, double dx, double dy);
CrossSection getBaseLineForFrontMiteredEnd(const MotifWidthInfo& info, const std::vector<PointI>& line, int offset);
CrossSection getBaseLineForBackMiteredEnd(const MotifWidthInfo& info, const std::vector<PointI>& line, int offset);
// At the first (last) point, directed along reach points of the line.
CrossSection getFrontEndCorners(const MotifWidthInfo& info, const std::vector<PointI>& line, int reach);
CrossSection getBackEndCorners(const MotifWidthInfo& info, const std::vector<PointI>& line, int reach);

// From the new first point up to, not including, the line's first point.
std::vector<PointI> getExtendPixelsAtLineFront(const std::vector<PointI>& line, int extension);
// From just after the line's last point outwards.
std::vector<PointI> getExtendPixelsAtLineBack(const std::vector<PointI>& line, int extension);

std::vector<PointI> getTestAreaForMiteredEnds(const CrossSection& base, const CrossSection& corners);

PointI getSqueezedPointToSide(const PointI& p, const PointI& keptEnd, const PointI& keptBase, const PointI& farEnd,
                              const PointI& farBase);
PointI getSqueezedPointToMotifCentre(double shareA, const PointI& p, const PointI& endA, const PointI& endB,
                                     const PointI& baseA, const PointI& baseB);

struct MiteredEnd {
    MiteredEndParamsImpl params;
    CrossSection base;
    CrossSection corners;
    PointI unextended; // the line's end point before the extension
};
// Squeezes the needle points near each end whose kind is not 0, the front first.
void squeezeMiteredEnds(std::vector<PointI>& output, const MiteredEnd& front, const MiteredEnd& back,
                        const MotifWidthInfo& info);

} // namespace MotifRun::MiteredEnds
