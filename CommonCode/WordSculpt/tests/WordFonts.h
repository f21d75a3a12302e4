#pragma once
// Small embroidery fonts for the built-in word letterer, written by the font database
// into temporary system and user font roots that the installed settings name while
// the folders live: A, B and C are running-stitch rectangles of widths 80, 60 and 40
// and height 100 in font units, each in a thread named after it.
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Monogramming/tests/MonogramFonts.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "WordSculpt/WordDesigns.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace WordSculptTest {

inline const std::wstring kSystemFont = L"5ca1ab1e-0000-4000-8000-000000000001";
inline const std::wstring kUserFont = L"5ca1ab1e-0000-4000-8000-000000000002";
// Without the glyph of editable stitch properties.
inline const std::wstring kPlainFont = L"5ca1ab1e-0000-4000-8000-000000000003";
inline const std::wstring kMissingFont = L"5ca1ab1e-0000-4000-8000-0000000000ff";

inline std::vector<uint8_t> AbcFont(int widthOfA = 80, bool withProperties = true)
{
    std::map<uint32_t, MonogramFonts::Glyph> glyphs{{'A', MonogramFonts::BoxGlyph(0, -100, widthOfA, 0, "A")},
                                                    {'B', MonogramFonts::BoxGlyph(0, -100, 60, 0, "B")},
                                                    {'C', MonogramFonts::BoxGlyph(0, -100, 40, 0, "C")}};
    if (withProperties)
        glyphs[QorSoftware::kPropertyTemplateCode] = MonogramFonts::BoxGlyph(0, -10, 10, 0, "A");
    return MonogramFonts::FontBytes(glyphs);
}

// The system and the plain font below the system root, the user font below the user
// root; no letterer installed, so the built-in one letters.
class WordFonts {
public:
    WordFonts()
    {
        QorTest::InstallSettings({{"SysFontsRootFolder", SysRoot().wstring()},
                                  {"UsrFontsRootFolder", UsrRoot().wstring()}});
        using QorSoftware::Utf16ToUtf8;
        systemFile = FontFixtures::WriteFontItem(SysRoot(), "Block", "Block Sans", Utf16ToUtf8(kSystemFont), AbcFont());
        FontFixtures::WriteFontItem(UsrRoot(), "Mine", "My Hand", Utf16ToUtf8(kUserFont), AbcFont());
        FontFixtures::WriteFontItem(SysRoot(), "Plain", "Plain", Utf16ToUtf8(kPlainFont), AbcFont(80, false));
        QorSoftware::Lettering::SetWordLettering({});
        QorSoftware::Lettering::ClearWordSizeCache();
    }
    ~WordFonts()
    {
        QorSoftware::Lettering::ClearWordSizeCache();
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }
    WordFonts(const WordFonts&) = delete;
    WordFonts& operator=(const WordFonts&) = delete;

    std::filesystem::path SysRoot() const { return m_folder.path() / "Fonts"; }
    std::filesystem::path UsrRoot() const { return m_folder.path() / "UserFonts"; }

private:
    QorTest::TempFolder m_folder{"qor-wordsculpt-fonts"};

public:
    std::filesystem::path systemFile;
};

} // namespace WordSculptTest
