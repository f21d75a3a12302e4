// The document's state, creation, window loading, closing and destruction.
#include "Apps/Create/Doc/DezudizovDocument.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/Signals.h"
#include "Apps/Create/ThreadColours.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/View/DezudizovWindowController.h"
#include "CanFileManager/DesignObjects1.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Popover.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorImageCapture.h"

namespace QorSoftware::Create {

using namespace QorPlatform;
using Foundation::Value;

// The delegate's panel notice (its panels come with the panel issues).
inline constexpr const char* kDezudizovPanelChanged = "DezudizovPanelChanged";
inline constexpr long kImportImageMenuIndex = 3;

// Publishes properties, methods and actions under string names, so that menus, tool bars and other
// callers can reach them by selector. The strings must match those of the callers letter for
// letter: a name changed on one side still compiles but is no longer found.
void DezudizovDocument::Describe(Foundation::ClassBuilder<DezudizovDocument>& c)
{
    // The value is empty while the document has no hoop.
    c.Property("hoopId", [](const DezudizovDocument& d) { return d.m_hoopId ? Value(d.m_hoopId->hoopId()) : Value(); });
    c.Property("zoomPercentage", [](const DezudizovDocument& d) { return Value(double(d.m_zoomPercentage)); });
    c.Property("drawMode", [](const DezudizovDocument& d) { return Value(int64_t(d.m_drawMode)); });
    c.Property("txNotes", [](const DezudizovDocument& d) { return Value(d.m_txNotes); });
    c.Property("txSettings", [](const DezudizovDocument& d) { return Value(d.m_txSettings); });
    // The two validators are methods rather than actions because they return an answer to the
    // caller.
    c.Method("validateMenuItem:", [](DezudizovDocument& d, const Value& item) { return d.validateMenuItem(item); });
    c.Method("validateUserInterfaceItem:",
             [](DezudizovDocument& d, const Value& item) { return d.validateUserInterfaceItem(item); });
    using ObjectPtr = std::shared_ptr<Foundation::Object>;
    // The three view-mode actions share setDrawMode and differ just in the constant they pass.
    c.Action("clickHoop:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickHoop(); })
        .Action("clickViewGrid:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickViewGrid(); })
        .Action("clickViewMode_outline:", [](DezudizovDocument& d, const ObjectPtr&) { d.setDrawMode(kDrawModeOutline); })
        .Action("clickViewMode_3d:", [](DezudizovDocument& d, const ObjectPtr&) { d.setDrawMode(kDrawMode3D); })
        .Action("clickViewMode_2d:", [](DezudizovDocument& d, const ObjectPtr&) { d.setDrawMode(kDrawMode2D); })
        .Action("toggleToolbarEx:", [](DezudizovDocument& d, const ObjectPtr& sender) { d.toggleToolbarEx(sender); });
    // Handlers that pass the sender on can tell from it which item was chosen, so one action can
    // serve several items; the others do one fixed thing.
    c.Action("clickToolGeneric:", [](DezudizovDocument& d, const ObjectPtr& s) { d.clickToolGeneric(s); })
        .Action("clickToolZoomDrag:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickToolZoomDrag(); })
        .Action("clickPopCurrentActionTool:", [](DezudizovDocument& d, const ObjectPtr&) { d.cpPopCurrentActionTool(); })
        .Action("clickSelectToolbarItem_Tools:",
                [](DezudizovDocument& d, const ObjectPtr& s) { d.clickSelectToolbarItem_Tools(s); })
        .Action("clickSelectToolbarItem:", [](DezudizovDocument& d, const ObjectPtr& s) { d.clickSelectToolbarItem(s); })
        .Action("clickSelectModeToolbarItem:",
                [](DezudizovDocument& d, const ObjectPtr& s) { d.clickSelectModeToolbarItem(s); })
        .Action("clickSetSelectModeToReplace:",
                [](DezudizovDocument& d, const ObjectPtr&) { d.clickSetSelectModeToReplace(); })
        .Action("clickSetSelectModeToAddTo:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickSetSelectModeToAddTo(); })
        .Action("clickSetSelectModeToRemoveFrom:",
                [](DezudizovDocument& d, const ObjectPtr&) { d.clickSetSelectModeToRemoveFrom(); })
        .Action("actnAppliqueOn:", [](DezudizovDocument& d, const ObjectPtr&) { d.actnAppliqueOn(); })
        .Action("actnAppliqueOff:", [](DezudizovDocument& d, const ObjectPtr&) { d.actnAppliqueOff(); })
        .Action("actnAreaLineTypeByTag:", [](DezudizovDocument& d, const ObjectPtr& s) { d.actnAreaLineTypeByTag(s); })
        .Action("actnAreaFillTypeByTag:", [](DezudizovDocument& d, const ObjectPtr& s) { d.actnAreaFillTypeByTag(s); })
        .Action("delete:", [](DezudizovDocument& d, const ObjectPtr&) { d.deleteSelected(); })
        .Action("group:", [](DezudizovDocument& d, const ObjectPtr&) { d.group(); })
        .Action("ungroup:", [](DezudizovDocument& d, const ObjectPtr&) { d.ungroup(); })
        .Action("clickToolbarGroupItem:", [](DezudizovDocument& d, const ObjectPtr& s) { d.clickToolbarGroupItem(s); });
    // The getters receive a const document while these tests are non-const members, hence the
    // cast. It is well defined as long as the document object itself was not created const, and
    // MakeDezudizovDocument creates it non-const.
    c.Property("canAddEmbossLine", [](const DezudizovDocument& d) { return Value(const_cast<DezudizovDocument&>(d).canAddEmbossLine()); })
        .Property("canAddVadadAderLine",
                  [](const DezudizovDocument& d) { return Value(const_cast<DezudizovDocument&>(d).canAddVadadAderLine()); })
        .Property("canAddHole", [](const DezudizovDocument& d) { return Value(const_cast<DezudizovDocument&>(d).canAddHole()); });
    // For the point tools: [point, corner state, entry index].
    c.Method("insertPoint:withCornerState:inObject:", [](DezudizovDocument& d, const Value& args) {
        // The arguments come as an untyped list, so their shape is checked before use: exactly
        // three entries, the first a point. Anything else is ignored.
        const auto* a = args.Array();
        if (!a || a->size() != 3 || !(*a)[0].Get<Foundation::Point>())
            return;
        const int64_t index = (*a)[2].AsInteger();
        auto& items = d.getVodList().items;
        // An index outside the list stands for its end: with five entries, 2 gives the third
        // entry, while 5 and -1 both give end(). The iterator is used at once, since a change to
        // the list could invalidate it.
        const auto entry = index >= 0 && uint64_t(index) < items.size() ? items.begin() + index : items.end();
        d.insertPoint(*(*a)[0].Get<Foundation::Point>(), int32_t((*a)[1].AsInteger()), entry);
    });
    c.Action("clickStop:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickStop(); })
        .Action("actnShapeAsFill:", [](DezudizovDocument& d, const ObjectPtr&) { d.actnShapeAsFill(); })
        .Action("actnShapeAsLine:", [](DezudizovDocument& d, const ObjectPtr&) { d.actnShapeAsLine(); })
        .Action("clickInsertSingleMotifAsRunningStitch:",
                [](DezudizovDocument& d, const ObjectPtr&) { d.clickInsertSingleMotifAsRunningStitch(); })
        .Action("clickReverseColumnEndToEnd:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickReverseColumnEndToEnd(); })
        .Action("clickReverseColumnSideToSide:",
                [](DezudizovDocument& d, const ObjectPtr&) { d.clickReverseColumnSideToSide(); })
        .Action("clickReverseLine:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickReverseLine(); })
        .Action("clickBreakApart:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickBreakApart(); })
        .Action("rotate45:", [](DezudizovDocument& d, const ObjectPtr&) { d.rotate45(); })
        .Action("clickConvertToPointLine:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickConvertToPointLine(); })
        .Action("clickConvertToBezierLine:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickConvertToBezierLine(); })
        .Action("clickBezierMode:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickBezierMode(); })
        .Action("clickAddColour:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickAddColour(); })
        .Action("clickInsertColour:", [](DezudizovDocument& d, const ObjectPtr&) { d.clickAddColourForMode(1); })
;
    // The colour word as a number, or as the tag of the quick-colour item sending it.
    c.Method("changeColorByCOLORREF:", [](DezudizovDocument& d, const Value& word) {
        // A number is tried first. A value that is neither a number nor a menu item changes
        // nothing.
        if (word.IsNumber())
            d.changeColorByCOLORREF(word.AsInteger());
        else if (auto item = word.As<AppKit::MenuItem>())
            d.changeColorByCOLORREF(item->Tag());
    });
    c.Action("dismissModalController:", [](DezudizovDocument& d, const std::shared_ptr<Foundation::Object>& sender) {
        d.dismissModalController(sender);
    });
    DescribeOutputs(c);
    DescribeSend(c);
}

void DezudizovDocument::initialize()
{
    // When this answers false nothing is registered, which keeps a repeated initialize() from
    // adding the validators twice.
    if (!MarkClassValidatorsRegistered())
        return;
    registerValidateMenuItemSelector(&DezudizovDocument::validateMenuItem_Doc);
    registerValidateUserInterfaceItemSelector(&DezudizovDocument::validateUserInterfaceItem_DrawMode);
    // The concerns in their order: background picture, objects, copy and paste, filters,
    // groups, tools, edit sheets (the missing ones join with their issues).
    initialize_CanObjs();
    initialize_Groups();
    initialize_Tools();
}

// Emptied so that the colour entry pushed in Init() does not follow any entries the list may start
// with.
DezudizovDocument::DezudizovDocument() { m_vodList.items.clear(); }

DezudizovDocument::~DezudizovDocument()
{
    // Close() sends the same notice, so a document that was closed sends it twice and receivers
    // have to bear the repeat. No shared_ptr owns the document by now, so a handler must not call
    // shared_from_this() on it.
    g_ntfDocIsDying.Notify(this);
    // The properties object may be held elsewhere and outlive the document, so it lets go of the
    // dispatcher here.
    if (m_toolProperties && m_toolProperties->allTools())
        m_toolProperties->setAllTools(nullptr);
    // Members are destroyed after this body, so the actions can still use them. One of them, added
    // in awakeFromNib(), drops the notification observers.
    for (auto& action : m_doAtDealloc)
        action(*this);
}

// The second half of construction. It cannot be part of the constructor, because initTools() takes
// a shared_ptr to the document, which exists just after the object has been made.
void DezudizovDocument::Init()
{
    _initSetupNotifications1();
    _initSetupNotifications2();
    initTools();
    m_zoomPercentage = 100;
    m_drawMode = 1;
    setDefaultImageOpacity();
    setHoopIdEx(SharedData::configureSettings()->defaultHoop(), false);
    m_gridOn = true;
    m_txNotes.clear();
    m_txSettings = kCreatorText;
    // The first colour: the chart's thread nearest pure blue, else the fallback.
    Qh4::CEmbThread thread = ThreadColours::fallbackColour();
    ThreadColours::nearestColourWithRed(0, 0, 255, QORConfigureSettingsBase::ThreadManufacturerForNewColours(), thread);
    m_vodList.push_back(new ShapeListObjects::SColourStitch(ShapeListObjects::PointI{0, 0}, thread));
    // Bound to the import submenu of the Design menu (the fourth of the bar), which comes
    // with the background picture's commands. Without that menu no importer is made: its
    // device browser starts a scan on a worker thread that may outlive a short process.
    if (auto menu = QorImageCapture::findImportImageMenu(kImportImageMenuIndex)) {
        m_importImage = Foundation::Make<QorImageCapture>();
        m_importImage->setImageCaptureMenu(menu, Foundation::Sel("importPicture:"), nullptr);
    }
    // Comes last, so that a new document counts as unedited whatever the steps above have
    // recorded.
    UpdateChangeCount(AppKit::DocumentChange::Cleared);
}

std::shared_ptr<DezudizovDocument> MakeDezudizovDocument()
{
    // Making and initialising belong together: a document made without Init() has no dispatcher,
    // no tool properties and no first colour.
    auto doc = Foundation::Make<DezudizovDocument>();
    doc->Init();
    return doc;
}

// Read from the shared settings, so the mode is the same for all documents and not a state of this
// one.
bool DezudizovDocument::insertMode() const { return SharedData::configureSettings()->insertMode(); }

// ---- window

void DezudizovDocument::MakeWindowControllers()
{
    // A repeated call keeps the existing window instead of opening another.
    if (!WindowControllers().empty())
        return;
    // PrepareCreateApplication registers the layout too; doing it here as well covers a document
    // opened without that start.
    RegisterDezudizovWindowLayout();
    auto self = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    auto wc = Foundation::Make<DezudizovWindowController>(self);
    AddWindowController(wc);
    // The result is dropped: the call is there to have the window built before the title is set
    // and before the two hooks below, which look for its views.
    wc->GetWindow();
    wc->SynchronizeWindowTitleWithDocumentName();
    windowControllerDidLoadNib();
    awakeFromNib();
}

void DezudizovDocument::windowControllerDidLoadNib()
{
    windowControllerDidLoadNib_vod();
    // The panels and tool bars arrive with their issues.
}

// Ties the document to its loaded window: it subscribes to notifications, supplies the action
// button's menu, and gives the view its document and size.
void DezudizovDocument::awakeFromNib()
{
    // A second pass would add the same observers again and handle each notice twice, so later
    // calls return at once.
    if (m_awakeFromNibCount != 0)
        return;
    // The count goes up on whichever way the function is left, an exception included. During the
    // first pass it still reads 0.
    struct CountOnExit {
        int32_t& count;
        ~CountOnExit() { ++count; }
    } counted{m_awakeFromNibCount};
    auto self = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    // The observers capture this weak pointer. A strong one would live in handlers that the
    // document itself keeps registered through m_observers, and the document would never be freed.
    std::weak_ptr<DezudizovDocument> weak = self;
    auto& centre = Foundation::NotificationCenter::Default();
    // A null object subscribes to the notice from whatever sender, as in Cocoa; the pop-up
    // observer further down names its button instead.
    m_observers.push_back(centre.AddObserver(kDezudizovDocBumped, nullptr, [weak](const Foundation::Notification& n) {
        if (auto d = weak.lock())
            d->docBumped(n);
    }));
    m_observers.push_back(centre.AddObserver(kDezudizovPanelChanged, nullptr, [weak](const Foundation::Notification&) {
        if (auto d = weak.lock())
            d->panelStateDidChange();
    }));
    if (auto popup = actionPopupButton())
        m_observers.push_back(centre.AddObserver(AppKit::kPopUpButtonWillPopUpNotification, popup,
                                                 [weak](const Foundation::Notification&) {
                                                     // The menu is asked for each time the button is
                                                     // about to open, so it can follow the document's
                                                     // present state. The button is looked up again here
                                                     // rather than captured, so the handler does not keep
                                                     // it alive.
                                                     auto d = weak.lock();
                                                     auto button = d ? d->actionPopupButton() : nullptr;
                                                     if (button)
                                                         button->SetMenu(d->handlePopupMenu());
                                                 }));
    panelStateDidChange();
    // The action captures nothing and gets the document as its argument, so storing it in the
    // document creates no reference back to it.
    addDoAtDealloc([](DezudizovDocument& d) { d.m_observers.clear(); });
    if (auto view = dezudizovView()) {
        view->setDocument(self);
        // Without a hoop the size is empty and the view gets just the fixed addition each way. A
        // hoop of 100 by 200 gives 100 and 200, each plus that addition.
        const auto size = m_hoopId ? m_hoopId->hoopSize() : QorPlatform::Graphics::SizeF{};
        view->setDocumentSize({size.width + kDocumentAreaAddition, size.height + kDocumentAreaAddition});
    }
}

void DezudizovDocument::panelStateDidChange()
{
    // The panel toggles arrive with the panel issues; no panel is active until then.
}

void DezudizovDocument::Close()
{
    // Observers are told first, while the object list and the windows are still whole, so that
    // they can let go of them.
    g_ntfDocIsDying.Notify(this);
    // A closed document's picture is no longer drawn: its memory goes now.
    StitchDisplayCache::invalidateCache2(m_vodList);
    // The base class closes last. The document may lose its owners during this call, so nothing
    // that touches its members should follow.
    Document::Close();
}

void DezudizovDocument::dismissModalController(const std::shared_ptr<Foundation::Object>& sender)
{
    auto controller = docModalController();
    if (!controller)
        return;
    // A controller that knows clickCancel: can cancel itself before it is forgotten; one that does
    // not is simply dropped.
    if (controller->RespondsTo(Foundation::Sel("clickCancel:")))
        controller->Perform(Foundation::Sel("clickCancel:"), Value(sender));
    // Reset after the cancel, whose handler may still look the controller up through the document.
    m_docModalController.reset();
}

void DezudizovDocument::popoverDidClose(const std::shared_ptr<AppKit::Popover>& popover)
{
    // A popover that is no longer the active one is ignored, so its late closing cannot run the
    // end action meant for its successor.
    if (!popover || popover != m_activePopover)
        return;
    // The action is copied before it runs, so it stays alive even if it replaces or clears
    // m_popoverEndAction itself.
    if (auto action = m_popoverEndAction)
        action();
    // Once the active popover is cleared, a second notice for the same one fails the test above,
    // so the action runs once for each popover.
    m_activePopover.reset();
    m_popoverEndAction = {};
}

} // namespace QorSoftware::Create
