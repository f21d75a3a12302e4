#pragma once
// Fonts found by resource UUID below the font roots that the settings name: the
// system's root ("SysFontsRootFolder") and the user's ("UsrFontsRootFolder").
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/QorResources/QorResourceItem.h"

#include <memory>
#include <string>

namespace QorSoftware::FontDataManager {

// The settings key of the user's or the system's font root.
const char* FontRootKey(bool userFonts);
// The user's or the system's font root, read under the settings lock; empty when the
// settings name none.
std::wstring FontRoot(bool userFonts);

// The font item of the UUID (UTF-8) below the system's or the user's root; empty when
// that root is unset or empty or holds no such item.
std::unique_ptr<QorResources::IItem> FindFontItem(const std::string& uuid, bool userFonts);
// The first item found below the system's root, then the user's.
std::unique_ptr<QorResources::IItem> FindFontItem(const std::string& uuid);

// The font file the item names; empty when it names none.
std::wstring GetFontFilePath(const QorResources::IItem& item);

// The font file of the UUID below the system's or the user's root; empty when there is
// none.
std::wstring FindFontFile(const std::string& uuid, bool userFonts);
// The system's font file first; the user's when the system has none.
std::wstring FindFontFile(const std::string& uuid);

// The font of the UUID below the system's or the user's root opened read-only; null
// when there is none or it does not open.
std::unique_ptr<CFontDatabase> OpenFontByUUID(const std::string& uuid, bool userFonts);

} // namespace QorSoftware::FontDataManager
