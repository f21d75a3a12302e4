/*
 * Collects a picture from several sources and prepares a copy of it for use. The sources come
 * together in TakePicture, which stores the original, names and shows it, posts the change and
 * then calls switchImage. That method builds the prepared copy from the original each time, so
 * toggling auto-level repeatedly does not wear the picture down. The layout builder and Describe
 * are tied by strings: an outlet, action or property name must be spelt the same in both.
 * ViewDidLoad uses a flag set by init to show or hide the auto-level switch, so init belongs
 * before the view is loaded.
 */
#include "SkeinhubUI1/Assistants/PageContainer/ViewControllerChoosePicture.h"

#include "Graphics/BitmapFilters/Effects.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Url.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorImageCapture.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorPictureOpenPanel.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <filesystem>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Gfx = QorSoftware::Graphics;

namespace {

// Builds the view in code and hands its controls to the owner through outlets, actions and one
// binding. The left column ends at 16 + 360 = 376; the right one starts 16 further on at 392 and
// ends at 544, which leaves a margin of 16 in the width of 560.
void BuildViewChoosePicture(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 560, 400));
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 60, 360, 324));
    auto photo = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 360, 324));
    photo->SetIdentifier("mPhotoView");
    scroll->SetDocumentView(photo);
    view->AddSubview(scroll);
    ctx.Connect("mPhotoView", photo);

    auto name = ctx.Make<AppKit::TextField>(Foundation::MakeRect(16, 30, 360, 22));
    name->SetIdentifier("mImageName");
    name->SetEditable(false);
    view->AddSubview(name);
    ctx.Connect("mImageName", name);

    // Rows are 36 apart from 356 down. The gap at 248 between Paste and Copy belongs to the
    // pop-up, and 176 to the auto-level switch. Of these four only Paste has an outlet, because
    // checkPasteboard changes its state later.
    const struct {
        const char* title;
        const char* action;
        const char* outlet;
        double y;
    } buttons[] = {{"Select File...", "clickSelectFile:", nullptr, 356},
                   {"Camera...", "clickCamera:", nullptr, 320},
                   {"Paste", "clickPaste:", "mBnPaste", 284},
                   {"Copy", "clickCopy:", nullptr, 212}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(392, b.y, 152, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        button->SetIdentifier(b.action);
        view->AddSubview(button);
        ctx.SetAction(button, b.action, owner);
        if (b.outlet)
            ctx.Connect(b.outlet, button);
    }

    auto autoLevel = ctx.Make<AppKit::Button>(Foundation::MakeRect(392, 176, 152, 22));
    autoLevel->SetButtonType(AppKit::ButtonType::Switch);
    autoLevel->SetTitle(ProgramLocalizedString("Auto Level"));
    autoLevel->SetIdentifier("mBnAutoLevel");
    view->AddSubview(autoLevel);
    // The binding carries the switch's state into isAutoLevel, so the action only has to refresh
    // the picture.
    ctx.Bind(autoLevel, "value", owner, "isAutoLevel");
    ctx.SetAction(autoLevel, "clickAutolevel:", owner);
    ctx.Connect("mBnAutoLevel", autoLevel);

    // A pull-down: its first item is the title; showServiceBnMenu fills it.
    auto services = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(392, 248, 152, 26), true);
    services->SetIdentifier("mBnServices");
    view->AddSubview(services);
    ctx.SetAction(services, "clickServices:", owner);
    ctx.Connect("mBnServices", services);
    ctx.Connect("view", view);
}

// The flag is shared by the whole process, so the layout is registered once however many pages are
// made.
void RegisterViewChoosePictureLayout()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts({{ViewControllerChoosePicture::kLayoutName, BuildViewChoosePicture}});
    });
}

// Null when the bitmap cannot be turned into a picture; switchImage then falls back to the
// original.
std::shared_ptr<Graphics::Image> PictureOf(const Gfx::CColourMap32bit& bitmap)
{
    auto picture = std::make_shared<Graphics::Image>();
    if (!Gfx::NSImageFromCM32(*picture, bitmap, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    return picture;
}

} // namespace

void ViewControllerChoosePicture::Describe(Foundation::ClassBuilder<ViewControllerChoosePicture>& c)
{
    using P = ViewControllerChoosePicture;
    // The layout and the selectors look these names up at run time. Changing a string here without
    // its counterpart still compiles but loses the connection.
    c.Property("isAutoLevel", &P::isAutoLevel, &P::setIsAutoLevel)
        .Outlet("mBnPaste", &P::mBnPaste)
        .Outlet("mBnAutoLevel", &P::mBnAutoLevel)
        .Outlet("mPhotoView", &P::mPhotoView)
        .Outlet("mBnServices", &P::mBnServices)
        .Outlet("mImageName", &P::mImageName)
        .Action("clickSelectFile:", &P::clickSelectFile)
        .Action("clickCopy:", &P::clickCopy)
        .Action("clickAutolevel:", &P::clickAutolevel)
        .Action("clickServices:", &P::clickServices)
        .Action("clickCamera:", &P::clickCamera)
        .Action("clickPaste:", &P::clickPaste)
        .Action("importImage:", &P::importImage)
        .Method("importImageComplete:", [](P& p, const Value& v) {
            // A value that holds no picture becomes null, which importImageComplete ignores.
            const auto picture = v.As<AppKit::ImageValue>();
            p.importImageComplete(picture ? picture->Image() : nullptr);
        });
}

ViewControllerChoosePicture::ViewControllerChoosePicture() : AssistantPageController(kLayoutName)
{
    // The base is given only the layout's name, so the builder has to be registered before the
    // view is loaded.
    RegisterViewChoosePictureLayout();
}

ViewControllerChoosePicture::~ViewControllerChoosePicture() = default;

// For example, true gives an auto-level switch that starts on and keeps transparency; false gives
// no switch and fills transparency with white.
void ViewControllerChoosePicture::init(const std::shared_ptr<AppKit::WindowController>& controller, bool withAutoLevel)
{
    init(controller, withAutoLevel, !withAutoLevel);
}

void ViewControllerChoosePicture::init(const std::shared_ptr<AppKit::WindowController>& controller, bool withAutoLevel,
                                       bool removeTransparency)
{
    setController(controller);
    m_bHasAutoLevel = withAutoLevel;
    m_bRemoveTransparency = removeTransparency;
    // Goes through the setter so that observers of isAutoLevel hear of the change.
    setIsAutoLevel(withAutoLevel);
    m_imageInput = m_imageModified = m_shown = nullptr;
}

// Stores and announces the flag only; the picture on show does not change until switchImage runs.
void ViewControllerChoosePicture::setIsAutoLevel(bool on) { Foundation::SetObserved(*this, "isAutoLevel", m_isAutoLevel, on); }

void ViewControllerChoosePicture::ViewDidLoad()
{
    AssistantPageController::ViewDidLoad();
    m_imageCapture = Foundation::Make<QorImageCapture>();
    checkPasteboard();
    showServiceBnMenu();
    if (auto check = mBnAutoLevel.lock())
        check->SetHidden(!m_bHasAutoLevel);
    // The menu is rebuilt as the pop-up opens, so that Paste and the devices are current.
    if (auto popup = mBnServices.lock()) {
        // The page holds the observation, so the callback has only a weak link; a shared pointer
        // there could keep the page alive through its own member.
        std::weak_ptr<ViewControllerChoosePicture> weak = std::static_pointer_cast<ViewControllerChoosePicture>(shared_from_this());
        m_popUpObservation = Foundation::NotificationCenter::Default().AddObserver(
            AppKit::kPopUpButtonWillPopUpNotification, popup, [weak](const Foundation::Notification&) {
                if (auto page = weak.lock())
                    page->showServiceBnMenu();
            });
    }
}

// Null before the view is loaded, so whoever uses the window must accept a page without one.
std::shared_ptr<AppKit::Window> ViewControllerChoosePicture::PageWindow()
{
    return IsViewLoaded() ? GetView()->GetWindow() : nullptr;
}

// The picture is remembered even without a photo view, so getCurrentImage has an answer before the
// view is loaded too.
void ViewControllerChoosePicture::Show(const std::shared_ptr<Image>& picture)
{
    m_shown = picture;
    if (auto photo = mPhotoView.lock()) {
        photo->setPhotoInput(picture);
        photo->ZoomFit();
    }
}

// A null picture is allowed: it replaces the current one, is named and announced, and switchImage
// then returns without preparing a copy.
void ViewControllerChoosePicture::TakePicture(std::shared_ptr<Image> picture, const std::string& name)
{
    m_imageInput = std::move(picture);
    // The prepared copy belongs to the picture before.
    m_imageModified = nullptr;
    if (auto field = mImageName.lock())
        field->SetStringValue(name);
    Show(m_imageInput);
    // Posted before switchImage, so an observer that runs during the post finds the original in
    // getCurrentImage and null in imageModified.
    noticeImageChanged();
    switchImage();
}

// Sources

void ViewControllerChoosePicture::clickSelectFile(const Sender&)
{
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    panel->SetCanChooseFiles(true);
    panel->SetCanChooseDirectories(true);
    panel->SetAllowsMultipleSelection(false);
    panel->SetAllowedFileTypes(Graphics::Image::ReadableFileTypes());
    if (panel->RunModal() != AppKit::kModalResponseOK || panel->URLs().empty())
        return;
    std::string path = panel->URLs().front();
    // The panel's answer may be a file URL or a plain path; only a file URL is replaced by its
    // path.
    if (auto url = Foundation::Url::UrlWithString(path); url && url->IsFileUrl())
        path = url->path;
    // A file that is not a picture still names the page and is announced, without a picture.
    TakePicture(QorReadPictureFile(path), std::filesystem::path(path).filename().string());
}

void ViewControllerChoosePicture::clickPaste(const Sender&)
{
    auto picture = QorReadPasteboardPicture();
    if (!picture)
        return;
    // Text on the pasteboard beside the picture serves as its name; with none, or an empty one,
    // the fixed wording is used.
    const auto text = AppKit::Pasteboard::General().StringForType();
    TakePicture(std::move(picture), text && !text->empty() ? *text : "Image from Pasteboard.");
}

void ViewControllerChoosePicture::clickCamera(const Sender&)
{
    // The picture open panel stands in for the picture taker: a picture is its code 1.
    std::weak_ptr<ViewControllerChoosePicture> weak = std::static_pointer_cast<ViewControllerChoosePicture>(shared_from_this());
    // The callback holds the page weakly and drops the picture when the page is gone by then.
    QorRunPictureOpenPanel(PageWindow(), [weak](std::shared_ptr<Image> picture) {
        if (auto page = weak.lock())
            page->pictureTakerFinished(picture, picture ? 1 : 0);
    });
}

void ViewControllerChoosePicture::pictureTakerFinished(const std::shared_ptr<Image>& picture, long code)
{
    if (code != 1 || !picture)
        return;
    TakePicture(picture, ProgramLocalizedString("Image from Camera."));
}

void ViewControllerChoosePicture::importImage(const Sender&)
{
    // ViewDidLoad normally makes this object; the check covers a call before the view is loaded.
    if (!m_imageCapture)
        m_imageCapture = Foundation::Make<QorImageCapture>();
    // The result comes back by name, through the importImageComplete: entry in Describe.
    m_imageCapture->getImageWithCompletion(Foundation::Sel("importImageComplete:"), shared_from_this());
}

void ViewControllerChoosePicture::importImageComplete(const std::shared_ptr<Image>& picture)
{
    // Dropped here, before an empty result could replace the picture the page already has.
    if (!picture || picture->Size().width <= 0)
        return;
    TakePicture(picture, ProgramLocalizedString("Imported Image"));
}

void ViewControllerChoosePicture::setNewImage(const std::shared_ptr<Image>& picture, const std::string& ownName)
{
    TakePicture(picture, ownName.empty() ? "Image from Service" : ownName);
}

void ViewControllerChoosePicture::clickCopy(const Sender&)
{
    // Copies the original, not the levelled or whitened version that may be on show. Only the
    // first representation is tried, and it has to be a bitmap.
    if (!m_imageInput || m_imageInput->Representations().empty())
        return;
    auto rep = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(m_imageInput->Representations().front());
    const auto tiff = rep ? rep->RepresentationUsingType(Graphics::BitmapFileType::Tiff, {}) : std::vector<uint8_t>{};
    if (tiff.empty())
        return;
    // Cleared only once the TIFF bytes exist, so a failed conversion leaves the pasteboard's
    // content untouched.
    auto& pasteboard = AppKit::Pasteboard::General();
    pasteboard.ClearContents();
    pasteboard.SetData(tiff, AppKit::kPasteboardTypeTIFF);
}

// Relies on the binding having written isAutoLevel already, since switchImage reads the flag and
// not the switch.
void ViewControllerChoosePicture::clickAutolevel(const Sender&) { switchImage(); }

// The items made by showServiceBnMenu for Paste and Import have no action of their own, so the
// choice arrives as the pop-up's action and the tag decides. Other tags do nothing.
void ViewControllerChoosePicture::clickServices(const Sender& sender)
{
    const auto popup = std::dynamic_pointer_cast<AppKit::PopUpButton>(sender);
    const auto item = popup ? popup->SelectedItem() : nullptr;
    if (!item)
        return;
    if (item->Tag() == kPasteTag)
        clickPaste(sender);
    else if (item->Tag() == kImportTag)
        clickCamera(sender);
}

// Preparing

std::shared_ptr<Graphics::Image> ViewControllerChoosePicture::getCurrentImage() const { return m_shown; }

// Chooses what is shown. With the auto-level switch offered but off, that is the original,
// unscaled. Otherwise a bitmap within the photo view's limits is levelled and whitened as the
// flags ask and stored as the prepared copy. A page without auto-level therefore still gets a
// scaled copy.
void ViewControllerChoosePicture::switchImage()
{
    if (!m_imageInput)
        return;
    if (m_bHasAutoLevel && !m_isAutoLevel) {
        Show(m_imageInput);
        return;
    }
    auto bitmap = std::make_unique<Gfx::CColourMap32bit>();
    // On failure the picture on show stays; after TakePicture that is already the new original.
    if (!Gfx::NSImageToCM32LimitSize(*m_imageInput, *bitmap, QorViewPhoto::kMinimumSide, QorViewPhoto::kMaximumSide))
        return;
    // A null result from the levelling leaves the unlevelled bitmap in use.
    if (m_bHasAutoLevel && m_isAutoLevel)
        if (auto levelled = Gfx::ApplyAutoLevel(*bitmap, QorSoftware::nullopt))
            bitmap = std::move(levelled);
    // Comes after levelling, so the white filled in here takes no part in the levels.
    if (m_bRemoveTransparency)
        bitmap->RemoveTransparency(255, 255, 255);
    m_imageModified = PictureOf(*bitmap);
    Show(m_imageModified ? m_imageModified : m_imageInput);
}

// Pasteboard and the other sources

bool ViewControllerChoosePicture::pasteboardHasImage() { return QorPasteboardHasPicture(); }

void ViewControllerChoosePicture::checkPasteboard()
{
    if (auto paste = mBnPaste.lock())
        paste->SetEnabled(pasteboardHasImage());
}

// Builds a new menu on each call and swaps it in whole, so items must not be kept from one call to
// the next.
void ViewControllerChoosePicture::showServiceBnMenu()
{
    const auto popup = mBnServices.lock();
    if (!popup)
        return;
    auto menu = Foundation::Make<AppKit::Menu>("Other Sources ");
    // Lets the enabled state set for Paste below stand; automatic enabling would decide it anew.
    menu->SetAutoenablesItems(false);
    menu->AddItem(Foundation::Make<AppKit::MenuItem>("Other Sources", Foundation::Selector()));
    auto paste = Foundation::Make<AppKit::MenuItem>("Paste", Foundation::Selector());
    paste->SetTag(kPasteTag);
    paste->SetEnabled(pasteboardHasImage());
    menu->AddItem(paste);
    auto import = Foundation::Make<AppKit::MenuItem>(ProgramLocalizedString("Import Image"), Foundation::Selector());
    import->SetTag(kImportTag);
    auto devices = Foundation::Make<AppKit::Menu>(ProgramLocalizedString("Import Image"));
    import->SetSubmenu(devices);
    menu->AddItem(import);
    if (!m_imageCapture)
        m_imageCapture = Foundation::Make<QorImageCapture>();
    // The device items send importImage: to this page, which starts the capture and gets the
    // picture in importImageComplete.
    m_imageCapture->setImageCaptureMenu(devices, Foundation::Sel("importImage:"), shared_from_this());
    // The platform has no services menu to copy: the item stays, empty and hidden.
    auto services = Foundation::Make<AppKit::MenuItem>("Services", Foundation::Selector());
    services->SetSubmenu(Foundation::Make<AppKit::Menu>("Services"));
    services->SetHidden(true);
    menu->AddItem(services);
    popup->SetMenu(menu);
}

void ViewControllerChoosePicture::noticeImageChanged()
{
    // The page goes along as the object, so an observer can listen to one page among several.
    Foundation::NotificationCenter::Default().Post(kImageSourceChangedNotification, shared_from_this());
}

// The auto-level and transparency flags from init survive a reset; only the pictures are released.
void ViewControllerChoosePicture::reset()
{
    m_imageInput = m_imageModified = m_shown = nullptr;
    AssistantPageController::reset();
}
