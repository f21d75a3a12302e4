/*
 * Sews the straight, curved and tilted sections as zigzag pairs and records the underlay pairs
 * along the way. The pixel-based stitchers walk the pixel line and place a rung whenever the line
 * or a rail has moved far enough, while the angular one works out only its two end rungs and lets
 * the four-point StitchSimpleSection fill in between. Each takes the side the needle is on and
 * returns the side it ends on, so sections have to be sewn in order with that value passed along.
 * The random state behind ShortenStitchesOnSharpTurn is shared by them all.
 */
#include "CanFileManager/BorderMakerImpl.h"

#include "Maths/LinePrimitives.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

using namespace BorderGeometry;

namespace {

// A move below this counts a hundred times less in the sharp-turn test.
constexpr double kTinyMove = 2.0;
constexpr double kTinyMoveScale = 100.0;
// One rail moving this many times more than the other is a sharp turn.
constexpr double kSharpTurnRatio = 50.0;
// Pairs further apart than this many densities on a rail get pairs in between.
constexpr double kGapDensities = 1.8;
constexpr double kFarFromPair = 1000.0;
// A joint whose interior angle is at most this is a hairpin; below the second the
// moved end is held within 1.5 widths of the other.
constexpr double kHairpinAngle = 30.0;
constexpr double kHeldEndAngle = 65.0;
constexpr double kHeldEndWidths = 1.5;
constexpr double kMaxTiltFactor = 3.0;
constexpr uint32_t kLcgMultiplier = 1664525u;
constexpr uint32_t kLcgIncrement = 1013904223u;

// Makes a nearly still rail count as a pivot even at small stitch spacings: moves of 6 and 1
// become 6 and 0.01, a ratio of 600 instead of 6.
double Scaled(double length) { return length < kTinyMove ? length / kTinyMoveScale : length; }

// from + (to - from) * k / n in integers, the division truncating toward zero.
PointI Step(PointI from, PointI to, int64_t k, int64_t n)
{
    return Add(from, (int64_t(to.x) - from.x) * k / n, (int64_t(to.y) - from.y) * k / n);
}

// Pair count between two lines: round(longest rail move / density), bounded by the int range.
int64_t Steps(double length, int32_t density) { return Round(length / double(density)); }

bool WrongSide(PointI A, PointI B, PointI P0, int64_t dx, int64_t dy)
{
    // A must lie strictly on the negative side of the chord and B strictly on the positive side.
    // For a chord of (10, 0), A needs a y below that of P0 and B one above. A point on the chord
    // counts as wrong, and so does every pair when the chord has no length.
    return (int64_t(A.y) - P0.y) * dx >= (int64_t(A.x) - P0.x) * dy ||
           (int64_t(B.x) - P0.x) * dy >= (int64_t(B.y) - P0.y) * dx;
}

} // namespace

void CBorderMaker::Maker::ShortenStitchesOnSharpTurn(double lengthA, double lengthB, PointI& newA, PointI& newB,
                                                     PointI& prevA, PointI& prevB)
{
    const bool pivotB = lengthA > kSharpTurnRatio * lengthB;
    const bool pivotA = lengthB > kSharpTurnRatio * lengthA;
    if (!pivotA && !pivotB) {
        prevA = newA;
        prevB = newB;
        return;
    }
    m_seed = m_seed * kLcgMultiplier + kLcgIncrement;
    // The top four bits give a draw from 0 to 15. A repeat of the last draw is moved on by 5
    // modulo 16, so 14 becomes 3, which keeps neighbouring shortened stitches from lining up.
    int64_t r = int64_t(m_seed >> 28);
    if (r == *m_lastRandom)
        r = (*m_lastRandom + 5) & 15;
    *m_lastRandom = r;
    // Runs from 0.5 for r = 0 to 0.96875 for r = 15.
    const double factor = double(r) * 0.5 * 0.0625 + 0.5;
    if (pivotB) {
        // Only the fast rail's previous point moves on. The slow rail's stays, so its small moves
        // add up over later calls until the turn no longer counts as sharp.
        newB = Add(newA, Round((double(newB.x) - newA.x) * factor), Round((double(newB.y) - newA.y) * factor));
        prevA = newA;
    }
    if (pivotA) {
        newA = Add(newB, Round((double(newA.x) - newB.x) * factor), Round((double(newA.y) - newB.y) * factor));
        prevB = newB;
    }
}

void CBorderMaker::Maker::EnterSection(const Section& section, Side side, PointI& A, PointI& B)
{
    // The rung at the first pixel, sewn from whichever rail the needle is on.
    const PointI P0 = section.pixels[0];
    GetOffsetedPoints(P0, section.angles[0], A, B, 1.0);
    // Whichever way it is entered, the needle is on A afterwards. From OnA nothing is added, as
    // the needle is taken to be there already.
    if (side == Side::OnB) {
        m_needlePoints.push_back(A);
    } else if (side == Side::Fresh) {
        m_needlePoints.push_back(B);
        m_needlePoints.push_back(A);
    }
    AddPointPairForUnderlay(A, P0, B, true);
}

CBorderMaker::Side CBorderMaker::Maker::StitchSimpleSection(const Section& section, Side side)
{
    const int32_t count = section.pixelCount;
    if (count < 1)
        return side;
    const double density = double(m_density);
    PointI A, B;
    EnterSection(section, side, A, B);
    PointI lastA = A, lastB = B, prevA = A, prevB = B;
    Side result = Side::OnA;
    for (int32_t j = 1; j < count; ++j) {
        const PointI P = section.pixels[j];
        const bool last = j == count - 1;
        // Pixels are skipped until the centre line is a full density from the last sewn rung; the
        // last pixel is handled in any case so that the section reaches its end.
        if (!last && Maths::GetSmallestDistanceToLine(lastA, lastB, P, kFarFromPair) < density)
            continue;
        GetOffsetedPoints(P, section.angles[j], A, B, 1.0);
        const double dA = Distance(A, prevA), dB = Distance(B, prevB);
        if (last) {
            // The closing rung is sewn only as far as it adds something: nothing when both rails
            // moved half a density or less, and B alone when only B moved further, which leaves
            // the needle on B.
            if (dA > density * 0.5 || dB > density * 0.5) {
                m_needlePoints.push_back(B);
                prevB = B;
                result = Side::OnB;
                if (dA > density * 0.5) {
                    m_needlePoints.push_back(A);
                    prevA = A;
                    result = Side::OnA;
                }
            }
            AddPointPairForUnderlay(A, P, B, true);
            continue;
        }
        if (dA > kGapDensities * density || dB > kGapDensities * density) {
            // On the outside of a bend a rail moves faster than the centre. With a density of 4
            // and a rail move of 10, which is over 7.2, n is 3 and two pairs go in between.
            const int64_t n = Steps(std::max(dA, dB), m_density);
            for (int64_t k = 1; n >= 2 && k < n; ++k) {
                PointI kA = Step(prevA, A, k, n), kB = Step(prevB, B, k, n);
                const double lA = Scaled(Distance(kA, prevA)), lB = Scaled(Distance(kB, prevB));
                ShortenStitchesOnSharpTurn(lA, lB, kA, kB, prevA, prevB);
                m_needlePoints.push_back(kB);
                m_needlePoints.push_back(kA);
                prevA = kA;
            }
        }
        m_needlePoints.push_back(B);
        m_needlePoints.push_back(A);
        prevA = lastA = A;
        prevB = lastB = B;
        result = Side::OnA;
        AddPointPairForUnderlay(A, P, B, false);
    }
    return result;
}

CBorderMaker::Side CBorderMaker::Maker::StitchSimpleSection(const PointI& A0, const PointI& B0, const PointI& A1,
                                                            const PointI& B1, Side side)
{
    // The longer rail sets the count, so its spacing stays near the density while the other rail
    // is sewn closer. Rails of 40 and 20 at density 4 give 10 steps: nine pairs in between and the
    // end pair. With n at 0 or 1 only the end pair is added.
    const int64_t n = Steps(std::max(Distance(A0, A1), Distance(B0, B1)), m_density);
    if (side == Side::Fresh) {
        m_needlePoints.push_back(B0);
        m_needlePoints.push_back(A0);
        side = Side::OnA;
    }
    AddPointPairForUnderlay(A0, Mid(A0, B0), B0, true);
    PointI prevA = A0, prevB = B0;
    for (int64_t i = 1; i < n; ++i) {
        PointI kA = Step(A0, A1, i, n), kB = Step(B0, B1, i, n);
        const double lA = Scaled(Distance(kA, prevA)), lB = Scaled(Distance(kB, prevB));
        ShortenStitchesOnSharpTurn(lA, lB, kA, kB, prevA, prevB);
        // Each pair starts on the rail opposite the needle and finishes on the needle's own, so
        // the side returned is the side entered, with Fresh turned into OnA.
        if (side != Side::OnA) {
            m_needlePoints.push_back(kA);
            m_needlePoints.push_back(kB);
        } else {
            m_needlePoints.push_back(kB);
            m_needlePoints.push_back(kA);
        }
    }
    if (side != Side::OnA) {
        m_needlePoints.push_back(A1);
        m_needlePoints.push_back(B1);
    } else {
        m_needlePoints.push_back(B1);
        m_needlePoints.push_back(A1);
    }
    AddPointPairForUnderlay(A1, Mid(A1, B1), B1, true);
    return side;
}

CBorderMaker::Side CBorderMaker::Maker::StitchAngularSection(const Section& section, Side side)
{
    const int32_t count = section.pixelCount;
    if (count < 1)
        return side;
    const double h = double(m_width) * 0.5;
    const double held = kHeldEndWidths * double(m_width);
    const PointI P0 = section.pixels[0], P1 = section.pixels[count - 1];
    const int64_t dx = int64_t(P1.x) - P0.x, dy = int64_t(P1.y) - P0.y;
    const double chord = std::atan2(double(dy), double(dx));
    const double K0 = section.startJoint ? section.startTangent : section.angles[0];
    const double K1 = section.endJoint ? section.endTangent : section.angles[count - 1];
    const double a0 = section.startAngle, a1 = section.endAngle;

    // Along the tangent: a full half width forward on one side, half of that behind.
    auto hairpin = [h](PointI P, double K, bool forwardPlus, PointI& A, PointI& B) {
        // (u, -l) is h units along K. For K = 0, h = 15 and P = (100, 100) with forwardPlus set, A
        // is (115, 100) and B is (92, 100).
        const int32_t u = Round(std::sin(K + kPi / 2) * h), l = Round(std::cos(K + kPi / 2) * h);
        if (forwardPlus) {
            A = Add(P, u, -int64_t(l));
            B = Mid(Add(P, -int64_t(u), l), P);
        } else {
            A = Add(P, -int64_t(u), l);
            B = Mid(Add(P, u, -int64_t(l)), P);
        }
    };

    PointI A0, B0, A1, B1;
    if (180.0 - std::fabs(a0) <= kHairpinAngle) {
        hairpin(P0, K0, a0 >= 0, A0, B0);
    } else {
        GetOffsetedPoints(P0, K0, A0, B0, MiterFactor(a0));
        PointI A1p, B1p;
        // The real end rung is not known yet, so a plain one stands in for it when looking for a
        // crossing. The end rung below is tested against the start rung settled here, so the start
        // has to come first.
        GetOffsetedPoints(P1, K1, A1p, B1p, 1.0);
        double x = 0, y = 0;
        if (!(A0 == A1p) && !(B0 == B1p) && Maths::LineIntersectExt(A0, B0, A1p, B1p, x, y) == 1)
            (a0 < 0 ? A0 : B0) = PointI{Round(x), Round(y)};
        if (180.0 - std::fabs(a0) < kHeldEndAngle) {
            if (a0 < 0)
                KeepPointInDistance(A0, B0, held);
            else
                KeepPointInDistance(B0, A0, held);
        }
    }
    // If the joint has thrown a point across the chord, the rung is replaced by a plain one on the
    // bisector: the line arrives at chord - a0, so half way is chord - a0 / 2. The end uses chord
    // + a1 / 2 in the same way.
    if (WrongSide(A0, B0, P0, dx, dy))
        GetOffsetedPoints(P0, chord - a0 * kPi / 180.0 / 2.0, A0, B0, 1.0);

    if (180.0 - std::fabs(a1) <= kHairpinAngle) {
        hairpin(P1, K1, a1 < 0, A1, B1);
    } else {
        GetOffsetedPoints(P1, K1, A1, B1, MiterFactor(a1));
        double x = 0, y = 0;
        if (!(A1 == A0) && !(B1 == B0) && Maths::LineIntersectExt(A0, B0, A1, B1, x, y) == 1)
            (a1 < 0 ? A1 : B1) = PointI{Round(x), Round(y)};
        if (180.0 - std::fabs(a1) < kHeldEndAngle) {
            if (a1 < 0)
                KeepPointInDistance(A1, B1, held);
            else
                KeepPointInDistance(B1, A1, held);
        }
    }
    if (WrongSide(A1, B1, P0, dx, dy))
        GetOffsetedPoints(P1, chord + a1 * kPi / 180.0 / 2.0, A1, B1, 1.0);
    return StitchSimpleSection(A0, B0, A1, B1, side);
}

CBorderMaker::Side CBorderMaker::Maker::StitchTiltSimpleSection(const Section& section, Side side)
{
    const int32_t count = section.pixelCount;
    if (count < 1)
        return side;
    const double density = double(m_density);
    PointI A, B;
    EnterSection(section, side, A, B);
    PointI prevA = A, prevB = B;
    if (count < 2)
        return Side::OnA;
    const double u = -section.startAngle / 2.0, v = section.endAngle / 2.0;
    Side result = Side::OnA;
    for (int32_t i = 1; i < count; ++i) {
        const PointI P = section.pixels[i];
        // The tilt moves evenly from minus half the start angle towards half the end angle, and
        // the rung is lengthened by 1 / cos t to match. With angles 60 and 0 over 10 pixels, pixel
        // 5 has t = 15 and a factor of about 1.035. The cap holds back the growth near 90 degrees.
        const double t = std::fabs(u + double(i) * (v - u) / double(count));
        const double m = std::min(1.0 / std::cos(t * kPi / 180.0), kMaxTiltFactor);
        GetOffsetedPoints(P, section.angles[i], A, B, m);
        const double dA = Distance(A, prevA), dB = Distance(B, prevB);
        if (i == count - 1) {
            if (dA > density * 0.5 || dB > density * 0.5) {
                m_needlePoints.push_back(B);
                prevB = B;
                result = Side::OnB;
                if (dA > density * 0.5) {
                    m_needlePoints.push_back(A);
                    prevA = A;
                    result = Side::OnA;
                }
            }
            AddPointPairForUnderlay(A, P, B, true);
        } else if (dA >= density || dB >= density) {
            // A and B may be shortened here, so the needle points and the underlay pair below both
            // use the changed rung.
            ShortenStitchesOnSharpTurn(dA, dB, A, B, prevA, prevB);
            m_needlePoints.push_back(B);
            m_needlePoints.push_back(A);
            AddPointPairForUnderlay(A, P, B, false);
            result = Side::OnA;
        }
    }
    return result;
}

void CBorderMaker::Maker::SplitLongCurvedSection(const Section& section, CArray_MFC<int32_t>& splits) const
{
    const int32_t count = section.pixelCount;
    const int64_t W = CornerLength();
    auto d = [&](int32_t i) { return i == 0 ? 0.0 : section.angles[i] - section.angles[i - 1]; };
    int32_t previous = 0;
    for (int32_t i = 1; i + 1 < count; ++i) {
        const double di = d(i);
        // Cuts where the change of direction per pixel has a local minimum. The strict test on the
        // left lets a level stretch match only at its first pixel. With W = 10 a cut must be more
        // than 40 pixels after the previous one.
        if (d(i - 1) > di && d(i + 1) >= di && int64_t(i) - previous > kLongCurveCornerLengths * W) {
            splits.Add(i);
            previous = i;
        }
    }
}

CBorderMaker::Side CBorderMaker::Maker::StitchLongCurveSection(const Section& section, Side side)
{
    CArray_MFC<int32_t> splits;
    SplitLongCurvedSection(section, splits);
    if (splits.IsEmpty())
        return StitchSimpleSection(section, side);
    // A piece points into the parent's pixel and angle arrays and copies nothing, so it is valid
    // only while those arrays are.
    auto piece = [&](int32_t from, int32_t to) {
        Section s;
        s.pixels = section.pixels + from;
        s.angles = section.angles + from;
        s.pixelCount = to - from + 1;
        s.type = section.type;
        s.owner = section.owner;
        return s;
    };
    int32_t from = 0;
    for (int32_t split : splits) {
        side = StitchSimpleSection(piece(from, split), side);
        // Neighbouring pieces share the split pixel: the next one starts on the rung where this
        // one ended, which leaves no gap, and the side passed on keeps that rung from being sewn
        // twice.
        from = split;
    }
    return StitchSimpleSection(piece(from, section.pixelCount - 1), side);
}

} // namespace QorSoftware
