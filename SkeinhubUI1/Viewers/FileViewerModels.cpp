/*
 * Turns folders on disk into the tree nodes, list items and thumbnails of a file browser. A folder
 * node lists its directory when its children are first asked for, and carries the identities of
 * the folders above it so that links cannot lead it round in circles. The browser model makes list
 * items from a node's regular files; each holds a loader, so a design is read, identified and
 * rendered only when its picture is requested. Paths keep the file system's own bytes throughout,
 * while titles are cleaned for display. Failures end in null or empty results, not exceptions
 * raised here.
 */
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/PasteboardTypes.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RegularFile.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>

using namespace QorPlatform;
using Foundation::Object;
using Foundation::Size;

namespace {

// Changes only the bytes A to Z, whatever the locale, so multi-byte UTF-8 sequences pass through
// intact. Accented capitals therefore stay distinct from their small forms.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Trailing slashes are dropped first, so "/a/b//" gives "b". The loop stops at one character,
// which leaves "/" whole; its last component is empty, so "/" itself is returned.
std::string LastComponent(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    if (slash == std::string::npos)
        return p;
    const std::string last = p.substr(slash + 1);
    return last.empty() ? p : last;
}

} // namespace

// For titles and log lines only: a cleaned name may no longer match the file, so opening one needs
// the original bytes.
std::string QorDisplayName(const std::string& name)
{
    return AppKit::SanitisedUtf8({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
}

std::vector<QorFolderEntry> QorListFolder(const std::string& folder)
{
    std::vector<QorFolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return entries;
    // Avoids a doubled slash: "/" and "x" join as "/x", "/a" and "x" as "/a/x".
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.')
            continue; // hidden, and the folder itself and its parent
        // Tested before adding, so a folder with exactly the maximum gets no log line. Sorting
        // comes later, so the entries left out are those readdir gives last, not the last by name.
        if (entries.size() == kMaxFolderEntries) {
            Foundation::Log("file viewer: %s holds more than %zu entries; the rest are not listed\n", folder.c_str(),
                            kMaxFolderEntries);
            break;
        }
        QorFolderEntry entry;
        entry.name = name;
        entry.path = base + name;
        // When stat fails the entry is still listed, with both kind flags false and a zero
        // identity; callers choose by the flags and so pass over it.
        struct stat st {};
        // Links are followed; a broken link is neither a folder nor a file.
        if (::stat(entry.path.c_str(), &st) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.isRegularFile = S_ISREG(st.st_mode);
            entry.device = uint64_t(st.st_dev);
            entry.inode = uint64_t(st.st_ino);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    // Names that differ only in case, such as "A.pes" and "a.pes", compare equal and keep the
    // order in which readdir gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const QorFolderEntry& a, const QorFolderEntry& b) {
        return LowerAscii(a.name) < LowerAscii(b.name);
    });
    return entries;
}

// The pointer is borrowed from the object and is valid only while someone holds that object. A
// null object gives null.
QorFileViewerTreeItemProtocol* AsFileViewerTreeItem(const std::shared_ptr<Object>& object)
{
    return dynamic_cast<QorFileViewerTreeItemProtocol*>(object.get());
}

QorFileViewerListItemProtocol* AsFileViewerListItem(const std::shared_ptr<Object>& object)
{
    return dynamic_cast<QorFileViewerListItemProtocol*>(object.get());
}

// ---- general tree node and list item ----------------------------------------

QorFileViewerTreeModel::QorFileViewerTreeModel(std::string title, std::shared_ptr<Object> associatedItem, bool expanded,
                                               bool selected)
    : m_expanded(expanded), m_selected(selected), m_associatedItem(std::move(associatedItem)), m_title(std::move(title))
{
}

// The filter is asked only at this moment; replacing the associated item later does not recheck
// children already held. A null child is ignored.
void QorFileViewerTreeModel::addChild(const std::shared_ptr<QorFileViewerTreeModel>& child)
{
    if (!child)
        return;
    if (auto filter = dynamic_cast<QorFilterViewerItemFolderFilter*>(m_associatedItem.get()))
        if (!filter->shouldAddChild(*child))
            return;
    m_children.push_back(child);
}

std::shared_ptr<Object> QorFileViewerTreeModel::childAtIndex(uint64_t index)
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

QorFileViewerImage QorFileViewerListItem::image()
{
    // A picture given through setImage is returned as it is, without calling the loader. Otherwise
    // the loader runs here, on the caller's thread.
    if (!m_image && m_loader)
        m_image = m_loader(m_filePath);
    return m_image;
}

// ---- folder node ------------------------------------------------------------

QorFolderTreeItem::QorFolderTreeItem(std::string folder, std::vector<std::pair<uint64_t, uint64_t>> ancestors)
    : m_folder(std::move(folder)), m_title(QorDisplayName(LastComponent(m_folder))), m_ancestors(std::move(ancestors))
{
    // The folder adds itself to the list it was given, so the copy handed to its children holds
    // the whole chain down to their parent.
    struct stat st {};
    if (::stat(m_folder.c_str(), &st) == 0)
        m_ancestors.emplace_back(uint64_t(st.st_dev), uint64_t(st.st_ino));
}

// The list is kept once a sub-folder has been found, so later changes on disk do not show in this
// node. With none found nothing is kept: the result is null, never an empty list, and the next
// call reads the folder again.
const std::vector<std::shared_ptr<QorFolderTreeItem>>* QorFolderTreeItem::getChildrens()
{
    if (m_childrens)
        return &*m_childrens;
    for (const QorFolderEntry& entry : QorListFolder(m_folder)) {
        if (!entry.isDirectory)
            continue;
        // Inode numbers are unique only within one device, so both are compared. With "/a/b/up"
        // linking to "/a", the pair of "/a" is already among the ancestors of "/a/b", and "up" is
        // left out.
        const std::pair<uint64_t, uint64_t> identity{entry.device, entry.inode};
        if (std::find(m_ancestors.begin(), m_ancestors.end(), identity) != m_ancestors.end())
            continue; // a link back up: entering it would never end
        if (!m_childrens)
            m_childrens.emplace();
        // Making a child reads its identity but does not list it, so the tree grows one level per
        // request.
        m_childrens->push_back(Foundation::Make<QorFolderTreeItem>(entry.path, m_ancestors));
    }
    return m_childrens ? &*m_childrens : nullptr;
}

uint64_t QorFolderTreeItem::numberOfChildren()
{
    const auto* children = getChildrens();
    return children ? children->size() : 0;
}

std::shared_ptr<Object> QorFolderTreeItem::childAtIndex(uint64_t index)
{
    const auto* children = getChildrens();
    return children && index < children->size() ? (*children)[index] : nullptr;
}

// ---- design thumbnails ------------------------------------------------------

std::optional<std::vector<uint8_t>> QorReadFileBytes(const std::string& path, std::uintmax_t maxBytes)
{
    Foundation::FileReadResult read = Foundation::ReadRegularFile(path, maxBytes);
    if (!read.Succeeded()) {
        Foundation::Log("file viewer: %s not read (%s)\n", QorDisplayName(path).c_str(),
                        Foundation::FileReadStatusText(read.status));
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return; without the move the whole file would
    // be copied.
    return std::move(read.bytes);
}

// Runs from file to picture in one synchronous call. The design lives only for that call, and each
// failed step returns null.
QorFileViewerImage QorDesignThumbnail(const std::string& path, Size size)
{
    const auto bytes = QorReadFileBytes(path, kMaxDesignFileBytes);
    if (!bytes)
        return nullptr;
    QorSoftware::Qh4::Qh4DesignData design;
    const auto format = QorSoftware::StitchFormats::Identify(*bytes, path);
    // The format is dereferenced only after the test on its left has found one.
    const bool loaded =
        format && QorSoftware::StitchFormats::Load(*bytes, *format, design, 0, false, nullptr).Succeeded();
    if (!loaded || design.subDesigns.empty()) {
        Foundation::Log("file viewer: no thumbnail of %s (not a design that can be read)\n", QorDisplayName(path).c_str());
        return nullptr;
    }
    // The three decoration renderers come first; each declines a design that is not wholly of its
    // kind, so mixed designs fall through to the stitch rendering below.
    if (auto ribbon = QorEmbroideryBrowserModel::maybeMakeRibbonOnlyDesignImageWithQh4dd(design, size))
        return ribbon;
    if (auto yarn = QorEmbroideryBrowserModel::maybeMakeYarnOnlyDesignImageWithQh4dd(design, size))
        return yarn;
    if (auto pearls = QorEmbroideryBrowserModel::maybeMakePearlsOnlyDesignImageWithQh4dd(design, size))
        return pearls;
    const auto bounds = QorSoftware::Qh4::GetBounds(design.subDesigns, QorSoftware::Qh4::EGetBounds::Stitches);
    // The subtraction is done in double. The negated comparisons that follow also reject NaN,
    // which a test for <= 0 would let through.
    const double w = double(bounds.right) - bounds.left, h = double(bounds.bottom) - bounds.top;
    // A design without area has no scale to fit it by.
    if (!(w > 0) || !(h > 0) || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    // The smaller ratio makes both sides fit and keeps the proportions: 1000 x 500 units in 150 x
    // 150 gives min(0.15, 0.3) = 0.15, so 150 x 75.
    const float scale = float(std::min(size.width / w, size.height / h));
    namespace Drawing = QorSoftware::Qh4::Drawing;
    const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(Drawing::CutOutFillOSX()), -1.0f,
                                                                 Drawing::NoFlags, {});
    const QorSoftware::Qh4::COneOrManyDesigns designs(design.subDesigns);
    return EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
        Make3DBitmapScaleAndMaxDim{scale, Make3DBitmapScaleAndMaxDim::defaultMax()}, &designs, &params, nullptr);
}

// ---- design browser model ---------------------------------------------------

void QorEmbroideryBrowserModel::Describe(Foundation::ClassBuilder<QorEmbroideryBrowserModel>& c)
{
    c.Property("hasSelection", &QorEmbroideryBrowserModel::hasSelection, &QorEmbroideryBrowserModel::setHasSelection)
        .Property("selectedPath", [](const QorEmbroideryBrowserModel& m) { return m.selectedPath(); });
}

QorEmbroideryBrowserModel::QorEmbroideryBrowserModel(std::string rootFolder) : m_rootFolder(std::move(rootFolder))
{
    m_rootItems.push_back(Foundation::Make<QorFolderTreeItem>(m_rootFolder));
}

std::shared_ptr<Object> QorEmbroideryBrowserModel::rootItemAtIndex(uint64_t index)
{
    return index < m_rootItems.size() ? m_rootItems[index] : nullptr;
}

// Lists the folder afresh on every call. A folder without a file to show gives nothing, just as a
// node of another type does, so a returned list has at least one item.
std::optional<QorFileViewerListItems> QorEmbroideryBrowserModel::getItemsListForTreeItem(const std::shared_ptr<Object>& node,
                                                                                        Size size)
{
    auto folder = std::dynamic_pointer_cast<QorFolderTreeItem>(node);
    if (!folder)
        return std::nullopt;
    std::optional<QorFileViewerListItems> items;
    for (const QorFolderEntry& entry : QorListFolder(folder->url())) {
        // Files are not filtered by format: one that is no design still gets an item, whose
        // picture is null.
        if (!entry.isRegularFile || LowerAscii(entry.name) == "thumbs.db")
            continue;
        auto item = Foundation::Make<QorFileViewerListItem>();
        item->setTitle(QorDisplayName(entry.name));
        item->setFilePath(entry.path);
        // The size is captured by value because the loader runs after this call has returned.
        item->setImageLoader([size](const std::string& path) { return QorDesignThumbnail(path, size); });
        if (!items)
            items.emplace();
        items->push_back(std::move(item));
    }
    return items;
}

// The flag drops first, and the path is stored before it rises, so an observer told of true reads
// the new path. Null or another type of item leaves the flag false but the earlier path in place;
// check hasSelection before using selectedPath.
void QorEmbroideryBrowserModel::setSelectedListItem(const std::shared_ptr<Object>& item)
{
    setHasSelection(false);
    if (auto entry = std::dynamic_pointer_cast<QorFileViewerListItem>(item)) {
        m_selectedPath = entry->filePath();
        setHasSelection(true);
    }
}

void QorEmbroideryBrowserModel::setHasSelection(bool on)
{
    // Changes go through SetObserved so that observers hear of them; assigning the field directly
    // would bypass them.
    Foundation::SetObserved(*this, "hasSelection", m_hasSelection, on);
}
