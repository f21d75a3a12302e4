#pragma once
// The older grouped gallery: a one-column table whose rows are groups, each a name above
// a grid of the content-array kind. Rows grow to what their grid needs, the table
// scrolls as one, and exactly one item across all groups is selected. Groups are
// gallery sections (name and array controller) with the table cell made for them kept.
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class ArrayController;
class ClipView;
class TextField;
} // namespace QorPlatform::AppKit

class QorGallerySectionCellView;

// The layouts, the table column and the cells' identifier, and the observed keys.
inline constexpr const char* kQorGroupGalleryViewLayout = "QorGroupGalleryView";
inline constexpr const char* kQorGroupGallerySectionViewLayout = "QorGroupGallerySectionView";
inline constexpr const char* kQorGroupGallerySectionsColumn = "Sections";
inline constexpr const char* kQorGroupGalleryMaxCellHeightKey = "maxCellHeight";
inline constexpr const char* kQorGroupGallerySelectionIndexesKey = "selectionIndexes";
// A row whose cell has not measured its grid yet.
inline constexpr double kQorGroupGalleryDefaultRowHeight = 100;
// A cell measures its grid this long after it scrolled or its name changed size; the
// gallery scrolls to the selected item this long after a row's height changed (seconds).
inline constexpr double kQorGroupGalleryRefreshRowHeightDelay = 0.1;
inline constexpr double kQorGroupGallerySelectionScrollDelay = 0.2;
inline constexpr double kQorGroupGalleryNameHeight = 20;

// One group: its name (initially "Section") and its items' controller.
class QorGroupGallerySectionModel : public QorGallerySectionModel {
    QOR_OBJECT(QorGroupGallerySectionModel, QorGallerySectionModel)
public:
    QorGroupGallerySectionModel();
    ~QorGroupGallerySectionModel() override;
    static std::shared_ptr<QorGroupGallerySectionModel> WithItems(std::string name, QorPlatform::Foundation::ValueArray items);

    const std::shared_ptr<QorPlatform::AppKit::ArrayController>& contentController() const { return Items(); }
    int32_t calculatedHeight() const { return m_calculatedHeight; }
    void setCalculatedHeight(int32_t h) { m_calculatedHeight = h; }
    std::shared_ptr<QorGallerySectionCellView> cachedCell() const;
    void setCachedCell(std::shared_ptr<QorGallerySectionCellView> cell);

private:
    std::atomic<int32_t> m_calculatedHeight{1};
    mutable std::mutex m_cellLock;
    std::shared_ptr<QorGallerySectionCellView> m_cachedCell;
};

using QorGroupGallerySections = std::vector<std::shared_ptr<QorGroupGallerySectionModel>>;

class QorGroupGalleryView;

class QorGroupGalleryViewDelegate {
public:
    virtual ~QorGroupGalleryViewDelegate() = default;
    virtual bool canBeSelected(const QorGalleryItem& item) = 0;
};

// The control's cell: it takes no room of its own.
class QorGroupGalleryViewCell : public QorPlatform::AppKit::Cell {
    QOR_OBJECT(QorGroupGalleryViewCell, QorPlatform::AppKit::Cell)
public:
    QorPlatform::AppKit::Size cellSize() const { return {0, 0}; }
};

// A group's grid: the first click into an inactive window already selects.
class QorGalleryCollectionView : public QorPlatform::AppKit::CollectionView {
    QOR_OBJECT(QorGalleryCollectionView, QorPlatform::AppKit::CollectionView)
public:
    using CollectionView::CollectionView;
    bool AcceptsFirstMouse(const QorPlatform::AppKit::Event&) const override { return true; }
};

// The scroll view around a group's grid: wheel events scroll the whole table.
class QorGalleryCollectionScrollView : public QorPlatform::AppKit::ScrollView {
    QOR_OBJECT(QorGalleryCollectionScrollView, QorPlatform::AppKit::ScrollView)
public:
    using ScrollView::ScrollView;
    void ScrollWheel(const QorPlatform::AppKit::Event& e) override;
};

// The table cell of one group: the name field over the grid, loaded from its layout;
// `maxCellHeight` (observable) is the row height the group needs.
class QorGallerySectionCellView : public QorPlatform::AppKit::TableCellView {
    QOR_OBJECT(QorGallerySectionCellView, QorPlatform::AppKit::TableCellView)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorGallerySectionCellView>& c);
    explicit QorGallerySectionCellView(QorPlatform::AppKit::Rect frame = {});
    ~QorGallerySectionCellView() override;
    // Loads the layout and starts observing the grid's clip view and the name field.
    static std::shared_ptr<QorGallerySectionCellView> initWithFrame(QorPlatform::AppKit::Rect frame);

    std::shared_ptr<QorPlatform::AppKit::TextField> nameTextField() const { return m_nameTextField.lock(); }
    std::shared_ptr<QorPlatform::AppKit::CollectionView> collectionView() const { return m_collectionView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ScrollView> scrollView() const { return m_scrollView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ScrollView> galleryScrollView() const { return m_galleryScrollView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ClipView> clipView() const { return m_clipView.lock(); }
    uint64_t maxCellHeight() const { return m_maxCellHeight; }
    void setMaxCellHeight(uint64_t h);

    // Measures again 0.1 s from now (a pending measurement is dropped).
    void refreshRowHeight();
    void refreshRowHeightTimer();
    void refreshRowHeightTimerFunc();
    bool HasPendingRefresh() const { return m_refreshTimer && m_refreshTimer->IsValid(); }

    void ResizeSubviewsWithOldSize(QorPlatform::AppKit::Size old) override;

private:
    void Teardown();
    std::weak_ptr<QorPlatform::AppKit::TextField> m_nameTextField;
    std::weak_ptr<QorPlatform::AppKit::CollectionView> m_collectionView;
    std::weak_ptr<QorPlatform::AppKit::ScrollView> m_scrollView, m_galleryScrollView;
    std::weak_ptr<QorPlatform::AppKit::ClipView> m_clipView;
    std::atomic<uint64_t> m_maxCellHeight{0};
    std::shared_ptr<QorPlatform::Foundation::Timer> m_refreshTimer;
    QorPlatform::Foundation::NotificationCenter::Token m_boundsObserver, m_clipFrameObserver, m_frameObserver;
};

class QorGroupGalleryView : public QorPlatform::AppKit::Control,
                            public QorPlatform::AppKit::TableViewDataSource,
                            public QorPlatform::AppKit::TableViewDelegate {
    QOR_OBJECT(QorGroupGalleryView, QorPlatform::AppKit::Control)
public:
    using ItemPrototype = QorPlatform::AppKit::CollectionView::ItemFactory;
    using Rect = QorPlatform::AppKit::Rect;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorGroupGalleryView>& c);
    explicit QorGroupGalleryView(Rect frame = {});
    ~QorGroupGalleryView() override;
    // Makes the gallery and loads its table from the layout (an empty gallery when the
    // layout has no view of the gallery's identifier).
    static std::shared_ptr<QorGroupGalleryView> initWithFrame(Rect frame);
    static const QorPlatform::Foundation::ClassInfo& cellClass() { return QorGroupGalleryViewCell::StaticClass(); }

    const QorGroupGallerySections& content() const { return m_content; }
    void setContent(QorGroupGallerySections groups);
    // The grid items are made from this; their size is the size of the prototype's view.
    ItemPrototype itemPrototype() const;
    void setItemPrototype(ItemPrototype prototype);
    std::shared_ptr<QorPlatform::AppKit::ScrollView> scrollView() const { return m_scrollView; }
    void setScrollView(std::shared_ptr<QorPlatform::AppKit::ScrollView> v) { m_scrollView = std::move(v); }
    std::shared_ptr<QorPlatform::AppKit::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(const std::shared_ptr<QorPlatform::AppKit::TableView>& t) { m_tableView = t; }
    const QorGalleryItem& selectedItem() const { return m_selectedItem; }
    // Shows nothing by itself.
    void setSelectedItem(QorGalleryItem item);
    bool displayEmptyGroups() const { return m_displayEmptyGroups; }
    void setDisplayEmptyGroups(bool on);
    bool allowEmptySelection() const { return m_allowEmptySelection; }
    void setAllowEmptySelection(bool on) { m_allowEmptySelection = on; }
    std::shared_ptr<QorGroupGalleryViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<QorGroupGalleryViewDelegate>& d) { m_delegate = d; }

    // The groups that get rows.
    QorGroupGallerySections arrangedGroups() const;
    // The first item the test accepts becomes the selected item and shows, without the action.
    void selectAndScrollToMatchingItem(const std::function<bool(const QorGalleryItem&)>& matches);
    bool canItemBeSelected(const QorGalleryItem& item);
    // Sets a grid's selection without taking it for the user's change.
    void setCollectionViewSelectionIndexes(QorPlatform::AppKit::CollectionView& grid, const QorPlatform::Foundation::IndexSet& indexes);
    void selectDeselect();
    void selectionTimerFunc();
    bool HasPendingSelectionScroll() const { return m_selectionTimer && m_selectionTimer->IsValid(); }
    void addObserversForAllCells();
    void removeObserversForAllCells();

    // Data source and delegate of the table.
    uint64_t NumberOfRows(QorPlatform::AppKit::TableView&) override;
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::TableColumn&, uint64_t) override
    {
        return {};
    }
    std::shared_ptr<QorPlatform::AppKit::View> ViewForTableColumn(QorPlatform::AppKit::TableView& table,
                                                                  QorPlatform::AppKit::TableColumn& column, uint64_t row) override;
    double HeightOfRow(QorPlatform::AppKit::TableView& table, uint64_t row) override;

    std::shared_ptr<QorPlatform::AppKit::View> HitTest(QorPlatform::AppKit::Point inSuperview) override;
    void ResizeSubviewsWithOldSize(QorPlatform::AppKit::Size old) override;

private:
    void Load();
    void Teardown();
    std::shared_ptr<QorGallerySectionCellView> CellForGroup(const std::shared_ptr<QorGroupGallerySectionModel>& group);
    // The group's cell showing the group's items and the selected item among them.
    std::shared_ptr<QorGallerySectionCellView> PreparedCell(const std::shared_ptr<QorGroupGallerySectionModel>& group);
    // The one column as wide as what the table's scroll view shows.
    void FitColumn();
    void ObserveCell(const std::shared_ptr<QorGroupGallerySectionModel>& group);
    void ObserveGrid(const std::shared_ptr<QorGroupGallerySectionModel>& group);
    void GridSelectionChanged(const std::weak_ptr<QorGroupGallerySectionModel>& group);
    void RowHeightChanged();
    // The grid's selection and the table's scroll to item `index` of the group at `row`,
    // where `above` is the height of the rows before it.
    void ShowItem(uint64_t row, QorGroupGallerySectionModel& group, uint64_t index, double above);
    void ApplyItemSize(QorPlatform::AppKit::CollectionView& grid) const;
    static QorGallerySections AsSections(const QorGroupGallerySections& groups);

    std::recursive_mutex m_lock;
    QorGroupGallerySections m_content;
    ItemPrototype m_itemPrototype;
    QorPlatform::AppKit::Size m_itemSize{0, 0};
    std::shared_ptr<QorPlatform::AppKit::ScrollView> m_scrollView;
    std::weak_ptr<QorPlatform::AppKit::TableView> m_tableView;
    QorGalleryItem m_selectedItem;
    bool m_displayEmptyGroups = false;
    std::atomic<bool> m_allowEmptySelection{false};
    std::weak_ptr<QorGroupGalleryViewDelegate> m_delegate;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> m_groups;
    std::shared_ptr<QorPlatform::AppKit::View> m_loadedView;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_selectionTimer;
    struct CellObservation {
        QorPlatform::Foundation::ObservationToken height, selection;
    };
    std::map<const QorGroupGallerySectionModel*, CellObservation> m_observations;
};

// Registers the group gallery's two layouts with the library's registry (once).
void RegisterQorGroupGalleryLayouts();
