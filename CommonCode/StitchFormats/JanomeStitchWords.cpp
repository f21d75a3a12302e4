#include "StitchFormats/JanomeStitchWords.h"

#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/StitchRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::StitchFormats {

int InsertSewLongJump(ByteWriter& out, int dx, int dy)
{
    auto away = [](int v) {
        const float q = static_cast<float>(v) / 60.0f;
        return static_cast<int>(q > 0 ? std::ceil(q) : std::floor(q));
    };
    const int nx = away(dx), ny = away(dy);
    const int n = std::max(std::abs(nx), std::abs(ny));
    if (n == 0)
        return 0;
    const int sx = dx / n, sy = dy / n;
    for (int i = 0; i < n; ++i) {
        const int x = i + 1 < n ? sx : dx - (n - 1) * sx;
        const int y = i + 1 < n ? sy : dy - (n - 1) * sy;
        out.Put(SewJumpStch, 2);
        out.Put8(static_cast<unsigned>(x) & 0xFF);
        out.Put8(static_cast<unsigned>(y) & 0xFF);
    }
    return 2 * n;
}

void GetLengthFirstSewJump(ByteReader& in, int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    std::uint8_t w[2];
    while (in.Remaining() >= 2) {
        const std::size_t at = in.Pos();
        in.Get(w, 2);
        if (w[0] != 0x80 || w[1] != 0x02) {
            in.SetPos(at);
            return;
        }
        if (!in.Get(w, 2))
            return;
        dx += static_cast<std::int8_t>(w[0]);
        dy += static_cast<std::int8_t>(w[1]);
    }
}

namespace {

// The words in [from, end) written from records on, first being where the records
// begin; at most one record a word. False when a word would be read with wLimit reached
// (past the record limit). Leaves from behind the last word read and records behind the
// last record.
bool DecodeSewWords(const std::uint8_t*& from, const std::uint8_t* end, const CStitch* first, CStitch*& records,
                    const CStitch* wLimit, const std::vector<int>& threadIndices, std::vector<unsigned>& colours)
{
    // Local cursors: the records' byte stores could alias the caller's ones.
    const std::uint8_t* p = from;
    CStitch* w = records;
    size_t k = 0;
    while (end - p >= 2) {
        if (end - p >= 2 * kStitchRun && wLimit - w >= kStitchRun && RunWordsStartWithNone<0x80>(p)) {
            // A run of stitches, read without a branch a word.
            GetRunStitches(p, w);
            w += kStitchRun;
            p += 2 * kStitchRun;
            continue;
        }
        if (w == wLimit)
            return false;
        const std::uint8_t a = p[0], b = p[1];
        p += 2;
        if (a != 0x80) {
            *w++ = CStitch{kStitchNormal, static_cast<std::int8_t>(a), static_cast<std::int8_t>(b)};
            continue;
        }
        if (b == 0x01) {
            // The zero word behind a colour change belongs to it: read as a stitch it
            // would put the new colour's first needle point where the last one ended.
            if (end - p >= 2 && p[0] == 0 && p[1] == 0)
                p += 2;
            // Colour changes beyond the file's thread list give no colour of their
            // own; the design is then refused by the colour check. Two in a row keep
            // both blocks, so the colours after them stay with their blocks.
            if (w != first) {
                *w++ = CStitch{kStitchColour, 0, 0};
                if (k + 1 < threadIndices.size())
                    colours.push_back(GetExtendedSewRGB(threadIndices[k + 1] - 1));
            }
            ++k;
        } else if (b == 0x02) {
            if (end - p < 2)
                break;
            *w++ = CStitch{kStitchJump, static_cast<std::int8_t>(p[0]), static_cast<std::int8_t>(p[1])};
            p += 2;
        } else if (b == 0x10) {
            break;
        }
    }
    from = p;
    records = w;
    return true;
}

} // namespace

bool ReadSewBody(ByteReader& in, const std::vector<int>& threadIndices, int shiftX, int shiftY, StitchRecords& records,
                 std::vector<unsigned>& colours)
{
    std::vector<CStitch> lead;
    int jx = 0, jy = 0;
    GetLengthFirstSewJump(in, jx, jy);
    LongJumpStitchPut(lead, 0, 0, jx + shiftX, jy + shiftY, kMaxMoveLength);
    colours.assign(1, GetExtendedSewRGB(threadIndices.empty() ? -1 : threadIndices[0] - 1));
    // The limit is checked once for the room: every record takes a word.
    const size_t limit = static_cast<size_t>(kMaxStitchRecords);
    const size_t base = lead.size();
    if (base > limit)
        return false;
    const size_t room = std::min(in.Remaining() / 2, limit + 1 - base);
    records.resize(base + room);
    CStitch* const first = records.data();
    std::copy(lead.begin(), lead.end(), first);
    const std::uint8_t* p = in.Data() + std::min(in.Pos(), in.Size());
    CStitch* w = first + base;
    if (!DecodeSewWords(p, in.Data() + in.Size(), first, w, first + base + room, threadIndices, colours))
        return false;
    in.SetPos(static_cast<size_t>(p - in.Data()));
    records.resize(static_cast<size_t>(w - first));
    return ValidateStitchCount(static_cast<int>(std::min<size_t>(records.size(), 0x7FFFFFFF)));
}

bool ReadSewBody(ByteReader& in, const std::vector<int>& threadIndices, int shiftX, int shiftY,
                 std::vector<CStitch>& records, std::vector<unsigned>& colours)
{
    StitchRecords decoded;
    const bool ok = ReadSewBody(in, threadIndices, shiftX, shiftY, decoded, colours);
    records.assign(decoded.begin(), decoded.end());
    return ok;
}

} // namespace QorSoftware::StitchFormats
