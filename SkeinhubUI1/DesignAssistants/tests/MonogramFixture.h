#pragma once
// The monogram assistant's tests: the editor's defaults domain in the harness's config
// folder, and the two default monogram fonts and one other font (letters A, B, C, K, L
// and M) in a temporary font folder, with the settings files beside them.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Monogramming/tests/MonogramFonts.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace MonogramTests {

using QorPlatform::AppKit::Application;

constexpr char kOtherFont[] = "33333333333333333333333333333333";

class MonogramFixture : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        // The editor's own defaults; the harness keeps them in its config folder.
        Application::Shared()->SetDefaultsDomain("com.skeinhub.test.monogram");
        std::filesystem::create_directories(m_root / "Fonts");
        std::filesystem::create_directories(m_root / "UserFonts");
        std::filesystem::create_directories(m_root / "System");
        std::filesystem::create_directories(m_root / "User");
        QorTest::InstallSettings({{"SysFontsRootFolder", (m_root / "Fonts").wstring()},
                                  {"UsrFontsRootFolder", (m_root / "UserFonts").wstring()},
                                  {"SysMonogramDefault", SystemFile().wstring()},
                                  {"UserMonogramUserDefault", UserFile().wstring()}});
        setenv("QOR_COMMONCODE_TESTFILES", m_root.c_str(), 1);
        using namespace MonogramFonts;
        // Default sizes: 5 × (min + max) tenths of a millimetre, 30 mm and 9 mm and 20 mm.
        FontFixtures::WriteFontItem(m_root / "Fonts", "Block", "Block Large", MAModel::kDefaultFullFont,
                                    FontBytes(AbcKlm(), 0, 20, 40));
        FontFixtures::WriteFontItem(m_root / "Fonts", "Hand", "Small Hand", MAModel::kDefaultSmallFont,
                                    FontBytes(AbcKlm(), 0, 8, 10));
        FontFixtures::WriteFontItem(m_root / "Fonts", "Other", "Other", kOtherFont, FontBytes(AbcKlm(), 0, 10, 30));
    }
    void TearDown() override
    {
        unsetenv("QOR_COMMONCODE_TESTFILES");
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }
    static std::map<uint32_t, MonogramFonts::Glyph> AbcKlm()
    {
        using MonogramFonts::BoxGlyph;
        std::map<uint32_t, MonogramFonts::Glyph> glyphs;
        for (const char c : std::string("ABCKLM"))
            glyphs[uint32_t(c)] = BoxGlyph(0, -100, 60, 0, std::string(1, c));
        return glyphs;
    }
    std::filesystem::path SystemFile() const { return m_root / "System" / "Default.emng"; }
    std::filesystem::path UserFile() const { return m_root / "User" / "user.emng"; }
    bool UseUserSettings() const { return Application::Shared()->Defaults()->BoolForKey(MAModel::kUseUserSettingsKey); }

    QorTest::TempFolder m_folder{"qor-monogram-model"};
    const std::filesystem::path m_root = m_folder.path();
};

} // namespace MonogramTests
