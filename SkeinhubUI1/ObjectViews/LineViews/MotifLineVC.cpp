/*
 * Edits the settings of a motif line, including the motif itself, which is chosen in a sheet.
 * BuildMotifLineView makes the controls and connects them to outlets, then AwakeFromLayout binds
 * them to the observed properties registered in Describe. InitViewControllerFromCanObject fills
 * those properties from the line object, and SetCanObjectFromVC writes them back and marks the
 * object. The picker sheet takes a copy of the current motif settings and returns its own only
 * when it ends with code 1. The mitre rows and their bindings are free functions that work on any
 * BaseCanVC with the same property names.
 */
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"

#include "CanFileManager/LineObjects.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/Base/StoreMarking.h"

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using ShapeListObjects::SMotifLine;

// The names given here are the ones used by the bindings, by SetObserved and by the layout
// builder, so a rename has to be made in all of them. The angles are held unsigned but registered
// as int64_t, hence the casts in both directions. The key miteredEndsEnabled has no storage: its
// dependent key makes a change of miteredEndsDisabled reach the controls bound to it.
void MotifLineVC::Describe(ClassBuilder<MotifLineVC>& c)
{
    c.Property("motifId", &MotifLineVC::motifId, &MotifLineVC::setMotifId)
        .Property("motifImage",
                  [](const MotifLineVC& v) {
                      // A missing image is passed on as an empty Value, so observers never receive
                      // an ImageValue that wraps null.
                      auto image = v.motifImage();
                      return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
                  })
        .Property("motifWidth", &MotifLineVC::motifWidth, &MotifLineVC::setMotifWidth)
        .Property("motifHeight", &MotifLineVC::motifHeight, &MotifLineVC::setMotifHeight)
        .Property("isTriple", &MotifLineVC::isTriple, &MotifLineVC::setIsTriple)
        .Property("kern", &MotifLineVC::kern, &MotifLineVC::setKern)
        .Property("fitToLine", &MotifLineVC::fitToLine, &MotifLineVC::setFitToLine)
        .Property("flipHorizontal", &MotifLineVC::flipHorizontal, &MotifLineVC::setFlipHorizontal)
        .Property("flipVertical", &MotifLineVC::flipVertical, &MotifLineVC::setFlipVertical)
        .Property("stitchLength", &MotifLineVC::stitchLength, &MotifLineVC::setStitchLength)
        .Property("minimumGap", &MotifLineVC::minimumGap, &MotifLineVC::setMinimumGap)
        .Property("miteredStartType", &MotifLineVC::miteredStartType, &MotifLineVC::setMiteredStartType)
        .Property("miteredEndType", &MotifLineVC::miteredEndType, &MotifLineVC::setMiteredEndType)
        .Property(
            "miteredStartAngle", [](const MotifLineVC& v) { return int64_t(v.miteredStartAngle()); },
            [](MotifLineVC& v, int64_t a) { v.setMiteredStartAngle(uint64_t(a)); })
        .Property(
            "miteredEndAngle", [](const MotifLineVC& v) { return int64_t(v.miteredEndAngle()); },
            [](MotifLineVC& v, int64_t a) { v.setMiteredEndAngle(uint64_t(a)); })
        .Property("miteredEndsDisabled", &MotifLineVC::miteredEndsDisabled, &MotifLineVC::setMiteredEndsDisabled)
        .Property("miteredEndsEnabled", [](const MotifLineVC& v) { return !v.miteredEndsDisabled(); })
        .DependentKeys("miteredEndsEnabled", {"miteredEndsDisabled"})
        .Outlet("stitchLengthTF", &MotifLineVC::stitchLengthTF)
        .Outlet("stitchLengthST", &MotifLineVC::stitchLengthST)
        .Outlet("minimumGapTF", &MotifLineVC::minimumGapTF)
        .Outlet("minimumGapST", &MotifLineVC::minimumGapST)
        .Outlet("miteredStartAngleTF", &MotifLineVC::miteredStartAngleTF)
        .Outlet("miteredEndAngleTF", &MotifLineVC::miteredEndAngleTF)
        .Outlet("popupButton", &MotifLineVC::popupButton)
        .Outlet("miteredStartTypePU", &MotifLineVC::miteredStartTypePU)
        .Outlet("miteredEndTypePU", &MotifLineVC::miteredEndTypePU)
        .Outlet("motifButton", &MotifLineVC::motifButton)
        .Outlet("kernCB", &MotifLineVC::kernCB)
        .Outlet("fitToLineCB", &MotifLineVC::fitToLineCB)
        .Outlet("flipHorizontalCB", &MotifLineVC::flipHorizontalCB)
        .Outlet("flipVerticalCB", &MotifLineVC::flipVerticalCB)
        .Outlet("arrayController", &MotifLineVC::arrayController)
        .Action("clickMotifButton:", &MotifLineVC::clickMotifButton);
}

// The layout is chosen by name, so another layout can reuse this controller if it connects the
// same outlets.
MotifLineVC::MotifLineVC(std::string layoutName) : BaseCanVC(std::move(layoutName)) {}

MotifLineVC::~MotifLineVC() = default;

void MotifLineVC::setMotifId(int32_t id)
{
    {
        // The image depends on the id but has no setter, so its change is announced by hand. The
        // object has to be made before the id changes and destroyed after it, which is why the
        // pair sits in a scope of its own.
        Foundation::KeyValueChange image(*this, "motifImage");
        Foundation::SetObserved(*this, "motifId", m_motifId, id);
    }
    // The button's image is set directly and not through a binding, so the notification above does
    // not refresh it.
    ShowMotifImage();
}

// The controller stores no image: it is asked for by id on each call and so cannot fall behind
// m_motifId. Callers have to allow for null.
std::shared_ptr<Graphics::Image> MotifLineVC::motifImage() const
{
    return MotifItem::imageFromMotif(m_motifId, {kMotifImageEdge, kMotifImageEdge}, {0, 0, 0, 1}, 0, 1.0f);
}

// Does nothing while the button is not connected, so setMotifId may be called before the layout is
// loaded. AwakeFromLayout makes up for it later.
void MotifLineVC::ShowMotifImage()
{
    if (auto button = motifButton.lock())
        button->SetImage(motifImage());
}

void MotifLineVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    BindLength(true, stitchLengthTF.lock(), stitchLengthST.lock(), "stitchLength", motifLineStitchLength_lo(),
               motifLineStitchLength_hi());
    // These limits come from the values listed in MotifLineViewLayouts, 0 to 50, and the keys have
    // to match the ones there. The limits of the stitch length come from functions instead.
    BindLength(true, minimumGapTF.lock(), minimumGapST.lock(), "minimumGap", DictionaryFloatVal("MinMinimumGap"),
               DictionaryFloatVal("MaxMinimumGap"));
    BindChoice(popupButton.lock(), "isTriple");
    BindToSelf(kernCB.lock(), "value", "kern");
    BindToSelf(fitToLineCB.lock(), "value", "fitToLine");
    BindToSelf(flipHorizontalCB.lock(), "value", "flipHorizontal");
    BindToSelf(flipVerticalCB.lock(), "value", "flipVertical");
    QorSoftware::CanObjViews::BindMitreControls(*this, miteredStartTypePU.lock(), miteredEndTypePU.lock(),
                                                miteredStartAngleTF.lock(), miteredEndAngleTF.lock());
    // Shows a motif whose id was set before the button existed.
    ShowMotifImage();
}

// A picker that is still open is ended with code 0, which motifSelectorSheetDidEnd does not take
// as a choice, so leaving the view keeps the motif as it was.
void MotifLineVC::SetViewIsDoneWith()
{
    if (m_picker)
        AppKit::EndSheetOf(m_picker->GetWindow(), 0);
    BaseCanVC::SetViewIsDoneWith();
}

void MotifLineVC::clickMotifButton(const std::shared_ptr<Foundation::Object>&)
{
    auto view = GetView();
    auto window = view ? view->GetWindow() : nullptr;
    // A non-null m_picker also means that the sheet is up, so a second click is ignored. Without a
    // window there is nothing to attach a sheet to.
    if (!window || m_picker)
        return;
    m_picker = Foundation::Make<MotifPickerWC>();
    m_picker->setIsMetric(IsMetric());
    // An id of 0 counts as no motif chosen yet. The picker then keeps its own starting values
    // instead of receiving a size and flips that belong to no motif.
    if (m_motifId != 0) {
        m_picker->setMotifId(m_motifId);
        m_picker->setWidthHeightPortionWithWidth(m_motifWidth, m_motifHeight);
        m_picker->setMotifWidth(m_motifWidth);
        m_picker->setMotifHeight(m_motifHeight);
        // Mirror goes with the vertical flip and reverse with the horizontal one. The same pairing
        // is used when the sheet ends and when the line object is read or written; swapping it in
        // one place would turn the motif the wrong way.
        m_picker->setMirror(m_flipVertical);
        m_picker->setReverse(m_flipHorizontal);
    }
    m_picker->setUserCanEditWidthHeight(userCanEditWidthHeightOfMotif());
    // The handler holds only weak pointers, so an open sheet keeps neither this controller nor
    // itself alive through the closure. If the controller has gone by the time the sheet ends, the
    // result is dropped.
    std::weak_ptr<MotifLineVC> weak = std::static_pointer_cast<MotifLineVC>(shared_from_this());
    auto sheet = m_picker->GetWindow();
    std::weak_ptr<AppKit::Window> weakSheet = sheet;
    window->BeginSheet(sheet, [weak, weakSheet](long code) {
        if (auto self = weak.lock())
            self->motifSelectorSheetDidEnd(weakSheet.lock(), code, nullptr);
    });
}

// Takes over the picker's values for code 1 only. For any code the sheet is closed and the picker
// released.
void MotifLineVC::motifSelectorSheetDidEnd(const std::shared_ptr<AppKit::Window>& sheet, int64_t returnCode, void*)
{
    if (returnCode == 1 && m_picker) {
        setMotifWidth(m_picker->motifWidth());
        setMotifHeight(m_picker->motifHeight());
        setMotifId(m_picker->motifId());
        setFlipVertical(m_picker->mirror());
        setFlipHorizontal(m_picker->reverse());
        // Choosing a motif also replaces the stitch length with that motif's default, scaled by a
        // tenth: a run length of 25 becomes 2.5. A length the user typed earlier is lost even if
        // the same motif is chosen again.
        setStitchLength(float(m_picker->selectedMotifDefaultRunLength()) * 0.1f);
    }
    if (sheet)
        sheet->Close();
    // Has to come last, since the values above are read from the picker. Clearing it lets
    // clickMotifButton open a new sheet.
    m_picker.reset();
}

namespace QorSoftware::CanObjViews {

// The order is part of the stored data: the chosen row is cast to LineEndMiterType when the line
// is written, so row 2, Pointed, is stored as value 2. Inserting or reordering labels would change
// the meaning of existing lines. The list is built once, and the returned reference stays valid.
const std::vector<std::string>& MotifLineMitreTypeLabels()
{
    static const std::vector<std::string> labels{"None", "Cut Side A", "Pointed", "Cut Side B"};
    return labels;
}

// Adds the rows only. The four outlet names have to exist in the controller that owns the layout,
// and BindMitreControls has to be called afterwards to connect them to properties.
void MitreRows(PropertyViewBuilder& b)
{
    const auto& labels = MotifLineMitreTypeLabels();
    b.PopUp("Start:", "miteredStartTypePU", labels);
    b.Number("Start angle:", "miteredStartAngleTF");
    b.PopUp("End:", "miteredEndTypePU", labels);
    b.Number("End angle:", "miteredEndAngleTF");
}

// The view has to register the four mitre properties and miteredEndsEnabled under exactly these
// names, since they are looked up as strings.
void BindMitreControls(BaseCanVC& view, const std::shared_ptr<AppKit::PopUpButton>& startType,
                       const std::shared_ptr<AppKit::PopUpButton>& endType,
                       const std::shared_ptr<AppKit::TextField>& startAngle,
                       const std::shared_ptr<AppKit::TextField>& endAngle)
{
    view.BindChoice(startType, "miteredStartType");
    view.BindChoice(endType, "miteredEndType");
    view.BindWholeNumber(startAngle, "miteredStartAngle");
    view.BindWholeNumber(endAngle, "miteredEndAngle");
    // Collected as plain objects so that pop-ups and text fields can share one loop. All four
    // follow the same flag and are enabled or disabled together.
    const std::shared_ptr<Foundation::Object> mitreControls[] = {startType, endType, startAngle, endAngle};
    for (const auto& control : mitreControls)
        view.BindToSelf(control, "enabled", "miteredEndsEnabled");
}

void InitViewControllerFromCanObject(const SMotifLine* object, MotifLineVC* view, const CanObjViewsFlags& flags)
{
    if (!object || !view)
        return;
    // The flag can only switch the mitre controls off. Without it the view keeps the setting it
    // already has.
    if (flags.Contains(ECanObjViewsFlags::MiteredEndsDisabled))
        view->setMiteredEndsDisabled(true);
    view->setMotifId(object->motifId);
    // Lengths are converted for display under the property's name, and StoreLength is given the
    // same name on the way back. Keep the two names equal, or the conversions no longer belong
    // together.
    view->setMotifWidth(view->ShowLength("motifWidth", object->motifWidth));
    view->setMotifHeight(view->ShowLength("motifHeight", object->motifHeight));
    // The sense is inverted: a single run gives 0, the first row of the pop-up, and anything else
    // gives 1, Triple.
    view->setIsTriple(object->isSingleRun ? 0 : 1);
    view->setKern(object->kerning);
    view->setFlipVertical(object->mirror);
    view->setFlipHorizontal(object->reverse);
    view->setFitToLine(object->fitToLine);
    view->setStitchLength(view->ShowLength("stitchLength", object->stitchLength));
    view->setMinimumGap(view->ShowLength("minimumGap", object->minimumGap));
    view->setMiteredStartType(int64_t(object->mitreFrontType));
    view->setMiteredStartAngle(object->mitreFrontAngle);
    view->setMiteredEndType(int64_t(object->mitreBackType));
    view->setMiteredEndAngle(object->mitreBackAngle);
}

// The counterpart of InitViewControllerFromCanObject. A setting added to one has to be added to
// the other, or edits to it are lost or never shown.
void SetCanObjectFromVC(MotifLineVC* view, SMotifLine* object)
{
    if (!view || !object)
        return;
    using ShapeListObjects::LineEndMiterType;
    StoreMarking(*object, object->motifId, view->motifId());
    // The template argument follows the type of the field: unsigned for the sizes and the stitch
    // length, signed for the minimum gap.
    StoreMarking(*object, object->motifWidth, view->StoreLength<uint32_t>("motifWidth", view->motifWidth()));
    StoreMarking(*object, object->motifHeight, view->StoreLength<uint32_t>("motifHeight", view->motifHeight()));
    StoreMarking(*object, object->isSingleRun, view->isTriple() == 0);
    StoreMarking(*object, object->kerning, view->kern());
    StoreMarking(*object, object->mirror, view->flipVertical());
    StoreMarking(*object, object->reverse, view->flipHorizontal());
    StoreMarking(*object, object->fitToLine, view->fitToLine());
    StoreMarking(*object, object->stitchLength, view->StoreLength<uint32_t>("stitchLength", view->stitchLength()));
    StoreMarking(*object, object->minimumGap, view->StoreLength<int32_t>("minimumGap", view->minimumGap()));
    // The mitre settings are written and marked every time.
    StoreAlwaysMarking(*object, object->mitreFrontType, LineEndMiterType(uint8_t(view->miteredStartType())));
    StoreAlwaysMarking(*object, object->mitreFrontAngle, uint32_t(view->miteredStartAngle()));
    StoreAlwaysMarking(*object, object->mitreBackType, LineEndMiterType(uint8_t(view->miteredEndType())));
    StoreAlwaysMarking(*object, object->mitreBackAngle, uint32_t(view->miteredEndAngle()));
}

namespace {

} // namespace

// The outlet name serves both as the button's identifier and as the connection to the owner. The
// action is sent to the layout's owner, so the owner has to register it under the same string,
// colon included.
void MotifButtonRow(PropertyViewBuilder& b, const std::string& outlet, const std::string& action)
{
    auto& ctx = b.Context();
    // Leaves 4 units around the image on each side. The row then takes another 4, so its height is
    // the image edge plus 12.
    const double edge = MotifLineVC::kMotifImageEdge + 8;
    auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(0, 0, b.RowWidth(), edge));
    button->SetImagePosition(AppKit::ImagePosition::ImageOnly);
    button->SetIdentifier(outlet);
    ctx.SetAction(button, action, ctx.Owner());
    ctx.Connect(outlet, button);
    b.Custom(button, edge + 4);
}

namespace {

void BuildMotifLineView(AppKit::LayoutContext& ctx)
{
    PropertyViewBuilder b(ctx, MotifLineVC::kLayoutName, "Motif Line");
    MotifButtonRow(b, "motifButton", "clickMotifButton:");
    // Row order matters: the index is the value of isTriple, so Single has to stay 0 and Triple 1.
    b.PopUp("Run stitch:", "popupButton", {"Single", "Triple"});
    b.Length("Stitch length:", "stitchLengthTF", "stitchLengthST");
    b.Length("Minimum gap:", "minimumGapTF", "minimumGapST");
    b.Check("Fit to line", "fitToLineCB");
    b.Check("Kern", "kernCB");
    b.Check("Flip horizontally", "flipHorizontalCB");
    b.Check("Flip vertically", "flipVerticalCB");
    MitreRows(b);
    b.Finish();
}

} // namespace

std::vector<ObjectViewLayout> MotifLineViewLayouts()
{
    // The limit keys appear with their values and again in the list of names, and AwakeFromLayout
    // reads them by the same strings. A renamed key has to change in all three places.
    return {{MotifLineVC::kLayoutName,
             BuildMotifLineView,
             {{"MinMinimumGap", 0.0f}, {"MaxMinimumGap", 50.0f}},
             {"MinMinimumGap", "MaxMinimumGap"}}};
}

} // namespace QorSoftware::CanObjViews
