/*
 * Cuts the created stitches of a run of objects into colour blocks at their colour changes and
 * hands each block with its thread to a callback. The enumerating loop carries the thread of the
 * last colour object into the objects after it, while threads taken up inside an object end with
 * that object. For an area with a minimum gap given, the first block is offered to the trim
 * simulation, which either presents a copy with added trims from the shared scratch vector or
 * declines, and then the block is presented as it is.
 */
#include "CanFileManager/ColourSequencedStitches.h"

#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "Maths/LinePrimitives.h"

#include <algorithm>

namespace ShapeListObjects {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

bool IsColourChangeStitch(const CEmbStitch& s) { return s.stitchType == EmbStitchType::ColourChange; }

// The part's range clipped to the block; empty when it lies wholly outside.
struct ClippedPart {
    size_t first = 0;
    size_t end = 0;
    const SAreaPartStitchRange* part = nullptr;
};

// Only the lower bound of first is clamped, so a range past the block comes out with first beyond
// end: with 100 stitches, 120 to 140 becomes 120 to 100, which the caller drops by testing first <
// end.
ClippedPart ClipPartToBlock(const SAreaPartStitchRange& part, size_t count)
{
    ClippedPart c;
    c.part = &part;
    c.first = size_t(std::max<int64_t>(0, part.first));
    c.end = size_t(std::clamp<int64_t>(part.end, 0, int64_t(count)));
    return c;
}

bool PartHasTrim(const ClippedPart& c, const CEmbStitch* begin)
{
    for (size_t i = c.first; i < c.end; ++i) {
        if (begin[i].stitchType == EmbStitchType::Trim)
            return true;
    }
    return false;
}

// Returns false when the walk must end (a block without a thread).
bool PresentObjectBlocks(const std::shared_ptr<MyObjectWrapper>& entry, const IMyObjectStitchBuffer& buffer,
                         const CEmbThread* carried, const PresentColourBlock& present,
                         const QorSoftware::optional<MinGapForTieTrims>& minGap, std::vector<CEmbStitch>& scratch)
{
    const CEmbStitch* first = buffer.BeginStitch();
    const CEmbStitch* last = buffer.EndStitch();
    if (first == last)
        return true;
    const auto [threadsBegin, threadsEnd] = buffer.GetColourBuffer();
    const CEmbThread* cursor = threadsBegin;
    const CEmbThread* thread = carried;
    std::shared_ptr<const SArea> area;
    if (minGap && entry->object->ObjectName() == ObjectTypes::Area)
        area = std::dynamic_pointer_cast<const SArea>(entry->object);

    for (const CEmbStitch* at = first; at != last;) {
        const CEmbStitch* opening = IsColourChangeStitch(*at) ? at : nullptr;
        const CEmbStitch* begin = opening ? at + 1 : at;
        const CEmbStitch* end = std::find_if(begin, last, IsColourChangeStitch);
        // Each colour change takes the next thread; once they run out, the one in use stays.
        if (opening && cursor && cursor < threadsEnd)
            thread = cursor++;
        if (!thread)
            return false;
        ThreadsAndStitches_t block{entry.get(), thread, opening, begin, end};
        // Part ranges are compared with indexes counted from the block's begin, so only a block
        // that starts at the buffer's first stitch is simulated; in an area that opens with a
        // colour change the blocks are presented as they are.
        if (!(area && begin == first && PresentWithSimulatedTrims(area, block, *minGap, present, scratch)))
            present(block);
        at = end;
    }
    return true;
}

} // namespace

void EnumerateColourSequencedStitches(const NextObjectForStitches& next, const PresentColourBlock& present,
                                      QorSoftware::optional<MinGapForTieTrims> minGap)
{
    const CEmbThread* carried = nullptr;
    std::vector<CEmbStitch> scratch;
    for (;;) {
        // A copy of the pointer, so the object stays alive while it is presented even if next
        // moves its own on.
        const std::shared_ptr<MyObjectWrapper> entry = next();
        if (!entry)
            break;
        if (!entry->object)
            continue;
        const StitchBufferHandle buffer = entry->object->GetStitchBuffer();
        if (!buffer.get())
            continue;
        if (entry->object->ObjectName() == ObjectTypes::ColourStitch) {
            const auto [threadsBegin, threadsEnd] = buffer->GetColourBuffer();
            if (!threadsBegin || threadsBegin == threadsEnd)
                break;
            const CEmbStitch* opening = buffer->BeginStitch() != buffer->EndStitch() ? buffer->BeginStitch() : nullptr;
            present(ThreadsAndStitches_t{entry.get(), threadsBegin, opening, nullptr, nullptr});
            carried = threadsBegin;
            continue;
        }
        if (!PresentObjectBlocks(entry, *buffer, carried, present, minGap, scratch))
            break;
    }
}

bool PresentWithSimulatedTrims(const std::shared_ptr<const SArea>& area, ThreadsAndStitches_t block,
                               MinGapForTieTrims minGap, const PresentColourBlock& present,
                               std::vector<CEmbStitch>& scratch)
{
    if (!area || !block.begin || block.end < block.begin)
        return false;
    const size_t count = size_t(block.end - block.begin);
    std::vector<ClippedPart> kept;
    for (const SAreaPartStitchRange& part : area->PartStitchRanges()) {
        const ClippedPart c = ClipPartToBlock(part, count);
        // Parts without a trim of their own are left out, so the gap below is taken between kept
        // parts that need not be neighbours in the record.
        if (c.first < c.end && PartHasTrim(c, block.begin))
            kept.push_back(c);
    }
    if (kept.size() < 2)
        return false;

    std::vector<size_t> trimsBefore;
    for (size_t k = 1; k < kept.size(); ++k) {
        const ClippedPart& previous = kept[k - 1];
        const ClippedPart& current = kept[k];
        if (!current.part->hasFirstPoint)
            continue;
        // Raw indexes, as recorded; a range running past the stitches pairs with nothing.
        const int64_t previousLast = int64_t(previous.part->end) - 1;
        if (previousLast < 0 || previousLast >= int64_t(count) || current.part->first < 0 ||
            size_t(current.part->first) >= count)
            continue;
        const PointI& end = block.begin[previousLast].pt;
        if (QorSoftware::Maths::DistanceBetween2Points(end, current.part->firstPoint) >= double(minGap.distance))
            trimsBefore.push_back(current.first);
    }
    if (trimsBefore.empty())
        return false;
    // Parts out of sewing order in a damaged record must not stop the later trims.
    std::sort(trimsBefore.begin(), trimsBefore.end());
    // A repeated index must go: the copy loop advances the cursor only on a match with i, so a
    // second equal entry would never match and would hold back the trims after it.
    trimsBefore.erase(std::unique(trimsBefore.begin(), trimsBefore.end()), trimsBefore.end());

    scratch.clear();
    if (scratch.capacity() < count + trimsBefore.size())
        scratch.reserve(count + trimsBefore.size());
    auto cursor = trimsBefore.begin();
    for (size_t i = 0; i < count; ++i) {
        if (cursor != trimsBefore.end() && *cursor == i) {
            // The trim sits on the stitch before it: six stitches with a trim before index 3 give
            // 0, 1, 2, a trim at the point of 2, then 3, 4, 5. Index 0 has no stitch before it and
            // gets none.
            if (i > 0)
                scratch.emplace_back(block.begin[i - 1].pt, EmbStitchType::Trim, true, true);
            ++cursor;
        }
        scratch.push_back(block.begin[i]);
    }
    block.begin = scratch.data();
    block.end = scratch.data() + scratch.size();
    present(block);
    return true;
}

} // namespace ShapeListObjects
