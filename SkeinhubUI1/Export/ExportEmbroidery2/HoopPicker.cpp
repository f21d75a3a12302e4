/*
 * Runs the sheet in which the user picks a machine and one of its hoops, or instead an own size
 * (PES) or the automatic hoop (JEF). Two layouts are built in code and registered once; the
 * controller fills two array controllers from the helper's list. Control flows downwards: a
 * manufacturer gives the machines, a machine filters the hoops, and a hoop sets the chosen fields,
 * after which the controls are refreshed. A shared flag marks selection changes made by the code,
 * so that they are not taken for the user's picks. Each pick is written to the chosen fields at
 * once, and the sheet's result code tells whether to use them.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPicker.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/OptionSheets.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "Platform/Foundation/Predicate.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// A one-column table of rows in a scroll view, showing and selecting through the controller.
std::shared_ptr<AppKit::TableView> RowTable(AppKit::LayoutContext& ctx, const std::shared_ptr<AppKit::View>& content,
                                            const Foundation::Rect& frame, const char* id, const char* title,
                                            const std::shared_ptr<AppKit::ArrayController>& rows, const char* outlet)
{
    auto scroll = ctx.Make<AppKit::ScrollView>(frame);
    scroll->SetHasVerticalScroller(true);
    auto table = ctx.Make<AppKit::TableView>(Foundation::MakeRect(0, 0, frame.size.width, frame.size.height));
    table->SetIdentifier(id);
    // Cells are drawn from the column's value and not from row views, so the key path below is
    // enough to fill the table.
    table->SetViewBased(false);
    table->SetRowHeight(18);
    auto column = Foundation::Make<AppKit::TableColumn>(id);
    column->SetTitle(ProgramLocalizedString(title));
    // Each row object offers "description" as a property; see
    // ExportHoopPickerWCRowObject::Describe.
    column->SetValueKeyPath("description");
    column->SetWidth(frame.size.width - 20);
    table->AddTableColumn(column);
    // Without a controller the table is still built and connected, but stays unbound.
    if (rows) {
        ctx.Bind(table, "content", rows, "arrangedObjects");
        // Bound so that selecting in the controller highlights the row; refreshControls relies on
        // this.
        ctx.Bind(table, "selectionIndexes", rows, "selectionIndexes");
    }
    scroll->SetDocumentView(table);
    content->AddSubview(scroll);
    ctx.Connect(outlet, table);
    return table;
}

// The PES sheet has the manufacturer popup and the fields of a user-sized hoop; the JEF
// sheet offers the automatic hoop instead. The machines stand in a table beside their
// hoops.
void BuildPicker(AppKit::LayoutContext& ctx, bool pes)
{
    // The PES sheet is 36 points taller to hold the manufacturer popup. Its y goes from 290 to
    // 280, and the JEF sheet's from 254 to 280, so in both the tables reach from 120 to 280 and
    // the lower controls share the same positions.
    const double height = pes ? 330 : 294;
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 560, height), AppKit::kTitledWindowMask);
    auto content = window->ContentView();
    double y = height - 40;
    if (pes) {
        auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(20, y, 250, 26));
        popup->SetIdentifier("manufacturer");
        ctx.SetAction(popup, "manufacturerDidChange:", ctx.Owner());
        content->AddSubview(popup);
        ctx.Connect("manufacturerPopup", popup);
        y -= 10;
    } else {
        y += 26;
    }
    // An owner of another class gives null here, and the tables are then made without controllers.
    auto owner = std::dynamic_pointer_cast<ExportHoopPickerWC>(ctx.Owner());
    RowTable(ctx, content, Foundation::MakeRect(20, 120, 250, y - 120), "machines", "Machine",
             owner ? owner->hoopGroupsArrayController() : nullptr, "hoopGroupTable");
    auto table = RowTable(ctx, content, Foundation::MakeRect(290, 120, 250, y - 120), "hoopSizes", "Hoop",
                          owner ? owner->hoopSizesArrayController() : nullptr, "hoopSizeTable");
    window->SetInitialFirstResponder(table);

    auto option = ctx.Make<AppKit::Button>(Foundation::MakeRect(20, 84, 150, 22), AppKit::ButtonType::Switch);
    option->SetIdentifier(pes ? "enterHoopSize" : "automatic");
    option->SetTitle(ProgramLocalizedString(pes ? "Enter Size" : "Automatic"));
    // One switch serves both sheets, but is bound to a different property in each, whose setter
    // refreshes the controls.
    ctx.Bind(option, "value", ctx.Owner(), pes ? "enterHoopSize" : "automatic");
    content->AddSubview(option);
    if (pes) {
        // Each pair takes 110 points: width field at 180 with its stepper at 262, height field at
        // 290 with its stepper at 372.
        double x = 180;
        for (const auto& [field, stepper] : {std::pair{"hoopWidthTextField", "hoopWidthTextStepper"},
                                             std::pair{"hoopHeightTextField", "hoopHeightTextStepper"}}) {
            auto f = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x, 84, 80, 22));
            f->SetIdentifier(field);
            // Field and stepper can be used only while the user enters a size of their own.
            ctx.Bind(f, "enabled", ctx.Owner(), "enterHoopSize");
            auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(x + 82, 84, 15, 22));
            st->SetIdentifier(stepper);
            ctx.Bind(st, "enabled", ctx.Owner(), "enterHoopSize");
            content->AddSubview(f);
            content->AddSubview(st);
            ctx.Connect(field, f);
            ctx.Connect(stepper, st);
            x += 110;
        }
    }

    const auto button = [&](double x, const char* id, const char* title, const char* action, const char* key) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, 16, 90, 28));
        b->SetIdentifier(id);
        b->SetTitle(ProgramLocalizedString(title));
        b->SetKeyEquivalent(key);
        ctx.SetAction(b, action, ctx.Owner());
        content->AddSubview(b);
    };
    // The key "\x1b" is Escape and "\r" is Return, so the sheet can be cancelled or confirmed from
    // the keyboard.
    button(350, "cancel", "Cancel", "clickedCancel:", "\x1b");
    button(450, "ok", "OK", "clickedOK:", "\r");
    ctx.Connect("window", window);
}

void RegisterPickerLayouts()
{
    // Pickers are created repeatedly but the layouts are added to the framework once; later calls
    // do nothing.
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{kBrotherHoopLayout, [](AppKit::LayoutContext& c) { BuildPicker(c, true); }},
                                  {kJanomeHoopLayout, [](AppKit::LayoutContext& c) { BuildPicker(c, false); }}});
    });
}

} // namespace

void ExportHoopPickerWCRowObject::Describe(Foundation::ClassBuilder<ExportHoopPickerWCRowObject>& c)
{
    using T = ExportHoopPickerWCRowObject;
    // These names are used as text elsewhere: "description" by the table column and "machineId" by
    // the filter predicate, so renaming one breaks that link. A row without a hoop id gives an
    // empty string.
    c.Property("description", [](const T& o) { return o.row.description(); })
        .Property("machineId", [](const T& o) { return o.row.machineId; })
        .Property("hoopId", [](const T& o) { return o.row.hoopId.value_or(std::string()); });
}

void ExportHoopPickerWC::Describe(Foundation::ClassBuilder<ExportHoopPickerWC>& c)
{
    using T = ExportHoopPickerWC;
    // Both flags are written through their setters, so a click on the bound switch also refreshes
    // the table selection. Sizes are kept as float and passed to the bindings as double.
    c.Property("enterHoopSize", [](const T& p) { return p.enterHoopSize; }, [](T& p, bool on) { p.setEnterHoopSize(on); })
        .Property("automatic", [](const T& p) { return p.automatic; }, [](T& p, bool on) { p.setAutomatic(on); })
        .Property("hoopWidth", [](const T& p) { return double(p.hoopWidth); }, [](T& p, double mm) { p.setHoopWidth(float(mm)); })
        .Property("hoopHeight", [](const T& p) { return double(p.hoopHeight); }, [](T& p, double mm) { p.setHoopHeight(float(mm)); })
        .Outlet("manufacturerPopup", &T::m_manufacturerPopup)
        .Outlet("hoopGroupTable", &T::m_groupTable)
        .Outlet("hoopSizeTable", &T::m_hoopTable)
        .Outlet("hoopWidthTextField", &T::m_widthField)
        .Outlet("hoopWidthTextStepper", &T::m_widthStepper)
        .Outlet("hoopHeightTextField", &T::m_heightField)
        .Outlet("hoopHeightTextStepper", &T::m_heightStepper)
        .Action("manufacturerDidChange:", &T::manufacturerPopupChanged)
        .Action("clickedOK:", &T::clickedOK)
        .Action("clickedCancel:", &T::clickedCancel);
}

ExportHoopPickerWC::ExportHoopPickerWC(const ExportHoopPickerWCHelper& list)
    : WindowController(list.kind() == PesOrJef::Pes ? kBrotherHoopLayout : kJanomeHoopLayout), m_list(list),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()), m_sizesController(Foundation::Make<AppKit::ArrayController>()),
      m_groupsController(Foundation::Make<AppKit::ArrayController>())
{
    // Done in the constructor so that the layouts are registered by the time the window loads.
    RegisterPickerLayouts();
    // The selection is the sheet's to make, never the controller's own.
    for (const auto& c : {m_sizesController, m_groupsController}) {
        // An empty selection must be allowed: refreshControls clears the hoop table while an own
        // size or the automatic hoop is in force.
        c->SetAvoidsEmptySelection(false);
        c->SetSelectsInsertedObjects(false);
        c->SetEditable(false);
    }
}

ExportHoopPickerWC::~ExportHoopPickerWC() = default;

void ExportHoopPickerWC::WindowDidLoad()
{
    // Needs the controller to be owned by a shared_ptr already, which is why this cannot happen in
    // the constructor.
    auto self = std::static_pointer_cast<ExportHoopPickerWC>(shared_from_this());
    if (auto machines = m_groupTable.lock())
        machines->SetDelegate(self);
    if (auto table = m_hoopTable.lock()) {
        table->SetDelegate(self);
        // A sheet is made key without its initial responder: the arrow keys go to the table.
        if (auto window = GetWindow())
            window->MakeFirstResponder(table);
    }
    auto width = m_widthField.lock(), height = m_heightField.lock();
    if (width && height) {
        // Whole millimetres, or inches with two decimals.
        const int32_t type = isMetric ? 0 : 2;
        // The field edits the property by its name "hoopWidth", within the picker's smallest and
        // largest size. The unbinder is handed over so that removeBindings can undo the link when
        // the sheet closes.
        QorMeasurementEditHelper::SetFormatterByType(type, self, width, m_widthStepper.lock(), "hoopWidth",
                                                     kExportHoopPickerMinSizeMm, kExportHoopPickerMaxSizeMm, m_unbinder);
        QorMeasurementEditHelper::SetFormatterByType(type, self, height, m_heightStepper.lock(), "hoopHeight",
                                                     kExportHoopPickerMinSizeMm, kExportHoopPickerMaxSizeMm, m_unbinder);
    }
    // The hoops are loaded before a machine is selected, because that selection filters m_sizes.
    m_sizes = m_list.Hoops();
    showRows(*m_sizesController, m_sizes);
    // Only the PES layout connects this popup, so its presence decides the path: with it the
    // machines depend on the manufacturer, without it all are asked for at once.
    if (!m_manufacturerPopup.expired()) {
        setupManufacturerPopup();
    } else {
        m_groups = m_list.Machines(std::nullopt);
        showRows(*m_groupsController, m_groups);
        // Row 0 is the fallback when no machine was chosen before or the chosen one is not in the
        // list.
        int64_t index = 0;
        for (size_t i = 0; i < m_groups.size(); ++i)
            if (!chosenMachineId.empty() && m_groups[i].machineId == chosenMachineId)
                index = int64_t(i);
        setSelectedHoopGroupIndex(index);
    }
}

void ExportHoopPickerWC::manufacturerPopupChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    // The popup's index points into m_manufacturers, whose titles filled it. With no selection,
    // index -1, the manufacturer stays as it was.
    if (auto popup = m_manufacturerPopup.lock())
        if (const long i = popup->IndexOfSelectedItem(); i >= 0 && size_t(i) < m_manufacturers.size())
            m_manufacturer = m_manufacturers[size_t(i)];
    manufacturerDidChange(sender);
}

void ExportHoopPickerWC::showRows(AppKit::ArrayController& controller, const std::vector<Row>& rows)
{
    // Each row is wrapped in an object because the bindings and the predicate read it by property
    // name.
    Foundation::ValueArray objects;
    for (const Row& r : rows)
        objects.push_back(Foundation::Value(Foundation::Make<ExportHoopPickerWCRowObject>(r)));
    // New content can change the selection, which would reach SelectionDidChange like a click. The
    // flag has to be up before the call and down after it, or later clicks would be ignored.
    m_showingSelection = true;
    controller.SetContent(Foundation::Value(std::move(objects)));
    m_showingSelection = false;
}

void ExportHoopPickerWC::setupManufacturerPopup()
{
    // Brother is the starting point; Baby Lock replaces it only if the machine chosen earlier has
    // a machine row in the "babylock" group.
    m_manufacturer = "Brother";
    for (const auto& r : m_list.rows())
        if (!r.isHoopRow() && r.machineId == chosenMachineId && r.manufacturerGroupID == "babylock")
            m_manufacturer = "Baby Lock";
    // The sender is not used there, so null is fine; the call fills the machine table and makes
    // the first selection.
    manufacturerDidChange(nullptr);
}

void ExportHoopPickerWC::manufacturerDidChange(const std::shared_ptr<Foundation::Object>&)
{
    m_groups = m_list.Machines(m_manufacturer);
    showRows(*m_groupsController, m_groups);
    // If the chosen machine is not made by this manufacturer, row 0 is selected, and
    // chosenMachineId then changes to that first machine.
    int64_t index = 0;
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].machineId == chosenMachineId) {
            index = int64_t(i);
            break;
        }
    setSelectedHoopGroupIndex(index);
}

void ExportHoopPickerWC::setSelectedHoopGroupIndex(int64_t index)
{
    // The order matters: the machine id is stored first, then the hoops are filtered for it, and
    // chooseHoopSize then searches that filtered list with the new id.
    m_groupIndex = index;
    if (index >= 0 && size_t(index) < m_groups.size())
        chosenMachineId = m_groups[size_t(index)].machineId;
    updateHoopSizesAfterGroupChange();
    chooseHoopSize();
}

void ExportHoopPickerWC::updateHoopSizesAfterGroupChange()
{
    // m_shown repeats the controller's filter in plain form. Table row numbers are used as indexes
    // into it, so both must keep the same condition and order, or a click would choose a different
    // hoop from the one shown.
    m_shown.clear();
    // An index outside the groups gives an empty machine id, and m_shown then stays empty.
    const std::string machine =
        m_groupIndex >= 0 && size_t(m_groupIndex) < m_groups.size() ? m_groups[size_t(m_groupIndex)].machineId : std::string();
    for (const auto& r : m_sizes)
        if (!machine.empty() && r.machineId == machine)
            m_shown.push_back(r);
    m_showingSelection = true;
    // Changing the filter can move the selection too, hence the flag around it.
    m_sizesController->SetFilterPredicate(Foundation::Predicate::WithFormat("machineId == %@", {Foundation::Value(machine)}));
    m_showingSelection = false;
}

void ExportHoopPickerWC::chooseHoopSize()
{
    // Keeps the earlier hoop if the machine has it, and otherwise takes the first. With hoops A,
    // B, C and C chosen, the index is 2; after changing to a machine without C it is 0.
    int64_t index = 0;
    if (m_list.FindHoop(chosenHoopId, chosenMachineId))
        for (size_t i = 0; i < m_shown.size(); ++i)
            if (m_shown[i].hoopId == chosenHoopId) {
                index = int64_t(i);
                break;
            }
    setSelectedHoopSizes(index);
}

void ExportHoopPickerWC::setSelectedHoopSizes(int64_t index)
{
    m_sizeIndex = index;
    // With no hoops for the machine, index 0 is out of range: the chosen hoop fields keep their
    // former values and only the controls are refreshed.
    if (index >= 0 && size_t(index) < m_shown.size()) {
        const Row& r = m_shown[size_t(index)];
        // A row without a file version is stored as 0.
        chosenHoopFileVersion = int32_t(r.fileVersion_PesJef.value_or(0));
        chosenHoopId = r.hoopId.value_or(std::string());
        chosenMachineId = r.machineId;
    }
    refreshControls();
}

void ExportHoopPickerWC::setEnterHoopSize(bool on)
{
    // Sets the value through the observing helper so that the controls bound to the property, such
    // as the size fields, follow it.
    Foundation::SetObserved(*this, "enterHoopSize", enterHoopSize, on);
    refreshControls();
}

void ExportHoopPickerWC::setAutomatic(bool on)
{
    Foundation::SetObserved(*this, "automatic", automatic, on);
    refreshControls();
}

void ExportHoopPickerWC::SelectionDidChange(AppKit::TableView& table, const Foundation::IndexSet& selection)
{
    // Skips changes made by the code itself. An empty selection is skipped as well, so clearing
    // the highlight does not lose the hoop chosen before.
    if (m_showingSelection || selection.Empty())
        return;
    // One delegate serves both tables, so the address tells which one changed. Choosing a machine
    // leaves the own-size and automatic flags alone.
    if (&table == m_groupTable.lock().get()) {
        setSelectedHoopGroupIndex(int64_t(selection.FirstIndex()));
        return;
    }
    // A hoop row picked by hand is neither a size of one's own nor the automatic hoop.
    Foundation::SetObserved(*this, "enterHoopSize", enterHoopSize, false);
    // The flags are set directly and not through their setters, which would refresh with the old
    // row index; the next call stores the new index and refreshes once.
    Foundation::SetObserved(*this, "automatic", automatic, false);
    setSelectedHoopSizes(int64_t(selection.FirstIndex()));
}

void ExportHoopPickerWC::refreshControls()
{
    if (auto p = m_manufacturerPopup.lock()) {
        p->RemoveAllItems();
        p->AddItemsWithTitles(m_manufacturers);
        // The index is fixed by name, so m_manufacturers must hold Brother first and Baby Lock
        // second.
        p->SelectItemAtIndex(m_manufacturer == "Baby Lock" ? 1 : 0);
    }
    // Everything down to the reset of the flag moves selections in code and must not come back as
    // a user's pick.
    m_showingSelection = true;
    const bool group = m_groupIndex >= 0 && size_t(m_groupIndex) < m_groups.size();
    m_groupsController->SetSelectionIndexes(group ? Foundation::IndexSet(uint64_t(m_groupIndex)) : Foundation::IndexSet());
    if (auto machines = m_groupTable.lock(); machines && group)
        machines->ScrollRowToVisible(uint64_t(m_groupIndex));
    // The hoop row is highlighted only when neither an own size nor the automatic hoop is in
    // force. m_sizeIndex itself is kept, so switching the option off brings the same row back.
    const bool row = !enterHoopSize && !automatic && m_sizeIndex >= 0 && size_t(m_sizeIndex) < m_shown.size();
    m_sizesController->SetSelectionIndexes(row ? Foundation::IndexSet(uint64_t(m_sizeIndex)) : Foundation::IndexSet());
    if (auto table = m_hoopTable.lock(); table && row)
        table->ScrollRowToVisible(uint64_t(m_sizeIndex));
    m_showingSelection = false;
}

void ExportHoopPickerWC::removeBindings() { m_unbinder->UnbindAll(); }

void ExportHoopPickerWC::clickedOK(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // A field that refuses its text keeps the sheet open.
    if (window && !window->MakeFirstResponder(window))
        return;
    // Ends with 1 for OK, against 0 from clickedCancel. It is reached only after the field being
    // edited has given up focus, so its text has been accepted.
    EndSheetOf(window, 1);
    removeBindings();
}

void ExportHoopPickerWC::clickedCancel(const std::shared_ptr<Foundation::Object>&)
{
    // The chosen fields are not put back here; they hold the last picks, so a caller has to go by
    // the result code 0.
    EndSheetOf(GetWindow(), 0);
    removeBindings();
}
