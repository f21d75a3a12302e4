/*
 * Chooses for each picture area how it will be stitched and gives the area a creator object for
 * that choice. Initialize takes private copies of areas and colours; the other methods then work
 * on those copies. The automatic choice goes from cheap to costly: area flags, a pixel run test,
 * then triangulated widths, with fill as the result when nothing else fits. The Force methods skip
 * these tests and impose one kind. Border tracers and satin converters are built per area and
 * handed to the creator that needs them.
 */
#include "QuickDesign/ImageToStitches/ImageToStitches.h"

#include "Fundamentals/BaseArchiver.h"
#include "QuickDesign/ImageToStitches/AreaOutlines.h"
#include "QuickDesign/ImageToStitches/ImageAreaClassification.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"
#include "QuickDesign/ImageToStitches/StitchCreators.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

namespace {

namespace SC = StitchCreatorClasses;
namespace DTS = ImageToStitches_DTS;
using namespace ImageToStitches_DTS;

// Each further colour word of a thread lowers its lightness score by this much.
constexpr int64_t kFurtherColourPenalty = 768;
// Outline settings the width measuring uses beside the copied parameters.
constexpr int32_t kMeasureOutlineStep = 2;
constexpr int32_t kMeasureWidthLimit = 250;
// Border widths (mm) from the classification are at least this.
constexpr double kLeastBorderWidth = 1.0;
// A block is more than this share of the wide limit across, in every row.
constexpr double kBlockOverlap = 0.75;
// An area with at most this many uncovered pixels is a running line.
constexpr uint32_t kStrayPixels = 10;
constexpr int kUnderlayBothWays[2] = {45, 135};
constexpr int kUnderlayOneWay[2] = {45, -1};
constexpr int kNoUnderlay[2] = {-1, -1};

// satinWidth in 0.1 mm for a border of w mm.
int32_t BorderSatinWidth(double w, int32_t compensation)
{
    // Each unit of compensation widens the border by 2%, and adding 0.99 before the cast rounds up
    // to about a hundredth. 2.0 mm with compensation 5 gives 22; 4.03 mm with none gives 40.3 +
    // 0.99, so 41.
    return int32_t(w * (1.0 + compensation / 50.0) * 10.0 + 0.99);
}

void StartAtStartPixel(CImageArea& area)
{
    area.stitchStart = area.startPixel;
    area.stitchEnd = area.startPixel;
}

} // namespace

// Copies through the stored form, so the areas arrive without creators and later changes do not
// reach the source. sourceAreas must not be this object's own list, which is emptied first. On
// false, areas may hold the records read before the bad one.
bool CImageToStitches::Initialize(const CITCParameters& p, const ImageAreaList& sourceAreas,
                                  const std::vector<ColourData>& sourceColours)
{
    areas.clear();
    parameters = p;
    MemoryWriteArchiverT<CBaseArchiver> out;
    // Storing reads neither list.
    if (!Serialize(const_cast<ImageAreaList&>(sourceAreas), const_cast<std::vector<ColourData>&>(sourceColours),
                   out))
        return false;
    MemoryReadArchiverT<CBaseArchiver> in(out.GetBytes());
    colours.clear();
    return Serialize(areas, colours, in);
}

SizeI CImageToStitches::GetStitchAreaSize() const
{
    bool any = false;
    RectI r;
    for (const auto& area : areas) {
        if (area->flags & CImageArea::kNoStitches)
            continue;
        const RectI a = COrderStitchObjects::AreaRect(*area);
        // The first rectangle starts the union; joining it to a default one would draw in a corner
        // no area touches. Spans 10 to 20 and 30 to 50 give a width of 40.
        if (!any)
            r = a;
        else
            r = {std::min(r.left, a.left), std::min(r.top, a.top), std::max(r.right, a.right),
                 std::max(r.bottom, a.bottom)};
        any = true;
    }
    return any ? SizeI{r.right - r.left, r.bottom - r.top} : SizeI{};
}

// The score is the sum of the three low bytes of the first colour word, at most 765. The penalty
// of 768 is larger, so a thread of one colour beats one of several: a two-word thread starting in
// white scores 765 - 768 = -3, below plain black at 0. Ties keep the earlier thread, and an empty
// list gives 0.
int CImageToStitches::FindLightestThreadColour() const
{
    int best = 0;
    int64_t bestScore = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint32_t c = colours[i].colours[0];
        int64_t score = int64_t(c & 0xFF) + int64_t((c >> 8) & 0xFF) + int64_t((c >> 16) & 0xFF);
        if (colours[i].colourCount > 1)
            score -= kFurtherColourPenalty * int64_t(colours[i].colourCount - 1);
        // The first thread is taken whatever its score, as a list of multicolour threads may have
        // only negative ones.
        if (i == 0 || score > bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    return best;
}

uint32_t CImageToStitches::CheckedColourIndex(uint32_t index) const
{
    // With no colours at all the result is 0, which is still not a usable index, so code that
    // looks up the colour must test it again.
    return index < colours.size() ? index : uint32_t(FindLightestThreadColour());
}

// Copies the bitmap into a grid of 0 and 1 and traces that. An area without a bitmap or with an
// empty one gets a tracer that has not run, so the result is never null.
std::unique_ptr<Maths::CBorderTracer> CImageToStitches::RunBorderTrace(const CImageArea& area,
                                                                       const optional<PointI>& start)
{
    auto tracer = std::make_unique<Maths::CBorderTracer>();
    const SizeI size = area.bitmap ? area.bitmap->GetSize() : SizeI{};
    if (size.width <= 0 || size.height <= 0)
        return tracer;
    std::vector<int32_t> grid(size_t(size.width) * size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            grid[size_t(y) * size_t(size.width) + size_t(x)] = area.bitmap->GetPixelUnchecked(x, y) ? 1 : 0;
    tracer->m_size = size;
    tracer->m_image = grid.data();
    tracer->m_minimumHoleLength = kLeastBorderPoints;
    if (start)
        tracer->m_seedPoint = new PointI(*start);
    tracer->m_reduceToControlPoints = false;
    tracer->CreateBorderPoints();
    // The grid is local and goes away on return, so the tracer must not keep pointing at it.
    tracer->m_image = nullptr;
    return tracer;
}

// Returns null when there is no outline or no maker is set; holes and outerPoints are filled in
// either way. The first outline counts as the outer one, so three outlines mean two holes.
std::unique_ptr<ISatinConverter> CImageToStitches::MakeSatinConverter(const CImageArea& area,
                                                                      const CITCParameters& p,
                                                                      Maths::CBorderTracer& tracer, int& holes,
                                                                      int& outerPoints) const
{
    OutlineList outlines;
    GetOutlines(&tracer, outlines, true);
    holes = outlines.empty() ? 0 : int(outlines.size()) - 1;
    outerPoints = outlines.empty() ? 0 : int(outlines.front().size());
    const SatinConverterMaker& maker = GetSatinConverterMaker();
    if (outlines.empty() || !maker)
        return nullptr;
    SatinConverterRequest request;
    // The request points at a local list, so the maker must take what it needs from the outlines
    // before it returns.
    request.outlines = &outlines;
    request.offset = area.offset;
    CopyParameters(p, request.settings);
    request.settings.outerOutlineStep = kMeasureOutlineStep;
    request.settings.innerOutlineStep = kMeasureOutlineStep;
    request.settings.widthLimit = kMeasureWidthLimit;
    request.settings.pictureOffset = area.offset;
    return maker(request);
}

// Flags take precedence over measurement: no stitches first, then underlay, then background. Only
// an area with none of these is tested for its shape. The old creator is dropped at the start, and
// each path installs a new one.
void CImageToStitches::DetermineStitchType(CImageArea& area, const CITCParameters& p) const
{
    area.creator.reset();
    area.colourIndex = CheckedColourIndex(area.colourIndex);
    if (area.flags & CImageArea::kNoStitches) {
        SetForNullStitches(area);
        return;
    }
    std::unique_ptr<Maths::CBorderTracer> tracer = RunBorderTrace(area);
    double borderWidth = kStartBorderWidth;
    std::unique_ptr<ISatinConverter> converter;
    if (area.flags & CImageArea::kUnderlayLayer) {
        // An underlay area gives up its own colour for the chosen underlay thread, or for the
        // lightest one if none is chosen.
        area.colourIndex = p.underlayColour ? CheckedColourIndex(*p.underlayColour)
                                                    : uint32_t(FindLightestThreadColour());
        SetForUnderlayStitches(area, p, std::move(tracer));
    } else if (area.flags & CImageArea::kBackground) {
        SetForFillStitches(area, p, colours, std::move(tracer));
    } else {
        // The limits are in millimetres and the test counts pixels: a limit of 1 mm at 0.2 mm per
        // pixel is 5 pixels. mmPerPixel must therefore not be zero.
        int code = FastTestRunningOrFillType(area, kThinStroke / p.mmPerPixel, kWideBlock / p.mmPerPixel);
        if (code == DTS::RunningLine) {
            // Passing the limit itself as the width gives the single trace, since only a greater
            // width asks for the quad trace.
            SetForRunStitches(area, p, kThinStroke);
        } else {
            if (code == DTS::Undecided) {
                int holes = 0, outerPoints = 0;
                converter = MakeSatinConverter(area, p, *tracer, holes, outerPoints);
                // If there is no converter or triangulation fails, the code stays Undecided and
                // the switch below makes a fill.
                if (converter && converter->Triangulate()) {
                    code = SetupStitchTypeFromHistogram(area, *converter, p, borderWidth, holes, outerPoints,
                                                        p.satinFillBias);
                    if (code == DTS::SatinColumn)
                        converter->EvaluateSatinQuality();
                }
            }
            switch (code) {
            case DTS::RunningLine:
                // borderWidth still has its start value here, as only the band result changes it.
                SetForRunStitches(area, p, borderWidth);
                break;
            case DTS::SatinBorder:
                SetForBorderStitches(area, p, borderWidth);
                break;
            case DTS::SatinColumn:
                SetForSatinStitches(area, p);
                break;
            // Takes both Fill and Undecided. The tracer can be moved now because the converter was
            // built from it earlier.
            default:
                SetForFillStitches(area, p, colours, std::move(tracer));
                break;
            }
        }
    }
    // The converter already holds the triangulation, so a satin creator takes it over; with any
    // other creator it is discarded on return.
    if (auto* satin = dynamic_cast<SC::CSatinCreator*>(area.creator.get()))
        satin->SetOTS(std::move(converter));
}

// Ignores the underlay and background flags and the shape tests. Satin is used whenever the area
// can be triangulated, with fill as the fallback; an area marked for no stitches still gets the
// null creator.
void CImageToStitches::ForceSatinStitchType(CImageArea& area, const CITCParameters& p) const
{
    std::unique_ptr<Maths::CBorderTracer> tracer = RunBorderTrace(area);
    area.creator.reset();
    area.colourIndex = CheckedColourIndex(area.colourIndex);
    if (area.flags & CImageArea::kNoStitches) {
        SetForNullStitches(area);
        return;
    }
    int holes = 0, outerPoints = 0;
    std::unique_ptr<ISatinConverter> converter = MakeSatinConverter(area, p, *tracer, holes, outerPoints);
    if (converter && converter->Triangulate()) {
        SetForSatinStitches(area, p);
        // The cast holds because SetForSatinStitches has just installed a creator of this type.
        static_cast<SC::CSatinCreator&>(*area.creator).SetOTS(std::move(converter));
    } else {
        SetForFillStitches(area, p, colours, std::move(tracer));
    }
}

void CImageToStitches::ForceAreasToQuickType(CImageToCanConverter::ObjectType kind, ISubThreadProgress* progress)
{
    const size_t n = areas.size();
    for (size_t i = 0; i < n; ++i) {
        // A single area reports its start as 0.
        if (progress)
            progress->SetProgress(int(i * 100 / std::max<size_t>(n - 1, 1)));
        CImageArea& area = *areas[i];
        // A skipped area keeps the creator and colour index it had.
        if (area.flags & CImageArea::kNoStitches)
            continue;
        area.colourIndex = CheckedColourIndex(area.colourIndex);
        area.creator = std::make_unique<SC::CQuickTypeCreator>(parameters, kind, area, RunBorderTrace(area));
    }
}

void CImageToStitches::ForceAreasToQuickRun(int running)
{
    // Any value other than 2 or 3 gives the single line.
    const auto kind = running == 2   ? CImageToCanConverter::QuickDoubleLine
                      : running == 3 ? CImageToCanConverter::QuickTripleLine
                                     : CImageToCanConverter::QuickRunningLine;
    ForceAreasToQuickType(kind, nullptr);
}

// An option outside these three returns before any area is touched. Areas marked for no stitches
// are not skipped here, unlike in ForceAreasToQuickType.
void CImageToStitches::ForceAreasToTrace(TraceOption option)
{
    if (option != LightRunningLine && option != HeavyRunningLine && option != SatinBorder)
        return;
    for (const auto& shared : areas) {
        CImageArea& area = *shared;
        area.colourIndex = CheckedColourIndex(area.colourIndex);
        auto creator = std::make_unique<SC::CBorderOrRunCreator>(parameters, option == SatinBorder,
                                                                 option == HeavyRunningLine);
        // The parameter is in 0.1 mm and the helper takes millimetres: 40 becomes 4.0 mm, and with
        // compensation 5 the result is 44. Only the creator's own parameters change.
        if (option == SatinBorder)
            creator->parameters.satinWidth =
                BorderSatinWidth(parameters.satinWidth * 0.1, parameters.satinCompensation);
        creator->SetupFromBitmap(area);
        creator->fallbackStart = area.startPixel;
        StartAtStartPixel(area);
        area.creator = std::move(creator);
    }
}

namespace ImageToStitches_DTS {

namespace {

// Working copy of the bitmap for the run test. Covered cells stay non-zero, so a later pass in
// another direction still measures runs at their full length.
struct CoverGrid {
    std::vector<uint8_t> cells; // 0 clear, 1 set, 2 covered
    int width = 0;
    int height = 0;
    uint32_t uncovered = 0;

    // Does no bounds check; the loops that call it keep x and y inside the grid.
    uint8_t& at(int x, int y) { return cells[size_t(y) * size_t(width) + size_t(x)]; }

    // Covers the thin runs along the line from (x, y) in steps (dx, dy).
    void CoverLine(int x, int y, int dx, int dy, double thin)
    {
        while (x >= 0 && y >= 0 && x < width && y < height) {
            if (at(x, y) == 0) {
                x += dx, y += dy;
                continue;
            }
            const int sx = x, sy = y;
            int length = 0;
            while (x >= 0 && y >= 0 && x < width && y < height && at(x, y) != 0)
                ++length, x += dx, y += dy;
            // The length counts cells, on diagonals too, where a step is longer than a pixel side.
            if (length <= thin)
                for (int k = 0; k < length; ++k) {
                    uint8_t& cell = at(sx + k * dx, sy + k * dy);
                    // A cell covered by an earlier pass is left alone, so each pixel lowers the
                    // count at most once.
                    if (cell == 1) {
                        cell = 2;
                        --uncovered;
                    }
                }
        }
    }
};

} // namespace

// Covers pixels that lie in a run no longer than thin, first along rows, then columns, then both
// diagonals. If almost everything gets covered the area is a running line; a solid block met in
// the row pass is a fill at once; the rest is Undecided and goes on to the width measurement.
int FastTestRunningOrFillType(const CImageArea& area, double thin, double wide)
{
    CoverGrid grid;
    // Starts from the stored count, not from the bitmap. The two must agree, because the number is
    // unsigned and is lowered once per covered pixel.
    grid.uncovered = area.pixelCount;
    if (grid.uncovered == 0)
        return RunningLine;
    const SizeI size = area.bitmap ? area.bitmap->GetSize() : SizeI{};
    grid.width = std::max(size.width, 0);
    grid.height = std::max(size.height, 0);
    grid.cells.assign(size_t(grid.width) * size_t(grid.height), 0);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            grid.at(x, y) = area.bitmap->GetPixelUnchecked(x, y) ? 1 : 0;

    // Rows, with the block test on the runs wider than the wide limit.
    int heldRow = -1;
    int heldStart = 0, heldEnd = 0;
    int counter = 0;
    const double overlap = kBlockOverlap * wide;
    for (int y = 0; y < grid.height; ++y) {
        int x = 0;
        while (x < grid.width) {
            if (grid.at(x, y) == 0) {
                ++x;
                continue;
            }
            const int s = x;
            while (x < grid.width && grid.at(x, y) != 0)
                ++x;
            const int e = x - 1;
            const int length = e - s + 1;
            if (length <= thin) {
                for (int k = s; k <= e; ++k)
                    if (grid.at(k, y) == 1) {
                        grid.at(k, y) = 2;
                        --grid.uncovered;
                    }
            }
            if (length <= wide)
                continue;
            if (heldRow < 0) {
                heldRow = y, heldStart = s, heldEnd = e;
            } else if (heldRow != y - 1 && heldRow != y) {
                heldRow = -1;
                counter = 0;
            } else if (heldRow == y - 1) {
                // With wide at 20 the overlap is 15. Held 10 to 40 against 20 to 50 gives 20 and
                // 40, so the block goes on; against 30 to 60 the first difference is 10 and the
                // block ends.
                if (heldEnd - s <= overlap || e - heldStart <= overlap) {
                    heldRow = -1;
                    counter = 0;
                } else {
                    // With wide at 20 the counter must exceed 21, so the 23rd row of the block,
                    // counting the held one, returns Fill.
                    if (++counter > wide + 1)
                        return Fill;
                    // Only the row moves on. Start and end stay those of the first run, so a
                    // slanting stroke drifts out of overlap and does not pass for a block.
                    heldRow = y;
                }
            }
        }
        if (grid.uncovered == 0)
            break;
    }
    for (int x = 0; x < grid.width && grid.uncovered != 0; ++x)
        grid.CoverLine(x, 0, 0, 1, thin);
    // Gives up when more than half is still uncovered: of 100 pixels, 51 are too many and 50 are
    // not. An area with pixels but no bitmap also ends here.
    if (area.pixelCount < 2u * grid.uncovered)
        return Undecided;
    if (grid.uncovered <= kStrayPixels)
        return RunningLine;
    // Upper right to lower left, then upper left to lower right.
    for (int d = 0; d < grid.width + grid.height - 1 && grid.uncovered != 0; ++d) {
        // Starts run along the top row and then down the right column. A 4 by 3 grid has six:
        // (0,0), (1,0), (2,0), (3,0), (3,1), (3,2).
        const int x = std::min(d, grid.width - 1);
        grid.CoverLine(x, d - x, -1, 1, thin);
    }
    for (int d = 0; d < grid.width + grid.height - 1 && grid.uncovered != 0; ++d) {
        // The mirrored order: along the top row from the right, then down the left column, so that
        // each diagonal is visited once.
        const int x = std::max(grid.width - 1 - d, 0);
        const int y = std::max(d - (grid.width - 1), 0);
        grid.CoverLine(x, y, 1, 1, thin);
    }
    return grid.uncovered > kStrayPixels ? Undecided : RunningLine;
}

// Turns the width classification into a stitch type. It also updates the area's band-like flag,
// and it writes borderWidth for a band only; in the other cases the caller's value stands.
int SetupStitchTypeFromHistogram(CImageArea& area, ISatinConverter& converter, const CITCParameters& p,
                                 double& borderWidth, int holeCount, int outerPointCount, int satinFillBias)
{
    const auto edges = converter.GetTriangulationWidthEdges(true);
    if (edges.empty())
        return Undecided;
    CImageAreaClassification classification;
    classification.scaleX = p.mmPerPixel;
    classification.scaleY = p.mmPerPixel;
    // With fillOnly left at its default of true, the classification could not return SatinArea.
    classification.fillOnly = false;
    // The bias is the widest satin allowed, in 0.1 mm: at 80, a widest bin of 81 or more leads to
    // a fill.
    classification.maxSatinWidth = satinFillBias;
    switch (classification.ClassifyImageArea(area, edges, outerPointCount, holeCount)) {
    case CImageAreaClassification::ThinLine:
        return RunningLine;
    case CImageAreaClassification::Band:
        // The dominant width is in 0.1 mm, so 23 becomes a border of 2.3 mm.
        borderWidth = std::max(classification.dominantWidth * 0.1, kLeastBorderWidth);
        return SatinBorder;
    case CImageAreaClassification::Fill:
        return Fill;
    case CImageAreaClassification::SatinArea:
        return SatinColumn;
    default:
        return Undecided;
    }
}

// Settings not assigned here keep what s already holds; MakeSatinConverter adds the outline steps,
// width limit and offset itself.
void CopyParameters(const CITCParameters& p, SatinOutlineSettings& s)
{
    s.packingFillDensity = p.underlayDensity;
    s.underlayMode = p.underlayMode;
    s.satinLikeFillDensity = p.fillDensity;
    s.satinLikeFillUnderlay = p.fillUnderlay;
    s.satinLikeFillCompensation = p.fillCompensation;
    s.controlPointPrecision = p.curvePrecision;
    s.satinDensity = p.satinDensity;
    s.satinCompensation = p.satinCompensation;
    s.zigZagUnderlay = p.zigZagUnderlay;
    s.edgeWalkUnderlay = p.edgeWalkUnderlay;
    // All three run lengths come from borderRunLength; the separate runLength parameter has no
    // part in the converter's settings.
    s.tramlineRunLength = p.borderRunLength;
    s.travelRunLength = p.borderRunLength;
    s.otherRunLength = p.borderRunLength;
}

void SetForNullStitches(CImageArea& area)
{
    // A creator object is installed even for no stitches, so the area does not end up with a null
    // pointer.
    area.creator = std::make_unique<SC::CNullCreator>();
    StartAtStartPixel(area);
}

void SetForUnderlayStitches(CImageArea& area, const CITCParameters& p, std::unique_ptr<Maths::CBorderTracer> tracer)
{
    auto creator = std::make_unique<SC::CUnderlayCreator>(p);
    creator->SetupFromBitmap(area);
    creator->SetAngle(0);
    const int* angles = nullptr;
    switch (p.underlayMode) {
    case 2:
        angles = kUnderlayBothWays;
        break;
    case 1:
        angles = kUnderlayOneWay;
        break;
    case 0:
        angles = kNoUnderlay;
        // The flag outlasts this call: GetStitchAreaSize leaves the area out, and a later
        // DetermineStitchType gives it the null creator even if the mode has changed by then.
        area.flags |= CImageArea::kNoStitches;
        break;
    default:
        break;
    }
    // For a mode other than 0, 1 or 2 no angle pair is set, and the creator stays as SetAngle left
    // it.
    if (angles)
        creator->SetTwoFillAngles(angles[0], angles[1]);
    creator->SetBorderTracer(std::move(tracer));
    area.creator = std::move(creator);
    StartAtStartPixel(area);
}

// Expects the colour index to have been checked already, as the fill angle is derived from the
// first colour word of that thread.
void SetForFillStitches(CImageArea& area, const CITCParameters& p, const std::vector<ColourData>& colours,
                        std::unique_ptr<Maths::CBorderTracer> tracer)
{
    auto creator = std::make_unique<SC::CFillCreator>(p);
    creator->SetupFromBitmap(area);
    creator->SetAngle(0);
    // An area whose thread the list does not hold keeps angle 0.
    if (area.colourIndex < colours.size())
        creator->SetFillAngleFromColour(colours[area.colourIndex].colours[0]);
    creator->SetBorderTracer(std::move(tracer));
    area.creator = std::move(creator);
    StartAtStartPixel(area);
}

// Leaves the creator without a converter; both callers hand one over afterwards through SetOTS.
void SetForSatinStitches(CImageArea& area, const CITCParameters& p)
{
    auto creator = std::make_unique<SC::CSatinCreator>(p);
    // Units of 0.1 mm per pixel: 0.2 mm per pixel gives 2.
    creator->pixelScale = p.mmPerPixel * 10.0;
    creator->SetupFromImageArea(area);
    area.creator = std::move(creator);
    StartAtStartPixel(area);
}

// The width is in millimetres before compensation, which BorderSatinWidth adds.
void SetForBorderStitches(CImageArea& area, const CITCParameters& p, double width)
{
    auto creator = std::make_unique<SC::CBorderOrRunCreator>(p, true, false);
    creator->parameters.satinWidth = BorderSatinWidth(width, p.satinCompensation);
    creator->SetupFromBitmap(area);
    creator->fallbackStart = area.startPixel;
    area.creator = std::move(creator);
    StartAtStartPixel(area);
}

// Picks the trace from a width in millimetres: one exactly at kThinStroke still counts as thin.
void SetForRunStitches(CImageArea& area, const CITCParameters& p, double width)
{
    SetForRunStitches(area, p, width > CImageToStitches::kThinStroke);
}

void SetForRunStitches(CImageArea& area, const CITCParameters& p, bool quadTrace)
{
    auto creator = std::make_unique<SC::CBorderOrRunCreator>(p, false, quadTrace);
    creator->SetupFromBitmap(area);
    creator->fallbackStart = area.startPixel;
    area.creator = std::move(creator);
    StartAtStartPixel(area);
}

} // namespace ImageToStitches_DTS

// ---- the converter maker slot -----------------------------------------------------

namespace {
SatinConverterMaker& MakerSlot()
{
    // Being local to the function, the slot is constructed on first use, so a maker can be set
    // even while other static objects are being initialized.
    static SatinConverterMaker maker;
    return maker;
}
} // namespace

// Set the maker before stitch types are determined, and not while another thread is reading the
// slot, as access is not locked. With an empty maker no converter is built, and areas that would
// need one become fills.
void SetSatinConverterMaker(SatinConverterMaker maker) { MakerSlot() = std::move(maker); }
const SatinConverterMaker& GetSatinConverterMaker() { return MakerSlot(); }

} // namespace QorSoftware
