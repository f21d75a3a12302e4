// The document's fields and properties, creation, the hoop, the edit modes, the derived
// state, notes and settings texts, the queries, the colour highlight, the action pop-up
// and the window.
#include "Apps/Modify/Doc/Document.h"

#include "Apps/Modify/Doc/DocumentWindowController.h"
#include "Apps/Modify/Panels/ControlPanel.h"
#include "Apps/Modify/Tooltips.h"
#include "Apps/Modify/View/ModifyRulerView.h"
#include "Apps/Modify/View/ThreadVisibilityView.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Apps/Modify/View/View.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Core/MenuHelpers.h"
#include "StEdCommon/Display/ColourVisibility.h"

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;
using Foundation::Value;

// Ties string names to members so that the window layout, menus and observers can reach the
// document by name. The names are a contract: the keys announced by setHoopIdEx and
// UpdateDerivedState have to match the properties given here.
void Document::Describe(Foundation::ClassBuilder<Document>& c)
{
    c.Outlet("mainView", &Document::m_mainView)
        .Outlet("mainScrollView", &Document::m_mainScrollView)
        .Outlet("controlStripView", &Document::m_controlStripView)
        .Outlet("controlPanelView", &Document::m_controlPanelView)
        .Outlet("threadVisibilityView", &Document::m_threadVisibilityView)
        .Outlet("topRuler", &Document::m_topRuler)
        .Outlet("btmRuler", &Document::m_btmRuler)
        .Outlet("lftRuler", &Document::m_lftRuler)
        .Outlet("rhtRuler", &Document::m_rhtRuler)
        .Outlet("actionMenu", &Document::m_actionMenu)
        .Outlet("actionPopupButtonCell", &Document::m_actionPopup);
    // Entries with a getter alone can't be set by name; their values change through the document's
    // own methods. The hoop id is an empty value while no hoop is set.
    c.Property("hasStops", &Document::hasStops)
        .Property("designIsEditable", &Document::designIsEditable)
        .Property("designIsSplitable", &Document::designIsSplitable)
        .Property("editMode", &Document::editMode)
        .Property("gridState", &Document::gridState)
        .Property("drawMode", &Document::drawMode, &Document::setDrawMode)
        .Property("ghostMode", &Document::ghostMode, &Document::setGhostMode)
        .Property("showCommands", &Document::showCommands, &Document::setShowCommands)
        .Property("hoopId", [](const Document& d) { return d.hoopId() ? Value(d.hoopId()->hoopId()) : Value(); });
    // The tool comes from the sender's tag, whether the sender is a menu item or a view such as a
    // button. A sender of another kind, or none, leaves the tool alone.
    c.Action("mdfyActnToolGeneric:", [](Document& d, const std::shared_ptr<Foundation::Object>& sender) {
        if (auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(sender))
            d.setCurrentToolFromMenuWithTag(int32_t(item->Tag()), true);
        else if (auto button = std::dynamic_pointer_cast<AppKit::View>(sender))
            d.setCurrentToolFromMenuWithTag(int32_t(button->Tag()), true);
    });
    // The tag is fixed here, so this works whatever the sender is.
    c.Action("mdfyActnToolZoomDrag:", [](Document& d, const std::shared_ptr<Foundation::Object>&) {
        d.setCurrentToolFromMenuWithTag(kToolZoomDrag, false);
    });
    c.Action("mdfyActnPopCurrentActionTool:", [](Document& d, const std::shared_ptr<Foundation::Object>&) {
        d.cpPopCurrentActionTool();
    });
    c.Action("dismissModalController:", [](Document& d, const std::shared_ptr<Foundation::Object>& sender) {
        d.dismissModalController(sender);
    });
    // The selection is made first and the selection tool engaged after it.
    c.Action("mdfyActnSelectAllVisible:", [](Document& d, const std::shared_ptr<Foundation::Object>&) {
        d.selectAllVisibleStitches();
        d.engageSelectionTool();
    });
    c.Action("mdfyActnDeselectAll:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.clearSelection(); });
    c.Action("delete:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.deleteSelectedOrDesign(); });
    c.Action("copy:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.copy(); });
    c.Action("cut:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.cut(); });
    c.Action("paste:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.paste(); });
    c.Action("mdfyActnCopyAll:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.mdfyActnCopyAll(); });
    c.Action("mdfyActnDuplicateSelected:",
             [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.mdfyActnDuplicateSelected(); });
    c.Action("mdfyActnPasteAsDesign:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.mdfyActnPasteAsDesign(); });
    c.Action("mdfyActnInsert:", [](Document& d, const std::shared_ptr<Foundation::Object>&) { d.mdfyActnInsert(); });
    // The result is cast to a 64-bit integer so that it can travel back as a generic value.
    c.Method("validateMenuItem_CopyPaste:",
             [](Document& d, const Value& item) { return int64_t(d.validateMenuItem_CopyPaste(item.AsObject())); });
    c.Action("mdfyActnDisplayNextDesign:", [](Document& d, const std::shared_ptr<Foundation::Object>&) {
        d.mdfyActnDisplayNextDesign();
    });
    c.Action("mdfyActnDisplayPreviousDesign:", [](Document& d, const std::shared_ptr<Foundation::Object>&) {
        d.mdfyActnDisplayPreviousDesign();
    });
    c.Method("ensureGoodLoSlider", [](Document& d, const Value&) { d.ensureGoodLoSlider(); });
    c.Method("ensureGoodHiSlider", [](Document& d, const Value&) { d.ensureGoodHiSlider(); });
    c.Property("sliderLo", &Document::sliderLo, &Document::setSliderLo)
        .Property("sliderHi", &Document::sliderHi, &Document::setSliderHi)
        .Property("sliderRange", &Document::sliderRange);
    DescribeDesignMenu(c);
    DescribeSheetActions(c);
    // The rule table is asked before hooks named "validate_<action>" (tool-bar looks).
    AppKit::DeclareOrdersOwnValidation(c);
    // Menus, other interface items and tool-bar items come in under separate names, and each name
    // forwards the item as an object to its own method.
    c.Method("validateMenuItem:", [](Document& d, const Value& item) { return d.validateMenuItem(item.AsObject()); })
        .Method("validateUserInterfaceItem:",
                [](Document& d, const Value& item) { return d.validateUserInterfaceItem(item.AsObject()); })
        .Method("validateToolbarItem:", [](Document& d, const Value& item) { return d.validateToolbarItem(item.AsObject()); })
        .Method("validateUserInterfaceItem_Tool:",
                [](Document& d, const Value& item) { return int64_t(d.validateUserInterfaceItem_Tool(item.AsObject())); });
}

Document::Document() { InitializeClassValidators(); }

Document::~Document()
{
    m_tokens.clear();
    m_mainView.reset();
}

// Separate from the constructor because it calls shared_from_this, which works only once a shared
// pointer owns the document. The window doesn't exist yet, so the setters used here have to cope
// with a missing main view.
void Document::init()
{
    auto& settings = SharedData::configureSettings();
    // The hoop was just read from the settings, so it isn't saved back.
    setHoopIdEx(settings.defaultHoop(), false);
    // Clamped before narrowing: a stored value beyond 32 bits would otherwise turn into an
    // unrelated number.
    m_gridState = int32_t(std::clamp<int64_t>(settings.value_gridState(), INT32_MIN, INT32_MAX));
    m_designIsEditable = false;
    m_hasStops = false;
    setGhostMode(settings.value_defaultGhostMode());
    setResizeMode(settings.value_defaultResizeMode());
    setDrawMode(kDrawModeRealistic);
    setShowCommands(true);
    m_controlPanelVisible = true;
    setSlidersWithLo(1, 1, 1);
    initTools();
    // The blocks hold a weak pointer, so being registered with the notification centre doesn't
    // keep the document alive. A block that runs after the document has gone finds nothing to lock
    // and does nothing.
    std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
    auto& centre = Foundation::NotificationCenter::Default();
    // No sender is named for these three observers, so each handler checks for itself whether the
    // notification concerns this document.
    m_tokens.push_back(centre.AddObserver(kDocBumpedNotification, nullptr, [weak](const Foundation::Notification& n) {
        if (auto d = weak.lock())
            d->bumpForDocumentChange(n);
    }));
    m_tokens.push_back(centre.AddObserver(kHighLightColourNotification, nullptr, [weak](const Foundation::Notification& n) {
        if (auto d = weak.lock())
            d->handleColourHighLight(n);
    }));
    m_tokens.push_back(centre.AddObserver(kNormalColourNotification, nullptr, [weak](const Foundation::Notification& n) {
        if (auto d = weak.lock())
            d->handleColourNormal(n);
    }));
}

// Create documents through here: init must run after Make has put the object under a shared
// pointer.
std::shared_ptr<Document> MakeModifyDocument()
{
    auto doc = Foundation::Make<Document>();
    doc->init();
    return doc;
}

// Does nothing before the view exists, which lets the property setters run during init.
void Document::RedrawMainView()
{
    if (auto view = mainView())
        view->SetNeedsDisplay(true);
}

// ---- properties with behaviour

void Document::setDrawMode(int32_t mode)
{
    // Setting the same mode again must stay cheap: going on would raise the state of every entry
    // and make the drawing caches redo their work.
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    m_designList.IncrementDesignDrawState();
    RedrawMainView();
}

void Document::setShowCommands(bool on)
{
    if (on == m_showCommands)
        return;
    m_showCommands = on;
    // Raising the state tells the caches that pictures made with the other command setting are out
    // of date.
    m_designList.IncrementDesignDrawState();
    RedrawMainView();
}

void Document::setGhostMode(bool on)
{
    if (on == m_ghostMode)
        return;
    m_ghostMode = on;
    // The last choice becomes the default that init reads for the next document.
    SharedData::configureSettings().setDefaultGhostMode(on);
    m_designList.IncrementDesignDrawState();
    RedrawMainView();
}

// Saved as a default like the ghost mode, but no draw state is raised: the view is redrawn while
// the designs' own state stays as it was.
void Document::setResizeMode(bool on)
{
    if (on == m_resizeMode)
        return;
    m_resizeMode = on;
    SharedData::configureSettings().setDefaultResizeMode(on);
    RedrawMainView();
}

// ---- the hoop

void Document::ResizeViewForHoop()
{
    // Without a view or a hoop there is nothing to size. awakeFromNib calls this again once the
    // view is connected, which makes up for the call during init.
    auto view = mainView();
    if (!view || !m_hoopId)
        return;
    const auto size = m_hoopId->hoopSize();
    // A 0 x 0 hoop still leaves a document area to fit.
    view->SetDocumentSize(Foundation::Size{std::max(0.0, double(size.width)) + kDocumentSizeMargin,
                                           std::max(0.0, double(size.height)) + kDocumentSizeMargin});
}

// An equal hoop returns at once, so nothing is announced and nothing is saved, even with
// saveToDefaults. A null hoop clears the field and is announced, but the saved default and the
// view's size stay.
void Document::setHoopIdEx(const std::shared_ptr<QORHoopIdentifier>& hoop, bool saveToDefaults)
{
    if (hoop && m_hoopId && hoop->isEqual(m_hoopId.get()))
        return;
    // The two calls must enclose the assignment so that observers of hoopId can get both the old
    // and the new value.
    WillChangeValueForKey("hoopId");
    m_hoopId = hoop;
    DidChangeValueForKey("hoopId");
    if (!hoop)
        return;
    if (saveToDefaults)
        SharedData::configureSettings().setDefaultHoop(hoop.get());
    ResizeViewForHoop();
}

// Builds an identifier from the hoop's id, size and orientation and hands it to setHoopIdEx
// without making it the default. False means no hoop was given; a hoop equal to the current one
// still returns true.
bool Document::changeHoop(const std::shared_ptr<libQh4::Hoop>& hoop)
{
    if (!hoop)
        return false;
    // A mock database takes precedence when one is installed; otherwise the shared platform
    // database is used.
    auto platform = Hoops::MockHoopDatabaseForPlatform::Get();
    if (!platform)
        platform = Hoops::HoopDatabaseOSXSingleton();
    // Orientation 0 is natural, and any other number counts as rotated.
    const auto orientation = hoop->Orientation == 0 ? Hoops::HoopOrientation::Natural : Hoops::HoopOrientation::Rotated;
    const auto ref = Hoops::HoopRef::Make(hoop->ID, orientation, hoop->Width, hoop->Height, hoop->UIHint, platform);
    auto database = SharedData::hoopDatabase();
    setHoopIdEx(QORHoopIdentifier::hoopFromHoopRef(ref, database.get()), false);
    return true;
}

// ---- edit modes

void Document::enterStitchMode()
{
    // Modes are 0 for stitches, 1 for appliqué and 2 for objects. In the three enter methods the
    // mode is set before the tool, and the bump comes last, so its observers find both in place.
    m_editMode = 0;
    setCurrentToolByTag(kToolSelectionRect, false);
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, shared_from_this(), this);
}

void Document::enterAppliqueMode()
{
    m_editMode = 1;
    setCurrentToolByTag(kToolAppliqueSelect, true);
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, shared_from_this(), this);
}

void Document::enterObjectMode()
{
    // The selection is cleared here once stitch selection comes.
    m_editMode = 2;
    setCurrentToolByTag(kToolObjectEditingDefault, true);
    ObjC::BumpForDocumentChange(kChangedEditModeOrTool, shared_from_this(), this);
}

// ---- derived state

void Document::bumpForDocumentChange(const Foundation::Notification& note)
{
    // Bumps reach every open document, so one posted for another document is dropped here.
    if (note.object.get() != this)
        return;
    // Flags without a design list or stitch change end the method. A bump with no dictionary, or
    // with flags that can't be read, goes on to the update, since it might have been such a
    // change.
    if (note.userInfo.Dictionary()) {
        // Flags of the wrong kind count as no user info.
        if (const auto flags = ObjC::ChangedFlagsFromDocBumped(note)) {
            if (!(*flags & (kChangedDesignList | kChangedStitches)))
                return;
        }
    }
    // Object editing re-initialises here once it comes.
    UpdateDerivedState();
}

// Recomputes the three flags that menus and bindings watch. It must run after the active entry or
// its stitches change, as nothing computes them on demand.
void Document::UpdateDerivedState()
{
    const auto entry = ActiveEntry();
    // EntryType gives -1 for a missing or empty entry, so editable also proves that the entry
    // holds a design. The stop check relies on this: it follows the pointers only after editable
    // has been tested.
    const bool editable = EntryType(entry.get()) == int32_t(Qh4::EmbSubDesignType::Embroidery);
    // Writes and announces a field only when its value differs, so repeated updates don't wake
    // observers for nothing.
    auto set = [this](const char* key, bool& field, bool value) {
        if (field != value)
            Foundation::SetObserved(*this, key, field, value);
    };
    set("hasStops", m_hasStops, editable && StitchEditing::HasStop(*entry->zudizoRuzodeDesign));
    set("designIsEditable", m_designIsEditable, editable);
    set("designIsSplitable", m_designIsSplitable, enable_mdfyActnSplitter());
}

// ---- notes and settings

void Document::setTxNotes(std::optional<std::string> text)
{
    // The field is written only when it differs, but the text goes to the design each time: after
    // a change of active design the same words may still be missing from the new one.
    if (text != m_txNotes)
        m_txNotes = std::move(text);
    SetTextOfKind(0, m_txNotes);
}

void Document::setTxSettings(std::optional<std::string> text)
{
    // Works as setTxNotes does, with text kind 1 instead of 0.
    if (text != m_txSettings)
        m_txSettings = std::move(text);
    SetTextOfKind(1, m_txSettings);
}

// Writes to the active design when it is ordinary embroidery and otherwise does nothing, so the
// document's field can hold text that no design has. An absent text is treated as an empty one.
void Document::SetTextOfKind(int kind, const std::optional<std::string>& text)
{
    const auto entry = ActiveEntry();
    if (EntryType(entry.get()) != int32_t(Qh4::EmbSubDesignType::Embroidery))
        return;
    auto& design = *entry->zudizoRuzodeDesign->subDesign;
    const auto type = Qh4::EmbTextType(kind);
    const std::string s = text.value_or("");
    // Clearing the field clears an existing text; an empty field adds none.
    if (design.HasTextType(type) || !s.empty())
        design.SetDesignText(type, s);
}

// ---- queries

bool Document::isAlignmentDesign() const
{
    // Types 1 and 2 are the leading and trailing alignment designs. With no active entry the type
    // is -1 and the answer is false.
    const int32_t t = EntryType(ActiveEntry().get());
    return t == 1 || t == 2;
}

// A design may not pass the trailing alignment design. With types 0, 0, 2 the first can move
// forwards, but the second has type 2 after it and can't.
bool Document::canMoveDesignForwards() const
{
    if (isAlignmentDesign())
        return false;
    const auto next = m_designList.NextDesign();
    return next && EntryType(next.get()) != 2;
}

// The mirror of moving forwards: a leading alignment design, type 1, blocks the way. With types 1,
// 0, 0 just the last one can move back.
bool Document::canMoveDesignBackwards() const
{
    if (isAlignmentDesign())
        return false;
    const auto previous = m_designList.PreviousDesign();
    return previous && EntryType(previous.get()) != 1;
}

bool Document::canCombineDesignWithPrevious() const
{
    const auto previous = m_designList.PreviousDesign();
    // A missing previous design has type -1, so the first entry of the list fails here without a
    // separate null test.
    return EntryType(ActiveEntry().get()) == 0 && EntryType(previous.get()) == 0;
}

bool Document::isEndDesign() const
{
    const auto n = m_designList.designs.size();
    // True for the first and the last design, and also for an empty list with index 0. The n > 0
    // test keeps n - 1 from wrapping. In a list of three, index 1 alone gives false.
    return m_designList.activeDesign == 0 || (n > 0 && m_designList.activeDesign >= n - 1);
}

namespace {
// Gives 0 for a missing or empty entry, so the callers' range checks refuse any index without a
// null test of their own.
int64_t ActiveColourCount(const std::shared_ptr<CModifyDesign>& entry)
{
    return entry && entry->HasSubDesign() ? int64_t(entry->zudizoRuzodeDesign->subDesign->GetColourCount()) : 0;
}
} // namespace

// The last block has nowhere to go down to. With three colours, 0 and 1 can move down.
bool Document::canMoveThreadDown(int32_t index) const
{
    const int64_t n = ActiveColourCount(ActiveEntry());
    return n > 0 && index >= 0 && index < n - 1;
}

// The first block has nowhere to go up to. With three colours, 1 and 2 can move up.
bool Document::canMoveThreadUp(int32_t index) const
{
    const int64_t n = ActiveColourCount(ActiveEntry());
    return n > 0 && index > 0 && index < n;
}

// ---- colour highlight

namespace {
// Hover notifications carry their document in the user info. A missing dictionary, a missing key
// or a document that has already gone counts as not for this one.
bool HoverIsFor(const Foundation::Notification& note, const Document& doc)
{
    const auto* info = note.userInfo.Dictionary();
    if (!info)
        return false;
    const auto it = info->find(kHoverDocumentKey);
    if (it == info->end())
        return false;
    std::weak_ptr<Foundation::Object> hovered = it->second.AsObject();
    return hovered.lock().get() == &doc;
}
} // namespace

// Records which colour block the pointer is over and has the design drawn again. The thread itself
// isn't touched here; SetColourHighLightOn swaps its colour and returns what is needed to restore
// it.
void Document::handleColourHighLight(const Foundation::Notification& note)
{
    const auto entry = ActiveEntry();
    if (!entry || !HoverIsFor(note, *this))
        return;
    // Used without a null check, because HoverIsFor returns true only when the dictionary exists.
    const auto* info = note.userInfo.Dictionary();
    const auto it = info->find(kColourIndexKey);
    if (it == info->end() || !it->second.IsNumber())
        return;
    // Kept in 64 bits until the range check has passed. Narrowing first could fold a huge number
    // into a valid block index.
    const int64_t index = it->second.AsInteger();
    // An index outside the colour blocks changes nothing.
    if (index < 0 || index >= ActiveColourCount(entry))
        return;
    Foundation::Log("highlight on %d", int(index));
    entry->DesignColourHighLightOn(int32_t(index));
    // Needed as well as the redraw: the caches go by the draw state, and without a new one they
    // could go on showing the thread's normal colour.
    entry->IncrementDesignDrawState();
    RedrawMainView();
}

// Needs no colour index, as an entry holds at most one highlighted block and resetting it to -1
// clears it.
void Document::handleColourNormal(const Foundation::Notification& note)
{
    const auto entry = ActiveEntry();
    if (!entry || !HoverIsFor(note, *this))
        return;
    Foundation::Log("highlight off");
    entry->DesignColourHighLightOff();
    entry->IncrementDesignDrawState();
    RedrawMainView();
}

// ---- action pop-up and sheets

std::shared_ptr<AppKit::Menu> Document::MakeActionPopupMenu()
{
    // The menu is built from a copy, so the items inserted and removed below don't pile up in the
    // stored action menu. Without a stored menu it starts empty.
    auto menu = m_actionMenu ? ObjC::CopyMenu(*m_actionMenu) : Foundation::Make<AppKit::Menu>("");
    // Stays -1 when no item has the anchor tag, and the context items then go in at position 0.
    // With the anchor at 3 they start at 4.
    int64_t k = -1;
    for (size_t i = 0; i < menu->Items().size(); ++i)
        if (menu->Items()[i]->Tag() == kActionMenuAnchorTag) {
            k = int64_t(i);
            break;
        }
    if (auto view = mainView())
        if (auto context = view->contextMenu()) {
            size_t at = size_t(k + 1);
            // The position moves on with each insertion, which keeps the context menu's own order.
            // The items are copied so that the view's menu keeps its own.
            for (const auto& item : context->Items())
                menu->InsertItem(ObjC::CopyMenuItem(*item), at++);
        }
    // The removals come after the merge so that they cover items from both menus.
    ObjC::RemoveMenuItemsWithDuplicateActions(*menu, Foundation::Sel("mdfyActnSendExpress:"));
    ObjC::RemoveMenuItemsWithSelector(*menu, Foundation::Sel("mdfyActnSendSkeinhub:"));
    ObjC::RemoveMenuItemsWithSelector(*menu, Foundation::Sel("SendToSkeinhub:"));
    ObjC::RemoveMenuItemsWithSubmenuItemTag(*menu, 1747);
    return menu;
}

void Document::dismissModalController(const std::shared_ptr<Foundation::Object>& sender)
{
    // The lock keeps the controller alive while its cancel action runs, even if that action drops
    // other references to it. A controller without clickCancel: is simply forgotten.
    if (auto controller = m_docModalController.lock())
        if (controller->RespondsTo(Foundation::Sel("clickCancel:")))
            controller->Perform(Foundation::Sel("clickCancel:"), Value(sender));
    m_docModalController.reset();
}

// ---- the window

void Document::MakeWindowControllers()
{
    // A second call must not open another window for the same document or load its layout again.
    if (!WindowControllers().empty())
        return;
    // The layout has to be registered before GetWindow, which is what gets the window built. The
    // load hook is then called by hand, once the controller is attached and the title is set.
    RegisterDocumentLayout();
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    auto wc = Foundation::Make<DocumentWindowController>(self);
    AddWindowController(wc);
    wc->GetWindow();
    wc->SynchronizeWindowTitleWithDocumentName();
    windowControllerDidLoadNib();
}

// The outlets hold plain views, so this and the ruler getters cast on each call. They give null
// when the view has gone or is of another class, and callers must test for that.
std::shared_ptr<ThreadVisibilityView> Document::threadVisibilityView() const
{
    return std::dynamic_pointer_cast<ThreadVisibilityView>(m_threadVisibilityView.lock());
}
std::shared_ptr<ModifyRulerViewH> Document::topRuler() const { return std::dynamic_pointer_cast<ModifyRulerViewH>(m_topRuler.lock()); }
std::shared_ptr<ModifyRulerViewH> Document::btmRuler() const { return std::dynamic_pointer_cast<ModifyRulerViewH>(m_btmRuler.lock()); }
std::shared_ptr<ModifyRulerViewH> Document::lftRuler() const { return std::dynamic_pointer_cast<ModifyRulerViewH>(m_lftRuler.lock()); }
std::shared_ptr<ModifyRulerViewH> Document::rhtRuler() const { return std::dynamic_pointer_cast<ModifyRulerViewH>(m_rhtRuler.lock()); }

namespace {
// A controller's view stretched over its place in the window.
void ModifyPlaceControllerView(const std::shared_ptr<AppKit::View>& view, const std::shared_ptr<AppKit::View>& place, unsigned mask)
{
    if (!view || !place)
        return;
    view->SetAutoresizesSubviews(true);
    view->SetAutoresizingMask(mask);
    // Bounds, not the frame: a subview is placed in its parent's coordinates, and the parent's
    // frame would shift it by the parent's own offset.
    view->SetFrame(place->Bounds());
    // The place has to resize its subviews, or the mask given to the view would have no effect
    // when the window changes size.
    place->SetAutoresizesSubviews(true);
    place->AddSubview(view);
}
} // namespace

// Connects the parts once the outlets are filled: the control strip, the panel, the rulers, the
// action pop-up and finally the main view. Views missing from the layout are skipped, so a reduced
// window still loads.
void Document::awakeFromNib()
{
    auto self = std::static_pointer_cast<Document>(shared_from_this());
    m_controlStrip = Foundation::Make<ControlStrip>();
    m_controlStrip->setDocument(self);
    ModifyPlaceControllerView(m_controlStrip->GetView(), m_controlStripView.lock(), AppKit::kViewWidthSizable);
    // The bar belongs to the strip's own layout, so the document's outlet is pointed at it here,
    // and its awakeFromNib has to be called by hand.
    if (auto bar = m_controlStrip->threadVisibilityView()) {
        m_threadVisibilityView = bar;
        bar->awakeFromNib();
    }
    m_controlPanel = Foundation::Make<ControlPanel>();
    m_controlPanel->setCurrentDocument(self);
    ModifyPlaceControllerView(m_controlPanel->GetView(), m_controlPanelView.lock(), AppKit::kViewHeightSizable);
    for (const auto& ruler : {topRuler(), btmRuler(), lftRuler(), rhtRuler()})
        if (ruler) {
            ruler->setDocument(self);
            ruler->setView(mainView());
        }
    m_controlPanelVisible = true;
    if (auto popup = actionPopupButtonCell()) {
        // Weak for the same reason as in init: the stored block must not keep the document alive.
        std::weak_ptr<Document> weak = std::static_pointer_cast<Document>(shared_from_this());
        // The menu is made anew each time the button is about to open, so it reflects the view's
        // context menu at that moment.
        m_tokens.push_back(Foundation::NotificationCenter::Default().AddObserver(
            AppKit::kPopUpButtonWillPopUpNotification, popup, [weak](const Foundation::Notification&) {
                auto d = weak.lock();
                auto button = d ? d->actionPopupButtonCell() : nullptr;
                if (button)
                    button->SetMenu(d->MakeActionPopupMenu());
            }));
    }
    if (auto view = mainView()) {
        view->setDocument(std::static_pointer_cast<Document>(shared_from_this()));
        view->awakeFromNib();
        // The hoop was set in init, before there was a view to size, so its size is applied now.
        ResizeViewForHoop();
    }
    // The grid state is kept; the rulers' layout comes with the rulers.
}

// Runs after the window is loaded. The designs are prepared and shown first, then the tooltips are
// set, and the panel is told last that it has appeared, when the document state is complete.
void Document::windowControllerDidLoadNib()
{
    doStuffAfterDocumentLoads();
    // Walks the tagged views of the window. Those with a command tag and a known text get a
    // tooltip; the others keep what they have.
    if (auto window = WindowForSheet())
        EnumerateTaggedViewsWithBlock({window->ContentView()}, [](const std::shared_ptr<AppKit::View>& view, int64_t tag) {
            if (IsCommandTag(tag))
                if (auto text = GetTooltip(tag))
                    view->SetToolTip(*text);
            return true;
        });
    if (m_controlPanel)
        m_controlPanel->ViewDidAppear();
}

// The order matters: trims are added before the derived state is computed, so the flags describe
// the designs as they will be edited.
void Document::doStuffAfterDocumentLoads()
{
    if (SharedData::configureSettings().value_addTrimsOnOpen())
        for (const auto& entry : m_designList.designs)
            autoAddTrimInDesign(entry, std::nullopt);
    if (auto window = WindowForSheet())
        window->MakeKeyAndOrderFront();
    // The index itself doesn't change; the call runs the activation work for the design that is
    // already current.
    setActiveDesign(m_designList.activeDesign, true);
    UpdateDerivedState();
    // Comes last because it selects a tool and posts a bump, and observers should find the active
    // design and the flags already set.
    enterStitchMode();
}

} // namespace Modify
