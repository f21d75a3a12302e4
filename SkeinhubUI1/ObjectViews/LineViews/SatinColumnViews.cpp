/*
 * Runs four property views for column objects. The Build functions lay out the rows and name an
 * outlet for each control that code must reach, AwakeFromLayout binds those controls to keys
 * registered in Describe, and the InitViewControllerFromCanObject and SetCanObjectFromVC overloads
 * copy values from the design object to the view and back. Outlet names, property keys and limit
 * names are plain strings, so a renamed one has to change in the layout, in Describe and in the
 * bindings together. Edits stay in the view's fields until SetCanObjectFromVC writes them to the
 * object.
 */
#include "SkeinhubUI1/ObjectViews/LineViews/SatinColumnViews.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/WithGradientVC.h"

using namespace QorPlatform;
using Foundation::ClassBuilder;
using ShapeListObjects::SContinuousSatin;
using ShapeListObjects::SFeatheredSatin;
using ShapeListObjects::SRichelieuBars;
using ShapeListObjects::STaperedMotifs;
using ShapeListObjects::Properties::FillDensityData2;

// Registers only what this class adds to the satin area view. The action name keeps its trailing
// colon, and the convert button's row in BuildSatinColumnView uses the same spelling.
void SatinColumnVC::Describe(ClassBuilder<SatinColumnVC>& c)
{
    c.Property("convertToSatinAreaIsHidden", &SatinColumnVC::convertToSatinAreaIsHidden,
               &SatinColumnVC::setConvertToSatinAreaIsHidden)
        .Property("didEndByClickingConvertToSatinArea", &SatinColumnVC::didEndByClickingConvertToSatinArea,
                  &SatinColumnVC::setDidEndByClickingConvertToSatinArea)
        .Outlet("convertButton", &SatinColumnVC::convertButton)
        .Action("convertToSatinArea:", &SatinColumnVC::convertToSatinArea);
}

// The view does no converting itself. The delegate is held weakly, so it is locked for the length
// of the call; with no host left, or one that does not take the conversion, the click has no
// effect.
void SatinColumnVC::convertToSatinArea(const ObjectPtr& sender)
{
    if (auto d = delegate(); d && d->RespondsToConvertToSatinArea())
        d->ClickConvertToSatinArea(sender);
}

// The density section is bound here because BuildSatinColumnView adds its rows to the satin area's
// own. The button's hidden state follows a property, so the loader can show or hide it without
// touching the control.
void SatinColumnVC::AwakeFromLayout()
{
    SatinAreaVC::AwakeFromLayout();
    BindDensitySection();
    BindToSelf(convertButton.lock(), "hidden", "convertToSatinAreaIsHidden");
}

// The keys "type", "stitchLength" and "density" are the ones that AwakeFromLayout binds and
// NullSetterForKey compares, so all three places must agree.
void FeatheredSatinVC::Describe(ClassBuilder<FeatheredSatinVC>& c)
{
    c.Property("type", &FeatheredSatinVC::type, &FeatheredSatinVC::setType)
        .Property("stitchLength", &FeatheredSatinVC::stitchLength, &FeatheredSatinVC::setStitchLength)
        .Property("density", &FeatheredSatinVC::density, &FeatheredSatinVC::setDensity)
        .Outlet("stitchLengthTF", &FeatheredSatinVC::stitchLengthTF)
        .Outlet("stitchLengthST", &FeatheredSatinVC::stitchLengthST)
        .Outlet("typePU", &FeatheredSatinVC::typePU)
        .Outlet("densityPU", &FeatheredSatinVC::densityPU);
}

// The outlets are weak and are locked only for each binding call, so the layout must have
// connected them before this runs. The two limit names are those given values in
// SatinColumnViewLayouts, 1 to 100 for this view.
void FeatheredSatinVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindLengthToLimits(false, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", "MinStitchLength",
                       "MaxStitchLength");
    BindChoice(typePU.lock(), "type");
    BindChoice(densityPU.lock(), "density");
}

// Gives the action to run when a key is set to nothing, since an int32_t cannot hold an empty
// value. The returned function captures this, so it must not outlive the view. Keys without a
// fallback get an empty std::function, which the caller has to test before calling.
std::function<void()> FeatheredSatinVC::NullSetterForKey(const std::string& key)
{
    if (key == "density")
        return [this] { setDensity(15); };
    return {};
}

// The width and gap have a text field and a stepper outlet each, while the bar count has a text
// field alone, matching the Length and Number rows of the layout.
void RichelieuBarsVC::Describe(ClassBuilder<RichelieuBarsVC>& c)
{
    c.Property("width", &RichelieuBarsVC::width, &RichelieuBarsVC::setWidth)
        .Property("density", &RichelieuBarsVC::density, &RichelieuBarsVC::setDensity)
        .Property("method", &RichelieuBarsVC::method, &RichelieuBarsVC::setMethod)
        .Property("minGapSize", &RichelieuBarsVC::minGapSize, &RichelieuBarsVC::setMinGapSize)
        .Property("numberOfBars", &RichelieuBarsVC::numberOfBars, &RichelieuBarsVC::setNumberOfBars)
        .Property("includeAdditionalFirstLastBar", &RichelieuBarsVC::includeAdditionalFirstLastBar,
                  &RichelieuBarsVC::setIncludeAdditionalFirstLastBar)
        .Property("edgeWalkUnderlay", &RichelieuBarsVC::edgeWalkUnderlay, &RichelieuBarsVC::setEdgeWalkUnderlay)
        .Property("centreLinkWithZZR", &RichelieuBarsVC::centreLinkWithZZR, &RichelieuBarsVC::setCentreLinkWithZZR)
        .Property("webDoubleWithZZR", &RichelieuBarsVC::webDoubleWithZZR, &RichelieuBarsVC::setWebDoubleWithZZR)
        .Outlet("widthTF", &RichelieuBarsVC::widthTF)
        .Outlet("widthST", &RichelieuBarsVC::widthST)
        .Outlet("minGapSizeTF", &RichelieuBarsVC::minGapSizeTF)
        .Outlet("minGapSizeST", &RichelieuBarsVC::minGapSizeST)
        .Outlet("numberOfBarsTF", &RichelieuBarsVC::numberOfBarsTF)
        .Outlet("densityPU", &RichelieuBarsVC::densityPU)
        .Outlet("methodPU", &RichelieuBarsVC::methodPU)
        .Outlet("firstLastCB", &RichelieuBarsVC::firstLastCB)
        .Outlet("edgeWalkCB", &RichelieuBarsVC::edgeWalkCB)
        .Outlet("centreLinkCB", &RichelieuBarsVC::centreLinkCB)
        .Outlet("webDoubleCB", &RichelieuBarsVC::webDoubleCB);
}

// The width and the gap have separate limit pairs, and the gap's names double the "Min" because
// the property itself is called minGapSize: "MinMinGapSize" is the lowest allowed minimum gap. The
// check boxes bind their "value" straight to bool properties.
void RichelieuBarsVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindLengthToLimits(true, widthTF.lock(), widthST.lock(), "width", "MinWidth", "MaxWidth");
    BindLengthToLimits(false, minGapSizeTF.lock(), minGapSizeST.lock(), "minGapSize", "MinMinGapSize", "MaxMinGapSize");
    BindWholeNumber(numberOfBarsTF.lock(), "numberOfBars");
    BindChoice(densityPU.lock(), "density");
    BindChoice(methodPU.lock(), "method");
    BindToSelf(firstLastCB.lock(), "value", "includeAdditionalFirstLastBar");
    BindToSelf(edgeWalkCB.lock(), "value", "edgeWalkUnderlay");
    BindToSelf(centreLinkCB.lock(), "value", "centreLinkWithZZR");
    BindToSelf(webDoubleCB.lock(), "value", "webDoubleWithZZR");
}

// Density falls back to 4 here but to 15 in the feathered satin, so the two views cannot share one
// fallback. Going through the setters, not the fields, lets bound controls show the restored
// number.
std::function<void()> RichelieuBarsVC::NullSetterForKey(const std::string& key)
{
    if (key == "density")
        return [this] { setDensity(4); };
    if (key == "numberOfBars")
        return [this] { setNumberOfBars(6); };
    return {};
}

// isMethodMinGapSize and isMethodNumberOfMotifs are registered with a getter only: they are worked
// out from the method and exist as keys so that the enabled state of two fields can be bound to
// them.
void TaperedMotifsVC::Describe(ClassBuilder<TaperedMotifsVC>& c)
{
    c.Property("width", &TaperedMotifsVC::width, &TaperedMotifsVC::setWidth)
        .Property("proportional", &TaperedMotifsVC::proportional, &TaperedMotifsVC::setProportional)
        .Property("method", &TaperedMotifsVC::method, &TaperedMotifsVC::setMethod)
        .Property("isMethodMinGapSize", &TaperedMotifsVC::isMethodMinGapSize)
        .Property("isMethodNumberOfMotifs", &TaperedMotifsVC::isMethodNumberOfMotifs)
        .Property("numberOfMotifs", &TaperedMotifsVC::numberOfMotifs, &TaperedMotifsVC::setNumberOfMotifs)
        .Outlet("widthTF", &TaperedMotifsVC::widthTF)
        .Outlet("widthST", &TaperedMotifsVC::widthST)
        .Outlet("numberOfMotifsTF", &TaperedMotifsVC::numberOfMotifsTF)
        .Outlet("methodPU", &TaperedMotifsVC::methodPU)
        .Outlet("proportionalCB", &TaperedMotifsVC::proportionalCB);
}

// Both derived keys change with m_method but have no setter to announce it. The two change objects
// are made before the assignment and destroyed after it, so they span the change. Going from 0 to
// 1 turns isMethodMinGapSize from true to false and isMethodNumberOfMotifs from false to true, and
// the bound fields swap which one is enabled.
void TaperedMotifsVC::setMethod(int32_t v)
{
    Foundation::KeyValueChange gap(*this, "isMethodMinGapSize");
    Foundation::KeyValueChange count(*this, "isMethodNumberOfMotifs");
    Foundation::SetObserved(*this, "method", m_method, v);
}

// The motif line's own set-up runs first, and the bindings added here cover the width, count,
// method and proportional controls.
void TaperedMotifsVC::AwakeFromLayout()
{
    MotifLineVC::AwakeFromLayout();
    BindLengthToLimits(true, widthTF.lock(), widthST.lock(), "width", "MinWidth", "MaxWidth");
    BindWholeNumber(numberOfMotifsTF.lock(), "numberOfMotifs");
    BindChoice(methodPU.lock(), "method");
    BindToSelf(proportionalCB.lock(), "value", "proportional");
    // Only the field that the chosen method uses is enabled: method 0 opens the minimum gap and
    // method 1 the motif count. minimumGapTF is inherited from MotifLineVC, so this adds an
    // enabled binding to a control of the base view.
    BindToSelf(minimumGapTF.lock(), "enabled", "isMethodMinGapSize");
    BindToSelf(numberOfMotifsTF.lock(), "enabled", "isMethodNumberOfMotifs");
}

void TaperedMotifsVC::motifSelectorSheetDidEnd(const std::shared_ptr<AppKit::Window>& sheet, int64_t returnCode,
                                               void* contextInfo)
{
    // The width is read before the base handler runs because the picker is only held while its
    // sheet is open, so it may be gone afterwards. Any return code but 1 leaves the width as it
    // was, yet the base handler is still called so that it can finish with the sheet.
    if (returnCode == 1 && picker())
        setWidth(picker()->motifWidth());
    MotifLineVC::motifSelectorSheetDidEnd(sheet, returnCode, contextInfo);
}

std::function<void()> TaperedMotifsVC::NullSetterForKey(const std::string& key)
{
    if (key == "numberOfMotifs")
        return [this] { setNumberOfMotifs(6); };
    return {};
}

namespace QorSoftware::CanObjViews {

// Loads the view through its setters, so bound controls follow. A null object or view makes the
// call do nothing.
void InitViewControllerFromCanObject(const SContinuousSatin* object, SatinColumnVC* view, const CanObjViewsFlags& flags)
{
    if (!object || !view)
        return;
    view->setSelectedPattern(object->patternNumber);
    view->setIsZigzag(object->ZigzagUnderlay());
    view->setIsEdgeWalk(object->EdgeWalkUnderlay());
    view->setCompensation(object->compensation);
    // The sense is turned round: the flag asks for the button to be shown, while the property says
    // that it is hidden. Without the flag the button stays out of sight.
    view->setConvertToSatinAreaIsHidden(!flags.Contains(ECanObjViewsFlags::ShowConvertToSatinArea));
    const FillDensityData2& data = object->densityData;
    view->setConstantDensity(data.baseDensity);
    // Splits one stored mode into two view settings, density type and colour mode. With a base
    // density of 4, SingleDensity gives type 0 and sets both density and constant density to 4;
    // MultiColour gives type 1 with colour mode on, and only the constant density becomes 4. An
    // unlisted mode leaves type and colour mode as they were.
    switch (data.mode) {
    case FillDensityData2::SingleDensity:
        view->setDensityType(0);
        view->setDensity(data.baseDensity);
        break;
    case FillDensityData2::MultiDensity:
        view->setDensityType(1);
        view->setIsColorMode(false);
        break;
    case FillDensityData2::MultiColour:
        view->setDensityType(1);
        view->setIsColorMode(true);
        break;
    default:
        break;
    }
    // Comes after the switch, so the density type and colour mode already match the object when
    // the markers are put up.
    ShowDensityMarkers(*view, data);
}

void SetCanObjectFromVC(SatinColumnVC* view, SContinuousSatin* object)
{
    if (!view || !object)
        return;
    object->patternNumber = view->selectedPattern();
    // Both underlay bits are cleared first and then set again from the view, so an unticked box
    // really removes its bit, and the object's other flags pass through unchanged. If both bits
    // were set and only edge walk is ticked, the result keeps edge walk and loses zigzag.
    uint32_t flags = object->flags & ~(SContinuousSatin::kZigzagUnderlay | SContinuousSatin::kEdgeWalkUnderlay);
    if (view->isZigzag())
        flags |= SContinuousSatin::kZigzagUnderlay;
    if (view->isEdgeWalk())
        flags |= SContinuousSatin::kEdgeWalkUnderlay;
    object->flags = flags;
    object->compensation = view->compensation();
    // Marked every time, whether or not anything differs.
    object->AdjustDensityData([view](FillDensityData2& data) {
        // The reverse of the loader's switch. Constant density is tested first, so a colour mode
        // still switched on has no effect while the density is constant. The mode is in place
        // before StoreDensitySection receives the data.
        data.mode = view->isConstantDensity() ? FillDensityData2::SingleDensity
                    : view->isColorMode()     ? FillDensityData2::MultiColour
                                              : FillDensityData2::MultiDensity;
        StoreDensitySection(*view, data);
    });
}

// Lengths pass through ShowLength on the way in and StoreLength on the way out, under the same
// key; the feather side and density are copied as they are.
void InitViewControllerFromCanObject(const SFeatheredSatin* object, FeatheredSatinVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    view->setType(object->featherSide);
    view->setDensity(object->density);
}

// The stored stitch length is a whole number, which is why StoreLength is asked for int32_t while
// the view works in float.
void SetCanObjectFromVC(FeatheredSatinVC* view, SFeatheredSatin* object)
{
    if (!view || !object)
        return;
    object->featherSide = view->type();
    object->stitchLength = view->StoreLength<int32_t>("stitchLength", view->stitchLength());
    object->density = view->density();
}

// The view and the object name several values differently: method is the object's type,
// centreLinkWithZZR its withLinkStitchUnderlay and webDoubleWithZZR its additionalDZRUnderlay.
// SetCanObjectFromVC has to keep the same pairs.
void InitViewControllerFromCanObject(const SRichelieuBars* object, RichelieuBarsVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setWidth(view->ShowLength("width", object->satinWidth));
    view->setDensity(object->satinDensity);
    view->setMinGapSize(view->ShowLength("minGapSize", object->minGapSize));
    view->setNumberOfBars(object->barCount);
    view->setMethod(object->type);
    view->setIncludeAdditionalFirstLastBar(object->includeFirstLastBar);
    view->setEdgeWalkUnderlay(object->edgeWalkUnderlay);
    view->setCentreLinkWithZZR(object->withLinkStitchUnderlay);
    view->setWebDoubleWithZZR(object->additionalDZRUnderlay);
}

// Gap and bar count are both written whichever method is chosen, so the value that the method does
// not use is kept in the object too.
void SetCanObjectFromVC(RichelieuBarsVC* view, SRichelieuBars* object)
{
    if (!view || !object)
        return;
    object->satinWidth = view->StoreLength<int32_t>("width", view->width());
    object->satinDensity = view->density();
    object->type = view->method();
    object->minGapSize = view->StoreLength<int32_t>("minGapSize", view->minGapSize());
    object->barCount = view->numberOfBars();
    object->includeFirstLastBar = view->includeAdditionalFirstLastBar();
    object->edgeWalkUnderlay = view->edgeWalkUnderlay();
    object->withLinkStitchUnderlay = view->centreLinkWithZZR();
    object->additionalDZRUnderlay = view->webDoubleWithZZR();
}

// Fills the inherited motif line properties as well as the view's own. Kerning, the mitred ends
// and the motif's separate width and height are not loaded, and the layout has no rows for them;
// the size here is the single fixed width.
void InitViewControllerFromCanObject(const STaperedMotifs* object, TaperedMotifsVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setNumberOfMotifs(object->motifCount);
    view->setProportional(object->proportional);
    view->setMethod(object->createType);
    view->setMotifId(object->motifId);
    view->setWidth(view->ShowLength("width", object->fixedWidth));
    view->setIsTriple(object->tripleStitch ? 1 : 0);
    // Mirror pairs with the vertical flip and reverse with the horizontal one. The same pairing is
    // used when storing, and crossing it in one direction only would swap the flips on each load
    // and store.
    view->setFlipVertical(object->motifMirror);
    view->setFlipHorizontal(object->motifReverse);
    view->setFitToLine(object->fitToLine);
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    view->setMinimumGap(view->ShowLength("minimumGap", object->minGapSize));
}

// Stores the same set of values that the loader reads, so loading and storing an unedited view
// carries each of them back to the field it came from.
void SetCanObjectFromVC(TaperedMotifsVC* view, STaperedMotifs* object)
{
    if (!view || !object)
        return;
    object->motifId = view->motifId();
    object->motifReverse = view->flipHorizontal();
    object->motifMirror = view->flipVertical();
    object->createType = view->method();
    object->minGapSize = view->StoreLength<int32_t>("minimumGap", view->minimumGap());
    object->motifCount = view->numberOfMotifs();
    object->proportional = view->proportional();
    object->stitchLength = view->StoreLength<int32_t>("stitchLength", view->stitchLength());
    // Not inverted: 1 is the triple stitch.
    object->tripleStitch = view->isTriple() != 0;
    object->fitToLine = view->fitToLine();
    object->fixedWidth = view->StoreLength<int32_t>("width", view->width());
}

namespace {

// The order carries meaning: the first label stands for method 0 and the second for method 1, the
// values that TaperedMotifsVC tests. The Richelieu bars and the tapered motifs share the list, so
// a change shows in both views.
const std::vector<std::string> kMethodLabels{"By minimum gap", "By number"};

// The satin area's rows come first, then the density section, then the conversion button, whose
// outlet name lets AwakeFromLayout bind its hidden state.
void BuildSatinColumnView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, SatinColumnVC::kLayoutName, "Satin Column");
    SatinAreaRows(b);
    DensitySectionRows(b, "");
    b.Push("Convert to Satin Area", "convertToSatinArea:", "convertButton", true);
    b.Finish();
}

void BuildFeatheredSatinView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, FeatheredSatinVC::kLayoutName, "Feathered Satin");
    // The choice is stored unchanged as the object's featherSide, so the order of these labels
    // must stay in step with that field's values.
    b.PopUp("Feather:", "typePU", {"Both sides", "Side 1", "Side 2"});
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.PopUp("Density:", "densityPU", SatinDensityLabels());
    b.Finish();
}

void BuildRichelieuBarsView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, RichelieuBarsVC::kLayoutName, "Richelieu Bars");
    b.Length("Width:", "widthTF", "widthST");
    b.PopUp("Density:", "densityPU", SatinDensityLabels());
    b.PopUp("Bars:", "methodPU", kMethodLabels);
    b.Length("Minimum gap:", "minGapSizeTF", "minGapSizeST");
    b.Number("Number of bars:", "numberOfBarsTF");
    b.Check("First and last bar", "firstLastCB");
    b.Check("Edge walk underlay", "edgeWalkCB");
    b.Check("Centre link with zigzag return", "centreLinkCB");
    b.Check("Web double with zigzag return", "webDoubleCB");
    b.Finish();
}

// Reuses the outlet names of MotifLineVC for the motif button, run stitch, stitch length, gap, fit
// and flip rows, so the base class reaches them as in its own view. Outlets of the base that get
// no row here, such as kernCB and the mitre controls, stay empty.
void BuildTaperedMotifsView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, TaperedMotifsVC::kLayoutName, "Tapered Motifs");
    MotifButtonRow(b, "motifButton", "clickMotifButton:");
    b.PopUp("Run stitch:", "popupButton", {"Single", "Triple"});
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Length("Width:", "widthTF", "widthST");
    b.Check("Proportional", "proportionalCB");
    b.PopUp("Motifs:", "methodPU", kMethodLabels);
    b.Length("Minimum gap:", "minimumGapTF", "minimumGapST");
    b.Number("Number of motifs:", "numberOfMotifsTF");
    b.Check("Fit to line", "fitToLineCB");
    b.Check("Flip horizontally", "flipHorizontalCB");
    b.Check("Flip vertically", "flipVerticalCB");
    b.Finish();
}

} // namespace

// Ties each layout name to its builder and its default limits; the last list repeats the names of
// those limits. The names must match the strings passed to BindLengthToLimits. The satin column
// lists none of its own, and the tapered motifs have no stitch length pair because MotifLineVC
// supplies those limits through motifLineStitchLength_lo and motifLineStitchLength_hi, 1 and 12
// unless overridden.
std::vector<ObjectViewLayout> SatinColumnViewLayouts()
{
    return {{SatinColumnVC::kLayoutName, BuildSatinColumnView, {}, {}},
            {FeatheredSatinVC::kLayoutName,
             BuildFeatheredSatinView,
             {{"MinStitchLength", 1.0f}, {"MaxStitchLength", 100.0f}},
             {"MinStitchLength", "MaxStitchLength"}},
            {RichelieuBarsVC::kLayoutName,
             BuildRichelieuBarsView,
             {{"MinWidth", 0.5f}, {"MaxWidth", 10.0f}, {"MinMinGapSize", 1.0f}, {"MaxMinGapSize", 50.0f}},
             {"MinWidth", "MaxWidth", "MinMinGapSize", "MaxMinGapSize"}},
            {TaperedMotifsVC::kLayoutName,
             BuildTaperedMotifsView,
             {{"MinWidth", 1.0f}, {"MaxWidth", 50.0f}, {"MinMinimumGap", 0.0f}, {"MaxMinimumGap", 50.0f}},
             {"MinWidth", "MaxWidth", "MinMinimumGap", "MaxMinimumGap"}}};
}

} // namespace QorSoftware::CanObjViews
