/*
 * Checks the reading side of resource descriptors: an item is made from a path, parses the JSON
 * below its qorres member and answers typed questions about it. Making an item succeeds even when
 * the file is absent or malformed; the failure shows later, in the getters. Some getters throw
 * NotFoundException for a value that isn't there, while others give an empty text, Unknown or an
 * empty optional. Further tests cover how paths are joined, which associated file names are
 * accepted and how a user root folder is made.
 */
#include "Fundamentals/QorResources/QorResourceItem.h"

#include "ResourceTestFolder.h"

#include <gtest/gtest.h>

using namespace QorSoftware::QorResources;
using QorSoftware::Json::ItemKey;
using NotFound = IItem::NotFoundException;

namespace {

class ResourceItem : public ::testing::Test {
protected:
    // Writes the text to disk and loads it by path, so a test covers reading as well as parsing.
    // The text need not be valid JSON, and a second call with the same name replaces the file.
    std::unique_ptr<IItem> Make(const std::string& relative, const std::string& text)
    {
        m_dir.write(relative, text);
        return MakeItemFromPath(m_dir.wpath(relative));
    }
    QorTest::ScratchFolder m_dir;
};

} // namespace

TEST_F(ResourceItem, ReadsNameKindUuidAndSource)
{
    auto item = Make("Fonts/Script/a.qorres",
                     "{\r\n\"qorres\":{\r\n\"displayName\":{\"de\":\"Rahmen\",\r\n\"EN\":\"Frame\"}\r\n,\"UUID\":\"Ab-1\""
                     "\r\n,\"type\":\"frame\",\"source\":\"shop\"}}");
    // There is no fr text, so English answers. Language codes match without regard to case: the
    // keys here are de and EN, the requests DE and en.
    EXPECT_EQ(item->GetDisplayName("fr"), "Frame");
    EXPECT_EQ(item->GetDisplayName("DE"), "Rahmen");
    EXPECT_EQ(item->GetDisplayName("en"), "Frame");
    EXPECT_EQ(item->GetUUID(), "Ab-1");
    EXPECT_EQ(item->GetType(), "frame");
    EXPECT_EQ(item->GetKnownType(), Frame);
    EXPECT_EQ(item->GetSource(), "shop");
    EXPECT_EQ(item->GetFolder(), m_dir.path("Fonts/Script/"));
    EXPECT_EQ(item->GetPath(), m_dir.path("Fonts/Script/a.qorres"));
    // Lookups leave the tree as it was.
    EXPECT_FALSE(item->GetJsonNode().contains("tooltip"));
    EXPECT_EQ(item->GetLocalizedValue("en", "tooltip"), "");
    EXPECT_FALSE(item->GetJsonNode().contains("tooltip"));
}

TEST_F(ResourceItem, LocalizedFallbacks)
{
    // The search goes from the requested language to English and then to the first text that isn't
    // empty, in file order. In a the English text is empty, so fr wins over de; in c English wins
    // although it comes second.
    auto item = Make("l.qorres", "{\"qorres\":{\n\"a\":{\n\"en\":\"\",\n\"fr\":\"Cadre\",\n\"de\":\"Rahmen\"\n}\n"
                                 ",\"b\":{\n\"en\":{\"x\":\"1\"},\n\"de\":5\n}\n"
                                 ",\"c\":{\n\"it\":\"Cornice\",\n\"en\":\"Frame\"\n}\n}}");
    EXPECT_EQ(item->GetLocalizedValue("es", "a"), "Cadre"); // empty en: first non-empty
    EXPECT_EQ(item->GetLocalizedValue("en", "b"), "5");     // an object has no text; a number does
    EXPECT_EQ(item->GetLocalizedValue("es", "c"), "Frame");
    EXPECT_EQ(item->GetLocalizedValue("IT", "c"), "Cornice");
}

TEST_F(ResourceItem, KindTexts)
{
    // The nine kinds have the values 0 to 8, and each must survive the way from value to text to
    // descriptor and back. Any and Unknown lie outside this range and have no text.
    for (int k = 0; k <= 8; ++k) {
        const auto type = static_cast<KnownTypes>(k);
        auto item = Make("k.qorres", QorTest::Descriptor(KnownTypeString(type), "u", "n"));
        EXPECT_EQ(item->GetKnownType(), type);
    }
    EXPECT_EQ(KnownTypeString(Any), "");
    EXPECT_EQ(KnownTypeString(Unknown), "");
    EXPECT_EQ(KnownTypeString(static_cast<KnownTypes>(9)), "");
    // Kind texts are case-sensitive, unlike language codes: Font isn't font.
    EXPECT_EQ(Make("f.qorres", QorTest::Descriptor("Font", "u", "n"))->GetKnownType(), Unknown);
    auto untyped = Make("t.qorres", QorTest::Descriptor("", "u", "n"));
    // An absent kind has two answers: GetKnownType gives Unknown, GetType throws.
    EXPECT_EQ(untyped->GetKnownType(), Unknown);
    EXPECT_THROW(untyped->GetType(), NotFound);
}

TEST_F(ResourceItem, MissingOrMalformedFileStillGivesAnItem)
{
    // The empty text selects a file that doesn't exist. The third text is valid JSON, but without
    // a qorres member it holds nothing for an item.
    for (const char* text : {"", "not json", "{\"other\":{\"UUID\":\"x\"}}"}) {
        auto item = text[0] ? Make("bad.qorres", text) : MakeItemFromPath(m_dir.wpath("missing.qorres"));
        EXPECT_THROW(item->GetType(), NotFound);
        EXPECT_THROW(item->GetUUID(), NotFound);
        EXPECT_THROW(item->GetString("x"), NotFound);
        EXPECT_THROW(item->GetInt("x"), NotFound);
        EXPECT_THROW(item->GetFloat("x"), NotFound);
        EXPECT_THROW(item->GetAssociatedFilePath("font"), NotFound);
        EXPECT_EQ(item->GetKnownType(), Unknown);
        EXPECT_EQ(item->GetDisplayName("en"), "");
        EXPECT_EQ(item->GetSource(), "");
        EXPECT_FALSE(item->GetStringOpt("x").has_value());
        // An unreadable descriptor counts as incomplete, whereas a readable one that lists no
        // files counts as complete, as the AssociatedFiles test shows.
        EXPECT_FALSE(item->AssociatedFilesPresent());
        // The folder comes from the path alone, so it is known even when nothing could be read.
        EXPECT_EQ(item->GetFolder(), m_dir.root().string() + "/");
    }
}

TEST_F(ResourceItem, FoldersAndJoins)
{
    auto bare = MakeItemFromPath(L"a.qorres");
    EXPECT_EQ(bare->GetFolder(), "");
    // The item puts a slash after its folder even if that is empty, while JoinFolderFile leaves
    // the slash out in that case.
    EXPECT_EQ(bare->JoinPath("b.png"), "/b.png");
    auto withNonAscii = MakeItemFromPath(L"/tmp/\u00dcbung/Stra\u00dfe/x.qorres");
    // The literals are split because b and e are hex digits and would otherwise be read as part of
    // the escape before them.
    EXPECT_EQ(withNonAscii->GetFolder(), "/tmp/\xC3\x9C" "bung/Stra\xC3\x9F" "e/");
    EXPECT_EQ(withNonAscii->JoinPath("sub\\p.png"), "/tmp/\xC3\x9C" "bung/Stra\xC3\x9F" "e/sub/p.png");
    EXPECT_EQ(JoinFolderFile(L"", L"b.png"), L"b.png");
    // Backslashes become slashes, and the one that ends the folder isn't doubled.
    EXPECT_EQ(JoinFolderFile(L"C:\\x\\", L"a\\b.png"), L"C:/x/a/b.png");
}

TEST_F(ResourceItem, AssociatedFiles)
{
    m_dir.write("d/a.efnt", "x");
    m_dir.write("d/sub/pic.png", "x");
    // Four backslashes in the source are two in the JSON and one in the value. GetAssociatedFiles
    // returns that name unchanged, while GetAssociatedFilePath turns the backslash into a slash.
    auto item = Make("d/a.qorres", QorTest::Descriptor("font", "u", "n", {{"font", "a.efnt"}, {"preview", "sub\\\\pic.png"}}));
    EXPECT_TRUE(item->AssociatedFilesPresent());
    const auto files = item->GetAssociatedFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1], (std::pair<std::string, std::string>{"preview", "sub\\pic.png"}));
    EXPECT_EQ(item->GetAssociatedFilePath("preview"), m_dir.wpath("d/sub/pic.png"));
    EXPECT_THROW(item->GetAssociatedFilePath("missing"), NotFound);

    auto none = Make("e/n.qorres", QorTest::Descriptor("font", "u", "n"));
    EXPECT_TRUE(none->AssociatedFilesPresent());
    EXPECT_TRUE(none->GetAssociatedFiles().empty());

    auto gone = Make("f/g.qorres", QorTest::Descriptor("font", "u", "n", {{"font", "nothere.efnt"}}));
    EXPECT_FALSE(gone->AssociatedFilesPresent());
}

TEST_F(ResourceItem, AssociatedFileNamesStayInTheItemFolder)
{
    // This file really exists one level above the item's folder, so a refusal comes from the name
    // and not from an absent file. For example, sub/../../secret.txt goes one level down and two
    // up, which ends outside.
    m_dir.write("secret.txt", "x");
    for (const char* name : {"../secret.txt", "..\\\\secret.txt", "sub/../../secret.txt", "/etc/passwd", "\\\\etc"}) {
        auto item = Make("in/i.qorres", QorTest::Descriptor("font", "u", "n", {{"font", name}}));
        EXPECT_THROW(item->GetAssociatedFilePath("font"), NotFound) << name;
        EXPECT_FALSE(item->AssociatedFilesPresent()) << name;
    }
    // Two dots inside a longer part are an ordinary name; a part that is exactly .. leads upwards.
    EXPECT_TRUE(IsContainedFileName("a..b/c.png"));
    EXPECT_FALSE(IsContainedFileName(""));
}

TEST_F(ResourceItem, TypedValuesAndKeys)
{
    auto item = Make("v.qorres", "{\"qorres\":{\"minimumSize\":\"10.5\",\"count\":\"7\",\"empty\":\"\","
                                 "\"associatedFiles\":{\"font\":\"a.efnt\"},\"7\":\"seven\",\"n\":{\"x\":\"y\"}}}");
    EXPECT_EQ(item->GetFloat("minimumSize"), 10.5);
    EXPECT_EQ(item->GetInt("count"), 7);
    EXPECT_EQ(item->GetString("associatedFiles", "font"), "a.efnt");
    // An integer key finds the member whose name has the same digits.
    EXPECT_EQ(item->GetString(ItemKey(int64_t{7})), "seven");
    EXPECT_EQ(item->GetString("empty"), "");
    EXPECT_EQ(*item->GetStringOpt("n", "x"), "y");
    EXPECT_FALSE(item->GetStringOpt("n", "z").has_value());
    EXPECT_FALSE(item->GetStringOpt(ItemKey()).has_value());
    // A valid second key doesn't make up for an unassigned first one.
    EXPECT_THROW(item->GetString(ItemKey(), "font"), NotFound);
    EXPECT_THROW(item->GetString("missing", "font"), NotFound);
    // minimumSize holds text, so there is nothing to look up inside it and the value counts as not
    // found. The member n does exist but is an object and no number, which is reported as
    // std::invalid_argument.
    EXPECT_THROW(item->GetInt("minimumSize", "x"), NotFound);
    EXPECT_THROW(item->GetInt("n"), std::invalid_argument);
    try {
        ItemKey().str();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Using unassigned ItemKey value");
    }
}

#include "Fundamentals/QorResources/EnumeratorSupport.h"

TEST(QorResourceUserRoot, AMissingRootIsMadeWithItsParentsAndAnUnmakeableOneThrowsNothing)
{
    const QorTest::ScratchFolder scratch;
    const std::wstring deep = scratch.wpath("data/Skeinhub/Backgrounds");
    EXPECT_EQ(MakeUserRoot(deep).wstring(), deep);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path("data/Skeinhub/Backgrounds")));
    // Below a plain file no folder can be made: the root comes back and lists nothing.
    scratch.write("file", "x");
    const std::wstring blocked = scratch.wpath("file/Backgrounds");
    // The returned path is no proof that the folder exists: it equals the argument whether or not
    // the folder could be made.
    EXPECT_NO_THROW(EXPECT_EQ(MakeUserRoot(blocked).wstring(), blocked));
    int listed = 0;
    ForEachCategoryFolder(blocked, [&](const std::wstring&, const std::wstring&, bool) { return ++listed, true; });
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(MakeUserRoot(L"").empty());
}
