// The spiral and grammar scan curves.
#include "StitchCreation/LinearZizidUzavev/ScanCurves.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace QorSoftware::StitchCreation {

using Maths::RoundHalfAwayFromZero;

namespace {
// Radians per degree, with pi taken as 3.141592654. Right angles therefore give sines or cosines a
// hair off 0, which the rounding to pixels absorbs.
constexpr double kDegree = 0.017453292522222223;
}

// The radius is m_b * theta, so each full turn moves the spiral outwards by one spacing. The end
// radius is half the diagonal, which carries the walk past the edges until the corners are
// reached: a 300 x 400 map ends at 250.
CSpiralScan::CSpiralScan(const SizeI& size, double spacing)
    : m_centreX(size.width / 2), m_centreY(size.height / 2), m_spacing(spacing), m_width(size.width),
      m_height(size.height), m_b(spacing / 6.283185308),
      m_endRadius(0.5 * std::sqrt(double(size.width) * size.width + double(size.height) * size.height))
{
}

void CSpiralScan::GetPoint(double theta, double& x, double& y) const
{
    x = m_b * theta * std::cos(theta);
    y = m_b * theta * std::sin(theta);
}

// Derivative of GetPoint by theta, not normalised: its length is m_b * sqrt(theta * theta + 1), so
// even the centre has a direction, (m_b, 0).
void CSpiralScan::GetVector(double theta, double& dx, double& dy) const
{
    dx = m_b * (std::cos(theta) - theta * std::sin(theta));
    dy = m_b * (theta * std::cos(theta) + std::sin(theta));
}

double CSpiralScan::GetLength(double theta) const
{
    const double r = std::sqrt(theta * theta + 1);
    return m_b / 2 * (theta * r + std::log(theta + r));
}

double CSpiralScan::GetLength(double theta1, double theta2) const { return GetLength(theta2) - GetLength(theta1); }

// Inverts GetLength: the table brackets the arc length between two multiples of 5, then the secant
// method refines theta. With m_b = 1 and length 20, the lengths at 5 and 10 are about 13.9 and
// 51.7, and the first step from that pair gives about 5.8.
double CSpiralScan::GetTValue(int arcLength) const
{
    const double s = arcLength;
    // Without a positive spacing the spiral has no length to search.
    if (!(s > 0) || !(m_b > 0))
        return 0;
    // The first multiple of 5 whose length reaches s, and the one before.
    if (m_coarse.empty())
        m_coarse.push_back(GetLength(0.0));
    // The table grows only as far as the longest length asked for so far. Lengths rise with theta,
    // so it stays sorted, as lower_bound requires.
    while (m_coarse.back() < s)
        m_coarse.push_back(GetLength(5.0 * double(m_coarse.size())));
    const size_t k = size_t(std::lower_bound(m_coarse.begin(), m_coarse.end(), s) - m_coarse.begin());
    double previous = k > 0 ? 5.0 * double(k - 1) : 0, theta = 5.0 * double(k);
    for (int i = 0; i < 20; ++i) {
        const double fn = GetLength(theta) - s, fp = GetLength(previous) - s;
        // Equal lengths would make the divisor of the secant step zero.
        if (fn == fp)
            break;
        const double next = theta - (theta - previous) * fn / (fn - fp);
        previous = theta;
        theta = next;
        if (std::fabs(theta - previous) < 0.001)
            break;
    }
    return theta;
}

int CSpiralScan::GetCurvePoint(int t, PointI& point, double& dirX, double& dirY, double& scanFrom, double& scanTo)
{
    const double theta = GetTValue(t);
    double x, y;
    GetPoint(theta, x, y);
    GetVector(theta, dirX, dirY);
    point = PointI{RoundHalfAwayFromZero(x) + m_centreX, RoundHalfAwayFromZero(y) + m_centreY};
    scanTo = 0.5 * m_spacing;
    const double m = std::max(std::fabs(dirX), std::fabs(dirY));
    // The negative side is stretched by the direction's length over its larger component, a factor
    // from 1 to the square root of 2: direction (3, 4) with spacing 8 scans from -5 to 4.
    scanFrom = m > 0 ? -0.5 * m_spacing * std::sqrt(dirX * dirX + dirY * dirY) / m : -0.5 * m_spacing;
    if (!(m_b > 0))
        return 1;
    return std::sqrt(x * x + y * y) >= m_endRadius ? 1 : 0;
}

CFractalScan::CFractalScan(int width, int height, int step, int grammarType)
    : m_step(step), m_width(width), m_height(height)
{
    Setup(LindenmayerCurves::GrammarOfType(grammarType));
}

// Rewrites the curve one generation at a time until its bound, less one unit, covers the target in
// both directions. The products are 64-bit because a late generation times the step could overflow
// an int.
void CFractalScan::Setup(const LindenmayerCurves::CFractalCurveGrammar& grammar)
{
    const bool gosper = dynamic_cast<const LindenmayerCurves::CPeanoGosperCurve*>(&grammar) != nullptr;
    const int targetW = gosper ? (3 * m_width) / 2 + 10 : m_width;
    const int targetH = gosper ? (3 * m_height) / 2 + 10 : m_height;
    m_curve.clear();
    m_rotateAngle = grammar.GetRotateAngle();
    CommonTypes::PointI lo{0, 0}, hi{0, 0};
    // A step below 1 never covers anything: one generation then stands for the curve.
    const int64_t step = std::max(1, m_step);
    do {
        LindenmayerCurves::ParseGrammar(m_curve, 1, grammar);
        std::tie(lo, hi) = LindenmayerCurves::GetGrammarBound(m_curve, m_rotateAngle);
        if (m_step < 1)
            break;
    } while ((int64_t(hi.x) - lo.x - 1) * step < targetW || (int64_t(hi.y) - lo.y - 1) * step < targetH);
    // Puts the middle of the curve's bound on the middle of the map. With width 200, step 10 and x
    // from -3 to 12 the offset is 100 + 30 - 75 = 55, so the curve spans 25 to 175.
    m_offsetX = m_width / 2 - lo.x * m_step - ((hi.x - lo.x) * m_step) / 2;
    m_offsetY = m_height / 2 - lo.y * m_step - ((hi.y - lo.y) * m_step) / 2;
}

void CFractalScan::GetAngleComponents(int degrees, double& sine, double& cosine)
{
    sine = std::sin(degrees * kDegree);
    cosine = std::cos(degrees * kDegree);
}

PointI CFractalScan::DivideLinePart(int t, double x0, double y0, double x1, double y1, double& dx, double& dy) const
{
    dx = x1 - x0;
    dy = y1 - y0;
    const double f = m_step != 0 ? double(t) / m_step : 0;
    return PointI{RoundHalfAwayFromZero((x0 + f * dx) * m_step) + m_offsetX,
                  RoundHalfAwayFromZero((y0 + f * dy) * m_step) + m_offsetY};
}

// Resumes at the symbol where the last call stopped, so a walk with rising t reads the string
// once; a t before that symbol restarts from m_start. At the end of the string it returns 1 and
// leaves the output arguments untouched.
int CFractalScan::GetCurvePoint(int t, PointI& point, double& dirX, double& dirY, double& scanFrom, double& scanTo)
{
    if (m_current.length > t)
        m_current = m_start;
    WalkState s = m_current;
    double sine, cosine;
    GetAngleComponents(s.angle, sine, cosine);
    for (; s.index < m_curve.size(); ++s.index) {
        // Saved before the symbol is applied, so the next t on the same segment finds this segment
        // again.
        m_current = s;
        const char ch = m_curve[s.index];
        if (ch == '-' || ch == '+') {
            s.angle = (s.angle + (ch == '-' ? m_rotateAngle : 360 - m_rotateAngle)) % 360;
            GetAngleComponents(s.angle, sine, cosine);
        } else if (ch == 'F' || ch == 'f') {
            // With step 10, t = 25 falls halfway along the third segment. With step 0 no t from 0
            // up passes, which keeps the division below from dividing by 0.
            if (t < s.length + m_step) {
                const double fraction = double(t - s.length) / m_step;
                point = PointI{RoundHalfAwayFromZero((s.x + fraction * sine) * m_step) + m_offsetX,
                               RoundHalfAwayFromZero((s.y + fraction * cosine) * m_step) + m_offsetY};
                dirX = sine;
                dirY = cosine;
                scanFrom = -0.6 * m_step;
                scanTo = 0.6 * m_step;
                return 0;
            }
            s.x += sine;
            s.y += cosine;
            s.length += m_step;
        }
    }
    return 1;
}

} // namespace QorSoftware::StitchCreation
