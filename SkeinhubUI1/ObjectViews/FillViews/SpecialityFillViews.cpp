/*
 * Five property views, for stipple, radial, spiral, shape and contour fills, that all load from
 * and store to the one class SSpecialityFill. Overloads on the view type choose which of its
 * fields are used, and one field can mean different things: singleDensity is a density for radial
 * and shape fills but a line spacing for contours. AwakeFromLayout binds the controls to observed
 * properties by name, and the build functions at the end create controls under those same outlet
 * names. The spiral also rebuilds its gradient markers on storing, and the shape view follows a
 * popover in which the user picks the shape.
 */
#include "SkeinhubUI1/ObjectViews/FillViews/SpecialityFillViews.h"

#include "CanFileManager/DesignObjectsSpecialty.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using Foundation::Value;
using ShapeListObjects::SSpecialityFill;
using ShapeListObjects::Properties::FillDensityData2;

namespace {
// Used by the stipple and contour views; the shape view gets its stitch length binding from
// MotifLineVC.
constexpr float kStitchLengthLoMm = 1.0f, kStitchLengthHiMm = 12.0f;
} // namespace

// --- quilt stipple

void VudidUzovuziFillVC::Describe(Foundation::ClassBuilder<VudidUzovuziFillVC>& c)
{
    c.Property("spacing", &VudidUzovuziFillVC::spacing, &VudidUzovuziFillVC::setSpacing)
        .Property("length", &VudidUzovuziFillVC::length, &VudidUzovuziFillVC::setLength)
        .Property("isStraightType", &VudidUzovuziFillVC::isStraightType, &VudidUzovuziFillVC::setIsStraightType)
        .Property("isTriple", &VudidUzovuziFillVC::isTriple, &VudidUzovuziFillVC::setIsTriple)
        .Outlet("spacingTF", &VudidUzovuziFillVC::spacingTF)
        .Outlet("spacingST", &VudidUzovuziFillVC::spacingST)
        .Outlet("lengthTF", &VudidUzovuziFillVC::lengthTF)
        .Outlet("lengthST", &VudidUzovuziFillVC::lengthST)
        .Outlet("isStraightTypePU", &VudidUzovuziFillVC::isStraightTypePU)
        .Outlet("isTriplePU", &VudidUzovuziFillVC::isTriplePU);
}

void VudidUzovuziFillVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    // The two limit names are looked up in the layout, where SpecialityFillViewLayouts gives them
    // as 0.5 and 20. A name that differs between the two places would leave the spacing without
    // its range.
    BindLengthToLimits(true, spacingTF.lock(), spacingST.lock(), "spacing", "MinSpacing", "MaxSpacing");
    BindLength(true, lengthTF.lock(), lengthST.lock(), "length", kStitchLengthLoMm, kStitchLengthHiMm);
    // The list position is the value: 0 is curved and 1 is straight here, 0 is running and 1 is
    // triple below.
    BindChoice(isStraightTypePU.lock(), "isStraightType");
    BindChoice(isTriplePU.lock(), "isTriple");
}

// --- radial

void RadialFillVC::Describe(Foundation::ClassBuilder<RadialFillVC>& c)
{
    c.Property("density", &RadialFillVC::density, &RadialFillVC::setDensity).Outlet("densityTF", &RadialFillVC::densityTF);
}

void RadialFillVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindWholeNumber(densityTF.lock(), "density");
}

std::function<void()> RadialFillVC::NullSetterForKey(const std::string& key)
{
    if (key == "density")
        return [this] { setDensity(kDefaultDensity); };
    // Keys other than the density are passed on, so fallbacks set by the base class keep working.
    return BaseCanVC::NullSetterForKey(key);
}

// --- spiral

void SpiralFillVC::Describe(Foundation::ClassBuilder<SpiralFillVC>& c)
{
    // Only outlets are added: the properties "densityType" and "constantDensity", bound below,
    // come from WithGradientVC.
    c.Outlet("densityTypePU", &SpiralFillVC::densityTypePU).Outlet("constantDensityTF", &SpiralFillVC::constantDensityTF);
}

void SpiralFillVC::AwakeFromLayout()
{
    WithGradientVC::AwakeFromLayout();
    BindChoice(densityTypePU.lock(), "densityType");
    BindWholeNumber(constantDensityTF.lock(), "constantDensity");
}

// --- shape

void ShapeFillVC::Describe(Foundation::ClassBuilder<ShapeFillVC>& c)
{
    c.Property("shapeIndex", &ShapeFillVC::shapeIndex, &ShapeFillVC::setShapeIndex)
        .Property("shapeIndexOneBased", &ShapeFillVC::shapeIndexOneBased)
        .Property("shapeImage",
                  [](const ShapeFillVC& v) {
                      // A shape without a picture is shown as an empty Value rather than as an
                      // ImageValue around null.
                      auto image = v.shapeImage();
                      return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
                  })
        .Property("useMotif", &ShapeFillVC::useMotif, &ShapeFillVC::setUseMotif)
        .Property("density", &ShapeFillVC::density, &ShapeFillVC::setDensity)
        .Property("shapePopover", [](const ShapeFillVC& v) { return Value(v.shapePopover()); })
        .Outlet("shapeButton", &ShapeFillVC::shapeButton)
        .Outlet("useMotifCB", &ShapeFillVC::useMotifCB)
        .Outlet("densityTF", &ShapeFillVC::densityTF)
        .Action("clickShape:", &ShapeFillVC::clickShape);
}

// Starts the inherited minimum gap at 2; loading an object replaces it.
ShapeFillVC::ShapeFillVC() : MotifLineVC(kLayoutName) { setMinimumGap(2.0f); }

ShapeFillVC::~ShapeFillVC() = default;

void ShapeFillVC::setShapeIndex(int32_t index)
{
    // The one-based number is derived from the index and has no setter. Opening its change before
    // the index moves, and closing it after, tells its observers as well.
    Foundation::KeyValueChange oneBased(*this, "shapeIndexOneBased");
    Foundation::SetObserved(*this, "shapeIndex", m_shapeIndex, index);
}

std::shared_ptr<Graphics::Image> ShapeFillVC::shapeImage() const
{
    // Copying the shared pointer under the lock keeps the image alive for the caller even if
    // another thread replaces it straight afterwards.
    std::lock_guard lock(m_lock);
    return m_shapeImage;
}

void ShapeFillVC::setShapeImage(std::shared_ptr<Graphics::Image> image)
{
    {
        // Declared before the lock, so the lock is released first and anything that reads
        // shapeImage() as the change ends doesn't wait on a mutex this thread still holds.
        Foundation::KeyValueChange change(*this, "shapeImage");
        std::lock_guard lock(m_lock);
        m_shapeImage = image;
    }
    // Uses the local image and runs after the lock is released. Before the layout is loaded there
    // is no button, and only the stored image changes.
    if (auto button = shapeButton.lock())
        button->SetImage(image);
}

std::shared_ptr<QORShapePopover> ShapeFillVC::shapePopover() const
{
    std::lock_guard lock(m_lock);
    return m_popover;
}

// Creates the popover, watches its selection and brings it to the current index before the
// remaining controls are bound. From then on a choice travels from the popover through ShapeChosen
// to the index and the button's picture.
void ShapeFillVC::AwakeFromLayout()
{
    auto popover = Foundation::Make<QORShapePopover>();
    {
        std::lock_guard lock(m_lock);
        m_popover = popover;
    }
    // The view owns m_chosen, so a strong pointer in the handler could make a cycle that keeps the
    // view alive for good.
    std::weak_ptr<ShapeFillVC> weak = std::static_pointer_cast<ShapeFillVC>(shared_from_this());
    m_chosen = Foundation::Observe(popover, "selectedShape", 0, [weak](const Foundation::ObservedChange&) {
        if (auto self = weak.lock())
            self->ShapeChosen();
    });
    // An index set before the layout was loaded is handed over here, so the popover opens on the
    // view's own shape.
    popover->setSelectedShape(m_shapeIndex, false);
    setShapeImage(popover->shapeImageWithIndex(m_shapeIndex, kShapeImageEdge, kShapeImageEdge));
    MotifLineVC::AwakeFromLayout();
    BindWholeNumber(densityTF.lock(), "density");
    BindToSelf(useMotifCB.lock(), "value", "useMotif");
}

// Copies the popover's selection into the view. The index is set first because the picture on the
// next line is looked up by m_shapeIndex.
void ShapeFillVC::ShapeChosen()
{
    auto popover = shapePopover();
    if (!popover)
        return;
    setShapeIndex(popover->selectedShape());
    setShapeImage(popover->shapeImageWithIndex(m_shapeIndex, kShapeImageEdge, kShapeImageEdge));
}

void ShapeFillVC::clickShape(const std::shared_ptr<Foundation::Object>& sender)
{
    auto popover = shapePopover();
    // The popover needs a view to appear beside. The cast gives null for any other sender, and for
    // a null one, and the click is then ignored.
    if (auto view = std::dynamic_pointer_cast<AppKit::View>(sender); popover && view)
        popover->showPopoverByView(view);
}

std::function<void()> ShapeFillVC::NullSetterForKey(const std::string& key)
{
    if (key == "density")
        return [this] { setDensity(kDefaultDensity); };
    // Only the density has its own fallback here; the motif and stitch fields keep those of
    // MotifLineVC.
    return MotifLineVC::NullSetterForKey(key);
}

// --- contour

void ContourFillVC::Describe(Foundation::ClassBuilder<ContourFillVC>& c)
{
    c.Property("spacing", &ContourFillVC::spacing, &ContourFillVC::setSpacing)
        .Property("stitchType", &ContourFillVC::stitchType, &ContourFillVC::setStitchType)
        .Property("stitchLength", &ContourFillVC::stitchLength, &ContourFillVC::setStitchLength)
        .Outlet("spacingTF", &ContourFillVC::spacingTF)
        .Outlet("spacingST", &ContourFillVC::spacingST)
        .Outlet("lengthTF", &ContourFillVC::lengthTF)
        .Outlet("lengthST", &ContourFillVC::lengthST)
        .Outlet("stitchTypePU", &ContourFillVC::stitchTypePU);
}

void ContourFillVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindLengthToLimits(true, spacingTF.lock(), spacingST.lock(), "spacing", "MinSpacing", "MaxSpacing");
    // The outlets are named "length" but the property is "stitchLength", unlike in the stipple
    // view, where both say "length".
    BindLength(true, lengthTF.lock(), lengthST.lock(), "stitchLength", kStitchLengthLoMm, kStitchLengthHiMm);
    BindChoice(stitchTypePU.lock(), "stitchType");
}

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const SSpecialityFill* object, VudidUzovuziFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setSpacing(view->ShowLength("spacing", object->spacing));
    // The object says whether the line is curved, the view whether it is straight, so the flag is
    // turned round: curveLine true gives 0, the "Curved" item. singleRun is turned round in the
    // same way below.
    view->setIsStraightType(object->curveLine ? 0 : 1);
    view->setLength(view->ShowLength("length", object->stitchLength));
    view->setIsTriple(object->singleRun ? 0 : 1);
}

void SetCanObjectFromVC(VudidUzovuziFillVC* view, SSpecialityFill* object)
{
    if (!view || !object)
        return;
    object->spacing = view->StoreLength<uint32_t>("spacing", view->spacing());
    object->stitchLength = view->StoreLength<uint32_t>("length", view->length());
    // Undoes the inversion made on loading: position 0 gives true and any other value false.
    object->curveLine = view->isStraightType() == 0;
    object->singleRun = view->isTriple() == 0;
}

// Density is the only value this view shows, so the other fields of the object are neither read
// here nor changed on storing.
void InitViewControllerFromCanObject(const SSpecialityFill* object, RadialFillVC* view, const CanObjViewsFlags&)
{
    if (object && view)
        view->setDensity(int32_t(object->singleDensity));
}

void SetCanObjectFromVC(RadialFillVC* view, SSpecialityFill* object)
{
    if (view && object)
        object->singleDensity = uint32_t(view->density());
}

void InitViewControllerFromCanObject(const SSpecialityFill* object, SpiralFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    FillDensityData2 data;
    object->GetSpiralDensityData(data);
    // Any mode but single density counts as a gradient, multi-colour included. The view can't tell
    // those two apart, which is why storing has to look at the old mode.
    view->setDensityType(data.mode != FillDensityData2::SingleDensity ? 1 : 0);
    view->setConstantDensity(data.baseDensity);
    // Marker densities are stored relative to the base density, so the base is passed along with
    // each one.
    for (const auto& m : data.markers)
        view->addDensityMarkerWithEmbThread(&m.thread, m.position, m.halfway, m.density, float(data.baseDensity));
}

namespace {

// Tells whether two gradients have the same base density and the same markers in the same order.
// Mode and threads are left out on purpose: the caller uses this to decide whether the old ones
// may be kept.
bool SameGradient(const FillDensityData2& a, const FillDensityData2& b)
{
    // Densities come back from a division by the overall density, which can leave a rounding
    // error. A difference of 0.00005 still counts as equal, one of 0.001 doesn't.
    constexpr float kSame = 1e-4f;
    // The counts must be equal before the loop starts, since it indexes both lists with the same
    // i.
    if (a.baseDensity != b.baseDensity || a.markers.size() != b.markers.size())
        return false;
    for (std::size_t i = 0; i < a.markers.size(); ++i) {
        const auto &x = a.markers[i], &y = b.markers[i];
        if (std::fabs(x.position - y.position) > kSame || std::fabs(x.halfway - y.halfway) > kSame ||
            std::fabs(x.density - y.density) > kSame)
            return false;
    }
    return true;
}

} // namespace

// Writes the overall density and rebuilds the marker list from the view, then puts the old data
// back if it was a multi-colour gradient that hasn't changed.
void SetCanObjectFromVC(SpiralFillVC* view, SSpecialityFill* object)
{
    if (!view || !object)
        return;
    object->AdjustSpiralDensityData([view](FillDensityData2& data) {
        // A full copy, taken before data is overwritten, because the comparison at the end needs
        // the old mode, base and markers.
        const FillDensityData2 stored = data;
        // Markers are relative to the overall density: it never goes below 1.
        const int32_t overall = std::max(view->constantDensity(), 1);
        // Can't give MultiColour by itself; that mode survives only through the restored copy
        // below.
        data.mode = view->densityType() == 1 ? FillDensityData2::MultiDensity : FillDensityData2::SingleDensity;
        data.baseDensity = overall;
        // Without this the view's markers would be added after the old ones, and the list would
        // grow on each store.
        data.markers.clear();
        for (uint32_t i = 0; i < view->getDensityMarkerCount(); ++i) {
            ShapeListObjects::Properties::FillDensityMarker marker;
            float density = 0;
            // A marker that can't be read is skipped, so fewer may be stored than the count says.
            if (!view->getDensityMarkerAtIndex(i, marker.thread, marker.position, marker.halfway, density))
                continue;
            // Turns the view's density into a share of the overall one: 6 over an overall 4 is
            // stored as 1.5. The floor of 1 on overall rules out a division by zero.
            marker.density = density / float(overall);
            data.markers.push_back(marker);
        }
        // The view has no colour mode: a multi-coloured spiral the user left alone keeps
        // it, and with it its marker threads.
        if (stored.mode == FillDensityData2::MultiColour && data.mode == FillDensityData2::MultiDensity &&
            SameGradient(stored, data))
            data = stored;
    });
}

void InitViewControllerFromCanObject(const SSpecialityFill* object, ShapeFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    // For a shape fill the pattern number holds the motif id, and storing writes it back to the
    // same field.
    view->setMotifId(int32_t(object->patternNumber));
    view->setIsTriple(object->singleRun ? 0 : 1);
    view->setMinimumGap(view->ShowLength("minimumGap", object->minimumGap));
    view->setKern(object->kerning);
    // Mirror is the vertical flip and reverse the horizontal one, the same pairing as in the motif
    // fill.
    view->setFlipVertical(object->mirror);
    view->setFlipHorizontal(object->reverse);
    view->setFitToLine(object->fitToLine);
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    view->setUseMotif(object->useMotif);
    view->setDensity(int32_t(object->singleDensity));
    // The index is copied with no offset; the one-based number exists only as a property of the
    // view.
    view->setShapeIndex(int32_t(object->shapeNumber));
    view->setMotifWidth(view->ShowLength("motifWidth", object->width));
    view->setMotifHeight(view->ShowLength("motifHeight", object->height));
}

void SetCanObjectFromVC(ShapeFillVC* view, SSpecialityFill* object)
{
    if (!view || !object)
        return;
    object->patternNumber = uint32_t(view->motifId());
    object->singleRun = view->isTriple() == 0;
    // Stored as a signed number, while the stitch length and the motif's width and height below
    // are unsigned.
    object->minimumGap = view->StoreLength<int32_t>("minimumGap", view->minimumGap());
    object->stitchLength = view->StoreLength<uint32_t>("stitchLength", view->stitchLength());
    object->width = view->StoreLength<uint32_t>("motifWidth", view->motifWidth());
    object->height = view->StoreLength<uint32_t>("motifHeight", view->motifHeight());
    object->kerning = view->kern();
    object->mirror = view->flipVertical();
    object->reverse = view->flipHorizontal();
    object->fitToLine = view->fitToLine();
    object->useMotif = view->useMotif();
    object->singleDensity = uint32_t(view->density());
    object->shapeNumber = uint32_t(view->shapeIndex());
}

void InitViewControllerFromCanObject(const SSpecialityFill* object, ContourFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setStitchType(int32_t(object->stitchType));
    // The contour keeps its line spacing in the single density.
    view->setSpacing(view->ShowLength("spacing", object->singleDensity));
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
}

void SetCanObjectFromVC(ContourFillVC* view, SSpecialityFill* object)
{
    if (!view || !object)
        return;
    object->stitchType = uint32_t(view->stitchType());
    // Must go to the field that loading reads. The object's spacing field belongs to the stipple
    // view and isn't touched here.
    object->singleDensity = view->StoreLength<uint32_t>("spacing", view->spacing());
    object->stitchLength = view->StoreLength<uint32_t>("stitchLength", view->stitchLength());
}

namespace {

void BuildStippleView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, VudidUzovuziFillVC::kLayoutName, "Quilt Stipple Fill");
    // Reordering these items would swap their meaning, as loading and storing treat position 0 as
    // the curved line.
    b.PopUp("Lines:", "isStraightTypePU", {"Curved", "Straight"});
    b.Length("Spacing:", "spacingTF", "spacingST");
    b.PopUp("Stitch:", "isTriplePU", {"Running", "Triple"});
    b.Length("Stitch length:", "lengthTF", "lengthST");
    b.Finish();
}

void BuildRadialView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, RadialFillVC::kLayoutName, "Radial Fill");
    b.Number("Density:", "densityTF");
    b.Finish();
}

void BuildSpiralView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, SpiralFillVC::kLayoutName, "Spiral Fill");
    // "Constant" is 0 and "Gradient" is 1, the same numbers that loading gives and storing tests
    // for.
    b.PopUp("Density:", "densityTypePU", {"Constant", "Gradient"});
    b.Number("Overall density:", "constantDensityTF");
    // SpiralFillVC::Describe names neither this action and button nor the preview below, so they
    // depend on its base class.
    b.Push("Gradient...", "clickGradientButton:", "gradientButton");
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(0, 0, b.RowWidth(), 30));
    // The preview is 30 high in a row of 34, which leaves 4 over.
    b.Custom(preview, 34);
    ctx.Connect("gradientPreview", preview);
    b.Finish();
}

void BuildShapeView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, ShapeFillVC::kLayoutName, "Shape Fill");
    auto& c = b.Context();
    // Built by hand because it shows only a picture, which setShapeImage puts in through the
    // "shapeButton" outlet.
    auto shape = c.Make<AppKit::Button>(Foundation::MakeRect(0, 0, 44, 40));
    shape->SetImagePosition(AppKit::ImagePosition::ImageOnly);
    shape->SetIdentifier("shapeButton");
    // Sends the click to the context's owner, with the button as the sender that clickShape places
    // the popover by.
    c.SetAction(shape, "clickShape:", c.Owner());
    c.Connect("shapeButton", shape);
    b.Custom(shape, 44);
    b.Number("Density:", "densityTF");
    b.Check("Use motif", "useMotifCB");
    // From here on the names, apart from those in ShapeFillVC::Describe, are the ones the
    // inherited motif line view has to know.
    MotifButtonRow(b, "motifButton", "clickMotifButton:");
    b.PopUp("Run stitch:", "popupButton", {"Single", "Triple"});
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Length("Minimum gap:", "minimumGapTF", "minimumGapST");
    b.Check("Fit to line", "fitToLineCB");
    b.Check("Kern", "kernCB");
    b.Check("Flip horizontally", "flipHorizontalCB");
    b.Check("Flip vertically", "flipVerticalCB");
    b.Finish();
}

void BuildContourView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, ContourFillVC::kLayoutName, "Contour Fill");
    b.Length("Spacing:", "spacingTF", "spacingST");
    // Three items give stitch types 0 to 2, and storing writes that number to the object
    // unchanged.
    b.PopUp("Stitch:", "stitchTypePU", {"Running", "Double", "Triple"});
    b.Length("Stitch length:", "lengthTF", "lengthST");
    b.Finish();
}

} // namespace

// Pairs each layout name with its build function, its limits and the names of those limits. Radial
// and spiral have no length fields and so need none.
std::vector<ObjectViewLayout> SpecialityFillViewLayouts()
{
    // Shared by stipple and contour, whose spacing then runs from 0.5 to 20. A change here affects
    // both views, and the names must stay the same as in their BindLengthToLimits calls.
    const std::vector<QorLayoutLimit> spacing{{"MinSpacing", 0.5f}, {"MaxSpacing", 20.0f}};
    const std::vector<std::string> spacingKeys{"MinSpacing", "MaxSpacing"};
    return {{VudidUzovuziFillVC::kLayoutName, BuildStippleView, spacing, spacingKeys},
            {RadialFillVC::kLayoutName, BuildRadialView, {}, {}},
            {SpiralFillVC::kLayoutName, BuildSpiralView, {}, {}},
            {ShapeFillVC::kLayoutName,
             BuildShapeView,
             {{"MinMinimumGap", 0.0f}, {"MaxMinimumGap", 50.0f}},
             {"MinMinimumGap", "MaxMinimumGap"}},
            {ContourFillVC::kLayoutName, BuildContourView, spacing, spacingKeys}};
}

} // namespace QorSoftware::CanObjViews
