#pragma once
// One closed outline of a glyph: a ring of sections in drawing order, each ending
// where the next begins. Positions along it are section index + fraction, in
// [0, sectionCount). With the glyph's y axis pointing down, outlines run clockwise
// and holes anticlockwise on the screen, so the ink lies to the right of travel.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/ContourSection.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PositionDef.h"

namespace BaseMathFns {

class CContour : public CBaseMathClass {
public:
    enum GroupType : int { kGroupStraight = 1, kGroupClockwise = 2, kGroupAnticlockwise = 3 };
    // Sampling step of the cached polygon.
    static constexpr double kTempPolygonStep = 2.5;
    // A group holds at most this many positions: its start, the cuts and its stop.
    static constexpr int kMaxGroupPositions = 50;
    // The answer of GetClosestPointToLine when no pair of samples counts.
    static constexpr double kNoDistance = 1e200;

    int sectionCount = 0;
    CContourSection* sections = nullptr;
    // Set by the contour hierarchy; not copied.
    int glyphContourIndex = -1;
    CBaseMathPolygon tempPolygon;
    int tempPolygonUses = 0;
    bool isOutline = true;

    CContour() = default;
    CContour(const CContour& other);
    // Copies the sections and isOutline only.
    CContour& operator=(const CContour& other);
    ~CContour() override;

    // n default sections (type 2); none for n <= 0.
    void AllocateSections(int n);
    void SetSections(const CContourSection* source, int count);
    void Cleanup();

    // Curves always, straight sections only with subdivideLines, sampled at steps of at
    // most `step`; repeated samples dropped; offset by (dx, dy).
    void CreatePolygonFromContour(CBaseMathPolygon& polygon, double step, double dx, double dy,
                                  bool subdivideLines) const;
    void GetContourBounds(CBaseMathPoint& min, CBaseMathPoint& max) const;
    void GetQuickBoundingRect(CBaseMathPoint& min, CBaseMathPoint& max) const;
    // Contours without sections are passed over.
    static void GetBoundsOfMultipleContours(const CContour* contours, int count, CBaseMathPoint& min,
                                            CBaseMathPoint& max);
    double GetArea() const;
    double GetPerimeterLength() const;
    double GetContourLength() const;
    double GetSectionLengthRatio(int section) const;
    // Arc length forward from `from` to `to`.
    double GetContourDistance(CPositionDef from, CPositionDef to) const;
    bool PtInContour(const CBaseMathPoint& p, double step) const;
    // Whether the other contour lies inside this one.
    bool IsContourInsideContour(CContour& other);
    void SetupTempPolygon();
    void FreeTempPolygon();
    bool IsDirectionClockwise() const;
    void Reverse();
    void FlipYCoords();
    bool IsInTRange(double start, double end, double t, bool inside) const;
    double GetClosestPointToLine(const CBaseMathPoint& a, const CBaseMathPoint& b, double maxCosine,
                                 CBaseMathPoint* onLine, CBaseMathPoint* onContour) const;
    // -1 for a contour without sections.
    double GetClosestToPoint(const CBaseMathPoint& p) const;
    double GetInternalPointAngle(double position) const;
    double GetInternalVectorAngle(const CBaseMathVector& in, const CBaseMathVector& out) const;
    bool DoesContourLoopOverItself(int* first, int* second, bool useRects, double margin) const;
    bool DoesContourIntersectContour(const CContour& other, bool useRects, double margin) const;
    bool DoesLineIntersectContour(const CBaseMathPoint& a, const CBaseMathPoint& b);
    double SectionDivivirionSmoothness(int section, bool* sameType) const;
    // Positions dividing the contour into smooth runs, each turning less than `angle`
    // degrees; returns their number, 0 for no sections or a section without geometry.
    int GroupSectionsBySmoothness(double* boundaries, int angle);
    void SubdivideGroupForAngle(GroupType type, double* boundaries, int angle, double start, double end,
                                int& count);
    // pieces + 1 positions dividing start..end into pieces of equal arc length; with
    // 0 pieces only the start.
    void SubdivideTimeGapByDistance(double start, double end, double* positions, int pieces) const;
    void JoinColinearStraightSections();
    bool IsDiviviredTo(const CContour& other, CBaseMathPoint* firstEnd, CBaseMathPoint* secondEnd) const;
    bool AnySectionsCurvesInRange(double start, double end) const;
    bool CouldDoWithSmoothing() const;

private:
    CBaseMathVector DirectionAt(double position) const;
};

} // namespace BaseMathFns
