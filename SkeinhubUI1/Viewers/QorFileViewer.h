#pragma once
// The browser sheet over any file viewer model: the model's tree on the left, the
// entries of the selected node as thumbnails with titles on the right, OK (enabled while
// the model has a selection) and Cancel. The sheet ends with 1 for OK and 0 for Cancel;
// the result stays in the model.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/OutlineView.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <memory>
#include <string>

inline constexpr const char* kQorFileViewerLayout = "QorFileViewer";
inline constexpr const char* kQorFileViewerTitleColumn = "title";
// The picture and the title of a cell, by tag.
inline constexpr int64_t kQorFileViewerImageTag = 1000;
inline constexpr int64_t kQorFileViewerTitleTag = 1001;

// The picture (tag 1000) and, when asked, the title (tag 1001) of a cell of the size,
// added to its view; the title is under the picture.
void AddQorFileViewerCellSubviews(QorPlatform::AppKit::View& view, QorPlatform::Foundation::Size size, bool withTitle);

// A cell of the grid: it shows its list item's picture and title, and a box that the
// negated "selected" hides while it is not selected.
class QorFileViewerCollectionItem : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(QorFileViewerCollectionItem, QorPlatform::AppKit::CollectionViewItem)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFileViewerCollectionItem>& c);
    // The prototype of a view mode: a cell of that size, with or without its title.
    static QorPlatform::AppKit::CollectionView::ItemFactory Prototype(QorPlatform::Foundation::Size size, bool withTitle);

private:
    QorPlatform::Foundation::ObservationToken m_represented;
};

class QorFileViewer : public QorPlatform::AppKit::WindowController,
                      public QorPlatform::AppKit::OutlineViewDataSource,
                      public QorPlatform::AppKit::TableViewDelegate {
    QOR_OBJECT(QorFileViewer, QorPlatform::AppKit::WindowController)
public:
    using Object = QorPlatform::Foundation::Object;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFileViewer>& c);
    explicit QorFileViewer(std::string layoutName = kQorFileViewerLayout);
    ~QorFileViewer() override;
    // The model is an object that is a file viewer model.
    static std::shared_ptr<QorFileViewer> initWithModel(const std::shared_ptr<Object>& model);
    static std::shared_ptr<QorFileViewer> initWithWindowNibName(const std::string& layout, const std::shared_ptr<Object>& model);

    void WindowDidLoad() override;
    QorFileViewerModelProtocol* model() const { return dynamic_cast<QorFileViewerModelProtocol*>(m_model.get()); }
    std::shared_ptr<QorPlatform::AppKit::OutlineView> treeView() const { return m_treeView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::CollectionView> listView() const { return m_listView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> okButton() const { return m_okButton.lock(); }

    // Expands and selects as the node asks, then its children; the children of a node
    // that is not expanded are not asked for.
    void expandDeepTree(const std::shared_ptr<Object>& node);
    // 1 large, 2 medium (the start), 3 medium without titles, 4 small; others are ignored.
    void setFileViewMode(uint64_t mode);
    uint64_t fileViewMode() const { return m_fileViewMode; }
    QorPlatform::Foundation::Size fileViewItemSize() const;
    void updateFilesView();
    const QorFileViewerListItems& itemsList() const { return m_listItems; }
    void setItemsList(const std::optional<QorFileViewerListItems>& items);
    void selectListItem(const std::shared_ptr<Object>& item);
    void pressOK(const std::shared_ptr<Object>& sender);
    void pressCancel(const std::shared_ptr<Object>& sender);

    // Outline data source and delegate.
    uint64_t NumberOfChildrenOfItem(QorPlatform::AppKit::OutlineView&, const QorPlatform::Foundation::Value& item) override;
    QorPlatform::Foundation::Value ChildOfItem(QorPlatform::AppKit::OutlineView&, uint64_t index,
                                               const QorPlatform::Foundation::Value& item) override;
    bool IsItemExpandable(QorPlatform::AppKit::OutlineView&, const QorPlatform::Foundation::Value& item) override;
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::OutlineView&, QorPlatform::AppKit::TableColumn& column,
                                                  const QorPlatform::Foundation::Value& item) override;
    void SelectionDidChange(QorPlatform::AppKit::TableView&, const QorPlatform::Foundation::IndexSet&) override;

private:
    void EndSheet(long code);
    void ListSelectionChanged();

    std::shared_ptr<Object> m_model;
    std::weak_ptr<QorPlatform::AppKit::OutlineView> m_treeView;
    std::weak_ptr<QorPlatform::AppKit::CollectionView> m_listView;
    std::weak_ptr<QorPlatform::AppKit::Button> m_okButton;
    QorFileViewerListItems m_listItems;
    uint64_t m_fileViewMode = 0;
    QorPlatform::Foundation::ObservationToken m_selectionObserver;
};

// A file viewer model's tree in an outline view, for the browser and for other views that
// show the same tree: children (of nil: the root items), expandability, the title of the
// "title" column (others show nothing).
namespace QorFileViewerTree {
uint64_t NumberOfChildren(QorFileViewerModelProtocol* model, const QorPlatform::Foundation::Value& item);
QorPlatform::Foundation::Value Child(QorFileViewerModelProtocol* model, uint64_t index, const QorPlatform::Foundation::Value& item);
bool IsExpandable(const QorPlatform::Foundation::Value& item);
QorPlatform::Foundation::Value Title(QorPlatform::AppKit::TableColumn& column, const QorPlatform::Foundation::Value& item);
// Expands and selects as the node asks, then its children; the children of a node
// that is not expanded are not asked for.
void ExpandDeep(QorPlatform::AppKit::OutlineView& tree, const std::shared_ptr<QorPlatform::Foundation::Object>& node);
} // namespace QorFileViewerTree

// Registers the browser's layout with the library's registry (once).
void RegisterQorFileViewerLayouts();
