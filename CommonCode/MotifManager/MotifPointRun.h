#pragma once
// The motif as data: the abstract motif, the point-run motif (control points with a
// corner byte each), the chosen motif of an object, the stored byte form and drawing
// one motif instance onto a pixel line, bent along it or as a rigid figure.
#include "CanFileManager/LineGenerators.h"
#include "Fundamentals/CommonTypes.h"
#include "MotifManager/MotifHelpers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace MotifRun {

using QorSoftware::CommonTypes::SizeI;

class CBaseMotif : public IMotif {
public:
    ~CBaseMotif() override = default;

    virtual int GetTypeID() const = 0;
    virtual double GetStartEndSquaredLength() const = 0;
    // The extent along the first-to-last axis, parts beyond the last point included.
    virtual double GetTruePatternLength() const = 0;
    virtual void ResizeMotif(double sx, double sy) = 0;
    virtual bool SerializeRead(const std::vector<uint8_t>& data) = 0;
    virtual bool SerializeWrite(std::vector<uint8_t>& data) const = 0;
    // Appends the needle points of one instance laid from begin to end (last the last
    // pixel it may use; gradients, when given, one unit tangent per pixel from begin).
    // True when the motif did not fit.
    virtual bool DrawMotifToBuffer(const PointI* begin, const PointI* end, const PointI* last,
                                   std::vector<PointI>& points, std::vector<int>* types,
                                   const DPoint* gradients) const = 0;
    void DrawPreview(IDrawInterface* target, const RectI& rect, uint32_t colour) const override = 0;
    virtual void GetPatternBound(DPoint& minimum, DPoint& maximum) const = 0;
    virtual std::unique_ptr<CBaseMotif> Clone() const = 0;
    virtual bool FlipXCoords() = 0;
    virtual bool FlipYCoords() = 0;
    // Pads both sides with straight stitches at most step apart so the motif spans width.
    virtual void SpaceToWidth(double width, unsigned step) = 0;
    virtual void ResizeMotifToSize(double width, double height) = 0;

    // At the default size: a copy is resized, this motif stays as it is.
    void ExtractPoints(std::vector<PointI>& points, std::vector<uint8_t>& flags) const override;

    SizeI minSize;
    SizeI maxSize;
    SizeI defaultSize;
    int defaultRunLength = 0;
    bool fitToCurve = false;
};

// The matrix a b c d e f of x' = a x + c y + e, y' = b x + d y + f.
struct DPointManipulation {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;
    void operator()(DPoint& p) const;
};

class CPointRunMotif final : public CBaseMotif {
public:
    static constexpr int kTypeID = 0;
    static constexpr double kDefaultBlendFactor = 0.35;

    int GetTypeID() const override { return kTypeID; }
    double GetStartEndSquaredLength() const override;
    double GetTruePatternLength() const override;
    void ResizeMotif(double sx, double sy) override;
    bool SerializeRead(const std::vector<uint8_t>& data) override;
    bool SerializeWrite(std::vector<uint8_t>& data) const override;
    bool DrawMotifToBuffer(const PointI* begin, const PointI* end, const PointI* last, std::vector<PointI>& points,
                           std::vector<int>* types, const DPoint* gradients) const override;
    void DrawPreview(IDrawInterface* target, const RectI& rect, uint32_t colour) const override;
    void GetPatternBound(DPoint& minimum, DPoint& maximum) const override;
    std::unique_ptr<CBaseMotif> Clone() const override;
    bool FlipXCoords() override;
    bool FlipYCoords() override;
    void SpaceToWidth(double width, unsigned step) override;
    void ResizeMotifToSize(double width, double height) override;

    void OffsetToFirstPoint();
    void ManipulateControlPoints(const std::function<void(DPoint&)>& manipulate);
    // types may be null: every point a corner.
    void SetupFromPoints(const PointI* points, int count, const bool* types);
    void FlipXCoordsOnly();
    void FlipYCoordsOnly();
    void ReverseOrder();
    double CalculateLineDistance(const DPoint& origin, const DPoint& point, const DPoint& normal) const;
    void GetGradients(const PointI* first, const PointI* last, DPoint* output, int count) const;
    DPoint GetSmoothBlendedPerpendicular(const DPoint& lineNormal, const DPoint& perpendicular) const;
    double GetOvershootNFTC(const PointI* begin, const PointI* end, const PointI* last) const;
    bool DrawMotifToBufferFTC(const PointI* begin, const PointI* end, const PointI* last,
                              std::vector<PointI>& points, std::vector<int>* types, const DPoint* gradients) const;
    bool DrawMotifToBufferNFTC(const PointI* begin, const PointI* end, const PointI* last,
                               std::vector<PointI>& points, std::vector<int>* types) const;
    bool DrawMotifToBufferNFTC2(const PointI* begin, const PointI* end, const PointI* last,
                                std::vector<PointI>& points, std::vector<int>* types) const;

    double blendFactor = kDefaultBlendFactor;
    int pointCount = 0;
    std::vector<DPoint> points;
    std::vector<uint8_t> pointTypes; // 1 corner, 0 curve
    bool smoothBlend = true;

private:
    // The rigid and stretched drawings after their copies are placed.
    bool EmitPlaced(const std::vector<DPoint>& placed, const PointI* begin, const PointI* end, const PointI* last,
                    std::vector<PointI>& out, std::vector<int>* types) const;
};

// The motif code's one process-wide switch, read once from "QOR_MOTIF_BUG5616_FIX":
// 2 for the value "2", else 1.
int PointHandlingMode();

// The motif of a database record's columns, or empty: a data type other than 0, a
// stored form that does not read, or sizes that are not positive or whose minimum
// passes the maximum.
std::unique_ptr<CBaseMotif> MakePattern(int minWidth, int minHeight, int maxWidth, int maxHeight, int defaultWidth,
                                        int defaultHeight, int defaultRunLength, int dataType,
                                        const std::vector<uint8_t>& data);
// Read and resized to width × height, or null.
std::unique_ptr<CPointRunMotif> CreateType0MotifFromData(int width, int height, const uint8_t* data,
                                                         unsigned length);

// A copy of a motif that the motif subsystem made, or null for any other.
std::unique_ptr<CBaseMotif> CloneMotif(const IMotif* motif);

} // namespace MotifRun
