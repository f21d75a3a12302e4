/*
 * Turns outline data into a chunk of SDC001 stitch records. Generate collects absolute points
 * object by object, doZFeeding gives each point a side feed position that keeps the needle in
 * range, and doChunkSDC_001 writes the steps between neighbouring points. Mirroring and length
 * scale are applied while the points are made, so the later steps work on final coordinates. The
 * point list and the side feed list share their indexes, so the order of the steps is fixed and
 * each runs only if the one before succeeded. Failures are gathered in m_report, which Generate
 * publishes when it hands out the fallback chunk.
 */
#include "Seamio/OutlinePatterns/SDS_OutlineStitchGenerator.h"

#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Services/BitPacking.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
using SeamioDetail::wrap32;

int round32(float f) { return FloatingPointUtility::ToInt32(f); }

// Numbers in the status texts are written the same in every locale.
std::string num(long long v)
{
    // The longest value, the lowest 64-bit number, takes 20 characters, so the buffer cannot
    // overflow and the result code needs no check.
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string fixed3(float v)
{
    // Fixed notation writes out the full integer part: the largest float has 39 digits, which with
    // sign, point and three decimals makes 44 characters.
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("nan");
}

// Both limits count as inside. The argument is 64-bit so that callers can add positions and
// offsets without overflow.
bool outside(long long position) { return position < SD_NEEDLE_POS_MIN || position > SD_NEEDLE_POS_MAX; }

// Records of the SDC001 encoding the generator writes.
constexpr unsigned char kEscape = 0x80;
constexpr unsigned char kWideXY = 0x2D;
constexpr unsigned char kShortXYZ = 0x23;
constexpr unsigned char kWideXYZ = 0x2F;
// A framed record ends with kEscape and its opening code without this bit.
constexpr unsigned char kHeadBit = 0x20;
// -128 is left out because its byte, 0x80, is kEscape, which would be taken for the start of a
// framed record.
constexpr int kShortStepMax = 127;
constexpr int kByteMin = -128;
constexpr int kByteMax = 127;
constexpr int kWordMin = -32768;
constexpr int kWordMax = 32767;

// The 2-byte stitch of both encodings, when the step fits it.
bool putShortStitch(std::vector<unsigned char>& out, int dx, int dy)
{
    // Nothing has been written when this refuses, so the caller can go on with a longer form. A
    // move of (5, -3) becomes the bytes 05 FD.
    if (dx < -kShortStepMax || dx > kShortStepMax || dy < -kShortStepMax || dy > kShortStepMax) return false;
    out.push_back(static_cast<unsigned char>(static_cast<signed char>(dx)));
    out.push_back(static_cast<unsigned char>(static_cast<signed char>(dy)));
    return true;
}

// High byte first, in two's complement: 300 gives 01 2C. Only the low 16 bits are kept, so callers
// check the word range before.
void put16(std::vector<unsigned char>& out, int v)
{
    out.push_back(static_cast<unsigned char>((static_cast<unsigned int>(v) >> 8) & 0xFF));
    out.push_back(static_cast<unsigned char>(static_cast<unsigned int>(v) & 0xFF));
}

bool giveChunk(std::vector<unsigned char> const& bytes, SD_STITCH_DATA& out)
{
    out.size = static_cast<unsigned int>(bytes.size());
    // At least one byte is allocated, so an empty chunk still has a non-null pointer that its
    // owner can release with delete[].
    out.data = new (std::nothrow) unsigned char[bytes.empty() ? 1 : bytes.size()];
    if (!out.data) {
        out.size = 0;
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), out.data);
    return true;
}
} // namespace

SDS_OutlineStitchGenerator::SDS_OutlineStitchGenerator() : m_mutex(OMOSFactory::instance()->createOMOSMutex()) {}

SDS_OutlineStitchGenerator::~SDS_OutlineStitchGenerator() { cleanUpRelations(); }

// The smallest side feed step, a whole fraction of the largest feed. Distances are later divided
// by it, so zero divisions count as one and the result is at least 1. If the maximum were 1000,
// three divisions would give 333.
int SDS_OutlineStitchGenerator::zQuantum() const
{
    unsigned int q = static_cast<unsigned int>(SD_SIDE_FEEDER_MAX) / (m_zFeedDivisions ? m_zFeedDivisions : 1);
    return q ? static_cast<int>(q) : 1;
}

void SDS_OutlineStitchGenerator::MakeFallbackChunk(SD_STITCH_DATA& out)
{
    out = SD_STITCH_DATA();
    out.containerType = SD_STITCH_DATA_COMMON;
    out.version = 0;
    out.resolutionX = 1;
    out.resolutionY = 1;
    out.resolutionZ = 1000;
    out.data = new unsigned char[kFallbackSize]();
    out.size = kFallbackSize;
}

// Returns 1 with the stitches in out, or 0 with the fallback chunk. needleStart receives the start
// position adjusted for mirroring, also on failure. Only a failed run publishes its report, so a
// success leaves the shared status as it was.
int SDS_OutlineStitchGenerator::Generate(SD_STITCH_DATA& out, int& needleStart)
{
    m_report = SDS_OutlineReport();
    needleStart = m_needleStartPos;
    SDC_OutlineDataContainer* c = itsSDC_OutlineDataContainer;
    SD_OUTLINE_POINT S;
    if (c) c->GetStartPos(S);
    // Mirrored in length, sewing starts at the old end, so the needle start moves by the distance
    // between the two ends. With start x 500, end x 1500 and needle start 200 it becomes 200 - 500
    // + 1500 = 1200. From here S is the end position, and its y is the length that mirrored points
    // are measured back from.
    if (m_mirrorLength) {
        needleStart = sub32(needleStart, S.x);
        if (c) c->GetEndPos(S);
        needleStart = add32(needleStart, S.x);
    }
    if (m_mirrorWidth) {
        needleStart = sub32(0, needleStart);
        S.x = sub32(0, S.x);
    }
    // The first entry is the point at needle position 0: the needle position is x + needleStart -
    // S.x, which is zero here. It stands before the first stitch and is not written to the chunk.
    SDS_OutlineStitchList list;
    list.push_back(SD_OUTLINE_POINT {sub32(S.x, needleStart), 0});
    // No outline data, or no feed per feeding: nothing can be generated.
    int ok = c && !c->empty() && m_densityFeed > 0 ? 1 : 0;
    if (!ok) saveStatus(SD_OUTLINE_STATUS_FAIL);
    if (ok) {
        const std::vector<SDC_OutlineObject*>& objects = c->objects();
        if (!m_mirrorLength) {
            for (auto it = objects.begin(); ok && it != objects.end(); ++it) ok = doStitches(list, *it, S.y);
        } else {
            for (auto it = objects.rbegin(); ok && it != objects.rend(); ++it) ok = doStitches(list, *it, S.y);
        }
    }
    SDS_OutlineZFeed zlist;
    if (ok) ok = doZFeeding(list, zlist, needleStart, S.x);
    if (ok) ok = doChunkSDC_001(list, zlist, SD_OUTLINE_POINT {S.x, 0}, out);
    if (!ok) {
        // doChunkSDC_001 leaves no array behind when it fails, so replacing out here loses nothing
        // from this run.
        MakeFallbackChunk(out);
        publish();
    }
    return ok;
}

// Appends one object's points in sewing order, as absolute pattern coordinates. L is the unscaled
// y of the pattern's end and matters only when the length is mirrored. A null object is skipped
// without failing the run.
int SDS_OutlineStitchGenerator::doStitches(SDS_OutlineStitchList& list, SDC_OutlineObject* object, int L)
{
    if (!object) return 1;
    int sign = m_mirrorWidth ? -1 : 1;
    SD_OUTLINE_POINT P;
    if (m_mirrorLength) {
        object->GetEndPos(P);
        P.y = sub32(L, P.y);
    } else {
        object->GetStartPos(P);
    }
    P.x = wrap32(static_cast<long long>(P.x) * sign);
    P.y = round32(m_scaleLength * static_cast<float>(P.y));
    // An object that starts where the previous one ended would otherwise add a stitch without any
    // move.
    if (!list.empty() && !(list.back() == P)) list.push_back(P);

    if (object->GetType() == SD_OUTLINE_OBJECT_STITCH) {
        auto* run = static_cast<SDC_OutlineObjectStitch*>(object);
        RCPtr<SDC_StitchDataContainer> data = run->getM_stitchData();
        if (!data.get()) return 1;
        SD_DIRECTION dir = SD_DIRECTION_FORWARD;
        // Walking backward reverses both moves of a stitch, and the length mirror turns y back, so
        // only x changes sign. The moves (10, 5) and (-4, 5) are sewn as (4, 5) and (-10, 5).
        if (m_mirrorLength) {
            sign = -sign;
            dir = SD_DIRECTION_BACKWARD;
        }
        unsigned char* position = data->GetFirstStitchData(dir);
        while (!data->IsDone(position, dir)) {
            if (list.size() >= kMaxStitches) {
                saveStatus(SD_OUTLINE_STATUS_FAIL);
                return 0;
            }
            // The stitch is read forward through a copy of the position in both directions;
            // position itself moves in dir below.
            unsigned char* read = position;
            ifcSDStitchXyz stitch;
            if (data->GetNextStitch(read, SD_DIRECTION_FORWARD, stitch)) break;
            int dx = wrap32(static_cast<long long>(SeamioDetail::truncToInt32(stitch.GetX())) * sign);
            int dy = round32(m_scaleLength * static_cast<float>(SeamioDetail::truncToInt32(stitch.GetY())));
            P = SD_OUTLINE_POINT {add32(P.x, dx), add32(P.y, dy)};
            list.push_back(P);
            unsigned char* before = position;
            ifcSDStitchXyz skipped;
            // A position that does not move would repeat the same stitch until the limit is
            // reached, so it ends the run.
            if (data->GetNextStitch(position, dir, skipped) || position == before) break;
        }
        return 1;
    }
    if (object->GetType() != SD_OUTLINE_OBJECT_OUTLINE) return 1;

    auto* outline = static_cast<SDC_OutlineObjectOutline*>(object);
    // A is the line that lies on the right after mirroring and B the one on the left: a width
    // mirror swaps the lines here and negates their x in xAt.
    const SD_OUTLINE_LINE& A = m_mirrorWidth ? outline->outlineLeft() : outline->outlineRight();
    const SD_OUTLINE_LINE& B = m_mirrorWidth ? outline->outlineRight() : outline->outlineLeft();
    // Lines without points were refused when the object was added.
    if (A.empty() || B.empty()) {
        saveStatus(SD_OUTLINE_STATUS_FAIL);
        return 0;
    }
    int maxY = A.back().y;
    int span = round32(m_scaleLength * static_cast<float>(maxY));
    // A partial feeding is dropped and its length shared out: a span of 4000 at 750 a feeding
    // gives 5 feedings of 800. The step is therefore never shorter than m_densityFeed. The integer
    // division can leave a small rest at the end: a span of 4003 also gives 800 and ends at 4000.
    int feedings = span / m_densityFeed;
    if (feedings < 1) {
        saveStatus(SD_OUTLINE_STATUS_Y_FEEDING_FAIL);
        float ratio = m_scaleLength * static_cast<float>(maxY) / static_cast<float>(m_densityFeed);
        saveStatusInfo(OMString(std::string(" The report is to short to be able to use this density, nr of feedings is less "
                                             "than one. \n")
            + " feedings = m_scaleLength * maxY / m_densityFeed = " + fixed3(ratio) + " = " + fixed3(m_scaleLength)
            + " * " + num(maxY) + " / " + num(m_densityFeed) + ".\n"));
        return 0;
    }
    // Checked before adding: the code below adds at most two points a feeding and one more, not
    // counting the crossings with twixt lines.
    if (feedings > kMaxFeedingsPerObject || list.size() + 2u * static_cast<std::size_t>(feedings) + 2u > kMaxStitches) {
        saveStatus(SD_OUTLINE_STATUS_FAIL);
        return 0;
    }
    int step = span / feedings;
    SD_OUTLINE_POINT Q = outline->getM_position();
    auto xAt = [&](const SD_OUTLINE_LINE& line, int v) {
        return wrap32(static_cast<long long>(add32(Q.x, interpolate(line, v))) * sign);
    };
    // The lines are stored unscaled, so the scaled feed is turned back: at length scale 2 a feed
    // of 1500 reads the line at 750.
    auto v = [&](int n) {
        return round32(static_cast<float>(static_cast<long long>(n) * step) / m_scaleLength);
    };
    auto feedAt = [&](int n) { return wrap32(static_cast<long long>(P.y) + static_cast<long long>(n) * step); };
    unsigned char s = outline->getM_start(), e = outline->getM_end();
    bool mw = m_mirrorWidth != 0;
    // The loop below feeds on the way from A to B and returns to A without feed, so an object that
    // starts on B's side first needs a stitch across to A. Mirrored in length, the object's end
    // side takes the role of its start side.
    if (!m_mirrorLength) {
        if ((s == SD_OUTLINE_LEFT_LINE && !mw) || (s == SD_OUTLINE_RIGHT_LINE && mw)) list.push_back({xAt(A, 0), P.y});
    } else {
        if ((e == SD_OUTLINE_LEFT_LINE && !mw) || (e == SD_OUTLINE_RIGHT_LINE && mw))
            list.push_back({xAt(A, v(feedings)), P.y});
    }
    // Each pass adds B and A at the same feed, which gives a zigzag. Three feedings from A to B
    // are sewn as B1, A1, B2, A2, B3, the last coming from the code after the loop.
    for (int i = 1; i <= feedings - 1; ++i) {
        int vi = m_mirrorLength ? v(feedings - i) : v(i);
        list.push_back({xAt(B, vi), feedAt(i)});
        list.push_back({xAt(A, vi), feedAt(i)});
    }
    int last = feedAt(feedings);
    if (!m_mirrorLength) {
        list.push_back({xAt(B, v(feedings)), last});
        // An object that ends on A's side needs one more stitch back, at the same feed.
        if ((e == SD_OUTLINE_RIGHT_LINE && !mw) || (e == SD_OUTLINE_LEFT_LINE && mw))
            list.push_back({xAt(A, v(feedings)), last});
    } else {
        list.push_back({xAt(B, 0), last});
        if ((s == SD_OUTLINE_RIGHT_LINE && !mw) || (s == SD_OUTLINE_LEFT_LINE && mw)) list.push_back({xAt(A, 0), last});
    }
    // The crossings are added once the zigzag is complete, and since their number was not part of
    // the earlier check, the limit is tested again.
    doTwixtLines(list, outline, L);
    if (list.size() > kMaxStitches) {
        saveStatus(SD_OUTLINE_STATUS_FAIL);
        return 0;
    }
    return 1;
}

int SDS_OutlineStitchGenerator::interpolate(SD_OUTLINE_LINE const& line, int v)
{
    return SDOutlineInterpolate(line.begin(), line.end(), v);
}

// Splits stitches where they cross a twixt line, so that a needle point falls on the line. The
// whole list is rebuilt, stitches of earlier objects included; the feed range test keeps the
// segments away from stitches elsewhere.
void SDS_OutlineStitchGenerator::doTwixtLines(SDS_OutlineStitchList& list, SDC_OutlineObjectOutline* object, int L)
{
    if (!object || list.empty()) return;
    const std::vector<SD_OUTLINE_LINE>& T = object->twixtLines();
    if (T.empty()) return;
    int sign = m_mirrorWidth ? -1 : 1;
    SD_OUTLINE_POINT Q = object->getM_position();
    // The twixt segments in pattern coordinates, worked out once for every stitch.
    struct Segment {
        SD_OUTLINE_POINT E, F;
    };
    std::vector<Segment> segments;
    for (const SD_OUTLINE_LINE& t : T) {
        for (auto j = t.begin(); j != t.end() && std::next(j) != t.end(); ++j) {
            const SD_OUTLINE_POINT& a = *j;
            const SD_OUTLINE_POINT& b = *std::next(j);
            auto px = [&](int x) { return wrap32(static_cast<long long>(add32(x, Q.x)) * sign); };
            Segment s;
            if (!m_mirrorLength) {
                s.E = {px(a.x), round32(m_scaleLength * static_cast<float>(add32(a.y, Q.y)))};
                s.F = {px(b.x), round32(m_scaleLength * static_cast<float>(add32(b.y, Q.y)))};
            } else {
                // Mirroring in length turns the segment round, so its ends are swapped to keep E
                // at the lower feed for a line stored with rising y. The range tests below count
                // on E.y <= F.y.
                s.E = {px(b.x), round32(m_scaleLength * static_cast<float>(sub32(sub32(L, b.y), Q.y)))};
                s.F = {px(a.x), round32(m_scaleLength * static_cast<float>(sub32(sub32(L, a.y), Q.y)))};
            }
            segments.push_back(s);
        }
    }
    SDS_OutlineStitchList copy;
    // copy keeps the stitches as they were, so inserted points are not split again.
    copy.swap(list);
    list.reserve(copy.size());
    list.push_back(copy[0]);
    std::vector<SD_OUTLINE_POINT> found;
    for (std::size_t k = 1; k < copy.size(); ++k) {
        const SD_OUTLINE_POINT U = copy[k - 1], V = copy[k];
        for (const Segment& s : segments) {
            const SD_OUTLINE_POINT &E = s.E, &F = s.F;
            // Goes on when an end of the segment lies within the stitch's feed, or the segment
            // reaches beyond it on both sides. The stitch is taken to run from U.y up to V.y.
            if (!((U.y <= E.y && E.y <= V.y) || (U.y <= F.y && F.y <= V.y) || (E.y < U.y && V.y < F.y))) continue;
            // Both lines are written as a * x + b * y = c and solved by Cramer's rule. The stitch
            // (0, 0) to (1000, 0) and the segment (400, -500) to (400, 500) give det = 1000000, X
            // = 400 and Y = 0.
            float a1 = static_cast<float>(static_cast<long long>(U.y) - V.y);
            float b1 = static_cast<float>(static_cast<long long>(V.x) - U.x);
            float c1 = static_cast<float>(U.x) * a1 + static_cast<float>(U.y) * b1;
            float a2 = static_cast<float>(static_cast<long long>(E.y) - F.y);
            float b2 = static_cast<float>(static_cast<long long>(F.x) - E.x);
            float c2 = static_cast<float>(E.x) * a2 + static_cast<float>(E.y) * b2;
            float det = a1 * b2 - a2 * b1;
            // Parallel lines and segments of zero length have no single crossing.
            if (det == 0.0f) continue;
            int X = round32((b2 * c1 - b1 * c2) / det);
            int Y = round32((a1 * c2 - a2 * c1) / det);
            // Strictly between, so a crossing at a stitch's own end adds no second point. A stitch
            // without needle movement is never split.
            bool between = (U.x < X && X < V.x) || (V.x < X && X < U.x);
            if (E.y <= Y && Y <= F.y && between) found.push_back({X, Y});
        }
        while (!found.empty()) {
            // The crossing nearest to U in the sewing direction comes first. Where two segments
            // share a joint the same point can be found twice, and the comparison with the back of
            // the list drops the second.
            auto pick = found.begin();
            for (auto it = found.begin(); it != found.end(); ++it) {
                if (U.x < V.x ? it->x < pick->x : (U.x > V.x ? it->x > pick->x : it->y < pick->y)) pick = it;
            }
            if (!(list.back() == *pick)) list.push_back(*pick);
            found.erase(pick);
        }
        list.push_back(V);
    }
}

// Fills zlist with the side feed position at each point, so that the needle position x - z +
// offset stays in range. When no point is out of range all entries stay 0. Otherwise each position
// is chosen by looking ahead over up to kZFeedWindow points, and the feed is brought back to 0 at
// the last one.
int SDS_OutlineStitchGenerator::doZFeeding(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist, int needleStart,
    int patternStartX)
{
    const long long NMIN = SD_NEEDLE_POS_MIN, NMAX = SD_NEEDLE_POS_MAX, ZMAX = SD_SIDE_FEEDER_MAX;
    const long long ZQ = zQuantum();
    const long long offset = static_cast<long long>(needleStart) - patternStartX;
    const std::size_t n = list.size();
    zlist.assign(n, 0);
    auto x = [&](std::size_t k) { return static_cast<long long>(list[k].x); };
    auto needle = [&](std::size_t k) { return x(k) - zlist[k] + offset; };
    bool needZ = false;
    for (std::size_t k = 0; k < n && !needZ; ++k) {
        if (outside(needle(k))) needZ = true;
    }
    // The list also holds the point before the first stitch, so two stitches need three entries.
    if (n < 3) {
        reportWithLists(SD_OUTLINE_STATUS_LESS_THAN_2_STITCHES_FAIL, nullptr, list, zlist, needleStart, patternStartX);
        return 0;
    }
    {
        // Both ends are sewn at side feed 0, so feeding cannot bring them into range.
        std::string text;
        if (outside(x(0) + offset)) text = " First stitch is out of range, needlePos = " + num(x(0) + offset) + ".\n";
        if (outside(x(n - 1) + offset)) text = " Last stitch is out of range, needlePos = " + num(x(n - 1) + offset) + ".\n";
        if (!text.empty()) {
            reportWithLists(SD_OUTLINE_STATUS_FIRST_LAST_STITCH_FAIL, text.c_str(), list, zlist, needleStart, patternStartX);
            return 0;
        }
    }
    if (!needZ) return 1;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // One stitch can cover the whole needle range plus one full side feed; a wider one cannot
        // be made with any choice of positions.
        if (std::llabs(x(k + 1) - x(k)) > (NMAX - NMIN) + ZMAX) {
            std::string text = " To wide at x and following [x,y]: " + num(x(k)) + ", [" + num(x(k + 1)) + ","
                + num(list[k + 1].y) + "].\n";
            reportWithLists(SD_OUTLINE_STATUS_TO_WIDE_STITCH_FAIL, text.c_str(), list, zlist, needleStart, patternStartX);
            return 0;
        }
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        long long cur = zlist[k];
        zlist[k + 1] = static_cast<int>(cur);
        // m counts the points from k + 1 to the last, capped at the window; a value below the cap
        // means that the end is in view.
        long long m = std::min<long long>(kZFeedWindow, static_cast<long long>(n - 1 - k));
        long long zmin = 0, zmax = 0;
        for (long long j = 0; j <= m - 2; ++j) {
            long long nn = x(k + 1 + static_cast<std::size_t>(j)) + offset;
            // The position at k + 1 may still change by ZMAX with each of the j stitches that
            // follow, so the bounds from later points are wider. A point 300 beyond NMAX requires
            // at least 300 at j = 0, but only 300 - ZMAX at j = 1.
            long long lo = nn - NMAX - j * ZMAX, hi = nn - NMIN + j * ZMAX;
            if (j == 0) {
                zmin = lo;
                zmax = hi;
            } else {
                zmin = std::max(zmin, lo);
                zmax = std::min(zmax, hi);
            }
        }
        // Near the end the position must be able to return to 0 in the m - 1 stitches left. At the
        // last point m is 1, so both bounds become 0.
        if (m <= kZFeedWindow - 1) {
            long long lim = std::max<long long>((m - 1) * ZMAX, 0);
            zmax = std::min(zmax, lim);
            zmin = std::max(zmin, -lim);
        }
        // Both bounds move inward to positions a whole number of quanta from cur. With ZQ 100 and
        // cur 200, the bounds 250 and 450 become 300 and 400.
        long long d = zmin - cur, r = std::llabs(d) % ZQ;
        if (r > 0) zmin += d > 0 ? ZQ - r : r;
        long long e = zmax - cur;
        r = std::llabs(e) % ZQ;
        if (r > 0) zmax -= e >= 0 ? r : ZQ - r;
        if (zmin > zmax) {
            std::string text = std::string(" The following stitches requires a zFeed that will invalidate an other stitch.\n")
                + " NextXYZ: [" + num(x(k + 1)) + "," + num(list[k + 1].y) + "," + num(cur) + "].\n"
                + " NextNeedlePos " + num(x(k + 1) - cur + offset) + ", [nextMinZ,nextMaxZ] [" + num(zmin) + ","
                + num(zmax) + "].\n";
            reportWithLists(SD_OUTLINE_STATUS_Z_FEED_FAIL, text.c_str(), list, zlist, needleStart, patternStartX);
            return 0;
        }
        // The target is 0 when the bounds allow it, otherwise the bound nearest to 0. A target
        // within one full feed can wait, so the position stays, except when returning to 0 near
        // the end. The clamp then makes the move that the bounds force now.
        long long wanted = (zmin <= 0 && 0 <= zmax) ? 0 : (zmax < 0 ? zmax : zmin);
        if (std::llabs(wanted - cur) <= ZMAX && !(wanted == 0 && m <= kZFeedWindow - 1)) wanted = cur;
        wanted = std::min(std::max(wanted, zmin), zmax);
        // A stitch moves at most m_zFeedDivisions quanta, so a distant target is approached over
        // several stitches, and the needle range has to be tested again afterwards.
        long long steps = std::min<long long>(std::llabs(wanted - cur) / ZQ, m_zFeedDivisions);
        if (steps > 0) zlist[k + 1] = static_cast<int>(cur < wanted ? cur + steps * ZQ : cur - steps * ZQ);
        if (outside(needle(k + 1))) {
            std::string text = std::string(" With current zFeed we can not reach the next required zFeed.\n")
                + " nextXYZ: [" + num(x(k + 1)) + "," + num(list[k + 1].y) + "," + num(zlist[k + 1]) + "].\n"
                + " NextNeedlePos " + num(needle(k + 1)) + ", nextWantedZ " + num(wanted) + ", [nextMinZ,nextMaxZ] ["
                + num(zmin) + "," + num(zmax) + "].\n";
            reportWithLists(SD_OUTLINE_STATUS_Z_FEED_FAIL, text.c_str(), list, zlist, needleStart, patternStartX);
            return 0;
        }
    }
    return 1;
}

// Writes the steps as records, measured from start rather than from list[0]. The side feed carries
// part of each sideways move, so the needle's dx is the difference in x less dz: 1200 with a feed
// of 400 leaves 800. On failure out holds no array.
int SDS_OutlineStitchGenerator::doChunkSDC_001(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist,
    SD_OUTLINE_POINT start, SD_STITCH_DATA& out)
{
    const int ZQ = zQuantum();
    out = SD_STITCH_DATA();
    out.containerType = SD_STITCH_DATA_SDC001;
    out.version = 0;
    out.resolutionX = 1;
    out.resolutionY = 1;
    out.resolutionZ = ZQ;
    SD_OUTLINE_POINT cur = start;
    long long prevZ = 0;
    int ok = 1;
    std::vector<unsigned char> bytes;
    bytes.reserve(list.size() * 2);
    for (std::size_t k = 1; k < list.size() && k < zlist.size(); ++k) {
        long long dz = static_cast<long long>(zlist[k]) - prevZ;
        long long dx = (static_cast<long long>(list[k].x) - cur.x) - dz;
        long long dy = static_cast<long long>(list[k].y) - cur.y;
        cur = list[k];
        prevZ = zlist[k];
        // The division is exact, because doZFeeding starts at 0 and changes positions by whole
        // quanta.
        long long q = dz / ZQ;
        // A step beyond a record's reach would be written wrong.
        bool wide = dx < kWordMin || dx > kWordMax || dy < kWordMin || dy > kWordMax;
        if (q < kByteMin || q > kByteMax || wide) {
            ok = 0;
            saveStatus(SD_OUTLINE_STATUS_FAIL);
            continue;
        }
        int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
        if (q == 0) {
            if (ix == 0 && iy == 0) continue;
            if (!putShortStitch(bytes, ix, iy)) {
                // A move of (300, 750) is framed as 80, 2D, 01 2C, 02 EE, 80 and the closing code.
                bytes.push_back(kEscape);
                bytes.push_back(kWideXY);
                put16(bytes, ix);
                put16(bytes, iy);
                bytes.push_back(kEscape);
                bytes.push_back(clearBit(kWideXY, kHeadBit));
            }
        } else if (ix >= kByteMin && ix <= kByteMax && iy >= kByteMin && iy <= kByteMax) {
            // -128 is allowed here, unlike in the 2-byte form, because the values follow a record
            // code.
            bytes.insert(bytes.end(), {kEscape, kShortXYZ, static_cast<unsigned char>(static_cast<signed char>(ix)),
                                          static_cast<unsigned char>(static_cast<signed char>(iy)),
                                          static_cast<unsigned char>(static_cast<signed char>(q)), kEscape,
                                          clearBit(kShortXYZ, kHeadBit)});
        } else {
            bytes.push_back(kEscape);
            bytes.push_back(kWideXYZ);
            put16(bytes, ix);
            put16(bytes, iy);
            bytes.push_back(static_cast<unsigned char>(static_cast<signed char>(q)));
            bytes.push_back(kEscape);
            bytes.push_back(clearBit(kWideXYZ, kHeadBit));
        }
    }
    if (!giveChunk(bytes, out)) {
        saveStatus(SD_OUTLINE_STATUS_FAIL);
        return 0;
    }
    if (!ok) {
        // Some steps are missing from the bytes, so the chunk is released instead of handed out.
        delete[] out.data;
        out.data = nullptr;
        out.size = 0;
    }
    return ok;
}

// Checks a finished side feed list without changing it: no step may exceed the largest feed, and
// each needle position must be in range. The report is published in both outcomes; on success it
// carries the lists but no status is set here.
int SDS_OutlineStitchGenerator::doZFeedingValidate(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist,
    int needleStart, int patternStartX)
{
    const long long offset = static_cast<long long>(needleStart) - patternStartX;
    for (std::size_t k = 0; k < list.size() && k < zlist.size(); ++k) {
        bool jump = k > 0 && std::llabs(static_cast<long long>(zlist[k]) - zlist[k - 1]) > SD_SIDE_FEEDER_MAX;
        if (jump || outside(static_cast<long long>(list[k].x) - zlist[k] + offset)) {
            reportWithLists(SD_OUTLINE_STATUS_Z_FEED_FAIL, nullptr, list, zlist, needleStart, patternStartX);
            publish();
            return 0;
        }
    }
    m_report.hasLists = true;
    m_report.stitches = list;
    m_report.zFeed = zlist;
    m_report.needleStartPos = needleStart;
    m_report.patternStartX = patternStartX;
    publish();
    return 1;
}

// Writes the same steps as doChunkSDC_001 with the Common codes. The side feed is stored as a
// direction only, in the top bit of the first x byte.
int SDS_OutlineStitchGenerator::doChunkCommon(SDS_OutlineStitchList& list, SDS_OutlineZFeed& zlist,
    SD_OUTLINE_POINT start, SD_STITCH_DATA& out)
{
    out = SD_STITCH_DATA();
    out.containerType = SD_STITCH_DATA_COMMON;
    out.resolutionX = 1;
    out.resolutionY = 1;
    out.resolutionZ = 1000;
    SD_OUTLINE_POINT cur = start;
    long long prevZ = 0;
    int ok = 1;
    std::vector<unsigned char> bytes;
    for (std::size_t k = 1; k < list.size() && k < zlist.size(); ++k) {
        long long dz = static_cast<long long>(zlist[k]) - prevZ;
        long long dx = (static_cast<long long>(list[k].x) - cur.x) - dz;
        long long dy = static_cast<long long>(list[k].y) - cur.y;
        cur = list[k];
        prevZ = zlist[k];
        if (dx < kWordMin || dx > kWordMax || dy < kWordMin || dy > kWordMax) {
            ok = 0;
            continue;
        }
        int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
        if (dz == 0) {
            if (ix == 0 && iy == 0) continue;
            if (!putShortStitch(bytes, ix, iy)) {
                bytes.insert(bytes.end(), {kEscape, 0xD0});
                put16(bytes, ix);
                put16(bytes, iy);
                bytes.insert(bytes.end(), {kEscape, 0xC0});
            }
            continue;
        }
        unsigned char zSign = dz < 0 ? 0x80 : 0x00;
        // x has seven bits here because the top bit holds the side feed's sign. With dx -5 and a
        // negative side feed the byte is 7B | 80 = FB.
        if (ix >= -64 && ix <= 63 && iy >= kByteMin && iy <= kByteMax) {
            unsigned char xb = static_cast<unsigned char>((static_cast<unsigned int>(ix) & 0x7F) | zSign);
            bytes.insert(bytes.end(), {kEscape, 0xB0, xb, static_cast<unsigned char>(static_cast<signed char>(iy)),
                                          kEscape, 0xE0});
        } else {
            unsigned char hi = static_cast<unsigned char>(((static_cast<unsigned int>(ix) >> 8) & 0x7F) | zSign);
            bytes.insert(bytes.end(), {kEscape, 0xF0, hi, static_cast<unsigned char>(static_cast<unsigned int>(ix) & 0xFF)});
            put16(bytes, iy);
            bytes.insert(bytes.end(), {kEscape, 0xE0});
        }
    }
    if (!giveChunk(bytes, out)) return 0;
    return ok;
}

// Only gathers the failure: nothing reaches the shared status until publish runs. A null text
// leaves the text flag as it is.
void SDS_OutlineStitchGenerator::reportWithLists(SD_OUTLINE_STATUS status, const char* text,
    SDS_OutlineStitchList const& list, SDS_OutlineZFeed const& zlist, int needleStart, int patternStartX)
{
    saveStatus(status);
    if (text) saveStatusInfo(OMString(text));
    saveStitchList(list);
    saveZFeed(zlist);
    saveNeedleStartPos(needleStart);
    savePatternStartX(patternStartX);
}

void SDS_OutlineStitchGenerator::saveStatus(SD_OUTLINE_STATUS status)
{
    m_report.hasStatus = true;
    m_report.status = status;
}

void SDS_OutlineStitchGenerator::saveStatusInfo(OMString const& text)
{
    m_report.hasText = true;
    m_report.text = text;
}

void SDS_OutlineStitchGenerator::saveStitchList(SDS_OutlineStitchList const& list)
{
    m_report.hasLists = true;
    m_report.stitches = list;
}

void SDS_OutlineStitchGenerator::saveZFeed(SDS_OutlineZFeed const& list)
{
    m_report.hasLists = true;
    m_report.zFeed = list;
}

// Sets no flag: the value is published only along with the lists, whose save methods set hasLists.
void SDS_OutlineStitchGenerator::saveNeedleStartPos(int value) { m_report.needleStartPos = value; }

void SDS_OutlineStitchGenerator::savePatternStartX(int value) { m_report.patternStartX = value; }

// Null when there is no validator; publish then discards the report.
ifcSDOutlinePatternStatus* SDS_OutlineStitchGenerator::saveGetObject()
{
    ifcSDPatternValidate* validator = ifcSDPatternValidate::Instance();
    return validator ? validator->getIfcOutlinePatternStatus() : nullptr;
}

void SDS_OutlineStitchGenerator::publish()
{
    if (ifcSDOutlinePatternStatus* status = saveGetObject()) status->publish(m_report);
    // Emptied so that the flags and lists of this run cannot show up in a later report.
    m_report = SDS_OutlineReport();
}
