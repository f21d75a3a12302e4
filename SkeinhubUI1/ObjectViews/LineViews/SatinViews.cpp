/*
 * Carries the settings of satin lines and satin areas between the stored objects and their
 * property views, and builds those views. SatinViewLayouts pairs each layout name with the
 * function that makes its controls; a control's name must match an outlet registered in Describe,
 * because AwakeFromLayout binds the outlets to the properties. InitViewControllerFromCanObject
 * fills a controller, the bound controls edit its properties, and SetCanObjectFromVC writes them
 * back. A field added to one of these two functions belongs in the other as well, with the
 * opposite cast.
 */
#include "SkeinhubUI1/ObjectViews/LineViews/SatinViews.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"

using namespace QorPlatform;
using Foundation::ClassBuilder;
using ShapeListObjects::LineEndMiterType;
using ShapeListObjects::SSatinArea;
using ShapeListObjects::SSatinLine;

// The angle accessors use uint64_t, so lambdas cast them to int64_t and back for the property.
// miteredEndsEnabled has neither storage nor a setter: it is computed as the inverse of
// miteredEndsDisabled and declared dependent on it, so that a change of the one also counts as a
// change of the other.
void SatinLineVC::Describe(ClassBuilder<SatinLineVC>& c)
{
    c.Property("width", &SatinLineVC::width, &SatinLineVC::setWidth)
        .Property("density", &SatinLineVC::density, &SatinLineVC::setDensity)
        .Property("underlay", &SatinLineVC::underlay, &SatinLineVC::setUnderlay)
        .Property("miteredStartType", &SatinLineVC::miteredStartType, &SatinLineVC::setMiteredStartType)
        .Property("miteredEndType", &SatinLineVC::miteredEndType, &SatinLineVC::setMiteredEndType)
        .Property(
            "miteredStartAngle", [](const SatinLineVC& v) { return int64_t(v.miteredStartAngle()); },
            [](SatinLineVC& v, int64_t a) { v.setMiteredStartAngle(uint64_t(a)); })
        .Property(
            "miteredEndAngle", [](const SatinLineVC& v) { return int64_t(v.miteredEndAngle()); },
            [](SatinLineVC& v, int64_t a) { v.setMiteredEndAngle(uint64_t(a)); })
        .Property("miteredEndsDisabled", &SatinLineVC::miteredEndsDisabled, &SatinLineVC::setMiteredEndsDisabled)
        .Property("miteredEndsEnabled", [](const SatinLineVC& v) { return !v.miteredEndsDisabled(); })
        .DependentKeys("miteredEndsEnabled", {"miteredEndsDisabled"})
        .Outlet("widthTF", &SatinLineVC::widthTF)
        .Outlet("widthST", &SatinLineVC::widthST)
        .Outlet("densityPU", &SatinLineVC::densityPU)
        .Outlet("underlayCB", &SatinLineVC::underlayCB)
        .Outlet("miteredStartAngleTF", &SatinLineVC::miteredStartAngleTF)
        .Outlet("miteredEndAngleTF", &SatinLineVC::miteredEndAngleTF)
        .Outlet("miteredStartTypePU", &SatinLineVC::miteredStartTypePU)
        .Outlet("miteredEndTypePU", &SatinLineVC::miteredEndTypePU);
}

void SatinLineVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    // MinWidth and MaxWidth are the limits SatinViewLayouts gives this layout, 0.5 and 12, and
    // must be spelt the same in both places.
    BindLengthToLimits(true, widthTF.lock(), widthST.lock(), "width", "MinWidth", "MaxWidth");
    BindChoice(densityPU.lock(), "density");
    BindToSelf(underlayCB.lock(), "value", "underlay");
    QorSoftware::CanObjViews::BindMitreControls(*this, miteredStartTypePU.lock(), miteredEndTypePU.lock(),
                                                miteredStartAngleTF.lock(), miteredEndAngleTF.lock());
}

// The returned function captures this and must not run once the controller is gone. Other keys
// yield an empty function, which has to be tested before it is called.
std::function<void()> SatinLineVC::NullSetterForKey(const std::string& key)
{
    if (key == "density")
        return [this] { setDensity(4); };
    return {};
}

// selectedPattern has no field of its own: its accessors pass on to the pattern number kept by the
// base class.
void SatinAreaVC::Describe(ClassBuilder<SatinAreaVC>& c)
{
    c.Property("selectedPattern", &SatinAreaVC::selectedPattern, &SatinAreaVC::setSelectedPattern)
        .Property("density", &SatinAreaVC::density, &SatinAreaVC::setDensity)
        .Property("compensation", &SatinAreaVC::compensation, &SatinAreaVC::setCompensation)
        .Property("isZigzag", &SatinAreaVC::isZigzag, &SatinAreaVC::setIsZigzag)
        .Property("isEdgeWalk", &SatinAreaVC::isEdgeWalk, &SatinAreaVC::setIsEdgeWalk)
        .Outlet("compensationTF", &SatinAreaVC::compensationTF)
        .Outlet("densityPU", &SatinAreaVC::densityPU)
        .Outlet("isZigzagCB", &SatinAreaVC::isZigzagCB)
        .Outlet("isEdgeWalkCB", &SatinAreaVC::isEdgeWalkCB)
        .Action("clickSatin0:", &SatinAreaVC::clickSatin0);
}

// Opens at pattern 3; a typed number that names nothing becomes plain satin.
SatinAreaVC::SatinAreaVC(std::string layoutName)
    : WithPatternVC(std::move(layoutName), "selectedPattern", 3, 0, FillSatin::Satin)
{
}

void SatinAreaVC::clickSatin0(const ObjectPtr&)
{
    // The order matters: ending the edit may still write the typed number to selectedPattern,
    // which would overwrite a 0 set earlier. If there is no window, or it cannot end the edit, the
    // pattern stays as it was.
    auto window = windowForSatinPatternFillCommonPattern(chooser());
    if (window && window->MakeFirstResponder(nullptr))
        setSelectedPattern(0);
}

void SatinAreaVC::AwakeFromLayout()
{
    WithPatternVC::AwakeFromLayout();
    BindChoice(densityPU.lock(), "density");
    BindWholeNumber(compensationTF.lock(), "compensation");
    BindToSelf(isZigzagCB.lock(), "value", "isZigzag");
    BindToSelf(isEdgeWalkCB.lock(), "value", "isEdgeWalk");
}

std::function<void()> SatinAreaVC::NullSetterForKey(const std::string& key)
{
    if (key == "density")
        return [this] { setDensity(4); };
    if (key == "compensation")
        return [this] { setCompensation(0); };
    return {};
}

namespace QorSoftware::CanObjViews {

const std::vector<std::string>& SatinDensityLabels()
{
    // Built on the first call and kept until exit, so the returned reference stays valid. The loop
    // includes 15, giving 16 labels from "0" to "15". Label and position agree, so inserting or
    // reordering items would change which density a choice stores.
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> l;
        for (int code = 0; code <= 15; ++code)
            l.push_back(std::to_string(code));
        return l;
    }();
    return labels;
}

void SatinAreaRows(PropertyViewBuilder& b)
{
    PatternSectionRows(b, true);
    b.PopUp("Density:", "densityPU", SatinDensityLabels());
    b.Number("Compensation:", "compensationTF");
    b.Check("Zigzag underlay", "isZigzagCB");
    b.Check("Edge walk underlay", "isEdgeWalkCB");
}

void InitViewControllerFromCanObject(const SSatinLine* object, SatinLineVC* view, const CanObjViewsFlags& flags)
{
    if (!object || !view)
        return;
    // Without the flag the controller keeps its present setting, which is false for a new one.
    if (flags.Contains(ECanObjViewsFlags::MiteredEndsDisabled))
        view->setMiteredEndsDisabled(true);
    // ShowLength and the StoreLength in SetCanObjectFromVC are the two directions of one
    // conversion, so both must be given the same key.
    view->setWidth(view->ShowLength("width", object->width));
    view->setDensity(int32_t(object->density));
    view->setUnderlay(object->underlay);
    view->setMiteredStartType(int64_t(object->mitreFrontType));
    view->setMiteredStartAngle(object->mitreFrontAngle);
    view->setMiteredEndType(int64_t(object->mitreBackType));
    view->setMiteredEndAngle(object->mitreBackAngle);
}

void SetCanObjectFromVC(SatinLineVC* view, SSatinLine* object)
{
    if (!view || !object)
        return;
    // Written as they stand: the satin line is not marked changed here.
    object->width = view->StoreLength<uint32_t>("width", view->width());
    object->density = uint32_t(view->density());
    object->underlay = view->underlay();
    // Narrowed to eight bits before the enum cast, so only 0 to 255 pass unchanged: 2 stays 2,
    // while 257 would become 1.
    object->mitreFrontType = LineEndMiterType(uint8_t(view->miteredStartType()));
    object->mitreFrontAngle = uint32_t(view->miteredStartAngle());
    object->mitreBackType = LineEndMiterType(uint8_t(view->miteredEndType()));
    object->mitreBackAngle = uint32_t(view->miteredEndAngle());
}

void InitViewControllerFromCanObject(const SSatinArea* object, SatinAreaVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setSelectedPattern(int32_t(object->patternNumber));
    view->setIsZigzag(object->zigZagUnderlay);
    view->setIsEdgeWalk(object->edgeWalkUnderlay);
    view->setCompensation(int32_t(object->compensation));
    view->setDensity(int32_t(object->density));
}

void SetCanObjectFromVC(SatinAreaVC* view, SSatinArea* object)
{
    if (!view || !object)
        return;
    object->patternNumber = uint32_t(view->selectedPattern());
    object->zigZagUnderlay = view->isZigzag();
    object->edgeWalkUnderlay = view->isEdgeWalk();
    // A negative compensation takes its unsigned form here: -2 becomes 4294967294, which the
    // int32_t cast used when loading turns back into -2.
    object->compensation = uint32_t(view->compensation());
    object->density = uint32_t(view->density());
}

namespace {

void BuildSatinLineView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, SatinLineVC::kLayoutName, "Satin Line");
    b.Length("Width:", "widthTF", "widthST");
    b.PopUp("Density:", "densityPU", SatinDensityLabels());
    b.Check("Underlay", "underlayCB");
    MitreRows(b);
    b.Finish();
}

void BuildSatinAreaView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, SatinAreaVC::kLayoutName, "Satin Area");
    SatinAreaRows(b);
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> SatinViewLayouts()
{
    // Each entry gives the layout name, its builder, the limits with their values, and the limit
    // names again as a list. The area view binds no length to limits, so both of its lists are
    // empty.
    return {{SatinLineVC::kLayoutName, BuildSatinLineView, {{"MinWidth", 0.5f}, {"MaxWidth", 12.0f}}, {"MinWidth", "MaxWidth"}},
            {SatinAreaVC::kLayoutName, BuildSatinAreaView, {}, {}}};
}

} // namespace QorSoftware::CanObjViews
