// Thin running areas joined into the areas around them, and small specks painted into
// the fill that surrounds them, before the sewing order is built.
#include "Maths/OffsetPolygon.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/ScanLineFill.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"
#include "QuickDesign/ImageToStitches/StitchCreators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace QorSoftware {

namespace {

// The point list of a meeting band keeps room for this many points at first.
constexpr size_t kMeetingPointsReserve = 200;

// Smallest rectangle holding both. Right and bottom are exclusive, as Inside tests them, so a
// width is right - left with nothing added.
RectI Union(const RectI& a, const RectI& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool Inside(const RectI& r, PointI p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The area's bitmap, sized to r, from a byte buffer over r.
std::unique_ptr<Graphics::BWMap> BitmapFrom(const std::vector<uint8_t>& buffer, int w, int h)
{
    // The buffer is read row by row, w bytes to a row, and a non-zero byte sets its pixel. Zero
    // bytes are not written, so those pixels keep the state a new bitmap starts with.
    auto bitmap = std::make_unique<Graphics::BWMap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (buffer[size_t(y) * size_t(w) + size_t(x)])
                bitmap->SetPixel(x, y);
    return bitmap;
}

// The three points are local to the bitmap, so they shift by the old offset less the new one and
// keep naming the same picture pixels. Moving the offset from (10, 10) to (4, 7) gives d = (6, 3):
// a start at (2, 2) becomes (8, 5), picture pixel (14, 12) minus nothing but the offset change.
// The bitmap is not touched, so the caller has to supply one drawn for the new origin.
void MoveOrigin(CImageArea& area, PointI origin)
{
    const PointI d{area.offset.x - origin.x, area.offset.y - origin.y};
    area.offset = origin;
    for (PointI* p : {&area.startPixel, &area.stitchStart, &area.stitchEnd})
        *p = {p->x + d.x, p->y + d.y};
}

// Clears the 4-connected region of the first set byte; false when another one remains.
bool SingleRegion(std::vector<uint8_t>& buffer, int w, int h)
{
    // The search looks for the value 1 exactly, so the buffer must hold 0 and 1. A buffer without
    // set bytes counts as a single region.
    const auto first = std::find(buffer.begin(), buffer.end(), uint8_t(1));
    if (first == buffer.end())
        return true;
    const size_t start = size_t(first - buffer.begin());
    std::vector<PointI> stack{{int(start % size_t(w)), int(start / size_t(w))}};
    const auto at = [&](int x, int y) -> uint8_t& { return buffer[size_t(y) * size_t(w) + size_t(x)]; };
    while (!stack.empty()) {
        const PointI p = stack.back();
        stack.pop_back();
        // A seed may lie in a run that another seed has cleared since it was pushed; such a seed
        // is dropped here.
        if (at(p.x, p.y) == 0)
            continue;
        // The seed is widened to its whole run in the row, and the run is cleared before the rows
        // above and below are looked at, so the fill cannot come back to it.
        int left = p.x, right = p.x;
        while (left > 0 && at(left - 1, p.y))
            --left;
        while (right + 1 < w && at(right + 1, p.y))
            ++right;
        for (int x = left; x <= right; ++x)
            at(x, p.y) = 0;
        for (int y : {p.y - 1, p.y + 1}) {
            if (y < 0 || y >= h)
                continue;
            // One seed is pushed for each stretch of set pixels under the run. The range stops at
            // left and right without a diagonal step, which is what makes the region 4-connected:
            // two pixels meeting at a corner are separate regions.
            for (int x = left; x <= right; ++x)
                if (at(x, y) && (x == left || !at(x - 1, y)))
                    stack.push_back({x, y});
        }
    }
    return std::find(buffer.begin(), buffer.end(), uint8_t(1)) == buffer.end();
}

} // namespace

// An area without a creator reports None, so callers can compare types without testing the pointer
// first.
int COrderStitchObjects::TypeOfArea(const CImageArea& area) const
{
    return area.creator ? int(area.creator->GetType()) : int(CImageToCanConverter::None);
}

// Rebuilds the fill's data after its bitmap has changed. Areas whose creator is not a fill are
// left as they are, so callers may pass any area. The border is traced from startPixel on the new
// bitmap, and the tracer is handed to the creator last, once setup and angle are done.
void COrderStitchObjects::RegenerateFillAreaData(CImageArea& area) const
{
    auto* fill = dynamic_cast<StitchCreatorClasses::CFillCreator*>(area.creator.get());
    if (fill == nullptr)
        return;
    auto tracer = CImageToStitches::RunBorderTrace(area, area.startPixel);
    fill->SetupFromBitmap(area);
    fill->SetAngle(0);
    // An area whose thread the list does not hold keeps angle 0.
    if (area.colourIndex < colours->size())
        fill->SetFillAngleFromColour((*colours)[area.colourIndex].colours[0]);
    // The sewing points chosen for the old shape no longer apply, so both go back to the start
    // pixel.
    area.stitchStart = area.startPixel;
    area.stitchEnd = area.startPixel;
    fill->SetBorderTracer(std::move(tracer));
}

// Draws both areas into one buffer over their common rectangle and gives the target the result.
// The source keeps its own bitmap and stays a separate area.
void COrderStitchObjects::JoinImageArea(CImageArea& target, const CImageArea& source)
{
    const RectI u = Union(AreaRect(target), AreaRect(source));
    const int w = u.right - u.left, h = u.bottom - u.top;
    if (w <= 0 || h <= 0)
        return;
    std::vector<uint8_t> buffer(size_t(w) * size_t(h), 0);
    // Each bitmap pixel goes to its picture position less the corner of u: with an offset of 12, x
    // = 3 and u.left = 10, it lands in column 5. An area without a bitmap adds no pixels.
    for (const CImageArea* area : std::array<const CImageArea*, 2>{&target, &source}) {
        if (!area->bitmap)
            continue;
        const SizeI size = area->bitmap->GetSize();
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (area->bitmap->GetPixelUnchecked(x, y))
                    buffer[size_t(area->offset.y + y - u.top) * size_t(w) + size_t(area->offset.x + x - u.left)] = 1;
    }
    target.bitmap = BitmapFrom(buffer, w, h);
    MoveOrigin(target, {u.left, u.top});
    // Adding the counts is exact as long as the two areas share no pixel, since a shared one would
    // be counted twice.
    target.pixelCount += source.pixelCount;
}

// Handles each running area by what surrounds it: a lone fill takes in the line's pixels, while
// several neighbours of one colour are combined across the line. The running area itself is not
// put on the delete list here. Returns true when areas were removed; positions have then shifted,
// and the caller must rebuild the map and the matrix.
bool COrderStitchObjects::JoinAreasAroundRunningObject(const uint8_t* matrix)
{
    const int n = int(areas->size());
    IndexList deleteList, regenerateList;
    for (int e = 0; e < n; ++e) {
        if (TypeOf(e) != CImageToCanConverter::Running)
            continue;
        std::vector<int> neighbours;
        for (int i = 0; i < n; ++i) {
            const int t = TypeOf(i);
            if (i != e && Connected(matrix, e, i) &&
                (t == CImageToCanConverter::Border || t == CImageToCanConverter::Fill ||
                 t == CImageToCanConverter::Satin))
                neighbours.push_back(i);
        }
        if (neighbours.empty())
            continue;
        // With one fill as the sole neighbour, the line's pixels become part of that fill. A sole
        // border or satin goes on to the loop below, where a group of one is passed over.
        if (neighbours.size() == 1 && TypeOf(neighbours[0]) == CImageToCanConverter::Fill) {
            JoinImageArea(*(*areas)[size_t(neighbours[0])], *(*areas)[size_t(e)]);
            regenerateList.Add(neighbours[0]);
            continue;
        }
        // Neighbours are gathered in list order, so equal colours stand together only if the list
        // is sorted by colour. Colours 3, 3, 5, 7, 7 give groups of two, one and two, and the
        // single 5 is skipped.
        for (size_t first = 0; first < neighbours.size();) {
            size_t end = first + 1;
            const uint32_t colour = (*areas)[size_t(neighbours[first])]->colourIndex;
            while (end < neighbours.size() && (*areas)[size_t(neighbours[end])]->colourIndex == colour)
                ++end;
            if (end - first >= 2) {
                IndexList deleted, regenerated;
                MultiShapeCombine(neighbours.data() + first, int(end - first), e, deleted, regenerated);
                deleteList.Append(deleted);
                regenerateList.Append(regenerated);
            }
            first = end;
        }
    }
    // Regeneration comes before the removal below because the stored positions refer to the list
    // while it is still complete.
    for (int position : regenerateList)
        RegenerateFillAreaData(*(*areas)[size_t(position)]);
    // An area absorbed twice is removed once.
    std::vector<int> doomed(deleteList.begin(), deleteList.end());
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    // Removal runs from the highest position down, so the lower ones stay valid. With 2 and 5 to
    // remove, 5 goes first and 2 still names the same area.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        CImageArea& area = *(*areas)[size_t(*it)];
        area.bitmap.reset();
        area.creator.reset();
        areas->erase(areas->begin() + *it);
    }
    return !doomed.empty();
}

// Lets each position in turn absorb the later ones it meets across the running line. Both output
// lists are emptied first, so the caller passes fresh lists and appends them to its own.
void COrderStitchObjects::MultiShapeCombine(const int* positions, int count, int running, IndexList& deleteList,
                                            IndexList& regenerateList)
{
    // The meeting distance in whole pixels: at 0.1 mm per pixel, 1.5 mm becomes 15.
    const int tolerance = int(std::lround(kMeetingDistance / mmPerPixelX));
    deleteList.RemoveAll();
    regenerateList.RemoveAll();
    std::vector<int> work(positions, positions + count);
    CArray_MFC<PointI> points;
    IndexList touching;
    for (int i = 0; i < count - 1; ++i) {
        ExpandOutlineForMeetingShapes(work[size_t(i)], work.data() + i + 1, count - 1 - i, running, tolerance, points,
                                      touching);
        if (touching.IsEmpty() || !CombineShapes(work[size_t(i)], touching, points))
            continue;
        deleteList.Append(touching);
        regenerateList.Add(work[size_t(i)]);
        // Absorbed positions leave the work list so that they are neither grown nor offered as
        // candidates again. Going backwards keeps j valid after an erase. With {4, 6, 9} and 6
        // absorbed by 4, the list becomes {4, 9}.
        for (int j = count - 1; j > i; --j)
            if (std::find(deleteList.begin(), deleteList.end(), work[size_t(j)]) != deleteList.end()) {
                work.erase(work.begin() + j);
                --count;
            }
    }
}

// Grows the outline of one area by the tolerance and collects the candidates that the grown
// outline lands on and that can be reached across the running line. It then gathers the running
// line's pixels that bridge the gap. Both outputs are emptied first and stay empty when there is
// no outline or no candidate.
void COrderStitchObjects::ExpandOutlineForMeetingShapes(int position, const int* candidates, int count, int running,
                                                        int tolerance, CArray_MFC<PointI>& points,
                                                        IndexList& touching) const
{
    touching.RemoveAll();
    points.RemoveAll();
    points.Reserve(kMeetingPointsReserve);
    const CImageArea& a = *(*areas)[size_t(position)];
    std::vector<PointI> outline;
    GetOutlinePoints(a, outline);
    if (outline.empty() || count <= 0)
        return;
    // A mark of 1 is a candidate still open and 2 one already taken, which keeps a candidate from
    // entering touching twice.
    std::vector<uint8_t> marks(areas->size(), 0);
    for (int i = 0; i < count; ++i)
        marks[size_t(candidates[i])] = 1;
    Maths::OffsetGroups shapes;
    Maths::OffsetPolygon(Maths::OffsetShape{outline}, double(tolerance), Maths::JoinRound, shapes, true);
    Maths::FilterOutTinyOutlineOrHole(shapes, kLeastGrownPieceArea);

    std::vector<PointI> line;
    // Tests whether the straight line from p to the nearest outline point crosses nothing but the
    // running line, this area and candidate c. Pixels of a third area, or pixels outside the
    // picture (-1), end the test with false. Outline points are local, while p and the line are in
    // picture pixels.
    const auto reach = [&](PointI p, int c) {
        int best = 0;
        int64_t bestDistance = std::numeric_limits<int64_t>::max();
        const PointI local{p.x - a.offset.x, p.y - a.offset.y};
        for (size_t k = 0; k < outline.size(); ++k) {
            const int64_t dx = outline[k].x - local.x, dy = outline[k].y - local.y;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = int(k);
            }
        }
        const PointI q{outline[size_t(best)].x + a.offset.x, outline[size_t(best)].y + a.offset.y};
        line.resize(size_t(Maths::GetPointsInLineCount(p, q)));
        // The first resize makes room for the line, and the second trims it to the number of
        // points actually written.
        line.resize(size_t(Maths::GetPointsInLine(p, q, line.data())));
        for (const PointI& pixel : line) {
            const int m = AreaMapAt(pixel.x, pixel.y);
            if (m != running && m != position && m != c)
                return false;
        }
        return true;
    };
    for (const auto& shape : shapes) {
        for (const auto& ring : shape) {
            for (const PointI& local : ring) {
                if (int(touching.GetSize()) == count)
                    break;
                const PointI p{local.x + a.offset.x, local.y + a.offset.y};
                const int c = AreaMapAt(p.x, p.y);
                if (c < 0 || size_t(c) >= marks.size() || marks[size_t(c)] != 1 || !reach(p, c))
                    continue;
                touching.Add(c);
                marks[size_t(c)] = 2;
            }
        }
    }
    if (touching.IsEmpty())
        return;

    std::vector<RectI> boxes;
    for (int c : touching) {
        const RectI r = AreaRect(*(*areas)[size_t(c)]);
        // A box is widened by the tolerance on all sides. With a tolerance of 15, a box starting
        // at x = 100 admits running pixels from x = 85 on.
        boxes.push_back({r.left - tolerance, r.top - tolerance, r.right + tolerance, r.bottom + tolerance});
    }
    std::vector<PointI> ringPoints;
    std::vector<int32_t> counts;
    const auto addRing = [&](const std::vector<PointI>& ring) {
        ringPoints.insert(ringPoints.end(), ring.begin(), ring.end());
        counts.push_back(int32_t(ring.size()));
    };
    // The grown piece that contains the outline's first point goes in as the first ring. It is
    // erased from shapes so that the loop after this one does not add it again.
    for (size_t s = 0; s < shapes.size(); ++s)
        if (!shapes[s].empty() &&
            Maths::CheckPointInPolygon(shapes[s][0].data(), int(shapes[s][0].size()), outline.front())) {
            addRing(shapes[s][0]);
            shapes.erase(shapes.begin() + std::ptrdiff_t(s));
            break;
        }
    for (const auto& shape : shapes)
        if (!shape.empty())
            addRing(shape[0]);
    addRing(outline);
    std::vector<Maths::Sline> slines;
    Maths::GetScanLinesToFillPolygon(ringPoints, counts, slines, Maths::BridgeSinglePixelGaps, false);
    for (const Maths::Sline& s : slines)
        for (int x = s.startX; x <= s.endX; ++x) {
            const PointI p{x + a.offset.x, s.y + a.offset.y};
            // Pixels the map assigns to other areas, or to none, are left out, so the band is made
            // of the running line's pixels alone.
            if (AreaMapAt(p.x, p.y) != running)
                continue;
            if (std::any_of(boxes.begin(), boxes.end(), [&](const RectI& box) { return Inside(box, p); }))
                points.Add(p);
        }
}

// Builds the combined shape from the whole-area map, not from the areas' bitmaps, and accepts it
// only if it is one 4-connected region and the area is a fill. On success the area gets a new
// origin, count and bitmap, while its fill data still has to be regenerated by the caller.
bool COrderStitchObjects::CombineShapes(int position, const IndexList& touching, const CArray_MFC<PointI>& points)
{
    CImageArea& a = *(*areas)[size_t(position)];
    std::vector<uint8_t> marks(areas->size(), 0);
    RectI u = AreaRect(a);
    for (int c : touching) {
        marks[size_t(c)] = 1;
        u = Union(u, AreaRect(*(*areas)[size_t(c)]));
    }
    const int w = u.right - u.left, h = u.bottom - u.top;
    if (w <= 0 || h <= 0)
        return false;
    std::vector<uint8_t> buffer(size_t(w) * size_t(h), 0);
    // Map entries relabelled to a, kept to be put back when the combination fails.
    std::vector<std::pair<size_t, int32_t>> relabelled;
    const size_t mapWidth = size_t(totalRect.right - totalRect.left);
    uint32_t count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int m = AreaMapAt(u.left + x, u.top + y);
            uint8_t value = 0;
            if (m == position) {
                value = 1;
            } else if (m >= 0 && size_t(m) < marks.size() && marks[size_t(m)]) {
                value = 1;
                const size_t at = size_t(u.top + y - totalRect.top) * mapWidth + size_t(u.left + x - totalRect.left);
                relabelled.emplace_back(at, areaMap[at]);
                // Relabelling lets later lookups in the map see the absorbed pixels as belonging
                // to this area.
                areaMap[at] = position;
            }
            buffer[size_t(y) * size_t(w) + size_t(x)] = value;
            count += value;
        }
    // Band pixels carry the running area's label in the map, so the loop above has not counted
    // them. Those outside the common rectangle are dropped, and the map keeps its label for the
    // rest.
    for (const PointI& p : points)
        if (Inside(u, p)) {
            buffer[size_t(p.y - u.top) * size_t(w) + size_t(p.x - u.left)] = 1;
            ++count;
        }
    // SingleRegion clears what it visits, so it works on a copy and the buffer remains for the
    // bitmap.
    std::vector<uint8_t> region = buffer;
    if (!SingleRegion(region, w, h) || TypeOf(position) != CImageToCanConverter::Fill) {
        for (const auto& [at, entry] : relabelled)
            areaMap[at] = entry;
        return false;
    }
    MoveOrigin(a, {u.left, u.top});
    a.pixelCount = count;
    a.bitmap = BitmapFrom(buffer, w, h);
    return true;
}

// Paints a speck into the fill when that fill is the one area it touches. The speck stays in the
// list, so positions and matrix remain valid.
void COrderStitchObjects::FillSmallHolesInFillObjects(const double& limit, const uint8_t* matrix)
{
    const int n = int(areas->size());
    for (int i = 0; i < n; ++i) {
        CImageArea& speck = *(*areas)[size_t(i)];
        // The size is the pixel count times the area of a pixel. At 0.1 mm per pixel and a limit
        // of 4, a speck of 300 pixels (3 mm²) passes and one of 500 (5 mm²) does not.
        if (mmPerPixelX * mmPerPixelY * speck.pixelCount > limit || TypeOf(i) == CImageToCanConverter::Running)
            continue;
        int only = -1;
        int connected = 0;
        for (int e = 0; e < n; ++e)
            if (e != i && Connected(matrix, i, e)) {
                only = e;
                ++connected;
            }
        if (connected != 1 || TypeOf(only) != CImageToCanConverter::Fill)
            continue;
        CImageArea& fill = *(*areas)[size_t(only)];
        // The copy below uses the same x and y in both bitmaps, which is right only when they
        // share their origin.
        if (!(fill.offset == speck.offset) || !speck.bitmap || !fill.bitmap)
            continue;
        const SizeI size = speck.bitmap->GetSize();
        const SizeI fillSize = fill.bitmap->GetSize();
        for (int y = 0; y < std::min(size.height, fillSize.height); ++y)
            for (int x = 0; x < std::min(size.width, fillSize.width); ++x)
                if (speck.bitmap->GetPixelUnchecked(x, y))
                    fill.bitmap->SetPixel(x, y);
        RegenerateFillAreaData(fill);
    }
}

// True when enough consecutive rows hold a run longer than limit. With limit 3, a run needs 4
// pixels, and the first such row must be followed by 5 more, 6 in all. Runs in neighbouring rows
// need not overlap. The bitmap is read as rows of size.width values without padding.
bool COrderStitchObjects::FastTestFillType(const bool* bitmap, SizeI size, double limit)
{
    int sequenceRow = -1;
    int extensions = 0;
    for (int y = 0; y < size.height; ++y) {
        const bool* row = bitmap + size_t(y) * size_t(size.width);
        for (int x = 0; x < size.width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < size.width && row[x])
                ++x;
            const int length = x - start;
            // A lone pixel at the row's end is no run.
            if (length == 1 && start == size.width - 1)
                continue;
            if (length <= limit)
                continue;
            if (sequenceRow < 0) {
                sequenceRow = y;
                extensions = 0;
            } else if (y == sequenceRow + 1) {
                sequenceRow = y;
                if (++extensions > limit + 1)
                    return true;
            } else if (y != sequenceRow) {
                // Reached when at least one row without a long run lies between. This run just
                // ends the old sequence, and the next long run starts a new one.
                sequenceRow = -1;
            }
        }
    }
    return false;
}

} // namespace QorSoftware
