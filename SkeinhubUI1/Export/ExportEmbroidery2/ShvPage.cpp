/*
 * Lets the user choose where SHV designs go: a USB stick, a floppy drive or a folder in place of
 * the floppy. Layout controls are bound by name to the properties in Describe, and the setters
 * pass each choice on to the shared export settings and recompute which buttons are enabled.
 * ViewDidLoad restores the stored output type and folder before it lists the drives, and
 * ViewWillDisappear stores them again. Reading a medium runs through a ShvReadThread that the page
 * keeps and joins; formatting goes through RemovableDrives.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvPage.h"

#include "Fundamentals/FileSystem.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Volumes.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/RemovableDrives.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvReadBack.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

using namespace QorPlatform;
using namespace QorSoftware;
using QorSoftware::Localization::ProgramLocalizedString;
using namespace QorSoftware::ExportEmbroideryOSX;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNone = "None";

// The entry for an empty list is a dictionary, not a string. That is how the page tells it from a
// mount path: String() gives null for it, so it never becomes a device.
Foundation::Value NoneEntry() { return Foundation::Value(Foundation::ValueDictionary{{"description", Foundation::Value(std::string(kNone))}}); }

Foundation::ValueArray Placeholders(const char* a, const char* b)
{
    return {Foundation::Value(std::string(a)), Foundation::Value(std::string(b))};
}

// What a popup shows of an entry.
Foundation::Value Titles(const Foundation::ValueArray& list)
{
    // One title is made for each entry in the same order, so an index picked in the popup is also
    // an index into the list.
    Foundation::ValueArray titles;
    for (const auto& entry : list)
        titles.push_back(entry.String() ? entry : Foundation::Value(std::string(kNone)));
    return Foundation::Value(std::move(titles));
}

// Gives -1 for a value that is not in the list; the index setters in Describe ignore negative
// values.
long IndexOf(const Foundation::ValueArray& list, const Foundation::Value& v)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == v)
            return long(i);
    return -1;
}

bool IsFolder(const std::string& path)
{
    // With the error code a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::u8path(path), ec);
}

// Builds the view that ExportEmbViewsBase loads by name: the preview on the left, the two tabs on
// the right. Property, action and outlet names are plain strings here, so renaming one means
// changing Describe as well.
void BuildShvPage(AppKit::LayoutContext& ctx)
{
    constexpr double kWidth = 700, kHeight = 300, kTabX = 290;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(20, 10, 260, kHeight - 20));
    preview->SetIdentifier("imagePreviewView");
    preview->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    view->AddSubview(preview);
    ctx.Connect("imagePreviewView", preview);

    auto tabs = ctx.Make<AppKit::TabView>(Foundation::MakeRect(kTabX, 60, kWidth - kTabX - 10, kHeight - 70));
    tabs->SetIdentifier("usbFloppyTabView");
    view->AddSubview(tabs);
    // Tabs are numbered in the order they are added. selectedTab relies on the stick being 0 and
    // the floppy 1, so a new page belongs after them.
    const auto page = [&](const char* id, const char* label) {
        auto item = Foundation::Make<AppKit::TabViewItem>(id);
        item->SetLabel(ProgramLocalizedString(label));
        auto content = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth - kTabX - 20, kHeight - 110));
        item->SetView(content);
        tabs->AddTabViewItem(item);
        return content;
    };
    // The popup is bound to an index, not to a title, so two entries that read the same can still
    // be told apart by position.
    const auto popup = [&](const std::shared_ptr<AppKit::View>& in, double y, const char* id, const char* titles, const char* index) {
        auto p = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(10, y, 260, 26));
        p->SetIdentifier(id);
        ctx.Bind(p, "content", ctx.Owner(), titles);
        ctx.Bind(p, "selectedIndex", ctx.Owner(), index);
        in->AddSubview(p);
    };
    const auto button = [&](const std::shared_ptr<AppKit::View>& in, double x, double y, const char* id, const char* title,
                            const char* action, const char* enabledKey) {
        auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, y, 110, 28));
        b->SetIdentifier(id);
        b->SetTitle(ProgramLocalizedString(title));
        ctx.SetAction(b, action, ctx.Owner());
        // Without a key the button has no enabled binding, as with Choose and Help.
        if (enabledKey)
            ctx.Bind(b, "enabled", ctx.Owner(), enabledKey);
        in->AddSubview(b);
    };
    auto stick = page("usbStick", "USB Embroidery Stick");
    popup(stick, 140, "usbSticks", "usbStickTitles", "selectedUsbStickIndex");
    button(stick, 10, 100, "shvUsbReadStick", "Read Stick…", "shvUsbReadStick:", "isReadUSBStickAvailable");
    button(stick, 130, 100, "formatUsb", "Format…", "formatUsb:", "isFormatUsbAvailable");

    auto floppy = page("floppy", "Floppy Disk");
    popup(floppy, 140, "floppies", "floppyTitles", "selectedFloppyIndex");
    button(floppy, 10, 100, "shvFloppyReadStick", "Read Disk…", "shvFloppyReadStick:", "isReadFloppyAvailable");
    auto option = ctx.Make<AppKit::Button>(Foundation::MakeRect(10, 66, 260, 22), AppKit::ButtonType::Switch);
    option->SetIdentifier("floppyOption");
    option->SetTitle(ProgramLocalizedString("Save to a folder instead"));
    ctx.Bind(option, "value", ctx.Owner(), "floppyOption");
    floppy->AddSubview(option);
    auto folder = ctx.Make<AppKit::TextField>(Foundation::MakeRect(10, 36, 250, 22));
    folder->SetIdentifier("shvFloppySaveToFolder");
    folder->SetEditable(false);
    ctx.Bind(folder, "value", ctx.Owner(), "shvFloppySaveToFolder");
    floppy->AddSubview(folder);
    button(floppy, 266, 32, "shvChangeFloppySaveToFolder", "Choose…", "shvChangeFloppySaveToFolder:", nullptr);

    auto flip = ctx.Make<AppKit::Button>(Foundation::MakeRect(kTabX, 30, 300, 22), AppKit::ButtonType::Switch);
    flip->SetIdentifier("flipForFelting");
    flip->SetTitle(ProgramLocalizedString("Flip for felting"));
    // This switch writes straight into the export settings, bypassing the page's setters, so its
    // action is what refreshes the preview.
    ctx.Bind(flip, "value", ctx.Owner(), "ee2stgs.hoopOrntFlipForFelting");
    ctx.SetAction(flip, "flipDesignForFeltingDidChange:", ctx.Owner());
    view->AddSubview(flip);
    button(view, kTabX, 0, "help", "Help", "onHelpPressed:", nullptr);
    ctx.Connect("usbFloppyTabView", tabs);
    ctx.Connect("view", view);
}

std::string MegaBytes(std::uint64_t bytes)
{
    char text[32];
    // A megabyte is 1024 x 1024 bytes here: 1572864 bytes read as 1.5 MB. Even the largest 64-bit
    // count needs fewer than 32 characters.
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return text;
}

} // namespace

void QorExpEmb2_SHV::Describe(Foundation::ClassBuilder<QorExpEmb2_SHV>& c)
{
    using P = QorExpEmb2_SHV;
    // Titles and indexes are computed on each read and have no storage of their own. The dependent
    // keys further down make a change of a list or a selection reach the controls bound to them; a
    // new computed property needs such an entry too.
    c.Property("floppies", [](const P& p) { return Foundation::Value(p.floppies()); })
        .Property("usbSticks", [](const P& p) { return Foundation::Value(p.usbSticks()); })
        .Property("floppyTitles", [](const P& p) { return Titles(p.floppies()); })
        .Property("usbStickTitles", [](const P& p) { return Titles(p.usbSticks()); })
        .Property("selectedFloppy", &P::selectedFloppy, &P::setSelectedFloppy)
        .Property("selectedUsbStick", &P::selectedUsbStick, &P::setSelectedUsbStick)
        .Property("selectedFloppyIndex", [](const P& p) { return int64_t(IndexOf(p.floppies(), p.selectedFloppy())); },
                  [](P& p, int64_t i) {
                      // An index outside the list, such as -1 for no selection, leaves the current
                      // choice alone.
                      if (i >= 0 && size_t(i) < p.floppies().size())
                          p.setSelectedFloppy(p.floppies()[size_t(i)]);
                  })
        .Property("selectedUsbStickIndex", [](const P& p) { return int64_t(IndexOf(p.usbSticks(), p.selectedUsbStick())); },
                  [](P& p, int64_t i) {
                      if (i >= 0 && size_t(i) < p.usbSticks().size())
                          p.setSelectedUsbStick(p.usbSticks()[size_t(i)]);
                  })
        .Property("noFloppy", &P::noFloppy)
        .Property("noUsbStick", &P::noUsbStick)
        .Property("selectedTab", &P::selectedTab, &P::setSelectedTab)
        .Property("floppyOption", &P::floppyOption, &P::setFloppyOption)
        .Property("shvFloppySaveToFolder", &P::shvFloppySaveToFolder, &P::setShvFloppySaveToFolder)
        .Property("isNextButtonAvailable", &P::isNextButtonAvailable)
        .Property("isReadUSBStickAvailable", &P::isReadUSBStickAvailable)
        .Property("isReadFloppyAvailable", &P::isReadFloppyAvailable)
        .Property("isFormatUsbAvailable", &P::isFormatUsbAvailable)
        .DependentKeys("floppyTitles", {"floppies"})
        .DependentKeys("usbStickTitles", {"usbSticks"})
        .DependentKeys("selectedFloppyIndex", {"selectedFloppy", "floppies"})
        .DependentKeys("selectedUsbStickIndex", {"selectedUsbStick", "usbSticks"})
        .DependentKeys("isFormatUsbAvailable", {"isReadUSBStickAvailable"})
        .Outlet("usbFloppyTabView", &P::m_tabView)
        .Action("shvUsbReadStick:", &P::shvUsbReadStick)
        .Action("shvFloppyReadStick:", &P::shvFloppyReadStick)
        .Action("shvChangeFloppySaveToFolder:", &P::shvChangeFloppySaveToFolder)
        .Action("formatUsb:", &P::formatUsb);
}

QorExpEmb2_SHV::QorExpEmb2_SHV()
    : ExportEmbViewsBase(kQorExpEmb2SHVLayout), m_floppies(Placeholders("A Drive", "B Drive")),
      m_usbSticks(Placeholders("R Drive", "S Drive")), m_selectedFloppy(std::string()), m_selectedUsbStick(std::string())
{
    // The base class was given only the layout's name, so registering here, before the view is
    // loaded, is early enough. It happens once for all pages.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kQorExpEmb2SHVLayout, BuildShvPage}}); });
}

QorExpEmb2_SHV::~QorExpEmb2_SHV()
{
    // The reader may be waiting for this thread: it is asked to stop before the join.
    if (m_thread)
        m_thread->RequestStop();
    cleanupThread();
}

// Order matters: stored values go into the settings first, then from there into the page, and the
// drives are listed last. Without a dialog or a store the settings keep what they hold.
void QorExpEmb2_SHV::ViewDidLoad()
{
    ExportEmbViewsBase::ViewDidLoad();
    const auto& s = ee2stgs();
    const auto dialog = ee2();
    if (const auto store = dialog ? dialog->persistentSettings() : nullptr; store && s) {
        // A stored type outside 0 to 2 is ignored, and the settings keep their present type.
        if (const auto type = store->GetI(kQorEE2ShvOutputType); type && *type >= 0 && *type <= 2)
            s->shvOutputType = int32_t(*type);
        const char* home = std::getenv("HOME");
        // With nothing stored the folder is the designs folder under HOME; if HOME is not set, it
        // is that folder's name alone.
        s->shvFloppySaveToFolder = store->GetS(kQorEE2ShvSaveToFolder).value_or(std::string(home ? home : "") + ExportLogic::kMyDesignsFolder);
    }
    if (s)
        setShvFloppySaveToFolder(s->shvFloppySaveToFolder.value_or(std::string()));
    if (auto tabs = usbFloppyTabView())
        tabs->SetDelegate(std::static_pointer_cast<QorExpEmb2_SHV>(shared_from_this()));
    if (s) {
        // The type is read once, before the setters rewrite it. For floppyToFolder,
        // setSelectedTab(1) may first write floppyDevice while the option is still 0;
        // setFloppyOption(1) then puts floppyToFolder back. Each floppy case therefore has to set
        // the option after the tab.
        switch (s->shvOutputType) {
        case usbStickDevice: setSelectedTab(0); break;
        case floppyDevice: setSelectedTab(1); setFloppyOption(0); break;
        case floppyToFolder: setSelectedTab(1); setFloppyOption(1); break;
        default: break;
        }
    }
    initUsbAndFloppyStuff();
    bumpIsAvailableButtons();
    viewDidLoad_OtherHoopLogic();
}

// Only the output type and the folder are stored. The chosen drives are not, since ViewDidLoad
// lists them afresh and selects the first.
void QorExpEmb2_SHV::ViewWillDisappear()
{
    ExportEmbViewsBase::ViewWillDisappear();
    const auto dialog = ee2();
    const auto store = dialog ? dialog->persistentSettings() : nullptr;
    const auto& s = ee2stgs();
    if (!store || !s)
        return;
    store->SetI(kQorEE2ShvOutputType, s->shvOutputType);
    if (s->shvFloppySaveToFolder)
        store->SetS(kQorEE2ShvSaveToFolder, *s->shvFloppySaveToFolder);
}

void QorExpEmb2_SHV::activateView()
{
    ExportEmbViewsBase::activateView();
    bumpRemoveOverlapAvailability();
    setupImagePreview();
}

void QorExpEmb2_SHV::bumpRemoveOverlapAvailability()
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    // Case 0 decides by the designs: at least two of them and none with appliqué. Cases 1 and 2
    // force the answer, and other values leave it unchanged.
    switch (s->removeOverlapAvailability) {
    case 0: setRemoveOverlapIsAvailable(s->designs().size() >= 2 && designsHaveApplique() == 0); break;
    case 1: setRemoveOverlapIsAvailable(false); break;
    case 2: setRemoveOverlapIsAvailable(true); break;
    default: break;
    }
}

// Replaces a drive list and its none flag through the observed setter, so bound popups follow. The
// list is never left empty, which is what lets initUsbAndFloppyStuff call front() unchecked.
void QorExpEmb2_SHV::fillList(Foundation::ValueArray& list, bool& none, const char* listKey, const char* noneKey, int kind)
{
    Foundation::ValueArray found;
    for (const auto& path : AtelierI::CDMVHelpers::GetRemovableMounts(AtelierI::CDMVHelpers::RemovableMountsType(kind)))
        found.push_back(Foundation::Value(WidePathToUtf8(path)));
    // Taken before the None entry is added, as the list is no longer empty after that.
    const bool empty = found.empty();
    if (empty)
        found.push_back(NoneEntry());
    Foundation::SetObserved(*this, listKey, list, std::move(found));
    Foundation::SetObserved(*this, noneKey, none, empty);
}

// Lists the drives anew and selects the first of each kind, so an earlier choice is lost, in the
// settings as well.
void QorExpEmb2_SHV::initUsbAndFloppyStuff()
{
    fillList(m_usbSticks, m_noUsbStick, "usbSticks", "noUsbStick", AtelierI::CDMVHelpers::UsbStick);
    setSelectedUsbStick(m_usbSticks.front());
    fillList(m_floppies, m_noFloppy, "floppies", "noFloppy", AtelierI::CDMVHelpers::Floppy);
    setSelectedFloppy(m_floppies.front());
}

void QorExpEmb2_SHV::setSelectedUsbStick(const Foundation::Value& v)
{
    // The value is stored before the buttons are updated, because they are computed from it. With
    // the None entry selected, the device in the settings becomes nullopt.
    Foundation::SetObserved(*this, "selectedUsbStick", m_selectedUsbStick, v);
    bumpIsAvailableButtons();
    if (ee2stgs())
        ee2stgs()->shvUsbStickDevice = selectedUsbStickAsStringOrNil();
}

void QorExpEmb2_SHV::setSelectedFloppy(const Foundation::Value& v)
{
    Foundation::SetObserved(*this, "selectedFloppy", m_selectedFloppy, v);
    bumpIsAvailableButtons();
    if (ee2stgs())
        ee2stgs()->shvFloppyDevice = selectedFloppyAsStringOrNil();
}

std::optional<std::string> QorExpEmb2_SHV::selectedFloppyAsStringOrNil() const
{
    return m_selectedFloppy.String() ? std::optional<std::string>(*m_selectedFloppy.String()) : std::nullopt;
}

std::optional<std::string> QorExpEmb2_SHV::selectedUsbStickAsStringOrNil() const
{
    return m_selectedUsbStick.String() ? std::optional<std::string>(*m_selectedUsbStick.String()) : std::nullopt;
}

void QorExpEmb2_SHV::setSelectedTab(int64_t tab)
{
    // The member changes before the tab view does. Selecting the item can call
    // DidSelectTabViewItem, which then finds the index already equal and stops, so the two do not
    // call each other endlessly.
    Foundation::SetObserved(*this, "selectedTab", m_selectedTab, tab);
    if (auto tabs = usbFloppyTabView(); tabs && tabs->IndexOfSelectedTabViewItem() != tab)
        tabs->SelectTabViewItemAtIndex(tab);
    applySettingsToShvOutputType();
    bumpIsAvailableButtons();
}

void QorExpEmb2_SHV::setFloppyOption(int64_t option)
{
    Foundation::SetObserved(*this, "floppyOption", m_floppyOption, option);
    applySettingsToShvOutputType();
    bumpIsAvailableButtons();
}

// Keeps the page and the settings in step; the buttons are updated because Next depends on whether
// the folder exists.
void QorExpEmb2_SHV::setShvFloppySaveToFolder(const std::string& folder)
{
    Foundation::SetObserved(*this, "shvFloppySaveToFolder", m_folder, folder);
    if (ee2stgs())
        ee2stgs()->shvFloppySaveToFolder = folder;
    bumpIsAvailableButtons();
}

void QorExpEmb2_SHV::DidSelectTabViewItem(AppKit::TabView& tabs, AppKit::TabViewItem& item)
{
    const int64_t index = tabs.IndexOfTabViewItem(&item);
    // Only a change made by the user in the tab view gets through; one started by setSelectedTab
    // is already recorded.
    if (index != m_selectedTab)
        setSelectedTab(index);
}

void QorExpEmb2_SHV::applySettingsToShvOutputType()
{
    const auto& s = ee2stgs();
    if (!s)
        return;
    // The output type follows from the tab and the option together, so both setters call this. On
    // the stick tab the option has no effect, and an unknown tab leaves the type as it was.
    if (m_selectedTab == 0)
        s->shvOutputType = usbStickDevice;
    else if (m_selectedTab == 1)
        s->shvOutputType = m_floppyOption ? floppyToFolder : floppyDevice;
}

void QorExpEmb2_SHV::bumpIsAvailableButtons()
{
    // Next depends on the visible tab, while the two read buttons depend only on their own drive.
    // On the floppy tab with option 1 a folder is enough, even with no floppy drive present.
    bool next = false;
    const bool stick = m_selectedUsbStick.String() != nullptr && !m_selectedUsbStick.String()->empty();
    const bool floppy = m_selectedFloppy.String() != nullptr && !m_selectedFloppy.String()->empty();
    if (m_selectedTab == 0)
        next = stick;
    else if (m_selectedTab == 1 && m_floppyOption == 1)
        next = IsFolder(m_folder);
    else if (m_selectedTab == 1 && m_floppyOption == 0)
        next = floppy;
    Foundation::SetObserved(*this, "isNextButtonAvailable", m_next, next);
    Foundation::SetObserved(*this, "isReadUSBStickAvailable", m_readUsb, stick);
    Foundation::SetObserved(*this, "isReadFloppyAvailable", m_readFloppy, floppy);
}

// Waits for the reader but does not ask it to stop. A caller that the reader may itself be waiting
// for has to request the stop first, as the destructor does.
void QorExpEmb2_SHV::cleanupThread()
{
    if (m_thread)
        m_thread->Join();
    m_thread.reset();
}

void QorExpEmb2_SHV::readStick(int type)
{
    // An earlier reader is joined before its object is replaced, so the page holds one reader at a
    // time.
    cleanupThread();
    m_thread = std::make_shared<ShvReadThread>();
    auto view = GetView();
    // The thread object is shared with the read function and kept in m_thread, so the destructor
    // can stop and join it. The window is null while the page has no view.
    ShvReadDiskWithType(EShvReadStick(type), ee2stgs(), view ? view->GetWindow() : nullptr, m_thread);
}

void QorExpEmb2_SHV::shvUsbReadStick(const std::shared_ptr<Foundation::Object>&) { readStick(readUsbStick); }
void QorExpEmb2_SHV::shvFloppyReadStick(const std::shared_ptr<Foundation::Object>&) { readStick(readFloppy); }
void QorExpEmb2_SHV::flipDesignForFeltingDidChange(const std::shared_ptr<Foundation::Object>&) { setupImagePreview(); }

void QorExpEmb2_SHV::shvChangeFloppySaveToFolder(const std::shared_ptr<Foundation::Object>&)
{
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetCanChooseFiles(false);
    panel->SetCanChooseDirectories(true);
    if (!m_folder.empty())
        panel->SetDirectoryURL(Foundation::Url::FileUrlWithPath(m_folder).AbsoluteString());
    // Any answer but 1 means no folder was chosen, and nothing changes.
    if (panel->RunModal() != 1)
        return;
    // Choosing a folder also turns on saving to it, so the user need not tick the switch as well.
    setFloppyOption(1);
    if (!panel->URLs().empty())
        if (const auto path = ExportLogic::ChosenPath(panel->URLs().front()))
            setShvFloppySaveToFolder(*path);
}

// Builds the confirmation text with enough detail to recognise the stick. Size and device are
// added only when known, for example “STICK”, 3840.0 MB, /dev/sdb1 on a line below the warning.
std::string QorExpEmb2_SHV::FormatQuestionForStick(const std::string& mountPath)
{
    std::string label = RemovableDrives()->Label(mountPath);
    // Without a label the last part of the mount path serves as the name: /media/STICK gives
    // STICK.
    if (label.empty())
        label = fs::u8path(mountPath).filename().string();
    const auto info = Foundation::FileSystemInfoForPath(mountPath);
    const auto size = Foundation::FileSystemSize(mountPath);
    std::string text = ProgramLocalizedString(
        "This action will delete all files on your USB Embroidery Stick and may not be reversed. Do you wish to continue?");
    text += "\n\n\u201C" + label + "\u201D";
    if (size)
        text += ", " + MegaBytes(*size);
    if (info && !info->device.empty())
        text += ", " + info->device;
    return text;
}

void QorExpEmb2_SHV::formatUsb(const std::shared_ptr<Foundation::Object>&)
{
    // The path is copied once, so the question, the formatting and the error message all concern
    // the same stick even if the selection changes meanwhile.
    const auto stick = selectedUsbStickAsStringOrNil();
    if (!stick || stick->empty())
        return;
    // The panel returns 0 for OK; any other answer leaves the stick untouched.
    if (RunAlertPanelOKCancel(ProgramLocalizedString("Format USB Embroidery Stick."), FormatQuestionForStick(*stick),
                              {AppKit::AlertStyle::Informational}) != 0)
        return;
    const RemovableDriveResult result = RemovableDrives()->Reformat(*stick);
    // NotAvailable and Failed give the same message with the path; the log of the drives tells
    // them apart.
    if (result == RemovableDriveResult::Done)
        RunAlertPanel_Warning(ProgramLocalizedString("The USB Embroidery Stick was formatted."), {}, {AppKit::AlertStyle::Informational});
    else
        RunAlertPanel_Critical(ProgramLocalizedString("The USB Embroidery Stick could not be formatted."), *stick);
    // Done after success and failure alike, since the stick may now be mounted at another path or
    // not at all, and the old entry would be stale.
    initUsbAndFloppyStuff();
}

namespace QorSoftware::ExportEmbroideryOSX {

void RegisterShvFormatPage()
{
    static std::once_flag once;
    // Registers a factory rather than a page, so a new page is made each time it is called;
    // repeated registration does nothing.
    std::call_once(once, [] { RegisterExportEmbPage(eShv, [] { return Foundation::Make<QorExpEmb2_SHV>(); }); });
}

} // namespace QorSoftware::ExportEmbroideryOSX
