/*
 * Moves the settings of a multi-wave fill between the stored object and its view, and builds that
 * view's layout. The layout names each control, Describe ties the names of this class's own
 * controls to outlets, and AwakeFromLayout binds those outlets to properties by key. Loading and
 * storing mirror each other field by field, so a field added to one needs its counterpart in the
 * other. The names and keys are plain strings that have to agree in every place they appear.
 */
#include "SkeinhubUI1/ObjectViews/FillViews/VadadAderFillVC.h"

#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"

using namespace QorPlatform;
using ShapeListObjects::SVadadAderFill;

void VadadAderFillVC::Describe(Foundation::ClassBuilder<VadadAderFillVC>& c)
{
    // Registers what this class adds; the motif properties and outlets, such as kern and
    // motifButton, come from MotifLineVC.
    c.Property("useMotif", &VadadAderFillVC::useMotif, &VadadAderFillVC::setUseMotif)
        .Property("density", &VadadAderFillVC::density, &VadadAderFillVC::setDensity)
        .Outlet("densityTF", &VadadAderFillVC::densityTF)
        .Outlet("useMotifCB", &VadadAderFillVC::useMotifCB);
}

void VadadAderFillVC::AwakeFromLayout()
{
    // The base goes first, as it wires the inherited motif section that this view extends.
    MotifLineVC::AwakeFromLayout();
    BindWholeNumber(densityTF.lock(), "density");
    BindToSelf(useMotifCB.lock(), "value", "useMotif");
}

// Hands back a function to be run for an emptied field instead of setting the value at once. The
// function holds a bare this, so it must not be kept longer than the view.
std::function<void()> VadadAderFillVC::NullSetterForKey(const std::string& key)
{
    if (key == "density")
        return [this] { setDensity(kDefaultDensity); };
    // Other keys belong to the motif section, so the base has to be asked or their emptied fields
    // would lose their fallback.
    return MotifLineVC::NullSetterForKey(key);
}

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const SVadadAderFill* object, VadadAderFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setMotifId(object->motifPatternNumber);
    // The sense is turned round: the object stores "single run", the view a pop-up index. True
    // gives 0, the "Single" entry, and false gives 1, "Triple".
    view->setIsTriple(object->motifIsSingleRun ? 0 : 1);
    // The key given to ShowLength must be the one given to StoreLength below, so that both
    // directions treat the same property.
    view->setMinimumGap(view->ShowLength("minimumGap", object->motifMinimumGap));
    view->setKern(object->motifKerning);
    view->setFlipVertical(object->motifMirror);
    view->setFlipHorizontal(object->motifReverse);
    view->setFitToLine(object->motifFitToLine);
    // The rows' stitch length, not the stored motifStitchLength.
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    view->setUseMotif((object->flags & SVadadAderFill::UseMotif) != 0);
    view->setDensity(int32_t(object->density));
    // The layout below has no control for width or height; they pass through the view so that
    // storing has values to write back.
    view->setMotifWidth(view->ShowLength("motifWidth", object->motifWidth));
    view->setMotifHeight(view->ShowLength("motifHeight", object->motifHeight));
}

void SetCanObjectFromVC(VadadAderFillVC* view, SVadadAderFill* object)
{
    if (!view || !object)
        return;
    // Written as they stand: the multi-wave fill is not marked changed here.
    object->motifPatternNumber = view->motifId();
    // The reverse of loading: index 0 becomes true, any other index false.
    object->motifIsSingleRun = view->isTriple() == 0;
    // The gap is stored as a signed number, unlike the lengths below it.
    object->motifMinimumGap = view->StoreLength<int32_t>("minimumGap", view->minimumGap());
    object->stitchLength = view->StoreLength<uint32_t>("stitchLength", view->stitchLength());
    object->motifWidth = view->StoreLength<uint32_t>("motifWidth", view->motifWidth());
    object->motifHeight = view->StoreLength<uint32_t>("motifHeight", view->motifHeight());
    object->motifKerning = view->kern();
    object->motifMirror = view->flipVertical();
    object->motifReverse = view->flipHorizontal();
    object->motifFitToLine = view->fitToLine();
    // Only the motif bit is the view's; the others stay as the object had them.
    object->flags = view->useMotif() ? object->flags | SVadadAderFill::UseMotif : object->flags & ~uint32_t(SVadadAderFill::UseMotif);
    object->density = uint32_t(view->density());
}

namespace {

void BuildVadadAderFillView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, VadadAderFillVC::kLayoutName, "Multi-Wave Fill");
    b.Number("Density:", "densityTF");
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Check("Use motif", "useMotifCB");
    MotifButtonRow(b, "motifButton", "clickMotifButton:");
    // The order is part of the data: loading and storing rely on "Single" being index 0 and
    // "Triple" index 1.
    b.PopUp("Run stitch:", "popupButton", {"Single", "Triple"});
    b.Length("Minimum gap:", "minimumGapTF", "minimumGapST");
    b.Check("Fit to line", "fitToLineCB");
    b.Check("Kern", "kernCB");
    b.Check("Flip horizontally", "flipHorizontalCB");
    b.Check("Flip vertically", "flipVerticalCB");
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> VadadAderFillViewLayouts()
{
    // The gap runs from 0 to 50. The two names appear again in the last list and must be spelled
    // alike in both.
    return {{VadadAderFillVC::kLayoutName,
             BuildVadadAderFillView,
             {{"MinMinimumGap", 0.0f}, {"MaxMinimumGap", 50.0f}},
             {"MinMinimumGap", "MaxMinimumGap"}}};
}

} // namespace QorSoftware::CanObjViews
