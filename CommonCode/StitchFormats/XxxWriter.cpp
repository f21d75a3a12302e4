// Writing Compucon XXX: the header's counts and size, the records in the short form
// where they fit, straight runs of jumps as one long jump, and the colour trailer.
#include "StitchFormats/XxxFile.h"
#include "Maths/LinePrimitives.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/StitchRuns.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace QorSoftware::StitchFormats::CompuconXxx {

namespace {

// Whether all records of the run are stitches in the short form.
bool UsualStitches(const CStitch* run)
{
    // kShortFormEnd to 127 and -128 (0x79 to 0x80) take the long form.
    return RunAllOfType(run, kStitchNormal) && !RunHasMoveIn(run, 0x79);
}

// The escape, then x and y as 16-bit little-endian values.
void PutLong(ByteCursor& out, unsigned escape, int x, int y)
{
    out.Put8(escape);
    out.Put8(static_cast<unsigned>(x) & 0xFF);
    out.Put8((static_cast<unsigned>(x) >> 8) & 0xFF);
    out.Put8(static_cast<unsigned>(y) & 0xFF);
    out.Put8((static_cast<unsigned>(y) >> 8) & 0xFF);
}

// The slot a colour change into block `block` names: the nearest of the d slots to
// the block's colour. A change to the slot that is sewing reads back as a stop, so a
// block of another colour (one beyond the slots, sewn in the nearest of them) takes
// the nearest of the other slots.
int ColourChangeSlot(const CStitches& store, int block, int slot, int d, const std::vector<rgbData>& distinct)
{
    if (d <= 0)
        return 0;
    const unsigned colour = store.GetColour(block);
    const int nearest = GetNearestColourA(colour, d, distinct.data());
    if (nearest != slot || d < 2 || colour == store.GetColour(block - 1))
        return nearest;
    std::vector<rgbData> others(distinct.begin(), distinct.begin() + d);
    others.erase(others.begin() + slot);
    const int other = GetNearestColourA(colour, d - 1, others.data());
    return other >= slot ? other + 1 : other;
}

} // namespace

int Save(CStitches& store, IArchiverRetriever& retriever)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    const int n = store.GetNumberColours();
    std::vector<rgbData> distinct(static_cast<size_t>(std::max(n, 1)));
    const int d = std::min(NumberDistinctRGB(store.Colours().data(), n, distinct.data()), kSlots);
    std::vector<std::uint32_t> useCount(kSlots, 0);

    ByteWriter out;
    out.Fill(0, 256);
    const unsigned records = static_cast<unsigned>(std::max<long>(store.GetCount() - 1, 0));
    out.Poke24(23, records);
    out.Poke16(45, static_cast<unsigned>(std::abs(store.GetDesignWidth())) & 0xFFFF);
    out.Poke16(47, static_cast<unsigned>(std::abs(store.GetDesignHeight())) & 0xFFFF);

    int slot = 0;
    int next = 1;
    bool walking = true;
    // At most seven bytes a record (a long jump and the needle point it lands on), in
    // room made a block of records at a time, so that little of it is cleared in vain.
    const long count = store.GetCount();
    const CStitch* const recs = store.Records();
    std::uint32_t* const uses = useCount.data();
    out.Bytes().reserve(out.Size() + 2 * static_cast<size_t>(count) + 4096);
    constexpr long kBlock = 4096;
    for (long i = 0; i < count && walking;) {
        const long stop = std::min(count, i + kBlock);
        ByteCursor w = out.Room(7 * static_cast<size_t>(stop - i));
        for (; i < stop && walking; ++i) {
            if (stop - i >= kStitchRun && UsualStitches(recs + i)) {
                // A run of usual stitches: their bytes side by side.
                w.p = PutRunPairs(w.p, recs + i);
                uses[slot] += kStitchRun;
                i += kStitchRun - 1;
                continue;
            }
            const int dx = recs[i].dx, dy = recs[i].dy;
            if (recs[i].type == kStitchNormal && !NeedsLongForm(dx, dy)) {
                // The usual stitch, off the switch.
                w.Put8(static_cast<unsigned>(dx) & 0xFF);
                w.Put8(static_cast<unsigned>(dy) & 0xFF);
                ++uses[slot];
                continue;
            }
            switch (recs[i].type) {
            case kStitchJump: {
                // Only the jump's own records join the long jump: a stitch going on in its
                // direction is a needle point of the design and is written as one.
                int jx = dx, jy = dy;
                long last = i;
                while (last + 1 < count && recs[last + 1].type == kStitchJump) {
                    const PointI on{jx + recs[last + 1].dx, jy + recs[last + 1].dy};
                    if (Maths::GetInternalAngleAtMidPoint(PointI{0, 0}, PointI{jx, jy}, on) < 175.0)
                        break;
                    jx = on.x;
                    jy = on.y;
                    ++last;
                }
                if (last > i) {
                    PutLong(w, kLongJump, jx, jy);
                    i = last;
                } else if (NeedsLongForm(dx, dy)) {
                    PutLong(w, kLongJump, dx, dy);
                } else {
                    w.Put8(kEscape), w.Put8(kJumpCode);
                    w.Put8(static_cast<unsigned>(dx) & 0xFF), w.Put8(static_cast<unsigned>(dy) & 0xFF);
                }
                break;
            }
            case kStitchNormal:
                if (NeedsLongForm(dx, dy)) {
                    PutLong(w, kLongStitch, dx, dy);
                } else {
                    w.Put8(static_cast<unsigned>(dx) & 0xFF);
                    w.Put8(static_cast<unsigned>(dy) & 0xFF);
                }
                break;
            case kStitchStop:
                w.Put8(kEscape), w.Put8(SlotCode(slot)), w.Put8(0), w.Put8(0);
                break;
            case kStitchColour: {
                const int newSlot = ColourChangeSlot(store, next, slot, d, distinct);
                w.Put8(kEscape);
                w.Put8(newSlot == slot + 1 ? kNextSlotCode : SlotCode(newSlot));
                w.Put8(0), w.Put8(0);
                slot = newSlot;
                ++next;
                break;
            }
            case kStitchTrim:
                w.Put8(kEscape), w.Put8(kTrimCode), w.Put8(0), w.Put8(0);
                break;
            default:
                walking = false;
                continue;
            }
            ++useCount[static_cast<size_t>(slot)];
        }
        out.Commit(w);
    }
    out.Poke32(252, static_cast<std::uint32_t>(out.Size()));
    std::uint32_t total = 0;
    for (std::uint32_t c : useCount)
        total += c;
    if (total != records) {
        out.Poke24(23, total);
    }
    out.Put8(kEscape), out.Put8(kEndCode);
    // The colour trailer: its mark, the slot count and colours, then the use counts.
    out.Put8(kTrailerMark);
    out.Put32(kSlots);
    for (int s = 0; s < kSlots; ++s)
        out.Put32(s < d ? distinct[static_cast<size_t>(s)] : 0);
    out.Put32(0);
    out.Put32(0x00FFFFFF);
    out.Put32(1);
    out.Fill(0, 90);
    for (int s = 0; s < kSlots; ++s) {
        out.Fill(0, 8);
        out.Put32(s < d ? useCount[static_cast<size_t>(s)] : 0);
        out.Fill(0, 50);
    }
    out.Fill(0, 400);
    out.Put32(10);
    out.Fill(0, 40);
    return out.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace QorSoftware::StitchFormats::CompuconXxx
