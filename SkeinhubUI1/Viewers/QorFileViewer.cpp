/*
 * Builds the browser sheet in code and runs it over a file viewer model. The tree asks the model
 * for its nodes; a change of the tree's selection fetches the entries of the selected node, which
 * fill the grid, and a change of the grid's selection is written back to the model. The model thus
 * holds the result, and the OK button follows it through a binding. The layout has to be
 * registered before a viewer is made, and the model set before the window loads. The tree
 * functions take the model as an argument, so other views can use them without a viewer.
 */
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using AppKit::Rect;
using Foundation::Object;
using Foundation::Size;
using Foundation::Value;
using Foundation::ValueArray;

namespace {

// The strip under the picture that a titled cell gives up to its text.
constexpr double kTitleHeight = 18;

// The cell's view: the clicks it gets select in the grid.
class QorFileViewerCellView : public AppKit::View {
    QOR_OBJECT(QorFileViewerCellView, AppKit::View)
public:
    using View::View;
    // With y growing downward, the title placed at y = pictureHeight lands under the picture.
    bool IsFlipped() const override { return true; }
    // With no view hit here, a click passes the picture and title by and reaches the grid, which
    // does the selecting.
    std::shared_ptr<AppKit::View> HitTest(AppKit::Point) override { return nullptr; }
};

// The tree on the left, the grid on the right, Cancel and OK along the bottom.
void BuildFileViewer(AppKit::LayoutContext& ctx)
{
    // The tree takes 200 of the 640 points in width and the grid the other 440; both are 376 high,
    // above the 44 points kept for the buttons.
    constexpr double kWidth = 640, kHeight = 420, kTree = 200, kButtons = 44;
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto content = window->ContentView();
    auto treeScroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(0, kButtons, kTree, kHeight - kButtons));
    treeScroll->SetHasVerticalScroller(true);
    // Only the height follows the window here. The grid stretches both ways, so the tree keeps its
    // width when the sheet is resized.
    treeScroll->SetAutoresizingMask(AppKit::kViewHeightSizable);
    auto tree = ctx.Make<AppKit::OutlineView>(Foundation::MakeRect(0, 0, kTree, kHeight - kButtons));
    auto column = ctx.Make<AppKit::TableColumn>(kQorFileViewerTitleColumn);
    column->SetEditable(false);
    column->SetWidth(kTree - 20);
    tree->AddTableColumn(column);
    tree->SetAllowsEmptySelection(true);
    treeScroll->SetDocumentView(tree);
    auto listScroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(kTree, kButtons, kWidth - kTree, kHeight - kButtons));
    listScroll->SetHasVerticalScroller(true);
    listScroll->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto list = ctx.Make<AppKit::CollectionView>(Foundation::MakeRect(0, 0, kWidth - kTree, kHeight - kButtons));
    list->SetSelectable(true);
    list->SetAllowsMultipleSelection(false);
    list->SetAllowsEmptySelection(true);
    listScroll->SetDocumentView(list);
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 200, 10, 90, 24));
    cancel->SetTitle("Cancel");
    // The escape character, so the Esc key cancels; the carriage return below makes Return press
    // OK.
    cancel->SetKeyEquivalent("\x1b");
    // The free left margin keeps the button at the right edge when the window gets wider.
    cancel->SetAutoresizingMask(AppKit::kViewMinXMargin);
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 100, 10, 90, 24));
    ok->SetTitle("OK");
    ok->SetKeyEquivalent("\r");
    ok->SetAutoresizingMask(AppKit::kViewMinXMargin);
    for (const auto& v : std::vector<std::shared_ptr<AppKit::View>>{treeScroll, listScroll, cancel, ok})
        content->AddSubview(v);
    // These names, and the action names below, must match those declared in
    // QorFileViewer::Describe, or the viewer's weak references stay empty and its buttons do
    // nothing.
    ctx.Connect("window", window);
    ctx.Connect("treeView", tree);
    ctx.Connect("listView", list);
    ctx.Connect("okButton", ok);
    ctx.SetAction(ok, "pressOK:", ctx.Owner());
    ctx.SetAction(cancel, "pressCancel:", ctx.Owner());
}

} // namespace

void RegisterQorFileViewerLayouts()
{
    // Each viewer that is created calls this, so the registration is guarded to happen once, also
    // across threads.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kQorFileViewerLayout, BuildFileViewer}}); });
}

// ---- cells ------------------------------------------------------------------

void AddQorFileViewerCellSubviews(AppKit::View& view, Size size, bool withTitle)
{
    // A titled cell of 130 by 130 leaves 112 for the picture: the image view is 122 by 104 at (4,
    // 4) and the title starts at y = 112. Without a title the image view is 122 by 122.
    const double pictureHeight = withTitle ? std::max(1.0, size.height - kTitleHeight) : size.height;
    auto picture = Foundation::Make<AppKit::ImageView>(Foundation::MakeRect(4, 4, size.width - 8, pictureHeight - 8));
    picture->SetTag(kQorFileViewerImageTag);
    view.AddSubview(picture);
    if (withTitle) {
        auto title = AppKit::TextField::Label("", Foundation::MakeRect(2, pictureHeight, size.width - 4, kTitleHeight));
        title->SetTag(kQorFileViewerTitleTag);
        title->SetAlignment(AppKit::TextAlignment::Center);
        view.AddSubview(title);
    }
}

AppKit::CollectionView::ItemFactory QorFileViewerCollectionItem::Prototype(Size size, bool withTitle)
{
    // The size and the title choice are captured by value, since the grid calls this factory
    // later, once for each cell it needs.
    return [size, withTitle] {
        auto item = Foundation::Make<QorFileViewerCollectionItem>();
        auto view = Foundation::Make<QorFileViewerCellView>(Foundation::MakeRect(0, 0, size.width, size.height));
        // The selection highlight: a box shown while the cell is selected.
        auto highlight = Foundation::Make<AppKit::Box>(Foundation::MakeRect(2, 2, size.width - 4, size.height - 4));
        highlight->SetBoxType(AppKit::BoxType::Custom);
        highlight->SetTitlePosition(AppKit::TitlePosition::NoTitle);
        highlight->SetBorderWidth(0);
        highlight->SetCornerRadius(5);
        highlight->SetFillColor(AppKit::Theme::SelectionBackground(true));
        // Added before the picture and title so that it is drawn behind them.
        view->AddSubview(highlight);
        AppKit::BindingOptions negate;
        // The box's "hidden" is the opposite of the item's "selected", hence the negating
        // transformer.
        negate.transformerName = Foundation::kNegateBooleanTransformerName;
        // The item holds the view and so the box: the box holds the item weakly.
        AppKit::Bind(highlight, "hidden", item, "selected", negate, AppKit::ObservedHold::Weak);
        AddQorFileViewerCellSubviews(*view, size, withTitle);
        auto picture = std::dynamic_pointer_cast<AppKit::ImageView>(view->ViewWithTag(kQorFileViewerImageTag));
        // Null in a cell without a title; the weak pointer made from it then never locks, and the
        // observer skips the text.
        auto title = std::dynamic_pointer_cast<AppKit::TextField>(view->ViewWithTag(kQorFileViewerTitleTag));
        item->SetView(view);
        // The item owns the observation and the view, so strong pointers in the callback would
        // form a cycle and the cell would never be freed.
        std::weak_ptr<AppKit::ImageView> weakPicture = picture;
        std::weak_ptr<AppKit::TextField> weakTitle = title;
        std::weak_ptr<QorFileViewerCollectionItem> weakItem = item;
        // The picture is asked for when the cell first shows its entry.
        item->m_represented = Foundation::Observe(item, "representedObject", Foundation::kObserveInitial | Foundation::kObserveNew,
                                                  [weakItem, weakPicture, weakTitle](const Foundation::ObservedChange&) {
                                                      auto self = weakItem.lock();
                                                      // A cell that loses its entry, or gets an object of
                                                      // another kind, is emptied: no picture and a blank
                                                      // title.
                                                      auto* entry = self ? AsFileViewerListItem(self->RepresentedObject().AsObject()) : nullptr;
                                                      if (auto p = weakPicture.lock())
                                                          p->SetImage(entry ? entry->image() : nullptr);
                                                      if (auto t = weakTitle.lock())
                                                          t->SetStringValue(entry ? entry->title() : std::string());
                                                  });
        return std::static_pointer_cast<AppKit::CollectionViewItem>(item);
    };
}

// ---- window -----------------------------------------------------------------

void QorFileViewerCollectionItem::Describe(Foundation::ClassBuilder<QorFileViewerCollectionItem>& c)
{
    // The highlight box binds to "selected" by this name, so it has to be published here.
    c.Property("selected", [](const QorFileViewerCollectionItem& i) { return i.IsSelected(); });
}

void QorFileViewer::Describe(Foundation::ClassBuilder<QorFileViewer>& c)
{
    c.Outlet("treeView", &QorFileViewer::m_treeView)
        .Outlet("listView", &QorFileViewer::m_listView)
        .Outlet("okButton", &QorFileViewer::m_okButton)
        .Action("pressOK:", &QorFileViewer::pressOK)
        .Action("pressCancel:", &QorFileViewer::pressCancel);
}

QorFileViewer::QorFileViewer(std::string layoutName) : WindowController(std::move(layoutName)) {}

QorFileViewer::~QorFileViewer()
{
    // The list's callback is stopped first, then the tree and the button are detached, so that no
    // view still alive calls back into a viewer being destroyed. The views are held weakly and may
    // already be gone.
    m_selectionObserver.Cancel();
    if (auto tree = treeView()) {
        tree->SetOutlineDataSource(nullptr);
        tree->SetDelegate(nullptr);
    }
    if (auto ok = okButton())
        AppKit::Unbind(ok, "enabled");
}

std::shared_ptr<QorFileViewer> QorFileViewer::initWithModel(const std::shared_ptr<Object>& model)
{
    return initWithWindowNibName(kQorFileViewerLayout, model);
}

std::shared_ptr<QorFileViewer> QorFileViewer::initWithWindowNibName(const std::string& layout, const std::shared_ptr<Object>& model)
{
    // The layout is found by name, so it must be in the registry before the window is asked for.
    RegisterQorFileViewerLayouts();
    auto viewer = Foundation::Make<QorFileViewer>(layout);
    viewer->m_model = model;
    // An object of the wrong kind is still kept, but model() gives null for it and the rest of the
    // class then works as if there were no model.
    if (!viewer->model() && model)
        Foundation::Log("file viewer: the model given is no file viewer model; the browser stays empty\n");
    // Asked for only now, because WindowDidLoad reads the model to bind the OK button and to fill
    // the tree.
    viewer->GetWindow();
    return viewer;
}

void QorFileViewer::WindowDidLoad()
{
    // The order matters: the tree gets its data source before nodes are expanded, and the grid is
    // observed before it is first filled, so that an entry preselected by the model is not missed.
    auto tree = treeView();
    auto list = listView();
    auto self = std::static_pointer_cast<QorFileViewer>(shared_from_this());
    if (tree) {
        tree->SetOutlineDataSource(self);
        tree->SetDelegate(self);
    }
    // With a usable model the button follows its "hasSelection"; otherwise there is nothing to
    // confirm and it stays disabled.
    if (auto ok = okButton()) {
        if (m_model && model())
            AppKit::Bind(ok, "enabled", m_model, "hasSelection");
        else
            ok->SetEnabled(false);
    }
    if (list) {
        // The viewer owns the observation, so a strong capture would keep the viewer alive for
        // good.
        std::weak_ptr<QorFileViewer> weak = self;
        m_selectionObserver = Foundation::Observe(list, "selectionIndexes", Foundation::kObserveNew, [weak](const Foundation::ObservedChange&) {
            if (auto viewer = weak.lock())
                viewer->ListSelectionChanged();
        });
    }
    // The mode starts at 0, so this call also gives the grid its first cell prototype and item
    // size.
    setFileViewMode(2);
    if (auto* m = model())
        for (uint64_t i = 0; i < m->numberOfRootItems(); ++i)
            expandDeepTree(m->rootItemAtIndex(i));
    // Expanding may have selected a tree row, so the grid is filled again for the node selected
    // now.
    updateFilesView();
}

void QorFileViewer::expandDeepTree(const std::shared_ptr<Object>& node)
{
    if (auto tree = treeView())
        QorFileViewerTree::ExpandDeep(*tree, node);
}

void QorFileViewerTree::ExpandDeep(AppKit::OutlineView& tree, const std::shared_ptr<Foundation::Object>& node)
{
    auto* item = AsFileViewerTreeItem(node);
    if (!item)
        return;
    // Expanding comes before the children are visited: a node has a row only while its ancestors
    // are open, and RowForItem finds none otherwise.
    if (item->initiallyExpanded())
        tree.ExpandItem(Value(node));
    if (item->initiallySelected()) {
        const int64_t row = tree.RowForItem(Value(node));
        if (row >= 0) {
            // The selection is replaced and not extended, so if several nodes ask to be selected,
            // the last one visited wins.
            tree.SelectRowIndexes(Foundation::IndexSet(uint64_t(row)), false);
            tree.ScrollRowToVisible(uint64_t(row));
        }
    }
    // Only what the model has opened is walked: listing a whole file system (or a link
    // loop in it) when the window opens would never end.
    if (!item->initiallyExpanded())
        return;
    for (uint64_t i = 0; i < item->numberOfChildren(); ++i)
        ExpandDeep(tree, item->childAtIndex(i));
}

Size QorFileViewer::fileViewItemSize() const
{
    // Modes 2 and 3 share the 130 point cell and differ only in the title; mode 0, before the
    // first setting, gets it too.
    switch (m_fileViewMode) {
    case 1: return {180, 180};
    case 4: return {80, 80};
    default: return {130, 130};
    }
}

void QorFileViewer::setFileViewMode(uint64_t mode)
{
    if (mode < 1 || mode > 4) {
        Foundation::Log("file viewer: view mode %llu is not one of 1 to 4; ignored\n", static_cast<unsigned long long>(mode));
        return;
    }
    // Stored before fileViewItemSize is called, as that reads the mode.
    m_fileViewMode = mode;
    auto list = listView();
    if (list) {
        const Size size = fileViewItemSize();
        list->SetItemPrototype(QorFileViewerCollectionItem::Prototype(size, mode != 3));
        AppKit::FlowLayout layout = list->CollectionViewLayout();
        layout.itemSize = size;
        list->SetCollectionViewLayout(layout);
    }
    // The entries are fetched again because the model is given the cell size along with the node.
    updateFilesView();
}

void QorFileViewer::updateFilesView()
{
    auto tree = treeView();
    auto* m = model();
    // Stays null when no row is selected, and the model is asked with that null. Without a model
    // the grid is emptied.
    std::shared_ptr<Object> node;
    if (tree && tree->SelectedRow() >= 0)
        node = tree->ItemAtRow(tree->SelectedRow()).AsObject();
    setItemsList(m ? m->getItemsListForTreeItem(node, fileViewItemSize()) : std::nullopt);
}

void QorFileViewer::setItemsList(const std::optional<QorFileViewerListItems>& items)
{
    // Replaced before the grid gets its content, because ListSelectionChanged looks up the grid's
    // index in this list.
    m_listItems = items ? *items : QorFileViewerListItems{};
    auto list = listView();
    if (!list)
        return;
    ValueArray content;
    for (const auto& item : m_listItems)
        content.push_back(Value(item));
    list->SetContent(Value(std::move(content)));
    // Only the first entry marked as selected is used, since the grid allows one selection at a
    // time.
    for (std::size_t i = 0; i < m_listItems.size(); ++i)
        if (auto* entry = AsFileViewerListItem(m_listItems[i]); entry && entry->selected()) {
            list->SetSelectionIndexes(std::make_shared<Foundation::IndexSet>(uint64_t(i)));
            break;
        }
}

void QorFileViewer::ListSelectionChanged()
{
    auto list = listView();
    if (!list)
        return;
    const auto selection = list->SelectionIndexes();
    // Stays null when nothing is selected or the index lies past the current list; the null is
    // passed on, so the model hears of a lost selection as well.
    std::shared_ptr<Object> entry;
    if (!selection->Empty() && selection->FirstIndex() < m_listItems.size())
        entry = m_listItems[selection->FirstIndex()];
    selectListItem(entry);
}

void QorFileViewer::selectListItem(const std::shared_ptr<Object>& item)
{
    if (auto* m = model())
        m->setSelectedListItem(item);
}

void QorFileViewer::EndSheet(long code)
{
    auto window = GetWindow();
    // Ends any editing first; a window that will not give it up stays up.
    if (window && window->MakeFirstResponder(window))
        AppKit::EndSheetOf(window, code);
}

void QorFileViewer::pressOK(const std::shared_ptr<Object>&)
{
    EndSheet(1);
}

void QorFileViewer::pressCancel(const std::shared_ptr<Object>&)
{
    // Nothing is undone in the model; only the code tells the sheet's owner to disregard the
    // choice.
    EndSheet(0);
}

uint64_t QorFileViewerTree::NumberOfChildren(QorFileViewerModelProtocol* model, const Value& item)
{
    // A nil item stands for the invisible root above the model's root items. An object that is no
    // tree item counts as having no children.
    if (item.IsNil())
        return model ? model->numberOfRootItems() : 0;
    auto* node = AsFileViewerTreeItem(item.AsObject());
    return node ? node->numberOfChildren() : 0;
}

Value QorFileViewerTree::Child(QorFileViewerModelProtocol* model, uint64_t index, const Value& item)
{
    if (item.IsNil())
        return model ? Value(model->rootItemAtIndex(index)) : Value();
    auto* node = AsFileViewerTreeItem(item.AsObject());
    return node ? Value(node->childAtIndex(index)) : Value();
}

bool QorFileViewerTree::IsExpandable(const Value& item)
{
    if (item.IsNil())
        return true;
    auto* node = AsFileViewerTreeItem(item.AsObject());
    // This asks the node for its child count while it is still closed, so a model should expect
    // the question for rows the user never opens.
    return node && node->numberOfChildren() > 0;
}

Value QorFileViewerTree::Title(AppKit::TableColumn& column, const Value& item)
{
    auto* node = AsFileViewerTreeItem(item.AsObject());
    // Other columns and foreign objects get an empty string, not a nil value.
    if (column.Identifier() != kQorFileViewerTitleColumn || !node)
        return Value(std::string());
    return Value(node->title());
}

uint64_t QorFileViewer::NumberOfChildrenOfItem(AppKit::OutlineView&, const Value& item)
{
    return QorFileViewerTree::NumberOfChildren(model(), item);
}

Value QorFileViewer::ChildOfItem(AppKit::OutlineView&, uint64_t index, const Value& item)
{
    return QorFileViewerTree::Child(model(), index, item);
}

bool QorFileViewer::IsItemExpandable(AppKit::OutlineView&, const Value& item) { return QorFileViewerTree::IsExpandable(item); }

Value QorFileViewer::ObjectValueFor(AppKit::OutlineView&, AppKit::TableColumn& column, const Value& item)
{
    return QorFileViewerTree::Title(column, item);
}

void QorFileViewer::SelectionDidChange(AppKit::TableView&, const Foundation::IndexSet&)
{
    // The new selection is read from the tree itself, which is why the arguments are unused.
    updateFilesView();
}
