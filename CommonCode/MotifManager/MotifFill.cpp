/*
 * Lays alternating rows of two motifs over an area and cuts them into the stretches that lie
 * inside the outline and outside its holes. The outline is stored first and the holes behind it;
 * GetMotifCanvas then turns the outline's bounding box and the two makers into one zigzag polyline
 * with row indices. GetStitchSections walks that polyline pixel by pixel and fills the sections
 * list. CreateMotifZadurUvoduz swaps the stored shape for a rectangle and hands back the canvas
 * uncut. Outline and makers are shared members, so they must be set before a canvas is requested.
 */
#include "MotifManager/MotifFill.h"

#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "MotifManager/MotifInterface.h"

#include <algorithm>
#include <cmath>

namespace MotifRun {

namespace {

constexpr std::size_t kCanvasReserve = 1000;
constexpr std::size_t kRowIndexReserve = 100;

// Null or empty input gives an empty list, not a null pointer, so the entry still holds its place
// beside its outline.
std::unique_ptr<std::vector<int>> CopyCorners(const int* corners, int count)
{
    auto list = std::make_unique<std::vector<int>>();
    if (corners && count > 0)
        list->assign(corners, corners + count);
    return list;
}

std::unique_ptr<std::vector<PointI>> CopyPoints(const PointI* points, int count)
{
    auto list = std::make_unique<std::vector<PointI>>();
    if (points && count > 0)
        list->assign(points, points + count);
    return list;
}

RectI Bounds(const std::vector<PointI>& points)
{
    return QorSoftware::Maths::GetBoundingRectangle(points.data(), int(points.size()));
}

} // namespace

// Drops the shape and everything cut from it; steps, gaps, makers and resultPoints survive.
void CMotifFill::CleanUp()
{
    outlines.clear();
    cornerIndices.clear();
    sections.clear();
    outlineRegion = {};
    holeRegions.clear();
}

// Must come before the holes, because it clears them along with the old outline.
void CMotifFill::SetOutlinePoints(const PointI* points, int count, const int* corners, int cornerCount)
{
    CleanUp();
    AddHolePoints(points, count, corners, cornerCount);
}

void CMotifFill::AddHolePoints(const PointI* points, int count, const int* corners, int cornerCount)
{
    // Both lists grow together, so cornerIndices[k] belongs to outlines[k]. On an empty object the
    // points added here become the outer outline.
    outlines.push_back(CopyPoints(points, count));
    cornerIndices.push_back(CopyCorners(corners, cornerCount));
}

RectI CMotifFill::GetBoundingRect(const std::vector<std::unique_ptr<std::vector<PointI>>>& list)
{
    if (list.empty() || !list[0] || list[0]->size() <= 2)
        return {0, 0, 0, 0};
    return Bounds(*list[0]);
}

// Repeats that are not neighbours stay: A A B A becomes A B A.
void CMotifFill::RemoveAdjacentDuplicatePts(std::vector<PointI>& points)
{
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

// Overwrites the maker's spacing and points. One maker may serve both motifs, so the stitched row
// must be in output before the next call.
void CMotifFill::MakeRowTemplate(CMotifRunMaker& maker, std::vector<PointI>& output, int length, int spacing)
{
    maker.spacing = spacing;
    maker.ProcessHorizontalLine(0, length, 0);
    RunningStitch(maker.points.data(), maker.pointTypes.data(), int(maker.points.size()), stitchLength, output, true);
}

void CMotifFill::GetMotifPoint(CMotifRunMaker* maker, std::vector<PointI>& output, int length, int& left, int spacing)
{
    if (!maker)
        return;
    MakeRowTemplate(*maker, output, length, spacing);
    left = Bounds(output).left;
}

// Restitches the points left by the maker's last run with another stitch length, so a row must
// have been run before.
void CMotifFill::RipOutRunningStitchPoints(CMotifRunMaker* maker, std::vector<PointI>& output, int length)
{
    if (!maker)
        return;
    RunningStitch(maker->points.data(), maker->pointTypes.data(), int(maker->points.size()), length, output, true);
}

// Every failure returns before canvas and rowIndices are touched, so the caller's old contents
// remain.
bool CMotifFill::GetMotifCanvas(std::vector<PointI>& canvas, std::vector<int>& rowIndices)
{
    if (rowStepToMotif1 == 0 && rowStepToMotif2 == 0)
        return false;
    if (outlines.empty() || !outlines[0] || outlines[0]->size() < 3 || !maker1 || !maker2)
        return false;
    const RectI box = Bounds(*outlines[0]);
    if (!(box.right > box.left && box.bottom > box.top))
        return false;
    // Rows need a positive period; with negative steps nothing can be laid.
    const int64_t period = int64_t(rowStepToMotif1) + rowStepToMotif2;
    if (period <= 0)
        return false;

    const int width1 = gap1 + maker1->GetMotifSize().width;
    const int width2 = gap2 + maker2->GetMotifSize().width;
    // Gaps of -100 % or less make the step 0 or negative: the row offset below is taken modulo it.
    const int step = std::max(1, std::max(width1, width2));
    // One extra step of length lets a row start up to a step left of the box and still reach its
    // right edge.
    const int len = (box.right - box.left) + step;

    std::vector<PointI> row1, row2;
    try {
        MakeRowTemplate(*maker1, row1, len, gap1);
        MakeRowTemplate(*maker2, row2, len, gap2);
    } catch (const CMotifRunMaker::ProcessGeneralException&) {
        return false;
    }
    const RectI b1 = Bounds(row1);
    const RectI b2 = Bounds(row2);

    const double height2 = 2.0 * double(box.bottom - box.top);
    // A period holds two rows, hence the doubled height. Height 400 with steps 80 and 80 gives 800
    // / 160 + 1 = 6 rows, at offsets 0 to 400.
    int64_t rows = int64_t(std::ceil(height2 / double(period))) + 1;
    // Puts the top of the first motif row on the top of the box.
    int64_t y0 = int64_t(box.top) - b1.top;
    // A second-motif row just above the first row would lie rowStepToMotif1 higher. If its bottom
    // still reaches into the box, laying starts one period earlier, with two more rows to make up
    // for it.
    if (int64_t(box.top) < y0 + b2.bottom - rowStepToMotif1) {
        y0 -= period;
        rows = int64_t(std::ceil(height2 / double(period))) + 3;
    }
    const int64_t pointCount = rows * int64_t((row1.size() + row2.size()) / 2 + 1);
    if (pointCount > kMaxCanvasPoints)
        return false;
    canvas.clear();
    canvas.reserve(kCanvasReserve + std::size_t(pointCount));
    rowIndices.clear();
    rowIndices.reserve(kRowIndexReserve);
    canvas.push_back({box.left, box.top});

    int64_t y = y0;
    for (int64_t r = 0; r < rows; ++r) {
        // Stores the index of the last point before the row: with five points in row 0 the entries
        // begin 0, 5.
        rowIndices.push_back(int(canvas.size()) - 1);
        // For a non-negative rowShift the offset lies between -step and -1. With step 100, shift
        // 30 and row 4, 120 % 100 - 100 gives -80.
        const int off = int((int64_t(rowShift) * r) % step) - step;
        if (r % 2 == 0) {
            if (r > 0)
                y += rowStepToMotif1;
            for (const PointI& p : row1)
                canvas.push_back({p.x - b1.left + box.left + off, int(p.y + y)});
        } else {
            y += rowStepToMotif2;
            // Odd rows run backwards, so the path continues from the end where the previous row
            // stopped.
            for (auto it = row2.rbegin(); it != row2.rend(); ++it)
                canvas.push_back({it->x - b2.left + box.left + off, int(it->y + y)});
        }
    }
    rowIndices.push_back(int(canvas.size()));
    return true;
}

// Replaces the stored outline and holes even when it fails; output changes only on success.
bool CMotifFill::CreateMotifZadurUvoduz(const RectI& area, std::vector<PointI>& output)
{
    const int d = (area.right - area.left) / kQuickFillWidthDivisor;
    const int l = area.left - d;
    const int r = area.right + d;
    const int t = area.top - kQuickFillMarginTop;
    const int b = area.bottom + kQuickFillMarginBottom;
    constexpr int s = kQuickFillTraceStep;

    CleanUp();
    std::vector<PointI> rect;
    int x = l;
    for (;; x += s) {
        rect.push_back({x, t});
        if (x >= r)
            break;
    }
    // The sides land on whole trace steps, at or beyond the margins. An area 60 wide from x = 0
    // has l = -10 and r = 70; the top stops at 70 and the right side stands at 78.
    const int xEdge = x;
    int y = t;
    for (; y < b; y += s)
        rect.push_back({xEdge + s, y});
    const int yEdge = y;
    for (int xx = xEdge + s; xx > l; xx -= s)
        rect.push_back({xx, yEdge});
    for (int yy = yEdge; yy > t; yy -= s)
        rect.push_back({l, yy});
    outlines.push_back(std::make_unique<std::vector<PointI>>(std::move(rect)));
    cornerIndices.push_back(std::make_unique<std::vector<int>>());

    std::vector<PointI> canvas;
    std::vector<int> rowIndices;
    if (!GetMotifCanvas(canvas, rowIndices))
        return false;
    output = std::move(canvas);
    return true;
}

// Tests the regions built by GetStitchSections, so later outline changes don't show until it runs
// again. Where holes overlap, the lowest index wins.
int CMotifFill::CheckPointOutsideShape(const PointI& p) const
{
    if (!outlineRegion.Contains(p.x, p.y))
        return 0;
    for (std::size_t k = 0; k < holeRegions.size(); ++k)
        if (holeRegions[k] && holeRegions[k]->Contains(p.x, p.y))
            return int(k) + 1;
    return -1;
}

// Tracks the state of each pixel and opens or closes a section where it changes to or from -1.
// States 0, -1, -1, 2 give one section from the second to the third pixel, with startBorder 0 and
// endBorder 2.
bool CMotifFill::GetStitchSections(const std::vector<PointI>& canvas, const std::vector<int>& rowIndices)
{
    if (outlines.empty() || canvas.empty())
        return false;
    sections.clear();
    if (!outlines[0] || outlines[0]->size() < 3)
        return false;
    outlineRegion = {};
    if (outlineRegion.CreatePolygonRgnWinding(outlines[0]->data(), int(outlines[0]->size())) != 1)
        return false;
    holeRegions.clear();
    for (std::size_t k = 1; k < outlines.size(); ++k) {
        auto region = std::make_unique<QorSoftware::Graphics::CRgn>();
        const auto& hole = *outlines[k];
        if (hole.size() < 3 || region->CreatePolygonRgnWinding(hole.data(), int(hole.size())) != 1)
            region.reset();
        // A null entry is stored too, which keeps holeRegions[k - 1] matched to outlines[k]; such
        // a hole cuts nothing.
        holeRegions.push_back(std::move(region));
    }

    std::unique_ptr<CStitchSection> open;
    auto close = [&](const PointI& end, int border, int row, bool keepSingle) {
        open->endPoint = end;
        open->endBorder = border;
        open->points.push_back(end);
        open->rowNumber = row;
        RemoveAdjacentDuplicatePts(open->points);
        // A section reduced to one point is dropped, except at the end of the canvas.
        if (keepSingle || open->points.size() > 1)
            sections.push_back(std::move(open));
        open.reset();
    };
    auto start = [&](const PointI& q, int border) {
        open = std::make_unique<CStitchSection>();
        open->points.push_back(q);
        open->startPoint = q;
        open->startBorder = border;
    };

    int state = CheckPointOutsideShape(canvas[0]);
    if (state == -1)
        start(canvas[0], 0);
    // Row indices end with the canvas size; a short list just keeps the row counter.
    auto rowIndex = [&](std::size_t r) { return r < rowIndices.size() ? rowIndices[r] : -1; };
    int row = 0;
    int boundary = rowIndex(1);
    std::vector<PointI> pixels;
    PointI previous = canvas[0];
    for (std::size_t i = 1; i < canvas.size(); ++i) {
        // Comes before the duplicate test below, so a repeated point at a row boundary still
        // advances the row counter.
        if (int(i) == boundary) {
            ++row;
            boundary = rowIndex(std::size_t(row) + 1);
        }
        if (canvas[i] == canvas[i - 1])
            continue;
        pixels.clear();
        QorSoftware::Maths::LineToPointsArray(&pixels, canvas[i - 1], canvas[i]);
        for (std::size_t j = 0; j < pixels.size(); ++j) {
            const PointI& q = pixels[j];
            const int s = CheckPointOutsideShape(q);
            if (s != state) {
                if (state == -1 && open)
                    close(previous, s, row, false);
                else if (s == -1)
                    start(q, state);
            } else if (s == -1 && j + 1 == pixels.size() && open) {
                // Inside the area just the canvas vertices are kept; the pixels between them serve
                // to find the borders.
                open->points.push_back(q);
            }
            state = s;
            // On leaving the area this is the last pixel inside, which becomes the section's end
            // point.
            previous = q;
        }
    }
    // The canvas can end inside the area, where no crossing closes the section; its end then
    // counts as on the outer outline.
    if (open)
        close(canvas.back(), 0, row, true);
    return !sections.empty();
}

} // namespace MotifRun
