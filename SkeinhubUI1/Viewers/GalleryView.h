#pragma once
// The library's picture grid: items in named sections, drawn by an item class the host
// chooses, with section headers, a per-item veto on selection, a selection that does not
// become empty unless the collection view allows it, the action sent after selections,
// and on request one file dropped from the file manager. The collection-view plumbing
// lives in QorGalleryController.
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Control.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QorGalleryController;
class QorGalleryView;

using QorGalleryItem = QorPlatform::Foundation::Value;

// One section: the header text and the items (content: the models in display order;
// arranged objects: those that pass the filter).
class QorGallerySectionModel : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorGallerySectionModel, QorPlatform::Foundation::Object)
public:
    QorGallerySectionModel() = default;
    QorGallerySectionModel(std::string name, std::shared_ptr<QorPlatform::AppKit::ArrayController> items)
        : m_name(std::move(name)), m_items(std::move(items))
    {
    }
    // A section of the given models.
    static std::shared_ptr<QorGallerySectionModel> WithItems(std::string name, QorPlatform::Foundation::ValueArray items);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Null for a section without a name: the header keeps its text.
    bool HasName() const { return m_hasName; }
    void ClearName() { m_hasName = false; }
    const std::shared_ptr<QorPlatform::AppKit::ArrayController>& Items() const { return m_items; }
    void SetItems(std::shared_ptr<QorPlatform::AppKit::ArrayController> items) { m_items = std::move(items); }

private:
    std::string m_name;
    bool m_hasName = true;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> m_items;
};

using QorGallerySections = std::vector<std::shared_ptr<QorGallerySectionModel>>;

// Whether an item may be selected (the name keeps its underscore).
class QorGalleryViewDel_gate {
public:
    virtual ~QorGalleryViewDel_gate() = default;
    virtual bool CanBeSelectedInQorGalleryView(QorGalleryView& gallery, const QorGalleryItem& item) = 0;
};

// The record of an accepted drop.
class QorGalleryViewFileDropSender : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorGalleryViewFileDropSender, QorPlatform::Foundation::Object)
public:
    std::weak_ptr<QorGalleryView> vgv;
    std::string fullFilePathDropped;
    QorPlatform::Foundation::IndexPath pathOfItemForDrop;
};

// Item models that carry an enabled state answer it through this; item views dim the
// disabled ones.
class QorGalleryEnabledItem {
public:
    virtual ~QorGalleryEnabledItem() = default;
    virtual bool IsEnabled() const = 0;
};
// An item model is enabled unless it says otherwise (an object with an "enabled" key
// answering false, or a QorGalleryEnabledItem answering false).
bool QorGalleryViewModelIsEnabled(const QorGalleryItem& item);

// Rows packed to the left (the default), or item frames snapped to a grid of item width
// plus spacing. Answers the layout questions from the collection view's flow layout.
class QorCVLeftFlowLayout {
public:
    struct Attributes {
        QorPlatform::Foundation::IndexPath indexPath;
        bool isHeader = false;
        QorPlatform::AppKit::Rect frame;
    };
    // The flow layout's spacing, insets and the rest; item and header sizes come from
    // the gallery.
    QorPlatform::AppKit::FlowLayout settings;
    bool forceSimpleLeftAlignmentLogic = false;

    // From the platform's attributes, in the same order.
    std::vector<Attributes> LayoutAttributesForElements(std::vector<Attributes> platform) const;
    Attributes LayoutAttributesForItem(Attributes platform) const;
    // What shows in the rect, and one item (nothing for an item without a frame), from
    // the collection view's own layout.
    std::vector<Attributes> LayoutAttributesForElementsInRect(const QorPlatform::AppKit::CollectionView& view,
                                                              QorPlatform::AppKit::Rect rect) const;
    std::optional<Attributes> LayoutAttributesForItemAtIndexPath(const QorPlatform::AppKit::CollectionView& view,
                                                                 const QorPlatform::Foundation::IndexPath& path) const;
    // A fresh layout carrying over only the mode.
    QorCVLeftFlowLayout Copy() const;
};

// What an item view of a gallery follows: `show` runs now and whenever the item it
// represents changes, and `highlight` shows only while the item is selected (the item's
// class answers the key "selected"). Both end with the tokens.
struct QorGalleryItemObservations {
    QorPlatform::Foundation::ObservationToken represented, selected;
};
QorGalleryItemObservations QorGalleryObserveItem(const std::shared_ptr<QorPlatform::AppKit::CollectionViewItem>& item,
                                                 std::function<void()> show,
                                                 std::weak_ptr<QorPlatform::AppKit::View> highlight);

enum class EQorGalleryIterateFilter : int { AllContent = 0, ArrangedObjects = 1 };

// Every section in order (numbers count every section given) and in each the arranged
// objects or the whole content; false from the callable ends the walk.
void QorGalleryIterateItems(const QorGallerySections& sections,
                            const std::function<bool(uint32_t section, uint32_t item, const QorGalleryItem&)>& visit,
                            EQorGalleryIterateFilter filter);

class QorGalleryView : public QorPlatform::AppKit::Control {
    QOR_OBJECT(QorGalleryView, QorPlatform::AppKit::Control)
public:
    using ItemClass = std::function<std::shared_ptr<QorPlatform::AppKit::CollectionViewItem>()>;
    using IndexPath = QorPlatform::Foundation::IndexPath;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorGalleryView>& c);
    explicit QorGalleryView(QorPlatform::AppKit::Rect frame = {});
    ~QorGalleryView() override;

    // Makes the controller and adds its view (from the layout) at the gallery's size.
    void AwakeFromLayout() override;

    std::shared_ptr<QorGalleryViewDel_gate> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<QorGalleryViewDel_gate>& d) { m_delegate = d; }
    const ItemClass& ClassForItem() const { return m_classForItem; }
    // Registered at once when the controller exists.
    void SetClassForItem(ItemClass itemClass);
    QorPlatform::AppKit::Size SizeForItem() const { return m_sizeForItem; }
    // Reloads when the collection view exists.
    void SetSizeForItem(QorPlatform::AppKit::Size size);
    const QorGallerySections& Sections() const { return m_sections; }
    // Stores only: hosts reload afterwards.
    void SetSections(QorGallerySections sections) { m_sections = std::move(sections); }
    bool HasSectionHeaders() const { return m_hasSectionHeaders; }
    void SetHasSectionHeaders(bool on);
    bool ShowEmptySections() const { return m_showEmptySections; }
    void SetShowEmptySections(bool on) { m_showEmptySections = on; }
    // Read once, when the controller's view loads.
    bool ForceSimpleLeftAlignmentLogic() const { return m_forceSimpleLeft; }
    void SetForceSimpleLeftAlignmentLogic(bool on) { m_forceSimpleLeft = on; }
    const QorGalleryItem& LastGoodSelectedItem() const { return m_lastGood; }
    void SetLastGoodSelectedItem(QorGalleryItem item) { m_lastGood = std::move(item); }
    std::shared_ptr<QorGalleryViewFileDropSender> LastFileDropped() const { return m_lastDrop; }
    void SetLastFileDropped(std::shared_ptr<QorGalleryViewFileDropSender> d) { m_lastDrop = std::move(d); }
    const std::shared_ptr<QorGalleryController>& Vgc() const { return m_vgc; }

    std::shared_ptr<QorPlatform::AppKit::CollectionView> GetCollectionView() const;
    void ReloadData();
    // The visible sections: those with arranged objects, or all with empty ones shown.
    QorGallerySections SectionsForEmptyState() const;
    // The item at (section, item) of the visible sections' arranged objects; nil outside.
    QorGalleryItem ItemAt(const IndexPath& path) const;

    // The selected items; when empty selections are not allowed, an empty selection
    // answers the item it would come back to (changing nothing).
    QorPlatform::Foundation::ValueArray SelectedItems() const;
    QorGalleryItem SelectedItem() const;
    // Selects the visible items equal to it; the action follows 0.2 s later unless a
    // select-and-scroll runs.
    void SetSelectedItemNow(const QorGalleryItem& item, bool selectOnlyFirst);
    // The first visible item the test accepts, selected without sending the action.
    void SelectAndScrollToMatchingItem(const std::function<bool(const QorGalleryItem&)>& matches);
    // Captures the selection; calling the result selects the same items again (no action).
    std::function<void()> SelectionRestorer();
    void SetFilterPredicate(const std::shared_ptr<QorPlatform::Foundation::Predicate>& predicate);
    virtual bool CanItemBeSelected(const QorGalleryItem& item);
    // The block changes a fresh copy of the layout, which is then installed.
    void AdjustFlowLayout(const std::function<void(QorCVLeftFlowLayout&)>& adjust);
    void EnableFileDropWithTarget(const std::shared_ptr<QorPlatform::Foundation::Object>& target,
                                  QorPlatform::Foundation::Selector action);
    // Sends the action (when set) to the target, or up the responder chain.
    void PerformSendAction();
    void ScrollCollectionViewToIndexPath(const IndexPath& path);

    // A gallery leaving its window (or its window closing) drops its pending delayed
    // work: the action, the check and the scroll would act on a window that has gone.
    void ViewWillMoveToWindow(const std::shared_ptr<QorPlatform::AppKit::Window>& window) override;
    void ViewDidMoveToWindow() override;

    // While non-zero, programmatic selection sends no action.
    uint32_t SelectionAndScrollCounter() const { return m_selectAndScroll.load(); }

private:
    void CancelPendingWork();

    std::weak_ptr<QorGalleryViewDel_gate> m_delegate;
    ItemClass m_classForItem;
    QorPlatform::AppKit::Size m_sizeForItem{0, 0};
    QorGallerySections m_sections;
    bool m_hasSectionHeaders = true, m_showEmptySections = false, m_forceSimpleLeft = false;
    QorGalleryItem m_lastGood;
    std::shared_ptr<QorGalleryViewFileDropSender> m_lastDrop;
    std::shared_ptr<QorGalleryController> m_vgc;
    std::atomic<uint32_t> m_selectAndScroll{0};
    QorPlatform::Foundation::NotificationCenter::Token m_windowClosing;
};
