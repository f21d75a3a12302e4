#include "FontDataManager/FontLookup.h"

#include "FontDataManager/FontDatabaseTracker.h"
#include "Fundamentals/QorResources/EnumeratorSupport.h"
#include "Fundamentals/QorResources/ResourceSearch.h"

namespace QorSoftware::FontDataManager {

const char* FontRootKey(bool userFonts) { return userFonts ? "UsrFontsRootFolder" : "SysFontsRootFolder"; }

std::wstring FontRoot(bool userFonts)
{
    SettingsProvider::Singleton::Lock lock;
    return QorResources::SettingsRoot(lock, FontRootKey(userFonts));
}

std::unique_ptr<QorResources::IItem> FindFontItem(const std::string& uuid, bool userFonts)
{
    // A copy of the root, so the search runs without holding the settings lock.
    const std::wstring root = FontRoot(userFonts);
    if (root.empty())
        return nullptr;
    return QorResources::FindItemWithUUIDInAnySpelling(root, uuid, QorResources::Font);
}

std::unique_ptr<QorResources::IItem> FindFontItem(const std::string& uuid)
{
    auto item = FindFontItem(uuid, false);
    return item ? std::move(item) : FindFontItem(uuid, true);
}

std::wstring GetFontFilePath(const QorResources::IItem& item)
{
    try {
        return item.GetAssociatedFilePath("font");
    } catch (const QorResources::IItem::NotFoundException&) {
        // The search only finds items whose named files are present; a font it does
        // not name is no file.
        return {};
    }
}

std::wstring FindFontFile(const std::string& uuid, bool userFonts)
{
    const auto item = FindFontItem(uuid, userFonts);
    return item ? GetFontFilePath(*item) : std::wstring();
}

std::wstring FindFontFile(const std::string& uuid)
{
    std::wstring path = FindFontFile(uuid, false);
    return path.empty() ? FindFontFile(uuid, true) : path;
}

std::unique_ptr<CFontDatabase> OpenFontByUUID(const std::string& uuid, bool userFonts)
{
    const std::wstring path = FindFontFile(uuid, userFonts);
    return path.empty() ? nullptr : TryOpenUnencryptedFontDatabase(path, false);
}

} // namespace QorSoftware::FontDataManager
