/*
 * Fills a brand, machine and hoop chooser from the hoop database and turns the selected row, or a
 * typed size, into a hoop identifier with a preview. Choices run downwards: a brand fills the
 * machine groups, a group fills the table, and a row drives the size fields, the My Hoops box and
 * the preview. The m_firstBrand, m_firstMachineGroup and m_firstHoop ids say what each level
 * should select, so setHoopId has to run before the lists are filled. Table updates made in code
 * are fenced by m_fillingControls, and preview requests are merged into one delayed drawing.
 */
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"

#include "Hoops/HoopDatabase.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "Databases/MyHoops.h"

#include <cmath>
#include <mutex>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::IndexSet;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr const char* kNameColumn = "name";

// One mutex shared by all pickers, guarding m_selection. It is not recursive, so code that holds
// it must not call selectedHoopIndices(), which takes it again.
std::mutex& SelectionLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<AppKit::TextField> Label(AppKit::View& content, const std::string& text, Foundation::Rect frame)
{
    auto label = AppKit::TextField::Label(ProgramLocalizedString(text), frame);
    content.AddSubview(label);
    return label;
}

// Builds the window and ties it to the picker by name. The action, binding and outlet strings used
// here must match those registered in HoopPicker::Describe, since the compiler cannot check them.
void BuildHoopPicker(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 560, 420));
    window->SetTitle(ProgramLocalizedString("Hoop"));
    auto& content = *window->ContentView();
    auto owner = ctx.Owner();

    Label(content, "Brand:", Foundation::MakeRect(16, 382, 90, 20));
    auto brand = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(110, 378, 200, 26));
    brand->SetIdentifier("brandPopUp");
    ctx.SetAction(brand, "brandChanged:", owner);
    Label(content, "Machine:", Foundation::MakeRect(16, 348, 90, 20));
    auto machine = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(110, 344, 200, 26));
    machine->SetIdentifier("machineGroupPopUp");
    ctx.SetAction(machine, "machineGroupChanged:", owner);

    auto table = ctx.Make<AppKit::TableView>(Foundation::MakeRect(0, 0, 278, 200));
    auto column = Foundation::Make<AppKit::TableColumn>(kNameColumn);
    column->SetTitle(ProgramLocalizedString("Hoop"));
    table->AddTableColumn(column);
    table->SetIdentifier("hoopTableView");
    // The table and the orientation control send the same action; the handler tells them apart by
    // the sender.
    ctx.SetAction(table, "hoopOrOrientationChanged:", owner);
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 130, 294, 204));
    scroll->SetDocumentView(table);

    auto orientation = ctx.Make<AppKit::SegmentedControl>(Foundation::MakeRect(16, 96, 294, 24));
    orientation->SetSegmentCount(2);
    orientation->SetLabel(0, ProgramLocalizedString("Natural"));
    orientation->SetLabel(1, ProgramLocalizedString("Rotated"));
    orientation->SetIdentifier("orientationControl");
    ctx.SetAction(orientation, "hoopOrOrientationChanged:", owner);

    auto enterSize = ctx.Make<AppKit::Button>(Foundation::MakeRect(330, 130, 210, 22), AppKit::ButtonType::Switch);
    enterSize->SetTitle(ProgramLocalizedString("Enter hoop size"));
    enterSize->SetIdentifier("enterSizeCB");
    // The binding stores the tick in the picker, while the action asks for a new preview, which
    // setEnterSize does not do by itself.
    ctx.Bind(enterSize, "value", owner, "enterSize");
    ctx.SetAction(enterSize, "redrawHoop:", owner);
    Label(content, "Width:", Foundation::MakeRect(330, 100, 60, 20));
    auto width = ctx.Make<AppKit::TextField>(Foundation::MakeRect(392, 98, 100, 22));
    width->SetIdentifier("widthTF");
    auto widthStep = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(496, 98, 15, 22));
    Label(content, "Height:", Foundation::MakeRect(330, 70, 60, 20));
    auto height = ctx.Make<AppKit::TextField>(Foundation::MakeRect(392, 68, 100, 22));
    height->SetIdentifier("heightTF");
    auto heightStep = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(496, 68, 15, 22));
    // The size fields and steppers can be used only while a size is being entered; otherwise they
    // just show the size of the selected hoop.
    for (const auto& control : std::initializer_list<std::shared_ptr<AppKit::Control>>{width, widthStep, height, heightStep})
        ctx.Bind(control, "enabled", owner, "enterSize");

    auto favourite = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 64, 294, 22), AppKit::ButtonType::Switch);
    favourite->SetTitle(ProgramLocalizedString("In My Hoops"));
    favourite->SetIdentifier("favouriteCB");
    ctx.Bind(favourite, "value", owner, "isFavouriteHoop");
    ctx.Bind(favourite, "enabled", owner, "isFavouriteHoopEnabled");
    ctx.SetAction(favourite, "clickFavouriteHoop:", owner);

    // Has the same frame as the image view and is added before it, so the background colour lies
    // behind the hoop picture.
    auto previewBackground = ctx.Make<AppKit::Box>(Foundation::MakeRect(330, 170, 210, 234));
    previewBackground->SetBoxType(AppKit::BoxType::Custom);
    previewBackground->SetTitlePosition(AppKit::TitlePosition::NoTitle);
    previewBackground->SetBorderWidth(0);
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(330, 170, 210, 234));
    preview->SetIdentifier("hoopPreviewView");

    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(354, 16, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    ctx.SetAction(cancel, "clickCancel:", owner);
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(452, 16, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    ctx.SetAction(ok, "clickOK:", owner);
    ctx.Bind(ok, "enabled", owner, "isOkEnabled");

    // The table is absent from this list because it already sits inside the scroll view as its
    // document.
    for (const auto& view : std::initializer_list<std::shared_ptr<AppKit::View>>{
             brand, machine, scroll, orientation, enterSize, width, widthStep, height, heightStep, favourite,
             previewBackground, preview,
             cancel, ok})
        content.AddSubview(view);
    ctx.Connect("brandPopUp", brand);
    ctx.Connect("machineGroupPopUp", machine);
    ctx.Connect("hoopTableView", table);
    ctx.Connect("orientationControl", orientation);
    ctx.Connect("widthTF", width);
    ctx.Connect("widthST", widthStep);
    ctx.Connect("heightTF", height);
    ctx.Connect("heightST", heightStep);
    ctx.Connect("hoopPreviewView", preview);
    ctx.Connect("previewBackground", previewBackground);
    ctx.Connect("window", window);
}

// Rounds to a whole number, halves away from zero, and does not scale: 1234.5 becomes 1235. The
// sizes passed in are already ten times what the size fields show.
int RoundTenths(double v)
{
    return int(std::lround(v));
}

} // namespace

// May be called repeatedly, as each picker's constructor does; call_once makes sure the layout is
// added a single time.
void RegisterHoopPickerLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{HoopPicker::kLayoutName, BuildHoopPicker}}); });
}

void HoopPicker::Describe(ClassBuilder<HoopPicker>& c)
{
    c.Property("isMetric", &HoopPicker::isMetric, &HoopPicker::setIsMetric)
        .Property("orientation", &HoopPicker::orientation, &HoopPicker::setOrientation)
        .Property("hoopWidth", &HoopPicker::hoopWidth, &HoopPicker::setHoopWidth)
        .Property("hoopHeight", &HoopPicker::hoopHeight, &HoopPicker::setHoopHeight)
        .Property("enterSize", &HoopPicker::enterSize, &HoopPicker::setEnterSize)
        .Property("isFavouriteHoop", &HoopPicker::isFavouriteHoop, &HoopPicker::setIsFavouriteHoop)
        .Property("isFavouriteHoopEnabled", &HoopPicker::isFavouriteHoopEnabled)
        .Property("isOkEnabled", &HoopPicker::isOkEnabled)
        .Property("hoopPreview",
                  [](const HoopPicker& p) {
                      // Each read of this property draws a new image, so observers should not poll
                      // it. Without a current hoop the value is empty.
                      auto image = p.hoopPreview();
                      return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
                  })
        .Property("backgroundColour", &HoopPicker::backgroundColour, &HoopPicker::setBackgroundColour)
        .Outlet("brandPopUp", &HoopPicker::brandPopUp)
        .Outlet("machineGroupPopUp", &HoopPicker::machineGroupPopUp)
        .Outlet("orientationControl", &HoopPicker::orientationControl)
        .Outlet("widthTF", &HoopPicker::widthTF)
        .Outlet("widthST", &HoopPicker::widthST)
        .Outlet("heightTF", &HoopPicker::heightTF)
        .Outlet("heightST", &HoopPicker::heightST)
        .Outlet("hoopPreviewView", &HoopPicker::hoopPreviewView)
        .Outlet("hoopTableView", &HoopPicker::hoopTableView)
        .Outlet("previewBackground", &HoopPicker::previewBackground)
        .Action("brandChanged:", &HoopPicker::brandChanged)
        .Action("machineGroupChanged:", &HoopPicker::machineGroupChanged)
        .Action("hoopOrOrientationChanged:", &HoopPicker::hoopOrOrientationChanged)
        .Action("clickFavouriteHoop:", &HoopPicker::clickFavouriteHoop)
        .Action("redrawHoop:", &HoopPicker::redrawHoop)
        .Action("hoopByMenuItem:", &HoopPicker::hoopByMenuItem)
        .Action("clickOK:", &HoopPicker::clickOK)
        .Action("clickCancel:", &HoopPicker::clickCancel)
        .Action("updateHoopPreview:", &HoopPicker::updateHoopPreview);
}

// The base class receives just the layout's name, so the layout itself is registered here. The
// favourites are read at once because setHoopId may need them before the window is loaded.
HoopPicker::HoopPicker() : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterHoopPickerLayouts();
    const auto& control = AppKit::Theme::CurrentPalette().button;
    m_backgroundColour = {control.red, control.green, control.blue, control.alpha};
    // Holding the Alternate key while a picker is created switches on verbose display. The setting
    // belongs to the QORHoopMachine class, so it is not limited to this picker.
    if (auto app = AppKit::Application::Shared(); app && (app->CurrentModifierFlags() & AppKit::kAlternateKeyMask))
        QORHoopMachine::setDisplayVerbose(true);
    grabFavouriteHoops();
}

HoopPicker::~HoopPicker()
{
    // Ends the resize observation before the members go away.
    m_resized.Cancel();
    std::lock_guard lock(SelectionLock());
    m_selection = IndexSet();
}

// Returns a copy made under the lock, so the caller can go on using it while the selection
// changes.
IndexSet HoopPicker::selectedHoopIndices() const
{
    std::lock_guard lock(SelectionLock());
    return m_selection;
}

void HoopPicker::setSelectedHoopIndices(const IndexSet& indices)
{
    {
        // Declared before the lock so that it is destroyed after it. Whatever runs when the change
        // ends can then read the selection without a deadlock.
        Foundation::KeyValueChange change(*this, "selectedHoopIndices");
        std::lock_guard lock(SelectionLock());
        m_selection = indices;
    }
    // Brings the table into line when the selection was set by code. The flag makes
    // SelectionDidChange ignore the echo, which would otherwise call back into this method. When
    // the user clicked the row, the table already agrees and is left alone.
    if (auto table = hoopTableView.lock(); table && table->SelectedRowIndexes() != indices) {
        m_fillingControls = true;
        table->SelectRowIndexes(indices, false);
        m_fillingControls = false;
    }
    bumpFavouriteHoopValues();
    redrawHoop(nullptr);
}

// 0 is natural and 1 is rotated, the same as the segment indices. The control is touched only if
// it differs, and before the window loads there is no control, so WindowDidLoad sets the value
// again.
void HoopPicker::setOrientation(int orientation)
{
    Foundation::SetObserved(*this, "orientation", m_orientation, orientation);
    if (auto control = orientationControl.lock(); control && control->SelectedSegment() != orientation)
        control->SetSelectedSegment(orientation);
}

void HoopPicker::setEnterSize(bool on)
{
    // The flag must be stored first, because the favourite state depends on it: entering a size
    // disables and clears the My Hoops box.
    Foundation::SetObserved(*this, "enterSize", m_enterSize, on);
    bumpFavouriteHoopValues();
    DidChangeValueForKey("isOkEnabled");
}

// Takes the hoop to show, and with usingFallbackHoop first checks it against its own database. A
// null hoop clears m_hoopId but leaves the controls as they were. The lists are not refilled here,
// so a caller with an open window has to do that afterwards, as hoopByMenuItem does.
void HoopPicker::setHoopId(const std::shared_ptr<QORHoopIdentifier>& given, bool usingFallbackHoop)
{
    auto hoop = given;
    if (hoop && usingFallbackHoop && hoop->database()) {
        QorSoftware::Hoops::Hoop found;
        const auto size = hoop->hoopSize();
        // The rounded size goes along with the id, and negative sizes are raised to 0 because the
        // conversion to unsigned would turn them into huge numbers.
        const int result = QorSoftware::Hoops::GetHoopWithFallback(*hoop->database(), hoop->hoopId(), found,
                                                                   uint32_t(std::max(0, RoundTenths(size.width))),
                                                                   uint32_t(std::max(0, RoundTenths(size.height))));
        // Only this answer replaces the hoop. The new one keeps the orientation and database,
        // takes its id and natural size from the record found, and carries no machine hint.
        if (result == QorSoftware::Hoops::kHoopEnterSize)
            hoop = QORHoopIdentifier::hoopWithIdentifier(found.id.c_str(), hoop->isNatural(),
                                                         Value(RoundTenths(found.naturalHeight)),
                                                         Value(RoundTenths(found.naturalWidth)), Value(),
                                                         hoop->database());
    }
    // Stored as a copy, so the picker does not share the caller's object.
    m_hoopId = hoop ? hoop->copy() : nullptr;
    initControlsFromHoopId(m_hoopId);
}

void HoopPicker::initControlsFromHoopId(const std::shared_ptr<QORHoopIdentifier>& hoop)
{
    if (!hoop)
        return;
    setOrientation(hoop->isNatural() ? 0 : 1);
    const auto size = hoop->hoopSize();
    // Hoop sizes are ten times the values in the fields: a width of 1300 is shown as 130.
    setHoopWidth(size.width / 10);
    setHoopHeight(size.height / 10);
    // Has to precede the search below, which reads m_enterSize to decide whether to pass the
    // hoop's id or an empty one.
    setEnterSize(hoop->hoopId() == QorSoftware::Hoops::kEnterSizeHoopId);
    if (!m_hoopDb)
        return;
    std::vector<std::string> favourites;
    for (const auto& id : m_favourites)
        if (!id.empty())
            favourites.push_back(id);
    const auto best = QorSoftware::Hoops::FindBestHoopForUI(*m_hoopDb, m_enterSize ? std::string() : hoop->hoopId(),
                                                           hoop->dictionaryValueForKey(kHoopUIHintKey).AsString(),
                                                           favourites);
    // Remembers where the hoop was found, for initBrands, initMachineGroups and initHoops to
    // select. Without a match the earlier ids stay in force.
    if (best) {
        m_firstHoop = best->hoopId;
        m_firstMachineGroup = best->machineId;
        m_firstBrand = best->manufacturerId;
    }
}

void HoopPicker::setBackgroundColour(Foundation::Colour c)
{
    Foundation::SetObserved(*this, "backgroundColour", m_backgroundColour, c);
    if (auto box = previewBackground.lock())
        box->SetFillColor({c.red, c.green, c.blue, c.alpha});
}

void HoopPicker::windowDidResize(const Foundation::Notification&)
{
    redrawHoop(nullptr);
}

// Completes what needs the outlets. The colour and orientation are set again because their
// controls did not exist earlier, and the table gets its data source before initHoops reloads it.
// The lists are filled from brand to hoop, as each level reads the choice made above it.
void HoopPicker::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    auto self = shared_from_this();
    setBackgroundColour(m_backgroundColour);
    // The observer holds the picker weakly, so the registration alone cannot keep it alive.
    std::weak_ptr<HoopPicker> weak = std::static_pointer_cast<HoopPicker>(self);
    m_resized = Foundation::NotificationCenter::Default().AddObserver(
        AppKit::kWindowDidResizeNotification, GetWindow(), [weak](const Foundation::Notification& n) {
            if (auto picker = weak.lock())
                picker->windowDidResize(n);
        });
    const int32_t type = m_isMetric ? 1 : 3;
    // Both size fields are tied to their properties with the same limits, and the shared unbinder
    // lets EndWith undo the ties together.
    QorMeasurementEditHelper::SetFormatterByType(type, self, widthTF.lock(), widthST.lock(), "hoopWidth", kMinSize,
                                                 kMaxSize, m_unbinder);
    QorMeasurementEditHelper::SetFormatterByType(type, self, heightTF.lock(), heightST.lock(), "hoopHeight", kMinSize,
                                                 kMaxSize, m_unbinder);
    if (auto table = hoopTableView.lock()) {
        table->SetDataSource(std::static_pointer_cast<HoopPicker>(self));
        table->SetDelegate(std::static_pointer_cast<HoopPicker>(self));
    }
    setOrientation(m_orientation);
    initBrands();
    initMachineGroups();
    initHoops();
}

void HoopPicker::grabFavouriteHoops()
{
    m_favourites = QorSoftware::Data::MyHoops_GetIds();
}

// The My Hoops entry comes first, so the list is never empty and index 0 is a valid default when
// m_firstBrand is blank or unknown. Without a database nothing is changed.
void HoopPicker::initBrands()
{
    if (!m_hoopDb)
        return;
    std::vector<std::shared_ptr<QORHoopManufacturer>> brands{QORHoopManufacturer::myFavouriteHoops()};
    for (auto& m : m_hoopDb->GetManufacturers())
        brands.push_back(std::make_shared<QORHoopManufacturer>(std::move(m)));
    std::size_t select = 0;
    if (!m_firstBrand.empty())
        for (std::size_t i = 0; i < brands.size(); ++i)
            if (brands[i]->identifier() == m_firstBrand) {
                select = i;
                break;
            }
    m_brands = std::move(brands);
    m_selectedBrand = m_brands[select];
    if (auto popUp = brandPopUp.lock()) {
        popUp->RemoveAllItems();
        for (const auto& b : m_brands)
            popUp->AddItemWithTitle(b->description());
        popUp->SelectItemAtIndex(long(select));
    }
    // The groups belong to the selected brand, so they are refilled as soon as it is set.
    initMachineGroups();
}

void HoopPicker::initMachineGroups()
{
    if (!m_selectedBrand || !m_hoopDb)
        return;
    std::vector<std::shared_ptr<QORHoopMachine>> groups;
    // My Hoops has no machines in the database, so one group is made up with the favourite ids as
    // its hoop list. From there initHoops treats it like any other group.
    if (m_selectedBrand->isMyFavouriteHoops) {
        grabFavouriteHoops();
        QorSoftware::Hoops::Machine favourites;
        favourites.identifier = k_myFavoriteHoops;
        favourites.displayName = MyHoopsDisplayName();
        favourites.hoopList = m_favourites;
        groups.push_back(std::make_shared<QORHoopMachine>(std::move(favourites)));
    } else {
        for (auto& m : m_hoopDb->GetMachines(m_selectedBrand->identifier()))
            groups.push_back(std::make_shared<QORHoopMachine>(std::move(m)));
    }
    // An id that is not in this brand's list leaves the first group selected, which is the usual
    // case after the user switches brand.
    std::size_t select = 0;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i]->identifier() == m_firstMachineGroup) {
            select = i;
            break;
        }
    m_machineGroups = std::move(groups);
    // Null when the brand has no groups; index 0 would then be out of range.
    m_selectedMachineGroup = m_machineGroups.empty() ? nullptr : m_machineGroups[select];
    if (auto popUp = machineGroupPopUp.lock()) {
        popUp->RemoveAllItems();
        for (const auto& g : m_machineGroups)
            popUp->AddItemWithTitle(g->description());
        popUp->SelectItemAtIndex(m_machineGroups.empty() ? -1 : long(select));
    }
}

// Fills the table from the selected group, keeping the hoops the optional filter accepts, and
// selects m_firstHoop or else the first row.
void HoopPicker::initHoops()
{
    if (!m_selectedMachineGroup || !m_hoopDb)
        return;
    std::vector<std::shared_ptr<QORHoopItem>> hoops;
    for (auto& h : m_hoopDb->GetHoops(m_selectedMachineGroup->machine().hoopList))
        if (!m_filter || m_filter(h))
            hoops.push_back(std::make_shared<QORHoopItem>(std::move(h), m_isMetric));
    std::size_t select = 0;
    for (std::size_t i = 0; i < hoops.size(); ++i)
        if (hoops[i]->hoopId() == m_firstHoop) {
            select = i;
            break;
        }
    // Replaced before the table reloads, since NumberOfRows and ObjectValueFor read from this
    // list.
    m_hoops = std::move(hoops);
    auto table = hoopTableView.lock();
    if (table) {
        // A reload may report a selection change; the flag keeps it from being taken for a click
        // by the user.
        m_fillingControls = true;
        table->ReloadData();
        m_fillingControls = false;
    }
    if (m_hoops.empty()) {
        setSelectedHoopIndices(IndexSet());
        return;
    }
    // Called even when the row number stays the same, because the hoop behind it may be another
    // one and the favourite box and preview must follow.
    setSelectedHoopIndices(IndexSet(select));
    if (table)
        table->ScrollRowToVisible(select);
}

uint64_t HoopPicker::NumberOfRows(AppKit::TableView&)
{
    return m_hoops.size();
}

Value HoopPicker::ObjectValueFor(AppKit::TableView&, AppKit::TableColumn&, uint64_t row)
{
    // A row past the end gives an empty value instead of reading outside the list.
    return row < m_hoops.size() ? Value(m_hoops[row]->description()) : Value();
}

void HoopPicker::SelectionDidChange(AppKit::TableView&, const IndexSet& selection)
{
    if (m_fillingControls)
        return;
    // The selection is stored before the second call, which reads it through currentHoop() to
    // update the size fields.
    setSelectedHoopIndices(selection);
    hoopOrOrientationChanged(nullptr);
}

// The single source of the picker's result: a typed size wins over the table, and otherwise the
// first selected row counts. Callers must expect null, which is returned when no row is selected
// or the index lies past the end of the list.
std::shared_ptr<QORHoopIdentifier> HoopPicker::currentHoop() const
{
    if (m_enterSize)
        return enterSizeHoop();
    const IndexSet selection = selectedHoopIndices();
    if (selection.Empty() || selection.FirstIndex() >= m_hoops.size())
        return nullptr;
    const auto& hoop = m_hoops[selection.FirstIndex()]->hoop();
    const std::string hint = uiHint();
    return QORHoopIdentifier::hoopWithIdentifier(hoop.id.c_str(), m_orientation == 0, Value(hoop.naturalHeight),
                                                 Value(hoop.naturalWidth), hint.empty() ? Value() : Value(hint),
                                                 m_hoopDb);
}

std::shared_ptr<QORHoopIdentifier> HoopPicker::enterSizeHoop() const
{
    // The typed size is scaled back up, so 130 becomes 1300, and height goes before width. The
    // hoop is marked natural whatever the orientation control says.
    const std::string hint = uiHint();
    return QORHoopIdentifier::hoopWithIdentifier(QorSoftware::Hoops::kEnterSizeHoopId, true, Value(m_height * 10),
                                                 Value(m_width * 10), hint.empty() ? Value() : Value(hint), m_hoopDb);
}

// The selected group's id goes with the hoop as its hint. It is empty when there is no group, and
// the callers then pass no hint at all.
std::string HoopPicker::uiHint() const
{
    return m_selectedMachineGroup ? m_selectedMachineGroup->identifier() : std::string();
}

std::shared_ptr<Graphics::Image> HoopPicker::hoopPreview() const
{
    auto hoop = currentHoop();
    return hoop ? QorSoftware::Hoops::MakeHoopPreviewImage(hoop.get()) : nullptr;
}

// Records the current hoop among the recent ones in the application's defaults, and does nothing
// if the hoop, the application or its defaults are missing.
void HoopPicker::saveHoop()
{
    auto hoop = currentHoop();
    auto app = AppKit::Application::Shared();
    if (!hoop || !app || !app->Defaults())
        return;
    SaveRecentHoop(*app->Defaults(), *hoop, QorSoftware::Hoops::UserInterfaceHoopCatalogue().get());
}

void HoopPicker::bumpFavouriteHoopValues()
{
    // In enter-size mode no hoop is looked up, so the box ends up both disabled and unticked.
    auto hoop = m_enterSize ? nullptr : currentHoop();
    const bool enabled = hoop && hoop->hoopId() != QorSoftware::Hoops::kEnterSizeHoopId;
    Foundation::SetObserved(*this, "isFavouriteHoopEnabled", m_isFavouriteEnabled, enabled);
    // Testing enabled first also protects the lookup, because hoop may be null when it is false.
    const bool listed =
        enabled && std::find(m_favourites.begin(), m_favourites.end(), hoop->hoopId()) != m_favourites.end();
    setIsFavouriteHoop(listed);
}

// Copies the selected hoop's size into the fields, divided by ten. In enter-size mode it returns
// at once, so a size the user has typed is not overwritten.
void HoopPicker::bumpWidthHeightIfNotEnterSize()
{
    if (m_enterSize)
        return;
    if (auto hoop = currentHoop()) {
        const auto size = hoop->hoopSize();
        setHoopWidth(size.width / 10);
        setHoopHeight(size.height / 10);
    }
}

void HoopPicker::brandChanged(const std::shared_ptr<Foundation::Object>&)
{
    if (auto popUp = brandPopUp.lock()) {
        const long index = popUp->IndexOfSelectedItem();
        // With no item selected the index is negative and the earlier brand is kept; the lists
        // below are refilled either way.
        if (index >= 0 && std::size_t(index) < m_brands.size())
            m_selectedBrand = m_brands[std::size_t(index)];
    }
    initMachineGroups();
    initHoops();
}

void HoopPicker::machineGroupChanged(const std::shared_ptr<Foundation::Object>&)
{
    if (auto popUp = machineGroupPopUp.lock()) {
        const long index = popUp->IndexOfSelectedItem();
        if (index >= 0 && std::size_t(index) < m_machineGroups.size())
            m_selectedMachineGroup = m_machineGroups[std::size_t(index)];
    }
    initHoops();
}

void HoopPicker::hoopOrOrientationChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    // The control is read only when it sent the action. The table and SelectionDidChange arrive
    // here too, and they must not alter the orientation.
    if (auto control = orientationControl.lock(); control && sender == control && control->SelectedSegment() >= 0)
        setOrientation(int(control->SelectedSegment()));
    // A typed size ignores the orientation, so neither the fields nor the preview would change.
    if (m_enterSize)
        return;
    bumpWidthHeightIfNotEnterSize();
    if (currentHoop())
        redrawHoop(nullptr);
}

void HoopPicker::clickFavouriteHoop(const std::shared_ptr<Foundation::Object>& sender)
{
    bool checked = m_isFavourite;
    // The button's own state is used when it is the sender, so the result does not depend on
    // whether the binding has already updated m_isFavourite.
    if (auto button = std::dynamic_pointer_cast<AppKit::Button>(sender))
        checked = button->State() != 0;
    auto hoop = currentHoop();
    if (!hoop || hoop->hoopId() == QorSoftware::Hoops::kEnterSizeHoopId)
        return;
    if (checked)
        QorSoftware::Data::MyHoops_AddId(hoop->hoopId());
    else
        QorSoftware::Data::MyHoops_RemoveId(hoop->hoopId());
    // Read back from the store, so the list matches what was saved before the box and the table
    // are updated from it.
    grabFavouriteHoops();
    // The "My Hoops" table shows the change at once.
    if (m_selectedMachineGroup && m_selectedMachineGroup->identifier() == k_myFavoriteHoops) {
        // Keeps an added hoop selected after the reload. A removed one is no longer found, so with
        // A, B and C listed, unticking B leaves A selected.
        m_firstHoop = hoop->hoopId();
        initMachineGroups();
        initHoops();
        bumpWidthHeightIfNotEnterSize();
    }
    bumpFavouriteHoopValues();
}

// Asks for a preview instead of drawing one, so that a run of clicks or resize events draws once.
// The OK button's state is announced at once, without waiting for the drawing.
void HoopPicker::redrawHoop(const std::shared_ptr<Foundation::Object>&)
{
    DidChangeValueForKey("isOkEnabled");
    auto self = shared_from_this();
    const Foundation::Selector update("updateHoopPreview:");
    // Finds the waiting request by its target, selector and argument, so these have to be the same
    // as in the call that schedules it.
    Foundation::CancelPreviousPerformRequests(self, update, Value());
    Foundation::PerformAfterDelay(self, update, Value(), kPreviewDelay);
}

// Runs after the delay set in redrawHoop. The view is given a newly drawn image, or null to clear
// it when there is no hoop.
void HoopPicker::updateHoopPreview(const std::shared_ptr<Foundation::Object>&)
{
    DidChangeValueForKey("hoopPreview");
    if (auto view = hoopPreviewView.lock())
        view->SetImage(hoopPreview());
}

void HoopPicker::hoopByMenuItem(const std::shared_ptr<Foundation::Object>& sender)
{
    auto item = std::dynamic_pointer_cast<AppKit::MenuItem>(sender);
    if (!item)
        return;
    // The menu item carries the hoop as bytes. A different kind of item, missing bytes or an
    // unusable hoop leave the picker unchanged.
    const auto* bytes = item->RepresentedObject().Bytes();
    if (!bytes)
        return;
    auto hoop = QORHoopIdentifier::hoopIdentifierWithData(*bytes, m_hoopDb);
    if (!hoop || !hoop->IsUsable())
        return;
    // Comes before the lists are filled, because it sets the ids by which the brand, group and row
    // are then selected.
    setHoopId(hoop, true);
    initBrands();
    initMachineGroups();
    initHoops();
}

void HoopPicker::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // Moving the focus to the picker ends editing in a size field, which commits the typed text.
    // If the field refuses to give up the focus, the sheet stays open.
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    EndWith(1);
}

void HoopPicker::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    // Leaves without committing a field that is still being edited; the code 0 tells the caller
    // that nothing was chosen.
    EndWith(0);
}

// The common end for OK and Cancel. The waiting preview is cancelled so that it cannot run after
// the window has closed, and the size fields are untied from the picker before the sheet ends with
// the given code.
void HoopPicker::EndWith(long code)
{
    Foundation::CancelPreviousPerformRequests(shared_from_this(), Foundation::Selector("updateHoopPreview:"), Value());
    m_unbinder->UnbindAll();
    AppKit::EndSheetOrOrderOut(GetWindow(), code);
}
