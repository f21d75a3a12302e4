#pragma once
// The gallery's view controller: loads the scroll view and collection view from the
// layout "QorGalleryController", feeds the collection view from the gallery's visible
// sections, builds items and section headers, keeps the selection from becoming empty,
// filters refused items, sends the gallery's action once after a burst of selections,
// and takes single-file drops.
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/ScrollView.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <memory>
#include <optional>
#include <string>

// The item identifier, the header layout and the header's text field tag.
inline constexpr const char* kQorGalleryItemIdentifier = "CollectionViewItem";
inline constexpr const char* kQorGallerySectionViewLayout = "QorGallerySectionView";
inline constexpr int64_t kQorGallerySectionNameTag = 1001;
inline constexpr double kQorGalleryHeaderHeight = 21;
// The empty-selection check and the action follow the last change by these (seconds).
inline constexpr double kQorGallerySelectionCheckDelay = 0.1;
inline constexpr double kQorGallerySendActionDelay = 0.2;

class QorGalleryController : public QorPlatform::AppKit::ViewController,
                             public QorPlatform::AppKit::CollectionViewDataSource,
                             public QorPlatform::AppKit::CollectionViewDelegate {
    QOR_OBJECT(QorGalleryController, QorPlatform::AppKit::ViewController)
public:
    using CollectionView = QorPlatform::AppKit::CollectionView;
    using IndexPath = QorPlatform::Foundation::IndexPath;
    using IndexPathSet = QorPlatform::AppKit::IndexPathSet;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorGalleryController>& c);
    QorGalleryController();

    // The layout of the library's registry.
    void LoadView() override;
    // Installs the flow layout in the gallery's mode, then registers the item class.
    void ViewDidLoad() override;
    void NibRegisterInCollectionView();
    // The collection view's layout from the gallery's item size and the header height.
    void ApplyLayout();

    std::shared_ptr<QorGalleryView> GalleryView() const { return m_galleryView.lock(); }
    void SetGalleryView(const std::shared_ptr<QorGalleryView>& g) { m_galleryView = g; }
    std::shared_ptr<CollectionView> GetCollectionView() const { return m_collectionView.lock(); }
    std::shared_ptr<QorPlatform::AppKit::ScrollView> GetScrollView() const { return m_scrollView.lock(); }
    bool HasSectionHeaders() const { return m_hasSectionHeaders; }
    void SetHasSectionHeaders(bool on);
    const QorCVLeftFlowLayout& GalleryLayout() const { return m_layout; }
    // Installs a layout (the gallery's adjustments).
    void SetGalleryLayout(QorCVLeftFlowLayout layout);

    // Data source.
    uint64_t NumberOfSections(CollectionView&) override;
    uint64_t NumberOfItemsInSection(CollectionView&, uint64_t section) override;
    std::shared_ptr<QorPlatform::AppKit::CollectionViewItem> ItemForRepresentedObjectAt(CollectionView& view,
                                                                                        const IndexPath& path) override;
    std::shared_ptr<QorPlatform::AppKit::View> HeaderViewForSection(CollectionView& view, uint64_t section) override;
    QorPlatform::AppKit::Size ReferenceSizeForHeaderInSection(uint64_t section) const;
    QorPlatform::AppKit::Size SizeForItemAt(CollectionView&, const IndexPath&, QorPlatform::AppKit::Size) override;

    // Delegate.
    IndexPathSet ShouldSelect(CollectionView&, const IndexPathSet& paths) override;
    IndexPathSet ShouldDeselect(CollectionView&, const IndexPathSet& paths) override;
    void DidSelect(CollectionView&, const IndexPathSet& paths) override;
    unsigned ValidateDrop(CollectionView&, QorPlatform::AppKit::DraggingInfo& info, IndexPath& path,
                          QorPlatform::AppKit::DropOperation& op) override;
    bool AcceptDrop(CollectionView&, QorPlatform::AppKit::DraggingInfo& info, const IndexPath& path,
                    QorPlatform::AppKit::DropOperation op) override;

    void ScheduleCheckSelectionIsNotZero();
    void CheckSelectionIsNotZero();
    void DeferredPerformSendAction();
    void PerformSendAction();

    void EnableFileDropWithTarget(const std::shared_ptr<QorPlatform::Foundation::Object>& target,
                                  QorPlatform::Foundation::Selector action);
    // The path of the one file dropped; nothing for none, several, other URLs or names
    // that are not UTF-8.
    static std::optional<std::string> ExtractOnePathFromDrop(QorPlatform::AppKit::DraggingInfo& info);
    static std::optional<std::string> ExtractOnePathFromPasteboard(QorPlatform::AppKit::Pasteboard& pasteboard);
    bool DropTargetRefusesAction() const;

private:
    bool DropAllowed(QorPlatform::AppKit::DraggingInfo& info, std::string& path) const;

    std::weak_ptr<QorGalleryView> m_galleryView;
    std::weak_ptr<CollectionView> m_collectionView;
    std::weak_ptr<QorPlatform::AppKit::ScrollView> m_scrollView;
    bool m_hasSectionHeaders = true;
    QorCVLeftFlowLayout m_layout;
    struct DropAction {
        std::weak_ptr<QorPlatform::Foundation::Object> target;
        bool hadTarget = false;
        QorPlatform::Foundation::Selector action;
    };
    std::optional<DropAction> m_drop;
};

// Registers the viewers' layouts with the library's registry (once).
void RegisterQorUIViewersLayouts();
