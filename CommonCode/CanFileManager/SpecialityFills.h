#pragma once
// The speciality-fill and motif-fill generators. Each generator here holds the settings
// and the shape an object hands it; its Make... calls forward to the installed
// implementation, by default this library's own (the crosshatch path, the echo rings,
// the stipple and contour fills and the trimmed-shape fills; the motif fill answers
// nothing until the motif subsystem installs it).
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/CrossHatchFill.h"
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ContourSpiralFill.h"
#include "CanFileManager/CurvedCrossHatchFill.h"
#include "CanFileManager/RadialFill.h"
#include "CanFileManager/ShapeFill.h"
#include "CanFileManager/SpiralFill.h"
#include "CanFileManager/TrimmedShape.h"
#include "CanFileManager/VadadAderFill/WaveFillCreator.h"
#include "CanFileManager/VermicelliFill.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;
using ShapeListObjects::ICreateStitchesContext;

// The most pixels a fill rasterises its shape into; larger shapes give no stitches.
constexpr int64_t kMaxFillRasterPixels = int64_t(1) << 25;
// The most cells of a stipple grid: its route steps search the route, so their time
// grows with the square of the cells. A finer grid is coarsened to fit.
constexpr int64_t kMaxStippleCells = int64_t(1) << 16;

// The contours (outline first), one type per point, the point count per contour.
struct FillShapeInfo {
    std::vector<PointI> points;
    std::vector<int32_t> types;
    std::vector<int32_t> counts;
    int32_t startIndex = 0;
    int32_t endIndex = 0;
};

// True when the bounds of the points, grown by margin on every side, hold at most
// kMaxFillRasterPixels pixels.
bool FitsFillRaster(const std::vector<PointI>& points, int64_t margin);

// Closed rings that repeat a shape's outline and holes at a fixed gap, inside the
// shape, outside it or both, as closed pixel lines.
class CEchoFill {
public:
    // A normalised copy: every curve closed, the outline rotated to begin at the start
    // point. A shape whose counts do not add up to its points is ignored.
    void SetShapeInfo(const PointI* points, const int32_t* types, const int32_t* counts, int32_t contours,
                      int32_t startIndex, int32_t endIndex);
    // The shape lines (with includeShapeLines), the outward rings nearest first, then the
    // inward rings towards the centre; each closed.
    std::vector<std::vector<PointI>> MakeEchoFillPixelLines() const;

    FillShapeInfo shape;
    int32_t gap = 50;
    int32_t echoCount = 5;     // rings each way; direction 0 fits as many as the extent allows
    int32_t echoDirection = 0; // 0 inward unlimited, 1 inward, 2 outward, others both
    int32_t echoStyle = 0;     // 0 round corners, 1 mitred, 2 bevelled; others round
    bool includeShapeLines = false;
    bool useCurveSections = false; // curves of the program form flattened through sections
};

// This library's own echo rings, appended to lines (the default generators' answer).
void EchoFillPixelLines(const CEchoFill& fill, std::vector<std::vector<PointI>>& lines);

// The implementation the speciality-fill subsystem installs.
class ISpecialityFillGenerators {
public:
    virtual ~ISpecialityFillGenerators() = default;
    virtual std::vector<PointI> MakeCrosshatchFill(const CCrossHatchFill& g, std::vector<int32_t>& typesOut,
                                                   const PointI& start, const PointI& end) = 0;
    // g is one of the trimmed-shape fills; params null for plain stitches.
    virtual void MakeTrimmedStitches(CTrimmedShape& g, ICreateStitchesContext& ctx,
                                     const ShapeListObjects::MotifParameters::MotifLineParams* params) = 0;
    virtual std::vector<std::vector<PointI>> MakeEchoFillPixelLines(const CEchoFill& g) = 0;
    virtual std::vector<PointI> MakeVermicelli(const CVermicelliFill& g, const FillShapeInfo& contours) = 0;
    virtual std::vector<std::vector<PointI>> MakeContourSpiral(const CContourSpiralFill& g,
                                                               const FillShapeInfo& contours) = 0;
};

// The installed generators (not owned), else this library's own; null restores those.
ISpecialityFillGenerators* GetSpecialityFillGenerators();
void SetSpecialityFillGenerators(ISpecialityFillGenerators* generators);

} // namespace QorSoftware

namespace MotifRun {

using QorSoftware::CommonTypes::PointI;

class CBaseMotif;

// The settings and shape of one motif fill; the motif subsystem generates from them.
struct CMotifFillHelper_Impl {
    struct Outline {
        std::vector<int> pointTypes;
        std::vector<PointI> points;
    };
    static constexpr std::size_t kHoleReserve = 50;

    CMotifFillHelper_Impl() { holes.reserve(kHoleReserve); }

    // The outline point at index, or at 0 for an index the outline does not have.
    PointI CheckedOutlinePoint(int index) const;

    std::vector<int> outlinePointTypes;
    std::vector<PointI> outlinePoints;
    std::vector<Outline> holes;
    Motif motif1;
    Motif motif2;
    int angle = 0;
    bool tripleStitch = false; // every stitch sewn forth, back and forth
    int stitchLength = 0;
    int gapVertical = 0, gapHorizontal = 0;     // percent of the motif size
    int offsetVertical = 0, offsetHorizontal = 0; // percent
    bool useMotif2 = false;
    bool centreMotifs = false;
    int startIndex = 0, endIndex = 0;
    double motifScale = 1.0;
};

// The motif-fill generator: settings come through MotifParameters::CopySettings.
class CMotifFillHelper {
public:
    CMotifFillHelper();
    ~CMotifFillHelper();
    CMotifFillHelper(const CMotifFillHelper&) = delete;
    CMotifFillHelper& operator=(const CMotifFillHelper&) = delete;

    // Not a hole: the outline with its entry and exit indices; a hole: one more hole.
    void AddOutline(const PointI* points, int count, const int* types, bool isHole, int startIndex, int endIndex);
    // index 0 motif 1, 1 motif 2; others are ignored.
    void SetMotif(int index, const MotifIdentifier& identifier, const QorSoftware::CommonTypes::SizeI& size,
                  bool mirrorX, bool mirrorY);
    void SetStitchLength(int length);
    void SetRunningStitch(bool running);
    void SetUsingMotif2(bool useMotif2, bool centreMotifs);
    void SetGap(int horizontal, int vertical);
    void SetOffset(int horizontal, int vertical);
    void SetAngle(int degrees);

    // Appends the fill's needle points (scaled by sx, sy); false, out unchanged, when a
    // motif is missing or the fill cannot be laid, or without an installed generator.
    bool MakeMotifFill(IGetMotifByID* source, const double& sx, const double& sy, bool scaleMotifs,
                       std::vector<PointI>& out, double motifScale, bool useCurveSections);
    void DrawPreviewMotifFill(IDrawInterface* target, const RectI& rect, const CBaseMotif* motif1,
                              const CBaseMotif* motif2);

    const CMotifFillHelper_Impl& Impl() const { return *m_impl; }
    CMotifFillHelper_Impl& Impl() { return *m_impl; }

private:
    std::unique_ptr<CMotifFillHelper_Impl> m_impl;
};

class IMotifFillGenerator {
public:
    virtual ~IMotifFillGenerator() = default;
    virtual bool MakeMotifFill(CMotifFillHelper_Impl& impl, IGetMotifByID* source, double sx, double sy,
                               bool scaleMotifs, std::vector<PointI>& out, double motifScale,
                               bool useCurveSections) = 0;
    virtual void DrawPreviewMotifFill(CMotifFillHelper_Impl& impl, IDrawInterface* target, const RectI& rect,
                                      const CBaseMotif* motif1, const CBaseMotif* motif2) = 0;
};

IMotifFillGenerator* GetMotifFillGenerator();
void SetMotifFillGenerator(IMotifFillGenerator* generator);

} // namespace MotifRun
