/*
 * Turns a sub-type and one or two lengths into a block's width and height, and from those its
 * outline, measurement segments and tiling offsets. A subclass constructor runs Initialise, which
 * loads the defaults and hands them to SetShape. SetShape first passes the lengths through
 * ClampLengths, which asks the virtual bounds methods, and then refreshes the stored size,
 * segments and offsets. GetPoints rebuilds the outline from the stored size on demand, and
 * GetRotatedPoints turns and shifts that outline. SetType stores just the number, so SetShape has
 * to follow it before anything else reflects the new sub-type.
 */
#include "StitchCreation/QuiltBlock/QuiltBlockShapes.h"

#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QuiltBlockCreator {
namespace {

using QorSoftware::Maths::RoundHalfAwayFromZero;

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrt3 = 1.7320508075688772;
// 1 - 1/sqrt(2): the corner cut of a regular octagon per unit of its size.
constexpr double kOctagonCut = 0.2928932188134524;
// 1 + sqrt(2): the size of a regular octagon per unit of its side.
constexpr double kOctagonSizePerSide = 2.414213562373095;
// The preview has always turned by this factor, not the exact pi/180.
constexpr double kDegreeFactor = 0.017453292;

int R(double v)
{
    return RoundHalfAwayFromZero(v);
}

// Odd values round up in size, so 1327 gives 664 and two halves can exceed the whole by one unit.
int Half(int v)
{
    return R(v / 2.0);
}

// The bounds halve in single precision.
int HalfF(int v)
{
    return RoundHalfAwayFromZero(static_cast<float>(v) * 0.5f);
}

// sqrt(A^2 - (B/2)^2), the height of the triangle with slanted side A over half of B.
double HalfBaseHeight(int a, int b)
{
    // Needs a > b/2, otherwise the root is of a negative number; the bounds overrides of the
    // diamond and isosceles triangle see to that. For a = 1000, b = 1000 it gives sqrt(1000000 -
    // 250000) = 866.03. The product a * a is formed in int, which holds it because lengths stop at
    // 10000.
    const double halfB = b * 0.5;
    return std::sqrt(static_cast<double>(a * a) - halfB * halfB);
}

// Measurement points are stored as consecutive pairs, so two segments take four entries and a
// shared end point is stored twice.
void Segment(std::vector<PointI>& points, PointI from, PointI to)
{
    points.push_back(from);
    points.push_back(to);
}

// Outlines repeat their first point at the end, so a box has five points, not four.
void BoxFromOrigin(std::vector<PointI>& out, int w, int h)
{
    out = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
}

} // namespace

// Sub-types are the indices of the captions, so adding a caption also adds a valid sub-type. The
// caption pointers are stored without copying the text, so they must outlive the shape, as string
// literals do.
CShape::CShape(std::vector<const char*> captions)
    : m_captions(std::move(captions))
{
    for (int i = 0; i < static_cast<int>(m_captions.size()); ++i)
        m_subTypes.push_back(i);
}

void CShape::Initialise()
{
    // The lengths start at 0 because GetDefaults may leave its arguments untouched for a sub-type
    // it doesn't know. Ending in SetShape gives a new shape a usable size before any caller
    // touches it.
    m_subType = 0;
    int a = 0;
    int b = 0;
    GetDefaults(a, b);
    SetShape(a, b);
}

const char* CShape::SubTypeCaption(int subType) const
{
    if (subType < 0 || subType >= static_cast<int>(m_captions.size()))
        return "";
    return m_captions[static_cast<size_t>(subType)];
}

// The general range ignores the other length; subclasses call this first and then narrow one end.
bool CShape::GetLengthABounds(int, int& min, int& max)
{
    min = kMinLength;
    max = kMaxLength;
    return true;
}

bool CShape::GetLengthBBounds(int, int& min, int& max)
{
    min = kMinLength;
    max = kMaxLength;
    return true;
}

// Example with trapezoid sub-type 0, where A must stay 10 below B: for A = 500, B = 100 the upper
// bound for A is 90, below its lower bound of 100, so A becomes 100. B is then raised to at least
// 110, and the pair fits together again. Without the second look at B the height (B - A) / 2 would
// come out as zero.
void CShape::ClampLengths(int& a, int& b, bool usesB)
{
    int lo = 0;
    int hi = 0;
    if (usesB)
        b = std::max(kMinLength, std::min(b, kMaxLength));
    GetLengthABounds(b, lo, hi);
    // Where B leaves A no room the lower bound wins; B then follows A.
    a = std::max(lo, std::min(a, hi));
    if (usesB) {
        GetLengthBBounds(a, lo, hi);
        b = std::max(lo, std::min(b, hi));
    }
}

void CShape::GetMeasurementPoints(std::vector<PointI>& out)
{
    out = m_measurementPoints;
}

void CShape::GetOffsets(PointI& first, PointI& second)
{
    first = m_firstOffset;
    second = m_secondOffset;
}

// Takes the sine and cosine ready-made so that a whole list shares one calculation. A positive
// angle turns +x towards +y: (10, 0) about the origin by 90 degrees lands on (0, 10).
PointI CShape::RotatePoint(PointI p, PointI centre, double s, double c)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return {R(c * dx + centre.x - s * dy), R(s * dx + centre.y + c * dy)};
}

void CShape::RotateShape(std::vector<PointI>& points, PointI centre, int angle)
{
    // The angle is in whole degrees. The factor falls short of pi/180 by about 5e-10, so a full
    // turn misses by about 2e-7 radians, which can show only where a coordinate lies next to a
    // rounding tie.
    const double s = std::sin(angle * kDegreeFactor);
    const double c = std::cos(angle * kDegreeFactor);
    for (PointI& p : points)
        p = RotatePoint(p, centre, s, c);
}

// Without an offset the list is moved so that its own box starts at the margin. With one, the
// given shift is applied as it is, which lets several lists move together and keep their relative
// positions.
void CShape::OffsetShape(std::vector<PointI>& points, const PointI* offset)
{
    if (points.empty())
        return;
    PointI d;
    if (offset) {
        d = *offset;
    } else {
        const auto box = QorSoftware::Maths::GetBoundingRectangle(points.data(), static_cast<int>(points.size()));
        d = {kShapeMargin - box.left, kShapeMargin - box.top};
    }
    for (PointI& p : points) {
        p.x += d.x;
        p.y += d.y;
    }
}

// The measurement segments are turned about the outline's centre and moved by the outline's shift,
// never by values from their own box, so they stay attached to the block. They can therefore reach
// outside the margin, as the cut-out segment of the trapezoid does.
void CShape::GetRotatedPoints(int angle, std::vector<PointI>& outline, std::vector<PointI>* measure)
{
    GetPoints(outline);
    if (measure)
        GetMeasurementPoints(*measure);
    if (outline.empty())
        return;
    const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), static_cast<int>(outline.size()));
    // Integer division may put the centre half a unit off, which is harmless here because the
    // later shift realigns the turned box anyway.
    const PointI centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    RotateShape(outline, centre, angle);
    if (measure)
        RotateShape(*measure, centre, angle);
    // The box has to be measured again after turning: a square of side 1000 turned by 45 degrees
    // is about 1414 wide, and its corner has moved past the old left edge.
    const auto turned = QorSoftware::Maths::GetBoundingRectangle(outline.data(), static_cast<int>(outline.size()));
    const PointI shift{kShapeMargin - turned.left, kShapeMargin - turned.top};
    OffsetShape(outline, &shift);
    if (measure)
        OffsetShape(*measure, &shift);
}

// Gives one entry per outline point, the repeated closing point included, so the list matches
// GetPoints in length; a square yields five.
void CShape::GetCorners(std::vector<int>& types)
{
    std::vector<PointI> points;
    GetPoints(points);
    types.assign(points.size(), kCornerPointType);
}

// --- square ---

CSquare::CSquare()
    : CShape({"Side", "Diagonal"})
{
    Initialise();
}

// An unknown sub-type leaves A as the caller passed it. B is set to 0 because this shape has a
// single length.
void CSquare::GetDefaults(int& a, int& b)
{
    if (ValidSubType())
        a = 2000;
    b = 0;
}

void CSquare::SetShape(int a, int b)
{
    ClampLengths(a, b, false);
    m_measurementPoints.clear();
    switch (m_subType) {
    case 0:
        m_w = m_h = a;
        Segment(m_measurementPoints, {0, 0}, {m_w, 0});
        break;
    case 1:
        // A is the diagonal here, so 2000 gives a side of 1414.
        m_w = m_h = R(a / kSqrt2);
        Segment(m_measurementPoints, {0, 0}, {m_w, m_h});
        break;
    // An unknown sub-type keeps the previous size but has lost its measurement segments, which
    // were cleared above.
    default:
        break;
    }
    // Copies step by one full side to the right and one down.
    m_firstOffset = {m_w, 0};
    m_secondOffset = {0, m_h};
}

void CSquare::GetPoints(std::vector<PointI>& out)
{
    BoxFromOrigin(out, m_w, m_h);
}

// --- rectangle ---

CRectangle::CRectangle()
    : CShape({"Sides"})
{
    Initialise();
}

void CRectangle::GetDefaults(int& a, int& b)
{
    a = 2000;
    b = 1000;
}

void CRectangle::SetShape(int a, int b)
{
    ClampLengths(a, b, true);
    m_measurementPoints.clear();
    if (m_subType == 0) {
        m_w = a;
        m_h = b;
        Segment(m_measurementPoints, {0, 0}, {m_w, 0});
        // Runs from the bottom up, so that both segments meet in the top-left corner.
        Segment(m_measurementPoints, {0, m_h}, {0, 0});
    }
    m_firstOffset = {m_w, 0};
    m_secondOffset = {0, m_h};
}

void CRectangle::GetPoints(std::vector<PointI>& out)
{
    BoxFromOrigin(out, m_w, m_h);
}

// --- diamond ---

CDiamond::CDiamond()
    : CShape({"Side and Width", "Side and Length", "Length and Width"})
{
    Initialise();
}

void CDiamond::GetDefaults(int& a, int& b)
{
    switch (m_subType) {
    case 0:
        a = 1000, b = 1000;
        break;
    case 1:
        a = 1200, b = 2000;
        break;
    case 2:
        a = 2000, b = 1000;
        break;
    default:
        break;
    }
}

// In the first two sub-types A is the slanted side, which has to be longer than half of B for the
// diamond to have any extent. B = 1000 therefore asks for A of at least 510.
bool CDiamond::GetLengthABounds(int b, int& min, int& max)
{
    CShape::GetLengthABounds(b, min, max);
    if (m_subType == 0 || m_subType == 1)
        min = HalfF(b) + kBoundGap;
    return true;
}

bool CDiamond::GetLengthBBounds(int a, int& min, int& max)
{
    CShape::GetLengthBBounds(a, min, max);
    // The same condition solved for B: A = 510 allows B up to 1010, so a pair that passed the
    // bound for A passes here too.
    if (m_subType == 0 || m_subType == 1)
        max = 2 * a - kBoundGap;
    return true;
}

void CDiamond::SetShape(int a, int b)
{
    ClampLengths(a, b, true);
    m_measurementPoints.clear();
    auto& mp = m_measurementPoints;
    switch (m_subType) {
    case 0:
        m_w = b;
        // Doubled before rounding to avoid doubling the rounding error. In the next case A = 1200,
        // B = 2000 gives 2 * 663.32 = 1326.65, hence 1327, where rounding first would give 1326.
        m_h = R(2 * HalfBaseHeight(a, b));
        Segment(mp, {0, Half(m_h)}, {Half(m_w), 0});
        Segment(mp, {0, Half(m_h)}, {m_w, Half(m_h)});
        break;
    case 1:
        m_w = R(2 * HalfBaseHeight(a, b));
        m_h = b;
        Segment(mp, {0, Half(m_h)}, {Half(m_w), 0});
        Segment(mp, {Half(m_w), 0}, {Half(m_w), m_h});
        break;
    case 2:
        m_w = b;
        m_h = a;
        Segment(mp, {Half(m_w), 0}, {Half(m_w), m_h});
        Segment(mp, {0, Half(m_h)}, {m_w, Half(m_h)});
        break;
    default:
        break;
    }
    // Half a block across and half a block down or up puts a copy against a slanted side. The
    // minus sign stands outside Half, so the two vertical steps cancel exactly even for an odd
    // height.
    m_firstOffset = {Half(m_w), Half(m_h)};
    m_secondOffset = {Half(m_w), -Half(m_h)};
}

void CDiamond::GetPoints(std::vector<PointI>& out)
{
    const int hw = Half(m_w);
    const int hh = Half(m_h);
    out = {{0, hh}, {hw, 0}, {m_w, hh}, {hw, m_h}, {0, hh}};
}

// --- right isosceles triangle ---

CTriangle::CTriangle()
    : CShape({"Short Side", "Long Side", "Perpendicular"})
{
    Initialise();
}

void CTriangle::GetDefaults(int& a, int& b)
{
    if (m_subType == 0 || m_subType == 1)
        a = 2000;
    else if (m_subType == 2)
        a = 1000;
    b = 0;
}

// The right angle sits at the origin and both legs are equal, so the sub-types differ just in how
// the leg is found.
void CTriangle::SetShape(int a, int b)
{
    ClampLengths(a, b, false);
    m_measurementPoints.clear();
    auto& mp = m_measurementPoints;
    switch (m_subType) {
    case 0:
        m_w = m_h = a;
        Segment(mp, {0, 0}, {m_w, 0});
        break;
    case 1:
        m_w = m_h = R(a / kSqrt2);
        Segment(mp, {m_w, 0}, {0, m_h});
        break;
    case 2:
        // The perpendicular from the right angle to the long side is half that side, so the leg is
        // A * sqrt(2). A = 1000 gives 1414, and the segment ends at the middle of the long side,
        // (707, 707).
        m_w = m_h = R(2 * a / kSqrt2);
        Segment(mp, {0, 0}, {Half(m_w), Half(m_h)});
        break;
    default:
        break;
    }
    // These steps span the square on the two legs, of which one triangle covers half.
    m_firstOffset = {m_w, 0};
    m_secondOffset = {0, m_h};
}

void CTriangle::GetPoints(std::vector<PointI>& out)
{
    out = {{0, 0}, {m_w, 0}, {0, m_h}, {0, 0}};
}

// --- isosceles triangle ---

CIsoscelesTriangle::CIsoscelesTriangle()
    : CShape({"Side and Base", "Perpendicular and Base"})
{
    Initialise();
}

void CIsoscelesTriangle::GetDefaults(int& a, int& b)
{
    if (ValidSubType())
        a = 2000, b = 2000;
}

// The same rule as for the diamond: two equal sides must together be longer than the base, or
// there is no height. Sub-type 1 gives the height directly and keeps the general range.
bool CIsoscelesTriangle::GetLengthABounds(int b, int& min, int& max)
{
    CShape::GetLengthABounds(b, min, max);
    if (m_subType == 0)
        min = HalfF(b) + kBoundGap;
    return true;
}

bool CIsoscelesTriangle::GetLengthBBounds(int a, int& min, int& max)
{
    CShape::GetLengthBBounds(a, min, max);
    if (m_subType == 0)
        max = 2 * a - kBoundGap;
    return true;
}

void CIsoscelesTriangle::SetShape(int a, int b)
{
    ClampLengths(a, b, true);
    m_measurementPoints.clear();
    auto& mp = m_measurementPoints;
    switch (m_subType) {
    case 0:
        m_w = b;
        // A side and base of 2000 each give a height of 1732.
        m_h = R(HalfBaseHeight(a, b));
        Segment(mp, {0, m_h}, {Half(m_w), 0});
        Segment(mp, {m_w, m_h}, {0, m_h});
        break;
    case 1:
        m_w = b;
        m_h = a;
        Segment(mp, {Half(m_w), 0}, {Half(m_w), m_h});
        Segment(mp, {m_w, m_h}, {0, m_h});
        break;
    default:
        break;
    }
    // The next row is moved by half a base, which puts its apex under the base corner of the row
    // above.
    m_firstOffset = {Half(m_w), m_h};
    m_secondOffset = {m_w, 0};
}

void CIsoscelesTriangle::GetPoints(std::vector<PointI>& out)
{
    out = {{0, m_h}, {Half(m_w), 0}, {m_w, m_h}, {0, m_h}};
}

// --- hexagon ---

namespace {
// The two corner positions are rounded separately, so the insets may differ by a unit: a width of
// 2002 gives corners at 501 and 1502, which leaves 500 on the right.
int Quarter(int w)
{
    return R(w / 4.0);
}
int ThreeQuarters(int w)
{
    return R(3.0 * w / 4.0);
}
} // namespace

CHexagon::CHexagon()
    : CShape({"Point to Point", "Side", "Side to Side"})
{
    Initialise();
}

void CHexagon::GetDefaults(int& a, int& b)
{
    if (m_subType == 0 || m_subType == 2)
        a = 2000;
    else if (m_subType == 1)
        a = 1000;
    b = 0;
}

// A regular hexagon of side s is 2s wide and s * sqrt(3) high. A side of 1000 gives 2000 by 1732,
// and 2000 between the flat sides gives a width of 2309.
void CHexagon::SetShape(int a, int b)
{
    ClampLengths(a, b, false);
    m_measurementPoints.clear();
    auto& mp = m_measurementPoints;
    switch (m_subType) {
    case 0:
        m_w = a;
        m_h = R(a * kSqrt3 * 0.5);
        Segment(mp, {0, Half(m_h)}, {m_w, Half(m_h)});
        break;
    case 1:
        m_w = 2 * a;
        m_h = R(a * kSqrt3);
        Segment(mp, {Quarter(m_w), 0}, {ThreeQuarters(m_w), 0});
        break;
    case 2:
        m_h = a;
        m_w = R(2 * a / kSqrt3);
        Segment(mp, {Half(m_w), 0}, {Half(m_w), m_h});
        break;
    default:
        break;
    }
    // Neighbouring columns interlock: a step of three quarters of the width lets the slanted ends
    // overlap, with half a height up or down to match.
    m_firstOffset = {ThreeQuarters(m_w), -Half(m_h)};
    m_secondOffset = {ThreeQuarters(m_w), Half(m_h)};
}

void CHexagon::GetPoints(std::vector<PointI>& out)
{
    const int hh = Half(m_h);
    const int q = Quarter(m_w);
    const int tq = ThreeQuarters(m_w);
    out = {{0, hh}, {q, 0}, {tq, 0}, {m_w, hh}, {tq, m_h}, {q, m_h}, {0, hh}};
}

// --- octagon ---

COctogon::COctogon()
    : CShape({"Side to Side", "Side"})
{
    Initialise();
}

void COctogon::GetDefaults(int& a, int& b)
{
    if (m_subType == 0)
        a = 2000;
    else if (m_subType == 1)
        a = 800;
    b = 0;
}

void COctogon::SetShape(int a, int b)
{
    ClampLengths(a, b, false);
    m_measurementPoints.clear();
    switch (m_subType) {
    case 0:
        m_w = m_h = a;
        Segment(m_measurementPoints, {0, Half(m_h)}, {m_w, Half(m_h)});
        break;
    case 1: {
        m_w = m_h = R(a * kOctagonSizePerSide);
        // Computed as in GetPoints, from the rounded size rather than from A, so the segment ends
        // on the outline's corners. A side of 800 gives a size of 1931 and a cut of 566, and the
        // drawn side is 799.
        const int k = R(m_w * kOctagonCut);
        Segment(m_measurementPoints, {k, 0}, {m_w - k, 0});
        break;
    }
    default:
        break;
    }
    // Copies stand side by side in a square grid, where the cut corners of four neighbours leave a
    // small square gap.
    m_firstOffset = {m_w, 0};
    m_secondOffset = {0, m_h};
}

void COctogon::GetPoints(std::vector<PointI>& out)
{
    const int k = R(m_w * kOctagonCut);
    const int w = m_w;
    const int h = m_h;
    out = {{0, k}, {k, 0}, {w - k, 0}, {w, k}, {w, h - k}, {w - k, h}, {k, h}, {0, h - k}, {0, k}};
}

// --- parallelogram ---

CParallelogram::CParallelogram()
    : CShape({"Width and Diagonal", "Width and Perpendicular"})
{
    Initialise();
}

void CParallelogram::GetDefaults(int& a, int& b)
{
    if (ValidSubType())
        a = 1000, b = 1000;
}

// The slanted ends run at 45 degrees, so their sideways reach equals the height and the horizontal
// side is m_w - m_h. Sub-type 0 takes the slanted side as A and the horizontal one as B: 1000 and
// 1000 give 1707 by 707. Sub-type 1 takes the horizontal side as A and the height as B.
void CParallelogram::SetShape(int a, int b)
{
    ClampLengths(a, b, true);
    m_measurementPoints.clear();
    auto& mp = m_measurementPoints;
    switch (m_subType) {
    case 0:
        m_h = R(a / kSqrt2);
        m_w = b + m_h;
        Segment(mp, {0, m_h}, {m_h, 0});
        Segment(mp, {m_w - m_h, m_h}, {0, m_h});
        break;
    case 1:
        m_w = a + b;
        m_h = b;
        Segment(mp, {b, 0}, {m_w, 0});
        Segment(mp, {m_w - m_h, 0}, {m_w - m_h, m_h});
        break;
    default:
        break;
    }
    m_firstOffset = {m_w - m_h, 0};
    m_secondOffset = {m_h, m_h};
}

void CParallelogram::GetPoints(std::vector<PointI>& out)
{
    out = {{0, m_h}, {m_h, 0}, {m_w, 0}, {m_w - m_h, m_h}, {0, m_h}};
}

// --- trapezoid ---

CTrapezoid::CTrapezoid()
    : CShape({"Short and Long Sides", "Diagonal and Long Side", "Diagonal and Short Side",
              "Perpendicular and Long Side", "Perpendicular and Short Side", "Diagonal and Size of Cut-out"})
{
    Initialise();
}

void CTrapezoid::GetDefaults(int& a, int& b)
{
    // One row per caption, A before B. ValidSubType checks against the number of captions, so a
    // new caption needs a new row here.
    static constexpr int kDefaults[6][2] = {{1000, 2000}, {1000, 2000}, {800, 800},
                                            {500, 2000},  {500, 1000},  {1000, 1000}};
    if (!ValidSubType())
        return;
    a = kDefaults[m_subType][0];
    b = kDefaults[m_subType][1];
}

// Limits A so that the two 45-degree ends, each as wide as the block is high, fit into the long
// side B. In sub-type 1 A is the slanted end with a reach of A / sqrt(2), so B = 2000 allows 1414
// - 10 = 1404. The remaining sub-types build the long side from the other lengths and need no
// limit.
bool CTrapezoid::GetLengthABounds(int b, int& min, int& max)
{
    CShape::GetLengthABounds(b, min, max);
    switch (m_subType) {
    case 0:
        max = b - kBoundGap;
        break;
    case 1:
        max = static_cast<int>(HalfF(b) * kSqrt2) - kBoundGap;
        break;
    case 3:
        max = HalfF(b);
        break;
    default:
        break;
    }
    return true;
}

// The same conditions solved for B. In sub-type 1 A = 1404 asks for B of at least 1986 + 10 =
// 1996, which still accepts the 2000 it came from.
bool CTrapezoid::GetLengthBBounds(int a, int& min, int& max)
{
    CShape::GetLengthBBounds(a, min, max);
    switch (m_subType) {
    case 0:
        min = a + kBoundGap;
        break;
    case 1:
        min = R(static_cast<float>(2 * a) / kSqrt2) + kBoundGap;
        break;
    case 3:
        min = 2 * a;
        break;
    default:
        break;
    }
    return true;
}

// Whatever the sub-type, the short side is m_w - 2 * m_h. Long and short sides of 2000 and 1000
// give a height of 500.
void CTrapezoid::SetShape(int a, int b)
{
    ClampLengths(a, b, true);
    m_measurementPoints.clear();
    auto& mp = m_measurementPoints;
    switch (m_subType) {
    case 0:
        m_w = b;
        m_h = R((b - a) / 2.0);
        Segment(mp, {m_h, 0}, {m_w - m_h, 0});
        Segment(mp, {m_w, m_h}, {0, m_h});
        break;
    case 1:
        m_h = R(a / kSqrt2);
        m_w = b;
        Segment(mp, {0, m_h}, {m_h, 0});
        Segment(mp, {m_w, m_h}, {0, m_h});
        break;
    case 2:
        m_h = R(a / kSqrt2);
        m_w = b + 2 * m_h;
        Segment(mp, {0, m_h}, {m_h, 0});
        Segment(mp, {m_h, 0}, {m_w - m_h, 0});
        break;
    case 3:
        m_h = a;
        m_w = b;
        Segment(mp, {Half(m_w), 0}, {Half(m_w), m_h});
        Segment(mp, {m_w, m_h}, {0, m_h});
        break;
    case 4:
        m_h = a;
        m_w = b + 2 * a;
        Segment(mp, {Half(m_w), 0}, {Half(m_w), m_h});
        Segment(mp, {m_h, 0}, {m_w - m_h, 0});
        break;
    case 5:
        m_h = R(a / kSqrt2);
        // The legs of the uncut triangle are A + B long and meet at a right angle. A = B = 1000
        // gives a width of 2828 and a height of 707, and the apex of the cut-off part lies at y =
        // 707 - 1414 = -707, above the block's box.
        m_w = R(2 * (a + b) / kSqrt2);
        // From the apex of the cut-off triangle above the block down to its top-left corner.
        Segment(mp, {0, m_h}, {m_h, 0});
        Segment(mp, {Half(m_w), m_h - Half(m_w)}, {m_h, 0});
        break;
    default:
        break;
    }
    m_firstOffset = {m_w, 0};
    m_secondOffset = {0, m_h};
}

void CTrapezoid::GetPoints(std::vector<PointI>& out)
{
    out = {{0, m_h}, {m_h, 0}, {m_w - m_h, 0}, {m_w, m_h}, {0, m_h}};
}

} // namespace QuiltBlockCreator
