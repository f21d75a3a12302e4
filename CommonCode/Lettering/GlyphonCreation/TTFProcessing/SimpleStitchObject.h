#pragma once
// One stitch shape of a character in glyph units, as the glyph geometry hands it to
// the font pipeline (a column piece, a run, a jump, a tie marker), and the ordered
// list of them that forms a character's route. Column points alternate between the
// two sides: even indexes side 0, odd indexes side 1.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace BaseMathFns {

class CSimpleStitchObject {
public:
    // Kinds, numbered as the shape list's object types.
    static constexpr uint32_t kSingleStitch = 1;
    static constexpr uint32_t kJump = 2;
    static constexpr uint32_t kRunningLine = 3;
    static constexpr uint32_t kTieMarker = 10;
    static constexpr uint32_t kColumnPiece = 11;
    static constexpr uint32_t kCurvedColumnPiece = 12;
    static constexpr uint32_t kSatinColumn = 29;
    // Bits of columnFlags.
    static constexpr uint32_t kFirstOfColumn = 1;
    static constexpr uint32_t kLastOfColumn = 2;
    static constexpr int kPointRoom = 8;
    static constexpr int kFlagRoom = 100;
    // A column end is pointed when the end line and a side are this parallel.
    static constexpr double kPointedCosine = 0.99;
    static constexpr double kMaxNarrowScale = 1.5;
    // Shares of a side at or below this take all samples from the other piece.
    static constexpr double kNoShare = 1e-10;
    // Merging curved pieces: a piece is small below this side length; the merge is
    // refused where the joined cubic departs further than these from its sources.
    static constexpr double kSmallSide = 7.5;
    static constexpr double kMaxMeanDeparture = 0.5;
    static constexpr double kMaxDeparture = 1.2;
    // Where the tangent of a cubic side is sampled.
    static constexpr double kTangentStep = 0.05;

    double sideStart[2] = {0, 0};
    double sideSpan[2] = {0, 0};
    bool sideStraight[2] = {false, false};
    COptimizedArray<CBaseMathPoint> points;
    uint32_t kind = 0;
    int markerFlag = 0;
    int markerLength = 0;
    int cornerMode = 0;
    COptimizedArray<int> pointFlags;
    bool sidesSwapped = false;
    uint32_t columnFlags = 0;
    CBaseMathPoint columnEndPoint;

    CSimpleStitchObject();
    CSimpleStitchObject(const CSimpleStitchObject&) = default;
    CSimpleStitchObject& operator=(const CSimpleStitchObject&) = default;
    virtual ~CSimpleStitchObject() = default;

    int GetCount() const { return points.GetCount(); }
    void AddPoint(const CBaseMathPoint& p) { points.Add(p); }
    bool IsColumn() const { return kind == kColumnPiece || kind == kCurvedColumnPiece || kind == kSatinColumn; }

    void OffsetPoints(double dx, double dy);
    void SwapSides();
    double GetSideLength(int side, bool rounded) const;
    CBaseMathVector GetSideVector(int side, bool atStart) const;
    bool IsNullObject() const;
    PointI GetFirstPoint(bool otherSide) const;
    // The rounded points into a new array (none for a record without points).
    int GetPoints(std::unique_ptr<PointI[]>& out) const;
    double GetApproxArea() const;
    bool PointInApproxObject(const CBaseMathPoint& p) const;
    static CSimpleStitchObject CombineObjects(const CSimpleStitchObject& a, const CSimpleStitchObject& b);
    bool CombineWithNext(const CSimpleStitchObject& next);
    bool AdjustColumnPoints(int i0, int i1, int i2, int i3, bool atStart);
    void MovePointsOnColumn(int unused, int a, int b, int c);
    uint32_t ImprovePointyEndedSatin(bool skipStart, bool skipEnd);

private:
    // The four points a side's cubic passes through; a straight piece gives its side
    // line at thirds.
    void GetSideCubic(int side, CBaseMathPoint* four) const;
    bool IsFlagged(int index) const;
    bool HasPoints(std::initializer_list<int> indexes) const;
};

class CSimpleObjArray : public COptimizedArray<CSimpleStitchObject> {
public:
    CSimpleStitchObject& operator[](int i) { return data[i]; }
    const CSimpleStitchObject& operator[](int i) const { return data[i]; }
    // Later items move down by one.
    void RemoveAt(int i);

    void ResizeScale(double s);
    void OffsetAll(double dx, double dy);
    void FlipAlongXAxis(double y0);
    // Corners untouched when no point counts.
    void GetBoundingRectangle(CBaseMathPoint& min, CBaseMathPoint& max, bool skipJumps) const;
};

} // namespace BaseMathFns
