/*
 * Builds the folder tree and the background lists for a file viewer from two parallel directory
 * trees, the user's and the system's. Construction settles m_selectedFolder first and then fills
 * the tree, because the open and selected marks on nodes are worked out from it. Each tree node
 * carries a BackgroundTreeItem wrapping its folder, and getItemsListForTreeItem unwraps that to
 * enumerate both copies of the folder and load thumbnails in parallel. Choosing a list item stores
 * its identifier and path, then raises the observed hasSelection flag.
 */
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sys/stat.h>

using namespace QorPlatform;
using Foundation::Object;
using Foundation::Size;
using QorSoftware::CQorBackgroundEnumerator;
namespace Res = QorSoftware::QorResources;

namespace {

// Pictures of backgrounds are photographs; anything longer is not one.
constexpr std::uintmax_t kMaxPictureFileBytes = 256u << 20;

std::string Utf8(const std::wstring& text)
{
    return QorSoftware::Utf16ToUtf8(text);
}

std::string LowerAscii(std::string text)
{
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for the bytes of non-ASCII UTF-8 text.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Device and inode together name a directory however it is reached, since stat follows links. An
// empty path or a failed stat gives no identity, so such a folder can never count as visited.
std::optional<std::pair<uint64_t, uint64_t>> Identity(const std::wstring& path)
{
    struct stat st {};
    if (path.empty() || ::stat(Utf8(path).c_str(), &st) != 0)
        return std::nullopt;
    return std::make_pair(uint64_t(st.st_dev), uint64_t(st.st_ino));
}

std::shared_ptr<Graphics::Image> PictureFromFile(const std::string& path)
{
    const auto bytes = QorReadFileBytes(path, kMaxPictureFileBytes);
    return bytes && !bytes->empty() ? Graphics::Image::WithData(bytes->data(), bytes->size()) : nullptr;
}

} // namespace

// A null result means there is nothing to show. Without maskPath the picture comes back as loaded.
std::shared_ptr<Graphics::Image> QorBackgroundPicture(const std::string& picturePath, const std::optional<std::string>& maskPath)
{
    auto picture = picturePath.empty() ? nullptr : PictureFromFile(picturePath);
    if (!picture || !maskPath)
        return picture;
    auto mask = PictureFromFile(*maskPath);
    // A mask that was asked for but can't be read fails the whole picture rather than showing it
    // unmasked.
    if (!mask)
        return nullptr;
    // Read here, the picture is no one else's: the masked one is the caller's to change.
    return std::const_pointer_cast<Graphics::Image>(QorHelpers::ImageFromImage(picture, mask.get(), true));
}

// Only a masked picture is scaled to size; without a mask the loaded picture is returned as it is
// and size plays no part.
QorFileViewerImage QorBackgroundThumbnail(const std::string& picturePath, const std::optional<std::string>& maskPath, Size size)
{
    auto picture = QorBackgroundPicture(picturePath, maskPath);
    if (!picture || !maskPath)
        return picture;
    return QorHelpers::ImageProportionallyScaledToSize(*picture, Graphics::SizeF{size.width, size.height});
}

// ---- tree items -------------------------------------------------------------

BackgroundTreeItem::FolderPtr BackgroundTreeItem::item() const
{
    // The pointer is copied under the lock, so the caller's folder stays alive even if setItem
    // replaces it right afterwards.
    std::lock_guard lock(m_lock);
    return m_item;
}

void BackgroundTreeItem::setItem(FolderPtr folder)
{
    std::lock_guard lock(m_lock);
    m_item = std::move(folder);
}

bool BackgroundTreeItem::shouldAddChild(const Object& child)
{
    const auto* node = dynamic_cast<const QorFileViewerTreeModel*>(&child);
    const auto folder = item();
    if (!node || LowerAscii(node->title()) != "images" || const_cast<QorFileViewerTreeModel*>(node)->numberOfChildren() > 0)
        return true;
    if (!folder || !folder->inSystem || folder->relativePath.empty())
        return true;
    // The system's copy of the category's "Images" folder: only the system's own
    // background files there mean it is no category of the user's.
    const std::string images = Utf8(folder->GetFullPath(true)) + "/Images";
    const auto entries = QorListFolder(images);
    if (entries.empty())
        return true;
    for (const QorFolderEntry& entry : entries) {
        const auto dot = entry.name.rfind('.');
        // A name without a dot, such as a plain subfolder, is not a background file, so the child
        // is kept.
        if (dot == std::string::npos)
            return true;
        const std::string ending = LowerAscii(entry.name.substr(dot + 1));
        if (ending != "ebkg" && ending != "ebkm")
            return true;
    }
    return false;
}

// ---- model ------------------------------------------------------------------

void QorBackgroundBrowserModel::Describe(Foundation::ClassBuilder<QorBackgroundBrowserModel>& c)
{
    c.Property("hasSelection", &QorBackgroundBrowserModel::hasSelection, &QorBackgroundBrowserModel::setHasSelection)
        .Property("selectedUUID", [](const QorBackgroundBrowserModel& m) { return m.selectedUUID(); })
        .Property("selectedQorResPath", [](const QorBackgroundBrowserModel& m) { return m.selectedQorResPath(); });
}

QorBackgroundBrowserModel::QorBackgroundBrowserModel(ByUUID, std::string uuid, int32_t type)
    : m_type(type), m_selectedUUID(std::move(uuid))
{
    // Must run before populateTree, which reads m_selectedFolder while creating the nodes.
    findSelectedFolder();
    populateTree();
}

// The folder is used exactly as given, without the trailing slash trimming of findSelectedFolder;
// a node is selected only if one of its full paths equals it.
QorBackgroundBrowserModel::QorBackgroundBrowserModel(BySelectedFolder, std::string folder, int32_t type)
    : m_selectedFolder(std::move(folder)), m_type(type)
{
    populateTree();
}

std::shared_ptr<QorBackgroundBrowserModel> QorBackgroundBrowserModel::initWithType(int32_t type)
{
    // With an empty identifier findSelectedFolder returns at once, so no folder is preselected.
    return Foundation::Make<QorBackgroundBrowserModel>(initWithUUID, "", type);
}

// The numbers here must stay in step with backgroundKnownType: this one picks the folder to
// browse, the other filters what is listed in it.
CQorBackgroundEnumerator::KnownFolders QorBackgroundBrowserModel::backgroundKnownFolder() const
{
    switch (m_type) {
    case 0: return CQorBackgroundEnumerator::Fabrics;
    case 1: return CQorBackgroundEnumerator::Garments;
    case 2: return CQorBackgroundEnumerator::QuiltBlocks;
    default: return CQorBackgroundEnumerator::Backgrounds;
    }
}

Res::KnownTypes QorBackgroundBrowserModel::backgroundKnownType() const
{
    switch (m_type) {
    case 0: return Res::FabricBackground;
    case 1: return Res::GarmentBackground;
    case 2: return Res::QuiltBlockBackground;
    // Types other than 0 to 2 browse the general folder and so list resources without narrowing
    // the kind.
    default: return Res::Any;
    }
}

void QorBackgroundBrowserModel::findSelectedFolder()
{
    if (m_selectedUUID.empty())
        return;
    const auto item = CQorBackgroundEnumerator::FindItemByUUIDAndType(QorSoftware::ExpandUtf8(m_selectedUUID), backgroundKnownFolder());
    if (!item)
        return;
    std::string folder = item->GetFolder();
    // PopulateFolder compares whole paths with ==, so "/a/Red/" has to become "/a/Red" to match
    // its node.
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    m_selectedFolder = folder;
}

void QorBackgroundBrowserModel::populateTree()
{
    // Cleared before the lookup, so a missing root leaves an empty tree instead of the previous
    // one.
    m_rootItems.clear();
    const auto root = CQorBackgroundEnumerator::GetRootFolder(backgroundKnownFolder());
    if (!root)
        return;
    auto node = Foundation::Make<QorFileViewerTreeModel>(Utf8(root->name), Foundation::Make<BackgroundTreeItem>(root), true, false);
    populateFolder(*node);
    m_rootItems.push_back(node);
}

void QorBackgroundBrowserModel::populateFolder(QorFileViewerTreeModel& node)
{
    std::vector<std::pair<uint64_t, uint64_t>> entered;
    PopulateFolder(node, entered);
}

// Fills node depth first and returns false only for a folder already entered, telling the caller
// to drop it. A node without a folder returns true and stays a leaf. The entered list is shared by
// the whole walk, not just the current branch, so of two sibling links to one directory only the
// first enumerated appears.
bool QorBackgroundBrowserModel::PopulateFolder(QorFileViewerTreeModel& node, std::vector<std::pair<uint64_t, uint64_t>>& entered)
{
    auto wrapper = std::dynamic_pointer_cast<BackgroundTreeItem>(node.associatedItem());
    const auto folder = wrapper ? wrapper->item() : nullptr;
    if (!folder)
        return true;
    // A folder reached again (a link loop in either tree) is not entered again.
    std::vector<std::pair<uint64_t, uint64_t>> ids;
    for (bool system : {false, true})
        if (const auto id = Identity(folder->GetFullPath(system)); id && std::find(ids.begin(), ids.end(), *id) == ids.end())
            ids.push_back(*id);
    for (const auto& id : ids)
        if (std::find(entered.begin(), entered.end(), id) != entered.end()) {
            Foundation::Log("background browser: %s is reached again through a link; left out\n",
                            Utf8(folder->relativePath).c_str());
            return false;
        }
    // Added only after both identities passed the check; otherwise a folder whose user and system
    // paths lead to the same directory could be refused as its own repeat.
    entered.insert(entered.end(), ids.begin(), ids.end());
    // An empty part is excluded because find would report it at position 0 and open every node
    // lacking one of its paths. With "/a/Fab/Red" selected, the ancestor "/a/Fab" is contained in
    // it and is expanded.
    const auto contains = [](const std::string& text, const std::string& part) { return !part.empty() && text.find(part) != std::string::npos; };
    for (const auto& sub : CQorBackgroundEnumerator::GetSubFolders(folder)) {
        if (!sub)
            continue;
        const std::string user = Utf8(sub->GetFullPath(false)), system = Utf8(sub->GetFullPath(true));
        const bool expanded = contains(m_selectedFolder, user) || contains(m_selectedFolder, system);
        // The empty checks keep a node without a user or system path from matching when no folder
        // is selected.
        const bool selected = (!user.empty() && m_selectedFolder == user) || (!system.empty() && m_selectedFolder == system);
        auto child = Foundation::Make<QorFileViewerTreeModel>(Utf8(sub->name), Foundation::Make<BackgroundTreeItem>(sub), expanded, selected);
        if (PopulateFolder(*child, entered))
            node.addChild(child);
    }
    return true;
}

std::shared_ptr<Object> QorBackgroundBrowserModel::rootItemAtIndex(uint64_t index)
{
    return index < m_rootItems.size() ? m_rootItems[index] : nullptr;
}

// A node that carries no folder gives an empty list, not an empty optional.
std::optional<QorFileViewerListItems> QorBackgroundBrowserModel::getItemsListForTreeItem(const std::shared_ptr<Object>& node,
                                                                                        Size size)
{
    std::vector<std::shared_ptr<BackgroundItem>> items;
    auto tree = std::dynamic_pointer_cast<QorFileViewerTreeModel>(node);
    auto wrapper = tree ? std::dynamic_pointer_cast<BackgroundTreeItem>(tree->associatedItem()) : nullptr;
    const auto folder = wrapper ? wrapper->item() : nullptr;
    if (!folder)
        return QorFileViewerListItems{};
    std::set<std::string> seen;
    // The user's copy is read first, so when both trees hold the same identifier the user's
    // background is kept and the system's dropped.
    for (bool system : {false, true}) {
        const std::wstring path = folder->GetFullPath(system);
        if (path.empty())
            continue;
        for (const auto& resource : Res::EnumerateItemsByKnownTypes(Utf8(path), {backgroundKnownType()}, true, false)) {
            auto item = Foundation::Make<BackgroundItem>();
            try {
                item->uuid = resource->GetUUID();
                item->qorResPath = resource->GetPath();
            } catch (const Res::IItem::NotFoundException&) {
                Foundation::Log("background browser: %s has no identifier; left out\n", resource->GetPath().c_str());
                continue;
            }
            // The same identifier twice would select two backgrounds at once.
            if (!seen.insert(item->uuid).second) {
                Foundation::Log("background browser: %s repeats the identifier %s; left out\n", item->qorResPath.c_str(),
                                item->uuid.c_str());
                continue;
            }
            item->setTitle(resource->GetDisplayName("en"));
            try {
                // A resource without an image keeps its place in the list: the path stays empty
                // and QorBackgroundPicture turns that into a null picture.
                item->bufImagePath = Utf8(resource->GetAssociatedFilePath("image"));
            } catch (const Res::IItem::NotFoundException&) {
            }
            try {
                // An empty path must not be stored, since a set but unreadable mask would make the
                // whole thumbnail null.
                if (std::string mask = Utf8(resource->GetAssociatedFilePath("mask")); !mask.empty())
                    item->bufMaskPath = std::move(mask);
            } catch (const Res::IItem::NotFoundException&) {
            }
            item->setSelected(item->uuid == m_selectedUUID);
            items.push_back(std::move(item));
        }
    }
    // Each task writes only its own entry's picture.
    Foundation::DispatchApply(items.size(), [&items, size](std::size_t i) {
        // The tasks use items by reference, so the vector must not grow or move until all of them
        // are done; that is why loading waits until the list is complete.
        items[i]->setImage(QorBackgroundThumbnail(items[i]->bufImagePath, items[i]->bufMaskPath, size));
    });
    return QorFileViewerListItems(items.begin(), items.end());
}

void QorBackgroundBrowserModel::setSelectedListItem(const std::shared_ptr<Object>& item)
{
    // The flag drops before the fields change and rises after both are set, so moving from one
    // background to another still passes through false, and true is never set over the old
    // identifier. A null or foreign object leaves the flag down.
    setHasSelection(false);
    if (auto background = std::dynamic_pointer_cast<BackgroundItem>(item)) {
        m_selectedUUID = background->uuid;
        m_selectedQorResPath = background->qorResPath;
        setHasSelection(true);
    } else {
        m_selectedUUID.clear();
    }
}

void QorBackgroundBrowserModel::setHasSelection(bool on)
{
    // The key must match the property name registered in Describe for observers of it to be
    // reached.
    Foundation::SetObserved(*this, "hasSelection", m_hasSelection, on);
}
