/*
 * Turns points along a seam into machine motions in two stages. Calculate walks the points with a
 * running side-feed offset; a point's y less that offset is its needle position. When this leaves
 * the band, side feed is added to the point and to earlier ones, first by a backward pass and then
 * by DistributeQFeed. ComputeMotions then cuts long segments and large side feeds into several
 * motions. The limits are static, so a new CCalcMotions resets them for other instances too, and
 * SetCoordinateUnit belongs between construction and Calculate.
 */
#include "Seamio/CInterface/CCalcMotions.h"

#include <algorithm>
#include <cstdlib>

#include "Seamio/Spx/SDF_SPxFormat.h"

namespace QorSoftware::Spx {

double CCalcMotions::UNIT = 0.1;
int CCalcMotions::ZZ_MAX = 90;
int CCalcMotions::ZZ_MIN = 0;
int CCalcMotions::QFEED_UNIT = 10;
int CCalcMotions::MAX_TRANSPORT = 60;

namespace {
// Coordinates beyond this are refused, so sums and differences stay in 32 bits.
constexpr int kCoordinateLimit = 1 << 28;

bool within(int v) { return v >= CCalcMotions::ZZ_MIN && v <= CCalcMotions::ZZ_MAX; }

// Squared length of the segment that ends at point k, in 64 bits.
std::int64_t length2(const PointI* p, int k)
{
    const std::int64_t dx = static_cast<std::int64_t>(p[k].x) - p[k - 1].x;
    const std::int64_t dy = static_cast<std::int64_t>(p[k].y) - p[k - 1].y;
    return dx * dx + dy * dy;
}

// The room for side-feed steps that the extreme needle position m leaves, or
// -1 where placing must stop.
int roomFor(int f, int m)
{
    // Side feed moves the needle the opposite way, so m is the lowest position for positive f and
    // the highest for negative f. With a step of 10 and a band up to 90, m = 37 leaves 3 positive
    // or 5 negative steps; m = 7 leaves no whole positive step and gives -1.
    int room = 0;
    if (f > 0) {
        if (m <= CCalcMotions::ZZ_MIN) return -1;
        room = m / CCalcMotions::QFEED_UNIT;
    } else {
        if (CCalcMotions::ZZ_MAX - m <= 0) return -1;
        room = (CCalcMotions::ZZ_MAX - m) / CCalcMotions::QFEED_UNIT;
    }
    return room == 0 ? -1 : room;
}

// f less B, or 0 when that passes zero.
int reduce(int f, int B)
{
    // Whole steps may overshoot the need: 25 less 30 counts as done instead of turning into -5.
    const int r = f - B;
    return (r > 0) != (f > 0) ? 0 : r;
}
} // namespace

std::size_t CCalcMotions::MaxMotions()
{
    constexpr std::size_t kRecordSize = 9; // one SDC001 record per motion after the first
    return SDF_MaxStitchDataSize() / kRecordSize + 1;
}

CCalcMotions::CCalcMotions()
{
    UNIT = 0.1;
    ZZ_MAX = 90;
    ZZ_MIN = 0;
    QFEED_UNIT = 10;
    MAX_TRANSPORT = 60;
}

void CCalcMotions::SetCoordinateUnit(double unit)
{
    if (!(unit > 0)) return;
    // The factor is relative to the unit now in force, so UNIT is replaced last. Going from 0.1 to
    // 0.05 doubles the limits to a band of 180, a side-feed step of 20 and a transport of 120.
    const double f = UNIT / unit;
    ZZ_MAX = static_cast<int>(ZZ_MAX * f + 0.5);
    ZZ_MIN = static_cast<int>(ZZ_MIN * f + 0.5);
    // Planning divides by this and by MAX_TRANSPORT, so neither may round down to 0.
    QFEED_UNIT = std::max(1, static_cast<int>(QFEED_UNIT * f + 0.5));
    MAX_TRANSPORT = std::max(1, static_cast<int>(MAX_TRANSPORT * f + 0.5));
    UNIT = unit;
}

bool CCalcMotions::Calculate(const PointI* P, int n, std::vector<CMachineMotion>& motions, int startNeedle,
                             int endNeedle)
{
    if (!P || n <= 0 || static_cast<std::size_t>(n) > MaxMotions()) return false;
    for (int i = 0; i < n; ++i)
        if (std::abs(P[i].x) > kCoordinateLimit || std::abs(P[i].y) > kCoordinateLimit) return false;
    const int s = std::clamp(startNeedle, ZZ_MIN, ZZ_MAX);
    // every round of spreading places at least one step, each step making a motion
    std::size_t rounds = 0;
    const bool endActive = within(endNeedle);
    std::vector<int> q(static_cast<std::size_t>(n), 0);
    int O = P[0].y - s;
    int rest = 0;
    int barrier = 0;
    for (int i = 0; i < n; ++i) {
        int f = P[i].y - O;
        if (i == n - 1 && endActive) {
            f -= endNeedle;
            // The part below a whole step goes on the last point itself. With a needle at 78 and
            // an end needle of 45, f is 33, g is 3, and 30 is left to spread.
            const int g = f % QFEED_UNIT;
            q[i] = g;
            O += g;
            f -= g;
        } else {
            // Only the excess over the band counts: 130 gives 40, -15 gives -15, and a needle
            // inside gives 0.
            f = f > ZZ_MAX ? f - ZZ_MAX : (f < ZZ_MIN ? f - ZZ_MIN : 0);
        }
        if (f == 0) continue;
        const int unit = f > 0 ? QFEED_UNIT : -QFEED_UNIT;
        const int b = std::max(barrier, 0);
        if (i != b) {
            int o = O;
            int m = P[i].y - O;
            // Side feed added at j shifts the needle at every point from j to i, so m tracks the
            // extreme over those points. o is the offset in force at j, wound back by q[j] at each
            // move to an earlier point.
            for (int j = i;; --j) {
                // Lets point j reach one step in the wanted direction: one from 0, two if it holds
                // a full step the other way, none if it is already there.
                const int cap = std::max(0, (unit - q[j]) / unit);
                m = f > 0 ? std::min(m, P[j].y - o) : std::max(m, P[j].y - o);
                const int room = roomFor(f, m);
                if (room < 0) {
                    // Some needle from j to i has no whole step left, so later passes stop short
                    // of j.
                    barrier = j;
                    break;
                }
                const int B = std::min(cap, room) * unit;
                if (B != 0) {
                    f = reduce(f, B);
                    O += B;
                    o += B;
                    q[j] += B;
                    m -= B;
                }
                if (j == b + 1 || f == 0) break;
                o -= q[j];
            }
        }
        rest = f;
        // a round that places nothing would be repeated for ever
        while (rest != 0) {
            if (++rounds > MaxMotions()) return false;
            const int before = rest;
            const int barrierBefore = barrier;
            DistributeQFeed(P, &barrier, i, q.data(), &rest, &O, true);
            if (rest == before && barrier == barrierBefore) break;
        }
    }
    return ComputeMotions(P, n, q, s, motions);
}

void CCalcMotions::DistributeQFeed(const PointI* P, int* barrier, int i, int* q, int* rest, int* O, bool weighted)
{
    const int b = std::max(*barrier, 0);
    if (i == b || *rest == 0) return;
    int d = *rest;
    const int unit = d > 0 ? QFEED_UNIT : -QFEED_UNIT;
    std::int64_t S = 0;
    std::int64_t T = d;
    for (int k = b + 1; k <= i; ++k) {
        S += length2(P, k);
        if (d > 0 ? q[k] > 0 : q[k] <= 0) T += q[k];
    }
    // H counts the steps already placed in this direction as well, while G counts just those still
    // to place.
    const std::int64_t H = (std::llabs(T) + QFEED_UNIT - 1) / QFEED_UNIT;
    std::int64_t G = (std::abs(d) + QFEED_UNIT - 1) / QFEED_UNIT;
    int o = *O;
    int m = P[i].y - *O;
    for (int k = i;; --k) {
        std::int64_t share = 0;
        // Weighted shares follow squared lengths. With 35 to place in steps of 10, nothing placed
        // yet and squared lengths of 9 and 1, H is 4 and the shares are 36 / 10 = 3 and 4 / 10 =
        // 0, the latter raised to 1.
        if (!weighted) share = std::max(0, (unit - q[k]) / unit);
        else if (S > 0) {
            // the product passes 64 bits for segments of some metres
            const __int128 weighted = static_cast<__int128>(H) * length2(P, k) / S;
            const std::int64_t most = std::max<std::int64_t>(G, 1);
            share = weighted > most ? most : std::max<std::int64_t>(static_cast<std::int64_t>(weighted), 1);
        }
        m = d > 0 ? std::min(m, P[k].y - o) : std::max(m, P[k].y - o);
        const int room = roomFor(d, m);
        if (room < 0) {
            *barrier = k;
            return;
        }
        const int steps = static_cast<int>(std::min<std::int64_t>(share, room));
        const int B = steps * unit;
        if (B != 0) {
            G -= steps;
            d = reduce(d, B);
            *rest = d;
            *O += B;
            o += B;
            q[k] += B;
            m -= B;
        }
        if (k == b + 1) return;
        o -= q[k];
        if (*rest == 0) return;
    }
}

bool CCalcMotions::ComputeMotions(const PointI* P, int n, std::vector<int> const& q, int s,
                                  std::vector<CMachineMotion>& motions)
{
    if (!P || n <= 0 || q.size() < static_cast<std::size_t>(n) || static_cast<std::size_t>(n) > MaxMotions()) return false;
    const std::size_t most = MaxMotions();
    motions.assign(std::min(2 * static_cast<std::size_t>(n), most), CMachineMotion());
    motions[0] = {s, 0, 0};
    int c = P[0].y - s;
    std::size_t k = 1;
    bool full = false;
    auto put = [&](CMachineMotion m) {
        if (k >= most) {
            full = true;
            return;
        }
        if (k >= motions.size()) motions.resize(k + 1);
        motions[k++] = m;
    };
    for (int i = 1; i < n; ++i) {
        const int dx = P[i].x - P[i - 1].x;
        const int dy = P[i].y - P[i - 1].y;
        int qsteps = 0, qs = 0, qr = 0;
        if (q[i] != 0) {
            // With a step of 10, a side feed of 23 becomes two full steps and a rest of 3, so it
            // asks for three motions.
            const int qq = q[i] / QFEED_UNIT;
            qr = q[i] % QFEED_UNIT;
            qsteps = std::abs(qq) + (qr != 0 ? 1 : 0);
            qs = qq >= 0 ? QFEED_UNIT : -QFEED_UNIT;
        }
        const int tsteps = std::abs(dx) > MAX_TRANSPORT ? std::abs(dx / MAX_TRANSPORT) + (dx % MAX_TRANSPORT != 0 ? 1 : 0) : 0;
        const int steps = std::max(qsteps, tsteps);
        if (k + static_cast<std::size_t>(steps) > most) full = true;
        if (full) break;
        if (steps < 2) {
            put({P[i].y - (c + q[i]), q[i], dx});
            c += q[i];
            continue;
        }
        // The remainder is handed out one unit at a time to the first steps: a feed of 130 in
        // three steps goes as 44, 43 and 43.
        const int xq = dx / steps, yq = dy / steps;
        int xr = dx % steps, yr = dy % steps;
        const int sx = xr >= 0 ? 1 : -1, sy = yr >= 0 ? 1 : -1;
        int left = qsteps > 0 ? qsteps - 1 : 0;
        int X = P[i - 1].x, Y = P[i - 1].y;
        const int c0 = c;
        int cp = c;
        for (int t = 0; t < steps - 1; ++t) {
            int xp = xq, yp = yq;
            if (xr != 0) {
                xp += sx;
                xr -= sx;
            }
            if (yr != 0) {
                yp += sy;
                yr -= sy;
            }
            X += xp;
            Y += yp;
            const int nd = Y - cp;
            int offset = cp;
            // A step takes side feed while some is owed or when its needle would leave the band,
            // but only if the needle then lies inside; otherwise the side feed waits for a later
            // motion.
            if (left > 0 || !within(nd)) {
                if (within(nd - qs)) {
                    offset = cp + qs;
                    --left;
                } else if (qr != 0 && within(nd - qr)) {
                    offset = cp + qr;
                    qr = 0;
                    --left;
                }
            }
            put({Y - offset, offset - cp, xp});
            cp = offset;
        }
        // Lands exactly on the point and takes the side feed still owed, so the motions of a
        // segment add up to dx and q[i].
        put({P[i].y - (c0 + q[i]), (c0 + q[i]) - cp, P[i].x - X});
        c = c0 + q[i];
    }
    motions.resize(k);
    return !full;
}

} // namespace QorSoftware::Spx
