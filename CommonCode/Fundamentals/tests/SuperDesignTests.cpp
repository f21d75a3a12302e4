/*
 * Checks how super-design descriptors are read, enumerated and searched. The tests on files write
 * descriptors and design files into a scratch folder that a map-backed settings provider presents
 * as the super-design root, then read them back through single items, the folder enumerator or the
 * text search. A style has nine shapes, and designs are numbered through all styles: the heights
 * keys in a descriptor start at 1, the sets a search reports start at 0.
 */
#include "Fundamentals/QorResources/QorSuperDesignEnumerator.h"

#include "ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::QorResources;
using QorSoftware::CQorSuperDesignEnumerator;
using Strings = std::vector<std::string>;

namespace {

class SuperDesign : public ::testing::Test {
protected:
    // Enumeration finds its folder through the installed provider, so the mapping has to be in
    // place first. The folder itself appears with the first Write.
    void SetUp() override { QorTest::InstallSettings({{"SysSuperDesignsRootFolder", m_dir.wpath("root")}}); }
    // An empty map makes every key resolve to null, so a later test in this process cannot pick up
    // the scratch folder of this one.
    void TearDown() override { QorTest::InstallSettings({}); }

    // A super-design item with its design file; body is the rest of the descriptor.
    std::string Write(const std::string& relative, const std::string& uuid, const std::string& body,
                      bool withFile = true)
    {
        // relative must contain a slash: the part before the last one is where the design file
        // goes, beside the descriptor.
        const std::string folder = relative.substr(0, relative.rfind('/'));
        m_dir.write(folder + "/" + uuid + ".qh4", "x");
        std::map<std::string, std::string> files;
        // Without the superDesignFile entry the item can still be loaded, but property extraction
        // turns it down.
        if (withFile)
            files["superDesignFile"] = uuid + ".qh4";
        else
            files["other"] = uuid + ".qh4";
        return m_dir.write(relative, QorTest::Descriptor("superDesign", uuid, "n", files, body));
    }
    SuperDesignProperties Read(const std::string& relative, const std::string& language = "en")
    {
        SuperDesignProperties p;
        auto item = MakeItemFromPath(m_dir.wpath(relative));
        EXPECT_TRUE(ExtractSuperDesignProperties(*item, language, p));
        return p;
    }

    QorTest::ScratchFolder m_dir;
};

// Names and tags are kept per shape and shared by the styles, while heights run on through them:
// 10 is style 2, shape 1, from (2 - 1) * 9 + 1. The style names stand in reverse order here, and
// the enumeration test expects them sorted by number.
const char* const kFlowers = ",\"setName\":{\"en\":\"Garden Set\",\"de\":\"Garten\"}\n"
                             ",\"setTags\":{\"en\":\"flowers;; spring\"}\n"
                             ",\"heights\":{\"1\":\"50\",\"10\":\"60\"}\n"
                             ",\"designNames_9\":{\"de\":{\"1\":\"Blume\"},\"en\":{\"1\":\"Flower\",\"6\":\"Rose bud\"}}\n"
                             ",\"styleCount\":\"2\"\n"
                             ",\"designTags_9\":{\"en\":{\"3\":\"leaf;stem\"}}\n"
                             ",\"styleNames\":{\"en\":{\"2\":\"Bold\",\"1\":\"Classic\"}}\n";

} // namespace

TEST_F(SuperDesign, PropertiesForALanguage)
{
    Write("root/Garden/a.qorres", "A", kFlowers);
    const auto p = Read("root/Garden/a.qorres");
    EXPECT_EQ(p.superDesignFile, "A.qh4");
    EXPECT_EQ(p.setName, "Garden Set");
    // The empty piece between the two semicolons is dropped, but the blank before "spring" is
    // kept.
    EXPECT_EQ(p.setTags, (Strings{"flowers", " spring"}));
    EXPECT_EQ(p.styleCount, 2);
    EXPECT_EQ(p.heights.at(10), 60u); // style 2, shape 1
    EXPECT_EQ(p.designNames.at(1), "Flower");
    EXPECT_EQ(p.designTags.at(3), (Strings{"leaf", "stem"}));
    EXPECT_EQ(p.styleNames.at(1), "Classic");
    EXPECT_EQ(Read("root/Garden/a.qorres", "de").setName, "Garten");
    EXPECT_EQ(Read("root/Garden/a.qorres", "fr").designNames.at(1), "Blume"); // first member in the file

    Write("root/G/b.qorres", "B", ",\"setName\":{\"de\":\"Nur Deutsch\"}\n,\"setTags\":{}\n");
    const auto b = Read("root/G/b.qorres");
    EXPECT_EQ(b.setName, "Nur Deutsch");
    EXPECT_TRUE(b.setTags.empty());
    EXPECT_EQ(b.styleCount, 1);

    // A missing superDesignFile entry gives false, whereas a heights key that is no number throws,
    // so callers have to handle both.
    Write("root/G/c.qorres", "C", kFlowers, false);
    SuperDesignProperties none;
    EXPECT_FALSE(ExtractSuperDesignProperties(*MakeItemFromPath(m_dir.wpath("root/G/c.qorres")), "en", none));
    Write("root/G/d.qorres", "D", ",\"heights\":{\"x\":\"1\"}\n");
    EXPECT_THROW(ExtractSuperDesignProperties(*MakeItemFromPath(m_dir.wpath("root/G/d.qorres")), "en", none),
                 std::invalid_argument);
}

TEST_F(SuperDesign, FoldersAndEnumeration)
{
    Write("root/Garden/a.qorres", "A", kFlowers);
    Write("root/Garden/deep/b.qorres", "B", ",\"setName\":{\"en\":\"Second\"}\n");
    Write("root/Other/sub/bad.qorres", "BAD", ",\"styleCount\":\"many\"\n");
    Write("root/Other/sub/c.qorres", "C", ",\"setName\":{\"en\":\"Third\"}\n");

    std::vector<std::pair<std::wstring, bool>> folders;
    CQorSuperDesignEnumerator::EnumerateFolders([&](const auto& info) {
        folders.emplace_back(info.name, info.isEmpty);
        return true;
    });
    std::sort(folders.begin(), folders.end());
    // Only first-level folders are reported. Other counts as empty although its subfolder holds
    // descriptors, since none lies directly in it.
    EXPECT_EQ(folders, (std::vector<std::pair<std::wstring, bool>>{{L"Garden", false}, {L"Other", true}}));

    std::vector<CQorSuperDesignEnumerator::EnumSuperDesignInfo> seen;
    // The upper-case code still picks the "en" texts.
    CQorSuperDesignEnumerator("EN").EnumerateSuperDesigns([&](const auto& info) {
        seen.push_back(info);
        return true;
    });
    // The malformed descriptor is skipped, the others still come.
    ASSERT_EQ(seen.size(), 3u);
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.uuid < b.uuid; });
    EXPECT_EQ(seen[0].name, L"Garden Set");
    EXPECT_EQ(seen[0].category, L"Garden");
    EXPECT_EQ(seen[0].path, m_dir.wpath("root/Garden/A.qh4"));
    EXPECT_EQ(seen[0].variations, (std::vector<std::wstring>{L"Classic", L"Bold"}));
    EXPECT_EQ(seen[0].heights.at(1), 50u);
    // The category is the first-level folder, not the subfolder "sub" that holds the item.
    EXPECT_EQ(seen[2].category, L"Other");

    int count = 0;
    // Returning false on the first call ends the enumeration, so count stays at 1.
    CQorSuperDesignEnumerator("en").EnumerateSuperDesigns([&](const auto&) { return ++count < 1; });
    EXPECT_EQ(count, 1);
    count = 0;
    // This callback keeps asking for more, so the 1 comes from the category alone: Other holds C
    // and the skipped malformed item.
    CQorSuperDesignEnumerator("en").EnumerateSuperDesigns([&](const auto&) { return ++count > 0; },
                                                          std::wstring(L"Other"));
    EXPECT_EQ(count, 1);
}

// A search word has to match the start of a word in the text: "flo" fits "Flower" and the second
// part of "red,flowers", but not the middle of "reflow". matched collects the indexes of the
// search words found.
TEST_F(SuperDesign, WordMatching)
{
    std::set<uint32_t> matched;
    const std::vector<std::wstring> typed{L"flo", L"Leaf"};
    const std::vector<std::wstring> lower{L"flo", L"leaf"};
    EXPECT_TRUE(StringMatch("Flower", lower, typed, false, matched));
    EXPECT_TRUE(StringMatch("red,flowers", lower, typed, false, matched));
    EXPECT_FALSE(StringMatch("reflow", lower, typed, false, matched));
    EXPECT_FALSE(StringMatch(" ;, ", lower, typed, false, matched));
    matched.clear();
    EXPECT_TRUE(StringMatch("leafy flora", lower, typed, true, matched));
    EXPECT_EQ(matched, (std::set<uint32_t>{0, 1}));
    EXPECT_FALSE(StringMatch("Flower", {L"flowers"}, {L"flowers"}, false, matched));
}

TEST_F(SuperDesign, SearchReportsMatchingDesigns)
{
    Write("root/Garden/a.qorres", "A", kFlowers);
    Write("root/Garden/b.qorres", "B", ",\"setName\":{\"en\":\"Other\"}\n,\"styleCount\":\"0\"\n");
    Write("root/Garden/c.qorres", "C", ",\"heights\":{\"x\":\"1\"}\n");
    Write("root/Garden/huge.qorres", "H", ",\"styleCount\":\"2000000000\"\n");
    Write("root/Garden/nofile.qorres", "N", "", false);
    std::vector<std::shared_ptr<IItem>> items;
    for (const char* f : {"a", "b", "c", "nofile", "huge"})
        items.emplace_back(MakeItemFromPath(m_dir.wpath(std::string("root/Garden/") + f + ".qorres")));

    // Collects what the search reports, keyed by UUID: the numbers of the matching designs, then
    // those of their styles, both counted from 0.
    auto search = [&](const std::string& text) {
        std::map<std::string, std::pair<std::set<uint32_t>, std::vector<uint32_t>>> hits;
        SuperDesignSearch(text, "en", items, [&](const auto& item, const auto&, const auto& d, const auto& s) {
            hits[item->GetUUID()] = {d, s};
        });
        return hits;
    };
    auto rose = search("rose");
    ASSERT_EQ(rose.size(), 1u);
    EXPECT_EQ(rose["A"].first, (std::set<uint32_t>{5, 14})); // shape 6 in both styles
    EXPECT_EQ(rose["A"].second, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(search("bold")["A"].first.size(), 9u);         // a style name marks its nine designs
    EXPECT_EQ(*search("bold")["A"].first.begin(), 9u);
    EXPECT_EQ(search("garden")["A"].first.size(), 18u);      // the set name marks every design
    // Joined with &, both words have to fit the same design, but "rose" is on shape 6 and "leaf"
    // on shape 3. Without it either word is enough.
    EXPECT_EQ(search("rose & leaf").count("A"), 0u);
    EXPECT_EQ(search("rose leaf")["A"].first, (std::set<uint32_t>{2, 5, 11, 14}));
    EXPECT_EQ(search("leaf & stem")["A"].first, (std::set<uint32_t>{2, 11}));
    auto all = search("&");
    EXPECT_EQ(all["A"].first.size(), 18u);
    EXPECT_EQ(all["B"].first.size(), 9u);     // a style count of 0 is one style
    EXPECT_EQ(all["N"].first.size(), 9u);     // no properties: every design, as the search asks
    EXPECT_EQ(all["H"].first.size(), 90000u); // a huge style count is bounded
    // count is used here because all["C"] would insert an empty entry.
    EXPECT_EQ(all.count("C"), 0u);            // malformed descriptor skipped
}

TEST_F(SuperDesign, SearchThroughTheEnumerator)
{
    Write("root/Garden/a.qorres", "A", kFlowers);
    Write("root/Garden/nofile.qorres", "N", "", false);
    std::vector<CQorSuperDesignEnumerator::EnumSuperDesignInfo> seen;
    CQorSuperDesignEnumerator enumerator("EN");
    enumerator.SearchSuperDesigns([&](const auto& info) {
        seen.push_back(info);
        return false; // ignored
    }, L"&");
    ASSERT_EQ(seen.size(), 1u); // the item without its design file is left out
    EXPECT_EQ(seen[0].restrictedItems.size(), 18u);
    EXPECT_TRUE(seen[0].category.empty());
    seen.clear();
    // An empty text finds nothing, unlike "&", which finds every design.
    enumerator.SearchSuperDesigns([&](const auto& info) {
        seen.push_back(info);
        return true;
    }, L"");
    EXPECT_TRUE(seen.empty());
}
