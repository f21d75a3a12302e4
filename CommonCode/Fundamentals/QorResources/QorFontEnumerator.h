#pragma once
// The embroidery fonts lettering can use: font resource items in category folders
// below the system and the user font roots, with localized category names taken
// from each root's "fontLoc.ini".
#include "Fundamentals/Optional.h"
#include "Fundamentals/QorResources/QorResourceItem.h"

#include <functional>
#include <memory>
#include <string>

namespace QorSoftware {

class CQorFontEnumerator {
public:
    struct EnumInfo {
        std::wstring path;
        std::wstring name;
        std::wstring localizedName;
        // No ".qorres" file directly in the folder.
        bool isEmpty = true;
        bool isSystem = false;
        // 1 MyFonts, 2 Script, 3 Nearest Point, 0 any other.
        int32_t type = 0;
    };

    // One record is reused for every font of an enumeration: copy what you keep.
    struct EnumFontInfo {
        std::wstring category;
        std::wstring name;
        std::wstring uuid;
        std::wstring path;
        std::wstring previewPath;
        std::wstring source;
        bool isSystem = false;
        QorSoftware::optional<float> minimumSize;
        QorSoftware::optional<float> maximumSize;
        std::shared_ptr<QorResources::IItem> item;
    };

    using FolderCallback = std::function<bool(const EnumInfo&)>;
    using FontCallback = std::function<bool(const EnumFontInfo&)>;

    // An empty language code means "EN".
    explicit CQorFontEnumerator(const std::string& language);
    ~CQorFontEnumerator();
    CQorFontEnumerator(const CQorFontEnumerator&) = delete;
    CQorFontEnumerator& operator=(const CQorFontEnumerator&) = delete;

    // The category folders of the system root, then of the user root (when it is
    // another folder). A false return ends only the walk of the root in progress.
    // Holds the settings-provider lock throughout, callbacks included.
    void EnumerateFolders(const FolderCallback& callback);
    // The fonts of every category, or only of those whose localized name is the category.
    void EnumerateAllFonts(const FontCallback& callback, const QorSoftware::optional<std::wstring>& category = {});

    // Creates the user font root and its "MyFonts", "Nearest Point" and "Script" folders.
    static bool MakeEssentialFolders();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorSoftware
