/*
 * Moves the settings of single, jump and alignment stitches between the design objects and their
 * property views, and supplies the layouts of those views. On load, AwakeFromLayout binds the
 * controls to the view's properties. InitViewControllerFromCanObject then fills those properties
 * from an object, and SetCanObjectFromVC writes them back. Conversions between single and jump
 * stitches are handed to the delegate and not done here.
 */
#include "SkeinhubUI1/ObjectViews/OtherViews/SimpleStitchViews.h"

#include "CanFileManager/DesignObjects1.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"

using QorPlatform::Foundation::ClassBuilder;
using ShapeListObjects::SAlignment;
using ShapeListObjects::SJumpStitch;
using ShapeListObjects::SNormalStitch;

namespace {
// The figures of an alignment stitch, in the order of their type values.
const std::vector<std::string> kAlignmentFigures = {"Cross", "Top Left", "Top Right", "Bottom Left", "Bottom Right",
                                                    "Point"};
} // namespace

// Single stitch

void SingleStitchVC::Describe(ClassBuilder<SingleStitchVC>& c)
{
    c.Property("stitchLength", &SingleStitchVC::StitchLength, &SingleStitchVC::SetStitchLength)
        .Property("breakupStitches", &SingleStitchVC::BreakupStitches, &SingleStitchVC::SetBreakupStitches)
        .Outlet("stitchLengthTF", &SingleStitchVC::stitchLengthTF)
        .Outlet("stitchLengthST", &SingleStitchVC::stitchLengthST)
        .Outlet("breakupStitchesCB", &SingleStitchVC::breakupStitchesCB)
        .Action("clickConvertToJumpStitch:", &SingleStitchVC::ClickConvertToJumpStitch);
}

// The two limit names must match those in the SingleStitchView entry of SimpleStitchViewLayouts,
// which gives them the values 1 and 12.
void SingleStitchVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindToSelf(breakupStitchesCB.lock(), "value", "breakupStitches");
    BindLengthToLimits(false, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", "MinStitchLength",
                       "MaxStitchLength");
}

// The delegate is held weakly; once it is gone, the button does nothing.
void SingleStitchVC::ClickConvertToJumpStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender)
{
    if (auto delegate = m_delegate.lock())
        delegate->ClickConvertToJumpStitch(sender);
}

// Jump stitch

void JumpStitchVC::Describe(ClassBuilder<JumpStitchVC>& c)
{
    c.Action("clickConvertToSingleStitch:", &JumpStitchVC::ClickConvertToSingleStitch);
}

void JumpStitchVC::ClickConvertToSingleStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender)
{
    if (auto delegate = m_delegate.lock())
        delegate->ClickConvertToSingleStitch(sender);
}

// Alignment stitch

void AlignmentStitchVC::Describe(ClassBuilder<AlignmentStitchVC>& c)
{
    c.Property("alignmentType", &AlignmentStitchVC::AlignmentType, &AlignmentStitchVC::SetAlignmentType)
        .Outlet("alignmentTypePU", &AlignmentStitchVC::alignmentTypePU);
}

void AlignmentStitchVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    // The choice is a position in kAlignmentFigures, so reordering that list would change which
    // type each figure stands for.
    BindChoice(alignmentTypePU.lock(), "alignmentType");
}

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const SNormalStitch* object, SingleStitchVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    const int32_t length = object->stitchLength;
    // A stored length of 0 or less means an unbroken stitch. The box is then cleared, and the
    // field gets the default length instead of the stored figure, so that there is a usable length
    // if the user ticks the box.
    if (length <= 0) {
        view->SetBreakupStitches(false);
        view->SetStitchLength(SingleStitchVC::kDefaultStitchLengthMm);
    } else {
        view->SetBreakupStitches(true);
        view->SetStitchLength(view->ShowLength("stitchLength", length));
    }
}

// The box decides whether the length field counts at all. With it ticked, the field's length is
// converted to the stored unit. With it cleared, a stored 40 becomes 0, while a stored -1 stays
// -1.
void SetCanObjectFromVC(SingleStitchVC* view, SNormalStitch* object)
{
    if (!view || !object)
        return;
    int32_t v = view->StoreLength<int32_t>("stitchLength", view->StitchLength());
    if (!view->BreakupStitches())
        // Any length of 0 or less means the same unbroken stitch: keep the stored one.
        v = object->stitchLength <= 0 ? object->stitchLength : 0;
    // The object is marked dirty only for a real change, so opening an unbroken stitch and writing
    // it back untouched does not mark the design as edited.
    if (v != object->stitchLength) {
        object->stitchLength = v;
        object->SetDirty(true);
    }
}

// The jump stitch view has just a convert button and no values, so there is nothing to copy in
// either direction.
void InitViewControllerFromCanObject(const SJumpStitch*, JumpStitchVC*, const CanObjViewsFlags&) {}

void SetCanObjectFromVC(JumpStitchVC*, SJumpStitch*) {}

void InitViewControllerFromCanObject(const SAlignment* object, AlignmentStitchVC* view, const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->SetAlignmentType(uint8_t(object->alignmentType));
}

void SetCanObjectFromVC(AlignmentStitchVC* view, SAlignment* object)
{
    // A missing view or object makes this a no-op, as in the other transfer functions.
    if (!view || !object)
        return;
    object->alignmentType = SAlignment::AlignmentType(view->AlignmentType());
}

// Each entry pairs a layout name with the function that builds its rows, followed by the limits
// the view starts with and the names of those limits. The control names passed to the builder must
// match the outlets and actions in the Describe methods above, or the controls stay unconnected.
std::vector<ObjectViewLayout> SimpleStitchViewLayouts()
{
    std::vector<ObjectViewLayout> layouts;
    layouts.push_back({"SingleStitchView",
                       [](QorPlatform::AppKit::LayoutContext& ctx) {
                           PropertyViewBuilder b(ctx, "SingleStitchView", "Stitch");
                           b.Check("Break up stitches", "breakupStitchesCB");
                           b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
                           b.Push("Convert to Jump Stitch", "clickConvertToJumpStitch:", "convertButton");
                           b.Finish();
                       },
                       {{"MinStitchLength", 1.0f}, {"MaxStitchLength", 12.0f}},
                       {"MinStitchLength", "MaxStitchLength"}});
    // No limits are given here or for the alignment view, since neither has a length field.
    layouts.push_back({"JumpStitchView",
                       [](QorPlatform::AppKit::LayoutContext& ctx) {
                           PropertyViewBuilder b(ctx, "JumpStitchView", "Jump Stitch");
                           b.Push("Convert to Single Stitch", "clickConvertToSingleStitch:", "convertButton");
                           b.Finish();
                       },
                       {},
                       {}});
    layouts.push_back({"AlignmentStitchView",
                       [](QorPlatform::AppKit::LayoutContext& ctx) {
                           PropertyViewBuilder b(ctx, "AlignmentStitchView", "Alignment");
                           b.PopUp("Figure:", "alignmentTypePU", kAlignmentFigures);
                           b.Finish();
                       },
                       {},
                       {}});
    return layouts;
}

} // namespace QorSoftware::CanObjViews
