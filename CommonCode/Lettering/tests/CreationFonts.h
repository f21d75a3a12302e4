#pragma once
// The installed fonts the font creation tests make embroidery fonts from, built once
// per test process by fonttools and made known to the font look-up. Needs
// QOR_CREATION_FONT_SCRIPT defined to the builder script's path.
#include "Platform/Fonts/Font.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <cstdlib>
#include <string>

namespace CreationFonts {

inline constexpr const wchar_t* kLatin = L"Qor Creation Latin";
inline constexpr const wchar_t* kHebrew = L"Qor Creation Hebrew";
inline constexpr unsigned kAlef = 0x5D0;
inline constexpr unsigned kBet = 0x5D1;

// False when fonttools or the font look-up failed.
inline bool Installed()
{
    static const bool ok = [] {
        static QorTest::TempFolder folder("qor-creation-fonts");
        const std::string command =
            std::string("/usr/bin/python3 '") + QOR_CREATION_FONT_SCRIPT + "' '" + folder.path().string() + "'";
        return std::system(command.c_str()) == 0 &&
               QorPlatform::Fonts::CFont::AddFontFile(folder.file("QorCreationLatin.ttf").string()) &&
               QorPlatform::Fonts::CFont::AddFontFile(folder.file("QorCreationHebrew.ttf").string());
    }();
    return ok;
}

} // namespace CreationFonts
