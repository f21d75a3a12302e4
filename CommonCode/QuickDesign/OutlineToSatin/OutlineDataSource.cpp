/*
 * Turns a picture or a set of traced borders into outline sets, each one outer outline followed by
 * its holes. A picture becomes a mask of one colour, which is traced; the borders then go through
 * PrepareBorders, which strips closing points and repairs outlines that touch themselves, and the
 * result is stored shifted by the caller's offset. A repair enlarges all coordinates and records
 * that in m_coordMultiplier, so readers of the sets must divide by it. CreateFromImage first drops
 * the earlier sets, while CreateFromOutlines adds to them.
 */
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"

#include "Graphics/ColourMap32bit.h"
#include "Maths/MathsFns.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace QorSoftware {

namespace {

// Serves both as the colour to trace when no seed lies inside the picture and as the paint that
// takes hole borders out of a seed colour other than itself.
constexpr uint32_t kNoColour = 0xFFFFFFFFu;
constexpr double kHoleBorderThickness = 3.0;

// Compares neighbours in the list only, so a last point equal to the first stays.
void RemoveConsecutiveRepeats(std::vector<PointI>& points)
{
    points.erase(std::unique(points.begin(), points.end()), points.end());
}


} // namespace

void CImageDataSource::CImageIDS::AddParentOutline(const PointI* points, size_t count)
{
    // The outer outline always sits in slot 0, and a second call replaces it. Add it before any
    // child, since a child added to an empty set would take that slot and be overwritten.
    if (m_outlines.empty())
        m_outlines.emplace_back();
    m_outlines.front().assign(points, points + count);
}

void CImageDataSource::CImageIDS::AddChildOutline(const PointI* points, size_t count)
{
    m_outlines.emplace_back(points, points + count);
}

// The offset must be in the same units as the stored points, so the caller multiplies it
// beforehand.
void CImageDataSource::CImageIDS::OffsetCoordinates(const PointI& offset)
{
    for (auto& outline : m_outlines)
        for (auto& p : outline) {
            p.x += offset.x;
            p.y += offset.y;
        }
}

size_t CImageDataSource::CImageIDS::GetNumberOfInnerOutlines() const { return m_outlines.size() - 1; }

void SampleOutlinePoints(const PointI* points, size_t count, size_t step, std::vector<PointI>& out)
{
    if (!points || count == 0)
        return;
    step = std::max<size_t>(step, 1);
    const size_t n = count;
    // With 10 points and step 3 this gives 3 + 1 + 1 = 5 samples, at indices 0, 2, 4, 6 and 9. The
    // extra one for larger steps makes m at least 2, so that the last point is reached.
    const size_t m = n / step + (n % step != 0 ? 1 : 0) + (step > 1 ? 1 : 0);
    if (out.capacity() < out.size() + m)
        out.reserve(out.size() + m);
    // Lives for this call alone, so points already in out are not compared. It also absorbs a
    // single point sampled twice: n = 1 with step 3 gives m = 2, both at index 0.
    std::set<PointI, CommonTypes::LessXY> seen;
    for (size_t j = 0; j < m; ++j) {
        // A wide product: j * (n - 1) can pass 64 bits for a huge outline.
        const size_t index = m > 1 ? size_t((unsigned __int128)j * (n - 1) / (m - 1)) : 0;
        if (seen.insert(points[index]).second)
            out.push_back(points[index]);
    }
}

void CImageDataSource::CImageIDS::GetOutlinePixels(size_t outline, size_t step, std::vector<PointI>& out) const
{
    // A zero step yields nothing here, whereas SampleOutlinePoints itself would read it as 1.
    if (outline >= m_outlines.size() || step == 0)
        return;
    SampleOutlinePoints(m_outlines[outline].data(), m_outlines[outline].size(), step, out);
}

bool CImageDataSource::CreateFromImage(Graphics::CColourMap32bit* image, const CommonTypes::SizeI& offset,
                                       bool thickenHoleBorders, const PointI* seed)
{
    // Runs before the null check, so a failed call also leaves no sets behind. It invalidates the
    // pointers that GetOutlines gave out.
    CleanUpIDS();
    if (image == nullptr)
        return false;
    const CommonTypes::SizeI size = image->GetSize();
    const uint32_t* pixels = image->GetData();
    uint32_t colour = kNoColour;
    if (seed && seed->x >= 0 && seed->y >= 0 && seed->x < size.width && seed->y < size.height)
        colour = pixels[size_t(seed->y) * size_t(size.width) + size_t(seed->x)];
    const size_t count = size_t(size.width) * size_t(size.height);
    std::vector<int32_t> mask(count);
    for (size_t i = 0; i < count; ++i)
        mask[i] = pixels[i] == colour ? 1 : 0;

    Maths::CBorderTracer tracer;
    tracer.m_size = size;
    tracer.m_image = mask.data();
    tracer.m_minimumHoleLength = kMinimumHoleLength;
    // Keeps the full border rather than a reduced one, as the touch test and the repair work point
    // by point.
    tracer.m_reduceToControlPoints = false;
    tracer.m_markAllPointsAsCorners = false;
    if (seed)
        tracer.m_seedPoint = new PointI(*seed);
    tracer.CreateBorderPoints();
    if (!thickenHoleBorders)
        return CreateFromOutlines(&tracer, offset);

    // Hole borders are drawn on a copy, so the caller's picture stays as it was. The copy is then
    // traced afresh with thickening off, which ends the recursion after one level.
    auto copy = std::make_unique<Graphics::CColourMap32bit>(uint32_t(size.width), uint32_t(size.height));
    copy->SetData(pixels, uint32_t(size.width), uint32_t(size.height));
    copy->premultiplied = image->premultiplied;
    // The loop joins successive points and adds no segment from the last back to the first.
    if (tracer.GetBorderPoints() && tracer.GetFirstHole())
        for (auto* hole = tracer.GetNextHole(); hole; hole = tracer.GetNextHole())
            for (int i = 0; i + 1 < hole->numPoints; ++i)
                copy->DrawThickenedLine(kNoColour, hole->points[i].x, hole->points[i].y, hole->points[i + 1].x,
                                        hole->points[i + 1].y, kHoleBorderThickness);
    return CreateFromImage(copy.get(), offset, false, seed);
}

bool CImageDataSource::CreateFromOutlines(Maths::CBorderTracer* tracer, const CommonTypes::SizeI& offset)
{
    if (tracer == nullptr)
        return true;
    Maths::CBorderTracer::BorderInfo* outer = tracer->GetBorderPoints();
    if (outer == nullptr)
        return false;
    // The tracer hands out one record that each call overwrites: keep copies.
    std::vector<Maths::CBorderTracer::BorderInfo> copies{*outer};
    if (tracer->GetFirstHole())
        for (auto* hole = tracer->GetNextHole(); hole; hole = tracer->GetNextHole())
            copies.push_back(*hole);
    // Addresses are taken only after copies has stopped growing, because a reallocation would
    // leave them dangling.
    std::vector<Maths::CBorderTracer::BorderInfo*> borders;
    for (auto& b : copies)
        borders.push_back(&b);
    return CreateFromOutlines(borders.data(), int(borders.size()), offset);
}

bool CImageDataSource::CreateFromOutlines(Maths::CBorderTracer::BorderInfo** borders, int count,
                                          const CommonTypes::SizeI& offset)
{
    // Succeeds without adding a set, so a caller must still check that GetOutlines returned
    // something.
    if (borders == nullptr)
        return true;
    std::vector<std::vector<PointI>> outlines;
    PrepareBorders(outlines, borders, count);
    auto set = std::make_unique<CImageIDS>();
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (i == 0)
            set->AddParentOutline(outlines[i].data(), outlines[i].size());
        else
            set->AddChildOutline(outlines[i].data(), outlines[i].size());
    }
    // Must follow PrepareBorders, which may raise the multiplier. With multiplier 5, x = 3 and
    // offset 10 become 15 + 50 = 65, and 65 / 5 is the expected 13.
    set->OffsetCoordinates(PointI{m_coordMultiplier * offset.width, m_coordMultiplier * offset.height});
    m_outlineSets.push_back(std::move(set));
    return true;
}

// The pointers stay owned by this object and last until CleanUpIDS or its destruction.
void CImageDataSource::GetOutlines(std::vector<const IOutlineDataSource*>& out) const
{
    out.clear();
    for (const auto& set : m_outlineSets)
        out.push_back(set.get());
}

void CImageDataSource::CleanUpIDS() { m_outlineSets.clear(); }

// Expects out to be empty on entry, since touches is indexed in step with it. A null or empty
// border still adds an empty outline, so the first entry remains the outer one.
void CImageDataSource::PrepareBorders(std::vector<std::vector<PointI>>& out, Maths::CBorderTracer::BorderInfo** borders,
                                      int count)
{
    std::vector<bool> touches;
    for (int b = 0; b < count; ++b) {
        const auto* border = borders[b];
        std::vector<PointI> outline;
        if (border && border->points && border->numPoints > 0)
            outline.assign(border->points, border->points + border->numPoints);
        // A closing point that repeats the first would otherwise count as a self-touch in every
        // closed outline.
        while (outline.size() > 1 && outline.back() == outline.front())
            outline.pop_back();
        touches.push_back(TestForDuplicatePoints(outline));
        out.push_back(std::move(outline));
    }
    if (std::find(touches.begin(), touches.end(), true) == touches.end())
        return;
    m_coordMultiplier = kRepairMultiplier;
    // One touching outline scales them all, because the outer outline and its holes must share one
    // coordinate system.
    for (auto& outline : out)
        for (auto& p : outline)
            p = ScalePoint(p, kRepairMultiplier);
    for (size_t i = 0; i < out.size(); ++i) {
        if (!touches[i])
            continue;
        auto& outline = out[i];
        // Spurs go first, as they may be the only cause of the repeated points; only if repeats
        // remain are the points shifted.
        RemovePixelsInBlindAlley(outline);
        RemoveConsecutiveRepeats(outline);
        if (!TestForDuplicatePoints(outline))
            continue;
        // Tries one side, then the other, and keeps the first result that neither crosses itself
        // nor repeats a point. If both fail, the outline stays scaled but unshifted.
        for (const bool inwards : {false, true}) {
            std::vector<PointI> copy = outline;
            FastExpandPolygon(copy, inwards);
            if (!MathsFns::IsPolygonSelfIntersecting(copy.data(), int(copy.size())) && !TestForDuplicatePoints(copy)) {
                outline = std::move(copy);
                break;
            }
        }
    }
}

PointI CImageDataSource::ScalePoint(PointI point, int factor) { return PointI{point.x * factor, point.y * factor}; }

// Moves each point about one unit at right angles to the line between its neighbours. For
// neighbours (0,0) and (10,0) y changes by 1; for a diagonal, 0.707 rounds to 1 on both axes. The
// sign of the area picks the side, so the flag means the same for either winding.
void CImageDataSource::FastExpandPolygon(std::vector<PointI>& polygon, bool inwards)
{
    const size_t n = polygon.size();
    if (n == 0)
        return;
    const bool positive = Maths::AreaOfPolygon(polygon.data(), unsigned(n), false) > 0;
    // Neighbours are read from the unmoved points, so one shift does not bend the direction of the
    // next.
    const std::vector<PointI> before = polygon;
    for (size_t i = 0; i < n; ++i) {
        const PointI& next = before[(i + 1) % n];
        const PointI& prev = before[(i + n - 1) % n];
        const double dx = double(next.x - prev.x);
        const double dy = double(next.y - prev.y);
        // Equal neighbours give no direction, and dividing by the zero length must be avoided.
        if (dx == 0 && dy == 0)
            continue;
        const double length = std::hypot(dx, dy);
        if (inwards == positive) {
            polygon[i].x += Maths::RoundHalfAwayFromZero(-dy / length);
            polygon[i].y += Maths::RoundHalfAwayFromZero(dx / length);
        } else {
            polygon[i].x += Maths::RoundHalfAwayFromZero(dy / length);
            polygon[i].y += Maths::RoundHalfAwayFromZero(-dx / length);
        }
    }
    RemoveConsecutiveRepeats(polygon);
}

// Cuts out stretches that go out and come back the same way. For A B C B A D, the second B drops
// C, the second A drops B, and A D remains.
void CImageDataSource::RemovePixelsInBlindAlley(std::vector<PointI>& outline)
{
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass starts near the middle of the list, so a spur lying across the old start
        // is also found. The outline may therefore begin at a different point afterwards.
        if (pass == 1 && !outline.empty())
            std::rotate(outline.begin(), outline.begin() + std::ptrdiff_t((outline.size() - 1) / 2), outline.end());
        std::vector<PointI> kept;
        kept.reserve(outline.size());
        for (const PointI& p : outline) {
            if (kept.size() >= 2 && p == kept[kept.size() - 2])
                kept.pop_back();
            else
                kept.push_back(p);
        }
        outline = std::move(kept);
    }
}

bool CImageDataSource::TestForDuplicatePoints(const std::vector<PointI>& outline)
{
    // Sorting a copy brings equal points together wherever they occur, and leaves the outline's
    // own order alone.
    std::vector<PointI> sorted = outline;
    std::sort(sorted.begin(), sorted.end(), CommonTypes::LessXY());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// True for a right-angled corner made of two single-pixel steps, such as (0,0), (1,0), (1,1).
// Straight runs and diagonal steps give false.
bool CImageDataSource::IsBadPixelArrangement(const PointI& a, const PointI& b, const PointI& c) const
{
    const bool horizontalAB = std::abs(b.x - a.x) == 1 && b.y == a.y;
    const bool verticalAB = b.x == a.x && std::abs(b.y - a.y) == 1;
    const bool horizontalBC = std::abs(c.x - b.x) == 1 && c.y == b.y;
    const bool verticalBC = c.x == b.x && std::abs(c.y - b.y) == 1;
    return (horizontalAB && verticalBC) || (verticalAB && horizontalBC);
}

} // namespace QorSoftware
