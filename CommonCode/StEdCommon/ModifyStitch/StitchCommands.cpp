/*
 * Finds stitches and commands near a point and edits the design through stitch indices, so a pick
 * can be followed by inserting, moving or deleting at that spot. The finders walk the stitches in
 * sewing order or backwards and hand back an index. The edits check that index, take a stitch,
 * change it and write it back or insert it beside the old one. An insertion or removal shifts the
 * indices behind it, so indices found earlier must be looked up again. Edits that change the
 * stitch count also move the end of the draw range, and colour edits keep stitches, threads and
 * block visibility in step.
 */
#include "StEdCommon/ModifyStitch/StitchCommands.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using StEdAlgorithms::IsVisibleInDesign;
using StEdAlgorithms::WalkPositions;
using StEdAlgorithms::WalkPositionsReverse;

namespace {

// Passed to GetSmallestDistanceToLine as its answer for a point with no foot on the line;
// GetDistanceToStitch tests for exactly this value, so both uses must share the constant.
constexpr double kNoFoot = 1000.0;
// The length of both step tables in AddTie and the number of stitches a tie adds to the draw
// range.
constexpr int kTieStitches = 4;

// Applique is not counted as a command, so FindNearestCommand passes it over and InsertTrim
// accepts it without force.
bool IsCommand(EmbStitchType t)
{
    return t == EmbStitchType::ColourChange || t == EmbStitchType::Stop || t == EmbStitchType::Trim;
}

// Also false when there is no sub-design, so callers may dereference subDesign once this has
// answered true.
bool HasStitch(const CZudizoRuzodeDesign& design, uint32_t index)
{
    return design.subDesign && index < design.subDesign->GetStitchCount();
}

// The colour block of a stitch known to exist.
uint32_t BlockOf(const Qh4::IEmbSubDesign& sub, uint32_t index)
{
    // The walk ends on the stitch asked for, after its block has been noted. An index past the end
    // would give the last block instead, hence the precondition.
    uint32_t block = 0;
    WalkPositions(sub, [&](const CEmbStitch&, uint32_t i, uint32_t b) {
        block = b;
        return i < index;
    });
    return block;
}

// For stitches already inserted: the end of the draw range moves out by their number, while its
// start stays where it is.
void Grow(CZudizoRuzodeDesign& design, uint32_t count)
{
    design.drawRange.second += count;
    design.canObjectsOutOfDate = true;
}

// For one removed stitch. The end of the range is unsigned, so it stays at 0 rather than wrapping
// round to a huge value.
void Shrink(CZudizoRuzodeDesign& design)
{
    if (design.drawRange.second > 0)
        --design.drawRange.second;
    design.canObjectsOutOfDate = true;
}

// The distance when it is at most `limit`; the exact distance is worked out only where
// the square of the offset does not already put the point farther. The margin lies far
// above the rounding of both forms, so every near case is decided exactly.
bool DistanceIfWithin(PointI p, PointI q, double limit, double& distance)
{
    // Converting before the subtraction keeps far apart coordinates from overflowing an integer.
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
    if (dx * dx + dy * dy > limit * limit * (1 + 1e-9))
        return false;
    distance = Maths::DistanceBetween2Points(p, q);
    return distance <= limit;
}

// The strict comparison lets the first candidate met keep its place on equal distances, so the
// direction of the caller's walk decides ties.
bool CloserThan(PointI p, PointI q, double best, double& distance)
{
    return DistanceIfWithin(p, q, best, distance) && distance < best;
}

// The caller must have checked that index exists; for the last stitch the copy lands at the end of
// the design.
void InsertCopyAfter(CZudizoRuzodeDesign& design, const CEmbStitch& copy, uint32_t index)
{
    design.subDesign->InsertStitchesAt(&copy, 1, index + 1);
}

} // namespace

// Distance to the stitch as a segment: where the point has no foot between the two ends, the
// nearer end counts.
double GetDistanceToStitch(PointI from, PointI to, PointI point)
{
    const double d = Maths::GetSmallestDistanceToLine(from, to, point, kNoFoot);
    if (d == kNoFoot)
        return std::min(Maths::DistanceBetween2Points(point, from), Maths::DistanceBetween2Points(point, to));
    return d;
}

// Measures against the line from one stitch to the next. The answer is the index where that line
// starts, one before the stitch that ends it, while the colour block is that of the ending stitch.
// The distance must be below maxDistance, the earlier stitch wins on equal distances, and the
// outputs stay untouched when nothing is found.
bool FindNearestStitch(const CZudizoRuzodeDesign& design, PointI point, double maxDistance, uint32_t& stitchIndex,
                       uint32_t& colourIndex)
{
    if (!design.subDesign || design.subDesign->GetStitchCount() == 0)
        return false;
    double best = maxDistance;
    bool found = false;
    PointI previous{};
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (i > 0 && s.stitchType == EmbStitchType::Stitch && IsVisibleInDesign(design, i, block)) {
            const double d = GetDistanceToStitch(previous, s.pt, point);
            if (d < best) {
                best = d;
                stitchIndex = i - 1;
                colourIndex = block;
                found = true;
            }
        }
        // Updated for hidden stitches and commands too, because the next sewn stitch starts from
        // wherever the one before it stands, shown or not.
        previous = s.pt;
        return true;
    });
    return found;
}

// Looks at needle points of any type, not at the lines between them. With distances 3, 9 and 4 in
// sewing order and goodEnough 5, the third is taken although the first is nearer; with goodEnough
// 2 the first is taken.
bool FindNearestStitchPoint(const CZudizoRuzodeDesign& design, PointI point, double goodEnough,
                            uint32_t& stitchIndex, uint32_t& colourIndex, double maxDistance)
{
    if (!design.subDesign || design.subDesign->GetStitchCount() == 0)
        return false;
    // Both outputs hold this value when the walk finds nothing, but they are left alone when the
    // design is empty.
    stitchIndex = 0xFFFFFFFFu;
    colourIndex = 0xFFFFFFFFu;
    // The search runs from the last stitch and stops at the first stitch it accepts within
    // goodEnough: that is the last such stitch in sewing order, since every stitch after it
    // lies farther away. Without one it is the nearest, the later on equal distances. One
    // forward pass finds both.
    double best = maxDistance;
    int64_t nearest = -1, nearestBlock = 0, good = -1, goodBlock = 0;
    StEdAlgorithms::VisibleInDesign visible(design);
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (!visible(i, block))
            return true;
        double d = 0;
        // The wider of the two limits is needed, since best may already have dropped below
        // goodEnough while a later good stitch must still be seen. The second test shuts out a
        // point at exactly maxDistance, which the limit would let through.
        if (!DistanceIfWithin(point, s.pt, goodEnough > best ? goodEnough : best, d) || !(d < maxDistance))
            return true;
        if (d <= goodEnough) {
            good = i;
            goodBlock = block;
        }
        // Accepting an equal distance makes the later stitch win.
        if (d <= best) {
            best = d;
            nearest = i;
            nearestBlock = block;
        }
        return true;
    });
    if (good >= 0) {
        nearest = good;
        nearestBlock = goodBlock;
    }
    if (nearest < 0)
        return false;
    stitchIndex = uint32_t(nearest);
    colourIndex = uint32_t(nearestBlock);
    return true;
}

// Walking backwards with a strict comparison gives the command sewn last when several are equally
// near, such as a trim and a stop on the same point. A command at exactly maxDistance is not
// found.
bool FindNearestCommand(const CZudizoRuzodeDesign& design, PointI point, double maxDistance, uint32_t& stitchIndex)
{
    if (!design.subDesign)
        return false;
    double best = maxDistance;
    bool found = false;
    WalkPositionsReverse(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        double d = 0;
        if (IsCommand(s.stitchType) && IsVisibleInDesign(design, i, block) && CloserThan(point, s.pt, best, d)) {
            best = d;
            stitchIndex = i;
            found = true;
        }
        return true;
    });
    return found;
}

namespace {

// Calls f(distance, index, block) for each visible stitch of the type, in sewing order,
// until f answers false.
template <class F>
void VisitVisibleOfType(const CZudizoRuzodeDesign& design, EmbStitchType type, PointI point, F&& f)
{
    // The sub-design is dereferenced unchecked, so callers must rule out a null one first.
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (s.stitchType != type || !IsVisibleInDesign(design, i, block))
            return true;
        return f(Maths::DistanceBetween2Points(point, s.pt), i, block);
    });
}

} // namespace

// Returns the colour block and sets stitchIndex, or returns kNoColourBlock and leaves stitchIndex
// alone. The search ends at the first colour change in sewing order within maxDistance: at
// distances 30, 8 and 5 with a limit of 10, the one at 8 is taken. A distance equal to the limit
// is accepted.
uint32_t FindNearestColourCommand(const CZudizoRuzodeDesign& design, PointI point, double maxDistance,
                                  uint32_t& stitchIndex)
{
    uint32_t result = kNoColourBlock;
    if (!design.subDesign)
        return result;
    double best = std::numeric_limits<double>::max();
    VisitVisibleOfType(design, EmbStitchType::ColourChange, point, [&](double d, uint32_t i, uint32_t block) {
        if (!(d < best))
            return true;
        best = d;
        if (d > maxDistance)
            return true;
        stitchIndex = i;
        result = block;
        return false;
    });
    return result;
}

// Ends at the first stop within maxDistance, like the colour search. Here stitchIndex is also
// written for stops that are too far away, so it means something to the caller only when the
// answer is true.
bool FindNearestStopCommand(const CZudizoRuzodeDesign& design, PointI point, double maxDistance,
                            uint32_t& stitchIndex)
{
    if (!design.subDesign)
        return false;
    double best = std::numeric_limits<double>::max();
    bool found = false;
    VisitVisibleOfType(design, EmbStitchType::Stop, point, [&](double d, uint32_t i, uint32_t) {
        if (!(d < best))
            return true;
        best = d;
        stitchIndex = i;
        found = d <= maxDistance;
        return !found;
    });
    return found;
}

// Appends in sewing order without clearing the list, so a caller can gather the stops of several
// points. A stop at exactly maxDistance is left out.
void FindStopsNearPoint(const CZudizoRuzodeDesign& design, PointI point, double maxDistance,
                        std::vector<uint32_t>& stitchIndices)
{
    if (!design.subDesign)
        return;
    VisitVisibleOfType(design, EmbStitchType::Stop, point, [&](double d, uint32_t i, uint32_t) {
        if (d < maxDistance)
            stitchIndices.push_back(i);
        return true;
    });
}

// On a colour change this only swaps the block's thread. On any other stitch it starts a new block
// behind that stitch, with the new thread placed after the current block's thread.
void InsertColour(CZudizoRuzodeDesign& design, Qh4::CEmbThread thread, uint32_t stitchIndex)
{
    if (!HasStitch(design, stitchIndex))
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    // Block and thread index are read before anything is inserted, while the stitches and the
    // thread list still match.
    const uint32_t block = BlockOf(sub, stitchIndex);
    const CEmbStitch at = sub.GetStitchAt(stitchIndex);
    const int64_t threadIndex = StEdAlgorithms::ThreadIndexOfBlock(sub, block);
    const size_t colours = sub.GetColourCount();
    if (at.stitchType == EmbStitchType::ColourChange) {
        if (threadIndex >= 0 && threadIndex < int64_t(colours))
            sub.SetColour(size_t(threadIndex), std::move(thread));
        design.canObjectsOutOfDate = true;
        return;
    }
    const bool trim = at.stitchType == EmbStitchType::Trim;
    // A trim gives its place to the colour change, which needs a stitch to follow.
    if (trim && stitchIndex + 1 >= sub.GetStitchCount())
        return;
    // A thread index of -1 puts the new thread first, and one past the list puts it last.
    const size_t newThread = size_t(std::clamp<int64_t>(threadIndex + 1, 0, int64_t(colours)));
    CEmbStitch change = at;
    change.stitchType = EmbStitchType::ColourChange;
    InsertCopyAfter(design, change, stitchIndex);
    sub.SetColourCount(colours + 1);
    // Runs from the top down so that no thread is overwritten before it has moved. With threads A,
    // B, C and the new one going to slot 2, C moves to slot 3 and the list becomes A, B, new, C.
    for (size_t k = colours; k > newThread; --k)
        sub.SetColour(k, sub.GetColour(k - 1));
    sub.SetColour(newThread, std::move(thread));
    // The visibility list may be shorter than the number of blocks, so the entry is held to its
    // end.
    const size_t entry = std::min<size_t>(size_t(block) + 1, design.colourVisibility.size());
    design.colourVisibility.insert(design.colourVisibility.begin() + ptrdiff_t(entry), true);
    // The change went in behind the trim, so removing the trim moves it into the trim's place. The
    // stitch count ends as it began and the draw range must not grow.
    if (trim)
        sub.RemoveStitchesAt(stitchIndex, 1);
    else
        ++design.drawRange.second;
    design.canObjectsOutOfDate = true;
}

// The stop copies the stitch it follows and so stands on the same point. It is added only behind
// an ordinary stitch.
void InsertStop(CZudizoRuzodeDesign& design, uint32_t stitchIndex, std::string message)
{
    if (stitchIndex == 0 || !HasStitch(design, stitchIndex))
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    uint32_t j = stitchIndex;
    // Stepping back puts the stop before the applique command; stitchIndex is at least 1 here, so
    // j cannot wrap.
    if (sub.GetStitchAt(j).stitchType == EmbStitchType::Applique)
        --j;
    CEmbStitch stop = sub.GetStitchAt(j);
    if (stop.stitchType != EmbStitchType::Stitch)
        return;
    stop.stitchType = EmbStitchType::Stop;
    stop.stitchData = std::make_unique<Qh4::StopData>(std::move(message));
    InsertCopyAfter(design, stop, j);
    Grow(design, 1);
}

// Gives the zero-based number of the last stop at or before the stitch, hidden stops included, or
// -1 when there is none. With stops at 5 and 9, index 3 gives -1, 7 gives 0 and 9 gives 1.
int32_t GetStopIndex(const CZudizoRuzodeDesign& design, uint32_t stitchIndex)
{
    if (!HasStitch(design, stitchIndex))
        return -1;
    int32_t stops = 0;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        if (i > stitchIndex)
            return false;
        if (s.stitchType == EmbStitchType::Stop)
            ++stops;
        return true;
    });
    return stops - 1;
}

// Numbers as GetStopIndex does, but in one walk for all the indices. Answers stand in the order
// asked, with -1 for an index that does not exist.
std::vector<int32_t> GetStopIndices(const CZudizoRuzodeDesign& design, const std::vector<uint32_t>& stitchIndices)
{
    std::vector<int32_t> numbers(stitchIndices.size(), -1);
    // The asked indices in stitch order, numbered as the walk passes them.
    std::vector<size_t> order;
    order.reserve(stitchIndices.size());
    for (size_t k = 0; k < stitchIndices.size(); ++k)
        if (HasStitch(design, stitchIndices[k]))
            order.push_back(k);
    // Also covers a missing sub-design, for which HasStitch accepts no index.
    if (order.empty())
        return numbers;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return stitchIndices[a] < stitchIndices[b]; });
    size_t next = 0;
    int32_t stops = 0;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t) {
        if (s.stitchType == EmbStitchType::Stop)
            ++stops;
        // A loop rather than a single test, because the same index may be asked for more than
        // once.
        for (; next < order.size() && stitchIndices[order[next]] == i; ++next)
            numbers[order[next]] = stops - 1;
        return next < order.size();
    });
    return numbers;
}

void SetStopMessage(CZudizoRuzodeDesign& design, uint32_t stitchIndex, const std::string& message)
{
    if (stitchIndex == 0 || !HasStitch(design, stitchIndex))
        return;
    CEmbStitch s = design.subDesign->GetStitchAt(stitchIndex);
    if (s.stitchType != EmbStitchType::Stop)
        return;
    auto data = std::make_unique<Qh4::StopData>();
    // Copying the old data first keeps whatever it holds besides the text.
    if (const auto* old = dynamic_cast<const Qh4::StopData*>(s.GetEmbStitchData()))
        *data = *old;
    data->text = message;
    s.stitchData = std::move(data);
    design.subDesign->SetStitchAt(s, stitchIndex);
    design.canObjectsOutOfDate = true;
}

// Goes by the attached data, not by the stitch type; message stays untouched when the answer is
// false.
bool GetStopMessage(const CZudizoRuzodeDesign& design, uint32_t stitchIndex, std::string& message)
{
    if (stitchIndex == 0 || !HasStitch(design, stitchIndex))
        return false;
    const CEmbStitch s = design.subDesign->GetStitchAt(stitchIndex);
    const auto* data = dynamic_cast<const Qh4::StopData*>(s.GetEmbStitchData());
    if (!data)
        return false;
    message = data->text;
    return true;
}

// The trim goes behind the stitch, on the same point. With force it may also follow another
// command, which is otherwise refused.
void InsertTrim(CZudizoRuzodeDesign& design, uint32_t stitchIndex, bool force)
{
    if (stitchIndex == 0 || !HasStitch(design, stitchIndex))
        return;
    CEmbStitch trim = design.subDesign->GetStitchAt(stitchIndex);
    if (IsCommand(trim.stitchType) && !force)
        return;
    trim.stitchType = EmbStitchType::Trim;
    InsertCopyAfter(design, trim, stitchIndex);
    Grow(design, 1);
}

// Removes whatever stitch stands at the index. A colour change also takes its block's thread and
// visibility entry with it, which must be looked up before the stitch goes, since block numbers
// shift afterwards.
void DeleteCommand(CZudizoRuzodeDesign& design, uint32_t stitchIndex)
{
    if (!HasStitch(design, stitchIndex))
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    if (sub.GetStitchAt(stitchIndex).stitchType == EmbStitchType::ColourChange) {
        const uint32_t block = BlockOf(sub, stitchIndex);
        if (block == 0)
            return;
        // The block's stitches join the one before and keep its thread.
        const int64_t threadIndex = StEdAlgorithms::ThreadIndexOfBlock(sub, block);
        const size_t colours = sub.GetColourCount();
        if (threadIndex >= 0 && threadIndex < int64_t(colours)) {
            // Closes the gap from the bottom up: with threads A, B, C and slot 1 going, C moves
            // down and the count drops to 2, leaving A, C.
            for (size_t k = size_t(threadIndex); k + 1 < colours; ++k)
                sub.SetColour(k, sub.GetColour(k + 1));
            sub.SetColourCount(colours - 1);
        }
        if (block < design.colourVisibility.size())
            design.colourVisibility.erase(design.colourVisibility.begin() + ptrdiff_t(block));
    }
    sub.RemoveStitchesAt(stitchIndex, 1);
    Shrink(design);
}

void InsertStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex, PointI position)
{
    InsertStitches(design, stitchIndex, {position});
}

// Inserts before stitchIndex, unlike the commands, which go behind it. The new stitches are
// visible and unselected, in the order given. The size test keeps the new total within 32 bits.
void InsertStitches(CZudizoRuzodeDesign& design, uint32_t stitchIndex, const std::vector<PointI>& positions)
{
    if (stitchIndex == 0 || !HasStitch(design, stitchIndex) || positions.empty() ||
        positions.size() > std::numeric_limits<uint32_t>::max() - design.subDesign->GetStitchCount())
        return;
    std::vector<CEmbStitch> stitches;
    stitches.reserve(positions.size());
    for (const PointI& p : positions)
        stitches.emplace_back(p, EmbStitchType::Stitch, false, true);
    design.subDesign->InsertStitchesAt(stitches.data(), uint32_t(stitches.size()), stitchIndex);
    Grow(design, uint32_t(stitches.size()));
}

// A move to the same place returns early, so the objects are not marked out of date for nothing.
void MoveStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex, PointI position)
{
    if (!HasStitch(design, stitchIndex))
        return;
    CEmbStitch s = design.subDesign->GetStitchAt(stitchIndex);
    if (s.pt == position)
        return;
    s.pt = position;
    design.subDesign->SetStitchAt(s, stitchIndex);
    design.canObjectsOutOfDate = true;
}

// Moves the stitches from stitchIndex to the end, hidden ones and commands included, so their
// shape stays the same and only the line leading into them changes.
void OffsetStitchesFromIndex(CZudizoRuzodeDesign& design, uint32_t stitchIndex, PointI offset)
{
    if (!design.subDesign || (offset.x == 0 && offset.y == 0))
        return;
    StEdAlgorithms::MutatePositions(*design.subDesign, [&](CEmbStitch& s, uint32_t i, uint32_t) {
        if (i < stitchIndex)
            return false;
        s.pt.x += offset.x;
        s.pt.y += offset.y;
        return true;
    });
    design.canObjectsOutOfDate = true;
}

void DeleteStitch(CZudizoRuzodeDesign& design, uint32_t stitchIndex)
{
    if (!HasStitch(design, stitchIndex))
        return;
    // A colour change taken out alone would leave its thread to the blocks after it.
    if (design.subDesign->GetStitchAt(stitchIndex).stitchType == EmbStitchType::ColourChange) {
        // DeleteCommand removes the stitch and shrinks the range itself; going on from here would
        // take out a second stitch.
        DeleteCommand(design, stitchIndex);
        return;
    }
    design.subDesign->RemoveStitchesAt(stitchIndex, 1);
    Shrink(design);
}

// A tie needs the next stitch for its direction. Widening to 64 bits keeps the largest index from
// wrapping to 0 and passing the test.
bool CanAddTie(const CZudizoRuzodeDesign& design, uint32_t stitchIndex)
{
    if (!design.subDesign || uint64_t(stitchIndex) + 1 >= design.subDesign->GetStitchCount())
        return false;
    const EmbStitchType t = design.subDesign->GetStitchAt(stitchIndex).stitchType;
    if (t == EmbStitchType::Trim || t == EmbStitchType::Applique)
        return false;
    return design.subDesign->GetStitchAt(stitchIndex + 1).stitchType != EmbStitchType::ColourChange;
}

namespace {

// Inserts copies of stitch a as plain stitches at from + round(k u) for each k.
void AddTie(CZudizoRuzodeDesign& design, uint32_t stitchIndex, bool atEnd)
{
    if (!design.subDesign || uint64_t(stitchIndex) + 1 >= design.subDesign->GetStitchCount())
        return;
    const CEmbStitch a = design.subDesign->GetStitchAt(stitchIndex);
    if (a.stitchType == EmbStitchType::Trim)
        return;
    const PointI b = design.subDesign->GetStitchAt(stitchIndex + 1).pt;
    const PointI from = atEnd ? b : a.pt;
    const PointI to = atEnd ? a.pt : b;
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const double length = std::hypot(dx, dy);
    // Two stitches on the same point give no direction, and the division below would be by zero.
    if (length == 0)
        return;
    const double ux = dx / length, uy = dy / length;
    // Distances from the anchor along the stitch. A tie-on ends at 0, back on its start, ready for
    // the real stitch. A tie-off begins at 0, on the end point, and the existing end stitch then
    // closes it. From (0,0) to (30,40) the tie-on gives (2,3), (1,1), (2,2), (0,0) and the tie-off
    // gives (30,40), (28,37), (29,39), (28,38).
    const double onSteps[kTieStitches] = {4, 1, 3, 0};
    const double offSteps[kTieStitches] = {0, 4, 1, 3};
    const double* steps = atEnd ? offSteps : onSteps;
    // Copies of a, so the tie takes over its selection and visibility.
    std::vector<CEmbStitch> tie(kTieStitches, a);
    for (int k = 0; k < kTieStitches; ++k) {
        tie[k].stitchType = EmbStitchType::Stitch;
        tie[k].pt = {from.x + Maths::RoundHalfAwayFromZero(steps[k] * ux),
                     from.y + Maths::RoundHalfAwayFromZero(steps[k] * uy)};
    }
    design.subDesign->InsertStitchesAt(tie.data(), kTieStitches, stitchIndex + 1);
    Grow(design, kTieStitches);
}

} // namespace

void AddTieOn(CZudizoRuzodeDesign& design, uint32_t stitchIndex) { AddTie(design, stitchIndex, false); }

// stitchIndex names the stitch where the line to be tied off starts, not the one where it ends;
// the tie gathers at the following stitch.
void AddTieOff(CZudizoRuzodeDesign& design, uint32_t stitchIndex) { AddTie(design, stitchIndex, true); }

} // namespace QorSoftware::StitchEditing
