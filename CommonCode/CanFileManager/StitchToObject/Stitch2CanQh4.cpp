/*
 * Turns an embroidery sub-design into an ordered list of object and command records, each tied to
 * a range of stitches. ProcessToHoop drives the work: it finds a scale and an offset,
 * BuildTempStitchList copies the stitches with the offset added and hands the block before each
 * command stitch to a fill finder, and MakeOutputItems walks the finders in order. Recognised
 * fills go to the builders; other stitches become single-stitch records, which FindMoreObjects
 * tries to merge into lines. The offset must be set before the list is built, and needle carries
 * the end of one object over to the move into the next.
 */
#include "CanFileManager/StitchToObject/Stitch2CanQh4.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/StitchToObject/FillAreaRejoining.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace QorSoftware::StitchToCan {

using Qh4::EmbStitchType;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

constexpr uint8_t kNormal = uint8_t(EmbStitchType::Stitch);
constexpr uint8_t kColourChange = uint8_t(EmbStitchType::ColourChange);
constexpr uint8_t kStop = uint8_t(EmbStitchType::Stop);
constexpr uint8_t kTrim = uint8_t(EmbStitchType::Trim);
constexpr uint8_t kSpecialCommand = uint8_t(EmbStitchType::Applique);

// Relies on the command types being numbered in one stretch from ColourChange to Applique. A
// stitch of any other type stays inside its block.
bool IsCommand(uint8_t type) { return type >= kColourChange && type <= kSpecialCommand; }

// Clamps a 64-bit sum to 32 bits, so an offset added to an extreme coordinate stops at the limit
// instead of wrapping round.
int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Working offset along one axis: half the area in design units plus what centres the
// design's extent on the origin, all in 64 bits so that extreme bounds cannot overflow.
int32_t AxisOffset(int32_t area, double scale, int32_t low, int32_t high)
{
    // With an area of 1000, a scale of 1 and bounds of -100 to 300, grow is 500 and centre is (100
    // - 300) / 2 = -100. The offset of 400 puts the design at 300 to 700, the middle of the area.
    const double half = double(area / 2) / scale;
    const int64_t grow = std::isfinite(half) ? int64_t(Maths::TruncateToInt(half)) : 0;
    const int64_t centre = (std::llabs(int64_t(low)) - int64_t(high)) / 2;
    return Saturate(grow + centre);
}

double AxisScale(int32_t area, int64_t extent)
{
    // An axis without extent must not limit the scale: infinity loses to the other values in the
    // std::min of ProcessToHoop.
    if (extent <= 0)
        return std::numeric_limits<double>::infinity();
    return double(area) / double(extent);
}

bool BothRemoved(const S2CObject& r)
{
    return r.firstStitch == S2CObject::kRemoved && r.lastStitch == S2CObject::kRemoved;
}

} // namespace

// Returns true on both paths, so a caller learns that nothing was converted only from the lack of
// new records. The later steps run over the whole vector, including records that were in it before
// the call.
bool CStitch2CanQh4::ProcessToHoop(const Qh4::IEmbSubDesign& design, S2CObjects& records, SizeI hoopSize,
                                   bool divivir, bool extra, int singleLength)
{
    divivirSatins = divivir;
    extraOption = extra;
    singleStitchLength = singleLength;

    const CommonTypes::RectI bounds = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    const int64_t width = int64_t(bounds.right) - bounds.left;
    const int64_t height = int64_t(bounds.bottom) - bounds.top;
    // The 1.0 keeps a small design from being scaled up. A hoop of 1000 by 1000 and a design 2000
    // wide and 500 high give 0.5 and 2, so s is 0.5.
    const double s = std::min({AxisScale(hoopSize.height, height), AxisScale(hoopSize.width, width), 1.0});
    // A hoop side of zero or less gives no usable scale. The negated test would also catch NaN,
    // before AxisOffset divides by s.
    if (!(s > 0))
        return true;
    offset.x = AxisOffset(hoopSize.width, s, bounds.left, bounds.right);
    offset.y = AxisOffset(hoopSize.height, s, bounds.top, bounds.bottom);

    std::vector<tStitch> list;
    BuildTempStitchList(design, list);
    MakeOutputItems(design, list, records);

    if (s != 1.0) {
        Maths::CMatrix3x3 scale;
        scale.m[0][0] = float(1.0 / s);
        scale.m[1][1] = float(1.0 / s);
        TransformPointsByMatrix(records, scale);
    }
    RejoinFillAreas(records);
    // At a scale of 1 this takes off what BuildTempStitchList added, which brings the objects back
    // to design coordinates. RejoinFillAreas before it still sees the offset ones.
    TransformPointsByMatrix(records, Maths::CMatrix3x3::Translation(-float(offset.x), -float(offset.y)));
    // One marked index is enough to drop a record here, while the index shift in MakeOutputItems
    // passes over only those with both marked.
    std::erase_if(records, [](const S2CObject& r) {
        return r.firstStitch == S2CObject::kRemoved || r.lastStitch == S2CObject::kRemoved;
    });
    return true;
}

// Entry i of the list is stitch i of the design, which the record ranges depend on. With stitches
// 0 to 4, a trim at 5 and stitches 6 to 9, the blocks are first 0 with count 5 and first 6 with
// count 4.
void CStitch2CanQh4::BuildTempStitchList(const Qh4::IEmbSubDesign& design, std::vector<tStitch>& list)
{
    // Takes its full size up front: the finders are given pointers into this storage, so the list
    // must not grow while blocks are added.
    list.assign(design.GetStitchCount(), tStitch{});
    int32_t colour = 0;
    int blockStart = 0;
    int blockCount = 0;
    auto reader = design.GetStitchReader();
    size_t i = 0;
    for (reader->First(); !reader->IsDone() && i < list.size(); reader->Next(), ++i) {
        const Qh4::CEmbStitch stitch = reader->GetCurrentItem();
        tStitch& t = list[i];
        t.stitchType = uint8_t(stitch.stitchType);
        // Numbers the colour changes from 0 in stitch order; AddObjectInGap uses the number as an
        // index into the design's threads.
        if (t.stitchType == kColourChange)
            t.colourIndex = colour++;
        t.position = {Saturate(int64_t(stitch.pt.x) + offset.x), Saturate(int64_t(stitch.pt.y) + offset.y)};
        if (IsCommand(t.stitchType)) {
            AddStitchBlockProcessor(list, blockCount, blockStart);
            blockStart = int(i) + 1;
            blockCount = 0;
        } else {
            ++blockCount;
        }
    }
    // No command closes the last block, so it is added here. After a design that ends in a command
    // the count is 0 and the call does nothing.
    AddStitchBlockProcessor(list, blockCount, blockStart);
}

void CStitch2CanQh4::AddStitchBlockProcessor(std::vector<tStitch>& list, int count, int first)
{
    if (count < 1 || first < 0 || size_t(first) + size_t(count) > list.size())
        return;
    try {
        finders.push_back(std::make_shared<CFillFinder>(list.data() + first, count, first, divivirSatins,
                                                        extraOption));
    } catch (const CFillFinderException&) {
        // The block's stitches fall into the gap before the next finder.
    }
}

// Two kinds of index meet here. handled and blockStart count design stitches, while done, the
// fills and the records fresh from the builders count a finder's stitches without the dropped
// ones. The loop at the end of each finder turns the second kind into the first.
void CStitch2CanQh4::MakeOutputItems(const Qh4::IEmbSubDesign& design, const std::vector<tStitch>& list,
                                     S2CObjects& records)
{
    if (list.empty())
        return;
    needle = offset;
    const int size = int(list.size());
    if (finders.empty()) {
        AddObjectInGap(design, 0, size - 1, list, records);
        return;
    }
    int handled = 0;
    tFill lastFill;
    bool haveFill = false;
    for (const auto& finder : finders) {
        // Covers the commands before this block and the stitches of any block that got no finder.
        AddObjectInGap(design, handled, finder->blockStart - 1, list, records);
        const size_t before = records.size();
        const std::vector<tStitch>* stitches = finder->stitches.empty() ? nullptr : &finder->stitches;
        int done = 0;
        for (const tFill& fill : finder->fills) {
            // Set before AddUnclassified, so the move into loose stitches is judged against the
            // fill that follows them. It outlives the finder, so a later block without fills still
            // gets the last one seen.
            lastFill = fill;
            haveFill = true;
            if (done < fill.firstStitch) {
                // The range includes the fill's own first stitch, so the loose stitches lead right
                // up to the fill.
                AddUnclassified(done, fill.firstStitch, &lastFill, stitches, records);
                done = fill.firstStitch;
            }
            if (fill.type == kFillFeather || fill.type == kFillFill || fill.type == kFillSatin) {
                if (fill.type == kFillFeather)
                    AddFeather(fill, finder->stitches, records);
                else if (fill.type == kFillFill)
                    AddFill(fill, finder->stitches, records);
                else
                    AddSatin(fill, records);
                done = fill.lastStitch;
            }
        }
        if (done < finder->cleanCount)
            AddUnclassified(done, finder->cleanCount - 1, haveFill ? &lastFill : nullptr, stitches, records);
        // Dropped stitches belong to the block too and must be counted, or the next gap would
        // start too early.
        handled = finder->blockStart + finder->cleanCount + int(finder->droppedStitches.size());

        for (size_t r = before; r < records.size(); ++r) {
            S2CObject& record = records[r];
            // Shifting a mark of -1 would turn it into a real index, such as 9 for a block that
            // starts at 10.
            if (BothRemoved(record))
                continue;
            // Puts the dropped stitches back into the count, which needs them in ascending order.
            // With 2 and 5 dropped, index 4 becomes 5 and then 6, since the kept stitches are 0,
            // 1, 3, 4 and 6.
            for (int32_t d : finder->droppedStitches) {
                if (record.firstStitch >= d)
                    ++record.firstStitch;
                if (record.lastStitch >= d)
                    ++record.lastStitch;
            }
            record.firstStitch += finder->blockStart;
            record.lastStitch += finder->blockStart;
        }
    }
    AddObjectInGap(design, handled, size - 1, list, records);
}

void CStitch2CanQh4::AddObjectInGap(const Qh4::IEmbSubDesign& design, int first, int last,
                                    const std::vector<tStitch>& list, S2CObjects& records)
{
    const size_t colourCount = design.GetColourCount();
    for (int i = std::max(first, 0); i <= last && size_t(i) < list.size(); ++i) {
        const tStitch& t = list[size_t(i)];
        switch (t.stitchType) {
        case kNormal:
            // The stitch starts at the entry before it, whatever its type. The design's first
            // stitch has no start and makes no record.
            if (i >= 1)
                records.push_back(MakeRecord(ES2CObjectKind::Object,
                                         std::make_shared<ShapeListObjects::SNormalStitch>(
                                             list[size_t(i - 1)].position, t.position,
                                             ShapeListObjects::SNormalStitch::kDefaultLength),
                                         i - 1, i));
            break;
        case kColourChange: {
            // A colour change past the thread list repeats the last thread; without
            // threads it keeps the object's default one.
            std::shared_ptr<ShapeListObjects::SColourStitch> change;
            if (colourCount == 0)
                change = std::make_shared<ShapeListObjects::SColourStitch>(t.position);
            else
                change = std::make_shared<ShapeListObjects::SColourStitch>(
                    t.position, design.GetColour(std::min(size_t(std::max(t.colourIndex, 0)), colourCount - 1)));
            records.push_back(MakeRecord(ES2CObjectKind::ColourChange, std::move(change), i, i));
            break;
        }
        case kStop:
            records.push_back(
                MakeRecord(ES2CObjectKind::Stop, std::make_shared<ShapeListObjects::SStopStitch>(t.position), i, i));
            break;
        case kTrim:
            // A trim has no object. The null pointer ends the scan in FindMoreObjects and is
            // passed over in TransformPointsByMatrix.
            records.push_back(MakeRecord(ES2CObjectKind::Trim, nullptr, i, i));
            break;
        case kSpecialCommand:
            records.push_back(MakeRecord(ES2CObjectKind::SpecialCommand, nullptr, i, i));
            break;
        default:
            break;
        }
    }
}

void CStitch2CanQh4::AddUnclassified(int first, int last, const tFill* fill, const std::vector<tStitch>* stitches,
                                     S2CObjects& records)
{
    const size_t before = records.size();
    if (stitches && first <= last && first >= 0 && size_t(last) < stitches->size()) {
        // The first stitch makes no record of its own: at most the move onto it.
        const PointI start = (*stitches)[size_t(first)].position;
        if (!(start == needle)) {
            InsertDivivirionStitch(fill, needle, start, first, true, records);
            needle = start;
        }
        for (int i = first + 1; i <= last; ++i)
            records.push_back(MakeRecord(ES2CObjectKind::Object,
                                     std::make_shared<ShapeListObjects::SNormalStitch>(
                                         (*stitches)[size_t(i - 1)].position, (*stitches)[size_t(i)].position,
                                         singleStitchLength),
                                     i - 1, i));
        needle = (*stitches)[size_t(last)].position;
    }
    // Scans from the first record added here, though a merge may still extend a running line that
    // stands just before it.
    FindMoreObjects(before, records);
}

bool CStitch2CanQh4::FindMoreObjects(size_t start, S2CObjects& records)
{
    bool merged = false;
    size_t i = start;
    const auto isSingle = [&](size_t k) {
        return records[k].object && records[k].object->ObjectName() == ObjectTypes::NormalStitch;
    };
    while (i < records.size()) {
        size_t k = i;
        while (k < records.size() && records[k].object && !isSingle(k))
            ++k;
        if (k >= records.size())
            return merged;
        if (!records[k].object)
            return false;
        // A run of n single stitches gives n + 1 points, so point j is the start of record k + j.
        // The merges use this to get from points to records.
        std::vector<PointI> points;
        if (const PointI* p = records[k].object->GetFirstPoint(nullptr))
            points.push_back(*p);
        size_t end = k;
        for (; end < records.size() && isSingle(end); ++end)
            if (const PointI* p = records[end].object->GetLastPoint(nullptr))
                points.push_back(*p);
        // The first merge that succeeds ends the chain. Running lines come last because they go by
        // stitch length alone, which a double or triple line can satisfy as well.
        if (points.size() >= 3 &&
            (MergeAsDoubleStitchObject(k, points, records) || MergeAsTripleStitchObject(k, points, records) ||
             MergeAsRunningStitchObject(k, points, records))) {
            merged = true;
            // Looks at the same place again, since a merge may leave single stitches around the
            // new line. Each merge lowers their number, so this comes to an end.
            i = k;
            continue;
        }
        i = end;
    }
    return merged;
}

void TransformPointsByMatrix(S2CObjects& records, const Maths::CMatrix3x3& matrix)
{
    // Only the top two rows are read, with the third column as the shift, so the matrix must be
    // affine.
    const auto& m = matrix.m;
    for (S2CObject& record : records) {
        if (!record.object)
            continue;
        record.object->EnumPointData(
            [&](const std::string&, ShapeListObjects::EnumData& data, const MyObject*) {
                if (!data.points || data.count == 0)
                    return false;
                for (uint32_t i = 0; i < data.count; ++i) {
                    PointI& p = data.points[i];
                    const float x = float(p.x), y = float(p.y);
                    const float nx = m[0][0] * x + m[0][1] * y + m[0][2];
                    const float ny = m[1][0] * x + m[1][1] * y + m[1][2];
                    p = {Maths::RoundHalfAwayFromZero(nx), Maths::RoundHalfAwayFromZero(ny)};
                }
                return true;
            },
            "", ShapeListObjects::EnumPointParameters{});
    }
}

} // namespace QorSoftware::StitchToCan
