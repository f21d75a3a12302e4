#pragma once
// The fixture of the font import tests: a fresh folder whose "usr" and "sys" folders the
// settings name as the user's and the system's font roots, and a preview maker that
// writes a small file where the real one would write its picture (or fails when asked).
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace QorSoftware::Lettering::Testing {

// What the stand-in preview maker writes.
inline constexpr const char* kStandInPreview = "new preview";

class ImportFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(UsrRoot());
        std::filesystem::create_directories(SysRoot());
        QorTest::InstallSettings({{"UsrFontsRootFolder", UsrRoot().wstring()},
                                  {"SysFontsRootFolder", SysRoot().wstring()}});
        InstallFontPreviewMaker([this](const std::wstring& font, const optional<std::wstring>&,
                                       const optional<std::wstring>& out) {
            if (m_previewFails)
                return false;
            const std::filesystem::path fontPath(font);
            const std::filesystem::path target =
                out ? std::filesystem::path(*out)
                    : fontPath.parent_path() / (fontPath.stem().string() + "_200x45.png");
            std::ofstream(target, std::ios::binary) << kStandInPreview;
            return true;
        });
    }
    void TearDown() override
    {
        InstallFontPreviewMaker({});
        InstallFontSuiteFileCalls(nullptr);
        QorTest::InstallSettings({});
    }
    std::filesystem::path UsrRoot() const { return m_root / "usr"; }
    std::filesystem::path SysRoot() const { return m_root / "sys"; }

    QorTest::TempFolder m_folder{"qor-font-import"};
    const std::filesystem::path m_root = m_folder.path();
    bool m_previewFails = false;
};

} // namespace QorSoftware::Lettering::Testing
