#pragma once
// The font folders of the monogram engine tests: a large and a small font of the letters
// A, B and C as font items below the system's and the user's font roots, which the
// installed settings and the default provider both name.
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Monogramming/Monogramming.h"
#include "Monogramming/tests/MonogramFonts.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace MonogramFonts {

using namespace QorSoftware;
using namespace QorSoftware::Lettering::Monogramming;

inline constexpr char kLarge[] = "11111111-1111-1111-1111-111111111111";
inline constexpr char kSmall[] = "22222222-2222-2222-2222-222222222222";

// A, B and C in threads named after them: 80, 60 and 40 wide, 100 tall.
inline std::map<uint32_t, Glyph> Letters()
{
    return {{'A', BoxGlyph(0, -100, 80, 0, "A")}, {'B', BoxGlyph(0, -100, 60, 0, "B")},
            {'C', BoxGlyph(0, -100, 40, 0, "C")}};
}

inline std::string Code(const Qh4::IEmbSubDesign& d) { return d.GetColourCount() ? d.GetColour(0).serialNumber : ""; }

inline std::vector<std::string> Codes(const SubDesigns& designs)
{
    std::vector<std::string> out;
    for (const auto& d : designs)
        out.push_back(Code(*d));
    return out;
}

inline CommonTypes::RectI Bounds(const Qh4::IEmbSubDesign& d) { return Qh4::GetBounds(d, Qh4::EGetBounds::Stitches); }

class MonogramEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(SysRoot());
        std::filesystem::create_directories(UsrRoot());
        QorTest::InstallSettings({{"SysFontsRootFolder", SysRoot().wstring()},
                                  {"UsrFontsRootFolder", UsrRoot().wstring()}});
        // The summary's own provider finds the system fonts below the same folder.
        setenv("QOR_COMMONCODE_TESTFILES", m_root.c_str(), 1);
        FontFixtures::WriteFontItem(SysRoot(), "Block", "Block Large", kLarge, FontBytes(Letters(), 0, 20, 40));
        FontFixtures::WriteFontItem(UsrRoot(), "Mine", "Small Hand", kSmall, FontBytes(Letters(), 0, 8, 10));
        m_data.m_monogram.m_largeFont.m_fontId = kLarge;
        m_data.m_monogram.m_smallFont.m_fontId = kSmall;
        m_data.m_monogram.m_smallFont.m_isUserFont = true;
        m_data.m_monogram.m_largeFont.m_size = 100;
        m_data.m_monogram.m_largeFont.m_widthPercent = 100;
        m_data.m_monogram.m_smallFont.m_widthPercent = 100;
    }
    void TearDown() override
    {
        unsetenv("QOR_COMMONCODE_TESTFILES");
        QorTest::InstallSettings({});
        QorResources::ClearCacheForFindItem();
    }
    std::filesystem::path SysRoot() const { return m_root / "Fonts"; }
    std::filesystem::path UsrRoot() const { return m_root / "UserFonts"; }

    QorTest::TempFolder m_folder{"qor-monogram"};
    const std::filesystem::path m_root = m_folder.path();
    Data m_data;
};

} // namespace MonogramFonts
