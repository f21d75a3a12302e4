#pragma once
// What the file browser window talks to: a model of root tree nodes whose children are
// asked for when a node is expanded, the list items of a node as thumbnails with titles,
// and the entry the user picked. The general tree node and list item, the folder node of
// the file system, and the design browser model over a root folder.
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware::Qh4 {
class Qh4DesignData;
}

using QorFileViewerImage = std::shared_ptr<QorPlatform::Graphics::Image>;

class QorFileViewerTreeItemProtocol {
public:
    virtual ~QorFileViewerTreeItemProtocol() = default;
    virtual uint64_t numberOfChildren() = 0;
    // Null at or past the count.
    virtual std::shared_ptr<QorPlatform::Foundation::Object> childAtIndex(uint64_t index) = 0;
    virtual std::string title() const = 0;
    virtual void setTitle(std::string title) = 0;
    virtual bool initiallyExpanded() const = 0;
    virtual bool initiallySelected() const = 0;
};

class QorFileViewerListItemProtocol {
public:
    virtual ~QorFileViewerListItemProtocol() = default;
    virtual std::string title() const = 0;
    virtual void setTitle(std::string title) = 0;
    virtual QorFileViewerImage image() = 0;
    virtual void setImage(QorFileViewerImage image) = 0;
    virtual bool selected() const = 0;
};

// An associated item that vetoes children offered to its node.
class QorFilterViewerItemFolderFilter {
public:
    virtual ~QorFilterViewerItemFolderFilter() = default;
    virtual bool shouldAddChild(const QorPlatform::Foundation::Object& child) = 0;
};

using QorFileViewerListItems = std::vector<std::shared_ptr<QorPlatform::Foundation::Object>>;

// The model a browser window shows; "hasSelection" is observable (it enables OK).
class QorFileViewerModelProtocol {
public:
    virtual ~QorFileViewerModelProtocol() = default;
    virtual uint64_t numberOfRootItems() = 0;
    virtual std::shared_ptr<QorPlatform::Foundation::Object> rootItemAtIndex(uint64_t index) = 0;
    // Nothing for a node the model has no list for.
    virtual std::optional<QorFileViewerListItems> getItemsListForTreeItem(const std::shared_ptr<QorPlatform::Foundation::Object>& node,
                                                                          QorPlatform::Foundation::Size size) = 0;
    virtual void setSelectedListItem(const std::shared_ptr<QorPlatform::Foundation::Object>& item) = 0;
    virtual bool hasSelection() const = 0;
    virtual void setHasSelection(bool on) = 0;
};

// The protocols of an object, null when it has none.
QorFileViewerTreeItemProtocol* AsFileViewerTreeItem(const std::shared_ptr<QorPlatform::Foundation::Object>& object);
QorFileViewerListItemProtocol* AsFileViewerListItem(const std::shared_ptr<QorPlatform::Foundation::Object>& object);

// A general tree node; its associated item may veto children.
class QorFileViewerTreeModel : public QorPlatform::Foundation::Object, public QorFileViewerTreeItemProtocol {
    QOR_OBJECT(QorFileViewerTreeModel, QorPlatform::Foundation::Object)
public:
    QorFileViewerTreeModel() = default;
    QorFileViewerTreeModel(std::string title, std::shared_ptr<QorPlatform::Foundation::Object> associatedItem, bool expanded,
                           bool selected);
    // Appended unless the associated item is a folder filter that refuses it.
    void addChild(const std::shared_ptr<QorFileViewerTreeModel>& child);
    uint64_t numberOfChildren() override { return m_children.size(); }
    std::shared_ptr<QorPlatform::Foundation::Object> childAtIndex(uint64_t index) override;
    std::string title() const override { return m_title; }
    void setTitle(std::string title) override { m_title = std::move(title); }
    bool initiallyExpanded() const override { return m_expanded; }
    bool initiallySelected() const override { return m_selected; }
    const std::shared_ptr<QorPlatform::Foundation::Object>& associatedItem() const { return m_associatedItem; }
    void setAssociatedItem(std::shared_ptr<QorPlatform::Foundation::Object> item) { m_associatedItem = std::move(item); }

private:
    std::vector<std::shared_ptr<QorFileViewerTreeModel>> m_children;
    bool m_expanded = false, m_selected = false;
    std::shared_ptr<QorPlatform::Foundation::Object> m_associatedItem;
    std::string m_title;
};

// A general list entry whose thumbnail is made on first request.
class QorFileViewerListItem : public QorPlatform::Foundation::Object, public QorFileViewerListItemProtocol {
    QOR_OBJECT(QorFileViewerListItem, QorPlatform::Foundation::Object)
public:
    using ImageLoader = std::function<QorFileViewerImage(const std::string& path)>;
    std::string title() const override { return m_title; }
    void setTitle(std::string title) override { m_title = std::move(title); }
    // Made by the loader when none is held; a failed load is tried again next time.
    QorFileViewerImage image() override;
    void setImage(QorFileViewerImage image) override { m_image = std::move(image); }
    bool selected() const override { return m_selected; }
    void setSelected(bool on) { m_selected = on; }
    const std::string& filePath() const { return m_filePath; }
    void setFilePath(std::string path) { m_filePath = std::move(path); }
    const ImageLoader& imageLoader() const { return m_loader; }
    void setImageLoader(ImageLoader loader) { m_loader = std::move(loader); }

private:
    ImageLoader m_loader;
    bool m_selected = false;
    std::string m_title, m_filePath;
    QorFileViewerImage m_image;
};

// One folder entry as listed: hidden entries are never listed.
struct QorFolderEntry {
    std::string path, name;
    bool isDirectory = false, isRegularFile = false;
    // The folder's identity, for telling a folder reached again through links.
    uint64_t device = 0, inode = 0;
};
// Hidden entries left out, sorted by name without regard to case; an unreadable folder
// has none. At most kMaxFolderEntries are listed (a log line past that).
inline constexpr std::size_t kMaxFolderEntries = 100'000;
std::vector<QorFolderEntry> QorListFolder(const std::string& folder);
// A name for the screen: bytes that are not UTF-8 become replacement characters.
std::string QorDisplayName(const std::string& name);

// A folder of the file system; its sub-folders are listed on first request. A sub-folder
// that is the folder itself or one of its ancestors (a link loop) is left out.
class QorFolderTreeItem : public QorPlatform::Foundation::Object, public QorFileViewerTreeItemProtocol {
    QOR_OBJECT(QorFolderTreeItem, QorPlatform::Foundation::Object)
public:
    QorFolderTreeItem() = default;
    explicit QorFolderTreeItem(std::string folder, std::vector<std::pair<uint64_t, uint64_t>> ancestors = {});
    const std::vector<std::shared_ptr<QorFolderTreeItem>>* getChildrens();
    uint64_t numberOfChildren() override;
    std::shared_ptr<QorPlatform::Foundation::Object> childAtIndex(uint64_t index) override;
    std::string title() const override { return m_title; }
    void setTitle(std::string title) override { m_title = std::move(title); }
    bool initiallyExpanded() const override { return false; }
    bool initiallySelected() const override { return false; }
    // The folder's path (its bytes as the file system has them).
    const std::string& url() const { return m_folder; }

private:
    std::string m_folder, m_title;
    std::vector<std::pair<uint64_t, uint64_t>> m_ancestors; // this folder's and its ancestors' identities
    std::optional<std::vector<std::shared_ptr<QorFolderTreeItem>>> m_childrens;
};

// A regular file's bytes (Foundation::ReadRegularFile); nothing, with a log line, for
// one that cannot be read or is longer than `maxBytes`.
std::optional<std::vector<uint8_t>> QorReadFileBytes(const std::string& path, std::uintmax_t maxBytes);

// The thumbnail of a design file of any kind the design files read, the kind found by
// its content first, then its name; files longer than kMaxDesignFileBytes are not read.
inline constexpr std::uintmax_t kMaxDesignFileBytes = 64u << 20;
QorFileViewerImage QorDesignThumbnail(const std::string& path, QorPlatform::Foundation::Size size);

// Design files below a root folder.
class QorEmbroideryBrowserModel : public QorPlatform::Foundation::Object, public QorFileViewerModelProtocol {
    QOR_OBJECT(QorEmbroideryBrowserModel, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorEmbroideryBrowserModel>& c);
    // No root: the callers give theirs; such a model answers no items.
    QorEmbroideryBrowserModel() = default;
    explicit QorEmbroideryBrowserModel(std::string rootFolder);

    uint64_t numberOfRootItems() override { return m_rootItems.size(); }
    std::shared_ptr<QorPlatform::Foundation::Object> rootItemAtIndex(uint64_t index) override;
    std::optional<QorFileViewerListItems> getItemsListForTreeItem(const std::shared_ptr<QorPlatform::Foundation::Object>& node,
                                                                  QorPlatform::Foundation::Size size) override;
    void setSelectedListItem(const std::shared_ptr<QorPlatform::Foundation::Object>& item) override;
    bool hasSelection() const override { return m_hasSelection; }
    void setHasSelection(bool on) override;
    const std::string& selectedPath() const { return m_selectedPath; }
    void setSelectedPath(std::string path) { m_selectedPath = std::move(path); }
    const std::string& rootFolder() const { return m_rootFolder; }

    // Decoration thumbnails: null unless every sub-design is of the kind.
    static QorFileViewerImage maybeMakeRibbonOnlyDesignImageWithQh4dd(const QorSoftware::Qh4::Qh4DesignData& design,
                                                                      QorPlatform::Foundation::Size size);
    static QorFileViewerImage maybeMakeYarnOnlyDesignImageWithQh4dd(const QorSoftware::Qh4::Qh4DesignData& design,
                                                                    QorPlatform::Foundation::Size size);
    static QorFileViewerImage maybeMakePearlsOnlyDesignImageWithQh4dd(const QorSoftware::Qh4::Qh4DesignData& design,
                                                                      QorPlatform::Foundation::Size size);

private:
    std::string m_rootFolder;
    std::vector<std::shared_ptr<QorFolderTreeItem>> m_rootItems;
    bool m_hasSelection = false;
    std::string m_selectedPath;
};
