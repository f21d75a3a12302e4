/*
 * Carries the settings of an echo fill between the design object and the controls that edit them.
 * Values enter through the setters in InitViewControllerFromCanObject, AwakeFromLayout binds the
 * controls to them by key, and SetCanObjectFromVC copies them back into the object's fields.
 * Lengths pass through ShowLength and StoreLength under the same key each way, while the choices
 * and the line count are plain casts. Two read-only keys, worked out from other properties, decide
 * whether the line count and echo area controls are enabled.
 */
#include "SkeinhubUI1/ObjectViews/FillViews/EchoFillVC.h"

#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

using namespace QorPlatform;
using ShapeListObjects::SEchoFill;

void EchoFillVC::Describe(Foundation::ClassBuilder<EchoFillVC>& c)
{
    // echoAreaOptionsEnabled and echoLinesAvailable have no setter to announce a change. Their
    // dependent keys do it instead; without them the enabled bindings made in AwakeFromLayout
    // would go stale.
    c.Property("style", &EchoFillVC::style, &EchoFillVC::setStyle)
        .Property("echoAreaType", &EchoFillVC::echoAreaType, &EchoFillVC::setEchoAreaType)
        .Property("echoLineCount", &EchoFillVC::echoLineCount, &EchoFillVC::setEchoLineCount)
        .Property("stitchType", &EchoFillVC::stitchType, &EchoFillVC::setStitchType)
        .Property("gap", &EchoFillVC::gap, &EchoFillVC::setGap)
        .Property("stitchLength", &EchoFillVC::stitchLength, &EchoFillVC::setStitchLength)
        .Property("disableEchoAreaOptions", &EchoFillVC::disableEchoAreaOptions, &EchoFillVC::setDisableEchoAreaOptions)
        .Property("echoAreaOptionsEnabled", [](const EchoFillVC& v) { return !v.disableEchoAreaOptions(); })
        .Property("echoLinesAvailable", &EchoFillVC::echoLinesAvailable)
        .DependentKeys("echoLinesAvailable", {"echoAreaType"})
        .DependentKeys("echoAreaOptionsEnabled", {"disableEchoAreaOptions"})
        .Outlet("gapTF", &EchoFillVC::gapTF)
        .Outlet("gapST", &EchoFillVC::gapST)
        .Outlet("stitchLengthTF", &EchoFillVC::stitchLengthTF)
        .Outlet("stitchLengthST", &EchoFillVC::stitchLengthST)
        .Outlet("echoLineCountTF", &EchoFillVC::echoLineCountTF)
        .Outlet("stylePU", &EchoFillVC::stylePU)
        .Outlet("echoAreaTypePU", &EchoFillVC::echoAreaTypePU)
        .Outlet("stitchTypePU", &EchoFillVC::stitchTypePU);
}

EchoFillVC::EchoFillVC() : BaseCanVC(kLayoutName)
{
    // As the class is first used: the angle transformer is made once and dropped.
    static const bool once = [] {
        QorFillAngleTransformer transformer;
        (void)transformer;
        return true;
    }();
    (void)once;
}

void EchoFillVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindLength(true, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", kStitchLengthLoMm,
               kStitchLengthHiMm);
    // The gap's range comes by name from the limits listed in EchoFillViewLayouts, unlike the
    // stitch length, whose range is fixed by constants of the class.
    BindLengthToLimits(true, gapTF.lock(), gapST.lock(), "gap", "MinGap", "MaxGap");
    BindWholeNumber(echoLineCountTF.lock(), "echoLineCount");
    BindToSelf(echoLineCountTF.lock(), "enabled", "echoLinesAvailable");
    BindChoice(stylePU.lock(), "style");
    BindChoice(echoAreaTypePU.lock(), "echoAreaType");
    BindToSelf(echoAreaTypePU.lock(), "enabled", "echoAreaOptionsEnabled");
    BindChoice(stitchTypePU.lock(), "stitchType");
}

std::function<void()> EchoFillVC::NullSetterForKey(const std::string& key)
{
    // An emptied line count goes back to the default; other keys are left to the base class. The
    // returned function holds a plain this, so the view must outlive it.
    if (key == "echoLineCount")
        return [this] { setEchoLineCount(kDefaultLineCount); };
    return BaseCanVC::NullSetterForKey(key);
}

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const SEchoFill* object, EchoFillVC* view, const CanObjViewsFlags& flags)
{
    // Comes before the object check, so the flag takes effect even when there is no object to
    // show. It is only ever switched on here: a later call without the flag leaves the options
    // disabled.
    if (view && flags.Contains(ECanObjViewsFlags::EchoAreaOptionsDisabled))
        view->setDisableEchoAreaOptions(true);
    if (!object || !view)
        return;
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    view->setStitchType(int32_t(object->stitchType));
    view->setGap(view->ShowLength("gap", object->gap));
    view->setEchoLineCount(int32_t(object->echoCount));
    view->setStyle(int32_t(object->echoStyle));
    view->setEchoAreaType(int32_t(object->echoDirection));
}

void SetCanObjectFromVC(EchoFillVC* view, SEchoFill* object)
{
    if (!view || !object)
        return;
    // Written as they stand: the echo fill is not marked changed here.
    object->stitchLength = view->StoreLength<uint32_t>("stitchLength", view->stitchLength());
    object->gap = view->StoreLength<uint32_t>("gap", view->gap());
    // The numbers go back by cast alone, with no table between view and object as the curved
    // crosshatch has. The view's echoAreaType is the object's echoDirection.
    object->stitchType = uint32_t(view->stitchType());
    object->echoCount = uint32_t(view->echoLineCount());
    object->echoStyle = uint32_t(view->style());
    object->echoDirection = uint32_t(view->echoAreaType());
}

namespace {

void BuildEchoFillView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, EchoFillVC::kLayoutName, "Echo Fill");
    // Item order is the stored number in each pop-up: Circle is 0 and Diamond 2 in echoStyle.
    // Moving an item would change what existing objects show.
    b.PopUp("Shape:", "stylePU", {"Circle", "Square", "Diamond"});
    b.PopUp("Echo area:", "echoAreaTypePU", {"Inside, no line limit", "Inside", "Outside", "Outside and inside"});
    b.Number("Lines:", "echoLineCountTF");
    b.Length("Gap:", "gapTF", "gapST");
    b.PopUp("Stitch:", "stitchTypePU", {"Running", "Double", "Triple"});
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> EchoFillViewLayouts()
{
    // The names must match those AwakeFromLayout passes for the gap, here 0.5 to 50.
    return {{EchoFillVC::kLayoutName, BuildEchoFillView, {{"MinGap", 0.5f}, {"MaxGap", 50.0f}}, {"MinGap", "MaxGap"}}};
}

} // namespace QorSoftware::CanObjViews
