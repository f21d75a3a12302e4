/*
 * Turns points, ties, marks and colour changes into stitches appended to an
 * ICreateStitchesContext, and splits curves into drawable sections. No member data is read: the
 * most recent stitch in the context serves as the needle position, so the order of calls decides
 * the result. Line output funnels through StitchOutPutImpl, which breaks a segment into needle
 * points. The polyline form of Emboss works backwards instead: it copies recent stitches, cuts
 * them where they cross a shape, pops the originals and writes the cut list back. The curve
 * section code leaves the context alone and runs twice over the same input, first to count and
 * then to fill.
 */
#include "CanFileManager/StitchManager.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/LineGenerators.h"

#include "Maths/CardinalSpline.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ShapeListObjects {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// False means the context holds no stitch yet, and callers must then not use `out` as a position.
bool Previous(const ICreateStitchesContext& ctx, CEmbStitch& out) { return ctx.GetRecentStitches(1, &out) == 1; }

void AddStitch(ICreateStitchesContext& ctx, const PointI& p, EmbStitchType type, bool first, bool visible)
{
    ctx.Add(CEmbStitch(p, type, first, visible));
}

// Indexed by tie kind 0 to 8. The offsets are measured from the tie point, not from one another,
// and the closing {0, 0} brings the needle back. Row 2 at (100, 100) sews (108, 100), (102, 100),
// (106, 100), (100, 100).
constexpr PointI kTieOffsets[9][4] = {
    {{0, 8}, {-4, 4}, {4, 4}, {0, 0}},     {{-8, 0}, {-2, 0}, {-6, 0}, {0, 0}},  {{8, 0}, {2, 0}, {6, 0}, {0, 0}},
    {{0, -8}, {0, -2}, {0, -6}, {0, 0}},   {{0, 8}, {0, 2}, {0, 6}, {0, 0}},     {{-8, -8}, {-2, -2}, {-6, -6}, {0, 0}},
    {{8, -8}, {2, -2}, {6, -6}, {0, 0}},   {{-8, 8}, {-2, 2}, {-6, 6}, {0, 0}},  {{8, 8}, {2, 2}, {6, 6}, {0, 0}},
};

// A view of one of the constant tables below; a count of 0 means the kind has no pattern.
struct Moves {
    const PointI* moves;
    size_t count;
};

// Unlike the tie offsets, these are steps from the stitch just written. The steps of a table add
// up to zero, so the needle ends where it began: here it goes 50 left, back, 50 right, back, then
// the same along y.
constexpr PointI kCross[] = {{-50, 0}, {50, 0}, {50, 0}, {-50, 0}, {0, -50}, {0, 50}, {0, 50}, {0, -50}};
constexpr PointI kTopLeft[] = {{0, 50}, {0, -50}, {50, 0}, {-50, 0}};
constexpr PointI kTopRight[] = {{-50, 0}, {50, 0}, {0, 50}, {0, -50}};
constexpr PointI kBottomLeft[] = {{50, 0}, {-50, 0}, {0, -50}, {0, 50}};
constexpr PointI kBottomRight[] = {{0, -50}, {0, 50}, {-50, 0}, {50, 0}};
constexpr PointI kPoint[] = {{0, 0}};

// The counts are written by hand and must match the table lengths, since AlignmentStitch reads
// exactly that many steps.
Moves AlignmentMoves(uint8_t kind)
{
    switch (kind) {
    case 0: return {kCross, 8};
    case 1: return {kTopLeft, 4};
    case 2: return {kTopRight, 4};
    case 3: return {kBottomLeft, 4};
    case 4: return {kBottomRight, 4};
    case 5: return {kPoint, 1};
    default: return {nullptr, 0};
    }
}

// The offset is rounded before it is added, so a tie has the same shape wherever it lies. The sum
// is formed in 64 bits and then narrowed to 32.
PointI Offset(const PointI& p, double dx, double dy)
{
    using QorSoftware::Maths::RoundHalfAwayFromZero;
    return {int32_t(int64_t(p.x) + RoundHalfAwayFromZero(dx)), int32_t(int64_t(p.y) + RoundHalfAwayFromZero(dy))};
}

// Four copies of the reference stitch, type 0, along -8u, -2u, -6u and at the point.
void WriteAutoTie(ICreateStitchesContext& ctx, const CEmbStitch& reference, const PointI& at, double ux, double uy)
{
    // With u = (0.7071, 0.7071) and the point at (100, 100), the offsets round to -6, -1 and -4,
    // giving (94, 94), (99, 99), (96, 96) and finally (100, 100).
    for (double f : {-8.0, -2.0, -6.0}) {
        CEmbStitch s(reference);
        s.stitchType = EmbStitchType::Stitch;
        s.pt = Offset(at, f * ux, f * uy);
        ctx.Add(s);
    }
    CEmbStitch s(reference);
    s.stitchType = EmbStitchType::Stitch;
    s.pt = at;
    ctx.Add(s);
}

} // namespace

// Yes always adds an invisible stitch at the point. Auto does so when the current object is still
// empty and otherwise behaves as No, which repeats the point only if the previous entry is a plain
// stitch exactly there. After a jump, a colour change or a stitch elsewhere, No writes nothing.
void CStitchManager::EnsureNeedleDown(ICreateStitchesContext& ctx, const PointI& point, EIsFirstStitch kind)
{
    switch (kind) {
    case EIsFirstStitch::Yes:
        AddStitch(ctx, point, EmbStitchType::Stitch, true, false);
        return;
    case EIsFirstStitch::Auto:
        if (ctx.StitchesInCurrentObject() == 0) {
            AddStitch(ctx, point, EmbStitchType::Stitch, true, false);
            return;
        }
        [[fallthrough]];
    case EIsFirstStitch::No: {
        CEmbStitch previous;
        if (Previous(ctx, previous) && previous.pt == point && previous.stitchType == EmbStitchType::Stitch)
            AddStitch(ctx, point, EmbStitchType::Stitch, true, false);
        return;
    }
    default:
        return;
    }
}

void CStitchManager::AddNeedlePoint0(ICreateStitchesContext& ctx, const PointI& point)
{
    AddStitch(ctx, point, EmbStitchType::Stitch, true, true);
}

// The start point is ignored and the move is not split, however long it is; StitchOutPut is the
// form that splits.
void CStitchManager::AddNeedlePoint(ICreateStitchesContext& ctx, const PointI&, const PointI& to)
{
    AddStitch(ctx, to, EmbStitchType::Stitch, true, true);
}

// Writes the points generated between `from` and `to`. The final one gets type `last` and those
// before it get `first`, so three points become first, first, last and a single point is just
// `last`. A zero-length segment writes nothing.
void CStitchManager::StitchOutPutImpl(ICreateStitchesContext& ctx, const PointI& from, const PointI& to,
                                      EmbStitchType first, EmbStitchType last, double maxLength,
                                      std::vector<PointI>& scratch)
{
    if (to == from)
        return;
    // The buffer is shared between calls to save allocations, so it may still hold the points of
    // the previous segment.
    scratch.clear();
    QorSoftware::Maths::GetStitchPointsAlongLine(from, to, scratch, maxLength);
    for (size_t i = 0; i < scratch.size(); ++i)
        AddStitch(ctx, scratch[i], i + 1 == scratch.size() ? last : first, true, true);
}

// Continues from the most recent stitch. In an empty context there is no line to split, so one
// stitch of type `last` is placed directly at `to`.
void CStitchManager::StitchOutPut(ICreateStitchesContext& ctx, const PointI& to, EmbStitchType first,
                                  EmbStitchType last, double maxLength)
{
    CEmbStitch previous;
    if (!Previous(ctx, previous)) {
        AddStitch(ctx, to, last, true, true);
        return;
    }
    std::vector<PointI> scratch;
    StitchOutPutImpl(ctx, previous.pt, to, first, last, maxLength, scratch);
}

void CStitchManager::StitchOutPut(ICreateStitchesContext& ctx, const PointI& from, const PointI& to,
                                  EmbStitchType first, EmbStitchType last, double maxLength)
{
    std::vector<PointI> scratch;
    StitchOutPutImpl(ctx, from, to, first, last, maxLength, scratch);
}

// Returns the last position reached, which a caller can pass as `start` of the next polyline.
// Points equal to the current position are skipped, and `start` itself is not written as a stitch.
PointI CStitchManager::PolylineOutPut_(ICreateStitchesContext& ctx, PointI start, const PointI* points,
                                       uint64_t count, EmbStitchType first, EmbStitchType last, double maxLength,
                                       bool triple)
{
    PointI current = start;
    std::vector<PointI> scratch;
    for (uint64_t i = 0; i < count; ++i) {
        const PointI& p = points[i];
        if (p == current)
            continue;
        StitchOutPutImpl(ctx, current, p, first, last, maxLength, scratch);
        // Triple sews the segment forward, back and forward again. The odd number of passes leaves
        // the needle at p, which is what `current = p` relies on.
        if (triple) {
            StitchOutPutImpl(ctx, p, current, first, last, maxLength, scratch);
            StitchOutPutImpl(ctx, current, p, first, last, maxLength, scratch);
        }
        current = p;
    }
    return current;
}

PointI CStitchManager::PolylineOutPut(ICreateStitchesContext& ctx, PointI start, const PointI* points,
                                      uint64_t count, EmbStitchType type, bool triple)
{
    // Inner and end points get the same type, so the way a segment is split does not show in the
    // stitch types.
    return PolylineOutPut_(ctx, start, points, count, type, type, 1048576.0, triple);
}

// maxLengths runs parallel to points: entry i limits the segment that ends at points[i], so it
// needs as many entries as there are points. Entry 0 goes unread when the first point is placed
// directly.
void CStitchManager::StitchOutPutPointSet(ICreateStitchesContext& ctx, const std::vector<PointI>& points,
                                          const double* maxLengths)
{
    if (points.empty())
        return;
    std::vector<PointI> scratch;
    scratch.reserve(16);
    CEmbStitch previous;
    const bool have = Previous(ctx, previous);
    size_t from = 0;
    PointI current;
    // With nothing before it, or just after a colour change, the first point is sewn as it stands
    // instead of being joined by a line of stitches from the old position. The selected flag is
    // carried over from the colour change.
    if (!have || previous.stitchType == EmbStitchType::ColourChange) {
        AddStitch(ctx, points[0], EmbStitchType::Stitch, have ? previous.selected : true, true);
        current = points[0];
        from = 1;
    } else {
        current = previous.pt;
    }
    for (size_t i = from; i < points.size(); ++i) {
        StitchOutPutImpl(ctx, current, points[i], EmbStitchType::Stitch, EmbStitchType::Stitch, maxLengths[i],
                         scratch);
        current = points[i];
    }
}

// The thread is added before its ColourChange stitch, one thread to one change. Emboss depends on
// this pairing when it takes both back and writes them again.
void CStitchManager::ColourOutPut(ICreateStitchesContext& ctx, const CEmbThread& thread, const PointI& point)
{
    ctx.Add(thread);
    AddStitch(ctx, point, EmbStitchType::ColourChange, true, true);
}

// Without an earlier stitch there is no position for the change, so the thread is not added
// either.
void CStitchManager::ColourOutPut(ICreateStitchesContext& ctx, const CEmbThread& thread)
{
    CEmbStitch previous;
    if (!Previous(ctx, previous))
        return;
    ColourOutPut(ctx, thread, previous.pt);
}

// The stop is a copy of the previous stitch at the same position, with its type changed and its
// data replaced by the message.
void CStitchManager::StopOutPut(ICreateStitchesContext& ctx, std::string message)
{
    CEmbStitch previous;
    if (!Previous(ctx, previous))
        return;
    previous.stitchType = EmbStitchType::Stop;
    previous.stitchData = std::make_unique<QorSoftware::Qh4::StopData>(std::move(message));
    ctx.Add(previous);
}

// Kinds 0 to 8 use the fixed table, 9 derives the direction from the recent stitches, and 10 uses
// the given direction, or the recent stitches if it is null. Nothing is sewn when the context has
// no stitch to tie at.
void CStitchManager::TieStitch(ICreateStitchesContext& ctx, int32_t kind, const PointF* direction)
{
    CEmbStitch previous;
    const bool have = Previous(ctx, previous);
    if (!have && !direction)
        return;
    // This may add an invisible stitch at the same point. `previous` was read beforehand, so the
    // table ties below copy the real stitch and not the invisible one.
    if (have)
        EnsureNeedleDown(ctx, previous.pt, EIsFirstStitch::Auto);
    if (kind >= 0 && kind <= 8) {
        if (!have)
            return;
        for (const PointI& o : kTieOffsets[kind]) {
            CEmbStitch s(previous);
            s.stitchType = EmbStitchType::Stitch;
            s.pt = {previous.pt.x + o.x, previous.pt.y + o.y};
            ctx.Add(s);
        }
    } else if (kind == 9) {
        AutoTieStitch(ctx, nullptr);
    } else if (kind == 10) {
        AutoTieStitch(ctx, direction);
    }
}

// A given direction is used at its own length, without normalising. It is negated because
// WriteAutoTie steps against its vector, so the tie lies ahead along it: (1, 0) at (100, 50) sews
// x = 108, 102, 106, 100. Without a direction the tie runs back over the sewn line: after (0, 0)
// to (100, 0) it sews x = 92, 98, 94, 100.
void CStitchManager::AutoTieStitch(ICreateStitchesContext& ctx, const PointF* direction)
{
    if (direction) {
        CEmbStitch previous;
        if (Previous(ctx, previous)) {
            WriteAutoTie(ctx, previous, previous.pt, -double(direction->x), -double(direction->y));
            return;
        }
    }
    CEmbStitch recent[6];
    if (ctx.GetRecentStitches(2, recent) < 2)
        return;
    // Recent stitches arrive oldest first, so of two the newest is at index 1. It is copied
    // because the search below overwrites the array.
    const CEmbStitch last = recent[1];
    const PointI at = last.pt;
    // This diagonal stays in use when the stitches looked at all share one point and so give no
    // direction.
    double ux = 0.7071067811865475, uy = 0.7071067811865475;
    auto towards = [&](const PointI& older) {
        const double dx = double(at.x) - older.x, dy = double(at.y) - older.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        ux = dx / len;
        uy = dy / len;
    };
    // `towards` divides by the distance, so it may be called only with a point that differs from
    // `at`.
    if (!(recent[0].pt == at)) {
        towards(recent[0].pt);
    } else {
        // The newest stitches can coincide, for instance after the needle-down that TieStitch
        // adds. Asking for one more each time puts the next older stitch at index 0, until one
        // differs or six have been tried.
        for (uint64_t k = 3; k <= 6; ++k) {
            if (ctx.GetRecentStitches(k, recent) < k)
                break;
            if (!(recent[0].pt == at)) {
                towards(recent[0].pt);
                break;
            }
        }
    }
    WriteAutoTie(ctx, last, at, ux, uy);
}

// Only the low byte of kind counts, so 256 acts as 0; values 6 to 255 write nothing. A previous
// stitch is needed as the centre.
void CStitchManager::AlignmentStitch(ICreateStitchesContext& ctx, int32_t kind)
{
    const Moves moves = AlignmentMoves(uint8_t(kind & 0xFF));
    if (!moves.count)
        return;
    CEmbStitch s;
    if (!Previous(ctx, s))
        return;
    s.stitchType = EmbStitchType::Stitch;
    // The copied stitch may be an invisible needle-down, and the mark has to show.
    s.visible = true;
    for (size_t i = 0; i < moves.count; ++i) {
        // The position accumulates from step to step, as the move tables require.
        s.pt.x += moves.moves[i].x;
        s.pt.y += moves.moves[i].y;
        ctx.Add(s);
    }
}

// Pushes both ends outwards by percent of the length, so the stitch grows by twice that: (0, 0) to
// (100, 0) at 10 becomes (-10, 0) to (110, 0). The division drops fractions, so a span of 5 at 10
// percent stays as it is. Both shifts are worked out before either end moves.
void CStitchManager::WidenStitch(PointI& a, PointI& b, int32_t percent)
{
    const int64_t dx = int64_t(percent) * (int64_t(b.x) - a.x) / 100;
    const int64_t dy = int64_t(percent) * (int64_t(b.y) - a.y) / 100;
    a.x = int32_t(a.x - dx);
    a.y = int32_t(a.y - dy);
    b.x = int32_t(b.x + dx);
    b.y = int32_t(b.y + dy);
}

// Finds for the points of b their indices in a, reading both in order. A point of b that is not
// found uses up the rest of a, so it and the points after it get estimated indices even if later
// ones do occur in a.
void CStitchManager::GenerateIndices(const PointI* a, int32_t countA, const PointI* b, int32_t countB, int32_t* out)
{
    if (countB <= 0 || !b || !out)
        return;
    int32_t i = 0;
    for (int32_t j = 0; a && j < countA && i < countB;) {
        if (a[j] == b[i])
            out[i++] = j; // j stays: repeated points of b map to the same index
        else
            ++j;
    }
    if (i == countB)
        return;
    // With no match at all, the first point is pinned to index 0 so that the spreading below has a
    // start.
    if (i == 0) {
        out[0] = 0;
        if (countB < 2)
            return;
        i = 1;
    }
    // Spreads the unmatched points evenly between the last match and the end of a. With countA 10,
    // countB 4 and two matches ending at index 3, the others get 3 + 1*6/3 = 5 and 3 + 2*6/3 = 7.
    const int32_t v = out[i - 1];
    for (int32_t k = i; k < countB; ++k)
        out[k] = v + MulDiv(k - i + 1, countA - 1 - v, countB - i + 1);
}

// Computes a * b / c with the fraction dropped towards zero; a divisor of 0 counts as 1.
// MulDiv(-7, 3, 2) gives -10.
int32_t CStitchManager::MulDiv(int32_t a, int32_t b, int32_t c)
{
    const int32_t d = c == 0 ? 1 : c;
    const uint64_t ua = uint64_t(a < 0 ? -int64_t(a) : int64_t(a));
    const uint64_t ub = uint64_t(b < 0 ? -int64_t(b) : int64_t(b));
    const uint64_t ud = uint64_t(d < 0 ? -int64_t(d) : int64_t(d));
    // Both magnitudes are below 2^32, so the product fits in 64 bits.
    const uint32_t q = uint32_t(ua * ub / ud);
    // The sign bit of the xor is set when an odd number of the three values is negative, which is
    // when the result is negative.
    return (a ^ b ^ d) < 0 ? int32_t(0u - q) : int32_t(q);
}

namespace {

constexpr double kEmbossMargin = 6.0; // crossings nearer a stitch end are left alone
// Larger than any distance between two 32-bit points, so the first accepted crossing replaces it.
constexpr double kNoCrossing = 1e30;

// The n most recent stitches and m most recent colours, or false when fewer are held.
bool TakeRecent(const ICreateStitchesContext& ctx, int64_t n, int64_t m, std::vector<CEmbStitch>& stitches,
                std::vector<CEmbThread>& colours)
{
    // Counted first: a count from outside must not size the arrays beyond what is held.
    if (uint64_t(n) > ctx.GetStitchesCount() || (m > 0 && uint64_t(m) > ctx.GetColoursCount()))
        return false;
    stitches.resize(size_t(n));
    if (ctx.GetRecentStitches(uint64_t(n), stitches.data()) < uint64_t(n))
        return false;
    // A colour count of zero or less is valid and leaves the colours empty.
    if (m > 0) {
        colours.resize(size_t(m));
        if (ctx.GetRecentColours(uint64_t(m), colours.data()) < uint64_t(m))
            return false;
    }
    return true;
}

} // namespace

void CStitchManager::Emboss(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, uint32_t count,
                            int64_t stitchCount, int64_t colourCount)
{
    if (stitchCount <= 0)
        return;
    std::vector<CEmbStitch> stitches;
    std::vector<CEmbThread> colours;
    if (!TakeRecent(ctx, stitchCount, colourCount, stitches, colours))
        return;
    Emboss(ctx, points, types, count, std::move(stitches), std::move(colours));
}

void CStitchManager::Emboss(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, uint32_t count,
                            std::vector<CEmbStitch> stitches, std::vector<CEmbThread> colours)
{
    GetLineGenerators()->Emboss(ctx, points, types, count, std::move(stitches), std::move(colours));
}

void CStitchManager::Emboss(ICreateStitchesContext& ctx, const PointI* polyline, int32_t polylineCount,
                            int64_t stitchCount, int64_t colourCount)
{
    if (stitchCount <= 0)
        return;
    std::vector<CEmbStitch> stitches;
    std::vector<CEmbThread> colours;
    if (!TakeRecent(ctx, stitchCount, colourCount, stitches, colours))
        return;
    Emboss(ctx, polyline, polylineCount, std::move(stitches), std::move(colours));
}

// The vectors must be copies of the newest stitches and colours still in the context, because that
// many of each are popped before the result is written.
void CStitchManager::Emboss(ICreateStitchesContext& ctx, const PointI* polyline, int32_t polylineCount,
                            std::vector<CEmbStitch> stitches, std::vector<CEmbThread> colours)
{
    if (stitches.empty())
        return;
    // Taken before the cuts lengthen the list; popping the longer count would remove older
    // stitches that were not handed in.
    const uint64_t taken = stitches.size();
    std::list<CEmbStitch> list(std::make_move_iterator(stitches.begin()), std::make_move_iterator(stitches.end()));
    if (list.size() >= 2)
        EmbossTest<true, true>(polyline, polylineCount, list);
    ctx.PopRecentStitches(taken);
    ctx.PopRecentColours(colours.size());
    size_t colour = 0;
    for (const CEmbStitch& s : list) {
        // Threads go back in their old order, each just before its change. If they run out, the
        // change is written without one; surplus threads are popped and not restored.
        if (s.stitchType == EmbStitchType::ColourChange) {
            if (colour < colours.size())
                ctx.Add(colours[colour++]);
            AddStitch(ctx, s.pt, EmbStitchType::ColourChange, true, true);
        } else {
            ctx.Add(s);
        }
    }
}

// Splits stitches in place where they cross the polyline, nearest crossing first. The result is
// always 0; the outcome is the changed list.
template <bool SortEdges, bool StopAtRight>
uint32_t CStitchManager::EmbossTest(const PointI* polyline, int32_t polylineCount, std::list<CEmbStitch>& stitches)
{
    struct Edge {
        PointI left, right;
    };
    std::vector<Edge> edges;
    for (int32_t i = 0; polyline && i + 1 < polylineCount; ++i) {
        const PointI& a = polyline[i];
        const PointI& b = polyline[i + 1];
        // Edges are stored left to right because the sorting and both range checks below rely on
        // left.x not exceeding right.x.
        edges.push_back(b.x < a.x ? Edge{b, a} : Edge{a, b});
    }
    if constexpr (SortEdges)
        std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.left.x < b.left.x; });
    if (stitches.empty())
        return 0;
    auto it = stitches.begin();
    PointI previous = it->pt;
    for (++it; it != stitches.end();) {
        const PointI current = it->pt;
        const double d = QorSoftware::Maths::DistanceBetween2Points(previous, current);
        double best = kNoCrossing;
        bool found = false;
        PointI crossing;
        for (const Edge& e : edges) {
            if constexpr (StopAtRight) {
                if (e.right.x < previous.x && e.right.x < current.x)
                    continue;
                // Edges are sorted by their left end, so once one starts to the right of the whole
                // stitch, the later ones do too.
                if (SortEdges && e.left.x > previous.x && e.left.x > current.x)
                    break;
            }
            if (!QorSoftware::Maths::LineIntersect(e.left, e.right, previous, current))
                continue;
            double x = 0, y = 0;
            if (QorSoftware::Maths::LineIntersectExt(e.left, e.right, previous, current, x, y) == 0)
                continue;
            const PointI at{QorSoftware::Maths::RoundHalfAwayFromZero(x), QorSoftware::Maths::RoundHalfAwayFromZero(y)};
            const double g = QorSoftware::Maths::DistanceBetween2Points(previous, at);
            // The margin also guarantees progress, since the crossing just cut lies at distance 0
            // from the new start and is not found again. A stitch from x = 0 to 100 crossed at 3,
            // 40 and 97 is cut only at 40: 3 is too near the start, and 97 is within 6 of the end.
            if (g > kEmbossMargin && g < d - kEmbossMargin && g < best) {
                best = g;
                crossing = at;
                found = true;
            }
        }
        if (found) {
            // The rest of the stitch, from the crossing on, is looked at again.
            CEmbStitch cut(*it);
            // Forced to a plain stitch because the piece may come from a colour change; a second
            // change would make Emboss use up an extra thread.
            cut.stitchType = EmbStitchType::Stitch;
            cut.pt = crossing;
            // Inserting into a list keeps `it` valid and still on the uncut stitch, which is then
            // tested from the crossing onwards.
            stitches.insert(it, std::move(cut));
            previous = crossing;
        } else {
            previous = current;
            ++it;
        }
    }
    return 0;
}

// The template body is in this source file, so other files can link only against the instantiation
// made here.
template uint32_t CStitchManager::EmbossTest<true, true>(const PointI*, int32_t, std::list<CEmbStitch>&);

// Advances the caller's pointers past what it writes. Null buffers are skipped while the counters
// still run, which makes a counting pass possible. Kind 0 stands for a line with 2 points, kind 1
// for a Bezier with 4.
void CStitchManager::AddLine(PointI from, PointI to, PointI*& points, uint8_t*& kinds, int32_t* pointCounter,
                             int32_t* sectionCounter)
{
    if (points) {
        *points++ = from;
        *points++ = to;
    }
    if (kinds)
        *kinds++ = 0;
    if (pointCounter)
        *pointCounter += 2;
    if (sectionCounter)
        *sectionCounter += 1;
}

void CStitchManager::AddCubicBezier(PointI p0, PointI p1, PointI p2, PointI p3, PointI*& points, uint8_t*& kinds,
                                    int32_t* pointCounter, int32_t* sectionCounter)
{
    if (points) {
        *points++ = p0;
        *points++ = p1;
        *points++ = p2;
        *points++ = p3;
    }
    if (kinds)
        *kinds++ = 1;
    if (pointCounter)
        *pointCounter += 4;
    if (sectionCounter)
        *sectionCounter += 1;
}

// Splits the points into runs at those of type 1 and emits lines or Beziers. Five points without
// types give 4 Beziers and 16 points; with type 1 at index 2 they give two runs of three, so 4
// lines and 8 points. Buffers must be sized by a counting pass with the same input.
void CStitchManager::DrawSplitUpCurve(const PointI* points, const int32_t* types, int32_t count,
                                      PointI* sectionPoints, uint8_t* sectionKinds, int32_t* pointCounter,
                                      int32_t* sectionCounter)
{
    if (!points || count < 2)
        return;
    std::vector<PointI> chain;
    for (int32_t start = 0; start < count - 1;) {
        int32_t end = start + 1;
        // The types of the first and last point are not looked at, as those points end a run
        // anyway.
        while (end < count - 1 && !(types && types[end] == 1))
            ++end;
        const int32_t k = end - start + 1;
        if (k == 2) {
            // Runs of two or three points stay straight; a spline is used from four points up.
            AddLine(points[start], points[end], sectionPoints, sectionKinds, pointCounter, sectionCounter);
        } else if (k == 3) {
            AddLine(points[start], points[start + 1], sectionPoints, sectionKinds, pointCounter, sectionCounter);
            AddLine(points[start + 1], points[end], sectionPoints, sectionKinds, pointCounter, sectionCounter);
        } else {
            QorSoftware::Maths::CCardinalSpline spline;
            spline.m_points = points + start;
            spline.m_count = k;
            // Neighbouring Beziers share an end point, so k points need 3(k - 1) + 1 entries: 10
            // for k = 4, with Bezier i at entries 3i to 3i + 3.
            chain.assign(size_t(3 * (k - 1) + 1), PointI{});
            spline.GetCardinalSplinePoints(chain.data());
            for (int32_t i = 0; i + 1 < k; ++i)
                AddCubicBezier(chain[size_t(3 * i)], chain[size_t(3 * i + 1)], chain[size_t(3 * i + 2)],
                               chain[size_t(3 * i + 3)], sectionPoints, sectionKinds, pointCounter, sectionCounter);
        }
        // The point that ends a run also starts the next, so the sections stay connected.
        start = end;
    }
}

// `out` must have room for 4 * (count - 1) points. Shared ends are written twice: chain[3] goes to
// both out[3] and out[4].
void CStitchManager::DrawCardinalCurve(const PointI* points, int32_t count, PointI* out)
{
    if (!points || !out || count < 2)
        return;
    QorSoftware::Maths::CCardinalSpline spline;
    spline.m_points = points;
    spline.m_count = count;
    std::vector<PointI> chain(size_t(3 * (count - 1) + 1));
    spline.GetCardinalSplinePoints(chain.data());
    for (int32_t i = 0; i + 1 < count; ++i)
        for (int32_t j = 0; j < 4; ++j)
            out[4 * i + j] = chain[size_t(3 * i + j)];
}

// `section` numbers the lines and Beziers that DrawSplitUpCurve emits, not the runs between type 1
// points. An index out of range leaves `out` unchanged.
void CStitchManager::GetPointsInSplitUpCurveSection(const PointI* points, const int32_t* types, int32_t count,
                                                    int32_t section, std::vector<PointI>& out)
{
    int32_t pointCount = 0, sectionCount = 0;
    DrawSplitUpCurve(points, types, count, nullptr, nullptr, &pointCount, &sectionCount);
    if (pointCount == 0 || sectionCount == 0 || section < 0 || section >= sectionCount)
        return;
    std::vector<PointI> sectionPoints(static_cast<size_t>(pointCount));
    std::vector<uint8_t> kinds(static_cast<size_t>(sectionCount), 0);
    DrawSplitUpCurve(points, types, count, sectionPoints.data(), kinds.data(), nullptr, nullptr);
    size_t offset = 0;
    // Sections take differing numbers of points, so the offset is summed: after one line and one
    // Bezier, section 2 starts at 2 + 4 = 6.
    for (int32_t i = 0; i < section; ++i)
        offset += kinds[size_t(i)] == 1 ? 4 : kinds[size_t(i)] == 0 ? 2 : 0;
    const PointI* p = sectionPoints.data() + offset;
    if (kinds[size_t(section)] == 0) {
        const int32_t corners[2] = {1, 1};
        QorSoftware::Maths::QorCurveToPixels2(out, p, corners, 2, nullptr);
    } else if (kinds[size_t(section)] == 1) {
        std::vector<PointI> flat(size_t(QorSoftware::Maths::CCardinalSpline::SplitBez4(p, nullptr, -1.0f)));
        // The count without a buffer is a bound: only the points written are converted.
        flat.resize(size_t(QorSoftware::Maths::CCardinalSpline::SplitBez4(p, flat.data(), -1.0f)));
        const std::vector<int32_t> corners(flat.size(), 1);
        QorSoftware::Maths::QorCurveToPixels2(out, flat.data(), corners.data(), int(flat.size()), nullptr);
    }
}

} // namespace ShapeListObjects
