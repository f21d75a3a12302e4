/*
 * Runs the assistant window that makes a background from a picture or picks an existing one, and
 * keeps the chosen identifier and path for the caller. m_status names the page on show: the Next
 * and Back buttons work out a new status, and showStatusPage then brings the window in line with
 * it. The picture is handed on at that moment, from the picture page through a rotate-crop page
 * and the size page to the name page, where saveNewBackground writes it. Objects must come from
 * init or initInMode, because the pages are made there and not in the constructor.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BackgroundImageController.h"

#include "Fundamentals/TextEncodings.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Graphics/QorResources/QorBackgroundEnumerator.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Assistants/PageContainer/PageContainer.h"
#include "SkeinhubUI1/Assistants/PageContainer/ViewControllerChoosePicture.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerBackgroundOption.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerLoadBackground.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetName.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetSize.h"

#include <algorithm>
#include <cctype>

using namespace QorPlatform;
using QorSoftware::CQorBackgroundEnumerator;
using QorSoftware::Localization::ProgramLocalizedString;
using QorAssistantCommon::kBarButtonWidth;
using QorAssistantCommon::kButtonBarHeight;

namespace {

constexpr double kWidth = 660, kHeight = 520, kMargin = 20, kTitleHeight = 22, kGap = 10;
// The largest side a saved background may have.
constexpr int32_t kMaxSavedSide = 1048576;

// Builds the window in code. The names given to Connect and the action strings have to match those
// in Describe, or the outlets stay empty and the buttons do nothing.
void BuildBgWinController(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight),
                                           AppKit::kTitledWindowMask | AppKit::kClosableWindowMask);
    auto content = window->ContentView();
    // Positions count from the bottom edge: 520 - 20 - 22 puts the title at 478, a margin below
    // the top.
    auto title = ctx.Make<AppKit::TextField>(Foundation::MakeRect(kMargin, kHeight - kMargin - kTitleHeight, kWidth - 2 * kMargin, kTitleHeight));
    title->SetEditable(false);
    title->SetSelectable(false);
    title->SetBezeled(false);
    title->SetDrawsBackground(false);
    title->SetIdentifier("mTfTitle");
    content->AddSubview(title);
    ctx.Connect("mTfTitle", title);

    // The box fills the space between the button bar and the title. It starts empty, and
    // showStatusPage puts the view of the current page into it.
    auto box = ctx.Make<AppKit::Box>(Foundation::MakeRect(kMargin, kButtonBarHeight, kWidth - 2 * kMargin,
                                                          kHeight - kButtonBarHeight - kMargin - kTitleHeight - 8));
    box->SetIdentifier("mBox");
    box->SetBorder(false);
    box->SetTitlePosition(AppKit::TitlePosition::NoTitle);
    content->AddSubview(box);
    ctx.Connect("mBox", box);

    content->AddSubview(QorAssistantCommon::HelpButton(ctx, kMargin));
    auto save = QorAssistantCommon::BarButton(ctx, "savePicture", "Save Picture...", "savePicture:", kMargin + 28 + kGap);
    save->SetFrameSize({130, 28});
    // The button has a hidden state while the controller offers a visible one, so the binding
    // negates the value.
    AppKit::BindingOptions negate;
    negate.transformerName = Foundation::kNegateBooleanTransformerName;
    ctx.Bind(save, "hidden", ctx.Owner(), "savePictureIsVisible", negate);
    content->AddSubview(save);

    // The three buttons are placed from the right edge leftwards, each one button width and one
    // gap further: Continue, Go Back, Quit.
    const double right = kWidth - kMargin;
    content->AddSubview(QorAssistantCommon::BarButton(ctx, "mBnNext", "Continue", "clickNext:", right - kBarButtonWidth));
    content->AddSubview(QorAssistantCommon::BarButton(ctx, "mBnBack", "Go Back", "clickBack:", right - 2 * kBarButtonWidth - kGap));
    content->AddSubview(QorAssistantCommon::BarButton(ctx, "mBnQuit", "Quit", "clickQuit:", right - 3 * kBarButtonWidth - 2 * kGap));
    ctx.Connect("window", window);
}

void RegisterLayout()
{
    static std::once_flag once;
    // Each controller's constructor comes through here, but the layout is added to the shared list
    // once.
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{BackgroundImageController::kNibName, BuildBgWinController}}); });
}

// The enumerator's folder kind of an assistant kind.
std::optional<CQorBackgroundEnumerator::KnownFolders> EnumeratorKind(uint32_t type)
{
    // A kind without a known folder gives no value, and saveNewBackground then refuses to save.
    const auto folder = ViewControllerLoadBackground::KnownFolderForType(type);
    if (!folder)
        return std::nullopt;
    return CQorBackgroundEnumerator::KnownFolders(*folder);
}

} // namespace

// Pages in the order they join the container; the order decides which pages a change resets.
struct BackgroundImageController::PageInfo {
    int status;
    // The key identifies the page in the container, where ResetPagesAfter uses it, and becomes the
    // help button's identifier.
    const char* key;
    // A function and not a string: the table is built once, but the title is asked for each time
    // it is shown.
    std::string (*title)();
};

const std::vector<BackgroundImageController::PageInfo>& BackgroundImageController::Pages()
{
    // The order here is not the order of walking. The fabric rotate-crop page stands last,
    // although nextStatus leads from it to the size page.
    static const std::vector<PageInfo> pages = {
        {kChooseBackground, kKeyChooseBackground, QorUIFramework_PageTitleBgChoose},
        {kLoadBackground, kKeyLoadBackground, QorUIFramework_PageTitleBgLoad},
        {kChoosePicture, kKeyChoosePicture, QorUIFramework_PageTitleChoosePicture},
        {kRotateCrop, kKeyRotateCrop, QorUIFramework_PageTitleRotateCrop},
        {kSetSize, kKeySetSize, QorUIFramework_PageTitleSetSize},
        {kSetName, kKeySetName, QorUIFramework_PageTitleBgSetName},
        {kRotateCropFabric, kKeyRotateCropFabric, QorUIFramework_PageTitleRotateCrop},
    };
    return pages;
}

void BackgroundImageController::Describe(Foundation::ClassBuilder<BackgroundImageController>& c)
{
    using C = BackgroundImageController;
    // The property names are used as strings elsewhere: savePictureIsVisible by the layout's
    // binding and by SetObserved, the two results by DidChangeValueForKey. A name changed here has
    // to change there too. The first has no setter, so bindings can only read it.
    c.Property("savePictureIsVisible", &C::savePictureIsVisible)
        .Property("selectedUUID", &C::selectedUUID, &C::setSelectedUUID)
        .Property("selectedQorResPath", &C::selectedQorResPath, &C::setSelectedQorResPath)
        .Outlet("mBox", &C::mBox)
        .Outlet("mTfTitle", &C::mTfTitle)
        .Outlet("mBnNext", &C::mBnNext)
        .Outlet("mBnBack", &C::mBnBack)
        .Outlet("mBnQuit", &C::mBnQuit)
        .Outlet("helpBtn", &C::helpButton)
        .Action("clickNext:", &C::clickNext)
        .Action("clickBack:", &C::clickBack)
        .Action("clickQuit:", &C::clickQuit)
        .Action("savePicture:", &C::savePicture);
}

void BackgroundImageController::initialize()
{
    // The platform has no services menu to register with: the types are kept for its
    // requests, and the controller answers them itself.
    static std::once_flag once;
    std::call_once(once, [] { BARotateCropController::initialize(); });
}

const std::vector<std::string>& BackgroundImageController::servicesSendTypes()
{
    static const std::vector<std::string> types{AppKit::kPasteboardTypeTIFF};
    return types;
}

const std::vector<std::string>& BackgroundImageController::servicesReturnTypes() { return servicesSendTypes(); }

BackgroundImageController::BackgroundImageController() : WindowController(kNibName)
{
    // This runs after the base class has received the nib name, so the layout is there by the time
    // the window is loaded but not yet during the base constructor.
    RegisterLayout();
    initialize();
}

BackgroundImageController::~BackgroundImageController()
{
    // Stops both notifications before the members they lead to are destroyed. In a controller
    // whose window was not loaded, no observer was ever added.
    m_imageSourceObservation.Cancel();
    m_designSizeObservation.Cancel();
}

std::shared_ptr<BackgroundImageController> BackgroundImageController::init() { return initInMode(0); }

// Mode 0 starts with the choice of a background, mode 1 with choosing a picture, and mode 2 on the
// name page with a picture given to setImportedImage.
std::shared_ptr<BackgroundImageController> BackgroundImageController::initInMode(int mode)
{
    auto self = Foundation::Make<BackgroundImageController>();
    self->m_mode = mode;
    // The pages need a shared pointer to the controller, which does not exist while its
    // constructor runs, so they are made here. The lines below already use them.
    self->MakePages();
    // These modes skip the option page, so its answers are filled in for the user. New from
    // picture with kind 3 is what sends nextStatus to the fabric rotate-crop page.
    if (mode == 1 || mode == 2) {
        self->m_vcOption->setLoadOption(ViewControllerBackgroundOption::kNewFromPicture);
        self->m_vcOption->setBackgroundType(3);
    }
    self->m_status = mode == 1 ? kChoosePicture : mode == 2 ? kSetName : kChooseBackground;
    if (mode == 2)
        self->m_vcOption->setBackgroundType(3);
    return self;
}

void BackgroundImageController::MakePages()
{
    auto self = std::static_pointer_cast<BackgroundImageController>(shared_from_this());
    m_pages = Foundation::Make<PageContainer>();
    m_vcOption = ViewControllerBackgroundOption::init(self);
    m_vcLoad = ViewControllerLoadBackground::init(self);
    m_vcChoosePicture = Foundation::Make<ViewControllerChoosePicture>();
    m_vcChoosePicture->init(self, false, false);
    m_vcRotateCrop = BARotateCropController::init(self);
    m_vcSetSize = ViewControllerSetSize::init(self);
    m_vcSetName = ViewControllerSetName::init(self);
    // A second object of the same class, so the fabric path keeps its own picture, angle and
    // selection, apart from those of the plain path.
    m_vcRotateCropFabric = BARotateCropController::init(self);
    m_vcRotateCropFabric->setIsFabricMode(true);
    // The controller owns the size page and the page owns this handler. A strong pointer in it
    // would close a circle, and neither would be freed.
    std::weak_ptr<BackgroundImageController> weak = self;
    m_vcSetSize->setMeasureChangedHandler([weak] {
        if (auto controller = weak.lock())
            controller->UpdateSetSizeNext();
    });
    // All pages have to exist by now: PageForStatus returns the members set above, and its result
    // is used without a test for null.
    for (const auto& info : Pages()) {
        const auto page = PageForStatus(info.status);
        page->setKeyString(info.key);
        page->setPageTitle(info.title());
        m_pages->addPage(page);
    }
}

// Maps a status to its page for filling the container. showStatusPage has its own switch, so a new
// page has to be entered in both, and in the table of Pages.
std::shared_ptr<AssistantPageController> BackgroundImageController::PageForStatus(int status) const
{
    switch (status) {
    case kChooseBackground: return m_vcOption;
    case kChoosePicture: return m_vcChoosePicture;
    case kRotateCrop: return m_vcRotateCrop;
    case kSetSize: return m_vcSetSize;
    case kSetName: return m_vcSetName;
    case kLoadBackground: return m_vcLoad;
    case kRotateCropFabric: return m_vcRotateCropFabric;
    default: return nullptr;
    }
}

void BackgroundImageController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // Mode 2 starts on the name page, and the steps before it were not gone through.
    // showStatusPage changes the button's title but not whether it is enabled, so this lasts.
    if (m_mode == 2)
        if (auto back = mBnBack.lock())
            back->SetEnabled(false);
    // The observers hold the controller weakly, so waiting for notifications does not keep a
    // closed assistant alive.
    std::weak_ptr<BackgroundImageController> weak = std::static_pointer_cast<BackgroundImageController>(shared_from_this());
    auto forward = [weak](const Foundation::Notification& note) {
        if (auto self = weak.lock())
            self->hasNotification(note);
    };
    auto& centre = Foundation::NotificationCenter::Default();
    m_imageSourceObservation = centre.AddObserver(ViewControllerChoosePicture::kImageSourceChangedNotification, nullptr, forward);
    m_designSizeObservation = centre.AddObserver(kDesignSizeChangedNotification, nullptr, forward);
    // Comes last because it fills the title, the box and the buttons, which are connected only
    // once the window is loaded.
    showStatusPage();
}

// ---- results -------------------------------------------------------------------------

std::string BackgroundImageController::selectedUUID() const
{
    // The string is copied while the lock is held, so a reader does not see it half replaced by
    // the setter.
    std::lock_guard lock(m_resultLock);
    return m_selectedUUID;
}

void BackgroundImageController::setSelectedUUID(std::string uuid)
{
    {
        // The inner block releases the lock before observers are told. An observer that reads the
        // value back takes the same lock in selectedUUID.
        std::lock_guard lock(m_resultLock);
        m_selectedUUID = std::move(uuid);
    }
    DidChangeValueForKey("selectedUUID");
}

std::string BackgroundImageController::selectedQorResPath() const
{
    std::lock_guard lock(m_resultLock);
    return m_selectedQorResPath;
}

void BackgroundImageController::setSelectedQorResPath(std::string path)
{
    {
        std::lock_guard lock(m_resultLock);
        m_selectedQorResPath = std::move(path);
    }
    DidChangeValueForKey("selectedQorResPath");
}

// ---- the imported fabric ---------------------------------------------------------------

bool BackgroundImageController::IsWellFormedUUID(const std::string& uuid)
{
    // The cast is needed because isxdigit is undefined for negative values, which a plain char can
    // have for bytes above 127.
    const auto hex = [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; };
    // Two forms pass: 32 hex digits in a row, or 36 characters grouped 8-4-4-4-12 with dashes at
    // indexes 8, 13, 18 and 23. A form in braces has 38 characters and fails.
    if (uuid.size() == 32)
        return std::all_of(uuid.begin(), uuid.end(), hex);
    if (uuid.size() != 36)
        return false;
    for (size_t i = 0; i < uuid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? uuid[i] != '-' : !hex(uuid[i]))
            return false;
    }
    return true;
}

std::optional<float> BackgroundImageController::ResolutionOfPicture(const Image& image)
{
    if (image.Representations().empty())
        return std::nullopt;
    // Only the first representation is looked at. One that is not a bitmap has no pixel count, so
    // there is no resolution to report.
    const auto* bitmap = dynamic_cast<const Graphics::BitmapImageRep*>(image.Representations().front().get());
    if (!bitmap)
        return std::nullopt;
    // The image size is in points, 72 to the inch. A bitmap 600 pixels wide shown at 144 points is
    // 2 inches wide, which gives 300 pixels per inch.
    const float widthInches = float(image.Size().width / 72.0);
    return float(bitmap->PixelsWide()) / widthInches;
}

// Supplies what mode 2 skips: the picture goes straight to the size page, from where
// showStatusPage passes it to the name page. The identifier is kept as given and checked when
// saving.
void BackgroundImageController::setImportedImage(const std::shared_ptr<Image>& image, const std::string& uuid)
{
    m_vcSetSize->setImageInput(image);
    m_importedUUID = uuid;
    // When the resolution can't be told, none is passed on to the size page.
    if (const auto dpi = image ? ResolutionOfPicture(*image) : std::nullopt)
        m_vcSetSize->setImageDPI(*dpi);
}

// ---- showing a page ----------------------------------------------------------------------

void BackgroundImageController::SetNextEnabled(bool on)
{
    if (auto next = mBnNext.lock())
        next->SetEnabled(on);
}

void BackgroundImageController::UpdateSetSizeNext()
{
    // The size page reports changes whichever page is on show, so without this test it could
    // switch the Next button of another page.
    if (m_status == kSetSize)
        SetNextEnabled(m_vcSetSize->hasUsableResolution());
}

// Brings the window in line with m_status, and can be called again for the same status. The first
// switch hands data from earlier pages to the one about to be shown; the rest sets titles, buttons
// and the view. A status without a page returns before the view changes.
void BackgroundImageController::showStatusPage()
{
    m_titleNext = QorUIFramework_BnTextNext();
    m_titleBack = QorUIFramework_BnTextBack();
    std::shared_ptr<AssistantPageController> page;
    const uint32_t kind = m_vcOption->backgroundType();
    switch (m_status) {
    case kChooseBackground:
        page = m_vcOption;
        m_titleBack = ProgramLocalizedString("Quit");
        SetNextEnabled(true);
        break;
    case kChoosePicture:
        page = m_vcChoosePicture;
        // In these modes the assistant does not go back past this page. The title has to agree
        // with clickBack, which closes the window under the same condition.
        if (m_mode == 1 || m_mode == 2)
            m_titleBack = ProgramLocalizedString("Quit");
        break;
    case kRotateCrop:
    case kRotateCropFabric: {
        // Both statuses share the code and differ in the page object. setNewImage itself ignores
        // the picture it was given last, so coming back with the same picture keeps the rotation
        // and the crop.
        const auto& rotateCrop = m_status == kRotateCrop ? m_vcRotateCrop : m_vcRotateCropFabric;
        const auto picture = m_vcChoosePicture->getCurrentImage();
        if (picture != rotateCrop->inputImage())
            rotateCrop->setNewImage(picture);
        page = rotateCrop;
        break;
    }
    case kSetSize: {
        // Takes the result from the rotate-crop page the user came through. Kind 3 means the
        // fabric page, the same choice nextStatus makes for a new picture.
        const auto modified = (kind == 3 ? m_vcRotateCropFabric : m_vcRotateCrop)->modifiedImage();
        // Handed over only when it differs, so going back and forth with an unchanged result does
        // not set it on the size page again.
        if (modified != m_vcSetSize->imageInput())
            m_vcSetSize->setNewImage(modified);
        page = m_vcSetSize;
        break;
    }
    case kSetName:
        // In mode 2 the resolution was set by setImportedImage and not worked out on the size
        // page, so it is left as it is.
        if (m_mode != 2)
            m_vcSetSize->calculateDpi();
        if (m_vcSetSize->imageInput() != m_vcSetName->imageInput())
            m_vcSetName->setNewImage(m_vcSetSize->imageInput());
        m_vcSetName->setBackgroundType(kind);
        m_titleNext = ProgramLocalizedString("Done");
        page = m_vcSetName;
        break;
    case kLoadBackground:
        m_vcLoad->setBackgroundType(kind);
        // The earlier selection is handed over before the page is activated at the end, so the
        // page knows it by then.
        m_vcLoad->setBackgroundUUID(selectedUUID());
        m_titleNext = ProgramLocalizedString("Done");
        page = m_vcLoad;
        break;
    default: break;
    }
    const auto& pages = Pages();
    const auto info = std::find_if(pages.begin(), pages.end(), [&](const PageInfo& p) { return p.status == m_status; });
    if (auto help = helpButton.lock(); help && info != pages.end())
        help->SetIdentifier(info->key);
    // Goes through SetObserved so that the binding hears of the change and shows or hides the save
    // button. It is visible on the fabric rotate-crop page alone.
    Foundation::SetObserved(*this, "savePictureIsVisible", m_savePictureIsVisible, m_status == kRotateCropFabric);
    if (auto next = mBnNext.lock())
        next->SetTitle(m_titleNext);
    if (auto back = mBnBack.lock())
        back->SetTitle(m_titleBack);
    if (!page)
        return;

    m_currentPage = page;
    auto window = GetWindow();
    // Making the window itself first responder ends editing in a field of the old page before its
    // view is taken out. A refusal only beeps here, while clickNext stops on one.
    if (window && !window->MakeFirstResponder(window))
        AppKit::Application::Shared()->Beep();
    if (auto box = mBox.lock()) {
        box->SetHidden(false);
        box->SetContentView(page->GetView());
    }
    if (auto title = mTfTitle.lock(); title && info != pages.end())
        title->SetStringValue(QorUIFramework_BgTitle() + info->title());
    // Hidden exactly where the Back button already carries the title Quit, so the window does not
    // offer the same thing twice.
    if (auto quit = mBnQuit.lock())
        quit->SetHidden(m_status == kChooseBackground || (m_status == kChoosePicture && (m_mode == 1 || m_mode == 2)));
    if (m_status == kChoosePicture)
        SetNextEnabled(m_vcChoosePicture->getCurrentImage() != nullptr);
    // Judged by the stored selection. While that is incomplete, hasNotification enables the button
    // once the page itself has both an identifier and a path.
    if (m_status == kLoadBackground)
        SetNextEnabled(!selectedUUID().empty() && !selectedQorResPath().empty());
    // The resolution must come out between 1 and 10,000 pixels per inch before moving on.
    if (m_status == kSetSize)
        SetNextEnabled(m_vcSetSize->hasUsableResolution());
    if (m_status == kChooseBackground || m_status == kRotateCrop || m_status == kRotateCropFabric || m_status == kSetName)
        SetNextEnabled(true);
    // Called last, when the page's view is in the box and the buttons are set, so what the page
    // does on activation is not overwritten here.
    page->activated();
}

// ---- moving --------------------------------------------------------------------------------

int BackgroundImageController::nextStatus() const
{
    // Kind 3 from a new picture takes the fabric path: choose picture, fabric rotate-crop, size,
    // name. Other kinds go through the plain rotate-crop page. previousStatus uses the same test
    // to walk back.
    const bool newFabric = m_vcOption->loadOption() == ViewControllerBackgroundOption::kNewFromPicture &&
                           m_vcOption->backgroundType() == 3;
    switch (m_status) {
    case kRotateCropFabric: return kSetSize;
    case kChoosePicture: return newFabric ? kRotateCropFabric : kRotateCrop;
    case kChooseBackground:
        return m_vcOption->loadOption() == ViewControllerBackgroundOption::kLoadExisting ? kLoadBackground : kChoosePicture;
    case kRotateCrop: return kSetSize;
    case kSetSize: return kSetName;
    // Covers the name and load pages. clickNext closes the window on both before it asks for a
    // next status.
    default: return kSetName;
    }
}

int BackgroundImageController::previousStatus() const
{
    const bool newFabric = m_vcOption->loadOption() == ViewControllerBackgroundOption::kNewFromPicture &&
                           m_vcOption->backgroundType() == 3;
    switch (m_status) {
    // In modes 1 and 2 this is the first page and stays where it is. clickBack closes the window
    // before it would ask.
    case kChoosePicture: return m_mode == 0 ? kChooseBackground : kChoosePicture;
    case kRotateCrop: return kChoosePicture;
    case kSetSize: return newFabric ? kRotateCropFabric : kRotateCrop;
    case kSetName: return kSetSize;
    case kLoadBackground: return kChooseBackground;
    case kRotateCropFabric: return kChoosePicture;
    default: return kChooseBackground;
    }
}

void BackgroundImageController::EndWithCode(long code)
{
    // Ends the window whether it runs as a sheet or on its own. Code 1 means the two selected
    // values are valid results, 0 that nothing was chosen or saved.
    AppKit::EndSheetOrOrderOut(GetWindow(), code);
}

void BackgroundImageController::clickNext(const Sender&)
{
    auto window = GetWindow();
    // Moving the focus to the button makes a text field finish its editing first. If the field
    // refuses its contents, the assistant stays on the page.
    if (window && !window->MakeFirstResponder(mBnNext.lock()))
        return;
    if (m_status == kLoadBackground) {
        // Both values are stored before the window ends, so the caller finds them when it receives
        // the code.
        setSelectedUUID(m_vcLoad->backgroundUUID());
        setSelectedQorResPath(m_vcLoad->backgroundQorResPath());
        EndWithCode(1);
        return;
    }
    if (m_status == kSetName) {
        // The outcome is kept because the size page is released before the window ends, and saving
        // still reads the resolution from it.
        const bool saved = saveNewBackground();
        m_vcSetSize->uninitialize();
        EndWithCode(saved ? 1 : 0);
        return;
    }
    // Tested again although the button is disabled for an unusable resolution: finishing the edit
    // above can change the value after the click.
    if (m_status == kSetSize && !m_vcSetSize->hasUsableResolution()) {
        AppKit::Application::Shared()->Beep();
        return;
    }
    m_status = nextStatus();
    showStatusPage();
}

void BackgroundImageController::clickBack(const Sender&)
{
    // On the first page of each walk Back means Quit, so the window closes with 0 and m_status is
    // left alone.
    if (m_status == kChooseBackground || (m_status == kChoosePicture && (m_mode == 1 || m_mode == 2))) {
        m_vcSetSize->uninitialize();
        EndWithCode(0);
        return;
    }
    m_status = previousStatus();
    showStatusPage();
}

void BackgroundImageController::clickQuit(const Sender&)
{
    // Lets go of the name page's picture. The selected identifier and path are not touched, so the
    // caller has to go by the code 0.
    m_vcSetName->setImageInput(nullptr);
    m_vcSetSize->uninitialize();
    EndWithCode(0);
}

void BackgroundImageController::savePicture(const Sender& sender)
{
    if (const auto page = currentPage())
        page->savePicture(sender);
}

// ---- notifications and services -------------------------------------------------------------

void BackgroundImageController::ResetPagesAfter(const std::string& key)
{
    m_pages->resetAllPagesByKeyString(key);
}

// Reacts by the page on show, since both notifications can also arrive while another page is up;
// in that case nothing happens.
void BackgroundImageController::hasNotification(const Foundation::Notification& note)
{
    if (note.name == ViewControllerChoosePicture::kImageSourceChangedNotification) {
        if (m_status == kLoadBackground) {
            // This only enables the button. An incomplete choice leaves it as showStatusPage set
            // it.
            if (!m_vcLoad->backgroundUUID().empty() && !m_vcLoad->backgroundQorResPath().empty())
                SetNextEnabled(true);
        } else if (m_status == kChoosePicture) {
            // The later pages work from the previous picture, so they are reset before the new one
            // is judged.
            ResetPagesAfter(kKeyChoosePicture);
            const auto& input = m_vcChoosePicture->imageInput();
            // A picture without width has nothing to crop or save, so it does not allow moving on.
            SetNextEnabled(input && input->Size().width > 0);
        }
    } else if (note.name == kDesignSizeChangedNotification && m_status == kSetSize) {
        ResetPagesAfter(kKeySetSize);
    }
}

std::shared_ptr<Foundation::Object> BackgroundImageController::validRequestorForSendType(const std::string&,
                                                                                        const std::string& returnType)
{
    // Only the type to be received is considered: the controller offers itself when the service
    // would return a TIFF picture.
    if (returnType == AppKit::kPasteboardTypeTIFF)
        return shared_from_this();
    return nullptr;
}

bool BackgroundImageController::readSelectionFromPasteboard(AppKit::Pasteboard& pasteboard)
{
    const auto types = pasteboard.Types();
    if (std::find(types.begin(), types.end(), AppKit::kPasteboardTypeTIFF) == types.end())
        return false;
    // A picture is taken in only while the picture page is shown, so a service can't replace it in
    // the middle of a later step.
    if (m_status == kChoosePicture) {
        const auto data = pasteboard.DataForType(AppKit::kPasteboardTypeTIFF);
        // Missing or empty data is not given to the decoder, and a null picture is dropped by the
        // next test.
        auto picture = data && !data->empty() ? Graphics::Image::WithData(data->data(), data->size()) : nullptr;
        if (picture && picture->Size().width > 0)
            m_vcChoosePicture->setNewImage(picture);
    }
    return true;
}

// ---- saving ------------------------------------------------------------------------------------

bool BackgroundImageController::saveNewBackground()
{
    // Everything is checked before SaveBackground is called. Each failure returns false with the
    // selected values unchanged, and clickNext then closes the window with code 0.
    const auto picture = m_vcSetName->imageInput();
    const auto folder = m_vcSetName->getSelectedCategoryPath();
    if (!picture || !folder)
        return false;
    QorSoftware::Graphics::CColourMap32bit bitmap;
    // The limits are 0 and 1048576, so there is no minimum side here, unlike for the rotate-crop
    // page's copy.
    if (!QorSoftware::Graphics::NSImageToCM32LimitSize(*picture, bitmap, 0, kMaxSavedSide))
        return false;
    const auto kind = EnumeratorKind(m_vcOption->backgroundType());
    if (!kind)
        return false;
    // The range test below is written as a negated "inside", so a resolution that is not a number
    // also fails; comparing for "outside" would let it through.
    const float dpi = m_vcSetSize->imageDPI();
    // A resolution of 0 or infinity would be written into the picture and its description.
    if (!(dpi >= ViewControllerSetSize::kMinDpi && dpi <= ViewControllerSetSize::kMaxDpi))
        return false;
    // The imported identifier names the files: anything but a UUID gets a new one.
    std::string uuid = m_mode == 2 && IsWellFormedUUID(m_importedUUID) ? m_importedUUID : std::string();
    std::string descriptor;
    if (!CQorBackgroundEnumerator::SaveBackground(bitmap, dpi, QorSoftware::Utf8ToUtf16(folder->c_str()),
                                                  QorSoftware::Utf8ToUtf16(m_vcSetName->name().c_str()), *kind, uuid,
                                                  descriptor))
        return false;
    // Set only after a successful save. The identifier was passed in as a variable, so if it was
    // empty before the call, this is the new one it received.
    setSelectedUUID(uuid);
    setSelectedQorResPath(descriptor);
    return true;
}
