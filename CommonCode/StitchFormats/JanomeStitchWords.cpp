#include "StitchFormats/JanomeStitchWords.h"

#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchBuildingArray.h"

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

bool ReadSewWords(ByteReader& in, std::vector<CStitch>& records, const std::vector<int>& threadIndices,
                  std::vector<unsigned>& colours)
{
    size_t k = 0;
    std::uint8_t w[2];
    while (in.Remaining() >= 2) {
        if (!ValidateStitchCount(static_cast<int>(std::min<size_t>(records.size(), 0x7FFFFFFF))))
            return false;
        in.Get(w, 2);
        if (w[0] == 0x80) {
            if (w[1] == 0x01) {
                // The zero word behind a colour change belongs to it: read as a stitch it
                // would put the new colour's first needle point where the last one ended.
                if (in.Remaining() >= 2 && in.Data()[in.Pos()] == 0 && in.Data()[in.Pos() + 1] == 0)
                    in.Skip(2);
                // Colour changes beyond the file's thread list give no colour of their
                // own; the design is then refused by the colour check. Two in a row keep
                // both blocks, so the colours after them stay with their blocks.
                if (!records.empty() && k + 1 < threadIndices.size()) {
                    records.push_back(CStitch{kStitchColour, 0, 0});
                    colours.push_back(GetExtendedSewRGB(threadIndices[k + 1] - 1));
                } else if (!records.empty()) {
                    records.push_back(CStitch{kStitchColour, 0, 0});
                }
                ++k;
            } else if (w[1] == 0x02) {
                std::uint8_t m[2];
                if (!in.Get(m, 2))
                    break;
                records.push_back(CStitch{kStitchJump, static_cast<std::int8_t>(m[0]), static_cast<std::int8_t>(m[1])});
            } else if (w[1] == 0x10) {
                break;
            }
            continue;
        }
        records.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(w[0]), static_cast<std::int8_t>(w[1])});
    }
    return ValidateStitchCount(static_cast<int>(std::min<size_t>(records.size(), 0x7FFFFFFF)));
}

bool ReadSewBody(ByteReader& in, const std::vector<int>& threadIndices, int shiftX, int shiftY,
                 std::vector<CStitch>& records, std::vector<unsigned>& colours)
{
    records.reserve(in.Remaining() / 2 + 10);
    int jx = 0, jy = 0;
    GetLengthFirstSewJump(in, jx, jy);
    LongJumpStitchPut(records, 0, 0, jx + shiftX, jy + shiftY, 80.0);
    colours.assign(1, GetExtendedSewRGB(threadIndices.empty() ? -1 : threadIndices[0] - 1));
    return ReadSewWords(in, records, threadIndices, colours);
}

} // namespace QorSoftware::StitchFormats
