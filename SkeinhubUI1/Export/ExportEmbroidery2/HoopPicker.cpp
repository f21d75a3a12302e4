#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPicker.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/OptionSheets.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

std::shared_ptr<AppKit::PopUpButton> Popup(AppKit::LayoutContext& ctx, const std::shared_ptr<AppKit::View>& content, double y,
                                           const char* id, const char* action, const char* outlet)
{
    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(20, y, 360, 26));
    popup->SetIdentifier(id);
    ctx.SetAction(popup, action, ctx.Owner());
    content->AddSubview(popup);
    ctx.Connect(outlet, popup);
    return popup;
}

void BuildPicker(AppKit::LayoutContext& ctx, bool withManufacturer)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, 400, 180), AppKit::kTitledWindowMask);
    auto content = window->ContentView();
    if (withManufacturer)
        Popup(ctx, content, 136, "manufacturer", "manufacturerDidChange:", "manufacturerPopup");
    Popup(ctx, content, 100, "machine", "machineDidChange:", "machinePopup");
    Popup(ctx, content, 64, "hoop", "hoopDidChange:", "hoopSizeTable");
    const auto button = [&](double x, const char* id, const char* title, const char* action) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, 16, 90, 28));
        b->SetIdentifier(id);
        b->SetTitle(ProgramLocalizedString(title));
        ctx.SetAction(b, action, ctx.Owner());
        content->AddSubview(b);
    };
    button(190, "cancel", "Cancel", "clickedCancel:");
    button(290, "ok", "OK", "clickedOK:");
    ctx.Connect("window", window);
}

void RegisterPickerLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{kBrotherHoopLayout, [](AppKit::LayoutContext& c) { BuildPicker(c, true); }},
                                  {kJanomeHoopLayout, [](AppKit::LayoutContext& c) { BuildPicker(c, false); }}});
    });
}

std::vector<std::string> Titles(const std::vector<ExportHoopPickerWCHelperObject>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.description());
    return out;
}

} // namespace

void ExportHoopPickerWC::Describe(Foundation::ClassBuilder<ExportHoopPickerWC>& c)
{
    c.Outlet("manufacturerPopup", &ExportHoopPickerWC::m_manufacturerPopup)
        .Outlet("machinePopup", &ExportHoopPickerWC::m_machinePopup)
        .Outlet("hoopSizeTable", &ExportHoopPickerWC::m_hoopPopup)
        .Action("manufacturerDidChange:", &ExportHoopPickerWC::manufacturerPopupChanged)
        .Action("machineDidChange:", &ExportHoopPickerWC::machinePopupChanged)
        .Action("hoopDidChange:", &ExportHoopPickerWC::hoopPopupChanged)
        .Action("clickedOK:", &ExportHoopPickerWC::clickedOK)
        .Action("clickedCancel:", &ExportHoopPickerWC::clickedCancel);
}

ExportHoopPickerWC::ExportHoopPickerWC(const ExportHoopPickerWCHelper& list)
    : WindowController(list.kind() == PesOrJef::Pes ? kBrotherHoopLayout : kJanomeHoopLayout), m_list(list)
{
    RegisterPickerLayouts();
}

void ExportHoopPickerWC::WindowDidLoad()
{
    m_sizes = m_list.Hoops();
    if (!m_manufacturerPopup.expired()) {
        setupManufacturerPopup();
    } else {
        m_groups = m_list.Machines(std::nullopt);
        int64_t index = 0;
        for (size_t i = 0; i < m_groups.size(); ++i)
            if (!chosenMachineId.empty() && m_groups[i].machineId == chosenMachineId)
                index = int64_t(i);
        setSelectedHoopGroupIndex(index);
    }
}

void ExportHoopPickerWC::manufacturerPopupChanged(const std::shared_ptr<Foundation::Object>& sender)
{
    if (auto popup = m_manufacturerPopup.lock())
        if (const long i = popup->IndexOfSelectedItem(); i >= 0 && size_t(i) < m_manufacturers.size())
            m_manufacturer = m_manufacturers[size_t(i)];
    manufacturerDidChange(sender);
}

void ExportHoopPickerWC::machinePopupChanged(const std::shared_ptr<Foundation::Object>&)
{
    if (auto popup = m_machinePopup.lock())
        setSelectedHoopGroupIndex(popup->IndexOfSelectedItem());
}

void ExportHoopPickerWC::hoopPopupChanged(const std::shared_ptr<Foundation::Object>&)
{
    // A hoop row picked by hand is neither a size of one's own nor the automatic hoop.
    enterHoopSize = automatic = false;
    if (auto popup = m_hoopPopup.lock())
        setSelectedHoopSizes(popup->IndexOfSelectedItem());
}

void ExportHoopPickerWC::setupManufacturerPopup()
{
    m_manufacturer = "Brother";
    for (const auto& r : m_list.rows())
        if (!r.isHoopRow() && r.machineId == chosenMachineId && r.manufacturerGroupID == "babylock")
            m_manufacturer = "Baby Lock";
    manufacturerDidChange(nullptr);
}

void ExportHoopPickerWC::manufacturerDidChange(const std::shared_ptr<Foundation::Object>&)
{
    m_groups = m_list.Machines(m_manufacturer);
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
    m_groupIndex = index;
    if (index >= 0 && size_t(index) < m_groups.size())
        chosenMachineId = m_groups[size_t(index)].machineId;
    updateHoopSizesAfterGroupChange();
    chooseHoopSize();
}

void ExportHoopPickerWC::updateHoopSizesAfterGroupChange()
{
    m_shown.clear();
    if (m_groupIndex < 0 || size_t(m_groupIndex) >= m_groups.size())
        return;
    for (const auto& r : m_sizes)
        if (r.machineId == m_groups[size_t(m_groupIndex)].machineId)
            m_shown.push_back(r);
}

void ExportHoopPickerWC::chooseHoopSize()
{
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
    if (index >= 0 && size_t(index) < m_shown.size()) {
        const Row& r = m_shown[size_t(index)];
        chosenHoopFileVersion = int32_t(r.fileVersion_PesJef.value_or(0));
        chosenHoopId = r.hoopId.value_or(std::string());
        chosenMachineId = r.machineId;
    }
    refreshPopups();
}

void ExportHoopPickerWC::refreshPopups()
{
    if (auto p = m_manufacturerPopup.lock()) {
        p->RemoveAllItems();
        p->AddItemsWithTitles(m_manufacturers);
        p->SelectItemAtIndex(m_manufacturer == "Baby Lock" ? 1 : 0);
    }
    if (auto p = m_machinePopup.lock()) {
        p->RemoveAllItems();
        p->AddItemsWithTitles(Titles(m_groups));
        p->SelectItemAtIndex(long(m_groupIndex));
    }
    if (auto p = m_hoopPopup.lock()) {
        p->RemoveAllItems();
        p->AddItemsWithTitles(Titles(m_shown));
        p->SelectItemAtIndex(long(m_sizeIndex));
    }
}

void ExportHoopPickerWC::clickedOK(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // A field that refuses its text keeps the sheet open.
    if (window && !window->MakeFirstResponder(window))
        return;
    EndSheetOf(window, 1);
}

void ExportHoopPickerWC::clickedCancel(const std::shared_ptr<Foundation::Object>&) { EndSheetOf(GetWindow(), 0); }
