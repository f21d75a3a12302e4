#pragma once
// The embroidery fonts for the user interface: categories (the folders of the system and
// the user font roots, merged by name) and the fonts of one category as records that
// galleries and lists show, the paths of category folders and font files, and the font
// of a UUID. Every list is read afresh from the folders.
#include "Fundamentals/QorResources/QorFontEnumerator.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Predicate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

// 1: the system font folder, 2: the user font folder.
enum : uint64_t { kQorFontLocationSystem = 1, kQorFontLocationUser = 2 };

class QorFontCategoryInfo : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorFontCategoryInfo, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFontCategoryInfo>& c);
    QorFontCategoryInfo() = default;
    QorFontCategoryInfo(std::string name, uint64_t location, bool isEmpty);
    static std::shared_ptr<QorFontCategoryInfo> FolderInfoWithName(std::string name, uint64_t location, bool isEmpty);

    const std::string& Name() const { return m_name; }
    bool IsEmpty() const { return m_isEmpty; }
    // 1 "My Fonts", 2 "Script", 3 "Nearest Point", else 0 (the name as it is).
    int32_t Type() const { return m_type; }
    uint64_t Location() const { return m_location; }
    // A folder of the same name: empty only when both are; the first location stays.
    void MergeInfo(uint64_t location, bool isEmpty);
    std::string Description() const { return m_name; }

private:
    std::string m_name;
    uint64_t m_location = kQorFontLocationSystem;
    bool m_isEmpty = true;
    int32_t m_type = 0;
};

class QorFontInfo : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorFontInfo, QorPlatform::Foundation::Object)
public:
    using EnumFontInfo = QorSoftware::CQorFontEnumerator::EnumFontInfo;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFontInfo>& c);
    QorFontInfo() = default;
    explicit QorFontInfo(const EnumFontInfo& record);

    // Null for a copy.
    const std::optional<EnumFontInfo>& Efi() const { return m_record; }
    const std::string& Name() const { return m_name; }
    const std::string& Category() const { return m_category; }
    const std::string& Path() const { return m_path; }
    const std::string& PreviewPath() const { return m_previewPath; }
    const std::string& Uuid() const { return m_uuid; }
    const std::string& Source() const { return m_source; }
    float SizeLo() const { return m_sizeLo; }
    float SizeHi() const { return m_sizeHi; }
    bool CanBeOpened() const { return m_canBeOpened; }
    uint64_t Location() const { return m_location; }
    std::string Description() const { return m_name; }

    // Loaded on first use and kept; null when the picture does not load (tried again
    // next time).
    std::shared_ptr<QorPlatform::Graphics::Image> PreviewImage();
    // Names, paths, UUID, opening flag and location; no engine record, source or sizes.
    std::shared_ptr<QorFontInfo> Copy() const;

private:
    std::optional<EnumFontInfo> m_record;
    std::string m_name, m_category, m_path, m_previewPath, m_uuid, m_source;
    float m_sizeLo = 0, m_sizeHi = 0;
    bool m_canBeOpened = false;
    uint64_t m_location = kQorFontLocationSystem;
    std::shared_ptr<QorPlatform::Graphics::Image> m_preview;
};

class QorFontEnumerator : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorFontEnumerator, QorPlatform::Foundation::Object)
public:
    // Reads the two roots from the settings.
    QorFontEnumerator();
    const std::string& GlobalFolderRoot() const { return m_globalRoot; }
    const std::string& UserFolderRoot() const { return m_userRoot; }

    std::vector<std::shared_ptr<QorFontCategoryInfo>> AvailableFontFolders() { return AvailableFontFoldersWithFilter(nullptr); }
    // Sorted by name (plain, case-sensitive order); the predicate sees the merged record.
    std::vector<std::shared_ptr<QorFontCategoryInfo>>
    AvailableFontFoldersWithFilter(const std::shared_ptr<QorPlatform::Foundation::Predicate>& filter);
    std::vector<std::shared_ptr<QorFontInfo>> AvailableFonts(const std::string& category)
    {
        return AvailableFontsForFontCategory(category, false);
    }
    // Sorted by name; with removeUnavailables, fonts that do not open are left out.
    std::vector<std::shared_ptr<QorFontInfo>> AvailableFontsForFontCategory(const std::string& category,
                                                                            bool removeUnavailables);
    std::string FullPathForCategoryName(const std::string& name, bool userFolder, bool createIfNotExist = true) const;
    // "<root>/<category>/<name>.efnt"
    std::string FullPathForFontName(const std::string& fontName, const std::string& category, bool userFolder) const;

private:
    std::string m_globalRoot, m_userRoot;
};

// The font of that UUID (exact bytes), or null.
std::shared_ptr<QorFontInfo> QorFontFromUUID(const std::string& uuid);
