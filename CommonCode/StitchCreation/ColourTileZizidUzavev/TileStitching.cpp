// The stitching side of the colour tiles: the objects of every tile, thread by thread
// along a short route, stitched by the shape list into a legacy stitch list.
#include "StitchCreation/ColourTileZizidUzavev/BlockEffects.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "StitchCreation/BmpStCreator.h"
#include "StitchFormats/ThreadChartColours.h"
#include "StitchList/ColourDataEx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace QorSoftware::StitchCreation {

using Maths::RoundHalfAwayFromZero;
using ShapeListObjects::CShapeList;

namespace {

namespace SLO = ShapeListObjects;

constexpr int kLockLength = 8;          // the lock runs 0.8 mm back along the jump
constexpr int kAreaOverhang = 5;        // a result may exceed the area by this much
constexpr uint32_t kTileTieType = 9;    // the tie at every tile end
constexpr int kNearestThreadTable = 3;  // thread chart of threads made from range colours
constexpr int32_t kCornerPoint = 1;     // point type of the satin rungs
constexpr int32_t kTileCompensation = 1;
constexpr uint32_t kTileFillPattern = 3;
constexpr uint32_t kOpaqueAlpha = 0xFF000000u;

// Widens to 64 bits before subtracting, so distant points do not overflow. Comparing squares
// orders distances without a square root.
int64_t SquaredDistance(PointI a, PointI b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The first of the equally nearest points.
size_t Nearest(const std::vector<PointI>& points, PointI to)
{
    // An empty list also gives 0, so the caller must rule that out before using the index.
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (SquaredDistance(points[i], to) < SquaredDistance(points[best], to))
            best = i;
    return best;
}

// The points in the given order of their indices; unchanged when one is missing.
void Reorder(std::vector<PointI>& points, std::initializer_list<int> order)
{
    // The order must not be empty, since the result of max_element is dereferenced. An index may
    // occur twice, which is how rungs of no length are made.
    const int last = *std::max_element(order.begin(), order.end());
    if (size_t(last) >= points.size())
        return;
    std::vector<PointI> picked;
    picked.reserve(order.size());
    for (const int i : order)
        picked.push_back(points[size_t(i)]);
    points = std::move(picked);
}

void Add(CShapeList& list, std::unique_ptr<SLO::MyObject> object) { list.push_back(std::move(object)); }

// Builds a new design on each call and leaves the list to the caller, so CreateDesign can scale
// the same objects and stitch them again.
std::unique_ptr<IDesign> StitchShapeList(CShapeList& list)
{
    // The normal creation parameters: ties, minimum gap 10, redundant colours removed,
    // the default felting-needle length, no progress, no scaling.
    SLO::CreateStitchesParams params;
    params.feltingNeedleLength = SLO::DefaultFeltingNeedleLength();
    Qh4::CEmbSubDesign stitched;
    list.CreateStitches(params, &stitched);
    auto design = std::make_unique<CSimpleDesign>();
    design->Reserve(stitched.GetStitchCount()); // one list, not one per doubling
    Qh4::Convert_EmbSubDesignToIDesign(stitched, *design);
    return design;
}

} // namespace

void CBlockEffects::GetShapePoint(PointI centre, SizeI size, PointI entry, PointI exit, std::vector<PointI>& outline,
                                  int& exitIndex, std::vector<int>& types) const
{
    // The shape fills outline and types together; from here on both must be rotated and extended
    // alike.
    int count = 0;
    m_shape->GetShapeInfo(outline, types, count, size);
    exitIndex = 0;
    if (outline.empty())
        return;
    // The shape's points start at its top left corner; this moves the middle of the tile onto
    // centre.
    const PointI offset{centre.x - size.width / 2, centre.y - size.height / 2};
    for (PointI& p : outline)
        p = PointI{p.x + offset.x, p.y + offset.y};
    const size_t n = outline.size();
    // Both indices are found before the rotation, which would make them stale.
    const size_t first = Nearest(outline, entry);
    const size_t last = Nearest(outline, exit);
    std::rotate(outline.begin(), outline.begin() + std::ptrdiff_t(first), outline.end());
    std::rotate(types.begin(), types.begin() + std::ptrdiff_t(first), types.end());
    // Converts the exit to its place after the rotation; adding n keeps the unsigned difference
    // from wrapping. With 8 points, first = 6 and last = 1 give (1 + 8 - 6) % 8 = 3.
    exitIndex = int((last + n - first) % n);
    // Closing comes last, so the repeated point does not count in n and exitIndex stays valid.
    if (!(outline.back() == outline.front())) {
        outline.push_back(outline.front());
        types.push_back(types.front());
    }
}

// Takes the shape's base rungs, moves them to the centre and then turns them: a square by rotating
// its points, the other shapes by pairing the same points differently. Angles without a case here
// keep the base order. The angle and diagonal must belong together, because each index table fits
// just one of the two base lists.
void CBlockEffects::GetSatinObjectInfo(PointI centre, SizeI size, int angle, std::vector<PointI>& rungs,
                                       std::vector<int>& types, bool diagonal) const
{
    int count = 0;
    m_shape->GetSatinShapeInfo(rungs, types, count, size, angle, diagonal);
    const PointI offset{centre.x - size.width / 2, centre.y - size.height / 2};
    for (PointI& p : rungs)
        p = PointI{p.x + offset.x, p.y + offset.y};
    const size_t before = rungs.size();
    switch (m_shape->GetStitchBlockType()) {
    case CStitchBlock::Square:
        // A quarter turn about the centre: an offset (dx, dy) becomes (dy, -dx). Around (50, 50),
        // the point (55, 45) moves to (45, 45), so the top rung becomes the left one.
        if (angle == 90 || angle == 135)
            for (PointI& p : rungs)
                p = PointI{centre.x + (p.y - centre.y), centre.y - (p.x - centre.x)};
        break;
    case CStitchBlock::Diamond:
        // The straight base list is top, top, left, right, bottom, bottom. This order gives left
        // to left, top to bottom and right to right, so the rungs stand upright.
        if (angle == 90)
            Reorder(rungs, {2, 2, 1, 4, 3, 3});
        else if (angle == 120)
            Reorder(rungs, {0, 2, 1, 3});
        break;
    case CStitchBlock::Hexagon:
        // In the straight base list 0 and 1 are the upper corners, 2 and 3 the left and right
        // ones, 4 and 5 the lower ones. At 60 the middle rung runs from upper left to lower right,
        // at 120 from lower left to upper right. The cases for 90 and 150 index the diagonal list
        // of eight points.
        if (angle == 60)
            Reorder(rungs, {1, 3, 0, 5, 2, 4});
        else if (angle == 90)
            Reorder(rungs, {3, 3, 0, 5, 2, 7, 4, 4});
        else if (angle == 120)
            Reorder(rungs, {2, 0, 4, 1, 5, 3});
        else if (angle == 150)
            Reorder(rungs, {2, 2, 4, 0, 6, 3, 5, 5});
        break;
    }
    // The types must match the rungs in number. The present tables keep the count, and as all
    // types are equal, reordering the points needs no change here.
    if (rungs.size() != before)
        types.assign(rungs.size(), kCornerPoint);
}

void CBlockEffects::MakeTieAtTileStart(CShapeList& list, PointI from, PointI to, RectI bounds)
{
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow; in a very small area the lower limit wins.
    const PointI target{std::clamp(to.x, bounds.left, std::max(bounds.left, bounds.right)),
                        std::clamp(to.y, bounds.top, std::max(bounds.top, bounds.bottom))};
    // Compared after clamping, so a target moved back onto the start adds no jump of zero length.
    if (target == from)
        return;
    Add(list, std::make_unique<SLO::SJumpStitch>(from, target));
    const double d = std::sqrt(double(SquaredDistance(target, from)));
    // A jump of exactly the lock length gets no lock, as the lock would reach back to its start.
    if (!(d > kLockLength))
        return;
    // The vector points back towards the start and is divided by d in the lambda. For a jump from
    // (0, 0) to (100, 0) the points are a = 92, b = 98 and c = 94 in x, so the lock runs back 8,
    // forward 6, back 4 and ends on the target.
    const double ux = (double(from.x) - target.x) * kLockLength;
    const double uy = (double(from.y) - target.y) * kLockLength;
    auto along = [&](double f) {
        return PointI{target.x + RoundHalfAwayFromZero(f * ux / d), target.y + RoundHalfAwayFromZero(f * uy / d)};
    };
    const PointI a = along(1.0), b = along(0.25), c = along(0.75);
    const int32_t length = SLO::SNormalStitch::kDefaultLength;
    Add(list, std::make_unique<SLO::SNormalStitch>(target, a, length));
    Add(list, std::make_unique<SLO::SNormalStitch>(a, b, length));
    Add(list, std::make_unique<SLO::SNormalStitch>(b, c, length));
    Add(list, std::make_unique<SLO::SNormalStitch>(c, target, length));
}

double CBlockEffects::AreaFitScale(SizeI area, RectI bounds)
{
    const double h = double(bounds.bottom) - bounds.top;
    const double w = double(bounds.right) - bounds.left;
    // The overhang decides whether to shrink, but only the width keeps it in the ratio. In an area
    // of 100 by 100, a result 100 wide and 110 high gets 100 / 110 = 0.91, and one 120 wide and
    // 100 high gets 105 / 120 = 0.875.
    if (!(h > area.height + kAreaOverhang || w > area.width + kAreaOverhang))
        return 1.0;
    return std::min(area.height / h, (area.width + kAreaOverhang) / w);
}

bool CBlockEffects::AddTileObjects(CShapeList& list, bool diagonal, bool satin, int density)
{
    if (m_palette.empty() && m_colourRange.empty())
        return false;
    // The shape must be set by now, and m_tileSize, m_area and the tile map must belong to the
    // same run.
    const SizeI cell = m_shape->GetCellSize(m_tileSize);
    // An area that cannot hold one tile leaves every tile without colour; that is a
    // failure, not an empty design.
    if (cell.width < 1 || cell.height < 1 || m_area.width < cell.width || m_area.height < cell.height)
        return false;
    // Noted before the loop fills m_palette, because the tiles are matched below by the range
    // colours and not by those of the chart threads. Thread i stays paired with range entry i.
    const bool paletteFromRange = m_palette.empty();
    if (paletteFromRange)
        for (const Graphics::ColorRangeEntry& entry : m_colourRange) {
            ColourDataEx thread;
            StitchFormats::GetNearestColourData(thread, Graphics::SwapRedBlue(entry.first) & 0x00FFFFFFu,
                                                kNearestThreadTable);
            m_palette.push_back(thread);
        }

    // Must precede GetStitchingAngle, which reads this flag.
    m_shape->m_diagonal = diagonal;
    const int cw = cell.width, ch = cell.height;
    const double rowPitch = ch * m_shape->m_rowPitch;
    const double oddRowShift = m_shape->m_oddRowShift * cw;
    const double columnPitch = m_shape->m_columnPitch * cw;
    // One unit more than the cell, because satin rungs end at size - 1: a cell of 10 gives size 11
    // and rungs from 0 to 10, up to where the next tile begins.
    const SizeI tileSize{cw + 1, ch + 1};
    // Limits the jump targets to half a cell less one from the area's edges: with a cell of 10 in
    // an area of 200 that is 4 to 196.
    const RectI bounds{cw / 2 - 1, ch / 2 - 1, m_area.width - (cw / 2 - 1), m_area.height - (ch / 2 - 1)};
    const PointI areaCentre{m_area.width / 2, m_area.height / 2};
    // Guards against a colour list shorter than the map. A map without width gives zero tiles, so
    // the division by the width below is not reached.
    const size_t tiles = std::min(m_tileColours.size(), size_t(std::max(m_mapSize.width, 0)) *
                                                            size_t(std::max(m_mapSize.height, 0)));

    const int firstLayer = (m_useBackground && m_background) ? -1 : 0;
    std::vector<PointI> route, outline, rungs;
    std::vector<int> types;
    // The cast keeps the comparison signed; against a size_t the starting value -1 would become
    // huge and the loop would not run.
    for (int e = firstLayer; e < int(m_palette.size()); ++e) {
        uint32_t key = 0;
        if (e >= 0)
            key = paletteFromRange ? Graphics::SwapRedBlue(m_colourRange[size_t(e)].first)
                                   : m_palette[size_t(e)].colours[0];
        // Sets full alpha so that a thread colour without alpha equals an opaque tile colour. It
        // also keeps tiles of colour 0 from matching a black thread.
        if (m_mapSize.height > 0)
            key |= kOpaqueAlpha;
        route.clear();
        // Collects grid positions from the row-major list: with a map 20 wide, tile 45 is column
        // 5, row 2.
        for (size_t i = 0; i < tiles; ++i)
            if (m_tileColours[i] == key)
                route.push_back(PointI{int32_t(i % size_t(m_mapSize.width)), int32_t(i / size_t(m_mapSize.width))});
        if (route.empty())
            continue;
        CBmpStCreator router;
        // Takes the grid positions with the pitches; from here on route is read as the tiles' top
        // left corners in design units.
        router.OptimizePointRoute(route, m_mapSize, rowPitch, oddRowShift, cw, columnPitch);
        const ColourData& thread = e < 0 ? *m_background : m_palette[size_t(e)];

        const size_t n = route.size();
        auto centreOf = [&](size_t k) { return PointI{route[k].x + cw / 2, route[k].y + ch / 2}; };
        PointI current = areaCentre;
        // Delays the colour change until a tile has geometry, so a thread whose tiles all give
        // none leaves no colour stitch behind.
        bool started = false;
        for (size_t k = 0; k < n; ++k) {
            const PointI corner = route[k];
            // Recovers the grid position from the corner, with rounding to absorb whole-unit
            // corners at fractional pitches. In a square grid of 10, corner (30, 20) is row 2,
            // column 3. Only the square's angle depends on the column, and its tiles lie one cell
            // width apart.
            const int row = RoundHalfAwayFromZero(corner.y / rowPitch);
            const int column = RoundHalfAwayFromZero((corner.x - (row % 2 != 0 ? oddRowShift : 0.0)) / cw);
            const int angle = m_shape->GetStitchingAngle(row, column);
            // The ends of the route have one neighbour, which then serves both ways: of 5 tiles,
            // the last looks back to tile 3 and the first uses tile 1 as its previous. A lone tile
            // uses itself.
            const size_t next = n == 1 ? k : (k + 1 < n ? k + 1 : k - 1);
            const size_t previous = n == 1 ? k : (k > 0 ? k - 1 : 1);
            const PointI centre = centreOf(k);
            const PointI nextCentre = centreOf(next);
            PointI first, exit;
            int exitIndex = 0;
            if (!satin) {
                GetShapePoint(centre, tileSize, centreOf(previous), nextCentre, outline, exitIndex, types);
                if (outline.empty())
                    continue;
                first = outline.front();
                exit = outline[size_t(exitIndex)];
            } else {
                GetSatinObjectInfo(centre, tileSize, angle, rungs, types, diagonal);
                if (rungs.empty())
                    continue;
                // Leaves the last rung point near the next tile to shorten the jump. Reversing the
                // whole list keeps the rung pairs together.
                if (SquaredDistance(rungs.back(), nextCentre) > SquaredDistance(rungs.front(), nextCentre)) {
                    std::reverse(rungs.begin(), rungs.end());
                    std::reverse(types.begin(), types.end());
                }
                first = rungs.front();
                exit = rungs.back();
            }
            if (!started) {
                Add(list, std::make_unique<SLO::SColourStitch>(current, thread));
                started = true;
            }
            // Joins the last exit, or the area's centre for the first tile, to this tile's start.
            MakeTieAtTileStart(list, current, first, bounds);
            if (!satin) {
                auto fill = std::make_unique<SLO::SFillStitch>();
                fill->SetFillPoints(outline.data(), SLO::PointTypeView(types.data()), int32_t(outline.size()));
                const RectI box = Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
                fill->tileBitmapPoint = PointI{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
                fill->angle = angle;
                fill->underlay = 0;
                fill->compensation = kTileCompensation;
                fill->pattern = kTileFillPattern;
                fill->SetSingleDensity(density);
                // GetShapePoint has put the entry first, so the fill starts at index 0 and ends
                // where the next tile is nearest.
                fill->SetStartIndex(0, SLO::ESetIndexFailure::Accept);
                fill->SetEndIndex(exitIndex, SLO::ESetIndexFailure::Accept);
                Add(list, std::move(fill));
            } else if (rungs.size() > 3) {
                // Consecutive rungs make one column each: 4 points give one, 6 two, 8 three.
                const std::vector<int32_t> corners(4, kCornerPoint);
                // Each column takes four points but advances by two, so neighbouring columns share
                // a rung: six points give 0 to 3 and 2 to 5. The check for more than three points
                // also keeps the unsigned subtraction from wrapping.
                for (size_t j = 0; j < (rungs.size() - 2) / 2; ++j) {
                    auto column = std::make_unique<SLO::SContinuousSatin>();
                    column->SetSatinPoints(&rungs[2 * j], SLO::PointTypeView(corners.data()), 4);
                    column->densityData.SetSingleDensity(density);
                    column->compensation = kTileCompensation;
                    column->patternNumber = 0;
                    column->SetDirty(true);
                    Add(list, std::move(column));
                }
            }
            Add(list, std::make_unique<SLO::STieStitch>(exit, kTileTieType));
            // The next tile's jump starts here, so this must be the point where the tie was
            // placed.
            current = exit;
        }
    }
    return true;
}

std::unique_ptr<IDesign> CBlockEffects::CreateDesign(bool diagonal, bool satin, int density)
{
    CShapeList list;
    if (!AddTileObjects(list, diagonal, satin, density))
        return nullptr;
    // Every tile was without a matching thread, which counts as a valid empty result, unlike the
    // null above.
    if (list.empty())
        return std::make_unique<CSimpleDesign>();
    // The fit is judged on the finished stitches, since these may reach beyond the tile outlines.
    std::unique_ptr<IDesign> design = StitchShapeList(list);
    const double s = AreaFitScale(m_area, design->GetDesignRectangle());
    // An exact comparison is enough, as AreaFitScale returns the literal 1.0 when nothing has to
    // shrink.
    if (s != 1.0) {
        SLO::Helpers::ScaleShapeList(list, s, s);
        // Shrinking can bring the two ends of a short jump onto one point; such a jump moves
        // nowhere and is dropped. Empty entries and other objects are kept.
        list.entries().remove_if([](const std::shared_ptr<SLO::MyObjectWrapper>& entry) {
            const auto* jump = entry ? dynamic_cast<const SLO::SJumpStitch*>(entry->object.get()) : nullptr;
            return jump && jump->start == jump->end;
        });
        // Stitches the scaled objects afresh in place of the first result; the new size is not
        // measured again.
        design = StitchShapeList(list);
    }
    return design;
}

} // namespace QorSoftware::StitchCreation
