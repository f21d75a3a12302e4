/*
 * Answers the design engine's requests for sheets and passes its notices on to the document, the
 * window controller and the filmstrip. The bead and appliqué fabric sheets work alike: a step
 * lambda reads the sheet's controls, has the document make the change and redraws when the
 * document reports one. Apply and OK run the same step, so the step itself must notice when
 * nothing is new. The steps hold the view weakly and look the document up again on each press,
 * because either may have gone while the sheet was up. The engine's answer arguments stay unused,
 * since the edits are made from here.
 */
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"

#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/ContextMenuBuilderOSX.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/DrawContextOSX.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectTypes.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/AppliqueData.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/ObjectViews/Decorations/QorDecorationsWC.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace QorSoftware::Studio {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using BeadsElement = Qh4::RecreationParams::BeadsElement;
using CommonTypes::RectI;
using Localization::ProgramLocalizedString;

optional<int32_t> QuickAppliqueMarginUnits(double millimetres)
{
    // The finite test comes first because NaN would pass both comparisons. The limits themselves
    // are allowed: 0 gives 0 units and 10.0 gives 100.
    if (!std::isfinite(millimetres) || millimetres < 0 || millimetres > kMaxQuickAppliqueMarginMm)
        return {};
    // Rounding goes through floor after adding one half: 0.25 mm is 2.5 units, plus 0.5 is 3.0, so
    // 3; 0.24 mm is 2.4 units, plus 0.5 is 2.9, so 2.
    const double units = millimetres * 10.0;
    return int32_t(units < 0 ? -std::floor(-units + 0.5) : std::floor(units + 0.5));
}

namespace {

// The fields the bead sheet sets; pressing OK after Apply with nothing new is no step.
bool SameBeadSheetSettings(const BeadsElement& a, const BeadsElement& b)
{
    // A field the sheet gains later must be added here too, or a change to that field alone would
    // count as nothing new and be dropped.
    return a.BeadType == b.BeadType && a.Size == b.Size && a.Colour == b.Colour && a.Spacing == b.Spacing &&
           a.Rotation == b.Rotation && a.FollowLine == b.FollowLine;
}

// The sheet over the window; OK runs the Apply step once more, any other end nothing.
// The handler keeps the controller until the sheet ends.
template <class Controller, class Step>
void BeginSheetWhoseOkApplies(AppKit::Window& parent, const std::shared_ptr<Controller>& sheet, Step step)
{
    // A controller without a window shows no sheet, and the step then never runs from here.
    auto sheetWindow = sheet->GetWindow();
    if (!sheetWindow)
        return;
    // The handler gets its own copy of the step, apart from the one installed as the Apply
    // callback. State that both presses must see therefore has to sit behind a shared pointer
    // inside the step.
    parent.BeginSheet(sheetWindow, [sheet, step](long code) {
        if (code == AppKit::kModalResponseOK)
            step(*sheet);
    });
}

} // namespace

// The hook holds no view. It looks one up each time it is called, so it keeps working as document
// windows come and go.
void InstallDecorationPropertiesSheet()
{
    EmbroideryEditing::SetEditDecorationPropertiesHook([](const BeadsElement& kind, bool allowRotationAndLine) {
        // The path runs from the key window to its controller, then to the editing view and its
        // design view. A missing link, or a key window of another kind, leaves the view null and
        // the request is dropped.
        auto window = AppKit::Application::Shared()->KeyWindow();
        auto wc = window ? std::dynamic_pointer_cast<EmbroideryWindowsController>(window->GetWindowController()) : nullptr;
        auto view = wc && wc->EditingView() ? std::dynamic_pointer_cast<CEmbroideryViewOSX>(wc->EditingView()->DesignView())
                                            : nullptr;
        // The null answer is enough because the bead sheet updates the document itself.
        if (view)
            view->UI_EditDecorationProperties(kind, allowRotationAndLine, nullptr);
    });
}

// AppliqueFabricSheets

std::shared_ptr<AppKit::Window> AppliqueFabricSheets::MakeFabricSheet(const Qh4::AppliqueData* current)
{
    // The controller is kept in m_shown so that ChosenFabric can read it once the sheet has ended.
    // Making another sheet replaces it, and the earlier window is then no longer recognised.
    m_shown = current ? Foundation::Make<AppliqueSelectionWC>(*current) : Foundation::Make<AppliqueSelectionWC>();
    m_shown->SetHasAppliquePieceMarginControls(false);
    return m_shown->GetWindow();
}

std::shared_ptr<Qh4::AppliqueData> AppliqueFabricSheets::ChosenFabric(AppKit::Window& sheet)
{
    // Only the window of the sheet made last is accepted, compared by address. Another window, or
    // a second call for the same sheet, gives null.
    if (!m_shown || m_shown->GetWindow().get() != &sheet)
        return nullptr;
    // The fabric is copied out before the reset, which may destroy the controller it is read from.
    auto chosen = std::make_shared<Qh4::AppliqueData>(m_shown->GetAppliqueData());
    m_shown.reset();
    return chosen;
}

// CEmbroideryViewOSX

CEmbroideryViewOSX::CEmbroideryViewOSX(std::weak_ptr<EmbroideryEditing::CEmbroideryDocument> core,
                                       std::weak_ptr<EmbroideryDocument> owner)
    : CEmbroideryViewWindow(std::move(core)), m_owner(std::move(owner))
{
    // The base view gets its fabric sheets through this delegate. shared_from_this cannot be used
    // in this constructor, because no shared pointer owns the view yet.
    SetAppliqueFabricDelegate(std::make_shared<AppliqueFabricSheets>());
}

// Null once the document is gone, or while it has no main window controller; the notices below are
// then skipped.
std::shared_ptr<EmbroideryWindowsController> CEmbroideryViewOSX::MainController() const
{
    auto owner = m_owner.lock();
    return owner ? owner->mainWindowController() : nullptr;
}

// The window the sheets attach to, or null while the view is not on screen.
std::shared_ptr<AppKit::Window> CEmbroideryViewOSX::SheetParent() const
{
    auto view = GetScreenView();
    return view ? view->GetWindow() : nullptr;
}

// Marks the whole view for drawing rather than drawing at once; without a screen view it does
// nothing.
void CEmbroideryViewOSX::RedrawView()
{
    if (auto view = GetScreenView())
        view->SetNeedsDisplay(true);
}

// A view whose document is gone behaves as type 0, so plain selection goes on working.
void CEmbroideryViewOSX::SelectWithRectangle(RectI rectangle)
{
    auto owner = m_owner.lock();
    const int32_t type = owner ? owner->selectionRectangleType() : 0;
    if (type == 0) {
        CEmbroideryViewWindow::SelectWithRectangle(rectangle);
        return;
    }
    // A type other than 0, 1 or 2 leaves the action null, and the rectangle is then dropped
    // without changing the selection.
    const char* action = type == 1 ? "portraitRectangle:" : type == 2 ? "quickDesignRectangle:" : nullptr;
    if (!action || !owner || !owner->RespondsTo(Foundation::Sel(action)))
        return;
    // Each width and height is worked out in double, so edges far apart cannot overflow an integer
    // subtraction. Left 10 and right 110 give a width of 100.
    const AppKit::Rect r = Foundation::MakeRect(rectangle.left, rectangle.top, double(rectangle.right) - rectangle.left,
                                                double(rectangle.bottom) - rectangle.top);
    owner->Perform(Foundation::Sel(action), Foundation::Value(r));
}

// The base class handles the change first, so the filmstrip is told after the engine's own update.
void CEmbroideryViewOSX::OnSelectionChanged()
{
    CEmbroideryViewWindow::OnSelectionChanged();
    auto owner = m_owner.lock();
    if (!owner)
        return;
    // The message carries a raw pointer; the locked owner keeps the document alive while the
    // channel is notified.
    const EmbroideryEditing::AppToFSMsg message{owner.get(), EmbroideryEditing::AppToFSMsg::SelectionChanged};
    EmbroideryEditing::AccessAppToFSNtfy([&](EmbroideryEditing::AppToFSChannel& channel) { channel.Notify(message); });
}

// The base class runs before the window controller, so the controller's handler comes after the
// engine's own handling of the tool.
void CEmbroideryViewOSX::OnCurrentToolChanged()
{
    CEmbroideryViewWindow::OnCurrentToolChanged();
    if (auto wc = MainController())
        wc->onCurrentToolChanged();
}

// A new picture makes the controller reload the background image, while OnBackgroundChanged asks
// only for an update.
void CEmbroideryViewOSX::OnNewBackgroundLoaded()
{
    if (auto wc = MainController())
        wc->reloadBackgroundImage();
}

void CEmbroideryViewOSX::OnBackgroundChanged()
{
    if (auto wc = MainController())
        wc->updateBackground();
}

std::unique_ptr<EmbroideryEditing::CContextMenuBuilderWindow> CEmbroideryViewOSX::MakeContextMenuBuilder()
{
    return std::make_unique<CContextMenuBuilderOSX>(GetDocument());
}

// The draw context shares ownership of the view, which therefore lives at least as long as the
// context. shared_from_this requires the view to be held by a shared pointer already.
std::unique_ptr<EmbroideryEditing::CDrawContext>
CEmbroideryViewOSX::MakeDrawContext(std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context)
{
    return std::make_unique<CDrawContextOSX>(std::move(context), shared_from_this());
}

void CEmbroideryViewOSX::showLetteringHandlesMenu(EmbroideryEditing::CLettering& lettering)
{
    auto view = GetScreenView();
    if (!view)
        return;
    auto menu = Foundation::Make<AppKit::Menu>("Handles");
    const auto builder = MakeContextMenuBuilder();
    // The separator and the entries are added only when the lettering reports that it has built
    // some. Otherwise the menu is popped up without them.
    if (lettering.BuildHandlesContextMenu(*builder)) {
        builder->AddSeparator(false);
        builder->PopulateMenu(*menu, Foundation::Sel("contextMenuHandlesAction:"), {}, 0);
    }
    // The event being handled is passed to the popup; outside event handling a default event takes
    // its place.
    auto app = AppKit::Application::Shared();
    const AppKit::Event* current = app ? app->CurrentEvent() : nullptr;
    AppKit::Menu::PopUpContextMenu(menu, current ? *current : AppKit::Event{}, *view);
}

// The sheets make the edit themselves; the engine's callers pass no answer.
void CEmbroideryViewOSX::UI_EditDecorationProperties(BeadsElement settings, bool allowRotationAndLine,
                                                     EmbroideryEditing::UIAnswer<BeadsElement>)
{
    // Without a window to attach to or a document to change, no sheet is made.
    auto window = SheetParent();
    if (!window || !GetDocument())
        return;
    auto sheet = Foundation::Make<QorDecorationsWC>();
    sheet->beadInfoUI()->setFromBeadsElement(settings);
    // Both controls are switched off here, and the same flag goes on to UpdateSelectedDecorations,
    // so the sheet and the update agree on what may change.
    if (!allowRotationAndLine) {
        sheet->setEnabledRotation(false);
        sheet->setEnabledLineOfDeco(false);
    }
    // Both copies of the step share this record through the pointer. Opened at size 2, an Apply at
    // 3 updates the beads from 2 to 3 and stores 3; OK at 3 then does nothing, while OK at 4
    // updates from 3 to 4.
    auto lastApplied = std::make_shared<BeadsElement>(settings);
    std::weak_ptr<CEmbroideryViewOSX> weak = weak_from_this();
    // The controller comes in as an argument and is not captured: it stores this step as its Apply
    // callback, and a strong capture would make it keep itself alive.
    auto step = [weak, lastApplied, allowRotationAndLine](QorDecorationsWC& controller) {
        auto self = weak.lock();
        auto document = self ? self->GetDocument() : nullptr;
        if (!document)
            return;
        const BeadsElement next = controller.beadInfoUI() ? controller.beadInfoUI()->qh4BeadsElement() : BeadsElement{};
        if (SameBeadSheetSettings(next, *lastApplied))
            return;
        // The record moves on only when the document reports a change. After a refused update the
        // next press starts again from the same settings.
        if (document->UpdateSelectedDecorations(*lastApplied, next, allowRotationAndLine)) {
            *lastApplied = next;
            self->RedrawView();
        }
    };
    sheet->setApplyCallback(step);
    BeginSheetWhoseOkApplies(*window, sheet, step);
}

// The controller gets the view itself and makes the edit through it, so there is nothing to return
// through the answer.
void CEmbroideryViewOSX::UI_EditSelectedYarnLinesProperties(
    EmbroideryEditing::CDesignElementList::YarnOrPearlProperty property,
    EmbroideryEditing::UIAnswer<EmbroideryEditing::CDesignElementList::YarnOrPearlProperty>)
{
    DecorationPanelController::editYarnPropertiesWithView(shared_from_this(), SheetParent(), property);
}

void CEmbroideryViewOSX::UI_EditSelectedPearlsLinesProperties(
    EmbroideryEditing::CDesignElementList::YarnOrPearlProperty property,
    EmbroideryEditing::UIAnswer<EmbroideryEditing::CDesignElementList::YarnOrPearlProperty>)
{
    DecorationPanelController::editPearlsPropertiesWithView(shared_from_this(), SheetParent(), property);
}

// Runs in two stages: an alert reports the number of pieces, then a sheet asks for fabric and
// margin. The design changes only in the sheet's end handler, so ending the sheet without OK adds
// nothing.
void CEmbroideryViewOSX::UI_CreateQuickApplique(std::vector<std::pair<unsigned long, unsigned long>> pieces,
                                                std::vector<CommonTypes::PointI> points, std::vector<int> kinds,
                                                std::vector<int> counts,
                                                EmbroideryEditing::UIAnswer<std::shared_ptr<Qh4::AppliqueData>>)
{
    auto window = SheetParent();
    if (!window || !GetDocument())
        return;
    const std::string title = ProgramLocalizedString("Express Appliqué");
    RunAlertPanelExtras extras;
    // With no pieces there is nothing to give a fabric to, so the user sees only the alert.
    if (pieces.empty()) {
        RunAlertPanel_Informational(title, ProgramLocalizedString("No appliqué stitches have been found"), extras);
        return;
    }
    const std::string format = ProgramLocalizedString(
        "Found and added %d potential appliqué piece(s). Review and remove any unwanted pieces.");
    // The extra 32 bytes leave room for the digits of one int, 11 characters at most with a sign,
    // and for the terminator. The size follows the translated text, whose length varies by
    // language.
    std::vector<char> found(format.size() + 32);
    // The count is cast to int because the format reads it with %d, which does not match a size_t.
    std::snprintf(found.data(), found.size(), format.c_str(), int(pieces.size()));
    RunAlertPanel_Informational(title, found.data(), extras);

    auto sheet = Foundation::Make<AppliqueSelectionWC>();
    sheet->SetHasAppliquePieceMarginControls(true);
    sheet->SetHasAppliqueMatchPlacementLineControl(false);
    auto sheetWindow = sheet->GetWindow();
    if (!sheetWindow)
        return;
    std::weak_ptr<CEmbroideryViewOSX> weak = weak_from_this();
    // Remembers which design list the pieces were found in, without keeping that list alive.
    auto shownList = std::weak_ptr<EmbroideryEditing::CDesignElementList>(GetDesignList());
    // The handler owns copies of the piece data because it runs after this method has returned.
    // Its copy of the sheet pointer keeps the controls readable until then.
    window->BeginSheet(sheetWindow, [sheet, weak, shownList, pieces, points, kinds, counts](long code) {
        auto self = weak.lock();
        auto document = self ? self->GetDocument() : nullptr;
        // The pieces describe the list they were found in. If the document has another list by
        // now, they could point at the wrong stitches, so nothing is added.
        if (code != AppKit::kModalResponseOK || !document || shownList.lock() != document->GetDesignList())
            return;
        // A margin outside 0 to 10 mm drops the whole request rather than being clamped.
        const auto margin = QuickAppliqueMarginUnits(sheet->AppliquePieceMargin());
        if (!margin)
            return;
        // Copies the pairs into the index type that CreateQuickApplique takes.
        std::vector<std::pair<size_t, size_t>> at(pieces.begin(), pieces.end());
        if (document->CreateQuickApplique(at, sheet->GetAppliqueData(), points, kinds, counts, *margin))
            self->RedrawView();
    });
}

// Like the other sheets, this one makes the edit itself.
void CEmbroideryViewOSX::UI_EditApplique(std::shared_ptr<Qh4::AppliqueData> applique,
                                         std::shared_ptr<EmbroideryEditing::CEmbroidery> element, int stitchIndex,
                                         EmbroideryEditing::UIAnswer<std::shared_ptr<Qh4::AppliqueData>>)
{
    // A missing piece, element, window or document ends the call before a sheet is made.
    auto window = SheetParent();
    if (!applique || !element || !window || !GetDocument())
        return;
    auto sheet = Foundation::Make<AppliqueSelectionWC>(*applique);
    sheet->SetHasAppliquePieceMarginControls(false);
    std::weak_ptr<CEmbroideryViewOSX> weak = weak_from_this();
    auto shownList = std::weak_ptr<EmbroideryEditing::CDesignElementList>(GetDesignList());
    // The piece and its element are held strongly, so they outlive an undo made while the sheet is
    // up; the list check then decides whether they may still be edited.
    auto step = [weak, shownList, applique, element, stitchIndex](AppliqueSelectionWC& controller) {
        auto self = weak.lock();
        auto document = self ? self->GetDocument() : nullptr;
        // Undo may have replaced the list the piece belonged to.
        if (!document || shownList.lock() != document->GetDesignList())
            return;
        // OK after an Apply with nothing new is no second step.
        const Qh4::AppliqueData chosen = controller.GetAppliqueData();
        // The piece doubles as the record of what was applied last: the copy below updates it, so
        // the next press compares with the fabric just set.
        if (EmbroideryEditing::SameAppliqueFabric(*applique, chosen))
            return;
        EmbroideryEditing::CopyAppliqueFabric(*applique, chosen);
        // The design keeps its own copy, so that a later Apply does not change it unrecorded.
        if (document->ModifyApplique(std::make_shared<Qh4::AppliqueData>(*applique), element, stitchIndex))
            self->RedrawView();
    };
    sheet->SetApplyCallback(step);
    BeginSheetWhoseOkApplies(*window, sheet, step);
}

void CEmbroideryViewOSX::UI_EditLetteringStitchProperties(
    EmbroideryEditing::CLettering* lettering, std::shared_ptr<ShapeListObjects::MyObject> object,
    EmbroideryEditing::UIAnswer<std::shared_ptr<ShapeListObjects::MyObject>>)
{
    // The two kinds of sheet that follow share one finish step, so both end in the same copy,
    // regeneration and undo record.
    auto window = SheetParent();
    if (!lettering || !object || !window || !GetDocument())
        return;
    std::weak_ptr<CEmbroideryViewOSX> weak = weak_from_this();
    // The lettering arrives as a raw pointer and may be deleted while the sheet is up. The weak
    // pointer lets the finish step see that and do nothing.
    std::weak_ptr<EmbroideryEditing::CLettering> weakLettering = lettering->weak_from_this();
    auto finish = [weak, weakLettering, object](const ShapeListObjects::MyObject& edited) {
        auto self = weak.lock();
        auto letters = weakLettering.lock();
        auto document = self ? self->GetDocument() : nullptr;
        if (!document || !letters)
            return;
        // The order matters: the object needs its new properties before the lettering is
        // regenerated, and the undo step is recorded once both are done.
        object->CopyProperties(&edited);
        letters->UpdateElement();
        document->AddUndo(Utf8ToUtf16(ProgramLocalizedString("Modify SuperDesign stitch properties")), false);
        self->RedrawView();
    };
    // An appliqué drawing gets its own sheet and returns here; other subtypes go on to the general
    // object editor.
    if (ShapeListObjects::ObjectType(*object, ShapeListObjects::EObjectType::SubType) ==
        ShapeListObjects::ObjectTypes::AppliqueDrawing) {
        QorCanObjectEditController::ShowAppliqueDrawingSheetForObject(
            object.get(), window, [finish](long code, const ShapeListObjects::SAppliqueDrawing& drawing) {
                // The edited drawing is passed on as its base type MyObject, which is what the
                // finish step copies from.
                if (code == kQorCanObjectEditOK)
                    finish(drawing);
            });
        return;
    }
    auto controller = Foundation::Make<QorCanObjectEditController>();
    // The view it shows over answers the editor's help requests.
    controller->SetDelegate(std::dynamic_pointer_cast<QorCanObjectEditControllerDelegate>(GetScreenView()));
    // The setting is unsigned and the editor takes a signed value. Clamping turns 3000000000 into
    // 2147483647, where a plain cast would give a negative number.
    controller->SetRealsize(int32_t(std::min<uint32_t>(SharedData::Shared().configureSettings().realSize(), INT32_MAX)));
    controller->SetIsMetric(SharedData::Shared().configureSettings().isMetric());
    controller->SetWindowForSheet(window);
    // The handler is given to the controller itself, so it refers back weakly to avoid a cycle of
    // ownership.
    std::weak_ptr<QorCanObjectEditController> weakController = controller;
    // The sheet's end handler keeps the controller until the sheet ends.
    controller->ShowCanObjViewsWithDidEndFunction(
        [weakController, finish](long code) {
            // The result is read from the controller as the sheet ends. Without OK, or without a
            // result object, the lettering stays as it was.
            auto c = weakController.lock();
            if (code == kQorCanObjectEditOK && c && c->ResultObject())
                finish(*c->ResultObject());
        },
        object.get());
}

} // namespace QorSoftware::Studio
