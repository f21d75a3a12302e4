/*
 * Turns stitch records into the segment section of a PES file and builds the trailer of colours
 * and images that follows the PEC blocks. WriteSewSegSection walks the records once with a running
 * 16-bit position and splits them into stitch and jump segments, filling in each point count when
 * its segment closes. Jump runs that FoldedRunAt accepts stay inside a stitch segment as one
 * point. WriteThumbnailTrailer has to run after the PEC blocks, because it turns back a design
 * that was rotated for its block.
 */
#include "StitchFormats/PesSections.h"

#include "Fundamentals/Simd.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/PecThumbnails.h"
#include "StitchFormats/StitchRuns.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace QorSoftware::StitchFormats {

namespace {

// Both indices are inclusive, so the caller resumes at end + 1. sumY already has its sign flipped
// for the file's y direction, so both sums are added to the position.
struct FoldedRun {
    int start, end, sumX, sumY;
};

// A record without movement has no direction, so FoldedRunAt looks at a neighbour instead.
bool Zero(const CStitch& r)
{
    return r.dx == 0 && r.dy == 0;
}

// Whether AngleTri(a, b) < limit degrees, 30 or 170. The squared cosine is compared
// in integers (cos^2 30 = 3/4); only a cosine too close to call takes AngleTri.
template <int limit>
bool AngleBelow(const CStitch& a, const CStitch& b)
{
    static_assert(limit == 30 || limit == 170);
    const int x1 = a.dx, y1 = a.dy, x2 = b.dx, y2 = b.dy;
    // Missing and equal moves count as straight on, which is above both limits. Returning here
    // also keeps p from being zero below.
    if ((x1 == 0 && y1 == 0) || (x2 == 0 && y2 == 0) || (x1 == x2 && y1 == y2))
        return false; // 180 degrees
    // The cosine is dot / sqrt(p), its sign that of dot.
    const long long dot = -(static_cast<long long>(x1) * x2 + static_cast<long long>(y1) * y2);
    const long long p = (static_cast<long long>(x1) * x1 + static_cast<long long>(y1) * y1) *
                        (static_cast<long long>(x2) * x2 + static_cast<long long>(y2) * y2);
    // Because dot is negated, going straight on is 180 degrees and a full reversal is 0. For a =
    // (10, 0) and b = (-10, 0), dot is 100, p is 10000 and diff is 40000 - 30000 = 10000, so the
    // angle is below 30.
    if constexpr (limit == 30) {
        if (dot <= 0)
            return false;
        const long long diff = 4 * dot * dot - 3 * p;
        // The margin is a millionth of p; anything nearer to the limit falls through to AngleTri.
        if (std::llabs(diff) * 1000000 > p)
            return diff > 0;
    } else {
        if (dot >= 0)
            return true;
        // Both cosines are negative here, so the smaller square belongs to the smaller angle and e
        // < 0 means below 170.
        const double e = static_cast<double>(dot * dot) - 0.96984631039295421 * static_cast<double>(p); // cos^2 170
        if (std::fabs(e) * 1e6 > static_cast<double>(p))
            return e < 0;
    }
    return AngleTri(x1, y1, x2, y2) < limit;
}

bool Below30(const CStitch& a, const CStitch& b)
{
    return AngleBelow<30>(a, b);
}

// Whether the jumps from i + 1 on, after the stitch at i (1 <= i <= n - 3, r[i + 1] a
// jump), turn back and forth and are taken as one point of a stitch segment: the run
// is then records i + 1 to run.end with the needle's move over them. Each such pair
// decides on its own, so the segments' pass asks where it meets one.
[[gnu::noinline]] bool FoldedRunAt(const CStitch* const r, const int n, const int i, FoldedRun& run)
{
    // The range of i given above keeps both fallbacks, r[i - 1] and r[i + 2], inside the array.
    const CStitch& u = Zero(r[i]) ? r[i - 1] : r[i];
    const CStitch& v = Zero(r[i + 1]) ? r[i + 2] : r[i + 1];
    if (!Below30(u, v))
        return false;
    // The run's move is summed on the way.
    int sumX = r[i + 1].dx, sumY = -r[i + 1].dy;
    int s;
    // The jump at n - 2 is then the whole run, and r[n - 1] is the record after it.
    if (i == n - 3) {
        s = i + 1;
    } else {
        // If nothing but jumps follows, the run stops at n - 2 so that r[s + 1] still exists.
        s = n - 2;
        for (int m = i + 2; m <= n - 2; ++m) {
            const CStitch a = r[m];
            // The first record that is not a jump closes the run and belongs to it, so its move is
            // added too.
            if (a.type != kStitchJump) {
                s = m;
                sumX += a.dx;
                sumY -= a.dy;
                break;
            }
            sumX += a.dx;
            sumY -= a.dy;
            // The usual long move's equal pieces: 180 degrees, no test needed.
            const CStitch b = r[m + 1];
            if (b.dx == a.dx && b.dy == a.dy)
                continue;
            // The run has to be nearly straight: one bend below 170 degrees rejects it, and the
            // jumps then become a segment of their own.
            if (AngleBelow<170>(a, b))
                return false;
        }
    }
    const CStitch& t = r[s + 1];
    bool record = Below30(r[s], t);
    // A last record of at most one unit on each axis says little about direction. The turn is then
    // measured from the record before it, or from the one before that if this is just as small.
    if (!record && std::abs(r[s].dx) <= 1 && std::abs(r[s].dy) <= 1) {
        const bool small = std::abs(r[s - 1].dx) <= 1 && std::abs(r[s - 1].dy) <= 1;
        const CStitch& w = small && s >= 2 ? r[s - 2] : r[s - 1];
        record = Below30(w, t);
    }
    if (!record)
        return false;
    // For a stitch (10, 0), a jump (-10, 0), a stitch (-10, 0) and then (10, 0), both turns are 0
    // degrees. The run covers the jump and the stitch after it, and its move is (-20, 0).
    run = FoldedRun{i + 1, s, sumX, sumY};
    return true;
}

// A jump, colour change or end: what closes a segment of stitches.
bool EndsStitchSegment(std::uint8_t t)
{
    // A type below kStitchJump wraps to a large unsigned value, so d < 16 turns it away and also
    // keeps the shift in range.
    const unsigned d = static_cast<unsigned>(t) - kStitchJump;
    return d < 16 && ((1u << d) & (1u << 0 | 1u << (kStitchColour - kStitchJump) | 1u << (kStitchEnd - kStitchJump))) != 0;
}

// Other types are skipped while WriteSewSegSection looks for the start of a segment; inside one
// they add their move like the rest.
bool Moves(std::uint8_t t)
{
    return t == kStitchNormal || t == kStitchJump || t == kStitchColour || t == kStitchEnd;
}

// The points of the ordinary stitches from pos on, sixteen records at a time while as
// many are left: the moves summed in 16-bit lanes, as the record loop wraps them. A run
// is written whole (the room takes it) and kept up to its first other record.
std::uint8_t* PutPlainPoints(const CStitch* r, int& pos, int stop, std::uint16_t& px, std::uint16_t& py,
                             std::uint8_t* out)
{
#if QOR_SSE2
    // Without vector support nothing is consumed, and the caller's record loop does all the work.
    if (!Simd::VectorKernels())
        return out;
    const __m128i normal = _mm_set1_epi8(static_cast<char>(kStitchNormal));
    __m128i bx = _mm_set1_epi16(static_cast<short>(px)), by = _mm_set1_epi16(static_cast<short>(py));
    while (stop - pos >= kStitchRun) {
        __m128i t, dx, dy;
        SplitRun(r + pos, t, dx, dy);
        // Bit k stands for record pos + k, so a clear lowest bit means there is no ordinary stitch
        // to take here.
        const unsigned plain = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(t, normal)));
        if ((plain & 1) == 0)
            break;
        const __m128i xlo = _mm_add_epi16(bx, LaneSums16(LowBytes16(dx)));
        // The high eight continue from the low half's last position, which makes the sixteen
        // positions one chain.
        const __m128i xhi = _mm_add_epi16(LastLane16(xlo), LaneSums16(HighBytes16(dx)));
        const __m128i ylo = _mm_sub_epi16(by, LaneSums16(LowBytes16(dy)));
        const __m128i yhi = _mm_sub_epi16(LastLane16(ylo), LaneSums16(HighBytes16(dy)));
        auto* o = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(xlo, ylo));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(xlo, ylo));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(xhi, yhi));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(xhi, yhi));
        if (plain != 0xFFFF) {
            // k is the number of ordinary stitches before the first other record, at least 1. If
            // plain ends in binary 0111, k is 3: px and py are read back from bytes 8 and 10, and
            // the caller goes on at byte 12, over the surplus points.
            const int k = std::countr_one(plain);
            std::memcpy(&px, out + 4 * (k - 1), 2);
            std::memcpy(&py, out + 4 * (k - 1) + 2, 2);
            pos += k;
            return out + 4 * k;
        }
        out += 4 * kStitchRun;
        pos += kStitchRun;
        bx = LastLane16(xhi);
        by = LastLane16(yhi);
    }
    px = static_cast<std::uint16_t>(_mm_cvtsi128_si32(bx));
    py = static_cast<std::uint16_t>(_mm_cvtsi128_si32(by));
#else
    (void)r, (void)pos, (void)stop, (void)px, (void)py;
#endif
    return out;
}

} // namespace

void WriteSewSegHeader(int colourValue, bool jump, std::size_t& position, ByteWriter& w, bool first)
{
    // The word 0x8003 separates segments, so the first one goes without it.
    if (!first)
        w.Put16(0x8003);
    w.Put16(jump ? 1 : 0);
    w.Put16(static_cast<unsigned>(colourValue) & 0xFF);
    // The number of points is known when the segment closes; the zero keeps its place until Poke16
    // fills it.
    position = w.Size();
    w.Put16(0);
}

int WriteSewSegSection(const std::vector<CStitch>& records, const std::vector<unsigned>& colours, int version,
                       ByteWriter& w)
{
    return WriteSewSegSection(records.data(), records.size(), colours, version, w);
}

// pos moves forward through the records, x and y carry the position across segments, s counts
// segments and c numbers colours. Empty input gives no segments, just an empty table and the
// closing words.
int WriteSewSegSection(const CStitch* const r, std::size_t count, const std::vector<unsigned>& colours, int version,
                       ByteWriter& w)
{
    const int n = static_cast<int>(count);
    const auto colourValue = [&](int c) {
        // Version 6 and later store the colour's ordinal. Earlier ones store the nearest Brother
        // palette entry counted from 1, or 0 when the ordinal is outside the list.
        if (version >= 6)
            return c;
        return c >= 0 && c < static_cast<int>(colours.size())
                   ? GetClosestBrotherToRGB(colours[static_cast<size_t>(c)], nullptr, nullptr, nullptr) + 1
                   : 0;
    };
    // A folded run starts at a jump after a stitch; the stitch loop stops at every jump.
    const auto foldedRun = [&](int pos, FoldedRun& run) {
        // These bounds are FoldedRunAt's precondition with i = pos - 1.
        return n >= 4 && pos >= 2 && pos <= n - 2 && r[pos].type == kStitchJump && r[pos - 1].type == kStitchNormal &&
               FoldedRunAt(r, n, pos - 1, run);
    };
    std::int16_t x = 0, y = 0;
    int c = -1, s = 0, pos = 0;
    // pending opens a colour entry at the start and after an end record, so joined designs do not
    // share one. Several ends in a row open a single entry.
    bool pending = true, jumpMode = false;
    // An entry is the index of the segment where a colour begins. c rises with each push, so entry
    // j belongs to colour j.
    std::vector<int> table;
    // Points gather in a local buffer (a vector's end would be reloaded after every
    // byte) and go out before anything else is written.
    std::uint8_t points[16384];
    // The buffer takes 4096 points of 4 bytes, so at meets its end exactly.
    std::uint8_t* at = points;
    const auto flush = [&]() {
        w.Put(points, static_cast<std::size_t>(at - points));
        at = points;
    };
    const auto point = [&]() __attribute__((always_inline)) {
        if (at == points + sizeof points)
            flush();
        ByteOrder::StoreLE(at, static_cast<std::uint16_t>(x));
        ByteOrder::StoreLE(at + 2, static_cast<std::uint16_t>(y));
        at += 4;
    };
    while (pos < n) {
        if (r[pos].type == kStitchEnd) {
            pending = true;
            ++pos;
            continue;
        }
        if (pending) {
            table.push_back(s);
            ++c;
            pending = false;
        }
        while (pos < n && !Moves(r[pos].type))
            ++pos;
        if (pos >= n)
            break;
        bool jump;
        if (r[pos].type == kStitchNormal) {
            jump = false;
        } else if (r[pos].type == kStitchJump) {
            jumpMode = true;
            jump = true;
        } else if (r[pos].type == kStitchColour) {
            // The entry names the segment about to be written. A colour change followed by
            // another, or by no more records, still gets a segment, with a single point.
            table.push_back(s);
            ++pos;
            while (pos < n && r[pos].type != kStitchNormal && r[pos].type != kStitchJump && r[pos].type != kStitchColour)
                ++pos;
            ++c;
            jumpMode = pos < n && r[pos].type == kStitchJump;
            jump = jumpMode;
        } else {
            jump = jumpMode;
        }
        std::size_t countAt = 0;
        // The header goes straight into w, so the points of the segment before it have to be there
        // first.
        flush();
        WriteSewSegHeader(colourValue(c), jump, countAt, w, s == 0);
        int count = 1;
        // A segment begins where the last one stopped, hence the count of 1. Stitches (10, 0) and
        // (10, 0) from the origin give the points (0, 0), (10, 0), (20, 0) and count 3; a jump
        // segment after them starts at (20, 0) again.
        point();
        if (!jump) {
            while (pos < n) {
                // The records up to the next jump, colour change or end, as many as the
                // buffer takes, in a loop of their own.
                if (at == points + sizeof points)
                    flush();
                const int room = static_cast<int>(points + sizeof points - at) / 4;
                // Limiting stop by the room lets both loops below write without checking the
                // buffer, even the sixteen points stored at once.
                const int stop = std::min(n, pos + room);
                const int from = pos;
                std::uint16_t px = static_cast<std::uint16_t>(x), py = static_cast<std::uint16_t>(y);
                std::uint8_t* out = at;
                bool ended = false;
                out = PutPlainPoints(r, pos, stop, px, py, out);
                for (; pos < stop; ++pos) {
                    const CStitch rec = r[pos];
                    if (EndsStitchSegment(rec.type)) {
                        ended = true;
                        break;
                    }
                    px = static_cast<std::uint16_t>(px + rec.dx);
                    py = static_cast<std::uint16_t>(py - rec.dy);
                    // x in the low half and y in the high half give the same four bytes as
                    // point().
                    ByteOrder::StoreLE(out, static_cast<std::uint32_t>(px | static_cast<std::uint32_t>(py) << 16));
                    out += 4;
                }
                at = out;
                x = static_cast<std::int16_t>(px);
                y = static_cast<std::int16_t>(py);
                count += pos - from;
                // The buffer is full or the records have run out; no closing record was met, so
                // the segment stays open.
                if (!ended)
                    continue;
                FoldedRun run;
                // Without a fold, pos stays on the closing record for the outer loop to handle.
                if (!foldedRun(pos, run))
                    break;
                x = static_cast<std::int16_t>(x + run.sumX);
                y = static_cast<std::int16_t>(y + run.sumY);
                pos = run.end + 1;
                point();
                ++count;
            }
        } else {
            // The jumps are summed into one move, so a jump segment has two points, its start and
            // its end.
            while (pos < n && r[pos].type != kStitchNormal && r[pos].type != kStitchColour && r[pos].type != kStitchEnd) {
                x = static_cast<std::int16_t>(x + r[pos].dx);
                y = static_cast<std::int16_t>(y - r[pos].dy);
                ++pos;
            }
            point();
            ++count;
        }
        w.Poke16(countAt, static_cast<unsigned>(count));
        ++s;
    }
    flush();
    w.Put16(static_cast<unsigned>(table.size()));
    for (size_t j = 0; j < table.size(); ++j) {
        w.Put16(static_cast<unsigned>(table[j]));
        w.Put16(static_cast<unsigned>(colourValue(static_cast<int>(j))));
    }
    w.Put32(0);
    w.Put32(0);
    // Version 6 adds two 32-bit words per colour; version 9 and later add two zeros and then three
    // words per colour.
    if (version == 6) {
        for (size_t i = 0; i < colours.size(); ++i) {
            w.Put32(0);
            w.Put32(static_cast<std::uint32_t>(i));
        }
    } else if (version >= 9) {
        w.Put32(0);
        w.Put32(0);
        for (size_t i = 0; i < colours.size(); ++i) {
            w.Put32(0);
            w.Put32(static_cast<std::uint32_t>(i));
            w.Put32(1);
        }
    }
    return s;
}

bool WriteAllDesignsBitmap(ByteWriter& w, int rows, int bytesPerRow, int areaWidth, int areaHeight,
                           const std::vector<std::shared_ptr<CRelativeStitches>>& forms)
{
    const size_t size = static_cast<size_t>(rows) * static_cast<size_t>(bytesPerRow);
    std::vector<std::uint8_t> image(size, 0), one(size, 0);
    // The end position of one design is handed back here and is the start of the next, since the
    // records hold relative moves.
    int x = 0, y = 0;
    for (const auto& form : forms) {
        std::fill(one.begin(), one.end(), 0);
        MakeCardBmp(*form, rows, bytesPerRow, 0, static_cast<int>(form->Records().size()), x, y, &x, &y, true,
                    one.data(), &areaWidth, &areaHeight);
        for (size_t i = 0; i < size; ++i)
            image[i] |= one[i];
    }
    ReverseBitArray(image.data(), size);
    w.Put(image.data(), size);
    return true;
}

bool WriteThumbnailTrailer(const std::vector<std::shared_ptr<CRelativeStitches>>& forms,
                           const std::vector<std::shared_ptr<IDesign>>& designs, const std::vector<unsigned>& colours,
                           int hoopW, int hoopH, int hoopId, RectI allDesigns, ByteWriter& w)
{
    static const std::uint8_t kEmbroidery[7][6] = {
        {0x2e, 0x3a, 0xc7, 0x74, 0xee, 0x44}, {0x62, 0x4b, 0x29, 0x95, 0x22, 0x45},
        {0x62, 0x4b, 0x29, 0x95, 0x22, 0x29}, {0xae, 0x3a, 0x27, 0x95, 0xee, 0x10},
        {0xa2, 0x4a, 0x29, 0x95, 0x22, 0x11}, {0x22, 0x4a, 0x29, 0x95, 0x22, 0x11},
        {0x2e, 0x3a, 0xc9, 0x74, 0x2e, 0x11}};
    // Each design takes 128 bytes. Three colours give the byte 2, three palette numbers and 124
    // bytes of 0x20.
    for (const auto& form : forms) {
        const int n = form->GetColorCount();
        w.Put8(static_cast<unsigned>(n - 1) & 0xFF);
        for (int j = 0; j < 127; ++j)
            w.Put8(j < n ? static_cast<unsigned>(GetClosestBrotherToRGB(form->GetColorRGB(j), nullptr, nullptr, nullptr) + 1)
                         : 0x20u);
    }
    // A label takes 144 bytes, 24 rows of 6: two blank rows, nine label rows widened from 3 bytes,
    // four blank, the seven fixed rows and two blank.
    for (const auto& form : forms)
        for (int j = 0; j < form->GetColorCount(); ++j) {
            std::uint8_t label[27];
            GetClosestBrotherToRGB(form->GetColorRGB(j), nullptr, nullptr, label);
            w.Fill(0, 12);
            for (int row = 0; row < 9; ++row) {
                w.Put(label + 3 * row, 3);
                w.Fill(0, 3);
            }
            w.Fill(0, 24);
            for (const auto& row : kEmbroidery)
                w.Put(row, 6);
            w.Fill(0, 12);
        }
    for (const auto& form : forms)
        for (int j = 0; j < form->GetColorCount(); ++j) {
            std::uint8_t rgb[3];
            GetClosestBrotherToRGB(form->GetColorRGB(j), rgb, nullptr, nullptr);
            w.Put(rgb, 3);
        }
    if (forms.size() < 2) {
        w.Put16(0);
        return true;
    }
    const size_t countAt = w.Size();
    w.Put16(0);
    int images = 0;
    std::vector<std::uint8_t> block(759);
    for (size_t k = 0; k < forms.size(); ++k) {
        CRelativeStitches& form = *forms[k];
        if (hoopId == 19 && k == 1)
            form.Rotate180(); // back to the orientation before its PEC block
        const auto& r = form.Records();
        const int count = static_cast<int>(r.size());
        int x = 0, y = 0;
        int first = 0;
        // The second condition lets a design without records through once, so it still yields one
        // image.
        while (first < count || (first == 0 && count == 0)) {
            // Starting at first + 1 steps over the colour change that opened this block; otherwise
            // first would not advance. Changes at 10 and 25 in 40 records give the ranges 0-10,
            // 10-25 and 25-40, ends exclusive.
            int end = first + 1;
            while (end < count && r[static_cast<size_t>(end)].type != kStitchColour)
                ++end;
            end = std::min(end, count);
            std::fill(block.begin(), block.end(), 0);
            MakeCardBmp(form, 69, 11, first, end, x, y, &x, &y, true, block.data(), &hoopH, &hoopW);
            ReverseBitArray(block.data(), block.size());
            w.Put(block.data(), block.size());
            ++images;
            if (end >= count)
                break;
            first = end;
        }
    }
    ByteWriter stretch;
    WriteAllDesignsBitmap(stretch, 69, 11, hoopW, hoopH, forms);
    // The colours overwrite the start of the image, three bytes each; its 759 bytes have room for
    // 253.
    for (size_t i = 0; i < colours.size() && 3 * i + 3 <= stretch.Size(); ++i)
        GetClosestBrotherToRGB(colours[i], stretch.Bytes().data() + 3 * i, nullptr, nullptr);
    w.Put(stretch.Bytes().data(), stretch.Size());
    w.Poke16(countAt, static_cast<unsigned>(images));
    w.Fill(0, 3 * static_cast<size_t>(images));
    (void)designs;
    w.Put16(static_cast<unsigned>(allDesigns.right - allDesigns.left) & 0xFFFF);
    w.Put16(static_cast<unsigned>(allDesigns.bottom - allDesigns.top) & 0xFFFF);
    WriteAllDesignsBitmap(w, 456, 30, hoopW, hoopH, forms);
    for (unsigned c : colours) {
        std::uint8_t code[3];
        GetClosestBrotherToRGB(c, nullptr, code, nullptr);
        w.Put8(0x0D);
        // Joins three digits into one number: 8, 0 and 5 give 805.
        w.Put16(100u * code[0] + 10u * code[1] + code[2]);
    }
    return true;
}

} // namespace QorSoftware::StitchFormats
