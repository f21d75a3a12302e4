/*
 * Draws the path of a pen fixed to a circle that rolls inside another. The shape's refreshLine
 * adds one curve to its graph; AddCurve sets the radii and calls Reload, which readies the rotor
 * and asks it for one point per step. The points gather in a polyline that later reads of length
 * and coordinates use. A curve must have been added before those reads give anything but an empty
 * result.
 */
#include "Seamio/Shapes/SDE_EmbroideryShapeSpiro.h"

#include <cstdint>

#include "Seamio/Framework/LogError.h"
#include "Seamio/Services/MathUtil.h"

namespace {
const char* const kUnit = "SDE_EmbroideryShapeSpiro";
} // namespace

template <class T>
SpiroRotatableCircle<T>::SpiroRotatableCircle(T r, SpiroCircle<T>* parentCircle)
    : SpiroCircle<T>(T(), T(), r), parent(parentCircle), penPoint(T(), T(), T())
{
}

template <class T>
void SpiroRotatableCircle<T>::ReAdjust()
{
    if (!parent) {
        LogError(kUnit, __LINE__, "parent NULL");
        return;
    }
    // The radius is a divisor below. On either early return the angles and steps keep their former
    // values.
    if (!(this->radius > T(0))) {
        LogError(kUnit, __LINE__, "radius <= 0");
        return;
    }
    orbitAngle = T(0);
    spinAngle = T(0);
    // With a stator of 100 and a rotor of 40 the centres are 60 apart and the ratio is 1.5: the
    // rotor spins 1.5 degrees for each degree of orbit, and the figure closes after two orbits, or
    // three spins.
    centreDistance = parent->GetRadius() - this->radius;
    spinRatio = centreDistance / this->radius;
    orbitStep = T(360) / T(fullRotationAngles);
    spinStep = orbitStep * spinRatio;
}

template <class T>
void SpiroRotatableCircle<T>::calculate()
{
    if (!parent) {
        LogError(kUnit, __LINE__, "parent NULL");
        return;
    }
    // Sine and cosine are looked up by whole degrees, while orbitAngle and spinAngle keep their
    // fractions, so small steps still add up.
    const short a = static_cast<short>(orbitAngle);
    const short b = static_cast<short>(spinAngle);
    T sinA, cosA, sinB, cosB;
    SinCosCalculator::GetSinCos(a, &sinA, &cosA);
    SinCosCalculator::GetSinCos(b, &sinB, &cosB);
    // The minus in y makes the pen turn against the orbit. For centres 60 apart and a pen distance
    // of 30, the start is (90, 0); at orbit 90 and spin 135 it is about (-21, 39).
    const T x = centreDistance * cosA + this->penDistance * cosB;
    const T y = centreDistance * sinA - this->penDistance * sinB;
    penPoint.SetCentre(x, y);
}

template <class T>
void SpiroRotatableCircle<T>::Rotate(Coordinate_T<int>& point)
{
    // The point is taken before the angles advance, so the first one after ReAdjust belongs to
    // angle zero.
    calculate();
    point.x = MathUtil::ToInt32(penPoint.GetCentreX());
    point.y = MathUtil::ToInt32(penPoint.GetCentreY());
    if (reverse) {
        orbitAngle -= orbitStep;
        spinAngle -= spinStep;
    } else {
        orbitAngle += orbitStep;
        spinAngle += spinStep;
    }
}

SpiroPolyLine::Point SpiroPolyLine::plain(int x, int y)
{
    Point p;
    p.x = x;
    p.y = y;
    p.parameter = VFIXED(0);
    p.endPoint = 0;
    p.connected = 1;
    p.closed = 0;
    return p;
}

void SpiroPolyLine::PushBack(Coordinate_T<int> const& p) { m_points.push_back(plain(p.x, p.y)); }

// An empty line answers with the origin, as front() on an empty container would be undefined. Back
// does the same.
SpiroPolyLine::Point SpiroPolyLine::Front() const { return m_points.empty() ? plain(0, 0) : m_points.front(); }

SpiroPolyLine::Point SpiroPolyLine::Back() const { return m_points.empty() ? plain(0, 0) : m_points.back(); }

void SpiroPolyLine::GetLine(std::list<Point>& line) const
{
    // Appends without clearing, so the caller must pass an empty list to get this line alone.
    for (Point const& p : m_points) line.push_back(plain(p.x, p.y));
}

float SpiroPolyLine::GetLineLength() const
{
    if (m_points.size() < 2) return 0.0f;
    // Each piece is measured in whole units and its fraction is lost before the sum, so many short
    // pieces give a coarser length than a few long ones.
    std::int32_t sum = 0;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const int dx = m_points[i].x - m_points[i - 1].x;
        const int dy = m_points[i].y - m_points[i - 1].y;
        int d = 0;
        MathUtil::Distance(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy, d);
        sum = SeamioDetail::add32(sum, d);
    }
    return static_cast<float>(sum);
}

// The rotor keeps a plain pointer to the stator of the same curve. The stator must therefore be
// built first, which the order of the members in the class decides.
template <class T>
SpiroCurve<T>::SpiroCurve()
    : line(std::make_unique<SpiroPolyLine>()),
      stator(std::make_unique<SpiroCircle<T>>(T(), T(), T())),
      rotor(std::make_unique<SpiroRotatableCircle<T>>(T(), stator.get()))
{
}

template <class T>
SpiroGraph<T>::SpiroGraph(Coordinate_T<int> c, int slots) : maxCurves(slots), centre(c)
{
    // A slot count of zero or less makes no slots.
    curves.resize(static_cast<std::size_t>(slots > 0 ? slots : 0));
}

template <class T>
bool SpiroGraph<T>::AddCurve(unsigned int statorRadius, unsigned int rotorRadius, unsigned int penDistance,
                             unsigned int rotations)
{
    // A full graph refuses the new curve and keeps those it has.
    if (curveCount >= maxCurves) {
        LogError(kUnit, __LINE__, "too many curves");
        return false;
    }
    auto curve = std::make_unique<SpiroCurve<T>>();
    curve->stator->SetCentre(T(centre.x), T(centre.y));
    curve->stator->SetRadius(T(static_cast<int>(statorRadius)));
    curve->rotor->SetRadius(T(static_cast<int>(rotorRadius)));
    curve->rotor->SetPenDistance(T(static_cast<int>(penDistance)));
    // Past this the line would not stay a bounded number of points.
    if (rotations > kMaxRotations) {
        LogError(kUnit, __LINE__, "too many rotations");
        // The curve is still stored and the call still returns true, but its line is empty.
        rotations = 0;
    }
    curve->rotations = static_cast<int>(rotations);
    currentCurve = curveCount;
    curves[static_cast<std::size_t>(curveCount)] = std::move(curve);
    // Reload accepts only a current curve below the count, so the count must grow first.
    ++curveCount;
    Reload();
    return true;
}

template <class T>
void SpiroGraph<T>::Reload()
{
    SpiroCurve<T>* curve = currentCurve < curveCount ? curves[static_cast<std::size_t>(currentCurve)].get() : nullptr;
    if (!curve) {
        LogError(kUnit, __LINE__, "current curve NULL");
        return;
    }
    if (!curve->line) {
        LogError(kUnit, __LINE__, "current line NULL");
        return;
    }
    if (!curve->rotor) {
        LogError(kUnit, __LINE__, "current stator NULL");
        return;
    }
    curve->line->Clear();
    // Sets both angles back to zero, so a reload traces the figure from its start again.
    curve->rotor->ReAdjust();
    // The product is formed in 64 bits so that it cannot overflow an int. At 360 angles a turn,
    // three rotations would give 1080 points.
    const std::int64_t n =
        static_cast<std::int64_t>(curve->rotations) * curve->rotor->GetFullRotationAngles();
    curve->line->Reserve(static_cast<unsigned int>(n));
    Coordinate_T<int> point;
    for (std::int64_t i = 0; i < n; ++i) {
        curve->rotor->Rotate(point);
        curve->line->PushBack(point);
    }
}

template <class T>
SpiroCurve<T> const* SpiroGraph<T>::GetCurrentCurve() const
{
    return currentCurve < curveCount ? curves[static_cast<std::size_t>(currentCurve)].get() : nullptr;
}

// The common check of the line readers: it logs why there is no line and returns null, which they
// turn into a size or length of 0 or an untouched list.
template <class T>
SpiroPolyLine const* SpiroGraph<T>::currentLine() const
{
    if (curveCount == 0) {
        LogError(kUnit, __LINE__, "too few curves");
        return nullptr;
    }
    SpiroCurve<T> const* curve = GetCurrentCurve();
    if (!curve) {
        LogError(kUnit, __LINE__, "current curve NULL");
        return nullptr;
    }
    if (!curve->line) {
        LogError(kUnit, __LINE__, "current line NULL");
        return nullptr;
    }
    return curve->line.get();
}

template <class T>
unsigned int SpiroGraph<T>::GetLineSize() const
{
    SpiroPolyLine const* line = currentLine();
    return line ? line->Size() : 0;
}

template <class T>
void SpiroGraph<T>::GetLine(std::list<SpiroPolyLine::Point>& out) const
{
    if (SpiroPolyLine const* line = currentLine()) line->GetLine(out);
}

template <class T>
float SpiroGraph<T>::GetLineLength() const
{
    SpiroPolyLine const* line = currentLine();
    return line ? line->GetLineLength() : 0.0f;
}

// The template bodies are in this source file, so each number type used elsewhere needs its
// instantiation here or it will not link.
template class SpiroRotatableCircle<VFIXED>;
template class SpiroCurve<VFIXED>;
template class SpiroGraph<VFIXED>;

SDE_EmbroideryShapeSpiro::SDE_EmbroideryShapeSpiro(SDE_SPIRO_SETTINGS settings)
    : SDE_EmbroideryShapeGenerated(kUnit), m_settings(settings),
      m_graph(std::make_unique<SpiroGraph<VFIXED>>(Coordinate_T<int>(0, 0), 1))
{
    registerNode();
}

SDE_EmbroideryShapeSpiro::~SDE_EmbroideryShapeSpiro() = default;

void SDE_EmbroideryShapeSpiro::refreshLine() const
{
    if (!lineDirty) return;
    // The graph has a single slot, so this succeeds once; a second call would be refused and the
    // first line kept.
    m_graph->AddCurve(m_settings.statorRadius, m_settings.rotorRadius, m_settings.rotorPenDistance,
                      m_settings.rotations);
    lineDirty = false;
}

float SDE_EmbroideryShapeSpiro::getCurveLength() const { return m_graph->GetLineLength(); }

void SDE_EmbroideryShapeSpiro::getCurveCoordinates(std::list<ControlPoint_T>& points) const
{
    // Tested first because GetLine logs an error when there is no curve yet; here that just adds
    // no points.
    if (m_graph->GetCurrentCurve()) m_graph->GetLine(points);
}
