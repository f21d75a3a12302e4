/*
 * Imports one picture from the current camera or scanner through a sheet, or passes the request to
 * the browser's open panel when no device is current. getImageWithCompletion stores target and
 * completion, and openWindow first asks for a session, then runs again from deviceDidOpenSession
 * to show the view for the device's kind. The view works on a worker and reports on the main
 * queue; the import keeps the result in m_image until the sheet ends and callCompletion hands it
 * to the target. Ending the import also clears the browser's current device and closes the
 * session.
 */
#include "SkeinhubUI1/Assistants/ImageCapture/QorImageCapture.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorPictureOpenPanel.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 520, kHeight = 360, kMargin = 20, kButtonWidth = 140, kButtonHeight = 28;

std::string Text(const char* english) { return ProgramLocalizedString(english, english); }

// The image takes its size from the pixel counts, so a scan of 800 by 600 pixels measures 800 by
// 600 whatever its resolution.
std::shared_ptr<Graphics::Image> ImageFromScan(const std::shared_ptr<Graphics::BitmapImageRep>& rep)
{
    if (!rep)
        return nullptr;
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{float(rep->PixelsWide()), float(rep->PixelsHigh())});
    image->AddRepresentation(rep);
    return image;
}

// The action goes to the layout's owner, the QorImageCapture that loads the window, so it must be
// one of the actions named in its Describe.
std::shared_ptr<AppKit::Button> Button(AppKit::LayoutContext& ctx, const char* title, const char* action, double x)
{
    auto b = ctx.Make<AppKit::Button>(Foundation::MakeRect(x, 14, kButtonWidth, kButtonHeight));
    b->SetTitle(title);
    ctx.SetAction(b, action, ctx.Owner());
    return b;
}

void BuildImageCaptureWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight), AppKit::kTitledWindowMask);
    auto content = window->ContentView();
    // Both device views lie in one place; only the current device's shows.
    for (const char* outlet : {"scannerView", "cameraView"}) {
        // With the constants above this is 480 by 280 at y 60, reaching 340 of 360, clear of the
        // button row that ends at 14 + 28 = 42.
        auto view = ctx.Make<QorCaptureDeviceView>(Foundation::MakeRect(kMargin, 60, kWidth - 2 * kMargin, kHeight - 80));
        view->SetIdentifier(outlet);
        view->SetHidden(true);
        content->AddSubview(view);
        // The outlet name must match the one in QorImageCapture::Describe, or the controller's
        // member stays unset.
        ctx.Connect(outlet, view);
    }
    // Places the button at x 360, so its right edge at 500 keeps the margin of 20.
    auto done = Button(ctx, "Done", "pressedDoneAction:", kWidth - kMargin - kButtonWidth);
    done->SetIdentifier("doneButton");
    content->AddSubview(done);
    ctx.Connect("doneButton", done);
    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(kMargin, 14, kButtonHeight, kButtonHeight));
    help->SetTitle("?");
    help->SetIdentifier("helpButton");
    ctx.SetAction(help, "pressedHelpAction:", ctx.Owner());
    content->AddSubview(help);
    ctx.Connect("helpButton", help);
    ctx.Connect("window", window);
}

void RegisterImageCaptureLayout()
{
    static std::once_flag once;
    // Many imports may be created in one process, but the layout is added only once.
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QorImageCapture::kLayoutName, BuildImageCaptureWindow}}); });
}

} // namespace

// --- the device views ----------------------------------------------------------------

void QorCaptureDeviceView::Describe(Foundation::ClassBuilder<QorCaptureDeviceView>& c)
{
    c.Action("pressedFirst:", &QorCaptureDeviceView::pressedFirst).Action("pressedSecond:", &QorCaptureDeviceView::pressedSecond);
}

// The controls are only created here. They are attached in setUp, because their target needs
// shared_from_this, which has no owner to return during construction.
QorCaptureDeviceView::QorCaptureDeviceView(Foundation::Rect frame) : View(frame)
{
    m_first = std::make_shared<AppKit::Button>(Foundation::MakeRect(0, 0, kButtonWidth, kButtonHeight));
    m_second = std::make_shared<AppKit::Button>(Foundation::MakeRect(kButtonWidth + 10, 0, kButtonWidth, kButtonHeight));
    m_status = std::make_shared<AppKit::TextField>(Foundation::MakeRect(0, frame.size.height - 24, frame.size.width, 22));
    m_status->SetEditable(false);
    m_status->SetBezeled(false);
    m_status->SetDrawsBackground(false);
}

// Call after setDevice, as the status line starts with the device's name. It may be called for
// each import: the controls are attached the first time and later calls only change the texts.
void QorCaptureDeviceView::setUp(bool scanner, const std::string& first, const std::string& second)
{
    m_scanner = scanner;
    if (!m_first->Superview()) {
        AddSubview(m_first);
        AddSubview(m_second);
        AddSubview(m_status);
        auto self = shared_from_this();
        m_first->SetTarget(self);
        m_first->SetAction(Foundation::Sel("pressedFirst:"));
        m_second->SetTarget(self);
        m_second->SetAction(Foundation::Sel("pressedSecond:"));
    }
    m_first->SetTitle(first);
    m_second->SetTitle(second);
    m_status->SetStringValue(m_device ? m_device->name() : std::string());
}

std::string QorCaptureDeviceView::statusText() const { return m_status->StringValue(); }

void QorCaptureDeviceView::pressedFirst(const std::shared_ptr<Foundation::Object>&) { Run(true); }
void QorCaptureDeviceView::pressedSecond(const std::shared_ptr<Foundation::Object>&) { Run(false); }

// Everything the worker needs is copied here on the main thread, so the worker touches no member
// of the view; the view itself is held weakly and may go away meanwhile.
void QorCaptureDeviceView::Run(bool all)
{
    if (!m_device)
        return;
    m_status->SetStringValue(Text(m_scanner ? "Scanning..." : "Downloading..."));
    std::weak_ptr<QorCaptureDeviceView> weak = std::static_pointer_cast<QorCaptureDeviceView>(shared_from_this());
    const auto info = m_device->Info();
    const auto backend = QorDeviceBrowser::Backend();
    const bool scanner = m_scanner;
    // The device works on a worker; its result is handed to the main queue.
    Foundation::DispatchAsyncGlobal([weak, info, backend, scanner, all] {
        if (scanner) {
            auto scan = std::make_shared<ImageCapture::ScanResult>(backend->Scan(info));
            Foundation::DispatchAsyncMain([weak, scan] {
                auto self = weak.lock();
                auto delegate = self ? self->m_delegate.lock() : nullptr;
                // unsetViews and callCompletion clear the delegate, so a result that arrives after
                // the import has ended is dropped.
                if (!delegate)
                    return;
                self->m_status->SetStringValue(scan->error);
                // A missing picture is a failure even without an error text. A picture that comes
                // with an error text is passed on, and didImportToURL then refuses it.
                if (!scan->picture)
                    delegate->deviceViewDidEncounterError();
                else
                    delegate->scannerDidScan(ImageFromScan(scan->picture), scan->error);
            });
            return;
        }
        auto files = std::make_shared<ImageCapture::DownloadResult>(backend->Download(info, all ? SIZE_MAX : 1));
        Foundation::DispatchAsyncMain([weak, files] {
            auto self = weak.lock();
            auto delegate = self ? self->m_delegate.lock() : nullptr;
            if (!delegate)
                return;
            self->m_status->SetStringValue(files->error);
            // An error counts as failure only when no file arrived. After a partial download the
            // files that did arrive are handed over with an empty error, so that one of them can
            // still be used.
            if (!files->error.empty() && files->files.empty())
                delegate->deviceViewDidEncounterError();
            for (const auto& f : files->files)
                delegate->cameraDidDownloadFile(f.data, {});
        });
    });
}

// --- the import --------------------------------------------------------------------------

void QorImageCapture::Describe(Foundation::ClassBuilder<QorImageCapture>& c)
{
    c.Outlet("doneButton", &QorImageCapture::m_doneButton)
        .Outlet("helpButton", &QorImageCapture::m_helpButton)
        .Outlet("scannerView", &QorImageCapture::m_scannerView)
        .Outlet("cameraView", &QorImageCapture::m_cameraView)
        .Action("pressedDoneAction:", &QorImageCapture::pressedDoneAction)
        .Action("pressedHelpAction:", &QorImageCapture::pressedHelpAction)
        .Method("device:didOpenSessionWithError:",
                [](QorImageCapture& ic, const Foundation::Value& v) {
                    // The argument is the pair that requestOpenSession builds: the device, then
                    // nil or the error text. Anything else is ignored.
                    const auto* args = v.Array();
                    if (!args || args->size() != 2)
                        return;
                    // Stays empty when the second element is no string, which deviceDidOpenSession
                    // takes as success.
                    std::optional<std::string> error;
                    if (const auto* text = (*args)[1].String())
                        error = *text;
                    ic.deviceDidOpenSession((*args)[0].As<QorCaptureDevice>(), error);
                })
        .Method("didRemoveDevice:",
                [](QorImageCapture& ic, const Foundation::Value& v) { ic.didRemoveDevice(v.As<QorCaptureDevice>()); });
}

// The layout must be registered before GetWindow first builds the window. Asking for the browser
// here starts its first listing early, so that devices may be known by the time a submenu opens.
QorImageCapture::QorImageCapture() : WindowController(kLayoutName)
{
    RegisterImageCaptureLayout();
    QorDeviceBrowser::getDeviceBrowser();
}

QorImageCapture::~QorImageCapture()
{
    // The watch repeats until invalidated, so it must not outlast the import.
    if (m_watch)
        m_watch->Invalidate();
}

std::shared_ptr<AppKit::Menu> QorImageCapture::findImportImageMenu(long index) { return QorDeviceBrowser::findImportImageMenu(index); }

void QorImageCapture::setImageCaptureMenu(std::shared_ptr<AppKit::Menu> menu, Foundation::Selector action,
                                          const std::shared_ptr<Foundation::Object>& target)
{
    QorDeviceBrowser::getDeviceBrowser()->setMenuDelegate(std::move(menu), action, target);
}

// Lists and selection belong to the process-wide browser, so all imports share them, and a
// selection made through one is seen by the others.
std::vector<std::string> QorImageCapture::getDeviceNames() const { return QorDeviceBrowser::getDeviceBrowser()->getDeviceNames(); }
std::vector<std::string> QorImageCapture::getCameraNames() const { return QorDeviceBrowser::getDeviceBrowser()->getCameraNames(); }
std::vector<std::string> QorImageCapture::getScannerNames() const { return QorDeviceBrowser::getDeviceBrowser()->getScannerNames(); }
bool QorImageCapture::selectDeviceByName(const std::optional<std::string>& name)
{
    return QorDeviceBrowser::getDeviceBrowser()->selectDeviceByName(name);
}
std::optional<std::string> QorImageCapture::getSelectedDeviceName() const
{
    return QorDeviceBrowser::getDeviceBrowser()->getSelectedDeviceName();
}

void QorImageCapture::getImageWithCompletion(Foundation::Selector completion, const std::shared_ptr<Foundation::Object>& target)
{
    // deviceDidOpenSession goes on only while this is 1, and the answer to an alert overwrites it,
    // so each import sets it anew.
    m_alertResponseCode = 1;
    m_image.reset();
    m_completion = completion;
    m_target = completion ? target : nullptr;
    // Without a completion the call only forgets the previous target and picture.
    if (!completion)
        return;
    auto browser = QorDeviceBrowser::getDeviceBrowser();
    // The current device is usually the one last highlighted in the submenu, but the browser also
    // picks one itself when a device arrives and none is current.
    if (auto device = browser->getCurrentDevice()) {
        openWindow(device);
        return;
    }
    // The browser's picture taker answers the target itself.
    m_target.reset();
    browser->clickPictures(target, completion);
}

void QorImageCapture::openWindow(const std::shared_ptr<QorCaptureDevice>& device)
{
    if (!device)
        return;
    // Nobody would receive a picture, so a session opened in the meantime is closed again.
    if (!m_completion) {
        device->requestCloseSession();
        return;
    }
    // The device's session opens first; its answer shows the window.
    if (!device->hasOpenSession()) {
        // The delegate must be set before the request, as the answer goes to whoever is the
        // delegate when it comes.
        device->setDelegate(shared_from_this());
        device->requestOpenSession();
        return;
    }
    // Hides both views, so that a scanner's view does not stay visible when this import now runs
    // with a camera. The views may still be null here, which unsetViews allows for.
    unsetViews();
    // deviceDidOpenSession has cleared the delegate; it is set again so that the device's removal
    // reaches didRemoveDevice.
    device->setDelegate(shared_from_this());
    // Loads the window on first use, which connects m_cameraView and m_scannerView; they must not
    // be used before this.
    GetWindow();
    auto self = std::static_pointer_cast<QorImageCapture>(shared_from_this());
    std::shared_ptr<QorCaptureDeviceView> view;
    // The camera bit is tested first, so a device that has both bits is shown as a camera.
    if (device->type() & ImageCapture::kDeviceTypeCamera) {
        view = m_cameraView;
        view->setDevice(device);
        view->setUp(false, Text("Download All"), Text("Download Selected"));
    } else if (device->type() & ImageCapture::kDeviceTypeScanner) {
        view = m_scannerView;
        view->setDevice(device);
        view->setUp(true, Text("Scan"), Text("Overview"));
    } else {
        // A device of neither kind ends the import at once: the target is answered with an empty
        // value.
        callCompletion(nullptr);
        device->requestCloseSession();
        return;
    }
    view->setDelegate(self);
    view->SetHidden(false);
    auto parent = getSheetWindow();
    if (!parent)
        return;
    // didRemoveDevice acts only on this device, so the removal of others does not end the import.
    m_sessionDevice = device;
    std::weak_ptr<QorImageCapture> weak = self;
    // Nothing else asks for a new listing while the sheet is open. Each tick lists again, and a
    // device missing from the result travels through applyDevices and deviceBrowserDidRemoveDevice
    // to didRemoveDevice. A tick during a running listing does nothing.
    m_watch = Foundation::Timer::Scheduled(kDeviceWatchInterval, true, [](Foundation::Timer&) {
        QorDeviceBrowser::getDeviceBrowser()->refreshDevicesLater();
    });
    // The handler keeps the device alive until its session is closed, but holds the import weakly.
    // Code 1 comes with a picture; any other code answers the target with an empty value.
    parent->BeginSheet(GetWindow(), [weak, device](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        self->callCompletion(code == 1 ? self->m_image : nullptr);
        self->unsetViews();
        self->EndSession(device);
    });
}

// May be called again without harm, since the timer is tested and closing only clears a flag.
void QorImageCapture::EndSession(const std::shared_ptr<QorCaptureDevice>& device)
{
    if (m_watch)
        m_watch->Invalidate();
    m_watch.reset();
    m_sessionDevice.reset();
    if (device)
        device->requestCloseSession();
}

// Also called by didImportToURL after a scan. With a sheet, the completion runs from the sheet's
// end handler, so it must not be called here as well; without one, the import ends directly and
// gives no picture.
void QorImageCapture::pressedDoneAction(const std::shared_ptr<Foundation::Object>&)
{
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    auto parent = window ? window->SheetParent() : nullptr;
    if (window && parent)
        parent->EndSheet(window, m_image ? 1 : 0);
    else
        callCompletion(nullptr);
}

void QorImageCapture::pressedHelpAction(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_helpButton)
        return;
    // The button travels along as the argument, so its identifier is set to the help topic before
    // the action is sent.
    m_helpButton->SetIdentifier("ImportImageHelp");
    m_helpButton->TryToPerform(Foundation::Sel("qorUiFrameworkActnShowHelp:"), m_helpButton);
}

void QorImageCapture::callCompletion(const std::shared_ptr<Graphics::Image>& picture)
{
    // The target is answered for a cancelled or failed import too, with an empty value in place of
    // the picture.
    if (m_completion && m_target && m_target->RespondsTo(m_completion))
        m_target->Perform(m_completion, picture ? Foundation::Value(Foundation::Make<AppKit::ImageValue>(picture))
                                                : Foundation::Value());
    // The target (usually the document that owns this controller) is not kept past its import.
    m_target.reset();
    m_image.reset();
    for (const auto& view : {m_scannerView, m_cameraView})
        if (view) {
            view->setDelegate(nullptr);
            view->setDevice(nullptr);
        }
    auto browser = QorDeviceBrowser::getDeviceBrowser();
    if (auto current = browser->getCurrentDevice())
        current->setDelegate(nullptr);
    // The choice of device lasts for one import. Unless the browser has a current device again by
    // then, the next import goes to the open panel.
    browser->unsetCurrentDevice();
}

void QorImageCapture::unsetViews()
{
    for (const auto& view : {m_scannerView, m_cameraView})
        if (view) {
            view->SetHidden(true);
            // Without a delegate the view drops results still on their way from the worker.
            view->setDelegate(nullptr);
            view->setDevice(nullptr);
        }
}

std::shared_ptr<AppKit::Window> QorImageCapture::getSheetWindow()
{
    auto own = IsWindowLoaded() ? GetWindow() : nullptr;
    auto window = AppKit::Application::Shared()->MainWindow();
    // Stops above this import's own window. When that window is already a sheet on the main
    // window, the main window is returned, not the import's sheet.
    while (window && window->AttachedSheet() && window->AttachedSheet() != own)
        window = window->AttachedSheet();
    return window;
}

// A missing device or an empty name gives the general word, so that the alert text never shows
// empty quotes.
std::string QorImageCapture::getDeviceName(const std::shared_ptr<QorCaptureDevice>& device)
{
    const std::string name = device ? device->name() : std::string();
    return name.empty() ? Text("device") : name;
}

std::shared_ptr<AppKit::Alert> QorImageCapture::doOKAlert(const std::string& message) { return doAlert(message, std::nullopt); }

// The alert goes on the import's own sheet if that is showing, else on the innermost sheet or main
// window, else it runs modally. In the first two cases the method returns before the answer, which
// is stored later; only the modal case has it stored on return.
std::shared_ptr<AppKit::Alert> QorImageCapture::doAlert(const std::string& message, const std::optional<std::string>& buttonTitle)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(message);
    alert->AddButton(buttonTitle ? *buttonTitle : Text("OK"));
    std::weak_ptr<QorImageCapture> weak = std::static_pointer_cast<QorImageCapture>(shared_from_this());
    auto store = [weak](long code) {
        if (auto self = weak.lock())
            self->m_alertResponseCode = code;
    };
    auto own = IsWindowLoaded() ? GetWindow() : nullptr;
    if (own && own->SheetParent())
        alert->BeginSheetModal(own, store);
    else if (auto sheet = getSheetWindow())
        alert->BeginSheetModal(sheet, store);
    else
        store(alert->RunModal());
    return alert;
}

void QorImageCapture::cameraDidDownloadFile(const std::vector<uint8_t>& data, const std::string& error)
{
    // A download may bring several files, so the sheet stays open until Done is pressed.
    didImportToURL({}, data, nullptr, error, false);
}

void QorImageCapture::scannerDidScan(const std::shared_ptr<Graphics::Image>& picture, const std::string& error)
{
    didImportToURL({}, {}, picture, error, true);
}

// The sheet stays open after a failure, so the user can try again; pressing Done now ends it with
// code 0.
void QorImageCapture::deviceViewDidEncounterError() { m_image.reset(); }

// A scan replaces the picture kept before it and, if usable, closes the sheet. Camera files only
// fill an empty place: of three files the first usable one stays, and if the first cannot be read
// the second is tried.
void QorImageCapture::didImportToURL(const std::string& path, const std::vector<uint8_t>& data,
                                     const std::shared_ptr<Graphics::Image>& picture, const std::string& error, bool close)
{
    if (close)
        m_image.reset();
    // A camera import keeps the first file that arrives.
    if (!error.empty() || (!close && m_image))
        return;
    // File data comes before a ready picture, and that before a path.
    if (!data.empty())
        m_image = Graphics::Image::WithData(data.data(), data.size());
    else if (picture)
        m_image = picture;
    else if (!path.empty())
        m_image = QorReadPictureFile(path);
    // A picture without width counts as none, so the target does not get an empty image.
    if (m_image && m_image->Size().width <= 0)
        m_image.reset();
    if (close && m_image)
        pressedDoneAction(m_doneButton);
}

void QorImageCapture::deviceDidOpenSession(const std::shared_ptr<QorCaptureDevice>& device, const std::optional<std::string>& error)
{
    if (!device)
        return;
    device->setDelegate(nullptr);
    if (error) {
        // When the alert is shown as a sheet it does not wait, so the target may be answered
        // before the user presses OK.
        doOKAlert(Text("Could not connect to") + " '" + getDeviceName(device) + "'");
        callCompletion(nullptr);
        return;
    }
    // An alert answered with another code since the import began stops it here, and the session
    // just opened is closed again.
    if (m_alertResponseCode == 1)
        openWindow(device);
    else
        device->requestCloseSession();
}

void QorImageCapture::didRemoveDevice(const std::shared_ptr<QorCaptureDevice>& device)
{
    // The device of the open sheet went away: the import ends with nothing.
    if (!device || device != m_sessionDevice)
        return;
    m_image.reset();
    auto window = IsWindowLoaded() ? GetWindow() : nullptr;
    // Ending the sheet with 0 lets its end handler answer the target and close the session.
    if (auto parent = window ? window->SheetParent() : nullptr)
        parent->EndSheet(window, 0);
    else {
        // With no sheet there is no end handler, so both steps are done here. EndSession also
        // clears m_sessionDevice, so a second notice for the same device is ignored.
        callCompletion(nullptr);
        EndSession(device);
    }
}
