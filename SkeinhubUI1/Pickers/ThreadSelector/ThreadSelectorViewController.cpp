/*
 * Runs the thread selector: the user picks a range and one of its threads, and the caller reads
 * the result as a CEmbThread. Ranges and threads each sit in an array controller; choosing a range
 * reloads the threads and reselects the nearest colour, and each applied row updates the stored
 * choice, the texts and the preview. m_lock guards range and filter state, m_threadLock the
 * initial and chosen threads. The initial thread may be set before or after the view loads.
 * ThreadSelectorSheet wraps the selector in a sheet and calls back only on OK.
 */
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include "Databases/NearestColour.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Predicate.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorLayouts.h"

#include <cmath>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;
using Foundation::ValueArray;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::ColourEffectType;
using QorSoftware::Qh4::IColourEffect;

namespace {

// Larger than any colour distance, so the first listed thread always becomes the best.
constexpr double kNoDistance = 4.4942328371557893e+307;
// Weight and material of a thread made from a colour of the colour panel.
constexpr unsigned char kPanelThreadWeight = 40;

std::string L(const std::string& text) { return QorSoftware::Localization::ProgramLocalizedString(text); }

// A missing effect counts as no needle effect, so callers can pass m_threadEffect without testing
// it first.
bool IsNeedleRangeEffect(const std::shared_ptr<const IColourEffect>& effect)
{
    return effect && (effect->Type() == ColourEffectType::FeltingNeedle || effect->Type() == ColourEffectType::CutworkNeedle);
}

ValueArray ToValues(const ThreadCollections::ManufacturerList& list)
{
    ValueArray values;
    values.reserve(list.size());
    for (const auto& m : list)
        values.push_back(Value(m));
    return values;
}

// The list's item without taking a reference: the scans run over every thread of a range.
const ThreadItem* ItemAt(const Value& v)
{
    // Get returns a pointer to the stored shared_ptr, so no reference count changes. The raw
    // pointer returned here is valid only while the list still holds the item.
    const auto* object = v.Get<std::shared_ptr<Foundation::Object>>();
    return object ? dynamic_cast<const ThreadItem*>(object->get()) : nullptr;
}

// The colour's distance as the thread charts measure it; empty colour lists are black.
uint32_t FirstColour(const CEmbThread& thread) { return thread.colours.empty() ? 0 : thread.colours.front().rgb; }

} // namespace

// ---- exported texts

std::string ThreadMaterialNameFromEmbThread(const CEmbThread& thread)
{
    // The table is indexed by the numeric value of materialType, so its order must follow that
    // enum: value 8 gives "Rayon". A new material needs its name at the matching place.
    static const char* const kNames[] = {"Cotton",          "Cotton Mercerized", "Fluorescent", "Metallic",
                                         "Metallic Holographic", "Metallic Sliver", "Metallic Sparkle",
                                         "Polyester",       "Rayon",             "Silk",        "Wool"};
    const auto index = std::size_t(thread.materialType);
    // The cast to an unsigned type makes a negative value huge, so this one test catches both
    // ends; a material outside the table gives an empty text.
    return index < std::size(kNames) ? L(kNames[index]) : std::string();
}

std::string ThreadWeightNameFromEmbThread(const CEmbThread& thread)
{
    // Only the listed weights have a text: 40 looks up "40", while 45 falls to the default and
    // leaves the weight field empty.
    switch (thread.threadWeight) {
    case 12: case 18: case 25: case 30: case 35: case 40: case 50: case 60: case 80:
        return L(std::to_string(thread.threadWeight));
    default: return {};
    }
}

// ---- the range menu

void ThreadSelectorPopupMenu::addItem(const std::shared_ptr<AppKit::MenuItem>& item)
{
    // The separator text is a marker among the titles. The item that carries it is dropped and a
    // real separator takes its place.
    if (item && item->Title() == kThreadRangeSeparatorText)
        AddItem(AppKit::MenuItem::SeparatorItem());
    else
        AddItem(item);
}

std::shared_ptr<AppKit::MenuItem> ThreadSelectorPopupMenu::insertItemWithTitle(const std::string& title,
                                                                              Foundation::Selector action,
                                                                              const std::string& keyEquivalent,
                                                                              std::size_t index)
{
    // A separator takes neither the action nor the key equivalent. It still fills one place in the
    // menu, so the positions of the items after it stay in step with the list they came from.
    auto item = title == kThreadRangeSeparatorText ? AppKit::MenuItem::SeparatorItem()
                                                   : Foundation::Make<AppKit::MenuItem>(title, action, keyEquivalent);
    // An index past the end appends instead: index 5 in a menu of 3 items becomes 3.
    InsertItem(item, std::min(index, Items().size()));
    return item;
}

// ---- the selector

void ThreadSelectorViewController::Describe(Foundation::ClassBuilder<ThreadSelectorViewController>& c)
{
    using T = ThreadSelectorViewController;
    // The names here are the keys that SetObserved and WillChangeValueForKey use further down, so
    // a property must be renamed in both places. Several getters are not const because they take
    // m_lock, hence the lambdas with const_cast. The numbers given to SetFlag, 0 for puffy foam up
    // to 5 for the cutwork needle, must stay in step with the code that reads the flags. A
    // negative cutworkNeedleType is raised to 0 before it becomes unsigned.
    c.Property("threadManufacturers", [](const T& t) { return Value(ToValues(const_cast<T&>(t).threadManufacturers())); })
        .Property("selectedManufacturerIndex", [](const T& t) { return const_cast<T&>(t).selectedManufacturerIndex(); },
                  &T::setSelectedManufacturerIndex)
        .Property("isAllThreadRanges", &T::isAllThreadRanges, &T::setIsAllThreadRanges)
        .Property("isMyThreadRangesAvailable", &T::isMyThreadRangesAvailable)
        .Property("isPopoverStyle", &T::isPopoverStyle, &T::setIsPopoverStyle)
        .Property("manufacturerFilterText", [](const T& t) { return const_cast<T&>(t).manufacturerFilterText(); },
                  &T::setManufacturerFilterText)
        .Property("threadFilterText", [](const T& t) { return const_cast<T&>(t).threadFilterText(); },
                  &T::setThreadFilterText)
        .Property("strThreadNumber", &T::strThreadNumber)
        .Property("strThreadName", &T::strThreadName)
        .Property("strThreadMaterial", &T::strThreadMaterial)
        .Property("strThreadWeight", &T::strThreadWeight)
        .Property("isPuffyFoam", &T::isPuffyFoam, [](T& t, bool on) { t.SetFlag(0, on); })
        .Property("isTwinNeedle", &T::isTwinNeedle, [](T& t, bool on) { t.SetFlag(1, on); })
        .Property("isDualThread", &T::isDualThread, [](T& t, bool on) { t.SetFlag(2, on); })
        .Property("isWingNeedle", &T::isWingNeedle, [](T& t, bool on) { t.SetFlag(3, on); })
        .Property("isFeltingNeedle", &T::isFeltingNeedle, [](T& t, bool on) { t.SetFlag(4, on); })
        .Property("isCutworkNeedle", &T::isCutworkNeedle, [](T& t, bool on) { t.SetFlag(5, on); })
        .Property("cutworkNeedleType", [](const T& t) { return int64_t(t.cutworkNeedleType()); },
                  [](T& t, int64_t v) { t.setCutworkNeedleType(uint64_t(std::max<int64_t>(v, 0))); })
        .Property("threadsArrayController", &T::threadsArrayController)
        .Property("manufacturersArrayController", &T::manufacturersArrayController)
        .Property("isOkAvailable", &T::isOkAvailable)
        .Property("cancelButtonText", &T::cancelButtonText)
        .Outlet("tableView", &T::m_tableView)
        .Outlet("threadRangeSelector", &T::m_threadRangeSelector)
        .Outlet("manufacturerPopup", &T::m_manufacturerPopup)
        .Outlet("ctrlThreadPreview", &T::m_ctrlThreadPreview)
        .Outlet("ctrlPuffyFoamPopup", &T::m_ctrlPuffyFoamPopup)
        .Outlet("ctrlTwinNeedlePopup", &T::m_ctrlTwinNeedlePopup)
        .Outlet("ctrlTwinNeedleColor", &T::m_ctrlTwinNeedleColor)
        .Outlet("ctrlDualThreadColor", &T::m_ctrlDualThreadColor)
        .Action("clickOK:", &T::clickOK)
        .Action("clickCancel:", &T::clickCancel)
        .Action("clickManage:", &T::clickManage)
        .Action("clickColourButton:", &T::clickColourButton)
        .Action("threadRangesDidChange:", &T::threadRangesDidChange)
        .Action("chooseManufacturer:", &T::chooseManufacturer)
        .Action("clickPuffyFoam:", &T::clickPuffyFoam)
        .Action("clickTwinNeedle:", &T::clickTwinNeedle)
        .Action("clickTwinNeedleColor:", &T::clickTwinNeedleColor)
        .Action("clickDualThread:", &T::clickDualThread)
        .Action("clickDualThreadColor:", &T::clickDualThreadColor)
        .Action("clickWingNeedle:", &T::clickWingNeedle)
        .Action("clickFeltingNeedle:", &T::clickFeltingNeedle)
        .Action("clickCutworkNeedle:", &T::clickCutworkNeedle)
        .Action("updateThreadEffect:", &T::updateThreadEffect);
}

ThreadSelectorViewController::ThreadSelectorViewController() : ViewController(kThreadSelectorLayout) { Init(false, true); }

// The base class gets its layout before Init has registered the layouts, so the view must not be
// built during construction.
ThreadSelectorViewController::ThreadSelectorViewController(bool withEffects, bool isMetric)
    : ViewController(withEffects ? kThreadEffectsSelectorLayout : kThreadSelectorLayout)
{
    Init(withEffects, isMetric);
}

ThreadSelectorViewController::~ThreadSelectorViewController() = default;

// Shared by both constructors. shared_from_this() cannot be used yet at this point, which is why
// watching the colour panel is left to initWithEffects and ViewDidLoad.
void ThreadSelectorViewController::Init(bool withEffects, bool isMetric)
{
    RegisterThreadSelectorLayouts();
    m_withEffects = withEffects;
    m_isMetric = isMetric;
    // -1 stands for no range. With 0 here, the first choice of entry 0 would look unchanged to
    // setSelectedManufacturerIndex and its threads would not be loaded.
    m_selectedManufacturerIndex = -1;
    m_collections = Foundation::Make<ThreadCollections>();
    m_isAllThreadRanges = 1;
    m_isPopoverStyle = false;
    m_cutworkNeedleType = 0;
    m_threadsController = Foundation::Make<AppKit::ArrayController>();
    m_manufacturersController = Foundation::Make<AppKit::ArrayController>();
    // Choices are made here, never by the controllers on their own.
    for (const auto& controller : {m_threadsController, m_manufacturersController}) {
        controller->SetAvoidsEmptySelection(false);
        controller->SetSelectsInsertedObjects(false);
        controller->SetEditable(false);
    }
}

// Starts watching the colour panel at once. A selector made directly with Make begins to do so
// only when its view loads.
std::shared_ptr<ThreadSelectorViewController> ThreadSelectorViewController::initWithEffects(bool withEffects, bool isMetric)
{
    auto selector = Foundation::Make<ThreadSelectorViewController>(withEffects, isMetric);
    selector->ObserveColorPanel();
    return selector;
}

void ThreadSelectorViewController::ObserveColorPanel()
{
    // Both initWithEffects and ViewDidLoad come here; the active token keeps the second call from
    // adding another observer, which would handle each colour change twice.
    if (m_colorPanelToken.IsActive())
        return;
    // The observer holds only a weak reference, so the notification centre does not keep the
    // selector alive. shared_from_this() needs the selector to be owned by a shared_ptr already.
    std::weak_ptr<ThreadSelectorViewController> weak = std::static_pointer_cast<ThreadSelectorViewController>(shared_from_this());
    m_colorPanelToken = Foundation::NotificationCenter::Default().AddObserver(
        AppKit::kColorPanelColorDidChangeNotification, nullptr, [weak](const Foundation::Notification& n) {
            const auto self = weak.lock();
            const auto panel = std::dynamic_pointer_cast<AppKit::ColorPanel>(n.object);
            if (!self || !panel)
                return;
            const auto c = panel->Color();
            // Turns a component from 0 to 1 into a byte, rounding to the nearest: 0.5 gives 127.5
            // and so 128. Values outside the range are clamped first, so 1.2 gives 255 instead of
            // wrapping round.
            const auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
            self->setThreadIndexFromColourWithRed(byte(c.red), byte(c.green), byte(c.blue));
        });
}

// The window takes the size of the view's frame, and its content is the selector's own view.
std::shared_ptr<AppKit::Window> ThreadSelectorViewController::makeSheetWindow()
{
    const auto view = GetView();
    const auto frame = view->Frame();
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height),
                                                   AppKit::kTitledWindowMask);
    window->SetContentView(view);
    // Called only after the view is in the window: ViewWillAppear reads the window from the view
    // to set the minimum size, and would do nothing before that.
    ViewWillAppear();
    return window;
}

// The order matters: the range list must be in its controller before setupForInitialThread, which
// looks up the initial thread's range among the arranged objects and then selects a thread.
void ThreadSelectorViewController::ViewDidLoad()
{
    ObserveColorPanel();
    Foundation::SetObserved(*this, "isMyThreadRangesAvailable", m_isMyThreadRangesAvailable,
                            !m_collections->getManufacturerNamesMyThreadRanges().empty());
    m_manufacturersController->SetPreservesSelection(true);
    m_manufacturersController->SetContent(Value(ToValues(threadManufacturers())));
    ReloadManufacturerPopup();
    if (const auto table = tableView()) {
        // The table reports clicks to SelectionDidChange through this delegate, and asks
        // StringForToolTip for the text of the row under the pointer.
        table->SetDelegate(std::static_pointer_cast<ThreadSelectorViewController>(shared_from_this()));
        const auto owner = std::dynamic_pointer_cast<AppKit::ToolTipOwner>(shared_from_this());
        m_toolTipTag = AppKit::AddToolTipRect(*table, table->Bounds(), owner);
    }
    initEffectControls();
    setupForInitialThread();
}

void ThreadSelectorViewController::ViewWillAppear()
{
    if (const auto view = GetView())
        if (const auto window = view->GetWindow())
            window->SetMinSize(view->Bounds().size);
}

// ---- caller's threads

ThreadSelectorViewController::OptionalThread ThreadSelectorViewController::initialThread() const
{
    std::lock_guard lock(m_threadLock);
    return m_initialThread;
}

// Works before and after the view has loaded. Before, the thread is only stored and ViewDidLoad
// applies it; after, the range and row are chosen again at once.
void ThreadSelectorViewController::setInitialThread(const OptionalThread& thread)
{
    {
        // The lock ends with this block, since setupForInitialThread reads the thread back through
        // initialThread(), which takes the same lock.
        std::lock_guard lock(m_threadLock);
        m_initialThread = thread;
    }
    // The effect is cloned, so the selector's copy stays independent of the caller's thread. A
    // thread without an effect, or no thread at all, clears the earlier effect.
    if (thread && thread->colourEffect)
        m_threadEffect = std::shared_ptr<const IColourEffect>(thread->colourEffect->Clone());
    else
        m_threadEffect.reset();
    if (IsViewLoaded())
        setupForInitialThread();
}

// Returns a copy made under the lock, empty as long as no row has been applied or after Cancel in
// the popover style.
ThreadSelectorViewController::OptionalThread ThreadSelectorViewController::selectedThread() const
{
    std::lock_guard lock(m_threadLock);
    return m_selectedThread;
}

// ---- ranges

ThreadCollections::ManufacturerList ThreadSelectorViewController::threadManufacturers()
{
    // Methods that hold m_lock call others that take it again, as threadRangesDidChange does here,
    // so it has to be a recursive mutex.
    std::lock_guard lock(m_lock);
    return m_isAllThreadRanges ? m_collections->getManufacturerNames() : m_collections->getManufacturerNamesMyThreadRanges();
}

int ThreadSelectorViewController::selectedManufacturerIndex()
{
    std::lock_guard lock(m_lock);
    return m_selectedManufacturerIndex;
}

// The index counts in the arranged list, so filtering or replacing the list changes what it points
// to. Callers that need the range afterwards fetch it first. An index outside the list gives null.
std::shared_ptr<Manufacturer> ThreadSelectorViewController::selectedManufacturer()
{
    std::lock_guard lock(m_lock);
    const auto& arranged = m_manufacturersController->ArrangedObjects();
    if (m_selectedManufacturerIndex < 0 || std::size_t(m_selectedManufacturerIndex) >= arranged.size())
        return nullptr;
    return arranged[std::size_t(m_selectedManufacturerIndex)].As<Manufacturer>();
}

void ThreadSelectorViewController::setSelectedManufacturerIndex(int index)
{
    std::lock_guard lock(m_lock);
    // An unchanged index ends here without loading anything. Code that puts a new list behind the
    // same number must reset the index to -1 first.
    if (index == m_selectedManufacturerIndex)
        return;
    // The index is stored and announced before the range check, so -1 can be set to mean no range;
    // the threads already loaded then stay as they are.
    Foundation::SetObserved(*this, "selectedManufacturerIndex", m_selectedManufacturerIndex, index);
    const auto& arranged = m_manufacturersController->ArrangedObjects();
    if (index < 0 || std::size_t(index) >= arranged.size())
        return;
    const auto entry = arranged[std::size_t(index)].As<Manufacturer>();
    if (!entry)
        return;
    // A copy is needed because selecting a row below overwrites m_selectedThread. It carries the
    // user's colour over to the new range, and the initial thread serves only when nothing has
    // been chosen yet.
    const OptionalThread remembered = selectedThread();
    m_collections->loadUpManufacturer(entry);
    ValueArray items;
    items.reserve(m_collections->getThreads().size());
    for (const auto& item : m_collections->getThreads())
        items.push_back(Value(item));
    // The old row numbers refer to the old range, so the selection is emptied before the new
    // threads arrive.
    m_threadsController->SetSelectionIndexes({});
    m_threadsController->SetContent(Value(std::move(items)));
    if (remembered) {
        setThreadIndexFromColourData(&*remembered);
    } else if (const auto initial = initialThread()) {
        setThreadIndexFromColourData(&*initial);
    }
    // A range loaded while a felting or cutwork needle is the effect is not recorded, so the field
    // keeps the last range chosen without such an effect.
    if (!IsNeedleRangeEffect(m_threadEffect))
        m_strLastSelectedManufacturer = entry->description();
    ReloadManufacturerPopup();
}

// Without a name, or with one not in the list, index stays 0 and the first range is chosen. The
// first match wins when a description occurs twice.
void ThreadSelectorViewController::setSelectedManufacturerByName(const QorSoftware::optional<std::string>& name)
{
    std::lock_guard lock(m_lock);
    const auto& arranged = m_manufacturersController->ArrangedObjects();
    std::size_t index = 0;
    if (name)
        for (std::size_t i = 0; i < arranged.size(); ++i)
            if (const auto m = arranged[i].As<Manufacturer>(); m && m->description() == *name) {
                index = i;
                break;
            }
    // An empty list has no entry 0 to select, so the controller is told kNotFound; the call below
    // then stops at its range check.
    m_manufacturersController->SetSelectionIndex(index < arranged.size() ? index : Foundation::kNotFound);
    setSelectedManufacturerIndex(int(index));
    // The call above returns early when the index has not changed, and otherwise prefers the
    // thread chosen last. Searching again here makes the initial thread win in both cases.
    if (const auto initial = initialThread())
        setThreadIndexFromColourData(&*initial);
}

// Opens on the initial thread's range. If all ranges are shown but that range is also among the
// user's own, the selector switches to the shorter list.
void ThreadSelectorViewController::setupForInitialThread()
{
    const auto initial = initialThread();
    QorSoftware::optional<std::string> name;
    bool chosenRange = false;
    if (initial) {
        name = initial->manufacturerName;
        if (m_isAllThreadRanges)
            for (const auto& m : m_collections->getManufacturerNamesMyThreadRanges())
                if (m->description() == *name) {
                    chosenRange = true;
                    break;
                }
    }
    // The range is chosen in the full list first, because threadRangesDidChange takes the name of
    // the current range and looks for it in the new list.
    setSelectedManufacturerByName(name);
    if (chosenRange) {
        setIsAllThreadRanges(0);
        threadRangesDidChange(nullptr);
    }
    updateEffectControls();
}

// Swaps the list of ranges and keeps the current range by name if the new list has it; otherwise
// the first one is chosen. A null sender means that the mode has been set already.
void ThreadSelectorViewController::threadRangesDidChange(const std::shared_ptr<Foundation::Object>& sender)
{
    std::lock_guard lock(m_lock);
    // The pop-up's choice: tag 1 for all ranges, 0 for the user's own.
    if (const auto popup = std::dynamic_pointer_cast<AppKit::PopUpButton>(sender))
        setIsAllThreadRanges(popup->SelectedTag() != 0 ? 1 : 0);
    // The mode may have changed above, but the controller still holds the old list, so the index
    // still finds the right range. This must stay before SetContent.
    const auto before = selectedManufacturer();
    QorSoftware::optional<std::string> name;
    if (before)
        name = before->description();
    // This property is computed on each read and has no field for SetObserved to compare, so the
    // change is announced by hand around the new content.
    WillChangeValueForKey("threadManufacturers");
    m_manufacturersController->SetContent(Value(ToValues(threadManufacturers())));
    DidChangeValueForKey("threadManufacturers");
    // The index names an entry of the old list; the name finds it in the new one.
    m_selectedManufacturerIndex = -1;
    setSelectedManufacturerByName(name);
    ReloadManufacturerPopup();
    // Needed when the mode was changed in code, as setupForInitialThread does, so that the pop-up
    // shows the list in use.
    if (const auto popup = threadRangeSelector())
        popup->SelectItemWithTag(m_isAllThreadRanges ? 1 : 0);
}

void ThreadSelectorViewController::chooseManufacturer(const std::shared_ptr<Foundation::Object>& sender)
{
    const auto popup = std::dynamic_pointer_cast<AppKit::PopUpButton>(sender);
    if (popup && popup->IndexOfSelectedItem() >= 0)
        setSelectedManufacturerIndex(int(popup->IndexOfSelectedItem()));
}

// Builds the menu anew from the arranged ranges. Menu positions must equal arranged indexes, since
// chooseManufacturer passes the pop-up's position straight to setSelectedManufacturerIndex.
void ThreadSelectorViewController::ReloadManufacturerPopup()
{
    const auto popup = manufacturerPopup();
    if (!popup)
        return;
    auto menu = Foundation::Make<ThreadSelectorPopupMenu>();
    std::size_t i = 0;
    for (const Value& v : m_manufacturersController->ArrangedObjects())
        if (const auto m = v.As<Manufacturer>())
            // No action of their own: the pop-up sends its action with itself as the sender.
            menu->insertItemWithTitle(m->description(), Foundation::Selector(), {}, i++);
    popup->SetMenu(menu);
    popup->SelectItemAtIndex(m_selectedManufacturerIndex);
}

std::string ThreadSelectorViewController::manufacturerFilterText()
{
    std::lock_guard lock(m_lock);
    return m_manufacturerFilterText;
}

void ThreadSelectorViewController::setManufacturerFilterText(const std::string& text)
{
    std::lock_guard lock(m_lock);
    if (text == m_manufacturerFilterText && m_manufacturersController->FilterPredicate() != nullptr)
        return;
    Foundation::SetObserved(*this, "manufacturerFilterText", m_manufacturerFilterText, text);
    // Fetched before the filter changes, because the index would point to another range in the
    // rearranged list.
    const auto remembered = selectedManufacturer();
    if (text.empty()) {
        m_manufacturersController->SetFilterPredicate(nullptr);
    } else {
        // The text travels as an argument, never as part of the format: quotes,
        // backslashes and "%" in it match themselves.
        m_manufacturersController->SetFilterPredicate(Foundation::Predicate::WithFormat(
            "description LIKE[cd] %@ OR description == %@",
            {Value("*" + text + "*"), Value(remembered ? remembered->description() : std::string())}));
    }
    // Setting the filter rearranges the list.
    ArrangeManufacturers(remembered);
}

// Finds the kept range after filtering. If it moved from place 7 to place 2, the index becomes 2
// without going through setSelectedManufacturerIndex, so the threads are not loaded again and the
// chosen row stays.
void ThreadSelectorViewController::ArrangeManufacturers(const std::shared_ptr<Manufacturer>& keep)
{
    const auto& arranged = m_manufacturersController->ArrangedObjects();
    int found = -1;
    if (keep)
        for (std::size_t i = 0; i < arranged.size(); ++i)
            if (const auto m = arranged[i].As<Manufacturer>(); m && m->isEqual(Value(keep))) {
                found = int(i);
                break;
            }
    if (found >= 0) {
        // The same range at a new place: only the index moves.
        Foundation::SetObserved(*this, "selectedManufacturerIndex", m_selectedManufacturerIndex, found);
        m_manufacturersController->SetSelectionIndex(uint64_t(found));
    }
    ReloadManufacturerPopup();
}

std::string ThreadSelectorViewController::threadFilterText()
{
    std::lock_guard lock(m_lock);
    return m_threadFilterText;
}

void ThreadSelectorViewController::setThreadFilterText(const std::string& text)
{
    std::lock_guard lock(m_lock);
    // Unlike the range filter, setting an empty text again ends here, since no predicate is then
    // needed.
    if (text == m_threadFilterText && (text.empty() || m_threadsController->FilterPredicate() != nullptr))
        return;
    Foundation::SetObserved(*this, "threadFilterText", m_threadFilterText, text);
    if (text.empty()) {
        m_threadsController->SetFilterPredicate(nullptr);
    } else {
        // The chosen thread's number becomes a second condition, so filtering does not remove the
        // chosen row from the list. Without a choice only the pattern counts.
        const auto selected = selectedThreadItem();
        m_threadsController->SetFilterPredicate(
            selected ? Foundation::Predicate::WithFormat("serialNumber LIKE[cd] %@ OR serialNumber == %@",
                                                         {Value("*" + text + "*"), Value(selected->serialNumber())})
                     : Foundation::Predicate::WithFormat("serialNumber LIKE[cd] %@", {Value("*" + text + "*")}));
    }
}

// ---- threads

std::shared_ptr<ThreadItem> ThreadSelectorViewController::selectedThreadItem() const
{
    // Only the first selected object counts; null means that nothing is selected.
    const auto selected = m_threadsController->SelectedObjects();
    return selected.empty() ? nullptr : selected.front().As<ThreadItem>();
}

// The common end of the searches by colour and by serial number. The row counts in the arranged
// list, which is also the order of the table's rows.
void ThreadSelectorViewController::SelectThreadRow(uint64_t arrangedIndex)
{
    if (const auto table = tableView())
        table->ScrollRowToVisible(int64_t(arrangedIndex));
    {
        // The table hears of it through its binding; the choice is applied once, here.
        const bool outer = m_selectingRow;
        // SelectionDidChange returns at once while this is set. The former value is put back
        // rather than false, so that a nested call does not clear the flag for the outer one.
        m_selectingRow = true;
        m_threadsController->SetSelectionIndex(arrangedIndex);
        m_selectingRow = outer;
    }
    doTableViewSelectionDidChange();
}

// Scans the arranged threads, so those hidden by the filter cannot be chosen, and selects the one
// nearest to the wanted thread. With no wanted thread or an empty list the selection stays as it
// is.
void ThreadSelectorViewController::setThreadIndexFromColourData(const CEmbThread* wanted)
{
    if (!wanted)
        return;
    const auto& arranged = m_threadsController->ArrangedObjects();
    const uint32_t wantedColour = FirstColour(*wanted);
    double best = kNoDistance;
    std::size_t bestIndex = arranged.size();
    for (std::size_t i = 0; i < arranged.size(); ++i) {
        const ThreadItem* item = ItemAt(arranged[i]);
        if (!item)
            continue;
        const double distance = item->distanceTo(*wanted, wantedColour);
        // The strict comparison lets the first of equal threads win: with distances 12, 5 and 5
        // the second thread is chosen.
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    if (bestIndex < arranged.size())
        SelectThreadRow(bestIndex);
}

// Called for colour panel changes. It wraps the colour in a temporary thread so that the panel
// uses the same search as the caller's threads.
void ThreadSelectorViewController::setThreadIndexFromColourWithRed(uint8_t red, uint8_t green, uint8_t blue)
{
    const CEmbThread wanted =
        QorSoftware::Qh4::MakeEmbThread(red, green, blue, kPanelThreadWeight, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
    setThreadIndexFromColourData(&wanted);
}

void ThreadSelectorViewController::setThreadIndexBySerialNumber(const std::string& serialNumber)
{
    // The number must match exactly, and the first match wins. A number that is not listed, or is
    // hidden by the filter, leaves the selection alone.
    const auto& arranged = m_threadsController->ArrangedObjects();
    for (std::size_t i = 0; i < arranged.size(); ++i)
        if (const ThreadItem* item = ItemAt(arranged[i]); item && item->serialNumber() == serialNumber) {
            SelectThreadRow(i);
            return;
        }
}

void ThreadSelectorViewController::SetText(const char* key, std::string& field, std::string value)
{
    Foundation::SetObserved(*this, key, field, std::move(value));
}

void ThreadSelectorViewController::doTableViewSelectionDidChange()
{
    const auto item = selectedThreadItem();
    // Without a selected row the earlier choice, texts and preview stay, so emptying the selection
    // while a range loads does not lose the user's thread.
    if (!item)
        return;
    // The merged thread is what gets stored, described by material and weight, and previewed, so
    // these agree. The number and name come from the list item itself.
    const CEmbThread thread = MergeEffect(item->embThread());
    {
        std::lock_guard lock(m_threadLock);
        m_selectedThread = thread;
    }
    SetText("strThreadNumber", m_strThreadNumber, item->serialNumber());
    SetText("strThreadName", m_strThreadName, item->nickname());
    SetText("strThreadMaterial", m_strThreadMaterial, ThreadMaterialNameFromEmbThread(thread));
    SetText("strThreadWeight", m_strThreadWeight, ThreadWeightNameFromEmbThread(thread));
    if (const auto preview = ctrlThreadPreview())
        preview->setEmbThread(thread);
}

void ThreadSelectorViewController::SelectionDidChange(AppKit::TableView& table, const Foundation::IndexSet& selection)
{
    // True while SelectThreadRow sets the selection; it applies the choice itself afterwards, so
    // handling it here too would do the work twice.
    if (m_selectingRow)
        return;
    // A click in the table: the controller follows the table first.
    if (selection != m_threadsController->SelectionIndexes())
        m_threadsController->SetSelectionIndexes(selection);
    (void)table;
    doTableViewSelectionDidChange();
    updateEffectControls();
}

// The row is looked up in the arranged list, as the table shows it. A point outside the rows gives
// an empty text.
std::string ThreadSelectorViewController::toolTipForRow(int64_t row) const
{
    const auto& arranged = m_threadsController->ArrangedObjects();
    if (row < 0 || uint64_t(row) >= arranged.size())
        return {};
    const auto item = arranged[std::size_t(row)].As<ThreadItem>();
    return item ? item->tooltip() : std::string();
}

std::string ThreadSelectorViewController::StringForToolTip(AppKit::View& view, int64_t, Foundation::Point point, const Value&)
{
    const auto* table = dynamic_cast<AppKit::TableView*>(&view);
    return table ? toolTipForRow(table->RowAtPoint(point)) : std::string();
}

// ---- closing

namespace {

// Ends text editing in the window; false when the field refuses to let go.
bool CommitEditing(const std::shared_ptr<AppKit::Window>& window) { return !window || window->MakeFirstResponder(window); }

} // namespace

void ThreadSelectorViewController::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    const auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    // A field still being edited must hand over its value first. If it refuses, the selector stays
    // open and nothing is closed.
    if (!CommitEditing(window))
        return;
    if (m_isPopoverStyle) {
        // A null target leaves it to the application to find who handles performClose:. There is
        // no result code in this style, so the owner learns the outcome from selectedThread().
        AppKit::Application::Shared()->SendAction(Foundation::Sel("performClose:"), nullptr, shared_from_this());
        return;
    }
    if (!window)
        return;
    // Code 1 tells the sheet's end handler to pass on the chosen thread; clickCancel uses 0. A
    // window that is not a sheet is only taken off the screen.
    if (const auto parent = window->SheetParent())
        parent->EndSheet(window, 1);
    window->OrderOut();
}

// Unlike clickOK, this does not make a field give up its text first, so an entry that the field
// refuses cannot keep the selector open.
void ThreadSelectorViewController::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    const auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    if (m_isPopoverStyle) {
        {
            std::lock_guard lock(m_threadLock);
            // Clearing the choice is how a popover reports Cancel. A sheet leaves it in place,
            // since its end handler reads the thread only for code 1.
            m_selectedThread.reset();
        }
        AppKit::Application::Shared()->SendAction(Foundation::Sel("performClose:"), nullptr, shared_from_this());
        return;
    }
    if (!window)
        return;
    if (const auto parent = window->SheetParent())
        parent->EndSheet(window, 0);
    window->OrderOut();
}

void ThreadSelectorViewController::clickManage(const std::shared_ptr<Foundation::Object>& sender)
{
    // If the program cannot be started, a warning appears and the selector stays open. Otherwise
    // the selector closes as if by Cancel, without handing over a thread.
    if (!QorSoftware::FindBinary::LaunchSuiteProgram(kSpooleryProgramName, kSpooleryDesktopId)) {
        RunAlertPanel_Warning(L(kSpooleryLaunchFailed));
        return;
    }
    clickCancel(sender);
}

void ThreadSelectorViewController::clickColourButton(const std::shared_ptr<Foundation::Object>& sender)
{
    // Colours picked in the panel come back through the observer set in ObserveColorPanel, not
    // through this action.
    AppKit::ColorPanel::Shared()->OrderFront();
    if (const auto view = std::dynamic_pointer_cast<AppKit::View>(sender))
        if (const auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr)
            window->MakeFirstResponder(view);
}

std::string ThreadSelectorViewController::cancelButtonText() const { return L("Cancel"); }

// Held in a shared_ptr so that the end handler can keep a weak reference to it. Both members are
// set while a sheet is open and null otherwise.
struct ThreadSelectorSheet::State {
    std::shared_ptr<ThreadSelectorViewController> selector;
    std::shared_ptr<AppKit::Window> sheet;
};

ThreadSelectorSheet::ThreadSelectorSheet() : m_state(std::make_shared<State>()) {}

ThreadSelectorSheet::~ThreadSelectorSheet() = default;

bool ThreadSelectorSheet::begin(const std::shared_ptr<AppKit::Window>& window, bool withEffects, bool isMetric,
                                const ThreadSelectorViewController::OptionalThread& initial, Chosen chosen)
{
    // Only one sheet at a time: a second begin while one is open returns false and leaves the
    // first untouched, and chosen is not called.
    if (!window || isOpen())
        return false;
    m_state->selector = withEffects ? ThreadSelectorViewController::initWithEffects(true, isMetric)
                                    : Foundation::Make<ThreadSelectorViewController>(false, isMetric);
    // Set before the window is made, so that the initial thread is already there when the view
    // loads and its range and row are chosen in one pass.
    m_state->selector->setInitialThread(initial);
    m_state->sheet = m_state->selector->makeSheetWindow();
    // The owner may go before the sheet ends: then the end does nothing.
    std::weak_ptr<State> weak = m_state;
    window->BeginSheet(m_state->sheet, [weak, chosen = std::move(chosen)](long code) {
        const auto state = weak.lock();
        if (!state)
            return;
        // The sheet's window lives until the sheet ends.
        if (const auto sheet = std::move(state->sheet))
            sheet->OrderOut();
        // Moving both pointers out makes isOpen() false before chosen runs, so the callback may
        // begin a new sheet. The local pointer keeps the selector alive until its thread has been
        // handed over.
        const auto selector = std::move(state->selector);
        if (code != 1 || !selector)
            return;
        // OK without a chosen thread changes nothing.
        if (const auto thread = selector->selectedThread(); thread && chosen)
            chosen(*thread);
    });
    return true;
}

// Turns true in begin before the sheet is shown, and false again in the end handler, whatever code
// the sheet ended with.
bool ThreadSelectorSheet::isOpen() const { return m_state->selector || m_state->sheet; }

// Null when no sheet is open. A caller that keeps the pointer keeps the selector alive beyond the
// end of the sheet.
std::shared_ptr<ThreadSelectorViewController> ThreadSelectorSheet::selector() const { return m_state->selector; }

std::shared_ptr<AppKit::Window> ThreadSelectorSheet::window() const { return m_state->sheet; }
