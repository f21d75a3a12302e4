/*
 * Keeps one process-wide list of capture devices and fills the import submenus from it. An opening
 * submenu starts a listing on a worker and is rebuilt from the devices already known; the listing
 * comes back on the main queue, where applyDevices compares it with the list and reports
 * departures and arrivals. Highlighting an item makes the device of that title current, and an
 * import later reads that choice. A submenu must first be bound with setMenuDelegate, which
 * supplies the action and target its items carry.
 */
#include "SkeinhubUI1/Assistants/ImageCapture/QorDeviceBrowser.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorPictureOpenPanel.h"

#include <algorithm>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// While set, this backend is used in place of the system's.
std::shared_ptr<ImageCapture::ICaptureBackend> g_testBackend;
std::shared_ptr<QorDeviceBrowser> g_browser;

std::string Text(const char* english) { return ProgramLocalizedString(english, english); }

} // namespace

// The session opens from a main queue block, so the caller returns before its delegate is
// answered. A device released in the meantime is neither opened nor reported.
void QorCaptureDevice::requestOpenSession()
{
    std::weak_ptr<QorCaptureDevice> weak = std::static_pointer_cast<QorCaptureDevice>(shared_from_this());
    Foundation::DispatchAsyncMain([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        std::string error;
        self->m_sessionOpen = QorDeviceBrowser::Backend()->Open(self->m_info, error);
        // The delegate is read after Open, so whoever is set at that moment gets the answer; with
        // none set the session still counts as open.
        if (auto d = self->delegate())
            if (d->RespondsTo(Foundation::Sel("device:didOpenSessionWithError:")))
                d->Perform(Foundation::Sel("device:didOpenSessionWithError:"),
                           Foundation::Value(Foundation::ValueArray{Foundation::Value(std::static_pointer_cast<Object>(self)),
                                                                    self->m_sessionOpen ? Foundation::Value() : Foundation::Value(error)}));
    });
}

// Only the flag changes: the backend is not called and the delegate is neither told nor cleared.
void QorCaptureDevice::requestCloseSession() { m_sessionOpen = false; }

void QorDeviceBrowser::Describe(Foundation::ClassBuilder<QorDeviceBrowser>& c)
{
    // setMenuDelegate makes the browser the menus' delegate, and these selector names lead the
    // menu's calls to the two handlers.
    c.Method("menuNeedsUpdate:", [](QorDeviceBrowser& b, const Foundation::Value& v) { b.menuWillOpen(v.As<AppKit::Menu>()); })
        .Method("menu:willHighlightItem:",
                [](QorDeviceBrowser& b, const Foundation::Value& v) { b.menuWillHighlightItem(v.As<AppKit::MenuItem>()); });
}

std::shared_ptr<ImageCapture::ICaptureBackend> QorDeviceBrowser::Backend()
{
    return g_testBackend ? g_testBackend : ImageCapture::SystemCaptureBackend();
}

// The first call starts a background listing, so its caller sees an empty list until the main
// queue has applied the result.
std::shared_ptr<QorDeviceBrowser> QorDeviceBrowser::getDeviceBrowser()
{
    if (!g_browser) {
        g_browser = Foundation::Make<QorDeviceBrowser>();
        g_browser->refreshDevicesLater();
    }
    return g_browser;
}

void QorDeviceBrowser::SetBackendForTesting(std::shared_ptr<ImageCapture::ICaptureBackend> backend)
{
    g_testBackend = std::move(backend);
    if (g_browser) {
        // Raising the generation makes a listing still under way on the old backend drop its
        // result. That listing then no longer clears m_listing, so the flag is cleared here;
        // otherwise refreshDevicesLater would refuse to start again.
        ++g_browser->m_generation;
        g_browser->m_listing = false;
        g_browser->unsetCurrentDevice();
        g_browser->m_devices.clear();
        // The system's devices are listed when the submenu next opens.
        if (g_testBackend)
            g_browser->refreshDevices();
    }
}

std::shared_ptr<Foundation::Object> QorDeviceBrowser::getFirstDocument()
{
    const auto& docs = AppKit::DocumentController::Shared()->Documents();
    return docs.empty() ? nullptr : docs.front();
}

// The submenu is recognised by its shape, not its title: the first one under the given top-level
// item that has entries and whose first entry has no action. An index outside the main menu gives
// null.
std::shared_ptr<AppKit::Menu> QorDeviceBrowser::findImportImageMenu(long index)
{
    auto main = AppKit::Application::Shared()->MainMenu();
    if (!main || index < 0 || std::size_t(index) >= main->Items().size())
        return nullptr;
    auto top = main->Items()[std::size_t(index)]->Submenu();
    if (!top)
        return nullptr;
    for (const auto& item : top->Items())
        if (auto sub = item->Submenu(); sub && !sub->Items().empty() && !sub->Items().front()->Action())
            return sub;
    return nullptr;
}

std::optional<std::string> QorDeviceBrowser::getSelectedDeviceName() const
{
    if (!m_currentDevice)
        return std::nullopt;
    return m_currentDevice->name();
}

// The former device loses its delegate first, also when the same device is set again, so a caller
// that wants answers sets its delegate afterwards.
void QorDeviceBrowser::setCurrentDevice(std::shared_ptr<QorCaptureDevice> device)
{
    unsetCurrentDevice();
    m_currentDevice = std::move(device);
}

void QorDeviceBrowser::unsetCurrentDevice()
{
    if (m_currentDevice)
        m_currentDevice->setDelegate(nullptr);
    m_currentDevice.reset();
}

// No name leaves no device current and returns false. An unknown name falls back to the first
// device listed: with A and B known, "B" selects B and "C" selects A, both returning true. False
// for a given name means the list is empty.
bool QorDeviceBrowser::selectDeviceByName(const std::optional<std::string>& name)
{
    unsetCurrentDevice();
    if (!name)
        return false;
    for (const auto& d : m_devices)
        if (d->name() == *name) {
            setCurrentDevice(d);
            return true;
        }
    updatePreferredDevice(nullptr);
    return m_currentDevice != nullptr;
}

// A device already current is kept. The argument counts only while the list is empty; applyDevices
// adds a device before reporting it, so there the front of the list is taken.
void QorDeviceBrowser::updatePreferredDevice(const std::shared_ptr<QorCaptureDevice>& device)
{
    if (m_currentDevice)
        return;
    // The preferred device is the first one found.
    if (!m_devices.empty())
        setCurrentDevice(m_devices.front());
    else if (device)
        setCurrentDevice(device);
}

// A mask of 0 takes every device; otherwise sharing one bit with the mask is enough.
std::vector<std::shared_ptr<QorCaptureDevice>> QorDeviceBrowser::getDevicesOfType(uint32_t mask) const
{
    std::vector<std::shared_ptr<QorCaptureDevice>> out;
    for (const auto& d : m_devices)
        if (mask == 0 || (d->type() & mask))
            out.push_back(d);
    return out;
}

// 1 stands for cameras and 2 for scanners; other kinds give 0, which getDevicesOfType reads as no
// filter.
uint32_t QorDeviceBrowser::getTypeMask(long kind)
{
    return kind == 1 ? ImageCapture::kDeviceTypeCamera : kind == 2 ? ImageCapture::kDeviceTypeScanner : 0;
}

std::vector<std::string> QorDeviceBrowser::getDeviceNamesOfType(long kind) const
{
    std::vector<std::string> names;
    for (const auto& d : getDevicesOfType(getTypeMask(kind)))
        names.push_back(d->name());
    return names;
}

void QorDeviceBrowser::setMenuDelegate(std::shared_ptr<AppKit::Menu> menu, Foundation::Selector action,
                                       const std::shared_ptr<Foundation::Object>& target)
{
    if (!menu)
        menu = findImportImageMenu(1);
    if (!menu)
        return;
    // A menu keeps one binding, so binding it again replaces the old action and target. Bindings
    // of menus that no longer exist are swept out on the way.
    std::erase_if(m_menus, [&](const MenuBinding& b) {
        const auto bound = b.menu.lock();
        return !bound || bound == menu;
    });
    // A document is not kept: the first open document is asked at each opening.
    m_menus.push_back({menu, action, target && target->IsKindOf<AppKit::Document>() ? nullptr : target});
    menu->SetDelegate(shared_from_this());
}

std::shared_ptr<AppKit::MenuItem> QorDeviceBrowser::addMenuItem(const std::string& title, AppKit::Menu& menu,
                                                                Foundation::Selector action,
                                                                const std::shared_ptr<Foundation::Object>& target)
{
    auto item = std::make_shared<AppKit::MenuItem>(title, action, "");
    item->SetTarget(target);
    // An entry without an action is a greyed heading or placeholder. This holds because
    // menuWillOpen turns the menu's automatic enabling off.
    item->SetEnabled(bool(action));
    item->SetIndentationLevel(target ? 1 : 0);
    menu.AddItem(item);
    return item;
}

void QorDeviceBrowser::addDevices(const std::vector<std::string>& names, AppKit::Menu& menu,
                                  const std::shared_ptr<Foundation::Object>& target)
{
    if (names.empty()) {
        addMenuItem(Text("None"), menu, {}, nullptr);
        return;
    }
    // The title must stay the bare device name, since menuWillHighlightItem looks the device up by
    // it.
    for (const auto& n : names)
        addMenuItem(n, menu, m_action, target);
}

// Follows sheets attached to sheets down to the innermost one, so a new sheet goes on top; null
// without a main window.
std::shared_ptr<AppKit::Window> QorDeviceBrowser::getSheetWindow()
{
    auto window = AppKit::Application::Shared()->MainWindow();
    while (window && window->AttachedSheet())
        window = window->AttachedSheet();
    return window;
}

void QorDeviceBrowser::clickPictures(const std::shared_ptr<Foundation::Object>& target, Foundation::Selector completion)
{
    m_pictureTarget = target;
    m_completion = completion;
    std::weak_ptr<QorDeviceBrowser> weak = std::static_pointer_cast<QorDeviceBrowser>(shared_from_this());
    QorRunPictureOpenPanel(getSheetWindow(), [weak](std::shared_ptr<Graphics::Image> picture) {
        if (auto self = weak.lock())
            self->pictureTakerFinished(picture);
    });
}

void QorDeviceBrowser::pictureTakerFinished(const std::shared_ptr<Graphics::Image>& picture)
{
    // The process-wide browser would otherwise keep the document alive until the program ends.
    const auto target = std::move(m_pictureTarget);
    m_pictureTarget.reset();
    // A cancelled panel performs nothing on the target, unlike an import through QorImageCapture,
    // which answers with an empty value.
    if (!picture || !target || !target->RespondsTo(m_completion))
        return;
    target->Perform(m_completion, Foundation::Value(Foundation::Make<AppKit::ImageValue>(picture)));
}

void QorDeviceBrowser::refreshDevices() { applyDevices(Backend()->Devices(deviceTypeMask())); }

void QorDeviceBrowser::refreshDevicesLater()
{
    if (m_listing)
        return;
    m_listing = true;
    std::weak_ptr<QorDeviceBrowser> weak = std::static_pointer_cast<QorDeviceBrowser>(shared_from_this());
    // Backend, mask and generation are copied before the worker starts, so it reads no member of
    // the browser while the main thread may change them.
    Foundation::DispatchAsyncGlobal([weak, backend = Backend(), mask = deviceTypeMask(), generation = m_generation] {
        auto found = backend->Devices(mask);
        Foundation::DispatchAsyncMain([weak, found = std::move(found), generation] {
            auto self = weak.lock();
            // An outdated listing leaves m_listing alone, as a newer listing may already have set
            // it.
            if (!self || self->m_generation != generation)
                return;
            self->m_listing = false;
            self->applyDevices(found);
        });
    });
}

// Devices are matched by their whole info. One found again keeps its object, and with it its
// session and delegate; one whose info changed counts as a departure and an arrival.
void QorDeviceBrowser::applyDevices(const std::vector<ImageCapture::CaptureDevice>& found)
{
    // Walks a copy, since the loop erases from m_devices.
    for (const auto& d : std::vector(m_devices))
        if (std::find(found.begin(), found.end(), d->Info()) == found.end()) {
            m_devices.erase(std::find(m_devices.begin(), m_devices.end(), d));
            deviceBrowserDidRemoveDevice(d);
        }
    for (const auto& info : found)
        if (std::none_of(m_devices.begin(), m_devices.end(), [&](const auto& d) { return d->Info() == info; })) {
            auto device = Foundation::Make<QorCaptureDevice>(info);
            m_devices.push_back(device);
            deviceBrowserDidAddDevice(device);
        }
}

void QorDeviceBrowser::deviceBrowserDidAddDevice(const std::shared_ptr<QorCaptureDevice>& device)
{
    updatePreferredDevice(device);
}

void QorDeviceBrowser::deviceBrowserDidRemoveDevice(const std::shared_ptr<QorCaptureDevice>& device)
{
    if (!device->hasOpenSession())
        return;
    // Closed before the delegate is told, so the delegate already finds hasOpenSession false.
    device->requestCloseSession();
    // The import waiting on it must not wait for ever.
    if (auto d = device->delegate(); d && d->RespondsTo(Foundation::Sel("didRemoveDevice:")))
        d->Perform(Foundation::Sel("didRemoveDevice:"), Foundation::Value(std::static_pointer_cast<Object>(device)));
}

void QorDeviceBrowser::menuWillOpen(const std::shared_ptr<AppKit::Menu>& menu)
{
    if (!menu)
        return;
    // Shows the devices known now; what the new listing finds shows at the next opening.
    refreshDevicesLater();
    menu->SetAutoenablesItems(false);
    for (const auto& item : std::vector(menu->Items()))
        menu->RemoveItem(item);
    // A menu without a binding gets an empty action, which leaves all its entries disabled.
    const auto binding = std::find_if(m_menus.begin(), m_menus.end(), [&](const MenuBinding& b) { return b.menu.lock() == menu; });
    m_action = binding != m_menus.end() ? binding->action : Foundation::Selector();
    auto target = binding != m_menus.end() ? binding->target.lock() : nullptr;
    // Covers both a binding made without a target and one whose target is gone.
    if (!target)
        target = getFirstDocument();
    addMenuItem(Text("Photos..."), *menu, m_action, target)->SetIndentationLevel(0);
    menu->AddItem(AppKit::MenuItem::SeparatorItem());
    addMenuItem(Text("Cameras"), *menu, {}, nullptr);
    addDevices(getCameraNames(), *menu, target);
    menu->AddItem(AppKit::MenuItem::SeparatorItem());
    addMenuItem(Text("Scanners"), *menu, {}, nullptr);
    // With one camera and no scanner the menu reads: Photos..., separator, Cameras, the camera's
    // name, separator, Scanners, None.
    addDevices(getScannerNames(), *menu, target);
}

// Clearing the device for "Photos..." is what sends the import to the open panel. Headings and
// "None" have no action and clear it too.
void QorDeviceBrowser::menuWillHighlightItem(const std::shared_ptr<AppKit::MenuItem>& item)
{
    if (item && item->Title() == Text("Photos..."))
        selectDeviceByName(std::nullopt);
    else if (item && item->Action() && item->Target())
        selectDeviceByName(item->Title());
    else
        selectDeviceByName(std::nullopt);
}
