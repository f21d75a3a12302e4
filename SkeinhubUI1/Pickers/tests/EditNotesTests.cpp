// The notes editor: the keyword file's naming rules, broken keyword files giving an empty
// tree, the shipped keyword file, keywords appended after one blank, OK taking the text
// still being typed, and long or broken notes kept as they were.
#include "SkeinhubUI1/Pickers/SmallEditors/EditNotesController.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::IndexSet;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// "Category[Sub,Sub];Category[]".
std::string Describe(const KeywordList& categories)
{
    // An empty list gives "", while one unnamed category gives "[]", so a rejected file and a
    // nameless category stay distinct. An unnamed child adds no text.
    std::string s;
    for (const auto& c : categories) {
        s += (s.empty() ? "" : ";") + c->name() + "[";
        for (std::size_t i = 0; i < c->children().size(); ++i)
            s += (i ? "," : "") + c->children()[i]->name();
        s += "]";
    }
    return s;
}

// Goes through the overload that takes bytes and a length, so the cases need no files on disk.
std::string Read(const std::string& xml) { return Describe(ReadKeywordCategories(xml.data(), xml.size())); }

// A name is the first text that is more than blanks and arrives while the node is still unnamed.
// "Before" therefore wins over "After", but when only blanks precede the subcategory, the category
// is still waiting and "Later" names it.
TEST(KeywordFile, NamesComeFromTheFirstTextWhileANodeWaitsForIt)
{
    const struct {
        const char* what;
        const char* xml;
        const char* tree;
    } rows[] = {
        {"the usual layout", "<Categories>\n <Category>\n  Animals\n  <Subcategory> Birds </Subcategory>\n"
                             "  <Subcategory>\n\tParrots\n</Subcategory>\n </Category>\n <Category>Plants</Category>\n</Categories>",
         "Animals[Birds,Parrots];Plants[]"},
        {"a subcategory outside every category", "<r><Subcategory>Lost</Subcategory><Category>A<Subcategory>B</Subcategory></Category></r>",
         "A[B]"},
        {"text before and after the subcategories", "<r><Category>Before<Subcategory>S</Subcategory>After</Category></r>", "Before[S]"},
        {"text only after the subcategories", "<r><Category>\n  <Subcategory>S</Subcategory>\n  Later\n</Category></r>", "Later[S]"},
        {"no text at all", "<r><Category><Subcategory></Subcategory></Category></r>", "[]"},
        {"other elements and case", "<r><Group><category>x</category><Category>A<Note>n</Note></Category></Group></r>", "A[]"},
        {"an ampersand in one run", "<r><Category>Arts &amp; Crafts</Category></r>", "Arts & Crafts[]"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Read(row.xml), row.tree) << row.what;
}

// The truncated, deep and oversized rows hold a complete category A, so a tree kept from the part
// already read would show as "A[]" instead of "".
TEST(KeywordFile, ABrokenFileGivesAnEmptyTree)
{
    std::string deep = "<r><Category>A</Category>";
    for (int i = 0; i < 64; ++i)
        deep += "<Category>";
    // In the last row 5u << 20 is 5,242,880 blanks. Blanks after the root element are legal XML,
    // so size is the only ground for refusing it.
    const std::string rows[] = {
        "",
        "<r><Category>A</Category>",                                      // truncated
        "<r><Category>A</Subcategory></r>",                               // not well-formed
        deep,                                                             // 64 levels
        "<!DOCTYPE r [<!ENTITY e \"Big\">]><r><Category>&e;</Category></r>", // an entity
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/k.dtd\"><r><Category>&e;</Category></r>",
        "<r><Category>A</Category></r>" + std::string(5u << 20, ' '),    // too large
    };
    // The message is cut to 60 characters, or a failure of the oversized row would print
    // megabytes.
    for (const auto& xml : rows)
        EXPECT_EQ(Read(xml), "") << xml.substr(0, 60);
    // The path overload treats a file that cannot be opened like a broken one.
    EXPECT_TRUE(ReadKeywordCategories("/nonexistent/Categories.xml").empty());
}

TEST(KeywordFile, TheShippedFileIsWellFormedAndHasCategoriesWithKeywords)
{
    const std::string path = SkeinhubUI1Locator::PathForResource("Categories", "xml");
    ASSERT_FALSE(path.empty());
    // The outside check runs only where xmllint is installed; the checks through the reader below
    // run either way.
    if (QorTest::HaveTool("xmllint")) {
        EXPECT_TRUE(QorTest::RunCommand("xmllint --noout '" + path + "' 2>&1").ok());
    }
    const KeywordList categories = ReadKeywordCategories(path);
    ASSERT_GE(categories.size(), 3u);
    for (const auto& c : categories) {
        EXPECT_FALSE(c->name().empty());
        EXPECT_FALSE(c->children().empty()) << c->name();
    }
    // rfind with position 0 can match only at the start, so this is a prefix test. The comma after
    // Parrots demands at least one more keyword in Animals.
    EXPECT_EQ(Describe(categories).rfind("Animals[Birds,Parrots,", 0), 0u);
}

class EditNotesSheet : public Headless::HeadlessTest {
protected:
    EditNotesSheet()
    {
        parent = Make<Window>(MakeRect(50, 50, 800, 600));
        parent->MakeKeyAndOrderFront();
        editor = Make<EditNotesController>();
    }
    // Call it after any setNotes that the sheet should open with. The callback writes to the
    // fixture, so code tells how the sheet ended.
    void Begin()
    {
        sheet = editor->GetWindow();
        parent->BeginSheet(sheet, [this](long c) { code = c; });
    }
    // Expands the categories and selects the row showing the name.
    void Select(const std::string& name)
    {
        // Children have rows only while their category is expanded, so everything is opened before
        // the rows are searched. The first row with the name wins.
        auto tree = editor->keywordView();
        for (const auto& c : editor->categories())
            tree->ExpandItem(QorPlatform::Foundation::Value(c));
        for (int64_t row = 0; row < int64_t(tree->NumberOfRows()); ++row)
            if (auto k = tree->ItemAtRow(row).As<Keyword>(); k && k->name() == name) {
                tree->SelectRowIndexes(IndexSet(uint64_t(row)), false);
                return;
            }
        // FAIL returns from this helper only; the calling test goes on with the selection it had
        // before.
        FAIL() << name;
    }

    std::shared_ptr<Window> parent, sheet;
    std::shared_ptr<EditNotesController> editor;
    // -1 means not ended yet, as OK gives 1 and Cancel 0.
    long code = -1;
};

TEST_F(EditNotesSheet, KeywordsAreAppendedAfterOneBlank)
{
    Begin();
    auto tree = editor->keywordView();
    // One row per category shows that the tree opens collapsed, with its first row selected.
    EXPECT_EQ(tree->NumberOfRows(), editor->categories().size());
    EXPECT_EQ(tree->SelectedRow(), 0);
    auto add = harness.ControlWithTitle(*sheet, "Add Keyword");
    Select("Birds");
    harness.Click(add);
    EXPECT_EQ(editor->notes(), "Birds");
    Select("Parrots");
    harness.Click(add);
    EXPECT_EQ(editor->notes(), "Birds Parrots");
    // The view has to follow the property, or a later OK could take outdated text from it.
    EXPECT_EQ(editor->notesView()->String(), "Birds Parrots");
    Select("Animals"); // a category is a keyword too
    harness.Click(add);
    EXPECT_EQ(editor->notes(), "Birds Parrots Animals");
    // With nothing selected the button must leave the notes alone, without even a trailing blank.
    tree->DeselectAll();
    harness.Click(add);
    EXPECT_EQ(editor->notes(), "Birds Parrots Animals");
}

TEST_F(EditNotesSheet, OKTakesTheTextBeingTypedAndCancelEndsWithZero)
{
    editor->setNotes("Rose");
    Begin();
    // Typed keys go to the first responder, so the notes view needs the focus before harness.Type.
    ASSERT_TRUE(sheet->MakeFirstResponder(editor->notesView()));
    harness.Type(" in red");
    EXPECT_EQ(editor->notes(), "Rose"); // still in the view
    harness.Click(harness.ControlWithTitle(*sheet, "OK"));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(editor->notes(), "Rose in red");

    // A new controller starts with empty notes. code still holds 1 from the first sheet, so the 0
    // checked at the end can only come from Cancel.
    editor = Make<EditNotesController>();
    Begin();
    // Typed, then a keyword: the typed text comes first.
    ASSERT_TRUE(sheet->MakeFirstResponder(editor->notesView()));
    harness.Type("Spring");
    Select("Tulips");
    // Called directly instead of through a click, so addKeyword itself has to take over the typed
    // "Spring" before it appends the keyword.
    editor->addKeyword(nullptr);
    EXPECT_EQ(editor->notes(), "Spring Tulips");
    harness.Click(harness.ControlWithTitle(*sheet, "Cancel"));
    EXPECT_EQ(code, 0);
}

TEST_F(EditNotesSheet, LongOrBrokenNotesAreKeptAndShownRepaired)
{
    // 99 letters and a line break make 100 bytes; 1,000 such lines give 100,000 bytes of valid
    // text.
    std::string line = std::string(99, 'n') + "\n", lines;
    for (int i = 0; i < 1'000; ++i)
        lines += line;
    // 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte character whose second byte is absent.
    // The view drops both and shows just the lines.
    const std::string broken = lines + "\xFF\xC3";
    editor->setNotes(broken);
    Begin();
    EXPECT_EQ(editor->notesView()->String(), lines);
    editor->clickOK(nullptr);
    EXPECT_EQ(code, 1);
    // Nothing was typed, so OK must not write the view's repaired text back: the two bad bytes are
    // still in the notes.
    EXPECT_EQ(editor->notes(), broken);
}

} // namespace
