/*
 * Holds two controllers: a page that previews a stored background and lets the user pick another,
 * and a small sheet that asks for a new category's name. On the page, clickSelect opens the file
 * viewer as a sheet; its answer goes into the identifier and the path, reloadPreview turns these
 * into a picture, and a notification then tells the listeners. Both strings are read and written
 * under a lock. For a category, the name is checked, joined to its parent folder, held to the
 * user's root and then created, with an alert on refusal.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerLoadBackground.h"

#include "Fundamentals/QorResources/EnumeratorSupport.h"
#include "Fundamentals/QorResources/QorResourceItem.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/QorResources/QorBackgroundEnumerator.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include <filesystem>

using namespace QorPlatform;
using QorSoftware::CQorBackgroundEnumerator;
using QorSoftware::Localization::ProgramLocalizedString;
namespace fs = std::filesystem;

namespace {

void BuildLoadBackground(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 620, 420));
    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 60, 588, 344));
    auto preview = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, 588, 344));
    preview->SetIdentifier("preview");
    scroll->SetDocumentView(preview);
    view->AddSubview(scroll);
    ctx.Connect("preview", preview);
    auto select = ctx.Make<AppKit::Button>(Foundation::MakeRect(464, 16, 140, 28));
    select->SetTitle(ProgramLocalizedString("Select Background..."));
    select->SetIdentifier("clickSelect:");
    view->AddSubview(select);
    ctx.SetAction(select, "clickSelect:", owner);
    ctx.Connect("view", view);
}

void BuildNewCategory(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 360, 120));
    auto label = AppKit::TextField::Label(ProgramLocalizedString("Category name:"), Foundation::MakeRect(16, 80, 328, 20));
    view->AddSubview(label);
    auto name = ctx.Make<AppKit::TextField>(Foundation::MakeRect(16, 52, 328, 22));
    name->SetIdentifier("categoryName");
    view->AddSubview(name);
    ctx.Bind(name, "value", owner, "categoryName");
    // The buttons are 92 points wide: 144 + 92 leaves a gap of 16 before 252, and 252 + 92 = 344
    // leaves a margin of 16 in the 360-point view.
    const struct {
        const char* title;
        const char* action;
        double x;
    } buttons[] = {{"Cancel", "onCancel:", 144}, {"OK", "onOK:", 252}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 12, 92, 28));
        button->SetTitle(ProgramLocalizedString(b.title));
        button->SetIdentifier(b.action);
        view->AddSubview(button);
        ctx.SetAction(button, b.action, owner);
    }
    ctx.Connect("view", view);
}

void RegisterLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // One flag covers both layouts, since either controller may be constructed first.
        AddQorUIFrameworkLayouts({{ViewControllerLoadBackground::kNibName, BuildLoadBackground},
                                  {NewBackgroundCategoryVC::kNibName, BuildNewCategory}});
    });
}

// The associated file of the key, empty when the item cannot give it.
std::string AssociatedPath(const QorSoftware::QorResources::IItem& item, const char* key)
{
    // A standard exception becomes an empty string, which reloadPreview takes as "no mask".
    try {
        return QorSoftware::Utf16ToUtf8(item.GetAssociatedFilePath(key));
    } catch (const std::exception&) {
        return {};
    }
}

std::string Trimmed(const std::string& text)
{
    // Once a first character is found, the search from the end must succeed too. For two spaces,
    // "Blue" and a newline, first is 2 and last is 5, so 5 - 2 + 1 = 4 characters are kept.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool HasParentStep(const fs::path& path)
{
    // Compares whole path components, so "a/../b" has a parent step while a folder called "a..b"
    // has none.
    for (const auto& part : path)
        if (part == "..")
            return true;
    return false;
}

} // namespace

// ---- the load page -------------------------------------------------------------

void ViewControllerLoadBackground::Describe(Foundation::ClassBuilder<ViewControllerLoadBackground>& c)
{
    using P = ViewControllerLoadBackground;
    c.Property("backgroundType", &P::backgroundType, &P::setBackgroundType)
        .Property("backgroundUUID", &P::backgroundUUID, &P::setBackgroundUUID)
        .Property("backgroundQorResPath", &P::backgroundQorResPath, &P::setBackgroundQorResPath)
        .Outlet("preview", &P::m_preview)
        .Action("clickSelect:", &P::clickSelect);
}

ViewControllerLoadBackground::ViewControllerLoadBackground() : AssistantPageController(kNibName) { RegisterLayouts(); }
ViewControllerLoadBackground::~ViewControllerLoadBackground() = default;

std::shared_ptr<ViewControllerLoadBackground> ViewControllerLoadBackground::init(
    const std::shared_ptr<AppKit::WindowController>& controller)
{
    auto page = Foundation::Make<ViewControllerLoadBackground>();
    page->setController(controller);
    return page;
}

void ViewControllerLoadBackground::ViewDidLoad()
{
    AssistantPageController::ViewDidLoad();
    if (auto view = preview()) {
        QORConfigureSettingsBase settings;
        if (auto colour = settings.BackgroundColour())
            view->setBackgroundColorForTransparency(*colour, false);
    }
    // A path or identifier set before the view was loaded had no preview to appear in, so it is
    // shown now.
    reloadPreview();
}

std::optional<int32_t> ViewControllerLoadBackground::KnownFolderForType(uint64_t type)
{
    // A kind outside the three gives no folder, and reloadPreview then finds an item only through
    // a path.
    switch (type) {
    case kGarment: return CQorBackgroundEnumerator::Garments;
    case kQuiltBlock: return CQorBackgroundEnumerator::QuiltBlocks;
    case kFabric: return CQorBackgroundEnumerator::Fabrics;
    default: return std::nullopt;
    }
}

std::optional<int32_t> ViewControllerLoadBackground::BrowserTypeForType(uint64_t type)
{
    // The browser numbers the kinds differently from this page. Fabric is 0, a valid answer, so
    // callers must test whether the optional is filled and not whether its value is zero.
    switch (type) {
    case kGarment: return 1;
    case kQuiltBlock: return 2;
    case kFabric: return 0;
    default: return std::nullopt;
    }
}

std::string ViewControllerLoadBackground::backgroundUUID() const
{
    std::lock_guard lock(m_lock);
    return m_backgroundUUID;
}

void ViewControllerLoadBackground::setBackgroundUUID(std::string uuid)
{
    {
        // The inner block releases the lock before observers are told; one that reads the property
        // back in its callback would otherwise wait for the lock this thread still holds.
        std::lock_guard lock(m_lock);
        m_backgroundUUID = std::move(uuid);
    }
    DidChangeValueForKey("backgroundUUID");
}

std::string ViewControllerLoadBackground::backgroundQorResPath() const
{
    std::lock_guard lock(m_lock);
    return m_backgroundQorResPath;
}

// Does not refresh the preview: callers set the path and the identifier first and then call
// reloadPreview once.
void ViewControllerLoadBackground::setBackgroundQorResPath(std::string path)
{
    {
        std::lock_guard lock(m_lock);
        m_backgroundQorResPath = std::move(path);
    }
    DidChangeValueForKey("backgroundQorResPath");
}

std::shared_ptr<QorViewPhoto> ViewControllerLoadBackground::preview() const { return m_preview.lock(); }

void ViewControllerLoadBackground::reloadPreview()
{
    std::unique_ptr<QorSoftware::QorResources::IItem> item;
    // A path takes precedence over the identifier, which is looked up only when the path is empty,
    // and only within the folder of the current kind. A stale path would therefore hide a newly
    // set identifier.
    if (const auto path = backgroundQorResPath(); !path.empty()) {
        item = QorSoftware::QorResources::MakeItemFromPath(QorSoftware::Utf8ToUtf16(path.c_str()));
    } else if (const auto folder = KnownFolderForType(m_backgroundType)) {
        item = CQorBackgroundEnumerator::FindItemByUUIDAndType(QorSoftware::Utf8ToUtf16(backgroundUUID().c_str()),
                                                               CQorBackgroundEnumerator::KnownFolders(*folder));
    }
    // When nothing is found, the preview and m_previewPicture keep what they had.
    if (!item)
        return;
    const std::string picture = AssociatedPath(*item, "image"), mask = AssociatedPath(*item, "mask");
    // The picture is stored even when no view is connected.
    m_previewPicture = QorBackgroundPicture(picture, mask.empty() ? std::nullopt : std::optional<std::string>(mask));
    if (auto view = preview())
        view->setPhotoInput(m_previewPicture);
}

void ViewControllerLoadBackground::clickSelect(const std::shared_ptr<Object>&)
{
    const auto browserType = BrowserTypeForType(m_backgroundType);
    // A browser that is still held means its sheet is open, so a second click does nothing.
    if (!browserType || m_browser)
        return;
    // Asking IsViewLoaded first keeps GetView from being called on a page whose view is not
    // loaded.
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    if (!window)
        return;
    auto model = Foundation::Make<QorBackgroundBrowserModel>(QorBackgroundBrowserModel::initWithUUID, backgroundUUID(), *browserType);
    m_browser = QorFileViewer::initWithModel(model);
    // The page owns the browser, so the sheet's handler holds the page only weakly and gives up if
    // it has gone. The model is captured strongly because its selection is read after the browser
    // is released.
    std::weak_ptr<ViewControllerLoadBackground> weak = std::static_pointer_cast<ViewControllerLoadBackground>(shared_from_this());
    window->BeginSheet(m_browser->GetWindow(), [weak, model](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // The browser goes with its sheet, whatever the answer.
        self->m_browser.reset();
        if (code != 1)
            return;
        // Both values must be in place before the reload, which reads them, and the notification
        // comes last so that listeners find the new selection when they ask for it.
        self->setBackgroundUUID(model->selectedUUID());
        self->setBackgroundQorResPath(model->selectedQorResPath());
        self->reloadPreview();
        Foundation::NotificationCenter::Default().Post(kImageSourceChangedNotification, self);
    });
}

// ---- the new category sheet ------------------------------------------------------

void NewBackgroundCategoryVC::Describe(Foundation::ClassBuilder<NewBackgroundCategoryVC>& c)
{
    using P = NewBackgroundCategoryVC;
    c.Property("categoryName", &P::categoryName, &P::setCategoryName)
        .Action("onOK:", &P::onOK)
        .Action("onCancel:", &P::onCancel);
}

NewBackgroundCategoryVC::NewBackgroundCategoryVC() { RegisterLayouts(); }

// shared_from_this needs an owning shared_ptr, which does not exist yet in the constructor; the
// layout is therefore loaded here.
void NewBackgroundCategoryVC::LoadView() { AppKit::LoadLayout(kNibName, shared_from_this()); }

std::string NewBackgroundCategoryVC::categoryName() const
{
    std::lock_guard lock(m_lock);
    return m_categoryName;
}

void NewBackgroundCategoryVC::setCategoryName(std::string name)
{
    {
        std::lock_guard lock(m_lock);
        m_categoryName = std::move(name);
    }
    DidChangeValueForKey("categoryName");
}

// Closes the sheet with the given code. OK and Cancel both pass through here, so a field that
// refuses to end its editing keeps the sheet open for either button.
void NewBackgroundCategoryVC::End(long code)
{
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    if (!window)
        return;
    // Handing first-responder status to the window ends the field's editing, or is refused.
    if (!window->MakeFirstResponder(window))
        return;
    AppKit::EndSheetOf(window, code);
}

// The name is not tested on OK; CreateCategoryFolder does that through RefusalForCategoryName.
void NewBackgroundCategoryVC::onOK(const std::shared_ptr<Object>&) { End(1); }
void NewBackgroundCategoryVC::onCancel(const std::shared_ptr<Object>&) { End(0); }

std::optional<std::string> NewBackgroundCategoryVC::RefusalForCategoryName(const std::string& name)
{
    // The rules apply to the trimmed text, so a tab at the end is dropped while one in the middle
    // is refused. An empty result means the name is accepted.
    const std::string trimmed = Trimmed(name);
    if (trimmed.empty())
        return ProgramLocalizedString("Please type a name for the new category.");
    // The bytes are taken as unsigned: where char is signed, the UTF-8 bytes of an accented
    // letter, 0xC3 0xA9 for instance, would be negative and count as control characters.
    for (unsigned char ch : trimmed)
        if (ch < 0x20 || ch == 0x7F)
            return ProgramLocalizedString("The category name must not contain control characters.");
    // Two dots are refused anywhere in the name, so "a..b" fails while "v1.2" passes.
    if (trimmed.find('/') != std::string::npos || trimmed.find('\\') != std::string::npos ||
        trimmed.find("..") != std::string::npos || trimmed == ".")
        return ProgramLocalizedString("The category name must not contain \"/\", \"\\\" or \"..\".");
    return std::nullopt;
}

std::optional<std::string> NewBackgroundCategoryVC::UserRootFolderPath(const std::string& relativePath)
{
    std::wstring rootText;
    {
        // SettingsRoot is handed the settings lock; the block ends it before the file system is
        // consulted.
        QorSoftware::SettingsProvider::Singleton::Lock lock;
        rootText = QorSoftware::QorResources::SettingsRoot(lock, "UsrBackgroundRootFolder");
    }
    // A leading slash is dropped, because joining an absolute path with "/" would replace the
    // root: "/Flowers" becomes "Flowers" and lands below it.
    const fs::path relative = fs::path(relativePath).relative_path();
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(QorSoftware::Utf16ToUtf8(rootText)), ec);
    // The weak form also resolves a path whose last parts do not exist yet, as with a category
    // about to be created.
    const fs::path target = fs::weakly_canonical(root / relative, ec);
    // Only inside the user's root: no parent steps, and no link that leads out of it.
    const auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (rootText.empty() || ec || HasParentStep(relative) || rootEnd != root.end())
        return std::nullopt;
    return target.string();
}

std::optional<std::string> NewBackgroundCategoryVC::CreateCategoryFolder(const std::string& relativeParent, const std::string& name)
{
    // Each empty result from this function has already been explained in an alert, so callers need
    // not show another.
    if (auto refusal = RefusalForCategoryName(name)) {
        RunAlertPanel_Warning(ProgramLocalizedString("The category could not be created."), *refusal);
        return std::nullopt;
    }
    // The name is trimmed again because the check above works on its own trimmed copy. The parent
    // loses a leading slash before the name is appended.
    const auto target = UserRootFolderPath((fs::path(relativeParent).relative_path() / Trimmed(name)).string());
    // UserRootFolderPath accepts the root itself as being inside, so a target that resolves to the
    // root is turned away separately.
    if (!target || UserRootFolderPath("") == target) {
        RunAlertPanel_Warning(ProgramLocalizedString("The category could not be created."),
                              ProgramLocalizedString("The folder lies outside your backgrounds folder."));
        return std::nullopt;
    }
    auto made = CreateFolderIfNotExist(*target, true);
    if (!made)
        RunAlertPanel_Warning(ProgramLocalizedString("The category could not be created."), *target);
    return made;
}
