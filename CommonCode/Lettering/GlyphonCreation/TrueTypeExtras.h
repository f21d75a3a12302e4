#pragma once
// Characters that are not made of satin columns: their outline contours (one pairing
// per outline with its holes) traced into corner-flag curves and turned straight into
// pattern fills, satin border lines, appliqué areas or outline lines; and the object
// and stitch files both kinds of character may be written to.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Lettering/GlyphonCreation/TTEParams.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"
#include "Maths/OffsetPolygon.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Foundation {
class SaveFileCalls;
}

namespace ShapeListObjects {
class SAppliqueDrawing;
}

namespace QorSoftware {

class CFontDataHolder;
using CommonTypes::PointI;

// Every segment longer than kLetteringSegment is cut into equal parts of at most that
// length (integer division); polylines of fewer than two points come back as they are.
inline constexpr double kLetteringSegment = 40.0;
std::vector<PointI> ImprovePolylinePtsForLettering(const std::vector<PointI>& polyline);

} // namespace QorSoftware

namespace QorSoftware::TrueTypeExtras {

using BaseMathFns::CContour;
using BaseMathFns::CContourPairing;
using CommonTypes::SizeI;
using ShapeListObjects::CShapeList;

// Shapes: an outline polyline first, then its holes.
using Shapes = Maths::OffsetGroups;

// Point size of every glyph capture (times the rescale on this road).
inline constexpr int kGlyphCaptureSize = 2200;
// Fills and satin borders lie on the outline grown by this many glyph units per unit
// of rescale.
inline constexpr double kBorderDistancePerRescale = 6.0;
// Small parts of characters of two, and of three or more, parts are dropped.
inline constexpr double kMinPartAreaOfTwo = 80.0;
inline constexpr double kMinPartAreaOfMany = 250.0;
// A start on a corner moves this far along a section, or to its middle when the
// section is not longer than twice that.
inline constexpr double kCornerStartShift = 11.0;
// Curve sections shorter than this get no samples; others one per kSampleSpacing,
// curves at least kMinCurveSamples and at most kMaxCurveSamples.
inline constexpr double kShortCurve = 10.0;
inline constexpr double kSampleSpacing = 60.0;
inline constexpr int kMinCurveSamples = 2;
inline constexpr int kMaxCurveSamples = 6;
// A start fraction this close to a section end starts at that end.
inline constexpr double kStartAtSectionEnd = 0.05;
// Two curves meeting within one degree of a straight angle join smoothly.
inline constexpr double kSmoothJoinAngle = 0.017453292519943295;
// Satin borders this wide or wider take the underlay asked for.
inline constexpr int kMinUnderlayWidth = 20;
// The hoop an object file is written with.
inline constexpr uint32_t kObjectFileHoopSize = 1000;

// The border distance of a parameter set: its rescale times
// kBorderDistancePerRescale, rounded; a rescale of 0 or less counts as 1, as it gives
// the glyph size of rescale 1.
unsigned BorderDistance(const CTTEParams& params);

// The control points of a contour, offset, starting near the hint (a point of the
// offset frame) but never on a corner; closed repeats the first point at the end.
// keepSectionStart starts at the start of the section nearest the hint. The number of
// points; both vectors are resized to it.
int GetShapeControlPoints(const CContour& contour, std::vector<PointI>& points, std::vector<int>& types,
                          PointI offset, bool closed, bool keepSectionStart, const PointI* startHint);

// The pairing's outline and holes flattened and grown by the distance, appended to
// shapes; false (nothing appended) for a small part of a character of pairingCount
// parts, or an outline of fewer than three control points.
bool GetOffsetedShapes(const CContourPairing* pairing, int pairingCount, PointI offset, double distance,
                       const PointI& startHint, Shapes& shapes);

// A satin line along the points, with the jumps to its start and from its end to the
// last point where the line does not reach them.
void SatinBorderInsert(CShapeList* list, const PointI* points, const int* types, int count, int width, int density,
                       bool underlay);
// A triple (run type 2), double (1) or running stitch line along the points.
void RunningStitchInsert(CShapeList* list, const PointI* points, const int* types, int count, int runType,
                         int stitchLength);

// The object makers over a character's pairings (outline with holes each, in the
// order the data holder keeps them). Each continues from the list's last point.
void AddFillObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                    unsigned distance, const CTTEParams* params);
void AddSatinBorderObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                           unsigned distance, const CTTEParams* params);
void AddAppliqueObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                        const CTTEParams* params, const ShapeListObjects::SAppliqueDrawing* drawing);
void AddOutlineObjects(CShapeList* list, const CContourPairing* pairings, int pairingCount, PointI offset,
                       unsigned distance, int runType, int stitchLength);

// The same over the pairings of a set-up data holder.
void AddFillObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, unsigned distance,
                    const CTTEParams* params);
void AddSatinBorderObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, unsigned distance,
                           const CTTEParams* params);
void AddAppliqueObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, const CTTEParams* params,
                        const ShapeListObjects::SAppliqueDrawing* drawing);
void AddOutlineObjects(CShapeList* list, const CFontDataHolder* holder, PointI offset, unsigned distance, int runType,
                       int stitchLength);

// The colour changes and objects of the parameter set's stitch type; fills widen the
// start and end by the border distance. Other stitch types add nothing.
void CreateAddObjects(const CTTEParams* params, CShapeList* list, PointI& start, PointI& end, const PointI& offset,
                      const CContourPairing* pairings, int pairingCount,
                      const ShapeListObjects::SAppliqueDrawing* drawing);
void CreateAddObjects(const CTTEParams* params, CShapeList* list, PointI& start, PointI& end, const PointI& offset,
                      const CFontDataHolder& holder, const ShapeListObjects::SAppliqueDrawing* drawing);

// A character of stitch types 1 to 5 into the list (cleared first), entered at its
// start point and left with a jump to its end point: 0, or 1 (object file not
// written), 3 (stitch file not written), 4 (the reference or the character cannot be
// set up), 5 (the reference's strokes are too thick to fill).
int CreateNonSatin(CShapeList* list, const CTTEParams* params, unsigned code, unsigned refCode,
                   const ShapeListObjects::SAppliqueDrawing* drawing, const wchar_t* stitchFile,
                   const wchar_t* objectFile, PointI offset);
// Fill characters whose reference's strokes measure more than this are refused.
inline constexpr double kMaxFillStrokeThickness = 3.0;

// The list as an object file (hoop 1000 x 1000) and as a VP3 stitch file made from its
// stitches (scaled first unless the scale is 1). Both go through the save transaction
// (calls: the system calls it makes, null for the POSIX ones): false, with any old
// file left as it was, when the path is empty or anything fails.
bool SaveObjectFile(CShapeList& list, const wchar_t* path, QorPlatform::Foundation::SaveFileCalls* calls = nullptr);
bool SaveStitchFile(CShapeList* list, const wchar_t* path, double scale,
                    QorPlatform::Foundation::SaveFileCalls* calls = nullptr);

// The factor that makes the list's height (or, with a target height of 0, its width)
// the target in 0.1 mm; 1 for a list without extent in that direction.
double CalculateShapeListScale(const CShapeList& list, SizeI target);

std::unique_ptr<ShapeListObjects::SColourStitch> CreateColourStitch(PointI position, const Qh4::CEmbThread& thread);

} // namespace QorSoftware::TrueTypeExtras
