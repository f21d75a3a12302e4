// The outline creation chunk: one walk of 7-byte moves, grouped into stitch runs
// and outlines whose zigzag points become a left and a right line.
#include <algorithm>
#include <cmath>

#include "Seamio/Framework/LogError.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
using SeamioDetail::wrap32;
using Record = SDS_OutlinePattern::SDS_OUTLINE_CREATE_STITCH;
using Line = std::vector<SD_OUTLINE_POINT>;

constexpr const char* kFile = "SDS_OutlinePattern";
constexpr unsigned char kCommandCode = 0x0F;
constexpr int kTwixtShift = 4;
constexpr unsigned char kZigzagPoint = 0;
constexpr unsigned char kTwixtStart = 1;
constexpr unsigned char kTwixtPoint = 2;
constexpr unsigned char kTwixtEnd = 3;
// Bounds both short step bytes to -127..127. A step of -128 would be written as 0x80, the byte
// that opens a long form.
constexpr int kShortStepMax = 127;
constexpr double kPi = 3.1415926535;
// 18000 / pi, so an angle in radians becomes hundredths of a degree.
constexpr double kHundredthsPerRadian = 5729.577951471995;

bool fitsInt32(long long v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Decodes a record into micrometres; false when a move leaves 32 bits.
bool decode(SD_OUTLINE_CREATE_STITCH const& raw, SD_STITCH_DATA const& chunk, Record& out)
{
    // The raw fields are unsigned, so the casts bring back their signs: 0xFFF6 is -10, and at a
    // resolutionX of 100 it gives -1000. The z move is added into x, so later steps know one
    // sideways motion. The sum is taken in 64 bits so that the range check sees the true value.
    long long x = static_cast<long long>(static_cast<short>(raw.x)) * chunk.resolutionX
        + static_cast<long long>(static_cast<signed char>(raw.z)) * chunk.resolutionZ;
    long long y = static_cast<long long>(static_cast<short>(raw.y)) * chunk.resolutionY;
    if (!fitsInt32(x) || !fitsInt32(y)) return false;
    out.type = raw.type;
    out.x = static_cast<int>(x);
    out.y = static_cast<int>(y);
    out.command = raw.command;
    return true;
}

void put16(std::vector<unsigned char>& out, int v)
{
    out.push_back(static_cast<unsigned char>((static_cast<unsigned int>(v) >> 8) & 0xFF));
    out.push_back(static_cast<unsigned char>(static_cast<unsigned int>(v) & 0xFF));
}

// The extrapolated closing point of line L towards the other line O at O's last y.
SD_OUTLINE_POINT closeTowards(Line const& L, Line const& O)
{
    const SD_OUTLINE_POINT l1 = L.back(), o1 = O.back();
    SD_OUTLINE_POINT p {l1.x, o1.y};
    if (L.size() >= 2) {
        const SD_OUTLINE_POINT l2 = L[L.size() - 2];
        // A level last segment has no slope to follow and would divide by zero; the point then
        // keeps L's last x.
        if (l2.y != l1.y) {
            long long num = (static_cast<long long>(l1.y) - o1.y) * (static_cast<long long>(l2.x) - l1.x);
            p.x = wrap32(static_cast<long long>(l1.x) - num / (static_cast<long long>(l2.y) - l1.y));
        }
    }
    int onOther = SDS_OutlinePattern::interpolate(O, l1.y);
    // If L lay on one side of O at its own last y but the extrapolation lands on the other, the
    // two lines would cross. The closing point is then put on O's last x, so they meet there.
    if ((p.x < o1.x && l1.x > onOther) || (p.x > o1.x && l1.x < onOther)) p.x = o1.x;
    return p;
}
} // namespace

// Reads one record, its 16-bit fields high byte first, and returns the position after it. There is
// no length check here: the caller must have a whole record left, which AddStitchdata ensures by
// refusing sizes that are not a multiple of the record size.
const unsigned char* SDS_OutlinePattern::unpackOutlineCreateStitch(const unsigned char* at, SD_OUTLINE_CREATE_STITCH& raw)
{
    raw.type = at[0];
    raw.x = static_cast<unsigned short>((at[1] << 8) | at[2]);
    raw.y = static_cast<unsigned short>((at[3] << 8) | at[4]);
    raw.z = at[5];
    raw.command = at[6];
    return at + kCreationRecordSize;
}

// Direction of a move in hundredths of a degree, folded into 0 to 18000. A move and its reverse
// get the same angle unless they are level: (100,100) and (-100,-100) both give 4500, (-100,100)
// gives 13500. A level move gives 0 to the right, 18000 to the left, and a zero move gives 0.
int SDS_OutlinePattern::getAngle(int dx, int dy)
{
    if (dy == 0) return dx < 0 ? 18000 : 0;
    double a = dx == 0 ? kPi / 2.0 : std::atan(std::fabs(static_cast<double>(dy)) / std::fabs(static_cast<double>(dx)));
    if ((dx < 0) != (dy < 0)) a = kPi - a;
    return FloatingPointUtility::ToInt32(static_cast<float>(a * kHundredthsPerRadian));
}

// Thins a line in place by replacing the last kept point while the direction stays the same. The
// first two points are appended whatever their angle, and so is the final one, so both ends
// survive: (0,0), (0,100), (0,200), (0,300) becomes (0,0), (0,200), (0,300).
void SDS_OutlinePattern::minimizeLine(std::vector<SD_OUTLINE_POINT>& line)
{
    Line copy;
    copy.swap(line);
    SD_OUTLINE_POINT prev;
    int lastAngle = kAboveEveryAngle;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const SD_OUTLINE_POINT p = copy[i];
        int a = getAngle(sub32(p.x, prev.x), sub32(p.y, prev.y));
        if (a != lastAngle || line.size() < 2 || i + 1 == copy.size()) {
            line.push_back(p);
            lastAngle = a;
        } else {
            line.back() = p;
        }
        prev = p;
    }
}

// Splits the chunk wherever the record type changes and hands each group to addOutlines or
// addStitchRun. Returns 1 after freeing data.data, so the caller gives up the buffer on success;
// on 0 the buffer is still the caller's. Groups handled before a failure keep the objects they
// added.
int SDS_OutlinePattern::AddStitchdata(SD_STITCH_DATA data)
{
    if (data.containerType != kCreationChunkType) {
        LogError(kFile, 143, "Illegal format for creating outline pattern");
        return 0;
    }
    if (!data.data) {
        LogError(kFile, 144, "Illegal chunk for creating outline pattern");
        return 0;
    }
    // A partial record at the end, like no records at all, makes the chunk unreadable.
    if (data.size == 0 || data.size % kCreationRecordSize != 0) {
        LogError(kFile, 145, "Illegal chunksize for creating outline pattern");
        return 0;
    }
    // Stitch runs are divided by the resolutions.
    if (data.resolutionX == 0 || data.resolutionY == 0) {
        LogError(kFile, 146, "Illegal resolution for creating outline pattern");
        return 0;
    }
    const unsigned char* at = data.data;
    const unsigned char* end = data.data + data.size;
    SD_OUTLINE_CREATE_STITCH raw;
    Record next;
    auto readNext = [&]() {
        at = unpackOutlineCreateStitch(at, raw);
        if (decode(raw, data, next)) return true;
        LogError(kFile, 147, "Illegal move for creating outline pattern");
        return false;
    };
    if (!readNext()) return 0;
    std::vector<Record> group {next};
    unsigned int groupType = next.type;
    SD_OUTLINE_POINT origin;
    // Sum of the moves read so far, while origin is the position at which the current group
    // starts. Both are absolute within the chunk; the records in a group stay relative moves.
    SD_OUTLINE_POINT walk {next.x, next.y};
    for (;;) {
        // Set when a record of another type was read ahead. That record belongs to the next group
        // and must open it; while this stays false the chunk has run out.
        bool kept = false;
        while (at < end) {
            if (!readNext()) return 0;
            if (next.type != groupType) {
                kept = true;
                break;
            }
            group.push_back(next);
            walk = {add32(walk.x, next.x), add32(walk.y, next.y)};
        }
        int ok = 0;
        if (groupType == kGroupOutline) ok = addOutlines(group, origin);
        else if (groupType == kGroupStitchRun) ok = addStitchRun(group, origin, data);
        else LogError(kFile, 269, "Unknown outline type.");
        if (!ok) return 0;
        // The last group is processed too, whatever its type.
        if (!kept) break;
        group.assign(1, next);
        // Has to be taken before the read-ahead move joins the walk, because that move is part of
        // the new group. After moves (0,100) and (0,100), a type change with move (50,0) gives
        // origin (0,200) and walk (50,200).
        origin = walk;
        groupType = next.type;
        walk = {add32(walk.x, next.x), add32(walk.y, next.y)};
    }
    // Moves the objects sideways together so that the leftmost edge of the container comes to x 0.
    // Their distances from each other stay, and y is left alone. Objects already in the container
    // before this call move too.
    if (SDC_OutlineDataContainer* c = currentOutlineData()) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        c->GetBoundary(minX, maxX, minY, maxY);
        if (!c->empty()) {
            for (SDC_OutlineObject* object : c->objects()) {
                SD_OUTLINE_POINT p = object->getM_position();
                p.x = sub32(p.x, minX);
                object->setM_position(p);
            }
        }
    }
    delete[] data.data;
    return 1;
}

// Turns the micrometre moves back into steps of the chunk's resolution and writes them as a byte
// run. Side motion was merged into x by decode, so it comes out as ordinary x steps.
int SDS_OutlinePattern::addStitchRun(std::vector<Record> const& group, SD_OUTLINE_POINT origin, SD_STITCH_DATA const& chunk)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(group.size() * 2);
    for (const Record& r : group) {
        int sx = FloatingPointUtility::ToInt32(static_cast<float>(r.x) / static_cast<float>(chunk.resolutionX));
        int sy = FloatingPointUtility::ToInt32(static_cast<float>(r.y) / static_cast<float>(chunk.resolutionY));
        unsigned char command = r.command & kCommandCode;
        // A plain step that fits takes two bytes. Others take eight: an opening pair, both steps
        // as 16 bits and a closing pair. A step of (200,-3) with command 0 becomes 80 D0 00 C8 FF
        // FD 80 C0. The whole command byte is tested, so a record with bits set only in the high
        // half also takes the long form.
        if (r.command == 0 && sx >= -kShortStepMax && sx <= kShortStepMax && sy >= -kShortStepMax && sy <= kShortStepMax) {
            bytes.push_back(static_cast<unsigned char>(static_cast<signed char>(sx)));
            bytes.push_back(static_cast<unsigned char>(static_cast<signed char>(sy)));
        } else {
            bytes.push_back(0x80);
            bytes.push_back(static_cast<unsigned char>(0xD0 | command));
            put16(bytes, sx);
            put16(bytes, sy);
            bytes.push_back(0x80);
            bytes.push_back(static_cast<unsigned char>(0xC0 | command));
        }
    }
    SD_OUTLINE_STITCH_DATA run;
    run.position = origin;
    run.stitchData.containerType = SD_STITCH_DATA_COMMON;
    run.stitchData.version = 0;
    run.stitchData.resolutionX = chunk.resolutionX;
    run.stitchData.resolutionY = chunk.resolutionY;
    run.stitchData.resolutionZ = chunk.resolutionZ;
    run.stitchData.size = static_cast<unsigned int>(bytes.size());
    run.stitchData.data = new (std::nothrow) unsigned char[bytes.size()];
    if (!run.stitchData.data) {
        LogError(kFile, 220, "Failed getting chunk memory");
        return 0;
    }
    std::copy(bytes.begin(), bytes.end(), run.stitchData.data);
    // The buffer is released here only if adding fails; after success this method must not touch
    // it again.
    if (!AddObjectdata(run)) {
        delete[] run.stitchData.data;
        LogError(kFile, 224, "Failed adding stitch object");
        return 0;
    }
    return 1;
}

// Cuts one group into as many outline objects as its zigzag needs. calculateLines removes the
// records it has used whenever it ends early, at least two each time, so the group shrinks and the
// loop ends.
int SDS_OutlinePattern::addOutlines(std::vector<Record>& group, SD_OUTLINE_POINT origin)
{
    SD_OUTLINE_POINT objPos = origin;
    for (;;) {
        Line left, right;
        std::vector<Line> twixt;
        SD_OUTLINE_OBJECT_DATA object;
        SD_OUTLINE_POINT endOffset;
        int xOffset = 0;
        int r = calculateLines(group, left, right, twixt, object.start, object.end, endOffset, xOffset);
        if (r != kLinesDone && r != kLinesEndedEarly) return 0;
        // The lines come back shifted so that the left one's smallest x is 0, and the position
        // takes up that shift: with objPos.x 1000 and xOffset -200 the object sits at 800. objPos
        // itself stays unshifted, because endOffset is measured from it.
        object.position = {add32(objPos.x, xOffset), objPos.y};
        object.left.assign(left.begin(), left.end());
        object.right.assign(right.begin(), right.end());
        for (const Line& t : twixt) object.twixtLines.emplace_back(t.begin(), t.end());
        if (!AddObjectdata(object)) {
            LogError(kFile, 252, "Failed adding outline object");
            return 0;
        }
        if (r == kLinesDone) return 1;
        objPos = {add32(objPos.x, endOffset.x), add32(objPos.y, endOffset.y)};
    }
}

// Deals the zigzag points alternately to A and B, then closes both lines at the top and bottom and
// decides which is left. endOffset is set only when the walk ends early, and then holds the last
// zigzag point, where the next object begins.
int SDS_OutlinePattern::calculateLines(std::vector<Record>& records, Line& left, Line& right,
    std::vector<Line>& twixtLines, unsigned char& start, unsigned char& end, SD_OUTLINE_POINT& endOffset, int& xOffset)
{
    SD_OUTLINE_POINT cur, prev;
    Line A, B;
    unsigned int n = 0;
    int lastAngle = kNoAngle;
    bool haveTwo = false, falling = false;
    Line twixt[kTwixtLineCount];
    bool open[kTwixtLineCount] = {};
    twixtLines.clear();
    int result = kLinesDone;
    if (records.empty()) return kLinesFailed;
    // The needle starts on B, so B owns the origin and the first zigzag point goes to A. If the
    // first record already feeds, A has no point at y 0 and gets a placeholder that is replaced
    // further down.
    B.push_back({0, 0});
    bool placeholder = records.front().y != 0;
    if (placeholder) A.push_back({0, -1});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        // Feed may not run backwards: the closing and interpolation below rely on points by rising
        // y.
        if (r.type != kGroupOutline || r.y < 0) return kLinesFailed;
        cur = {add32(cur.x, r.x), add32(cur.y, r.y)};
        unsigned char code = r.command & kCommandCode;
        int k = r.command >> kTwixtShift;
        if (lastAngle != kNoAngle && r.command == 0 && haveTwo) {
            int a = getAngle(sub32(cur.x, prev.x), sub32(cur.y, prev.y));
            // In a zigzag the angles rise and fall in turn. With 4500, 13500, 4500 the last change
            // was a fall, so a following angle of 4500 or less breaks the pattern and ends this
            // object. Record i is kept as the first one of the next object.
            if (falling ? a <= lastAngle : a >= lastAngle) {
                records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(i));
                cur = prev;
                endOffset = prev;
                result = kLinesEndedEarly;
                break;
            }
        }
        switch (code) {
        case kZigzagPoint: {
            (n % 2 == 0 ? A : B).push_back(cur);
            ++n;
            if (lastAngle != kNoAngle) haveTwo = true;
            int a = getAngle(sub32(cur.x, prev.x), sub32(cur.y, prev.y));
            falling = a < lastAngle;
            lastAngle = a;
            prev = cur;
            break;
        }
        // Twixt records move cur but leave n and prev alone, so they neither change whose turn it
        // is, A or B, nor take part in the angle test.
        case kTwixtStart:
            if (open[k]) {
                LogError(kFile, 1313, "EXP:CMD_TWIXT_START encounered before end of last twixtline");
                return kLinesFailed;
            }
            twixt[k].assign(1, cur);
            open[k] = true;
            break;
        case kTwixtPoint:
            if (!open[k]) {
                LogError(kFile, 1320, "EXP_CMD_TWIXT_POINT encounered before CMD_TWIXT_START in stitch data");
                return kLinesFailed;
            }
            twixt[k].push_back(cur);
            break;
        case kTwixtEnd:
            if (!open[k]) {
                LogError(kFile, 1325, "EXP_CMD_TWIXT_END encounered before CMD_TWIXT_START in stitch data");
                return kLinesFailed;
            }
            twixt[k].push_back(cur);
            minimizeLine(twixt[k]);
            twixtLines.push_back(twixt[k]);
            open[k] = false;
            break;
        default:
            LogError(kFile, 1333, "Unknowned command encountered");
            return kLinesFailed;
        }
    }
    // Closing the ends needs a point and its predecessor on each side.
    if (A.size() < 2 || B.size() < 2) return kLinesFailed;
    // Only the line that stops short is lengthened, so both end at the same y.
    if (B.back().y < A.back().y) B.push_back(closeTowards(B, A));
    else if (A.back().y < B.back().y) A.push_back(closeTowards(A, B));
    // Replaces the front of A by a point at y 0, extrapolated back through its next two points.
    // With A[1] (300,100) and A[2] (320,300): 100 * 20 / 200 = 10, so x is 290. Without a usable
    // slope it takes A[1]'s x.
    if (A.front().y != 0) {
        const SD_OUTLINE_POINT a1 = A[1];
        SD_OUTLINE_POINT a0 {a1.x, 0};
        if (A.size() >= 3 && a1.y != A[2].y) {
            const SD_OUTLINE_POINT a2 = A[2];
            long long num = static_cast<long long>(a1.y) * (static_cast<long long>(a2.x) - a1.x);
            a0.x = wrap32(static_cast<long long>(a1.x) - num / (static_cast<long long>(a2.y) - a1.y));
        }
        const SD_OUTLINE_POINT b0 = B.front();
        int onB = interpolate(B, a1.y);
        // As at the far end, a start that would fall on the wrong side of B is put on B's first
        // point.
        if ((a0.x < b0.x && a1.x > onB) || (a0.x > b0.x && a1.x < onB)) a0.x = b0.x;
        A.front() = a0;
    }
    // A twixt line still open when the object ends, early or not, fails the call.
    for (bool o : open)
        if (o) return kLinesFailed;
    const SD_OUTLINE_POINT a0 = A.front(), b0 = B.front();
    // The line with the smaller first x is the left one. If both start at one x, A's second point
    // is compared with B at the same y. This must precede the thinning, which can replace second
    // points.
    if (b0.x < a0.x || (b0.x == a0.x && A[1].x > interpolate(B, A[1].y))) {
        left = B;
        right = A;
        start = SD_OUTLINE_LEFT_LINE;
    } else {
        left = A;
        right = B;
        start = SD_OUTLINE_RIGHT_LINE;
    }
    unsigned char other = start == SD_OUTLINE_LEFT_LINE ? SD_OUTLINE_RIGHT_LINE : SD_OUTLINE_LEFT_LINE;
    // The walk starts on B, so start names B's side. An even number of zigzag points ends on B
    // again, an odd number on A: with B on the left and three points, start is left and end is
    // right.
    end = n % 2 == 0 ? start : other;
    minimizeLine(right);
    minimizeLine(left);
    xOffset = std::min_element(left.begin(), left.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    if (xOffset != 0) {
        auto shift = [xOffset](Line& line) {
            for (SD_OUTLINE_POINT& p : line) p.x = sub32(p.x, xOffset);
        };
        shift(left);
        shift(right);
        for (Line& t : twixtLines) shift(t);
    }
    return result;
}
