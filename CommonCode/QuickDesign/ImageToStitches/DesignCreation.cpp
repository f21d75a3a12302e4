/*
 * Turns image areas into a list of stitch objects in picture pixels, then into stitches scaled to
 * a requested size. The public entry points check their input and, when a list or design is
 * wanted, hand over to MakeShapeListAndDesign, which analyses the areas, fills the list and sizes
 * the stitches. CreateSizedOutputDesign repeats ConvertCanToDesign with changing factors, each
 * pass starting again from the unscaled list. Transform ties the two coordinate systems together:
 * the last conversion writes it, then it moves the caller's list and is stored beside the
 * serialised objects. Hence the list must be serialised before its points are moved.
 */
#include "QuickDesign/ImageToStitches/DesignCreation.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/ShapeListTransform.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/ArchiverStream.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>

namespace QuickDesignCreation {

namespace {

using QorSoftware::CImageToStitches;
namespace Maths = QorSoftware::Maths;
namespace Qh4 = QorSoftware::Qh4;

// The hoop record of the embedded object list.
constexpr uint32_t kVodHoopSide = 2000;

CreateResult Failed() { return {}; }
CreateResult Done() { return {true, {}}; }

// Negative extents are clamped to 0, so inside-out bounds count as having no size: left 5 and
// right 2 give width 0.
SizeI SizeOf(const RectI& r)
{
    return {std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)};
}

} // namespace

std::function<PointI(PointI)> Transform::MakeTransformI() const
{
    // The lambda holds a copy instead of this, so the returned function stays usable after the
    // Transform is changed or destroyed.
    const Transform t = *this;
    return [t](PointI p) {
        // Rounding happens once, after the shift: scale 2 and offset -60 take x = 10 to -40.
        return PointI{Maths::RoundHalfAwayFromZero(float(p.x) * t.scale + t.offsetX),
                      Maths::RoundHalfAwayFromZero(float(p.y) * t.scale + t.offsetY)};
    };
}

std::function<PointF(PointF)> Transform::MakeTransformF() const
{
    const Transform t = *this;
    return [t](PointF p) { return PointF{p.x * t.scale + t.offsetX, p.y * t.scale + t.offsetY}; };
}

// Sets up run according to p.quickType. Type 0 determines the stitch type area by area, types 1
// and 2 force a trace or border taken from the preferences, and type 3 forces a single run.
// Without preferences, types 1 and 2 skip the forcing and go straight to ordering. After false,
// run may be half prepared and must not be used further.
bool AnalysingImageAreas(CImageToStitches& run, const ImageAreaList& areas, const std::vector<ColourData>& threads,
                         CITCParameters& p, const StitchParameters::CQuickDesignPreferences* preferences)
{
    if (!run.Initialize(p, areas, threads))
        return false;
    switch (p.quickType) {
    case 0:
        for (size_t i = 0; i < run.areas.size(); ++i)
            run.DetermineStitchType(i);
        break;
    case 1:
        if (preferences) {
            preferences->trace.SetupParameters(p);
            // The type is checked against the range 0 to SatinBorder before it is cast to the
            // enum. When this fails, p has already been through SetupParameters.
            if (preferences->trace.type < 0 || preferences->trace.type > CImageToStitches::SatinBorder)
                return false;
            run.parameters = p;
            run.ForceAreasToTrace(CImageToStitches::TraceOption(preferences->trace.type));
        }
        break;
    case 2:
        if (preferences) {
            preferences->border.SetupParameters(p);
            // Initialize received p before the border settings were applied, so p is assigned to
            // the run again before the areas are forced.
            run.parameters = p;
            switch (preferences->border.type) {
            case StitchParameters::Border::Satin:
                run.ForceAreasToQuickBorder();
                break;
            case StitchParameters::Border::Running:
                run.ForceAreasToQuickRun(1);
                break;
            case StitchParameters::Border::Double:
                run.ForceAreasToQuickRun(2);
                break;
            case StitchParameters::Border::Triple:
                run.ForceAreasToQuickRun(3);
                break;
            case StitchParameters::Border::Motif:
                run.ForceAreasToQuickMotif();
                break;
            default:
                return false;
            }
        }
        break;
    case 3:
        run.ForceAreasToQuickRun(1);
        break;
    default:
        return false;
    }
    // Ordering comes last, when the stitch types of the areas are settled.
    run.OrderStitchObjects(nullptr);
    return true;
}

// Both outputs are optional. A failure can come after the caller's list was filled, and the list
// then holds objects still in picture coordinates; design is not touched until nothing can fail
// any more.
CreateResult MakeShapeListAndDesign(const CColourMap32bit&, const std::vector<ColourData>& threads,
                                    CITCParameters& p, const StitchParameters::TiesAndTrims& tiesAndTrims,
                                    const StitchParameters::CQuickDesignPreferences* preferences,
                                    const ImageAreaList& areas, Transform& transform, CShapeList* given,
                                    IEmbSubDesign* design)
{
    CImageToStitches run;
    if (!AnalysingImageAreas(run, areas, threads, p, preferences))
        return Failed();
    CShapeList own;
    // Without a caller's list a local one takes its place, because the stitches and the VOD bytes
    // are built from the list either way.
    CShapeList& list = given ? *given : own;
    run.CreateCanObjs(list, p.quickType == 0, nullptr);

    // Each colour change sits on the first point of what it colours.
    for (auto it = list.entries().begin(); it != list.entries().end(); ++it) {
        auto* change = dynamic_cast<ShapeListObjects::SColourStitch*>((*it)->object.get());
        if (change == nullptr)
            continue;
        // Further colour changes are stepped over, so in change, change, area both changes get the
        // area's first point. The search ends at the first other object even if it has no first
        // point; a change with nothing behind it keeps its own point.
        for (auto next = std::next(it); next != list.entries().end(); ++next) {
            if (dynamic_cast<ShapeListObjects::SColourStitch*>((*next)->object.get()))
                continue;
            if (const PointI* first = (*next)->object->GetFirstPoint(nullptr))
                change->point = *first;
            break;
        }
    }
    // For type 3, areas with an appliqué method lose their line and fill; the other objects stay
    // as they were created.
    if (p.quickType == 3)
        for (auto& entry : list.entries())
            if (auto* area = dynamic_cast<ShapeListObjects::SArea*>(entry->object.get());
                area && area->appliqueMethod != ShapeListObjects::SArea::None)
                area->hasLine = area->hasFill = false;

    const SizeI stitched = run.GetStitchAreaSize();
    if (stitched.width == 0 || stitched.height == 0)
        return Failed();
    QorSoftware::optional<SizeI> target;
    // A side that is not set becomes 0, which CreateSizedOutputDesign turns down, so resizing
    // needs both sides.
    if (p.resizeOutput)
        target = SizeI{int32_t(p.designWidth ? *p.designWidth : 0), int32_t(p.designHeight ? *p.designHeight : 0)};
    transform = Transform{};
    const auto sized = CreateSizedOutputDesign(list, p.mmPerPixel, target, tiesAndTrims, transform);
    if (!sized)
        return Failed();
    // Serialised while the points are still in picture coordinates. The record embedded below
    // carries the scale and offset separately, so bytes taken after AlterPoints would have the
    // transform applied twice.
    const std::vector<uint8_t> vod = CreateVodBytesFromShapeList(list);
    if (given)
        given->AlterPoints([f = transform.MakeTransformI()](PointI& pt) { pt = f(pt); }, false);
    if (design) {
        Qh4::StitchAlgorithms::Copy(*sized, *design, true);
        EmbedVodBytesInDesign(*design, vod, transform.offsetX, transform.offsetY, transform.scale, transform.scale);
    }
    CreateResult result = Done();
    // A trace warning does not fail the call: ok stays true and only the TraceFailed bit is set.
    if (run.warningFlags.test(CImageToStitches::kTraceWarning))
        result.warnings.set(TraceFailed);
    return result;
}

// Input is checked before the outputs, so an empty picture, pair list or thread list fails even
// when nothing was asked for. The caller's p.quickType is overwritten with 0.
CreateResult MakeQuickDesign(const CColourMap32bit& picture, const ImageOptions::CPictureOptions& options,
                             const ImageOptions::CBackgroundOptions& background, const ColourPairs& colourPairs,
                             const std::vector<ColourData>& threads, CITCParameters& p,
                             const StitchParameters::TiesAndTrims& tiesAndTrims,
                             const StitchParameters::CQuickDesignPreferences*, Transform& transform,
                             CShapeList* list, CColourMap32bit* preview, IEmbSubDesign* design)
{
    const SizeI size = picture.GetSize();
    if (size.width <= 0 || size.height <= 0 || colourPairs.empty() || threads.empty())
        return Failed();
    if (!list && !preview && !design)
        return Done();
    p.quickType = 0;
    ImageAreaList areas;
    if (!ConvertImageToAreas(picture, options, QorSoftware::optional<ImageOptions::CBackgroundOptions>(background),
                             colourPairs, threads, p, areas))
        return Failed();
    // The preview is swapped in before any stitches are made, so it can be filled although the
    // call fails later. If no image comes back, the old preview stays and the work goes on.
    if (preview)
        if (auto remapped = CreateRemappedPreviewImage(size, threads, areas))
            preview->swap(*remapped);
    if (list || design)
        return MakeShapeListAndDesign(picture, threads, p, tiesAndTrims, nullptr, areas, transform, list, design);
    return Done();
}

// Starts from areas the caller already has and leaves p.quickType as given. No preferences are
// passed on, so types 1 and 2 would run without any forcing.
CreateResult CreateQuickEmbroidery(const CColourMap32bit& picture, const std::vector<ColourData>& threads,
                                   CITCParameters& p, const StitchParameters::TiesAndTrims& tiesAndTrims,
                                   const ImageAreaList& areas, Transform& transform, CShapeList* list,
                                   IEmbSubDesign* design)
{
    const SizeI size = picture.GetSize();
    if (size.width <= 0 || size.height <= 0 || threads.empty())
        return Failed();
    if (!list && !design)
        return Done();
    return MakeShapeListAndDesign(picture, threads, p, tiesAndTrims, nullptr, areas, transform, list, design);
}

// Hands the preferences on, which is what makes the trace and border settings take effect. The
// picture serves only for the size check.
CreateResult CreateQuickTraceAppliqueBorder(const CColourMap32bit& picture, CITCParameters& p,
                                            const StitchParameters::TiesAndTrims& tiesAndTrims,
                                            const StitchParameters::CQuickDesignPreferences* preferences,
                                            const ImageAreaList& areas, const std::vector<ColourData>& threads,
                                            Transform& transform, CShapeList* list, IEmbSubDesign* design)
{
    const SizeI size = picture.GetSize();
    if (size.width <= 0 || size.height <= 0)
        return Failed();
    if (!list && !design)
        return Done();
    return MakeShapeListAndDesign(picture, threads, p, tiesAndTrims, preferences, areas, transform, list, design);
}

// Makes stitches from the list at one factor and reports their size and the transform that leads
// to them. The list itself is not changed: any scaling is done on a clone.
std::unique_ptr<IEmbSubDesign> ConvertCanToDesign(const CShapeList& list, SizeI& size, double mmPerPixel,
                                                  double factor, const StitchParameters::TiesAndTrims& tiesAndTrims,
                                                  Transform& transform)
{
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    // Ten design units make a millimetre: 0.2 mm per pixel gives 2 units per pixel, and a factor
    // of 0.5 brings that back to 1.
    const double scale = mmPerPixel * 10.0 * factor;
    ShapeListObjects::CreateStitchesParams params;
    params.autoTies = tiesAndTrims.ties;
    params.minGap = ShapeListObjects::MinGapForTieTrims(tiesAndTrims.trimThreshold);
    // At a scale of exactly 1 the stitches keep the list's coordinates and are not centred, so the
    // transform is the identity. At other scales the design is centred on the origin.
    if (scale == 1.0) {
        list.CreateStitchesFinal(params, *design);
        transform = Transform{};
    } else {
        CShapeList scaled;
        ShapeListObjects::Helpers::CloneScaled(list, scale, scaled);
        scaled.CreateStitchesFinal(params, *design);
        const RectI bounds = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
        float dx = 0.0f, dy = 0.0f;
        // Inside-out bounds mean there is nothing to centre, and the offsets stay 0. Otherwise
        // bounds from 10 to 110 have their middle at 60 and give an offset of -60.
        if (bounds.left <= bounds.right && bounds.top <= bounds.bottom) {
            dx = -(float(bounds.left) + float(bounds.right)) / 2.0f;
            dy = -(float(bounds.top) + float(bounds.bottom)) / 2.0f;
            Maths::AffineTransform shift;
            // The stitches move by whole units, while the transform below keeps the unrounded
            // offset.
            shift.m4 = float(Maths::RoundHalfAwayFromZero(dx));
            shift.m5 = float(Maths::RoundHalfAwayFromZero(dy));
            Qh4::StitchAlgorithms::Transform(*design, shift);
        }
        transform = Transform{float(scale), dx, dy};
    }
    // Measured again on the finished stitches, because the sizing loop compares real stitch
    // extents and not the scaled outline.
    size = SizeOf(Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches));
    return design;
}

std::unique_ptr<IEmbSubDesign> CreateSizedOutputDesign(const CShapeList& list, double mmPerPixel,
                                                       const QorSoftware::optional<SizeI>& target,
                                                       const StitchParameters::TiesAndTrims& tiesAndTrims,
                                                       Transform& transform)
{
    if (list.empty())
        return nullptr;
    // A target of kSizingMargin or less leaves nothing to aim at.
    if (target && (target->width <= kSizingMargin || target->height <= kSizingMargin))
        return nullptr;
    double f = 1.0;
    QorSoftware::optional<double> lower, upper, bestFactor;
    SizeI best{}, size{};
    std::unique_ptr<IEmbSubDesign> design;
    for (int attempt = 0; attempt < kSizingAttempts; ++attempt) {
        design = ConvertCanToDesign(list, size, mmPerPixel, f, tiesAndTrims, transform);
        // Without a target the first conversion, at factor 1, is the result.
        if (!target)
            return design;
        // Without a size there is no factor to scale by.
        if (size.width <= 0 || size.height <= 0)
            return nullptr;
        // Fitting means strictly smaller on both sides, so the gap tested below is at least 1, and
        // a gap of 1 or 2 ends the search.
        if (size.width < target->width && size.height < target->height) {
            const double candidate = lower ? std::max(f, *lower) : f;
            if (std::min(target->width - size.width, target->height - size.height) < kSizingCloseEnough)
                return design;
            // Width decides which fitting try is best, and height only breaks a tie.
            if (!bestFactor || size.width > best.width || (size.width == best.width && size.height > best.height)) {
                bestFactor = f;
                best = size;
            }
            lower = candidate;
        } else {
            upper = upper ? std::max(f, *upper) : f;
        }
        // The side that overshoots more sets the factor. For a target of 100 x 100 and a size of
        // 196 x 98, the ratios to 98 are 2 and 1, so the factor is halved. The early check on the
        // target keeps both divisors above 0.
        double next = f / std::max(double(size.width) / (target->width - kSizingMargin),
                                   double(size.height) / (target->height - kSizingMargin));
        // Stitch extents need not follow the factor exactly, so an estimate outside the known
        // limits is replaced by their midpoint: limits 0.5 and 1 with an estimate of 1.2 give
        // 0.75.
        if (lower && upper && (next < *lower || next > *upper))
            next = (*lower + *upper) / 2.0;
        f = next;
    }
    // The last try need not be the best one. Converting again also brings size and transform back
    // in line with the returned design. If no try fitted, the last one is returned.
    if (bestFactor && !(best == size))
        design = ConvertCanToDesign(list, size, mmPerPixel, *bestFactor, tiesAndTrims, transform);
    return design;
}

std::vector<uint8_t> CreateVodBytesFromShapeList(const CShapeList& list)
{
    // The conversion to composite types works on the entries in place, so it is done on a clone
    // and the caller's list keeps its types.
    CShapeList clone;
    list.CloneTo(clone, CShapeList::ECloneToMode::WithFlagsAndGroups);
    ShapeListObjects::ConvertToCompositeTypes(clone.entries().begin(), clone.entries().end());
    QorSoftware::Archivers::MemoryStreamRW bytes;
    const ShapeListObjects::HoopInfo hoop{ShapeListObjects::kEnterSizeHoop, 0, kVodHoopSide, kVodHoopSide, ""};
    ShapeListObjects::Save(clone, bytes, hoop, {}, nullptr, {}, {}, ShapeListObjects::SchemaWriteVersion::Current);
    return bytes.GetBytes();
}

void EmbedVodBytesInDesign(IEmbSubDesign& design, const std::vector<uint8_t>& vod, float offsetX, float offsetY,
                           float scaleWidth, float scaleHeight)
{
    auto record = std::make_shared<Qh4::RecreationParams::CEmbVodSubDesignParam>();
    record->Rotation = 0;
    record->Translation = {offsetX, offsetY};
    record->ScaleWidth = scaleWidth;
    record->ScaleHeight = scaleHeight;
    // The record gets its own copy of the bytes, so the caller's vector may go away.
    record->StitchAttributesData = std::make_shared<const std::vector<uint8_t>>(vod);
    design.SetRecreationParams(std::move(record));
}

// Gives the chosen side its exact length in tenths of a millimetre and the other its proportional
// length plus 100. A 200 x 100 picture at 50 mm by width gives 500 x 350, where 250 would be
// proportional, so the chosen side is the one that limits the sizing. An empty size gives 0 x 0.
SizeI CalculateOutputSizeToFit(SizeI size, int32_t sizeMm, bool byWidth)
{
    const int64_t v = 10 * int64_t(sizeMm);
    if (size.width <= 0 || size.height <= 0)
        return {};
    if (byWidth)
        return {int32_t(v), int32_t(v * size.height / size.width + 100)};
    return {int32_t(v * size.width / size.height + 100), int32_t(v)};
}

RectI RectFromImageAreas(const ImageAreaList& areas)
{
    // Starts inside out, with left beyond right and top beyond bottom. A list that is empty or
    // holds only null entries gets exactly this back, so callers must be ready for it.
    RectI r{0x1FFFFFFF, 0x1FFFFFFF, -0x20000000, -0x20000000};
    for (const auto& a : areas)
        if (a)
            r = CImageToStitches::GetBoundingRectangle(r, *a);
    return r;
}

} // namespace QuickDesignCreation
