#pragma once
// The stitch creators of image areas: pattern fills with holes, underlay fills, traced
// running lines and satin borders, satin from the outline-to-satin converter, quick
// line types wrapped in an area object, and nothing.
#include "Graphics/BWMap.h"
#include "Maths/BorderTracer.h"
#include "Maths/ControlPointFitting.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"
#include "QuickDesign/ImageToStitches/ImageToCanConverter.h"
#include "QuickDesign/OutlineToSatin/SatinConverter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::SatinTrace {
class CSatinTrace;
}

namespace StitchCreatorClasses {

using QorSoftware::CImageArea;
using QorSoftware::CImageToCanConverter;
using QorSoftware::CITCParameters;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;
using QorSoftware::Maths::CBorderTracer;

// The marker of a start point that is not given.
inline constexpr PointI kUnsetStart{2147483647, 2147483647};
// A start further out than this on either axis is not a real point.
inline constexpr int32_t kFarthestStart = 100000000;

class CNullCreator : public CImageToCanConverter {
public:
    ObjectType GetType() const override { return None; }
    void ExtractCanObjects(ShapeListObjects::CShapeList&, bool, bool, bool, PointI, PointI, Errors&) override {}
    bool CanStartEndBeAdjusted() const override { return true; }
};

class CBaseCreator : public CImageToCanConverter {
public:
    explicit CBaseCreator(const CITCParameters& p) : parameters(p) {}
    CITCParameters parameters;
    PointI areaOffset;
};

class CFillCreator : public CBaseCreator {
public:
    explicit CFillCreator(const CITCParameters& p) : CBaseCreator(p) {}
    ObjectType GetType() const override { return Fill; }
    void ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool flagB, bool flagC, PointI start,
                           PointI end, Errors& errors) override;
    bool CanStartEndBeAdjusted() const override { return true; }

    void SetupFromBitmap(const CImageArea& area);
    void SetAngle(int angle) { fillAngle = angle; }
    // 0x00BBGGRR: the angle depends only on R + G + B.
    void SetFillAngleFromColour(uint32_t colour);
    void SetBorderTracer(std::unique_ptr<CBorderTracer> tracer) { borderTracer = std::move(tracer); }

    std::vector<int> pointTypes;
    std::vector<PointI> outlinePoints;
    int fillAngle = 0;
    std::unique_ptr<CBorderTracer> borderTracer;
};

class CUnderlayCreator : public CFillCreator {
public:
    // The border is inset by this much (pixels) and smaller pieces (square pixels) dropped.
    static constexpr double kInset = 4.0;
    static constexpr float kLeastPieceArea = 30.0f;

    explicit CUnderlayCreator(const CITCParameters& p) : CFillCreator(p) {}
    ObjectType GetType() const override { return Underlay; }
    void ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool flagB, bool flagC, PointI start,
                           PointI end, Errors& errors) override;
    // A negative angle makes no fill at it.
    void SetTwoFillAngles(int first, int second)
    {
        firstAngle = first;
        secondAngle = second;
    }

    int firstAngle = 90;
    int secondAngle = -1;
};

class CQuickTypeCreator : public CBaseCreator {
public:
    // Takes the tracer, which has traced the area; the area starts and ends at the first
    // outline point.
    CQuickTypeCreator(const CITCParameters& p, ObjectType type, CImageArea& area,
                      std::unique_ptr<CBorderTracer> tracer);
    ObjectType GetType() const override { return objectType; }
    void ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool flagB, bool flagC, PointI start,
                           PointI end, Errors& errors) override;
    bool CanStartEndBeAdjusted() const override { return false; }

    void SetupOutlineData(bool startAtBestPoint);
    // The straightest stretch of the closed border; the border holds at least one point.
    static PointI GetBestOutlinePoint(const CBorderTracer::BorderInfo& border);

    ObjectType objectType;
    PointI firstOutlinePoint;
    std::unique_ptr<CBorderTracer> borderTracer;
    std::vector<PointI> outlinePoints;
    std::vector<int> pointTypes;
};

class CBorderOrRunCreator : public CBaseCreator {
public:
    // The trace canvas keeps up to this many pixels of the picture left of and above the
    // area, so that the trace sees the same surroundings as on the whole picture.
    static constexpr int32_t kCanvasMargin = 2;

    CBorderOrRunCreator(const CITCParameters& p, bool isBorder, bool quadTrace);
    ~CBorderOrRunCreator() override;
    ObjectType GetType() const override { return isBorder ? Border : Running; }
    void ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool flagB, bool flagC, PointI start,
                           PointI end, Errors& errors) override;
    bool CanStartEndBeAdjusted() const override { return true; }

    // The canvas holds the area's own box (and the margin), not the picture up to it:
    // canvasOrigin is its top left corner in picture coordinates.
    void SetupFromBitmap(const CImageArea& area);

    std::unique_ptr<QorSoftware::SatinTrace::CSatinTrace> satinTrace;
    bool isBorder;
    bool quadTrace;
    PointI areaOffset;
    std::vector<uint8_t> traceBitmap;
    SizeI traceSize;
    PointI canvasOrigin;
    PointI fallbackStart = kUnsetStart;
};

class CSatinCreator : public CBaseCreator {
public:
    explicit CSatinCreator(const CITCParameters& p) : CBaseCreator(p) {}
    ObjectType GetType() const override { return Satin; }
    void ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool flagB, bool flagC, PointI start,
                           PointI end, Errors& errors) override;
    bool CanStartEndBeAdjusted() const override { return true; }

    void SetOTS(std::unique_ptr<QorSoftware::ISatinConverter> converter) { outlineToSatin = std::move(converter); }
    void SetupFromImageArea(const CImageArea& area) { areaOffset = area.offset; }

    std::unique_ptr<QorSoftware::ISatinConverter> outlineToSatin;
    double pixelScale = 1.0;
};

void PrepareOutlinePoints(std::vector<PointI>& points, std::vector<int>& types,
                          QorSoftware::Maths::ReduceControlPointsPrecision precision,
                          const CBorderTracer::BorderInfo* border, SizeI offset, const PointI* keys, int keyCount);
void FilterOutDuplicates(std::vector<PointI>& points, std::vector<int>& types);
// Among the first count - 1 points (the last closes the outline); -1 for none, 0 for one.
int GetPositionOnPolygon(const PointI* points, int count, PointI p);
int GetDistanceSquared(PointI a, PointI b);
// The nearest pixel whose whole 3 x 3 neighbourhood is set, or p.
PointI ChooseBestProcessingPoint(const QorSoftware::Graphics::BWMap* bitmap, PointI p);
bool SortFirstOutlineToBiggest(const std::vector<PointI>& a, const std::vector<PointI>& b);
// A last point nearer than the closing reach to the first (but not on it) becomes the first.
void CloseNearlyClosed(std::vector<PointI>& points);

} // namespace StitchCreatorClasses
