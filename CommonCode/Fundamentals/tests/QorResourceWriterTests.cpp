/*
 * Checks writing .qorres descriptors, changing the font sizes in one, and sorting items by path.
 * MakeQorResourceFile writes a whole descriptor and lets a callback add members, while
 * ChangeQorResFontSizeValues takes an existing file and rewrites it. Results are checked in two
 * ways: as bytes through ReadAll, and by loading the file with MakeItemFromPath. Both functions
 * report failure by returning false. Sorting is tested without files, on items that only carry a
 * path.
 */
#include "Fundamentals/QorResources/QorResourceWriter.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/TextEncodings.h"

#include "ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace QorSoftware::QorResources;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the line ends as they are, which the byte comparisons need. A file that can't
// be opened gives an empty string.
std::string ReadAll(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class QorResourceWriter : public ::testing::Test {
protected:
    QorTest::ScratchFolder m_dir;
};

// A minimal item that only has a path, for ordering.
class PathItem : public IItem {
public:
    // The path is only stored and not opened, so the sort test needs nothing on disk.
    explicit PathItem(std::string path) : m_path(std::move(path)) {}
    const QorSoftware::Json::CShNode& GetJsonNode() const override { return m_node; }
    std::string JoinPath(const std::string& f) const override { return f; }
    std::string GetFolder() const override { return {}; }
    std::string GetLocalizedValue(const std::string&, const std::string&) const override { return {}; }
    std::string GetDisplayName(const std::string&) const override { return {}; }
    std::string GetSource() const override { return {}; }
    std::string GetType() const override { throw NotFoundException(); }
    std::string GetUUID() const override { throw NotFoundException(); }
    std::string GetPath() const override { return m_path; }
    KnownTypes GetKnownType() const override { return Unknown; }
    bool AssociatedFilesPresent() const override { return true; }
    AssociatedFiles GetAssociatedFiles() const override { return {}; }
    std::wstring GetAssociatedFilePath(QorSoftware::Json::ItemKey) const override { throw NotFoundException(); }
    double GetFloat(QorSoftware::Json::ItemKey, QorSoftware::Json::ItemKey) const override { return 0; }
    int32_t GetInt(QorSoftware::Json::ItemKey, QorSoftware::Json::ItemKey) const override { return 0; }
    std::string GetString(QorSoftware::Json::ItemKey, QorSoftware::Json::ItemKey) const override { return {}; }
    QorSoftware::optional<std::string> GetStringOpt(QorSoftware::Json::ItemKey,
                                                    QorSoftware::Json::ItemKey) const override
    {
        return {};
    }

private:
    std::string m_path;
    // GetJsonNode returns a reference to this empty node, so the node has to live as long as the
    // item.
    QorSoftware::Json::CShNode m_node;
};

} // namespace

TEST_F(QorResourceWriter, WritesTheSuiteLayout)
{
    const auto path = m_dir.wpath("a.qorres");
    // The files are passed as preview, font and come out as font, preview.
    ASSERT_TRUE(MakeQorResourceFile(path, "My Font", "u-1", Font, {{"preview", "a.png"}, {"font", "a.efnt"}},
                                    [](QorSoftware::Json::Writer& w) { w.WriteKeyValue("minimumSize", "10"); }));
    // Lines end in a lone \r and are indented by two spaces per level. A change of layout fails
    // here even if the JSON keeps its meaning.
    const std::string expected =
        "{\r"                          // unnamed root scope
        "  \"qorres\":{\r"             // descriptor
        "    \"displayName\":{\r"      //
        "      \"en\":\"My Font\"\r"   // display name as English text
        "    }\r"                      //
        "    ,\"UUID\":\"u-1\"\r"      // comma leads every member but the first
        "    ,\"type\":\"font\"\r"     // kind text
        "    ,\"associatedFiles\":{\r" // keys in byte order
        "      \"font\":\"a.efnt\"\r"  //
        "      ,\"preview\":\"a.png\"\r"
        "    }\r"
        "    ,\"minimumSize\":\"10\"\r" // from the callback, inside the descriptor
        "  }\r"
        "}\r";
    EXPECT_EQ(ReadAll(m_dir.path("a.qorres")), expected);

    auto item = MakeItemFromPath(path);
    EXPECT_EQ(item->GetKnownType(), Font);
    EXPECT_EQ(item->GetDisplayName("de"), "My Font");
    // keys(true) gives the members in file order; in byte order UUID would come first.
    EXPECT_EQ(item->GetJsonNode().keys(true),
              (std::vector<std::string>{"displayName", "UUID", "type", "associatedFiles", "minimumSize"}));
    EXPECT_EQ(item->GetAssociatedFiles()[0].first, "font");
}

TEST_F(QorResourceWriter, EscapesEveryTextAndLeavesOutUnknownKind)
{
    const auto path = m_dir.wpath("b.qorres");
    // The quote, the backslash and the line break can't stand unescaped in a JSON string, so they
    // come back intact only if writer and reader agree on the escapes. Below, the UUID and the
    // keys and names of the associated files get the same check.
    const std::string name = "Say \"hi\" \\ back/slash\nline";
    // An empty callback is allowed and adds nothing.
    ASSERT_TRUE(MakeQorResourceFile(path, name, "id\"1", Unknown, {{"odd\"key", "dir\\pic \"1\".png"}}, {}));
    auto item = MakeItemFromPath(path);
    EXPECT_EQ(item->GetDisplayName("en"), name);
    EXPECT_EQ(item->GetUUID(), "id\"1");
    EXPECT_EQ(item->GetKnownType(), Unknown);
    // Unknown has no kind text, so the member is left out instead of being written empty.
    EXPECT_FALSE(item->GetJsonNode().contains("type"));
    EXPECT_EQ(item->GetAssociatedFiles()[0],
              (std::pair<std::string, std::string>{"odd\"key", "dir\\pic \"1\".png"}));
    // The same path is written a second time and replaced. An empty file list leaves out the whole
    // associatedFiles member.
    ASSERT_TRUE(MakeQorResourceFile(path, "n", "u", Bead, {}, {}));
    EXPECT_FALSE(MakeItemFromPath(path)->GetJsonNode().contains("associatedFiles"));
}

TEST_F(QorResourceWriter, FailedWriteKeepsThePreviousFile)
{
    const auto path = m_dir.wpath("c.qorres");
    ASSERT_TRUE(MakeQorResourceFile(path, "old", "u", Font, {}, {}));
    const std::string before = ReadAll(m_dir.path("c.qorres"));
    // Parent folders aren't made by the writer, so a path below a folder that doesn't exist fails.
    EXPECT_FALSE(MakeQorResourceFile(m_dir.wpath("missing/c.qorres"), "n", "u", Font, {}, {}));
    // A folder that already has the target's name can't be replaced by a file.
    m_dir.mkdir("dir.qorres");
    EXPECT_FALSE(MakeQorResourceFile(m_dir.wpath("dir.qorres"), "n", "u", Font, {}, {}));
    EXPECT_EQ(ReadAll(m_dir.path("c.qorres")), before);
}

TEST_F(QorResourceWriter, ChangesFontSizesInPlace)
{
    const auto path = m_dir.wpath("f.qorres");
    ASSERT_TRUE(MakeQorResourceFile(path, "F", "u", Font, {}, {}));
    // The descriptor has no sizes yet, so both members are added behind the existing ones.
    ASSERT_TRUE(ChangeQorResFontSizeValues(path, "10", "30"));
    auto item = MakeItemFromPath(path);
    EXPECT_EQ(item->GetFloat("minimumSize"), 10.0);
    EXPECT_EQ(item->GetFloat("maximumSize"), 30.0);
    EXPECT_EQ(item->GetJsonNode().keys(true).back(), "maximumSize");
    // Now the members exist and get new values, while the display name stays.
    ASSERT_TRUE(ChangeQorResFontSizeValues(path, "12.5", "40"));
    item = MakeItemFromPath(path);
    EXPECT_EQ(item->GetFloat("minimumSize"), 12.5);
    EXPECT_EQ(item->GetFloat("maximumSize"), 40.0);
    EXPECT_EQ(item->GetDisplayName("en"), "F");
    // The rewrite has its own layout, with \n and four spaces instead of \r and two. The 16
    // characters are the brace and line end (2), the indent (4), the quoted qorres (8), and the
    // colon and brace (2).
    EXPECT_EQ(ReadAll(m_dir.path("f.qorres")).substr(0, 16), "{\n    \"qorres\":{");

    const std::string broken = "{ \"qorres\": not json";
    m_dir.write("bad.qorres", broken);
    // Text that can't be parsed is refused, and the file keeps its bytes.
    EXPECT_FALSE(ChangeQorResFontSizeValues(m_dir.wpath("bad.qorres"), "1", "2"));
    EXPECT_EQ(ReadAll(m_dir.path("bad.qorres")), broken);
    m_dir.write("other.qorres", "{\"x\":\"1\"}");
    // Valid JSON isn't enough: without a qorres member there is no place for the sizes.
    EXPECT_FALSE(ChangeQorResFontSizeValues(m_dir.wpath("other.qorres"), "1", "2"));
    EXPECT_FALSE(ChangeQorResFontSizeValues(m_dir.wpath("none.qorres"), "1", "2"));
}

TEST(SortItems, ByPathCaseFoldedAndStable)
{
    std::vector<std::unique_ptr<IItem>> items;
    for (const char* p : {"/b/Z.qorres", "/x/A.qorres", "/b/a.qorres", "/x/a.qorres", "/b"})
        items.push_back(std::make_unique<PathItem>(p));
    items.push_back(nullptr);
    items.push_back(nullptr);
    // Takes a new snapshot of the order at each call; empty entries show as a dash.
    auto paths = [&] {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i ? i->GetPath() : "-");
        return out;
    };
    // The value 1 is not ByPath and leaves the order alone, so the first entry put in is still in
    // front.
    SortItems(items, static_cast<ESort>(1));
    EXPECT_EQ(paths()[0], "/b/Z.qorres");
    SortItems(items, ByPath);
    // Empty entries go first. With case folded, /b/a comes before /b/Z, and /x/A equals /x/a, so
    // these two keep the order in which they were put in.
    EXPECT_EQ(paths(), (std::vector<std::string>{"-", "-", "/b", "/b/a.qorres", "/b/Z.qorres", "/x/A.qorres",
                                                 "/x/a.qorres"}));
    // Many empty entries and equal paths: a strict order never breaks the sort.
    std::vector<std::unique_ptr<IItem>> many;
    // Indexes divisible by 3 get an item: 0 to 198 makes 67 of 200, which leaves 133 empty. The
    // paths alternate between two spellings that compare equal.
    for (int i = 0; i < 200; ++i)
        many.push_back(i % 3 ? nullptr : std::make_unique<PathItem>(i % 2 ? "/Same" : "/same"));
    SortItems(many, ByPath);
    EXPECT_EQ(std::count(many.begin(), many.end(), nullptr), 133);
}

TEST_F(QorResourceWriter, UtfSixteenPathsNameTheFileTheReaderOpens)
{
    // A name above the basic plane as a surrogate pair: written and rewritten under
    // the same valid UTF-8 name that the wide-path reader opens.
    const std::wstring path = QorSoftware::Utf8ToUtf16(m_dir.path("f\xF0\x9F\x98\x80.qorres"));
    ASSERT_TRUE(MakeQorResourceFile(path, "F", "u", Font, {}, {}));
    EXPECT_TRUE(fs::exists(m_dir.path("f\xF0\x9F\x98\x80.qorres")));
    ASSERT_TRUE(ChangeQorResFontSizeValues(path, "10", "30"));
    EXPECT_EQ(MakeItemFromPath(path)->GetFloat("maximumSize"), 30.0);
    // One entry in the folder means that no temporary file stayed behind and that the rewrite
    // didn't make a second file under another spelling.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.root()), fs::directory_iterator()), 1);
}
