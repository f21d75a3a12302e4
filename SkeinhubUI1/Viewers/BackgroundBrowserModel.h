#pragma once
// Fabric, garment and quilt-block backgrounds as a file viewer model: the system and the
// user's category trees of one kind merged into one tree, the backgrounds of a category
// as thumbnails from their resource items' pictures and masks, and the chosen one's
// identifier and resource path.
#include "Graphics/QorResources/QorBackgroundEnumerator.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include <mutex>

// One background of the grid.
class BackgroundItem : public QorPlatform::Foundation::Object, public QorFileViewerListItemProtocol {
    QOR_OBJECT(BackgroundItem, QorPlatform::Foundation::Object)
public:
    std::string title() const override { return m_title; }
    void setTitle(std::string title) override { m_title = std::move(title); }
    QorFileViewerImage image() override { return m_image; }
    void setImage(QorFileViewerImage image) override { m_image = std::move(image); }
    bool selected() const override { return m_selected; }
    void setSelected(bool on) { m_selected = on; }

    std::string uuid, qorResPath, bufImagePath;
    std::optional<std::string> bufMaskPath;

private:
    bool m_selected = false;
    std::string m_title;
    QorFileViewerImage m_image;
};

// The associated item of each category node: the folder, and the veto on "Images"
// folders that hold only the system's own background files.
class BackgroundTreeItem : public QorPlatform::Foundation::Object, public QorFilterViewerItemFolderFilter {
    QOR_OBJECT(BackgroundTreeItem, QorPlatform::Foundation::Object)
public:
    using FolderPtr = QorSoftware::CQorBackgroundEnumerator::FolderPtr;
    BackgroundTreeItem() = default;
    explicit BackgroundTreeItem(FolderPtr folder) : m_item(std::move(folder)) {}
    FolderPtr item() const;
    void setItem(FolderPtr folder);
    bool shouldAddChild(const QorPlatform::Foundation::Object& child) override;

private:
    mutable std::mutex m_lock;
    FolderPtr m_item;
};

class QorBackgroundBrowserModel : public QorPlatform::Foundation::Object, public QorFileViewerModelProtocol {
    QOR_OBJECT(QorBackgroundBrowserModel, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorBackgroundBrowserModel>& c);
    // Kind 0 (fabrics) with nothing selected.
    QorBackgroundBrowserModel() : QorBackgroundBrowserModel(initWithUUID, "", 0) {}
    struct ByUUID {};
    struct BySelectedFolder {};
    static constexpr ByUUID initWithUUID{};
    static constexpr BySelectedFolder initWithSelectedFolder{};
    // The tree opened down to the background of the identifier (none when unknown).
    QorBackgroundBrowserModel(ByUUID, std::string uuid, int32_t type);
    // The tree opened down to the folder.
    QorBackgroundBrowserModel(BySelectedFolder, std::string folder, int32_t type);
    static std::shared_ptr<QorBackgroundBrowserModel> initWithType(int32_t type);

    // The folder kind and the resource type of the model's kind.
    QorSoftware::CQorBackgroundEnumerator::KnownFolders backgroundKnownFolder() const;
    QorSoftware::QorResources::KnownTypes backgroundKnownType() const;
    int32_t type() const { return m_type; }
    const std::string& selectedFolder() const { return m_selectedFolder; }

    void findSelectedFolder();
    void populateTree();
    void populateFolder(QorFileViewerTreeModel& node);

    uint64_t numberOfRootItems() override { return m_rootItems.size(); }
    std::shared_ptr<QorPlatform::Foundation::Object> rootItemAtIndex(uint64_t index) override;
    // Never nothing: an empty list for a node without backgrounds.
    std::optional<QorFileViewerListItems> getItemsListForTreeItem(const std::shared_ptr<QorPlatform::Foundation::Object>& node,
                                                                  QorPlatform::Foundation::Size size) override;
    void setSelectedListItem(const std::shared_ptr<QorPlatform::Foundation::Object>& item) override;
    bool hasSelection() const override { return m_hasSelection; }
    void setHasSelection(bool on) override;
    const std::string& selectedUUID() const { return m_selectedUUID; }
    const std::string& selectedQorResPath() const { return m_selectedQorResPath; }

private:
    // False for a folder already entered (a link loop): it is left out.
    bool PopulateFolder(QorFileViewerTreeModel& node, std::vector<std::pair<uint64_t, uint64_t>>& entered);

    std::string m_selectedFolder;
    int32_t m_type = 0;
    QorSoftware::CQorBackgroundEnumerator m_enumerator;
    std::vector<std::shared_ptr<QorFileViewerTreeModel>> m_rootItems;
    bool m_hasSelection = false;
    std::string m_selectedUUID, m_selectedQorResPath;
};

// The picture of a background under its inverted mask, or the picture alone; null when
// a file cannot be read.
std::shared_ptr<QorPlatform::Graphics::Image> QorBackgroundPicture(const std::string& picturePath,
                                                                  const std::optional<std::string>& maskPath);
// The thumbnail of a background: the picture under its inverted mask scaled to the size,
// or the picture alone as it is; null when a file cannot be read.
QorFileViewerImage QorBackgroundThumbnail(const std::string& picturePath, const std::optional<std::string>& maskPath,
                                          QorPlatform::Foundation::Size size);
