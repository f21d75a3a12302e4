/*
 * Checks how font folders and fonts are listed from two root folders, one for system fonts and one
 * for the user's fonts. A test builds a small tree in a scratch folder, and the fixture publishes
 * the two roots through the settings, from which the enumerator takes them. Localized folder names
 * come from a fontLoc.ini in the system root, and fonts come from .qorres descriptors below the
 * category folders. Results arrive through callbacks and are sorted before their contents are
 * compared, so the tests don't depend on directory order.
 */
#include "Fundamentals/QorResources/QorFontEnumerator.h"

#include "ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using QorSoftware::CQorFontEnumerator;
using QorTest::Descriptor;
namespace fs = std::filesystem;

namespace {

// Settings outlive a single test, so the fixture sets both roots before a test and empties the
// settings afterwards. A test may call UseRoots again to move the roots while it runs.
class FontEnumerator : public ::testing::Test {
protected:
    void SetUp() override { UseRoots("sys", "usr"); }
    void TearDown() override { QorTest::InstallSettings({}); }

    void UseRoots(const std::string& sys, const std::string& usr)
    {
        QorTest::InstallSettings({{"SysFontsRootFolder", m_dir.wpath(sys)}, {"UsrFontsRootFolder", m_dir.wpath(usr)}});
    }
    // A font item with its two files.
    void Font(const std::string& folder, const std::string& uuid, const std::string& name,
              const std::string& extra = {})
    {
        // The uuid is also the stem of all three files, so two fonts in one folder need different
        // ones. The descriptor names its files without a folder, and extra is raw JSON text that
        // has to bring its own leading comma.
        m_dir.write(folder + "/" + uuid + ".efnt", "f");
        m_dir.write(folder + "/" + uuid + ".png", "p");
        m_dir.write(folder + "/" + uuid + ".qorres",
                    Descriptor("font", uuid, name, {{"font", uuid + ".efnt"}, {"preview", uuid + ".png"}}, extra));
    }
    // A new enumerator is made for each call, so a rewritten fontLoc.ini or a changed root takes
    // effect at the next call.
    std::vector<CQorFontEnumerator::EnumInfo> Folders(const std::string& language = "EN")
    {
        std::vector<CQorFontEnumerator::EnumInfo> out;
        CQorFontEnumerator(language).EnumerateFolders([&](const auto& info) {
            out.push_back(info);
            return true;
        });
        // The > comparison sorts downwards: system folders (true) come before user folders, and
        // names run from high to low character codes. That puts mYfOnTs before Nearest Point and
        // My Fonts last, because small letters have higher codes than capitals.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return std::tie(a.isSystem, a.name) > std::tie(b.isSystem, b.name);
        });
        return out;
    }
    std::vector<CQorFontEnumerator::EnumFontInfo> Fonts(const QorSoftware::optional<std::wstring>& category = {})
    {
        std::vector<CQorFontEnumerator::EnumFontInfo> out;
        CQorFontEnumerator("EN").EnumerateAllFonts([&](const auto& info) {
            out.push_back(info);
            return true;
        }, category);
        // Sorted upwards by uuid, so the uuids a to e end up at the indexes 0 to 4.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.uuid < b.uuid; });
        return out;
    }

    QorTest::ScratchFolder m_dir;
};

} // namespace

TEST_F(FontEnumerator, FoldersOfBothRootsWithLocalizedNames)
{
    // Rules these lines pin down: script matches the folder Script, the first match wins, a line
    // with a fourth field is ignored, blanks belong to the name, and # starts a comment. An empty
    // third field still counts as a match, so Empty gets an empty name rather than its folder
    // name.
    m_dir.write("sys/fontLoc.ini", "# localized names\n"
                                   "skipped by the comment above\r\n"
                                   "EN;script;Handwriting\r\n"
                                   "DE;Script;Schreibschrift\n"
                                   "EN;Script;Second wins nothing\n"
                                   "EN;Block;Blocks;extra\n"
                                   "EN; Serif;Not trimmed\n"
                                   "EN;Serif;Serifs # trailing comment\n"
                                   "\n\n"
                                   "EN;Empty;\n");
    Font("sys/Script", "s1", "Script One");
    m_dir.mkdir("sys/Block/Sub");
    m_dir.write("sys/Block/Sub/x.qorres", "{}");
    m_dir.mkdir("sys/Serif");
    m_dir.mkdir("sys/Empty");
    m_dir.write("sys/loose.qorres", "{}");
    m_dir.mkdir("usr/mYfOnTs");
    m_dir.mkdir("usr/My Fonts");
    m_dir.mkdir("usr/Nearest Point");

    const auto folders = Folders();
    // Four system and three user folders. Neither Sub, which lies one level too deep, nor the
    // loose descriptor in the root adds an entry.
    ASSERT_EQ(folders.size(), 7u);
    // system first (sorted by name for the test): Serif, Script, Empty, Block
    EXPECT_EQ(folders[0].name, L"Serif");
    EXPECT_EQ(folders[0].localizedName, L"Serifs ");
    EXPECT_EQ(folders[1].name, L"Script");
    EXPECT_EQ(folders[1].localizedName, L"Handwriting");
    EXPECT_EQ(folders[1].type, 2);
    EXPECT_FALSE(folders[1].isEmpty);
    EXPECT_TRUE(folders[1].isSystem);
    EXPECT_EQ(folders[1].path, m_dir.wpath("sys/Script"));
    EXPECT_EQ(folders[2].localizedName, L"");
    EXPECT_EQ(folders[3].name, L"Block");
    EXPECT_EQ(folders[3].localizedName, L"Block");
    EXPECT_TRUE(folders[3].isEmpty); // items only in a sub-folder
    // The type follows from the folder name: mYfOnTs counts as MyFonts and gives 1, Script gives 2
    // and Nearest Point 3. My Fonts with a blank is an ordinary folder of type 0.
    EXPECT_EQ(folders[4].name, L"mYfOnTs");
    EXPECT_EQ(folders[4].type, 1);
    EXPECT_FALSE(folders[4].isSystem);
    EXPECT_EQ(folders[5].name, L"Nearest Point");
    EXPECT_EQ(folders[5].type, 3);
    EXPECT_EQ(folders[6].name, L"My Fonts");
    EXPECT_EQ(folders[6].type, 0);

    // Index 1 is still Script, as the sort uses the folder name and not the localized one.
    const auto german = Folders("DE");
    EXPECT_EQ(german[1].localizedName, L"Schreibschrift");
    EXPECT_EQ(Folders("")[1].localizedName, L"Handwriting"); // empty means EN
}

TEST_F(FontEnumerator, OddFontLocFilesDoNotBreakTheListing)
{
    m_dir.mkdir("sys/Script");
    // A very long line, many comment markers in a row and no line end at all.
    m_dir.write("sys/fontLoc.ini", std::string(5000, 'x') + "\n" + std::string(100000, '#') + "\nEN;Script;Late");
    const auto folders = Folders();
    ASSERT_EQ(folders.size(), 1u);
    // The last entry counts even without a line end.
    m_dir.write("sys/fontLoc.ini", "EN;Script;Hand");
    EXPECT_EQ(Folders()[0].localizedName, L"Hand");
}

TEST_F(FontEnumerator, SameRootIsWalkedOnceAndFalseStopsOneRoot)
{
    m_dir.mkdir("sys/A");
    m_dir.mkdir("sys/B");
    m_dir.mkdir("usr/C");
    int calls = 0;
    // Returning false leaves the second system folder unvisited but doesn't stop the user root,
    // where C is still reported.
    CQorFontEnumerator("EN").EnumerateFolders([&](const auto&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 2); // one per root
    // If both settings were walked, A and B would come twice and make four. They come once and
    // count as system folders.
    UseRoots("sys", "sys");
    const auto folders = Folders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_TRUE(folders[0].isSystem && folders[1].isSystem);
    UseRoots("nothing", "nothing2");
    EXPECT_TRUE(Folders().empty());
}

TEST_F(FontEnumerator, FontsWithSizesFromKeysOrName)
{
    m_dir.write("sys/fontLoc.ini", "EN;Script;Handwriting\n");
    Font("sys/Script", "a", "Alpha 10-30 mm");
    // A size key beats the range in the name, and the two ends are decided separately: Beta takes
    // 12 from its key and 30 from its name.
    Font("sys/Script/deeper", "b", "Beta 10-30mm", "\n,\"minimumSize\":\"12\"\n");
    Font("sys/Script", "c", "Gamma", "\n,\"minimumSize\":\"8\",\"maximumSize\":\"20.5\"\n");
    // The upper number is too large, so the whole range is dropped, the valid 5 included.
    Font("sys/Script", "d", "Delta 5-99999999999 mm");
    Font("usr/Mine", "e", "Epsilon 7-9   mm");
    // Neither of the next two becomes a font: the first has no UUID and no files, the second names
    // no preview. Five fonts remain.
    m_dir.write("sys/Script/nouuid.qorres", "{\"qorres\":{\"type\":\"font\"}}");
    m_dir.write("sys/Script/nopreview.qorres", Descriptor("font", "f", "F", {{"font", "a.efnt"}}));

    const auto fonts = Fonts();
    ASSERT_EQ(fonts.size(), 5u);
    EXPECT_EQ(fonts[0].name, L"Alpha 10-30 mm");
    EXPECT_EQ(fonts[0].category, L"Handwriting");
    EXPECT_EQ(fonts[0].path, m_dir.wpath("sys/Script/a.efnt"));
    EXPECT_EQ(fonts[0].previewPath, m_dir.wpath("sys/Script/a.png"));
    EXPECT_EQ(*fonts[0].minimumSize, 10.0f);
    EXPECT_EQ(*fonts[0].maximumSize, 30.0f);
    EXPECT_TRUE(fonts[0].isSystem);
    ASSERT_TRUE(fonts[0].item);
    EXPECT_EQ(fonts[0].item->GetUUID(), "a");
    EXPECT_EQ(*fonts[1].minimumSize, 12.0f);
    EXPECT_EQ(*fonts[1].maximumSize, 30.0f);
    EXPECT_EQ(*fonts[2].minimumSize, 8.0f);
    EXPECT_EQ(*fonts[2].maximumSize, 20.5f);
    EXPECT_FALSE(fonts[3].minimumSize.has_value()); // number too large: no match
    EXPECT_FALSE(fonts[3].maximumSize.has_value());
    EXPECT_EQ(*fonts[4].minimumSize, 7.0f);
    EXPECT_FALSE(fonts[4].isSystem);
    // fontLoc.ini has no entry for Mine, so the folder name serves as category.
    EXPECT_EQ(fonts[4].category, L"Mine");

    // The filter finds a, b, c and d; b lies in a sub-folder but belongs to the category folder
    // above it.
    EXPECT_EQ(Fonts(std::wstring(L"Handwriting")).size(), 4u);
    EXPECT_TRUE(Fonts(std::wstring(L"Script")).empty()); // own name is not the localized one

    int calls = 0;
    CQorFontEnumerator("EN").EnumerateAllFonts([&](const auto&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 2); // false ends the walk of the current root only
}

TEST_F(FontEnumerator, CallbackExceptionSkipsOnlyThatFont)
{
    Font("sys/S", "a", "A");
    Font("sys/S", "b", "B");
    int calls = 0;
    // The count goes up before the throw, so 2 means that the second font was still delivered and
    // the exception didn't leave EnumerateAllFonts.
    CQorFontEnumerator("EN").EnumerateAllFonts([&](const auto&) -> bool {
        if (++calls == 1)
            throw std::runtime_error("callback failed");
        return true;
    });
    EXPECT_EQ(calls, 2);
}

TEST_F(FontEnumerator, MakesTheEssentialUserFolders)
{
    EXPECT_TRUE(CQorFontEnumerator::MakeEssentialFolders());
    for (const char* name : {"usr/MyFonts", "usr/Nearest Point", "usr/Script"})
        EXPECT_TRUE(fs::is_directory(m_dir.path(name))) << name;
    // Folders that already exist count as success, so the call can be repeated.
    EXPECT_TRUE(CQorFontEnumerator::MakeEssentialFolders());
    // Without a configured user root there is no place for the folders, and the call reports
    // false.
    QorTest::InstallSettings({});
    EXPECT_FALSE(CQorFontEnumerator::MakeEssentialFolders());
}
