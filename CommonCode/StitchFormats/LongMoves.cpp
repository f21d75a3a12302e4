#include "StitchFormats/LongMoves.h"

#include "Maths/Rounding.h"

#include <cmath>

namespace QorSoftware::StitchFormats {

MovePieces PiecesOf(double dx, double dy, double maxLength)
{
    // The pieces follow from hypot's length only through where three quotients round;
    // the root of the sum of squares differs from it in the last bits at most, so it
    // decides them where they lie clear of a rounding edge (hypot is several times
    // slower), and hypot itself elsewhere.
    const auto clear = [](double q, double edge) {
        const double a = std::fabs(q);
        if (!(a < 1e15))
            return false; // not a number, or past any count
        const double f = a - static_cast<double>(static_cast<long long>(a)) - edge;
        const double margin = 1e-9 * (1.0 + a);
        return edge != 0.0 ? std::fabs(f) > margin : f > margin && f < 1.0 - margin;
    };
    MovePieces p;
    const double root = std::sqrt(dx * dx + dy * dy);
    const double qx = dx * maxLength / root, qy = dy * maxLength / root, ql = root / maxLength;
    if (clear(qx, 0.5) && clear(qy, 0.5) && clear(ql, 0.0)) {
        p.stepX = Maths::RoundHalfAwayFromZero(qx);
        p.stepY = Maths::RoundHalfAwayFromZero(qy);
        p.count = static_cast<int>(ql);
        return p;
    }
    const double length = std::hypot(dx, dy);
    p.stepX = Maths::RoundHalfAwayFromZero(dx * maxLength / length);
    p.stepY = Maths::RoundHalfAwayFromZero(dy * maxLength / length);
    p.count = static_cast<int>(length / maxLength);
    return p;
}

LongMoveSplit SplitLongMove(int dx, int dy, double maxLength, int foldMinimum)
{
    LongMoveSplit s;
    s.pieces = PiecesOf(dx, dy, maxLength);
    const long long n = s.pieces.count;
    s.restX = WrappedDifference(dx, n * s.pieces.stepX);
    s.restY = WrappedDifference(dy, n * s.pieces.stepY);
    const auto small = [](int v) { return v >= -kMaxFoldedRemainder && v <= kMaxFoldedRemainder; };
    s.folded = n > 0 && n >= foldMinimum && small(s.restX) && small(s.restY);
    return s;
}

} // namespace QorSoftware::StitchFormats
