#include "FontFixtures.h"

#include "FontDataManager/FontLookup.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/QorResources/ResourceSearch.h"

#include <gtest/gtest.h>

using namespace FontFixtures;
namespace Fonts = QorSoftware::FontDataManager;

namespace {

const std::string kSystemOnly = "f0a7f0a7-0000-4000-8000-000000000001";
const std::string kUserOnly = "f0a7f0a7-0000-4000-8000-000000000002";
const std::string kBoth = "f0a7f0a7-0000-4000-8000-000000000003";
// The system's item names no font file; the user's does.
const std::string kSystemWithoutFile = "f0a7f0a7-0000-4000-8000-000000000004";
const std::string kCorrupt = "f0a7f0a7-0000-4000-8000-000000000005";
const std::string kMissing = "f0a7f0a7-0000-4000-8000-0000000000ff";

std::wstring W(const std::filesystem::path& p) { return QorSoftware::Utf8PathToWide(p.string()); }

// A system and a user font root named by the installed settings while it lives.
class FontRoots {
public:
    FontRoots()
    {
        const auto font = MakeFont({{65, 1}});
        system = WriteFontItem(Sys(), "Sans", "Sans", kSystemOnly, font);
        user = WriteFontItem(Usr(), "Mine", "Mine", kUserOnly, font);
        systemBoth = WriteFontItem(Sys(), "Both", "Both", kBoth, font);
        userBoth = WriteFontItem(Usr(), "Both", "Both", kBoth, font);
        userFallback = WriteFontItem(Usr(), "Fallback", "Fallback", kSystemWithoutFile, font);
        std::filesystem::create_directories(Sys() / "NoFile");
        WriteFile(Sys() / "NoFile" / "NoFile.png", {1});
        std::ofstream(Sys() / "NoFile" / "NoFile.qorres", std::ios::binary)
            << QorTest::Descriptor("font", kSystemWithoutFile, "NoFile", {{"thumbnail", "NoFile.png"}});
        corrupt = WriteFontItem(Sys(), "Corrupt", "Corrupt", kCorrupt, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
        Install(W(Sys()), W(Usr()));
    }
    ~FontRoots()
    {
        QorTest::InstallSettings({});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }
    FontRoots(const FontRoots&) = delete;
    FontRoots& operator=(const FontRoots&) = delete;

    static void Install(const std::wstring& sys, const std::wstring& usr)
    {
        QorTest::InstallSettings({{"SysFontsRootFolder", sys}, {"UsrFontsRootFolder", usr}});
        QorSoftware::QorResources::ClearCacheForFindItem();
    }

    std::filesystem::path Sys() const { return m_folder.File("Fonts"); }
    std::filesystem::path Usr() const { return m_folder.File("UserFonts"); }

private:
    TempFolder m_folder;

public:
    std::filesystem::path system, user, systemBoth, userBoth, userFallback, corrupt;
};

std::wstring FileOf(const std::unique_ptr<QorSoftware::QorResources::IItem>& item)
{
    return item ? Fonts::GetFontFilePath(*item) : L"<none>";
}

} // namespace

TEST(FontLookup, FindsTheFontBelowTheAskedRootOnly)
{
    FontRoots roots;
    const struct {
        std::string uuid;
        bool userFonts;
        std::wstring file;
    } cases[] = {
        {kSystemOnly, false, W(roots.system)}, {kSystemOnly, true, L""},  {kUserOnly, true, W(roots.user)},
        {kUserOnly, false, L""},               {kBoth, false, W(roots.systemBoth)},
        {kBoth, true, W(roots.userBoth)},      {kMissing, false, L""},    {kMissing, true, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uuid + (c.userFonts ? " user" : " system"));
        EXPECT_EQ(Fonts::FindFontFile(c.uuid, c.userFonts), c.file);
        EXPECT_EQ(FileOf(Fonts::FindFontItem(c.uuid, c.userFonts)), c.file.empty() ? L"<none>" : c.file);
    }
}

TEST(FontLookup, SystemRootComesFirstForItemsAndForFiles)
{
    FontRoots roots;
    EXPECT_EQ(FileOf(Fonts::FindFontItem(kBoth)), W(roots.systemBoth));
    EXPECT_EQ(Fonts::FindFontFile(kBoth), W(roots.systemBoth));
    EXPECT_EQ(FileOf(Fonts::FindFontItem(kUserOnly)), W(roots.user));
    EXPECT_EQ(Fonts::FindFontFile(kUserOnly), W(roots.user));
    EXPECT_EQ(Fonts::FindFontItem(kMissing), nullptr);
    EXPECT_EQ(Fonts::FindFontFile(kMissing), L"");

    // The item search stops at the system's item even though it names no font file;
    // the file search goes on to the user's.
    const auto item = Fonts::FindFontItem(kSystemWithoutFile);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Fonts::GetFontFilePath(*item), L"");
    EXPECT_EQ(Fonts::FindFontFile(kSystemWithoutFile, false), L"");
    EXPECT_EQ(Fonts::FindFontFile(kSystemWithoutFile), W(roots.userFallback));
}

TEST(FontLookup, UnsetOrEmptyRootsFindNothing)
{
    FontRoots roots;
    for (const auto& [sys, usr] : {std::pair<std::wstring, std::wstring>{L"", L""}, {L"", W(roots.Usr())}}) {
        FontRoots::Install(sys, usr);
        EXPECT_EQ(Fonts::FindFontItem(kSystemOnly, false), nullptr);
        EXPECT_EQ(Fonts::FindFontFile(kBoth), usr.empty() ? L"" : W(roots.userBoth));
    }
    QorTest::InstallSettings({});
    QorSoftware::QorResources::ClearCacheForFindItem();
    for (bool userFonts : {false, true}) {
        EXPECT_EQ(Fonts::FindFontItem(kBoth, userFonts), nullptr);
        EXPECT_EQ(Fonts::OpenFontByUUID(kBoth, userFonts), nullptr);
    }
    EXPECT_EQ(Fonts::FindFontFile(kBoth), L"");
}

TEST(FontLookup, OpensTheFoundFontReadOnlyOrNothing)
{
    FontRoots roots;
    const auto font = Fonts::OpenFontByUUID(kSystemOnly, false);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->GetStorage()->readOnly);
    EXPECT_TRUE(font->IsLetterAvailable(65));
    EXPECT_NE(Fonts::OpenFontByUUID(kUserOnly, true), nullptr);
    for (const std::string& uuid : {kUserOnly, kCorrupt, kSystemWithoutFile, kMissing}) {
        SCOPED_TRACE(uuid);
        EXPECT_EQ(Fonts::OpenFontByUUID(uuid, false), nullptr);
    }
}

TEST(FontLookup, RootsAreTheSettingsSystemAndUserFontFolders)
{
    EXPECT_STREQ(Fonts::FontRootKey(false), "SysFontsRootFolder");
    EXPECT_STREQ(Fonts::FontRootKey(true), "UsrFontsRootFolder");
    {
        FontRoots roots;
        EXPECT_EQ(Fonts::FontRoot(false), W(roots.Sys()));
        EXPECT_EQ(Fonts::FontRoot(true), W(roots.Usr()));
    }
    EXPECT_EQ(Fonts::FontRoot(false), L"");
    EXPECT_EQ(Fonts::FontRoot(true), L"");
}
