#pragma once
// The outline store behind a satin area's direction lines: the closed pixel line of the
// outline, the pixel of every control point on it, and positions (control index plus
// fraction) along it.
#include "CanFileManager/CreateStitches/SatinArea.h"
#include "CanFileManager/PointTypes.h"
#include "CanFileManager/VodCurves.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::RectI;

class CSatinArea_Data {
public:
    struct Position {
        int32_t index = 0;
        double fraction = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    CSatinArea_Data();
    ~CSatinArea_Data();
    CSatinArea_Data(const CSatinArea_Data&) = delete;
    CSatinArea_Data& operator=(const CSatinArea_Data&) = delete;

    // Stores the outline (a repeated closing point dropped); nothing without points or types.
    void SetupFromPoints(const PointI* points, const int32_t* types, int32_t count);
    // Same stored points, types and count.
    bool SameOutline(const CSatinArea_Data& other) const;
    // The other's stored outline, pixel line to be rebuilt.
    void CopyOutline(const CSatinArea_Data& other);
    void RegeneratePixelLineIfNeeded();

    // (0, 0) for a position without a pixel.
    PointI GetEdgePoint(int32_t index, double fraction);
    // A position with a finite fraction in [0, 1] whose pixel lies on the pixel line.
    bool IsValidPosition(int32_t index, double fraction);
    // Outputs untouched and false when the pixel has no position.
    bool SetupDirectionLineFromPointIndex(int32_t pixel, int32_t& index, double& fraction);
    // Squared distance to the nearest pixel, whose index goes to pixel.
    int64_t GetClosestPointToPixelLine(PointI point, int32_t& pixel);
    // Crossings of p1-p2 with the pixel line, runs of touching crossings counted once;
    // the caller rebuilds the pixel line first.
    int GetPolygonIntersects(PointI p1, PointI p2, std::vector<PointI>& out) const;
    // The same, testing every pixel segment: the reference for the block rejection.
    int GetPolygonIntersectsPlain(PointI p1, PointI p2, std::vector<PointI>& out) const;
    // The outline positions a user line stands for: toward p1 first, then toward p2.
    QorSoftware::optional<std::pair<Position, Position>> GetDirectionLineFromUserLine(PointI p1, PointI p2);
    // Walks from the start along the direction to one side, then back to the other.
    QorSoftware::optional<std::pair<Position, Position>> GetDirectionLineFromUserLine(double sx, double sy, double dx,
                                                                                      double dy);

    static int IndexDifference(int a, int b, int n);
    // A quick rejection only: false when both points lie off the same side.
    static bool LineCrossesRectangle(PointI p1, PointI p2, const RectI& rectangle);

    bool IsPixelLineOld() const { return m_old; }
    bool IsBezier() const;
    bool IsSupported() const;
    int32_t PointCount() const { return m_pointCount; }
    const std::vector<PointI>& Points() const { return m_points; }
    const std::vector<int32_t>& PointTypes() const { return m_types; }
    const std::vector<PointI>& Pixels() const { return m_pixels; }
    const std::vector<int32_t>& ControlPixelIndices() const { return m_controlPixelIndices; }

private:
    struct Lookup;

    void SetupPixels(bool bezier);
    int Crossings(PointI p1, PointI p2, bool skipBlocks, std::vector<PointI>& out) const;
    // -1 without a pixel.
    int32_t PixelIndexOf(int32_t index, double fraction) const;
    QorSoftware::optional<Position> PositionOfPixel(int32_t pixel) const;
    bool IsInside(PointI p) const;

    std::unique_ptr<Lookup> m_lookup;
    std::vector<PointI> m_pixels;
    int32_t m_blockCount = 0;
    RectI m_bounds{};
    std::vector<RectI> m_blockRects;
    bool m_old = true;
    bool m_filled = false;
    std::vector<int32_t> m_controlPixelIndices;
    std::vector<PointI> m_points;
    std::vector<int32_t> m_types;
    int32_t m_pointCount = 0;
};

// Moves one end of a line to the point of the outline curve nearest to the point that
// keeps it between its neighbouring ends; false when there is none.
bool SetOnePointNew_QorCurve(const PointI& point, int32_t line, int32_t end, const CSatinArea_Data& store,
                             std::vector<SatinAreaDirectionLine>& lines);
// Bézier outlines move their ends by the user-line method only.
bool SetOnePointNew_QorBezierCurve(const PointI& point, int32_t line, int32_t end, const CSatinArea_Data& store,
                                   std::vector<SatinAreaDirectionLine>& lines);

// Whether the closed outline is small enough for a pixel line: outlines from files may
// hold any coordinates.
bool OutlineFitsPixelLine(const PointI* points, size_t count);

// The default geometry of CSatinArea_Impl.
std::unique_ptr<CSatinArea_Impl::IImpl> MakePixelLineGeometry();
// The store of that geometry; null for another installed one.
CSatinArea_Data* PixelLineData(CSatinArea_Impl::IImpl& impl);

} // namespace ShapeListObjects
