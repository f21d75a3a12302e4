#include "StitchFormats/PesSections.h"

#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/PecThumbnails.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QorSoftware::StitchFormats {

namespace {

struct FoldedRun {
    int start, end, sumX, sumY;
};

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
    if ((x1 == 0 && y1 == 0) || (x2 == 0 && y2 == 0) || (x1 == x2 && y1 == y2))
        return false; // 180 degrees
    // The cosine is dot / sqrt(p), its sign that of dot.
    const long long dot = -(static_cast<long long>(x1) * x2 + static_cast<long long>(y1) * y2);
    const long long p = (static_cast<long long>(x1) * x1 + static_cast<long long>(y1) * y1) *
                        (static_cast<long long>(x2) * x2 + static_cast<long long>(y2) * y2);
    if constexpr (limit == 30) {
        if (dot <= 0)
            return false;
        const long long diff = 4 * dot * dot - 3 * p;
        if (std::llabs(diff) * 1000000 > p)
            return diff > 0;
    } else {
        if (dot >= 0)
            return true;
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

// The first i from i on, below limit, whose record is a stitch followed by a jump (limit
// if none); the records from there to limit + 1 are read.
int NextStitchThenJump(const CStitch* r, int i, int limit)
{
#if defined(__SSE2__)
    // Sixteen records at a time: the type bytes of their 48 bytes, and the next one's.
    static_assert(sizeof(CStitch) == 3);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(r);
    const __m128i normal = _mm_set1_epi8(static_cast<char>(kStitchNormal));
    const __m128i jump = _mm_set1_epi8(static_cast<char>(kStitchJump));
    constexpr std::uint64_t kTypeBytes = 0x249249249249ull; // every third of 48
    const auto bits = [](__m128i a, __m128i v) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, v))));
    };
    for (; i + 22 <= limit; i += 16) {
        const std::uint8_t* p = bytes + 3 * static_cast<size_t>(i);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        const std::uint64_t normals = bits(a, normal) | bits(b, normal) << 16 | bits(c, normal) << 32 | bits(d, normal) << 48;
        const std::uint64_t jumps = bits(a, jump) | bits(b, jump) << 16 | bits(c, jump) << 32 | bits(d, jump) << 48;
        const std::uint64_t pairs = normals & (jumps >> 3) & kTypeBytes;
        if (pairs != 0)
            return i + __builtin_ctzll(pairs) / 3;
    }
#endif
    while (i < limit && (r[i].type != kStitchNormal || r[i + 1].type != kStitchJump))
        ++i;
    return i;
}

// Runs of jumps that turn back and forth, taken as one point of a stitch segment.
[[gnu::noinline]] std::vector<FoldedRun> FindFoldedRuns(const CStitch* const r, const int n)
{
    std::vector<FoldedRun> runs;
    if (n < 4)
        return runs;
    // A run takes at least three records: room for one in every eight, rarely outgrown
    // (regrowing copies them all), untouched where not needed.
    runs.reserve(static_cast<size_t>(n) / 8 + 16);
    int i = 1;
    while (i < n - 2) {
        // To the next stitch followed by a jump.
        i = NextStitchThenJump(r, i, n - 2);
        if (i >= n - 2)
            break;
        const CStitch& u = Zero(r[i]) ? r[i - 1] : r[i];
        const CStitch& v = Zero(r[i + 1]) ? r[i + 2] : r[i + 1];
        if (!Below30(u, v)) {
            ++i;
            continue;
        }
        int s;
        if (i == n - 3) {
            s = i + 1;
        } else {
            bool failed = false;
            int m = i + 2;
            s = n - 2;
            for (; m <= n - 2; ++m) {
                if (r[m].type != kStitchJump) {
                    s = m;
                    break;
                }
                // The usual long move's equal pieces: 180 degrees, no test needed.
                if (r[m + 1].dx == r[m].dx && r[m + 1].dy == r[m].dy)
                    continue;
                if (AngleBelow<170>(r[m], r[m + 1])) {
                    failed = true;
                    break;
                }
            }
            if (failed) {
                i = m + 1;
                continue;
            }
        }
        const CStitch& t = r[s + 1];
        bool record = Below30(r[s], t);
        if (!record && std::abs(r[s].dx) <= 1 && std::abs(r[s].dy) <= 1) {
            const bool small = std::abs(r[s - 1].dx) <= 1 && std::abs(r[s - 1].dy) <= 1;
            const CStitch& w = small && s >= 2 ? r[s - 2] : r[s - 1];
            record = Below30(w, t);
        }
        if (record) {
            FoldedRun run{i + 1, s, 0, 0};
            for (int k = i + 1; k <= s; ++k) {
                run.sumX += r[k].dx;
                run.sumY -= r[k].dy;
            }
            runs.push_back(run);
        }
        i = s;
    }
    return runs;
}

// A jump, colour change or end: what closes a segment of stitches.
bool EndsStitchSegment(std::uint8_t t)
{
    const unsigned d = static_cast<unsigned>(t) - kStitchJump;
    return d < 16 && ((1u << d) & (1u << 0 | 1u << (kStitchColour - kStitchJump) | 1u << (kStitchEnd - kStitchJump))) != 0;
}

bool Moves(std::uint8_t t)
{
    return t == kStitchNormal || t == kStitchJump || t == kStitchColour || t == kStitchEnd;
}

} // namespace

void WriteSewSegHeader(int colourValue, bool jump, std::size_t& position, ByteWriter& w, bool first)
{
    if (!first)
        w.Put16(0x8003);
    w.Put16(jump ? 1 : 0);
    w.Put16(static_cast<unsigned>(colourValue) & 0xFF);
    position = w.Size();
    w.Put16(0);
}

int WriteSewSegSection(const std::vector<CStitch>& records, const std::vector<unsigned>& colours, int version,
                       ByteWriter& w)
{
    return WriteSewSegSection(records.data(), records.size(), colours, version, w);
}

int WriteSewSegSection(const CStitch* const r, std::size_t count, const std::vector<unsigned>& colours, int version,
                       ByteWriter& w)
{
    const int n = static_cast<int>(count);
    const auto colourValue = [&](int c) {
        if (version >= 6)
            return c;
        return c >= 0 && c < static_cast<int>(colours.size())
                   ? GetClosestBrotherToRGB(colours[static_cast<size_t>(c)], nullptr, nullptr, nullptr) + 1
                   : 0;
    };
    const std::vector<FoldedRun> runs = FindFoldedRuns(r, n);
    size_t k = 0;
    const auto runAt = [&](int pos) { return k < runs.size() && runs[k].start == pos; };
    std::int16_t x = 0, y = 0;
    int c = -1, s = 0, pos = 0;
    bool pending = true, jumpMode = false;
    std::vector<int> table;
    // Points gather in a local buffer (a vector's end would be reloaded after every
    // byte) and go out before anything else is written.
    std::uint8_t points[16384];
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
        if (runAt(pos)) {
            jump = false;
        } else if (r[pos].type == kStitchNormal) {
            jump = false;
        } else if (r[pos].type == kStitchJump) {
            jumpMode = true;
            jump = true;
        } else if (r[pos].type == kStitchColour) {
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
        flush();
        WriteSewSegHeader(colourValue(c), jump, countAt, w, s == 0);
        int count = 1;
        point();
        if (!jump) {
            // Where the next folded run starts (none: -1), kept at hand for the usual record.
            int nextRun = k < runs.size() ? runs[k].start : -1;
            while (pos < n) {
                if (pos == nextRun) {
                    x = static_cast<std::int16_t>(x + runs[k].sumX);
                    y = static_cast<std::int16_t>(y + runs[k].sumY);
                    pos = runs[k].end;
                    ++k;
                    nextRun = k < runs.size() ? runs[k].start : -1;
                    point();
                    ++count;
                    ++pos;
                    continue;
                }
                // The records up to the next folded run, as many as the buffer takes, in a
                // loop of their own.
                if (at == points + sizeof points)
                    flush();
                const int room = static_cast<int>(points + sizeof points - at) / 4;
                const int stop = std::min({n, nextRun > pos ? nextRun : n, pos + room});
                const int from = pos;
                std::uint16_t px = static_cast<std::uint16_t>(x), py = static_cast<std::uint16_t>(y);
                std::uint8_t* out = at;
                bool ended = false;
                for (; pos < stop; ++pos) {
                    const CStitch rec = r[pos];
                    if (EndsStitchSegment(rec.type)) {
                        ended = true;
                        break;
                    }
                    px = static_cast<std::uint16_t>(px + rec.dx);
                    py = static_cast<std::uint16_t>(py - rec.dy);
                    ByteOrder::StoreLE(out, static_cast<std::uint32_t>(px | static_cast<std::uint32_t>(py) << 16));
                    out += 4;
                }
                at = out;
                x = static_cast<std::int16_t>(px);
                y = static_cast<std::int16_t>(py);
                count += pos - from;
                if (ended)
                    break;
            }
        } else {
            while (pos < n && r[pos].type != kStitchNormal && r[pos].type != kStitchColour && r[pos].type != kStitchEnd &&
                   !runAt(pos)) {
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
    for (const auto& form : forms) {
        const int n = form->GetColorCount();
        w.Put8(static_cast<unsigned>(n - 1) & 0xFF);
        for (int j = 0; j < 127; ++j)
            w.Put8(j < n ? static_cast<unsigned>(GetClosestBrotherToRGB(form->GetColorRGB(j), nullptr, nullptr, nullptr) + 1)
                         : 0x20u);
    }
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
        while (first < count || (first == 0 && count == 0)) {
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
        w.Put16(100u * code[0] + 10u * code[1] + code[2]);
    }
    return true;
}

} // namespace QorSoftware::StitchFormats
