/*
 * Lets the user choose the assistant's picture and hands it to the model as its original image.
 * Raster files and imported pictures are first tried as drawings, while camera and pasteboard
 * pictures go in as they are through takePlainPicture. Drawings pass through loadBwdFileBytes,
 * which has them rendered for the model and keeps their bytes so that they can be edited. While
 * active, the page watches an observable model and refreshes the preview and the Continue button.
 * Opened drawing files are checked on a global queue, and the results reach the page and the model
 * on the main queue.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPageChoosePicture.h"

#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Alert.h"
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
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorImageCapture.h"
#include "SkeinhubUI1/Assistants/ImageCapture/QorPictureOpenPanel.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;
namespace Gfx = QorSoftware::Graphics;

namespace {

constexpr const char* kLayoutName = "QorPageChoosePicture";
// The code an alert answers for the button added first, which is OK in AskToOverwrite.
constexpr long kFirstButton = 1000;
// A side limit of 1048576 pixels, large enough in practice to leave a picture at its own size.
constexpr int32_t kKeepSize = 1 << 20;
// emptyImage and resetBwdBytes share this side, so the blank preview matches the new document.
constexpr int32_t kNewDrawingSide = 1000;

// Guards g_drawings, so that installing and fetching may happen on different threads.
std::mutex g_drawingsLock;
std::shared_ptr<IDrawingPictures> g_drawings;

void BuildChoosePicture(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 560, 400));
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 60, 360, 324));
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 360, 324));
    preview->SetIdentifier("ctrlPreview");
    scroll->SetDocumentView(preview);
    view->AddSubview(scroll);
    ctx.Connect("ctrlPreview", preview);

    auto name = ctx.Make<AppKit::TextField>(Foundation::MakeRect(16, 30, 360, 22));
    name->SetIdentifier("imageName");
    name->SetEditable(false);
    view->AddSubview(name);
    // The field follows the imageName property, so the page's code sets the property and leaves
    // the field alone.
    ctx.Bind(name, "value", owner, "imageName");

    // Rows step by 36 from 356 to 284, the pop-up takes 248, and the two drawing buttons follow at
    // 200 and 164. Those two have outlets because they are enabled and disabled later.
    const struct {
        const char* title;
        const char* action;
        const char* outlet;
        double y;
    } buttons[] = {{"Select File...", "onSelectFilePressed:", nullptr, 356},
                   {"Camera...", "clickCamera:", nullptr, 320},
                   {"Paste", "clickPaste:", nullptr, 284},
                   {"New Picture...", "onCreateNewPicture:", "createNewPictureButton", 200},
                   {"Edit Picture...", "onEditPicture:", "editPictureButton", 164}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(392, b.y, 152, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        button->SetIdentifier(b.action);
        view->AddSubview(button);
        ctx.SetAction(button, b.action, owner);
        if (b.outlet)
            ctx.Connect(b.outlet, button);
    }

    // Other sources: the recent pictures, paste, the import submenu and the services.
    auto popup = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(392, 248, 152, 26), true);
    popup->SetIdentifier("ctrlOtherSourcesPopUp");
    // In a pull-down the first item serves as the title, so it has to be added before the real
    // entries.
    popup->AddItemWithTitle(ProgramLocalizedString("Other Sources"));
    auto menu = popup->GetMenu();
    // Each entry carries its own action and target, so the pop-up itself is given none.
    const struct {
        const char* title;
        const char* action;
    } items[] = {{"Recent Pictures...", "clickCameraPu:"}, {"Paste", "clickPaste:"}};
    for (const auto& i : items) {
        auto item = Foundation::Make<AppKit::MenuItem>(ProgramLocalizedString(i.title), Foundation::Sel(i.action));
        item->SetTarget(owner);
        menu->AddItem(item);
    }
    auto import = Foundation::Make<AppKit::MenuItem>(ProgramLocalizedString("Import Picture"), Foundation::Selector());
    auto importMenu = Foundation::Make<AppKit::Menu>(ProgramLocalizedString("Import Picture"));
    import->SetSubmenu(importMenu);
    menu->AddItem(import);
    // Connected while still empty; ViewDidLoad hands it to the image capture to be filled.
    ctx.Connect("importImageMenu", importMenu);
    auto services = Foundation::Make<AppKit::MenuItem>(ProgramLocalizedString("Services"), Foundation::Selector());
    menu->AddItem(services);
    ctx.Connect("servicesSubmenuItem", services);
    view->AddSubview(popup);
    ctx.Connect("ctrlOtherSourcesPopUp", popup);
    ctx.Connect("view", view);
}

void RegisterChoosePictureLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kLayoutName, BuildChoosePicture}}); });
}

// Photo.SVG gives svg, and a name without an extension gives an empty string. The unsigned char
// matters because tolower is undefined for negative values other than EOF.
std::string LowercaseExtension(const std::string& path)
{
    std::string e = std::filesystem::path(path).extension().string();
    if (!e.empty())
        e.erase(0, 1);
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e;
}

// Panels answer paths; a file URL is taken as its path.
std::string PathOf(const std::string& url)
{
    if (auto parsed = Foundation::Url::UrlWithString(url); parsed && parsed->IsFileUrl())
        return parsed->path;
    return url;
}

std::string LastPathComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Accepts null, so callers can pass on whatever a source gave them.
bool HasWidth(const std::shared_ptr<Graphics::Image>& picture) { return picture && picture->Size().width > 0; }

std::shared_ptr<Graphics::Image> PictureOf(const Gfx::CColourMap32bit& bitmap)
{
    auto picture = std::make_shared<Graphics::Image>();
    if (!Gfx::NSImageFromCM32(*picture, bitmap, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    return picture;
}

} // namespace

// Answers a shared pointer copied under the lock, so the caller's drawings stay alive even if
// another implementation is installed meanwhile.
std::shared_ptr<IDrawingPictures> InstalledDrawingPictures()
{
    std::lock_guard guard(g_drawingsLock);
    return g_drawings;
}

void InstallDrawingPictures(std::shared_ptr<IDrawingPictures> drawings)
{
    std::lock_guard guard(g_drawingsLock);
    g_drawings = std::move(drawings);
}

void QorPageChoosePicture::Describe(Foundation::ClassBuilder<QorPageChoosePicture>& c)
{
    using P = QorPageChoosePicture;
    // The layout and the selectors find the page's members by these strings, so each must match
    // its use in the builder, in Sel and in SetObserved.
    c.Property("imageName", &P::imageName, &P::setImageName)
        .Property("canLaunchBrushwise", &P::canLaunchBrushwise, &P::setCanLaunchBrushwise)
        .Outlet("ctrlPreview", &P::ctrlPreview)
        .Outlet("ctrlOtherSourcesPopUp", &P::ctrlOtherSourcesPopUp)
        .Outlet("servicesSubmenuItem", &P::servicesSubmenuItem)
        .Outlet("importImageMenu", &P::importImageMenu)
        .Outlet("createNewPictureButton", &P::createNewPictureButton)
        .Outlet("editPictureButton", &P::editPictureButton)
        .Action("onSelectFilePressed:", &P::onSelectFilePressed)
        .Action("clickCamera:", &P::clickCamera)
        .Action("clickCameraPu:", &P::clickCameraPu)
        .Action("clickPaste:", &P::clickPaste)
        .Action("importPicture:", &P::importPicture)
        .Action("onCreateNewPicture:", &P::onCreateNewPicture)
        .Action("onEditPicture:", &P::onEditPicture)
        .Method("importImage:",
                [](P& p, const Value& v) {
                    const auto picture = v.As<AppKit::ImageValue>();
                    p.importImage(picture ? picture->Image() : nullptr);
                })
        .Method("validateMenuItem:",
                [](P& p, const Value& v) { return p.validateMenuItem(v.As<AppKit::MenuItem>()); });
}

// The model must not be null, as the page uses it without a check. The drawings may be null; the
// page then works with plain pictures only.
QorPageChoosePicture::QorPageChoosePicture(std::shared_ptr<QorChoosePictureModelProtocol> model,
                                           std::shared_ptr<IDrawingPictures> drawings)
    : m_model(std::move(model)), m_drawings(std::move(drawings))
{
    RegisterChoosePictureLayout();
    // Without the drawing side nothing can be drawn or edited.
    m_canLaunchBrushwise = m_drawings && m_drawings->CanEdit();
}

QorPageChoosePicture::~QorPageChoosePicture() = default;

std::string QorPageChoosePicture::title() const { return ProgramLocalizedString("Choose Picture"); }

void QorPageChoosePicture::setCanLaunchBrushwise(bool on)
{
    // A request for true is cut down to what the drawing side can do: without one, or when CanEdit
    // says no, the property becomes false.
    Foundation::SetObserved(*this, "canLaunchBrushwise", m_canLaunchBrushwise, on && m_drawings && m_drawings->CanEdit());
    if (auto button = createNewPictureButton.lock())
        button->SetEnabled(m_canLaunchBrushwise);
}

void QorPageChoosePicture::setImageName(std::string name) { Foundation::SetObserved(*this, "imageName", m_imageName, std::move(name)); }

void QorPageChoosePicture::ViewDidLoad()
{
    QorAssistantPage::ViewDidLoad();
    // The platform has no services menu to copy: the item stays empty and hidden.
    if (auto services = servicesSubmenuItem.lock())
        services->SetHidden(true);
    if (auto button = createNewPictureButton.lock())
        button->SetEnabled(m_canLaunchBrushwise);
    // Edit starts disabled; loadBwdFileBytes and a change from an edit session turn it on.
    SetEditEnabled(false);
    // The submenu lists the cameras and scanners each time it opens; its items send
    // importPicture: here. Without its own menu the page leaves the program's alone.
    m_imageCapture = Foundation::Make<QorImageCapture>();
    if (auto menu = importImageMenu.lock())
        m_imageCapture->setImageCaptureMenu(menu, Foundation::Sel("importPicture:"), shared_from_this());
}

void QorPageChoosePicture::activatePage()
{
    QorAssistantPage::activatePage();
    // Loaded directly first, because the observation below reports only later changes.
    reloadImage();
    // A model that is not an Object cannot be observed; reloadImage then runs only on activation.
    // The callback holds the page weakly because the page itself keeps the observation.
    if (auto observed = std::dynamic_pointer_cast<Foundation::Object>(m_model)) {
        std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
        m_observation = Foundation::Observe(observed, "originalImage", Foundation::kObserveNew, [weak](const auto&) {
            if (auto page = weak.lock())
                page->reloadImage();
        });
    }
}

void QorPageChoosePicture::deactivatePage()
{
    // Dropped before the base class acts, so model changes no longer reach a page that is leaving.
    // A picture set meanwhile is shown by the next activatePage.
    m_observation = {};
    QorAssistantPage::deactivatePage();
}

std::shared_ptr<AppKit::Window> QorPageChoosePicture::PageWindow()
{
    return IsViewLoaded() ? GetView()->GetWindow() : nullptr;
}

// The caller's wish counts only while the paint program can be used, so callers need not check
// that themselves.
void QorPageChoosePicture::SetEditEnabled(bool on)
{
    if (auto button = editPictureButton.lock())
        button->SetEnabled(on && m_canLaunchBrushwise);
}

void QorPageChoosePicture::reloadImage()
{
    const auto original = m_model->originalImage();
    if (auto preview = ctrlPreview.lock()) {
        preview->setPhotoInput(original);
        preview->ZoomFit();
    }
    // Continue needs a picture of positive width, so a model without a picture also blocks the way
    // forward.
    if (auto assistant = parentAssistant())
        assistant->setButtoEnabled(QorAssistantProtocol::kContinueButton, HasWidth(original));
}

std::shared_ptr<Graphics::Image> QorPageChoosePicture::emptyImage()
{
    return std::make_shared<Graphics::Image>(Graphics::SizeF{double(kNewDrawingSide), double(kNewDrawingSide)});
}

// Runs the work only after OK. With a window the question is a sheet, and this may return before
// the answer, so the work must hold the page weakly and not refer to the caller's locals. Without
// a window it waits in RunModal.
void QorPageChoosePicture::AskToOverwrite(const char* message, std::function<void()> work)
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(ProgramLocalizedString(message));
    alert->AddButton(ProgramLocalizedString("OK"));
    alert->AddButton(ProgramLocalizedString("Cancel"));
    const auto answer = [work = std::move(work)](long code) {
        if (code == kFirstButton)
            work();
    };
    if (auto window = PageWindow())
        alert->BeginSheetModal(window, answer);
    else
        answer(alert->RunModal());
}

// Files

int32_t QorPageChoosePicture::pictureFitSide() const
{
    // The model keeps its pictures within its largest side; a drawing is made of up to
    // kMaxDrawingSide.
    return m_drawings ? std::max(kMaxDrawingSide, kQorPictureModelMaximumSide) : kQorPictureModelMaximumSide;
}

void QorPageChoosePicture::onSelectFilePressed(const std::shared_ptr<Foundation::Object>&)
{
    std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
    // Empty bytes mean that no drawing is held, so a picture just taken from the camera or
    // pasteboard is replaced without a question.
    if (m_currentBwdBytes.empty())
        selectFile();
    else
        AskToOverwrite("This will overwrite your image. Do you want to continue?", [weak] {
            if (auto page = weak.lock())
                page->selectFile();
        });
}

// Sorts the chosen file by its extension. A drawing file is read and checked, an SVG is converted,
// and anything else is read as a picture, tried as a drawing and otherwise used plain. Without the
// drawing side the first two types are not added to the panel's list.
void QorPageChoosePicture::selectFile()
{
    auto panel = Foundation::Make<AppKit::OpenPanel>();
    if (!m_model->defaultPath().empty())
        panel->SetDirectoryURL(m_model->defaultPath());
    panel->SetCanChooseFiles(true);
    panel->SetCanChooseDirectories(true);
    panel->SetAllowsMultipleSelection(false);
    auto types = Graphics::Image::ReadableFileTypes();
    if (m_drawings) {
        types.push_back("bwd");
        types.push_back("svg");
    }
    panel->SetAllowedFileTypes(types);
    if (panel->RunModal() != AppKit::kModalResponseOK || panel->URLs().empty())
        return;
    const std::string path = PathOf(panel->URLs().front());
    const std::string extension = LowercaseExtension(path), name = LastPathComponent(path);

    if (m_drawings && extension == "bwd") {
        // When nothing could be read, or the file is empty, the page stays as it is, without an
        // alert.
        auto read = QorReadFileBytes(path, kMaxDrawingFileBytes);
        if (!read || read->empty())
            return;
        auto data = std::move(*read);
        // Reading the drawing is the slow part; the page and the model change on the
        // main queue only, and only for a drawing that could be read.
        std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
        // The task shares ownership of the drawings, so they outlive a page that closes during the
        // check; the page itself is held only weakly.
        Foundation::DispatchAsyncGlobal([weak, drawings = m_drawings, data = std::move(data), name]() mutable {
            if (!drawings->LoadBwdBytes(data))
                return;
            Foundation::DispatchAsyncMain([weak, data = std::move(data), name]() mutable {
                // The name changes only after the drawing was taken over, so name and picture stay
                // together.
                if (auto page = weak.lock(); page && page->loadBwdFileBytes(std::move(data)))
                    page->setImageName(name);
            });
        });
        return;
    }
    if (m_drawings && extension == "svg") {
        // True already when the SVG was accepted: the name is set at once, while the picture
        // follows through the queues.
        if (convertSVGToBWD(path)) {
            setImageName(name);
            return;
        }
        auto alert = Foundation::Make<AppKit::Alert>();
        alert->SetMessageText(ProgramLocalizedString("Cannot read the SVG file"));
        alert->AddButton(ProgramLocalizedString("OK"));
        if (auto window = PageWindow())
            alert->BeginSheetModal(window, [](long) {});
        else
            alert->RunModal();
        return;
    }
    // Read up to pictureFitSide, so that the conversion below is not given a picture already
    // reduced to less than a drawing can hold.
    auto picture = QorReadPictureFile(path, pictureFitSide());
    if (!picture)
        return; // not a picture, or one too large to decode: the model keeps what it had
    // On success loadBwdFileBytes has already set the model's picture and enabled Edit, so only
    // the name is left to do.
    if (convertNSImageToBWD(picture)) {
        setImageName(name);
        return;
    }
    m_model->setOriginalImage(picture);
    m_model->setDefaultPath(std::filesystem::path(path).parent_path().string());
    setImageName(name);
    // With the drawing side the bytes become an empty document, not the picture shown, so Edit is
    // switched off right after.
    resetBwdBytes();
    SetEditEnabled(false);
}

// Conversions

bool QorPageChoosePicture::convertSVGToBWD(const std::string& path)
{
    // False means that the file could not be taken, and selectFile then shows its alert. True
    // means accepted: the check and the display run later on the queues, so a caller must not
    // expect the model's picture to have changed on return.
    if (!m_drawings)
        return false;
    auto bytes = m_drawings->BwdFromSvgFile(path);
    if (!bytes)
        return false;
    if (bytes->empty())
        return true; // a drawing without content: accepted, nothing changes
    std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
    Foundation::DispatchAsyncGlobal([weak, drawings = m_drawings, data = std::move(*bytes)]() mutable {
        if (!drawings->LoadBwdBytes(data))
            return;
        Foundation::DispatchAsyncMain([weak, data = std::move(data)]() mutable {
            if (auto page = weak.lock())
                page->loadBwdFileBytes(std::move(data));
        });
    });
    return true;
}

// Makes at most two attempts. The first gives a final answer or asks for a smaller size; in the
// second case the picture is resampled and tried once more. Another request to shrink carries no
// success value and counts as false, so this cannot loop.
bool QorPageChoosePicture::convertNSImageToBWD(const std::shared_ptr<Image>& picture)
{
    const auto r = convertNSImageToBWDImpl(picture, kMaxDrawingSide);
    if (r.success)
        return *r.success;
    if (!r.shrinkTo)
        return false;
    Gfx::CColourMap32bit bitmap;
    // Taken at full size, because the resampling below does the whole reduction.
    if (!Gfx::NSImageToCM32LimitSize(*picture, bitmap, 0, kKeepSize))
        return false;
    auto smaller = Gfx::CImageEnhance::ResampleBitmap(&bitmap, *r.shrinkTo, false, true);
    auto redrawn = smaller ? PictureOf(*smaller) : nullptr;
    if (!redrawn)
        return false;
    const auto again = convertNSImageToBWDImpl(redrawn, kMaxDrawingSide);
    return again.success.value_or(false);
}

// Answers in one of two ways: success holds the outcome, or only shrinkTo is set and nothing has
// been changed. With maxDim 1000, a picture of 4000 by 2000 takes the second way, while one of 800
// by 600 goes on to the conversion.
QorPageChoosePicture::ConversionResult QorPageChoosePicture::convertNSImageToBWDImpl(const std::shared_ptr<Image>& picture,
                                                                                     int32_t maxDim)
{
    ConversionResult failure;
    failure.success = false;
    if (!m_drawings || !picture)
        return failure;
    const auto* rep = picture->BestRepresentation();
    if (!rep || rep->PixelsWide() <= 0 || rep->PixelsHigh() <= 0)
        return failure;
    // The pixels of the best representation count here, not the picture's Size, which need not be
    // in pixels.
    const int32_t w = rep->PixelsWide(), h = rep->PixelsHigh();
    if (w > maxDim || h > maxDim) {
        const auto fit = QorSoftware::Maths::FitRectInsideRect({0, 0, w, h}, {0, 0, maxDim, maxDim});
        ConversionResult shrink;
        shrink.shrinkTo = SizeI{fit.right - fit.left, fit.bottom - fit.top};
        return shrink;
    }
    Gfx::CColourMap32bit bitmap;
    // For 800 by 600 the limit is 800, which the longer side just meets, so the picture is not
    // reduced.
    if (!Gfx::NSImageToCM32LimitSize(*picture, bitmap, 0, std::max(w, h)))
        return failure;
    // Goes through a fresh picture to get a bitmap representation that can be encoded as PNG,
    // whatever kind the original held.
    auto pixels = PictureOf(bitmap);
    const auto reps = pixels ? pixels->Representations() : std::vector<std::shared_ptr<Graphics::ImageRep>>{};
    auto bitmapRep = reps.empty() ? nullptr : std::dynamic_pointer_cast<Graphics::BitmapImageRep>(reps.front());
    if (!bitmapRep)
        return failure;
    const auto png = bitmapRep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    if (png.empty())
        return failure;
    auto bwd = m_drawings->BwdFromPng(png, bitmap.GetSize());
    if (bwd.empty())
        return failure;
    ConversionResult success;
    // May still hold false, when the finished drawing could not be shown. That it is set at all
    // tells the caller that no shrinking is wanted.
    success.success = loadBwdFileBytes(std::move(bwd));
    return success;
}

// Drawings

bool QorPageChoosePicture::loadBwdFileBytes(Bytes data)
{
    if (data.empty())
        return false;
    // Off the main thread the work is queued and true is answered at once, so the result then says
    // only that the data was passed on.
    if (!Foundation::IsMainThread()) {
        std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
        Foundation::DispatchAsyncMain([weak, data = std::move(data)]() mutable {
            if (auto page = weak.lock())
                page->loadBwdFileBytes(std::move(data));
        });
        return true;
    }
    // The rendering call reports nothing, so success is read from the model. A rendered drawing is
    // a new picture object, and holding the old one here keeps its address from being reused. The
    // comparison needs a model that keeps the pointer it is given.
    const auto shown = m_model->originalImage();
    setImageFromBwdFileBytes(data);
    // A drawing that could not be shown leaves the page as it was.
    if (m_model->originalImage() == shown)
        return false;
    // Stored only after the check, so the bytes that Edit opens belong to the picture shown.
    m_currentBwdBytes = std::move(data);
    SetEditEnabled(true);
    return true;
}

// Renders a document and puts the result into the preview and the model. Each failure returns
// before either is touched, which is what lets loadBwdFileBytes detect it.
void QorPageChoosePicture::setImageFromBwdFileBytes(Bytes bytes)
{
    if (!Foundation::IsMainThread()) {
        std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
        Foundation::DispatchAsyncMain([weak, bytes = std::move(bytes)]() mutable {
            if (auto page = weak.lock())
                page->setImageFromBwdFileBytes(std::move(bytes));
        });
        return;
    }
    if (!m_drawings)
        return;
    // Without a preview the drawing is rendered for a square of 1000. With one, its bounds are
    // rounded to whole numbers, so 360 by 324 gives just that canvas.
    SizeI canvas{kNewDrawingSide, kNewDrawingSide};
    if (auto preview = ctrlPreview.lock()) {
        const auto bounds = preview->Bounds().size;
        canvas = {int32_t(std::round(bounds.width)), int32_t(std::round(bounds.height))};
    }
    auto bitmap = m_drawings->BwdToPicture(bytes, canvas, kRenderedSide);
    if (!bitmap)
        return;
    // Leaves no half-transparent pixels: each ends fully opaque or fully transparent, with 127 as
    // the threshold. Without a result the rendered bitmap is used as it is.
    if (auto twoLevel = Gfx::CreateBitmapWithPixelsFullyOpaqueOrFullyTransparent(*bitmap, 127))
        bitmap = std::move(twoLevel);
    auto picture = PictureOf(*bitmap);
    if (!picture)
        return;
    // Set here as well, because a model change leads to reloadImage only while the page is active
    // and observing.
    if (auto preview = ctrlPreview.lock())
        preview->setPhotoInput(picture);
    m_model->setOriginalImage(picture);
}

// Puts an empty document of 1000 by 1000 in place of the current one. Without the drawing side the
// bytes are empty, and editBwdInBrushwise refuses those.
void QorPageChoosePicture::resetBwdBytes()
{
    m_hoopSize = SizeI{kNewDrawingSide, kNewDrawingSide};
    m_currentBwdBytes = m_drawings ? m_drawings->EmptyBwd(*m_hoopSize) : Bytes{};
}

void QorPageChoosePicture::onCreateNewPicture(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_canLaunchBrushwise)
        return;
    std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
    // May run only after the sheet's answer, when the page could be gone, so the weak pointer is
    // locked inside.
    const auto steps = [weak] {
        auto page = weak.lock();
        if (!page)
            return;
        if (auto preview = page->ctrlPreview.lock())
            preview->setPhotoInput(emptyImage());
        page->setImageName("");
        // Has to come before the edit, which opens the bytes made here.
        page->resetBwdBytes();
        page->editBwdInBrushwise(page->m_currentBwdBytes);
    };
    // The question depends on the name: when it is empty, the steps run straight away.
    if (m_imageName.empty())
        steps();
    else
        AskToOverwrite("This will overwrite your current image. Do you want to continue?", steps);
}

void QorPageChoosePicture::onEditPicture(const std::shared_ptr<Foundation::Object>&) { editBwdInBrushwise(m_currentBwdBytes); }

void QorPageChoosePicture::editBwdInBrushwise(const Bytes& bytes)
{
    // One session at a time: m_editing stays true from a successful start until onEnd. Empty bytes
    // are refused because there is no document to open.
    if (!m_canLaunchBrushwise || m_editing || bytes.empty())
        return;
    std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
    const auto onChange = [weak](Bytes changed, uint32_t) {
        // An empty change is dropped, which leaves the last good document in place.
        if (changed.empty())
            return;
        // Changes may arrive on another thread, so the page is locked and touched only after the
        // move to the main queue.
        Foundation::DispatchAsyncMain([weak, changed = std::move(changed)]() mutable {
            auto page = weak.lock();
            if (!page)
                return;
            // Stored before rendering, so Edit can reopen the latest document even when no picture
            // could be made of it.
            page->m_currentBwdBytes = changed;
            page->setImageFromBwdFileBytes(std::move(changed));
            page->SetEditEnabled(true);
            page->setImageName("");
        });
    };
    const auto onEnd = [weak] {
        if (auto page = weak.lock())
            page->m_editing = false;
    };
    // Stays false when nothing was started, so a failed start does not block the next try. onEnd
    // has to come after this assignment, as the interface promises with the main queue; otherwise
    // the true stored here would refuse later edits.
    m_editing = m_drawings->StartEditSession(bytes, PageWindow(), "DigitizingEditBackground", onChange, onEnd);
}

// Camera, pasteboard and devices

void QorPageChoosePicture::takePlainPicture(const std::shared_ptr<Image>& picture, const std::string& name)
{
    // Null or a picture without width changes nothing, so the callbacks can pass on what they
    // receive.
    if (!HasWidth(picture))
        return;
    // On an active page with an observable model this also refreshes the preview and the Continue
    // button through reloadImage.
    m_model->setOriginalImage(picture);
    setImageName(name);
    // Not a drawing: Edit must not open the drawing shown before.
    m_currentBwdBytes.clear();
    SetEditEnabled(false);
}

void QorPageChoosePicture::clickCamera(const std::shared_ptr<Foundation::Object>&)
{
    std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
    // The panel's picture goes to takePlainPicture without a conversion, so it cannot be opened
    // with Edit.
    QorRunPictureOpenPanel(
        PageWindow(),
        [weak](std::shared_ptr<Image> picture) {
            if (auto page = weak.lock())
                page->takePlainPicture(picture, ProgramLocalizedString("Image from Camera."));
        },
        pictureFitSide());
}

void QorPageChoosePicture::clickCameraPu(const std::shared_ptr<Foundation::Object>& sender) { clickCamera(sender); }

bool QorPageChoosePicture::pasteboardHasImage() { return QorPasteboardHasPicture(); }

// Only Paste depends on the pasteboard's state; other items, and a null one, are allowed.
bool QorPageChoosePicture::validateMenuItem(const std::shared_ptr<AppKit::MenuItem>& item) const
{
    if (item && item->Action() == Foundation::Sel("clickPaste:"))
        return pasteboardHasImage();
    return true;
}

void QorPageChoosePicture::clickPaste(const std::shared_ptr<Foundation::Object>&)
{
    auto picture = QorReadPasteboardPicture();
    if (!picture)
        return; // none, or data of a picture type that does not decode
    // Text on the pasteboard beside the picture becomes its name; otherwise the localized wording
    // is used.
    const auto text = AppKit::Pasteboard::General().StringForType();
    takePlainPicture(picture, text && !text->empty() ? *text : ProgramLocalizedString("Image from Pasteboard."));
}

void QorPageChoosePicture::importPicture(const std::shared_ptr<Foundation::Object>&)
{
    // An importer set on the page takes the place of the image capture; both ways end in
    // importImage.
    if (m_importer) {
        std::weak_ptr<QorPageChoosePicture> weak = std::static_pointer_cast<QorPageChoosePicture>(shared_from_this());
        m_importer(PageWindow(), [weak](std::shared_ptr<Image> picture) {
            if (auto page = weak.lock())
                page->importImage(picture);
        });
        return;
    }
    if (!m_imageCapture)
        m_imageCapture = Foundation::Make<QorImageCapture>();
    // The result returns by name through the importImage: entry in Describe, which unwraps the
    // picture.
    m_imageCapture->getImageWithCompletion(Foundation::Sel("importImage:"), shared_from_this());
}

void QorPageChoosePicture::importImage(const std::shared_ptr<Image>& picture)
{
    if (!HasWidth(picture))
        return;
    // Tried as a drawing first, unlike camera and pasteboard pictures, so an imported picture can
    // be opened with Edit when the conversion works.
    if (convertNSImageToBWD(picture)) {
        setImageName(ProgramLocalizedString("Imported Image"));
        return;
    }
    // Without the drawing side the picture is still used, as a plain picture.
    takePlainPicture(picture, ProgramLocalizedString("Imported Image"));
}
