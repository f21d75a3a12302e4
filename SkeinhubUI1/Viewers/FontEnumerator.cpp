/*
 * Turns the engine's folder and font enumerations into UTF-8 records for the interface. Folders
 * are collected in a map keyed by name, so equal names share a record; fonts are wrapped one by
 * one as the engine reports them. Each listing or UUID lookup makes its own engine object, and a
 * std::exception thrown on the way is logged while the results gathered so far are still returned.
 * The enumerator object itself keeps just the two root paths, which serve the path methods and not
 * the listings.
 */
#include "SkeinhubUI1/Viewers/FontEnumerator.h"

#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

using namespace QorPlatform;
using QorSoftware::CQorFontEnumerator;

namespace {

// The engine's language for every list of the user interface.
constexpr const char* kLanguage = "EN";
// Preview pictures larger than this are not read.
constexpr std::uintmax_t kMaxPreviewBytes = 64u << 20;

// The text goes over as a pointer, so it ends at the first zero character.
std::string Utf8(const std::wstring& text)
{
    return QorSoftware::Utf16ToUtf8(text.c_str());
}

// Tests by really opening the file for reading. The font record stores the answer once, so a file
// removed later still counts as one that opens until a new record is made.
bool FileOpens(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return bool(file);
}

// The order compares bytes, so "Zebra" comes before "apple". Being stable, it leaves fonts of
// equal name in the order the engine gave them.
template <class T> void SortByName(std::vector<std::shared_ptr<T>>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
}

} // namespace

void QorFontCategoryInfo::Describe(Foundation::ClassBuilder<QorFontCategoryInfo>& c)
{
    c.Property("name", &QorFontCategoryInfo::Name)
        .Property("isEmpty", &QorFontCategoryInfo::IsEmpty)
        .Property("type", &QorFontCategoryInfo::Type)
        .Property("location", [](const QorFontCategoryInfo& i) { return int64_t(i.Location()); })
        .Property("description", &QorFontCategoryInfo::Description);
}

QorFontCategoryInfo::QorFontCategoryInfo(std::string name, uint64_t location, bool isEmpty)
    : m_name(std::move(name)), m_location(location), m_isEmpty(isEmpty)
{
    // The match is exact, case included: "Script" gives 2 while "script" gives 0. The engine is
    // asked for its names in kLanguage, which is what these English literals rely on.
    m_type = m_name == "My Fonts" ? 1 : m_name == "Script" ? 2 : m_name == "Nearest Point" ? 3 : 0;
}

std::shared_ptr<QorFontCategoryInfo> QorFontCategoryInfo::FolderInfoWithName(std::string name, uint64_t location, bool isEmpty)
{
    return Foundation::Make<QorFontCategoryInfo>(std::move(name), location, isEmpty);
}

void QorFontCategoryInfo::MergeInfo(uint64_t, bool isEmpty)
{
    // One folder with content is enough to clear the flag for good: merging true with false gives
    // false, and a further empty folder cannot set it again.
    m_isEmpty = m_isEmpty && isEmpty;
}

void QorFontInfo::Describe(Foundation::ClassBuilder<QorFontInfo>& c)
{
    c.Property("name", &QorFontInfo::Name)
        .Property("category", &QorFontInfo::Category)
        .Property("path", &QorFontInfo::Path)
        .Property("previewPath", &QorFontInfo::PreviewPath)
        .Property("uuid", &QorFontInfo::Uuid)
        .Property("source", &QorFontInfo::Source)
        .Property("sizeLo", &QorFontInfo::SizeLo)
        .Property("sizeHi", &QorFontInfo::SizeHi)
        .Property("canBeOpened", &QorFontInfo::CanBeOpened)
        .Property("location", [](const QorFontInfo& i) { return int64_t(i.Location()); })
        .Property("description", &QorFontInfo::Description);
}

// Members are initialised in the order of their declaration, not of this list, so m_path must stay
// declared ahead of m_canBeOpened, whose test reads it. A size the record lacks becomes 0, which
// the viewer takes as not given.
QorFontInfo::QorFontInfo(const EnumFontInfo& record)
    : m_record(record), m_name(Utf8(record.name)), m_category(Utf8(record.category)), m_path(Utf8(record.path)),
      m_previewPath(Utf8(record.previewPath)), m_uuid(Utf8(record.uuid)), m_source(Utf8(record.source)),
      m_sizeLo(record.minimumSize ? *record.minimumSize : 0), m_sizeHi(record.maximumSize ? *record.maximumSize : 0),
      m_canBeOpened(FileOpens(m_path)), m_location(record.isSystem ? kQorFontLocationSystem : kQorFontLocationUser)
{
    // The record's item is the engine's, shared with the enumeration that made it.
    m_record->item.reset();
}

std::shared_ptr<Graphics::Image> QorFontInfo::PreviewImage()
{
    // Covers two cases: a picture already loaded is returned as it is, and without a preview path
    // the result is the still null m_preview.
    if (m_preview || m_previewPath.empty())
        return m_preview;
    // With an error code, a missing file is reported here as a failure instead of throwing into
    // the caller, who may be filling a list.
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_previewPath, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory. A
    // file of exactly 67108864 bytes is still read.
    if (ec || size == 0 || size > kMaxPreviewBytes) {
        Foundation::Log("fonts: the preview %s cannot be read\n", m_previewPath.c_str());
        return nullptr;
    }
    std::vector<uint8_t> bytes(size);
    std::ifstream file(m_previewPath, std::ios::binary);
    // Also fails when the file does not open or has become shorter than the size just measured;
    // nothing is kept, so the next call starts over.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return nullptr;
    m_preview = Graphics::Image::WithData(bytes.data(), bytes.size());
    return m_preview;
}

std::shared_ptr<QorFontInfo> QorFontInfo::Copy() const
{
    // Starting from a default record leaves the sizes at 0. The loaded picture is not carried over
    // either, so the copy reads it from the path when first asked.
    auto copy = Foundation::Make<QorFontInfo>();
    copy->m_name = m_name;
    copy->m_category = m_category;
    copy->m_path = m_path;
    copy->m_previewPath = m_previewPath;
    copy->m_uuid = m_uuid;
    copy->m_canBeOpened = m_canBeOpened;
    copy->m_location = m_location;
    return copy;
}

QorFontEnumerator::QorFontEnumerator()
    : m_globalRoot(QorSoftware::SettingsProvider::NSSettingsProviderPath("SysFontsRootFolder")),
      m_userRoot(QorSoftware::SettingsProvider::NSSettingsProviderPath("UsrFontsRootFolder"))
{
}

std::vector<std::shared_ptr<QorFontCategoryInfo>>
QorFontEnumerator::AvailableFontFoldersWithFilter(const std::shared_ptr<Foundation::Predicate>& filter)
{
    // Holds one record for each name, shared by a system and a user folder that are called the
    // same.
    std::map<std::string, std::shared_ptr<QorFontCategoryInfo>> found;
    try {
        // Runs before the enumeration and inside the try, so a failure here is logged and leads to
        // an empty list.
        CQorFontEnumerator::MakeEssentialFolders();
        CQorFontEnumerator engine(kLanguage);
        engine.EnumerateFolders([&](const CQorFontEnumerator::EnumInfo& folder) {
            const std::string name = Utf8(folder.localizedName);
            const uint64_t location = folder.isSystem ? kQorFontLocationSystem : kQorFontLocationUser;
            auto it = found.find(name);
            std::shared_ptr<QorFontCategoryInfo> info;
            if (it != found.end()) {
                info = it->second;
                info->MergeInfo(location, folder.isEmpty);
            } else {
                info = QorFontCategoryInfo::FolderInfoWithName(name, location, folder.isEmpty);
            }
            // Without a filter each folder is taken.
            if (!filter || filter->Evaluate(Foundation::Value(info)))
                found[name] = info;
            return true;
        });
    } catch (const std::exception& e) {
        Foundation::Log("fonts: listing the font folders stopped: %s\n", e.what());
    }
    std::vector<std::shared_ptr<QorFontCategoryInfo>> list;
    for (auto& [name, info] : found)
        list.push_back(info);
    SortByName(list);
    return list;
}

std::vector<std::shared_ptr<QorFontInfo>> QorFontEnumerator::AvailableFontsForFontCategory(const std::string& category,
                                                                                           bool removeUnavailables)
{
    std::vector<std::shared_ptr<QorFontInfo>> list;
    try {
        CQorFontEnumerator engine(kLanguage);
        engine.EnumerateAllFonts(
            [&](const CQorFontEnumerator::EnumFontInfo& record) {
                // Making the record opens the font file once, even when unavailable fonts are to
                // be kept, so the cost of a listing grows with the number of fonts.
                auto info = Foundation::Make<QorFontInfo>(record);
                if (!removeUnavailables || info->CanBeOpened())
                    list.push_back(std::move(info));
                return true;
            },
            QorSoftware::optional<std::wstring>(QorSoftware::Utf8ToUtf16(category)));
    } catch (const std::exception& e) {
        Foundation::Log("fonts: listing the fonts of %s stopped: %s\n", category.c_str(), e.what());
    }
    SortByName(list);
    return list;
}

std::string QorFontEnumerator::FullPathForCategoryName(const std::string& name, bool userFolder, bool createIfNotExist) const
{
    const std::string path = (std::filesystem::path(userFolder ? m_userRoot : m_globalRoot) / name).string();
    // Folders are created under the user root only; for the system root createIfNotExist has no
    // effect.
    if (userFolder && createIfNotExist) {
        std::error_code ec;
        // The error is dropped on purpose of the signature: the path comes back whether or not the
        // folder could be made, so a caller about to write must handle a missing folder.
        std::filesystem::create_directories(path, ec);
    }
    return path;
}

std::string QorFontEnumerator::FullPathForFontName(const std::string& fontName, const std::string& category,
                                                   bool userFolder) const
{
    // Passes false for creation, so asking for a font's path leaves the disk unchanged.
    return FullPathForCategoryName(category, userFolder, false) + "/" + fontName + ".efnt";
}

std::shared_ptr<QorFontInfo> QorFontFromUUID(const std::string& uuid)
{
    std::shared_ptr<QorFontInfo> found;
    try {
        CQorFontEnumerator engine(kLanguage);
        engine.EnumerateAllFonts([&](const CQorFontEnumerator::EnumFontInfo& record) {
            // A false answer ends only the root in progress: the first match stays.
            if (found || Utf8(record.uuid) != uuid)
                return !found;
            // With a match in the first root, false ends that root; the first record of the next
            // root then finds the result set and answers false as well, so the match is not
            // replaced.
            found = Foundation::Make<QorFontInfo>(record);
            return false;
        });
    } catch (const std::exception& e) {
        Foundation::Log("fonts: looking for the font %s stopped: %s\n", uuid.c_str(), e.what());
    }
    // Null means either that no font has the UUID or that the enumeration stopped before reaching
    // it; only the log tells the two apart.
    return found;
}
