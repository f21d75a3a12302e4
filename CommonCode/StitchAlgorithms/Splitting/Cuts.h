/*
 * Keeps each cut as a list of points with the strip rectangle, tangent and normal that belong to
 * it, and groups the cuts of one layout in CCuts. A CCuts is filled through one of its Create
 * overloads, after which single cuts are reached by index. The index order is the caller's:
 * SetDefaultCuts passes vertical cuts first and horizontal ones after them, and GetSectionEdges
 * relies on that. Both types copy by value, so editing a copy leaves the source as it was.
 */
#pragma once
// The cut lines between neighbouring hoopings of a multi-hoop layout: created
// straight or from a polyline, edited by hand inside their overlap strip, and read
// by the hoop splitter as extended point lists and clipped section edges.
#include "Fundamentals/CommonTypes.h"

#include <functional>
#include <vector>

namespace QorSoftware::StitchAlgorithms::Splitting {

using CommonTypes::PointI;
using CommonTypes::RectI;

class CCut {
public:
    // The axis along which the end points of the cut move.
    enum Size : int { Free = 0, Vertical = 1, Horizontal = 2, DiagonalUp = 3, DiagonalDown = 4 };

    using ShiftFunction = std::function<void(PointI& point, int distanceFromCaptured, int dx, int dy)>;

    CCut() = default;
    CCut(const CCut&) = default;
    CCut& operator=(const CCut&) = default;
    virtual ~CCut() = default;

    void Create(PointI start, PointI end, RectI strip, int margin);
    void Create(int first, int last, std::vector<PointI>& source, RectI strip, int margin);
    void SetCutPerpendicular();
    void AlterOverlap(int delta);
    bool SetPointInOverlap(PointI& p) const;
    double PointCaptured(PointI p, int tolerance);
    bool IsCapturable(Size& kind) const;
    void MoveCut(PointI p, bool commit, const ShiftFunction& shift);
    void MovePoint(PointI p, bool commit);
    void InsertPoint();
    void DeletePoint();
    RectI GetNewRect(const RectI* r) const;
    int GetPoints(PointI* out, int offset) const;

    const RectI& GetLimitRect() const { return m_limit; }
    double TangentX() const { return m_tangentX; }
    double TangentY() const { return m_tangentY; }
    double NormalX() const { return m_normalX; }
    double NormalY() const { return m_normalY; }
    int GetCapturedIndex() const { return m_captured; }
    Size GetMoveKind() const { return m_moveKind; }
    bool IsModified() const { return m_modified; }
    // The reference points into this cut, so it must not outlive the cut or be held across a
    // change of the list.
    const std::vector<PointI>& Points() const { return m_points; }
    const std::vector<PointI>& TrackingPoints() const { return m_tracking; }
    // As a stored layout gives them back.
    void SetVectors(double tangentX, double tangentY, double normalX, double normalY)
    {
        // The four numbers are stored as given; nothing is normalised here or checked for being
        // perpendicular.
        m_tangentX = tangentX;
        m_tangentY = tangentY;
        m_normalX = normalX;
        m_normalY = normalY;
    }
    void SetMoveKind(Size kind) { m_moveKind = kind; }
    // Replaces the rectangle alone; points already in the cut are not clamped to it here.
    void SetLimitRect(const RectI& limit) { m_limit = limit; }

private:
    void SetDirection(PointI from, PointI to);
    void SetLimit(RectI strip, int margin);
    PointI Clamped(PointI p) const;
    void ClampAllPoints();

    RectI m_limit{};
    double m_tangentX = 1.0;
    double m_tangentY = 0.0;
    double m_normalX = 0.0;
    double m_normalY = 1.0;
    // Starts at -1, which cannot be an index into m_points.
    int m_captured = -1;
    Size m_moveKind = Free;
    bool m_modified = false;
    std::vector<PointI> m_points;
    std::vector<PointI> m_tracking;
    PointI m_capturePosition{};
};

class CCuts {
public:
    CCuts() = default;
    CCuts(const CCuts&) = default;
    CCuts& operator=(const CCuts&) = default;
    virtual ~CCuts() = default;

    // ends carries two points per cut and strips one rectangle per cut, as
    // CalculateCutsAndOverlaps writes them.
    void Create(int count, const PointI* ends, const RectI* strips, int margin);
    // ends carries running totals of points: two cuts of 3 and 2 points give 3 and 5.
    void Create(const std::vector<int>& ends, std::vector<PointI>& points, const RectI* strips, int margin);
    void AlterOverlaps(int margin);
    bool AreValid() const;
    int GetCaptured(PointI p, int tolerance);
    bool IsCapturable(CCut::Size& kind) const;
    int GetNumberCuts(int* ends) const;
    int GetPoints(PointI* out) const;
    // from and to are indexes of the crossing cuts, with -1 where the section ends at the outer
    // border instead.
    void GetClippedPoints(std::vector<PointI>& out, int cut, int from, int to) const;
    static int LineIntersect(PointI a0, PointI a1, PointI b0, PointI b1, double* x, double* y);
    // A bad index throws from at(), but the cut must also hold a point: front() on an empty list
    // is undefined.
    PointI GetFirstPoint(int i) const { return m_cuts.at(size_t(i)).Points().front(); }
    PointI GetLastPoint(int i) const { return m_cuts.at(size_t(i)).Points().back(); }
    bool IsCustom() const;

    int Count() const { return int(m_cuts.size()); }
    CCut& Cut(int i) { return m_cuts.at(size_t(i)); }
    const CCut& Cut(int i) const { return m_cuts.at(size_t(i)); }
    int Margin() const { return m_margin; }

private:
    std::vector<CCut> m_cuts;
    int m_margin = 0;
};

} // namespace QorSoftware::StitchAlgorithms::Splitting
