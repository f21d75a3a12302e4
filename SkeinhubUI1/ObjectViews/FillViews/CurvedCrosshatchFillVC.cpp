/*
 * Carries a curved crosshatch fill between its design object and the controls that edit it.
 * InitViewControllerFromCanObject copies the object's values in through the observed setters,
 * ViewDidLoad binds the controls to those values by key, and SetCanObjectFromVC writes them back.
 * What the view cannot show exactly, such as a fine curve radius or a stitch type without an item,
 * is remembered on the way in so that an untouched one returns unchanged. The motif is chosen in a
 * sheet whose result is taken over only on code 1. Keys and outlet names are strings, so Describe,
 * the bindings and the layout builder must spell them alike.
 */
#include "SkeinhubUI1/ObjectViews/FillViews/CurvedCrosshatchFillVC.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifItems.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"

#include <cmath>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using ShapeListObjects::ECurvedCrosshatchFillType;
using ShapeListObjects::SCurvedCrosshatchFill;

namespace {

// Radius i has the key at i - 1. ViewDidLoad spells the same four keys out again when it binds the
// fields, so a key renamed here must be renamed there too.
constexpr const char* kRadiusKeys[4] = {"curveRad1", "curveRad2", "curveRad3", "curveRad4"};

// The object's stitch types by the view's: running, double, triple, motif line.
constexpr ECurvedCrosshatchFillType kObjectTypeOfView[4] = {
    ECurvedCrosshatchFillType::Running, ECurvedCrosshatchFillType::Double, ECurvedCrosshatchFillType::Triple,
    ECurvedCrosshatchFillType::Motif};

// Searches the table above from type to position, so one table serves both loading and saving:
// Triple is found at 2, and 2 is stored as Triple. A type that is not in the table gives no value,
// and the caller keeps it aside instead of showing a wrong one.
std::optional<int32_t> ViewTypeOfObject(ECurvedCrosshatchFillType type)
{
    for (int32_t v = 0; v < 4; ++v)
        if (kObjectTypeOfView[v] == type)
            return v;
    return std::nullopt;
}

} // namespace

void CurvedCrosshatchFillVC::Describe(ClassBuilder<CurvedCrosshatchFillVC>& c)
{
    // The lambdas copy i, because the accessors are called long after the loop variable is gone.
    for (int i = 1; i <= 4; ++i)
        c.Property(
            kRadiusKeys[i - 1], [i](const CurvedCrosshatchFillVC& v) { return v.curveRad(i); },
            [i](CurvedCrosshatchFillVC& v, int32_t p) { v.setCurveRad(i, p); });
    c.Property("spacing", &CurvedCrosshatchFillVC::spacing, &CurvedCrosshatchFillVC::setSpacing)
        .Property("stitchType", &CurvedCrosshatchFillVC::stitchType, &CurvedCrosshatchFillVC::setStitchType)
        .Property("isMotifLine", &CurvedCrosshatchFillVC::isMotifLine, &CurvedCrosshatchFillVC::setIsMotifLine)
        .Property("stitchLength", &CurvedCrosshatchFillVC::stitchLength, &CurvedCrosshatchFillVC::setStitchLength)
        .Property("motifStitchLength", &CurvedCrosshatchFillVC::motifStitchLength,
                  &CurvedCrosshatchFillVC::setMotifStitchLength)
        .Property("motifId", &CurvedCrosshatchFillVC::motifId, &CurvedCrosshatchFillVC::setMotifId)
        .Property("motifWidth", &CurvedCrosshatchFillVC::motifWidth, &CurvedCrosshatchFillVC::setMotifWidth)
        .Property("motifHeight", &CurvedCrosshatchFillVC::motifHeight, &CurvedCrosshatchFillVC::setMotifHeight)
        .Property("motifReversed", &CurvedCrosshatchFillVC::motifReversed, &CurvedCrosshatchFillVC::setMotifReversed)
        .Property("motifMirrored", &CurvedCrosshatchFillVC::motifMirrored, &CurvedCrosshatchFillVC::setMotifMirrored)
        .Property("motifKern", &CurvedCrosshatchFillVC::motifKern, &CurvedCrosshatchFillVC::setMotifKern)
        .Property("motifFitToLine", &CurvedCrosshatchFillVC::motifFitToLine, &CurvedCrosshatchFillVC::setMotifFitToLine)
        .Property("motifMinimumGap", &CurvedCrosshatchFillVC::motifMinimumGap,
                  &CurvedCrosshatchFillVC::setMotifMinimumGap)
        .Property("motifStitchTypeIsTripleNotRunning", &CurvedCrosshatchFillVC::motifStitchTypeIsTripleNotRunning,
                  &CurvedCrosshatchFillVC::setMotifStitchTypeIsTripleNotRunning)
        .Property("motifPreviewImage",
                  [](const CurvedCrosshatchFillVC& v) {
                      // A missing picture becomes an empty value, not an image value around a null
                      // pointer. The property has no setter; bumpMotifPreviewImage tells its
                      // observers of a change.
                      auto picture = v.motifPreviewImage();
                      return picture ? Value(Foundation::Make<AppKit::ImageValue>(picture)) : Value();
                  })
        .Outlet("tfSpacing", &CurvedCrosshatchFillVC::tfSpacing)
        .Outlet("stSpacing", &CurvedCrosshatchFillVC::stSpacing)
        .Outlet("curveLines1In_TF", &CurvedCrosshatchFillVC::curveLines1In_TF)
        .Outlet("curveLines1Out_TF", &CurvedCrosshatchFillVC::curveLines1Out_TF)
        .Outlet("curveLines2In_TF", &CurvedCrosshatchFillVC::curveLines2In_TF)
        .Outlet("curveLines2Out_TF", &CurvedCrosshatchFillVC::curveLines2Out_TF)
        .Outlet("stitchLengthTF", &CurvedCrosshatchFillVC::stitchLengthTF)
        .Outlet("stitchLengthST", &CurvedCrosshatchFillVC::stitchLengthST)
        .Outlet("motifMinGapTF", &CurvedCrosshatchFillVC::motifMinGapTF)
        .Outlet("motifMinGapST", &CurvedCrosshatchFillVC::motifMinGapST)
        .Outlet("motifStitchLengthTF", &CurvedCrosshatchFillVC::motifStitchLengthTF)
        .Outlet("motifStitchLengthST", &CurvedCrosshatchFillVC::motifStitchLengthST)
        .Outlet("stitchTypePU", &CurvedCrosshatchFillVC::stitchTypePU)
        .Outlet("motifRunPU", &CurvedCrosshatchFillVC::motifRunPU)
        .Outlet("motifButton", &CurvedCrosshatchFillVC::motifButton)
        .Outlet("motifReversedCB", &CurvedCrosshatchFillVC::motifReversedCB)
        .Outlet("motifMirroredCB", &CurvedCrosshatchFillVC::motifMirroredCB)
        .Outlet("motifKernCB", &CurvedCrosshatchFillVC::motifKernCB)
        .Outlet("motifFitToLineCB", &CurvedCrosshatchFillVC::motifFitToLineCB)
        .Action("clickMotifPicker:", &CurvedCrosshatchFillVC::clickMotifPicker);
}

CurvedCrosshatchFillVC::CurvedCrosshatchFillVC() : CrosshatchStyleVC(kLayoutName) {}

CurvedCrosshatchFillVC::~CurvedCrosshatchFillVC() = default;

void CurvedCrosshatchFillVC::setCurveRad(int i, int32_t percent)
{
    // Other indexes are dropped before they reach the arrays. The getter curveRad makes no such
    // check, so its callers must stay within 1 to 4.
    if (i < 1 || i > 4)
        return;
    Foundation::SetObserved(*this, kRadiusKeys[i - 1], m_curveRad[size_t(i - 1)], percent);
}

void CurvedCrosshatchFillVC::setStitchType(int32_t v)
{
    m_unmapped.reset(); // a type the user picks replaces one the view could not show
    Foundation::SetObserved(*this, "stitchType", m_stitchType, v);
    // The motif button is enabled by isMotifLine, so the type has to change through this setter to
    // keep the two in step: 3 turns the flag on, 0 to 2 turn it off.
    setIsMotifLine(v == kMotifLine);
}

void CurvedCrosshatchFillVC::setStitchLength(float mm)
{
    // Both keys read m_stitchLength. The twin lives until the function returns, so the change it
    // announces for motifStitchLength spans the write below; in a scope that closed earlier it
    // would be over before the value moved.
    Foundation::KeyValueChange twin(*this, "motifStitchLength");
    Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm);
}

std::shared_ptr<Graphics::Image> CurvedCrosshatchFillVC::motifPreviewImage() const
{
    return MotifItem::imageFromMotif(m_motifId, {kMotifImageEdge, kMotifImageEdge}, {0, 0, 0, 1}, 0.0f, 1.0f);
}

// setMotifId tells the observers of motifId alone, so code that changes the motif calls this
// afterwards to renew the picture.
void CurvedCrosshatchFillVC::bumpMotifPreviewImage()
{
    {
        // The inner block ends the change of the key before the button is touched.
        Foundation::KeyValueChange picture(*this, "motifPreviewImage");
    }
    // The button's image is set directly, not bound to the key. Without a connected button only
    // the key's observers are told.
    if (auto button = motifButton.lock())
        button->SetImage(motifPreviewImage());
}

void CurvedCrosshatchFillVC::ViewDidLoad()
{
    CrosshatchStyleVC::ViewDidLoad();
    // The style is worked out from the angles before the style controls are bound, so they start
    // on a style that fits and the angles stay where they are.
    setupStyle();
    bumpMotifPreviewImage();
    BindStyleControls();
    // stitchLength and motifStitchLength edit the same member, so their rows carry the same
    // numbers and should change together.
    const MeasurementEditInitializer fields[] = {
        {1, tfSpacing.lock(), stSpacing.lock(), "spacing", 2.0f, 50.0f, 5.0f},
        {1, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", 1.0f, 12.0f, 2.0f},
        {1, motifMinGapTF.lock(), motifMinGapST.lock(), "motifMinimumGap", 0.0f, 20.0f, 0.0f},
        {1, motifStitchLengthTF.lock(), motifStitchLengthST.lock(), "motifStitchLength", 1.0f, 12.0f, 2.0f},
    };
    for (const auto& field : fields)
        field.SetupFormatter(*this);
    // The object's own summary: radius 2 and 4 bend line set 1 in and out, 1 and 3 line set 2.
    const std::pair<std::weak_ptr<AppKit::TextField>, const char*> radii[] = {
        {curveLines1In_TF, "curveRad2"}, {curveLines1Out_TF, "curveRad4"},
        {curveLines2In_TF, "curveRad1"}, {curveLines2Out_TF, "curveRad3"}};
    for (const auto& [field, key] : radii)
        BindWholeNumber(field.lock(), key);
    BindChoice(stitchTypePU.lock(), "stitchType");
    BindChoice(motifRunPU.lock(), "motifStitchTypeIsTripleNotRunning");
    BindToSelf(motifReversedCB.lock(), "value", "motifReversed");
    BindToSelf(motifMirroredCB.lock(), "value", "motifMirrored");
    BindToSelf(motifKernCB.lock(), "value", "motifKern");
    BindToSelf(motifFitToLineCB.lock(), "value", "motifFitToLine");
    BindToSelf(motifButton.lock(), "enabled", "isMotifLine");
}

void CurvedCrosshatchFillVC::SetViewIsDoneWith()
{
    // Code 0 counts as cancelled in the handler of clickMotifPicker, so nothing from an open
    // picker is copied into a view that is being closed.
    if (m_picker)
        AppKit::EndSheetOf(m_picker->GetWindow(), 0);
    CrosshatchStyleVC::SetViewIsDoneWith();
}

// The 50 set here is also what CurveRadiusPercent shows for a radius that is not a number. The
// returned function holds a plain this, so it may only be run while the view lives.
std::function<void()> CurvedCrosshatchFillVC::NullSetterForKey(const std::string& key)
{
    for (int i = 1; i <= 4; ++i)
        if (key == kRadiusKeys[i - 1])
            return [this, i] { setCurveRad(i, 50); };
    return {};
}

void CurvedCrosshatchFillVC::clickMotifPicker(const ObjectPtr&)
{
    auto view = IsViewLoaded() ? GetView() : nullptr;
    auto window = view ? view->GetWindow() : nullptr;
    // m_picker doubles as the mark that a sheet is open, so a second click starts no other. A view
    // that is not loaded or not in a window has nothing to hang the sheet on.
    if (!window || m_picker)
        return;
    m_picker = Foundation::Make<MotifPickerWC>();
    // The picker works on its own values; the motif, size and flags of the view stay as they are
    // until the sheet ends with code 1.
    m_picker->setMotifId(m_motifId);
    m_picker->setWidthHeightPortionWithWidth(m_motifWidth, m_motifHeight);
    m_picker->setMotifWidth(m_motifWidth);
    m_picker->setMotifHeight(m_motifHeight);
    m_picker->setReverse(motifReversed());
    m_picker->setMirror(motifMirrored());
    m_picker->setUserCanEditWidthHeight(true);
    m_picker->setIsMetric(IsMetric());
    // The handler gets a weak pointer, since a strong one would keep this view alive for as long
    // as the sheet holds the handler.
    std::weak_ptr<CurvedCrosshatchFillVC> weak = std::static_pointer_cast<CurvedCrosshatchFillVC>(shared_from_this());
    window->BeginSheet(m_picker->GetWindow(), [weak](long code) {
        auto self = weak.lock();
        if (!self || !self->m_picker)
            return;
        // Moving the pointer out empties m_picker whatever the code, so the next click can open a
        // new sheet, while the local one keeps the picker alive until its values are read.
        const auto picker = std::move(self->m_picker);
        if (code != 1)
            return;
        self->setMotifId(picker->motifId());
        // Has to follow setMotifId, because the picture is drawn from m_motifId.
        self->bumpMotifPreviewImage();
        self->setMotifWidth(picker->motifWidth());
        self->setMotifHeight(picker->motifHeight());
        self->setMotifReversed(picker->reverse());
        self->setMotifMirrored(picker->mirror());
        // The picker's run length is in tenths of a millimetre: 25 becomes 2.5. It lands in the
        // one length both keys share, so it replaces the plain stitch length too.
        self->setStitchLength(float(picker->selectedMotifDefaultRunLength()) * 0.1f);
    });
}

namespace QorSoftware::CanObjViews {

int32_t CurveRadiusPercent(float radius)
{
    // Infinity also shows 50, not the limit. The test must come before the clamp: NaN compares
    // false with both limits and would pass through to lround, which has no defined result for it.
    if (!std::isfinite(radius))
        return 50;
    // Worked in double, where even the largest float times 100 does not overflow, then held to a
    // range that fits int32_t. 0.125 gives 12.5 and so 13, -0.125 gives -13, and 20000 gives
    // 2000000, held at 1000000.
    const double percent = std::clamp(double(radius) * 100, -1.0e6, 1.0e6);
    return int32_t(std::lround(percent));
}

void InitViewControllerFromCanObject(const SCurvedCrosshatchFill* object, CurvedCrosshatchFillVC* view,
                                     const CanObjViewsFlags&)
{
    if (!object || !view)
        return;
    view->setSpacing(view->ShowLength("spacing", object->GetSpacing()));
    SetAngles(*view, object->GetAngle1(), object->GetAngle2());
    const float radii[4] = {object->GetCurveRadius1(), object->GetCurveRadius2(), object->GetCurveRadius3(),
                            object->GetCurveRadius4()};
    // Keeps the exact radius beside the percent shown for it; SetCanObjectFromVC compares with the
    // second to decide whether to return the first. Index i stands for radius i + 1.
    for (int i = 0; i < 4; ++i) {
        view->radiiRead[size_t(i)] = radii[i];
        view->radiiShown[size_t(i)] = CurveRadiusPercent(radii[i]);
        view->setCurveRad(i + 1, view->radiiShown[size_t(i)]);
    }
    // setStitchType would clear a kept type, so for an unknown one it is not called: the view's
    // stitchType stays as it was and only the raw number is remembered.
    if (const auto type = ViewTypeOfObject(object->GetStitchType()))
        view->setStitchType(*type);
    else
        view->keepUnmappedObjectStitchType(uint32_t(object->GetStitchType()));
    view->setStitchLength(view->ShowLength("stitchLength", object->GetInnerStitchLength()));
    view->setMotifMinimumGap(view->ShowLength("motifMinimumGap", object->minimumGap));
    // Turns the flag into the pop-up's position: a single run is 0, Running, and otherwise 1,
    // Triple.
    view->setMotifStitchTypeIsTripleNotRunning(object->isSingleRun ? 0 : 1);
    view->setMotifKern(object->kerning);
    view->setMotifFitToLine(object->fitToLine);
    view->setMotifReversed(object->reverse);
    view->setMotifMirrored(object->mirror);
    view->setMotifId(int32_t(object->motifId));
    view->setMotifWidth(view->ShowLength("motifWidth", object->motifWidth));
    view->setMotifHeight(view->ShowLength("motifHeight", object->motifHeight));
    // The style the angles describe, without moving them: open and OK keep the angles.
    view->setupStyle();
}

void SetCanObjectFromVC(CurvedCrosshatchFillVC* view, SCurvedCrosshatchFill* object)
{
    if (!view || !object)
        return;
    object->SetSpacing(view->StoreLength<uint32_t>("spacing", view->spacing()));
    const auto [a1, a2] = GetAngles(*view);
    object->SetAngle1(a1);
    object->SetAngle2(a2);
    // An unedited radius goes back as it was read.
    const auto radius = [view](int i) {
        // A radius read as 0.333 shows 33 and goes back as 0.333, not 0.33. Changed to 40 it is
        // stored as 0.4; typed back to 33 it counts as unedited again.
        const int32_t percent = view->curveRad(i + 1);
        return percent == view->radiiShown[size_t(i)] ? view->radiiRead[size_t(i)] : float(percent) * 0.01f;
    };
    object->SetCurveRadius1(radius(0));
    object->SetCurveRadius2(radius(1));
    object->SetCurveRadius3(radius(2));
    object->SetCurveRadius4(radius(3));
    // A type the view could not show stays in the object untouched until another is picked. The
    // range test guards the table lookup.
    if (!view->unmappedObjectStitchType() && view->stitchType() >= 0 && view->stitchType() < 4)
        object->SetStitchType(kObjectTypeOfView[view->stitchType()]);
    object->SetInnerStitchLength(view->StoreLength<uint32_t>("stitchLength", view->stitchLength()));
    object->minimumGap = view->StoreLength<uint32_t>("motifMinimumGap", view->motifMinimumGap());
    object->motifWidth = view->StoreLength<uint32_t>("motifWidth", view->motifWidth());
    object->motifHeight = view->StoreLength<uint32_t>("motifHeight", view->motifHeight());
    // Any value but 1 is stored as a single run.
    object->isSingleRun = view->motifStitchTypeIsTripleNotRunning() != 1;
    object->kerning = view->motifKern();
    object->fitToLine = view->motifFitToLine();
    object->reverse = view->motifReversed();
    object->mirror = view->motifMirrored();
    object->motifId = uint32_t(view->motifId());
}

namespace {

void BuildCurvedCrosshatchFillView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, CurvedCrosshatchFillVC::kLayoutName, "Curved Crosshatch Fill");
    b.PopUp("Style:", "stylePU", CrosshatchStyleLabels());
    b.Number("Angle 1:", "angle1TF");
    b.Number("Angle 2:", "angle2TF");
    b.Length("Spacing:", "tfSpacing", "stSpacing");
    b.Number("Lines 1 inward (%):", "curveLines1In_TF");
    b.Number("Lines 1 outward (%):", "curveLines1Out_TF");
    b.Number("Lines 2 inward (%):", "curveLines2In_TF");
    b.Number("Lines 2 outward (%):", "curveLines2Out_TF");
    // The order of the items is the numbering of stitchType: it must match kObjectTypeOfView, with
    // Motif Line at kMotifLine.
    b.PopUp("Stitch:", "stitchTypePU", {"Running", "Double", "Triple", "Motif Line"});
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    MotifButtonRow(b, "motifButton", "clickMotifPicker:");
    b.PopUp("Motif run:", "motifRunPU", {"Running", "Triple"});
    b.Length("Motif run length:", "motifStitchLengthTF", "motifStitchLengthST");
    b.Length("Minimum gap:", "motifMinGapTF", "motifMinGapST");
    b.Check("Reverse", "motifReversedCB");
    b.Check("Mirror", "motifMirroredCB");
    b.Check("Kern", "motifKernCB");
    b.Check("Fit to line", "motifFitToLineCB");
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> CurvedCrosshatchFillViewLayouts()
{
    // No named limits are handed over, as the ranges of this view's lengths stand in ViewDidLoad.
    return {{CurvedCrosshatchFillVC::kLayoutName, BuildCurvedCrosshatchFillView, {}, {}}};
}

} // namespace QorSoftware::CanObjViews
