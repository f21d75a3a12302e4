// Toyota 10O: 3-byte records, a flag byte (sign, jump and control bits) and the two
// move sizes. The file names no threads: colours cycle through the old machine palette.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

#include <cstring>

namespace QorSoftware::StitchFormats {

namespace {

// The flag byte: every record has kRecord; a move adds its jump and sign bits, and the
// controls below carry no move. 0x8A is a control that means nothing here.
constexpr unsigned kRecord = 0x80;
constexpr unsigned kJump = 0x10;
constexpr unsigned kNegativeX = 0x20;
constexpr unsigned kNegativeY = 0x40;
constexpr unsigned kTrim = 0x81;
constexpr unsigned kStop = 0x82;
constexpr unsigned kColour = 0x85;
constexpr unsigned kEnd = 0x87;
constexpr unsigned kIgnored = 0x8A;

// The controls as bits from kTrim, for one test on the reader's path.
constexpr unsigned kControls =
    1u << (kTrim - kTrim) | 1u << (kStop - kTrim) | 1u << (kColour - kTrim) | 1u << (kEnd - kTrim) | 1u << (kIgnored - kTrim);
constexpr unsigned kControlSpan = kIgnored - kTrim + 1;

constexpr unsigned MoveFlags(bool jump, int dx, int dy)
{
    return kRecord | (jump ? kJump : 0u) | (dx < 0 ? kNegativeX : 0u) | (dy < 0 ? kNegativeY : 0u);
}

int ToyotaLoad(CStitches& store, IArchiverStream& in)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    ByteReader bytes = ByteReader::FromStream(in);
    // Not a single record: no design at all.
    if (bytes.Size() < 3)
        return LoadCorrupt;
    // At most one record for three bytes: written in place, never cleared.
    StitchRecords records(bytes.Size() / 3 + 1);
    CStitch* const first = records.data();
    CStitch* w = first;
    long changes = 0;
    const std::uint8_t* b = bytes.Data();
    const std::uint8_t* const end = b + bytes.Size() / 3 * 3;
    for (; b != end; b += 3) {
        const unsigned flag = b[0];
        if (flag - kTrim < kControlSpan && (kControls >> (flag - kTrim) & 1) != 0) [[unlikely]] {
            if (flag == kTrim) {
                *w++ = CStitch{kStitchTrim, 0, 0};
            } else if (flag == kStop) {
                *w++ = CStitch{kStitchStop, 0, 0};
            } else if (flag == kColour) {
                *w++ = CStitch{kStitchColour, 0, 0};
                ++changes;
            } else if (flag == kEnd) {
                *w++ = CStitch{kStitchEnd, 0, 0};
                break;
            }
            continue;
        }
        int dx = static_cast<std::int8_t>(b[2]);
        int dy = static_cast<std::int8_t>(b[1]);
        if (flag & kNegativeX)
            dx = -dx;
        if (flag & kNegativeY)
            dy = -dy;
        const auto rx = static_cast<std::int8_t>(dx);
        const auto ry = static_cast<std::int8_t>(dy);
        *w++ = CStitch{static_cast<std::uint8_t>((flag & kJump) ? kStitchJump : kStitchNormal), rx, ry};
    }
    // Every colour change gets its colour, up to the system's colour limit.
    if (changes >= kMaxColours || !ValidateNumCols(static_cast<int>(changes) + 1))
        return LoadCorrupt;
    // Measured in one vector walk, off the decoding loop.
    CStitches::RecordWalk walk;
    walk.AddAll(first, static_cast<size_t>(w - first));
    records.resize(static_cast<size_t>(w - first));
    store.SetLoadedDesign(std::move(records), CycledBrennColours(changes + 1), walk.Result());
    return LoadOk;
}

int ToyotaSave(CStitches& store, IArchiverRetriever& retriever)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    ByteWriter whole;
    // Three bytes a record.
    const CStitch* records = store.Records();
    WriteRecordBlocks(whole, store.GetCount(), 3, 3, 1, [records](long i, long stop, ByteCursor& out) {
        for (; i < stop; ++i) {
            if (stop - i >= kStitchRun && RunAllOfType(records + i, kStitchNormal)) {
                // A run of stitches without a branch a record: each as one word, whose
                // fourth byte the next one overwrites (the room has a spare byte).
                for (int j = 0; j < kStitchRun; ++j) {
                    const int dx = records[i + j].dx, dy = records[i + j].dy;
                    const std::uint32_t word = MoveFlags(false, dx, dy) | (static_cast<unsigned>(dy < 0 ? -dy : dy) & 0xFF) << 8 |
                                               (static_cast<unsigned>(dx < 0 ? -dx : dx) & 0xFF) << 16;
                    std::memcpy(out.p + 3 * j, &word, sizeof word);
                }
                out.p += 3 * kStitchRun;
                i += kStitchRun - 1;
                continue;
            }
            const CStitch r = records[i];
            const int dx = r.dx, dy = r.dy;
            switch (r.type) {
            case kStitchNormal:
            case kStitchJump: {
                out.Put8(MoveFlags(r.type == kStitchJump, dx, dy));
                out.Put8(static_cast<unsigned>(dy < 0 ? -dy : dy));
                out.Put8(static_cast<unsigned>(dx < 0 ? -dx : dx));
                break;
            }
            case kStitchStop:
                out.Put8(kStop), out.Put8(0), out.Put8(0);
                break;
            case kStitchColour:
                out.Put8(kColour), out.Put8(0), out.Put8(0);
                break;
            case kStitchTrim:
                out.Put8(kTrim), out.Put8(0), out.Put8(0);
                break;
            case kStitchEnd:
                out.Put8(kEnd), out.Put8(0), out.Put8(0);
                break;
            default:
                break;
            }
        }
        return i;
    });
    return whole.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace

const CStoreFormat& ToyotaFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return ToyotaLoad(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return ToyotaSave(s, out); });
    return format;
}

} // namespace QorSoftware::StitchFormats
