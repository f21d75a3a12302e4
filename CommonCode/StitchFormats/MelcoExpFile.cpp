// Melco EXP: 2-byte moves, with 0x80 escaping a colour change, a jump or a trim. The
// file names no threads: colours cycle through the old machine palette.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/JumpTravels.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

#include <cstring>

namespace QorSoftware::StitchFormats {

namespace {

// A pair starting with kEscape is a code: colour change (either form), jump (the next
// pair is its move) or trim. A move never starts with that byte.
constexpr std::uint8_t kEscape = 0x80;
constexpr std::uint8_t kColour = 0x01, kColourToo = 0x03;
constexpr std::uint8_t kJump = 0x04, kJumpToo = 0x02;
constexpr std::uint8_t kTrim = 0x80, kTrimArgument = 0x07;

bool IsJumpEscape(std::uint8_t a, std::uint8_t b)
{
    return a == kEscape && (b == kJumpToo || b == kJump);
}

// A run of three jumps after a stitch is a trim: this jump's pair, then two more
// escaped jumps.
bool MelcoCheckForTrim(ByteReader& r)
{
    const std::size_t at = r.Pos();
    std::uint8_t p[2];
    bool trim = r.Get(p, 2) && r.Get(p, 2) && IsJumpEscape(p[0], p[1]) && r.Get(p, 2) && r.Get(p, 2) &&
                IsJumpEscape(p[0], p[1]);
    r.SetPos(at);
    return trim;
}

int MelcoLoad(CStitches& store, IArchiverStream& in)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    ByteReader bytes = ByteReader::FromStream(in);
    // Not a single pair: no design at all.
    if (bytes.Size() < 2)
        return LoadCorrupt;
    // At most one record a pair, and the end: written in place, never cleared.
    StitchRecords records(bytes.Size() / 2 + 1);
    CStitch* const first = records.data();
    CStitch* w = first;
    int colours = 1;
    bool trimDone = true;
    bool jumpPrefix = false;
    long pendingColour = -1;
    std::uint8_t p[2];
    for (;;) {
        if (!jumpPrefix && bytes.Remaining() >= 2 * kStitchRun) {
            const std::uint8_t* run = bytes.Data() + bytes.Pos();
            if (RunWordsStartWithNone<kEscape>(run)) {
                // A run of stitches, read without a branch a pair.
                GetRunStitches(run, w);
                w += kStitchRun;
                bytes.Skip(2 * kStitchRun);
                trimDone = false;
                std::uint64_t moves = 0;
                for (int j = 0; j < 2 * kStitchRun; j += 8) {
                    std::uint64_t v;
                    std::memcpy(&v, run + j, sizeof v);
                    moves |= v;
                }
                if (moves != 0)
                    pendingColour = -1;
                continue;
            }
        }
        if (!bytes.Get(p, 2))
            break;
        const auto dx = static_cast<std::int8_t>(p[0]);
        const auto dy = static_cast<std::int8_t>(p[1]);
        if (p[0] != kEscape) {
            if (jumpPrefix) {
                *w++ = CStitch{kStitchJump, dx, dy};
                jumpPrefix = false;
            } else {
                *w++ = CStitch{kStitchNormal, dx, dy};
                // The zero-length stitch right after a colour change keeps its break.
                if (CStitches::StitchEndsBreak(w - first >= 2 && w[-2].type == kStitchColour, dx, dy))
                    trimDone = false;
            }
            // Any real move ends the colour change; a zero-sum move such as (10, -10)
            // is a stitch like any other.
            if (dx != 0 || dy != 0)
                pendingColour = -1;
        } else if (p[1] == kColour || p[1] == kColourToo) {
            *w++ = CStitch{kStitchColour, 0, 0};
            // The escape covers the zero pair the writers put after it, nothing more.
            if (bytes.Remaining() >= 2 && bytes.Data()[bytes.Pos()] == 0 && bytes.Data()[bytes.Pos() + 1] == 0)
                bytes.Skip(2);
            ++colours;
            if (!ValidateNumCols(colours))
                return LoadCorrupt;
            if (w - first > 1)
                pendingColour = static_cast<long>(w - first) - 1;
            jumpPrefix = false;
            // The thread is cut for the new colour: the move to its first needle point
            // is no trim of its own.
            trimDone = true;
        } else if (p[1] == kTrim) {
            bytes.Skip(2);
            *w++ = CStitch{kStitchTrim, 0, 0};
            jumpPrefix = true;
            trimDone = true;
        } else {
            jumpPrefix = true;
            if (!trimDone) {
                if (MelcoCheckForTrim(bytes)) {
                    *w++ = CStitch{kStitchTrim, 0, 0};
                    trimDone = true;
                } else {
                    trimDone = false;
                }
            }
        }
    }
    if (pendingColour >= 0) {
        // A trailing colour change is undone.
        first[pendingColour] = CStitch{kStitchNormal, 0, 0};
        --colours;
    }
    *w++ = CStitch{kStitchEnd, 0, 0};
    CStitches::RecordWalk walk;
    walk.AddAll(first, static_cast<size_t>(w - first));
    records.resize(static_cast<size_t>(w - first));
    store.SetLoadedDesign(std::move(records), CycledBrennColours(colours), walk.Result());
    return LoadOk;
}

int MelcoSave(CStitches& store, IArchiverRetriever& retriever)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    ByteWriter whole;
    // At most four bytes a record (a trim and the stitch after it take eight, for two),
    // and room for one travel's pieces or trim code and first jump beyond that.
    constexpr size_t kMost = 4, kSpare = 4, kTravel = 10;
    const long count = store.GetCount();
    const CStitch* records = store.Records();
    const auto putJump = [](ByteCursor& out, int dx, int dy) {
        out.Put8(kEscape), out.Put8(kJump);
        out.Put8(static_cast<std::uint8_t>(dx));
        out.Put8(static_cast<std::uint8_t>(dy));
    };
    const auto putTrim = [](ByteCursor& out) { out.Put8(kEscape), out.Put8(kTrim), out.Put8(kTrimArgument), out.Put8(0x00); };
    long planned = 0; // the records up to here belong to a travel already planned
    WriteRecordBlocks(whole, count, 2, kMost, kSpare + kTravel, [&](long i, long stop, ByteCursor& out) {
        for (; i < stop; ++i) {
            if (stop - i >= kStitchRun && RunAllOfType(records + i, kStitchNormal)) {
                // A run of usual stitches: their bytes side by side.
                out.p = PutRunPairs(out.p, records + i);
                i += kStitchRun - 1;
                continue;
            }
            const CStitch r = records[i];
            if (r.type == kStitchNormal) [[likely]] {
                out.Put8(static_cast<std::uint8_t>(r.dx));
                out.Put8(static_cast<std::uint8_t>(r.dy));
                continue;
            }
            switch (r.type) {
            case kStitchJump:
                if (i >= planned) {
                    // Too little room left for the travel: the next block begins with it.
                    if (static_cast<size_t>(out.end - out.p) <
                        kTravel + kMost * static_cast<size_t>(stop - i - 1) + kSpare)
                        return i;
                    // Every jump record is one escaped jump to the reader.
                    const TravelPlan plan = PlanTravel(records, i, count, kMaxByteMove, [](CStitch) { return 1; });
                    planned = plan.end;
                    if (plan.pieces > 0) {
                        PutTravelPieces(plan, [&](std::uint8_t type, int px, int py) {
                            if (type == kStitchJump)
                                putJump(out, px, py);
                            else
                                out.Put8(static_cast<std::uint8_t>(px)), out.Put8(static_cast<std::uint8_t>(py));
                        });
                        i = plan.end - 1;
                        break;
                    }
                    if (plan.trimFirst)
                        putTrim(out);
                }
                putJump(out, r.dx, r.dy);
                break;
            case kStitchStop:
            case kStitchColour:
                out.Put8(kEscape), out.Put8(kColour), out.Put8(0x00), out.Put8(0x00);
                break;
            case kStitchTrim:
                // The format's own trim code; the pair after it is read as a jump, so a
                // stitch straight after the trim goes as that jump and a needle point.
                putTrim(out);
                if (i + 1 < count && records[i + 1].type == kStitchNormal) {
                    ++i;
                    out.Put8(static_cast<std::uint8_t>(records[i].dx));
                    out.Put8(static_cast<std::uint8_t>(records[i].dy));
                    out.Put8(0x00), out.Put8(0x00);
                }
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

const CStoreFormat& MelcoFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return MelcoLoad(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return MelcoSave(s, out); });
    return format;
}

} // namespace QorSoftware::StitchFormats
