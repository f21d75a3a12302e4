/*
 * Runs the property view of a pattern fill on top of WithPatternVC, which holds the pattern number
 * and the density section. Loading copies an SFillStitch into the observed fields, including its
 * density mode, which is split into a type and a colour flag. Storing joins those two back into
 * one mode inside AdjustDensityData. The angle passes through the same conversion in both
 * directions.
 */
#include "SkeinhubUI1/ObjectViews/FillViews/PatternFillVC.h"

#include "CanFileManager/DesignObjectsFillType.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <algorithm>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using ShapeListObjects::SFillStitch;
using ShapeListObjects::Properties::FillDensityData2;

// Lists only what this class adds; the density keys used below come from the base classes.
void PatternFillVC::Describe(ClassBuilder<PatternFillVC>& c)
{
    c.Property("pattern", &PatternFillVC::pattern, &PatternFillVC::setPattern)
        .Property("angle", &PatternFillVC::angle, &PatternFillVC::setAngle)
        .Property("compensation", &PatternFillVC::compensation, &PatternFillVC::setCompensation)
        .Property("underlayType", &PatternFillVC::underlayType, &PatternFillVC::setUnderlayType)
        .Outlet("angleTF", &PatternFillVC::angleTF)
        .Outlet("compensationTF", &PatternFillVC::compensationTF)
        .Outlet("underlayPU", &PatternFillVC::underlayPU)
        .Action("constantGradientClicked:", &PatternFillVC::constantGradientClicked);
}

PatternFillVC::PatternFillVC() : WithPatternVC(kLayoutName, "pattern", kDefaultPattern, kDefaultPattern, FillSatin::Fill)
{
    // As the class is first used: the angle transformer is made once and dropped.
    static const bool once = [] {
        QorFillAngleTransformer transformer;
        (void)transformer;
        return true;
    }();
    (void)once;
    setConstantDensity(kDefaultDensity);
}

void PatternFillVC::constantGradientClicked(const ObjectPtr&)
{
    // Setting 0 selects "None" in the underlay list. Returning to constant density doesn't bring
    // the earlier underlay back.
    if (!isConstantDensity())
        setUnderlayType(0);
}

void PatternFillVC::AwakeFromLayout()
{
    WithPatternVC::AwakeFromLayout();
    BindWholeNumber(angleTF.lock(), "angle");
    BindWholeNumber(compensationTF.lock(), "compensation");
    BindChoice(underlayPU.lock(), "underlayType");
    BindDensitySection();
}

// Keys not named here get an empty function and the base class isn't asked, so a new number field
// needs its own branch.
std::function<void()> PatternFillVC::NullSetterForKey(const std::string& key)
{
    if (key == "constantDensity")
        return [this] { setConstantDensity(2); };
    if (key == "angle")
        return [this] { setAngle(0); };
    if (key == "compensation")
        return [this] { setCompensation(0); };
    return {};
}

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const SFillStitch* object, PatternFillVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setAngle(ConvertFillAngle(object->angle));
    view->setUnderlayType(int32_t(object->underlay));
    view->setCompensation(int32_t(object->compensation));
    view->setPattern(int32_t(object->pattern));
    const FillDensityData2& data = object->GetDensityData();
    // The stored mode becomes two values: single density gives type 0, multi-density type 1, and
    // multi-colour type 1 with the colour flag set.
    view->setIsColorMode(data.mode == FillDensityData2::MultiColour);
    view->setDensityType(data.mode != FillDensityData2::SingleDensity ? 1 : 0);
    view->setConstantDensity(data.baseDensity);
    ShowDensityMarkers(*view, data);
}

void SetCanObjectFromVC(PatternFillVC* view, SFillStitch* object)
{
    if (!view || !object)
        return;
    object->angle = ConvertFillAngle(view->angle());
    object->underlay = uint32_t(view->underlayType());
    object->compensation = uint32_t(view->compensation());
    object->pattern = uint32_t(view->pattern());
    object->AdjustDensityData([view](FillDensityData2& data) {
        // The type is tested before the colour flag, so a flag still set while the type is 0
        // stores SingleDensity. Type 1 with the flag gives MultiColour, without it MultiDensity.
        data.mode = view->densityType() != 1 ? FillDensityData2::SingleDensity
                    : view->isColorMode()    ? FillDensityData2::MultiColour
                                             : FillDensityData2::MultiDensity;
        StoreDensitySection(*view, data);
    });
}

namespace {

void BuildPatternFillView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, PatternFillVC::kLayoutName, "Pattern Fill");
    PatternSectionRows(b, false);
    b.Number("Angle:", "angleTF");
    // The position in the list is the stored value, so "None" must stay first:
    // constantGradientClicked relies on 0 meaning no underlay.
    b.PopUp("Underlay:", "underlayPU", {"None", "Underlay"});
    b.Number("Compensation:", "compensationTF");
    DensitySectionRows(b, "constantGradientClicked:");
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> PatternFillViewLayouts()
{
    return {{PatternFillVC::kLayoutName, BuildPatternFillView, {}, {}}};
}

} // namespace QorSoftware::CanObjViews
