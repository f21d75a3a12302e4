/*
 * Holds a curve's control points and works out the line through them only when it is read. Point
 * edits, transforms and a changed fragment count just set lineDirty; refreshLine then computes the
 * line once for the next GetLine, GetControlPoints or Align. Points cross between the integer form
 * of the interface and the float form of the curve in SetControlPoints, AddSegment and fromCurve.
 * The constructors register the shape as a node, and Clone depends on that having given it an id.
 */
#include "Seamio/Shapes/SDE_EmbroideryShapeCurve.h"

#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeSegment.h"

SDE_EmbroideryShapeCurve::SDE_EmbroideryShapeCurve() { registerNode(); }

SDE_EmbroideryShapeCurve::SDE_EmbroideryShapeCurve(SDE_EmbroideryShapeCurve const* source)
    : SDE_EmbroideryShapeBase(source)
{
    // A null source is allowed and leaves the member defaults, so the result is a B-spline shape
    // like one from the default constructor.
    if (source) {
        m_curve = source->m_curve;
        m_type = source->m_type;
    }
    // The copy registers for an id of its own instead of sharing the source's; Clone tests
    // afterwards whether it got one.
    registerNode();
}

SDE_EmbroideryShapeCurve::~SDE_EmbroideryShapeCurve() = default;

Curve<float>::CURVE_CALCULATION SDE_EmbroideryShapeCurve::calculation() const
{
    // Any type other than Bezier is computed as a B-spline, so every value passed to SetType
    // yields a usable calculation.
    return m_type == SHAPE_TYPE_BEZIER ? Curve<float>::CURVE_CALCULATION_BEZIER : Curve<float>::CURVE_CALCULATION_BSPLINE;
}

float SDE_EmbroideryShapeCurve::getCurveLength() const { return m_curve.GetCurveLength(); }

void SDE_EmbroideryShapeCurve::refreshLine() const
{
    // Runs from const readers, which is why the curve and the flag can change here. Clearing the
    // flag after the computation makes repeated reads cost nothing until the next edit.
    if (!lineDirty) return;
    m_curve.ComputeCurve(m_lineFragments, calculation());
    lineDirty = false;
}

void SDE_EmbroideryShapeCurve::SetLineFragments(int fragments)
{
    // The comparison must come before the assignment. Setting the count already in use, such as
    // 130 on a new shape, causes no new computation.
    if (fragments != m_lineFragments) lineDirty = true;
    m_lineFragments = fragments;
}

ifcSDEmbroideryShape::ControlPoint_T SDE_EmbroideryShapeCurve::fromCurve(Curve<float>::CURVE_CP const& cp)
{
    // Coordinates leave as whole numbers while the curve keeps its floats, so small moves add up
    // in the curve even when a single one does not show here. Flags are reduced to 0 or 1.
    ControlPoint_T p;
    p.x = FloatingPointUtility::ToInt32(cp.x);
    p.y = FloatingPointUtility::ToInt32(cp.y);
    p.parameter = VFIXED(cp.weight);
    p.endPoint = cp.sharp != 0 ? 1 : 0;
    p.connected = cp.connected != 0 ? 1 : 0;
    p.closed = cp.closed != 0 ? 1 : 0;
    return p;
}

void SDE_EmbroideryShapeCurve::SetControlPoints(std::list<ControlPoint_T> const& points)
{
    Curve<float>::ControlPoints cps;
    cps.reserve(points.size());
    for (ControlPoint_T const& p : points) {
        Curve<float>::CURVE_CP cp;
        // A float holds whole numbers exactly only up to 16777216; a coordinate of 16777217 would
        // be stored as 16777216.
        cp.x = static_cast<float>(p.x);
        cp.y = static_cast<float>(p.y);
        cp.weight = static_cast<float>(p.parameter);
        cp.sharp = p.endPoint != 0 ? 1 : 0;
        cp.connected = p.connected != 0 ? 1 : 0;
        cp.closed = p.closed != 0 ? 1 : 0;
        cps.push_back(cp);
    }
    // Replaces all earlier points; an empty list hands the curve an empty vector. The calculation
    // passed is that of the type in force at this moment.
    m_curve.SetControlPointVector(cps, calculation());
    lineDirty = true;
}

void SDE_EmbroideryShapeCurve::AddSegment(ifcSDEmbroideryShapeSegment* segment)
{
    // The cast gives null both for a null argument and for a foreign segment class. Ownership has
    // passed to this method either way, so the segment is deleted, which does nothing for null.
    auto* own = dynamic_cast<SDE_EmbroideryShapeSegment*>(segment);
    if (!own) {
        delete segment;
        return;
    }
    Curve<float>::ControlPoints cps;
    // The curve takes its points as one whole vector, so the present ones are fetched first and
    // the new ones go behind them.
    m_curve.GetControlPointVector(cps);
    for (SDE_EmbroideryShapeCP_T const& p : own->GetPoints()) {
        Curve<float>::CURVE_CP cp;
        cp.x = static_cast<float>(p.x);
        cp.y = static_cast<float>(p.y);
        cp.weight = 0.0f;
        cp.sharp = p.sharp ? 1 : 0;
        cp.connected = 1;
        cp.closed = own->IsClosed() ? 1 : 0;
        cps.push_back(cp);
    }
    // Only the very last point is cut off from what follows. The end of an earlier segment keeps
    // its 0, so segments of three and then two points give the flags 1, 1, 0, 1, 0 and stay
    // separate strokes.
    if (!cps.empty()) cps.back().connected = 0;
    m_curve.SetControlPointVector(cps, calculation());
    lineDirty = true;
    delete own;
}

// Makes the one class that AddSegment accepts. The caller owns the segment until it is passed back
// there.
ifcSDEmbroideryShapeSegment* SDE_EmbroideryShapeCurve::CreateSegment() { return new SDE_EmbroideryShapeSegment(); }

int SDE_EmbroideryShapeCurve::GetControlPointAt(int index, ControlPoint_T& point) const
{
    Curve<float>::ControlPoints cps;
    m_curve.GetControlPointVector(cps);
    if (cps.empty()) return 0;
    // An index of -1 means the last point. On a return of 0 the caller's point is left untouched.
    if (index == -1) {
        point = fromCurve(cps.back());
        return 1;
    }
    // The unsigned cast lets one test refuse both ends: -2 becomes 4294967294, which is beyond the
    // size.
    if (static_cast<unsigned int>(index) >= cps.size()) return 0;
    point = fromCurve(cps[static_cast<std::size_t>(index)]);
    return 1;
}

void SDE_EmbroideryShapeCurve::GetControlPoints(std::list<ControlPoint_T>& points) const
{
    points.clear();
    refreshLine();
    Curve<float>::ControlPoints cps;
    m_curve.GetControlPointVector(cps);
    for (Curve<float>::CURVE_CP const& cp : cps) points.push_back(fromCurve(cp));
}

void SDE_EmbroideryShapeCurve::GetLine(std::list<LinePoint_T>& line) const
{
    line.clear();
    refreshLine();
    Curve<float>::Coordinates coords;
    m_curve.GetCurveCoordinates(coords);
    Curve<float>::Jumps jumps;
    m_curve.GetJumpContainer(jumps);
    // Jumps are walked in step with the coordinates, which needs their indices in strictly rising
    // order. With jumps at 4 and 9, points 4 and 9 get connected false and the others true; an
    // index already passed would block every jump behind it.
    auto jump = jumps.begin();
    int i = 0;
    for (Curve<float>::Coordinate const& c : coords) {
        LinePoint_T p;
        p.x = FloatingPointUtility::ToInt32(c.x);
        p.y = FloatingPointUtility::ToInt32(c.y);
        p.connected = true;
        if (jump != jumps.end() && jump->coordIndex == i) {
            p.connected = false;
            ++jump;
        }
        line.push_back(p);
        ++i;
    }
}

void SDE_EmbroideryShapeCurve::adjustAlignment(Curve<float>::CURVE_ALIGNMENT_HEIGHT& height,
                                               Curve<float>::CURVE_ALIGNMENT_WIDTH& width) const
{
    // Unlisted heights fall back to the centre. Widths differ: SD_ALIGNMENT_WIDTH_NONE means
    // centre, and only the remaining values mean evenly spread.
    switch (alignmentHeight) {
    case SD_ALIGNMENT_HEIGHT_BOTTOM:
        height = Curve<float>::CURVE_ALIGNMENT_HEIGHT_BOTTOM;
        break;
    case SD_ALIGNMENT_HEIGHT_TOP:
        height = Curve<float>::CURVE_ALIGNMENT_HEIGHT_TOP;
        break;
    default:
        height = Curve<float>::CURVE_ALIGNMENT_HEIGHT_CENTRE;
        break;
    }
    switch (alignmentWidth) {
    case SD_ALIGNMENT_WIDTH_START:
        width = Curve<float>::CURVE_ALIGNMENT_WIDTH_START;
        break;
    case SD_ALIGNMENT_WIDTH_NONE:
        width = Curve<float>::CURVE_ALIGNMENT_WIDTH_CENTRE;
        break;
    case SD_ALIGNMENT_WIDTH_END:
        width = Curve<float>::CURVE_ALIGNMENT_WIDTH_END;
        break;
    default:
        width = Curve<float>::CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY;
        break;
    }
}

int SDE_EmbroideryShapeCurve::Align(bool wrapAround, std::vector<Window_T<float>>& windows)
{
    // Windows are laid along the computed line, so pending edits must be worked in first.
    refreshLine();
    Curve<float>::CURVE_ALIGNMENT_HEIGHT height = Curve<float>::CURVE_ALIGNMENT_HEIGHT_CENTRE;
    Curve<float>::CURVE_ALIGNMENT_WIDTH width = Curve<float>::CURVE_ALIGNMENT_WIDTH_START;
    adjustAlignment(height, width);
    const float gap = static_cast<float>(alignmentGap);
    Curve<float>::CURVE_STATUS status = Curve<float>::CURVE_STATUS_INVALID;
    m_curve.AlignToCurve(height, width, gap, wrapAround ? 1 : 0, windows, status);
    return status;
}

int SDE_EmbroideryShapeCurve::Align(bool wrapAround, std::list<Window_T<float>>& windows)
{
    // The alignment works on a vector, so the list is copied over and back. The windows are
    // written back whatever the status says.
    std::vector<Window_T<float>> row(windows.begin(), windows.end());
    const int status = Align(wrapAround, row);
    windows.assign(row.begin(), row.end());
    return status;
}

// The caller owns the copy. Null means it could not get a node id.
SDE_EmbroideryShapeCurve* SDE_EmbroideryShapeCurve::Clone() const
{
    auto* copy = new SDE_EmbroideryShapeCurve(this);
    if (!copy->HasNodeId()) {
        // not a node of the tree without an id
        delete copy;
        return nullptr;
    }
    return copy;
}

void SDE_EmbroideryShapeCurve::Translate(float const& dx, float const& dy)
{
    // Like the other transforms, this changes the curve at once but leaves the line for the next
    // read, so a series of edits costs one computation.
    m_curve.Translate(dx, dy);
    lineDirty = true;
}

void SDE_EmbroideryShapeCurve::Scale(float const& sx, float const& sy, float const& cx, float const& cy)
{
    m_curve.Scale(sx, sy, cx, cy);
    lineDirty = true;
}

void SDE_EmbroideryShapeCurve::Rotate(short degrees, float const& cx, float const& cy)
{
    m_curve.Rotate(degrees, cx, cy);
    lineDirty = true;
}

void SDE_EmbroideryShapeCurve::Mirror(int mirrorY, int mirrorX, float const& cx, float const& cy)
{
    m_curve.Mirror(mirrorY, mirrorX, cx, cy);
    lineDirty = true;
}

void SDE_EmbroideryShapeCurve::Transform(AffineTransform const& transform)
{
    m_curve.Transform(transform);
    lineDirty = true;
}

void SDE_EmbroideryShapeCurve::Recentre()
{
    Curve<float>::Coordinate centre;
    m_curve.GetCurveCentre(centre);
    // Shifting by the negated centre brings it to the origin: a centre of (30, -20) moves
    // everything by (-30, 20).
    m_curve.Translate(-centre.x, -centre.y);
    lineDirty = true;
}

SDE_IfcEmbroideryShape& SDE_EmbroideryShapeCurve::operator=(ifcSDEmbroideryShape const& other)
{
    if (&other == static_cast<ifcSDEmbroideryShape const*>(this)) return *this;
    auto const* source = dynamic_cast<SDE_EmbroideryShapeCurve const*>(&other);
    if (!source) return *this;
    // The flag travels with the curve, so a computation still pending in the source is pending
    // here too.
    lineDirty = source->lineDirty;
    copySettings(*source);
    m_curve = source->m_curve;
    m_type = source->m_type;
    return *this;
}

int SDE_EmbroideryShapeCurve::operator==(ifcSDEmbroideryShape const& other) const
{
    auto const* o = dynamic_cast<SDE_EmbroideryShapeCurve const*>(&other);
    if (!o) return 0;
    return sameSettings(*o) && m_type == o->m_type ? 1 : 0;
}
