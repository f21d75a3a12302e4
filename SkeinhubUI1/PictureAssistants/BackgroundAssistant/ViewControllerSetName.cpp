/*
 * Runs the page that names a new background and picks the category folder it is filed in.
 * setBackgroundType builds a folder model through ShowTree, and the outline view reads that model
 * back through the data source methods at the end. The picture and the model may be set before the
 * view is loaded; ViewDidLoad then brings them to the screen. A new category is named in a sheet,
 * after which ShowTree builds a fresh model around the new folder. getSelectedCategoryPath turns
 * the selected row into a folder on disk.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerSetName.h"

#include "Fundamentals/TextEncodings.h"
#include "Graphics/QorResources/QorBackgroundEnumerator.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/ViewControllerLoadBackground.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::CQorBackgroundEnumerator;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 620, kHeight = 420, kSide = 300;

// Outlet, action and property names used here must match the strings in Describe, since the
// connections are made by name. Frames are counted from the bottom, so the label at kHeight - 36
// is the topmost one.
void BuildSetName(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto photoScroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 16, kWidth - kSide - 48, kHeight - 32));
    auto photo = ctx.Make<QorViewPhoto>(Foundation::MakeRect(0, 0, kWidth - kSide - 48, kHeight - 32));
    photo->SetIdentifier("mPhotoView");
    photoScroll->SetDocumentView(photo);
    view->AddSubview(photoScroll);
    ctx.Connect("mPhotoView", photo);

    const double x = kWidth - kSide - 16;
    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Name:"), Foundation::MakeRect(x, kHeight - 36, kSide, 20)));
    auto name = ctx.Make<AppKit::TextField>(Foundation::MakeRect(x, kHeight - 62, kSide, 22));
    name->SetIdentifier("name");
    view->AddSubview(name);
    ctx.Bind(name, "value", owner, "name");

    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Category:"), Foundation::MakeRect(x, kHeight - 94, kSide, 20)));
    auto treeScroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(x, 56, kSide, kHeight - 156));
    treeScroll->SetHasVerticalScroller(true);
    auto tree = ctx.Make<AppKit::OutlineView>(Foundation::MakeRect(0, 0, kSide, kHeight - 156));
    auto column = ctx.Make<AppKit::TableColumn>(kQorFileViewerTitleColumn);
    column->SetEditable(false);
    column->SetWidth(kSide - 20);
    tree->AddTableColumn(column);
    tree->SetIdentifier("treeView");
    treeScroll->SetDocumentView(tree);
    view->AddSubview(treeScroll);
    ctx.Connect("treeView", tree);

    auto make = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 176, 16, 160, 28));
    make->SetTitle(ProgramLocalizedString("New Category..."));
    make->SetIdentifier("onMakeNewCategory:");
    view->AddSubview(make);
    ctx.SetAction(make, "onMakeNewCategory:", owner);
    ctx.Connect("view", view);
}

void RegisterLayout()
{
    // The constructor comes here for every new page; the flag lets the layout be added once per
    // process.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{ViewControllerSetName::kNibName, BuildSetName}}); });
}

// The background folder of a tree item, or none.
CQorBackgroundEnumerator::FolderPtr FolderOf(const Foundation::Value& item)
{
    // A row's value wraps a tree model, whose associated item holds the folder. Either cast may
    // fail, and a row that is not a background folder then ends as null.
    auto node = std::dynamic_pointer_cast<QorFileViewerTreeModel>(item.AsObject());
    auto folder = node ? std::dynamic_pointer_cast<BackgroundTreeItem>(node->associatedItem()) : nullptr;
    return folder ? folder->item() : nullptr;
}

} // namespace

void ViewControllerSetName::Describe(Foundation::ClassBuilder<ViewControllerSetName>& c)
{
    using P = ViewControllerSetName;
    c.Property("name", &P::name, &P::setName)
        .Outlet("mPhotoView", &P::mPhotoView)
        .Outlet("treeView", &P::m_treeView)
        .Action("onMakeNewCategory:", &P::onMakeNewCategory);
}

ViewControllerSetName::ViewControllerSetName() : AssistantPageController(kNibName) { RegisterLayout(); }

ViewControllerSetName::~ViewControllerSetName()
{
    // The tree is held weakly and may outlive the page, so it must not go on asking a destroyed
    // data source.
    if (auto tree = treeView())
        tree->SetOutlineDataSource(nullptr);
}

std::shared_ptr<ViewControllerSetName> ViewControllerSetName::init(const std::shared_ptr<AppKit::WindowController>& controller)
{
    auto page = Foundation::Make<ViewControllerSetName>();
    page->setController(controller);
    page->m_imageInput = nullptr;
    page->setName(" ");
    // Done before the page is handed out, so the folders have been asked for by the time
    // setBackgroundType looks up the user's own one.
    page->checkPath();
    return page;
}

void ViewControllerSetName::checkPath() { CQorBackgroundEnumerator::MakeEssentialFolders(); }

void ViewControllerSetName::ViewDidLoad()
{
    AssistantPageController::ViewDidLoad();
    if (auto tree = treeView()) {
        // The data source goes in before the reload, which reads through it. If setBackgroundType
        // ran earlier, ShowTree found no tree and just kept the model; its rows first appear here.
        tree->SetOutlineDataSource(std::static_pointer_cast<ViewControllerSetName>(shared_from_this()));
        tree->ReloadItems();
        expandDeepTree();
    }
    showImages();
}

void ViewControllerSetName::activated()
{
    AssistantPageController::activated();
    expandDeepTree();
}

void ViewControllerSetName::setName(std::string name) { Foundation::SetObserved(*this, "name", m_name, std::move(name)); }

void ViewControllerSetName::setNewImage(const std::shared_ptr<Image>& image, const std::string& ownName)
{
    if (!image)
        return;
    m_imageInput = image;
    setName(ownName.empty() ? kDefaultName : ownName);
    if (auto photo = mPhotoView.lock())
        photo->setPhotoInput(image);
}

void ViewControllerSetName::showImages()
{
    // Either half may be missing: setNewImage can come before the view is loaded, and the view can
    // load before there is a picture. Whichever comes second fills the preview.
    if (auto photo = mPhotoView.lock(); photo && m_imageInput)
        photo->setPhotoInput(m_imageInput);
}

void ViewControllerSetName::setBackgroundType(uint32_t type)
{
    // Setting the same kind again keeps the model, and with it the user's selection. The kind
    // starts at 0, so a first call with 0 builds no model either.
    if (type == m_backgroundType)
        return;
    m_backgroundType = type;
    const auto folder = ViewControllerLoadBackground::KnownFolderForType(type);
    const std::string mine =
        folder ? QorSoftware::Utf16ToUtf8(CQorBackgroundEnumerator::GetMyFolderForType(CQorBackgroundEnumerator::KnownFolders(*folder)))
               : std::string();
    ShowTree(mine, ViewControllerLoadBackground::BrowserTypeForType(type).value_or(0));
}

void ViewControllerSetName::ShowTree(const std::string& selectedFolder, int32_t browserType)
{
    // The model is replaced, not updated, so items the tree still holds belong to the old one
    // until the reload. The fresh rows are then expanded again.
    m_folderTree = Foundation::Make<QorBackgroundBrowserModel>(QorBackgroundBrowserModel::initWithSelectedFolder, selectedFolder,
                                                               browserType);
    if (auto tree = treeView()) {
        tree->ReloadItems();
        expandDeepTree();
    }
}

void ViewControllerSetName::expandDeepTree()
{
    if (!m_folderTree)
        return;
    for (uint64_t i = 0; i < m_folderTree->numberOfRootItems(); ++i)
        expandDeepTree(m_folderTree->rootItemAtIndex(i));
}

void ViewControllerSetName::expandDeepTree(const std::shared_ptr<Object>& item)
{
    if (auto tree = treeView())
        QorFileViewerTree::ExpandDeep(*tree, item);
}

std::optional<std::string> ViewControllerSetName::makeCategoryIfNotExist(const std::string& relativePath)
{
    // The path is resolved first, so one that leads out of the user's root ends here and no folder
    // is made.
    const auto target = NewBackgroundCategoryVC::UserRootFolderPath(relativePath);
    return target ? CreateFolderIfNotExist(*target, true) : std::nullopt;
}

std::optional<std::string> ViewControllerSetName::selectedRelativePath() const
{
    auto tree = treeView();
    if (!tree || tree->SelectedRow() < 0)
        return std::nullopt;
    const auto folder = FolderOf(tree->ItemAtRow(tree->SelectedRow()));
    if (!folder)
        return std::nullopt;
    return QorSoftware::Utf16ToUtf8(folder->relativePath);
}

// Asking for the path can write to disk: a selected category that has no folder below the user's
// root gets one here.
std::optional<std::string> ViewControllerSetName::getSelectedCategoryPath()
{
    const auto relative = selectedRelativePath();
    return relative ? makeCategoryIfNotExist(*relative) : std::nullopt;
}

void ViewControllerSetName::onMakeNewCategory(const std::shared_ptr<Object>&)
{
    const auto relative = selectedRelativePath();
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    // A dialog still held means its sheet is open, so a second press does nothing.
    if (!relative || !window || m_categoryDialog)
        return;
    m_categoryDialog = Foundation::Make<NewBackgroundCategoryVC>();
    auto sheet = Foundation::Make<AppKit::Window>(m_categoryDialog->GetView()->Frame());
    sheet->SetContentView(m_categoryDialog->GetView());
    std::weak_ptr<ViewControllerSetName> weak = std::static_pointer_cast<ViewControllerSetName>(shared_from_this());
    // The parent path is copied when the sheet opens, so a later change of selection does not move
    // the new folder. The page is held weakly because it may go before the sheet ends.
    window->BeginSheet(sheet, [weak, parent = *relative](long code) {
        auto self = weak.lock();
        if (!self)
            return;
        // The dialog goes with its sheet, whatever the answer.
        const auto dialog = std::move(self->m_categoryDialog);
        self->m_categoryDialog = nullptr;
        // Any code but 1 makes no folder. The local dialog keeps the typed name readable after the
        // member is cleared.
        if (code != 1 || !dialog)
            return;
        const auto made = NewBackgroundCategoryVC::CreateCategoryFolder(parent, dialog->categoryName());
        // CreateCategoryFolder has already shown its message, so the tree is left as it is.
        if (!made)
            return;
        const int32_t browserType = self->m_backgroundType == 1 ? 1 : self->m_backgroundType == 2 ? 2 : 0;
        self->ShowTree(*made, browserType);
    });
}

// The data source calls from here on read whatever model ShowTree made last; m_folderTree is null
// until a kind has been set.
uint64_t ViewControllerSetName::NumberOfChildrenOfItem(AppKit::OutlineView&, const Value& item)
{
    return QorFileViewerTree::NumberOfChildren(m_folderTree.get(), item);
}

Foundation::Value ViewControllerSetName::ChildOfItem(AppKit::OutlineView&, uint64_t index, const Value& item)
{
    return QorFileViewerTree::Child(m_folderTree.get(), index, item);
}

bool ViewControllerSetName::IsItemExpandable(AppKit::OutlineView&, const Value& item)
{
    return QorFileViewerTree::IsExpandable(item);
}

Foundation::Value ViewControllerSetName::ObjectValueFor(AppKit::OutlineView&, AppKit::TableColumn& column, const Value& item)
{
    return QorFileViewerTree::Title(column, item);
}
