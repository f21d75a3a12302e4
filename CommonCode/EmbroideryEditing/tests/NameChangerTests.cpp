/*
 * Checks the name changer in three layers: cutting a text into names, turning one name into
 * lettering text, and building one embroidery per name from a template design. The first tests
 * call the free functions on tables of inputs and expected results. The later ones use a fixture
 * that hands the changer its line endings, delimiter, template and lettering before any names are
 * set, and records the events it sends. From there a test sets the names text, asks for items by
 * line index, and compares designs, the current index and the recorded events.
 */
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "EmbroideryEditing/tests/support/LetteringFolder.h"
#include "EmbroideryEditing/tests/support/NameChangerDesigns.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::RectI;
using NameChangerDesigns::LetteringOf;
using NameChangerDesigns::MakeTemplate;

namespace {

// The editor's line-ending sequences, in its order.
const std::vector<std::wstring> kEditorEndings = {L"\u2028", L"\u2029", L"\n", L"\r", L"\r\n"};

} // namespace

TEST(NameChangerNames, SplitsTheTextIntoOneNamePerLine)
{
    // U+F0000 comes back as a surrogate pair: 0xF0000 - 0x10000 = 0xE0000, whose upper ten bits
    // 0x380 give 0xD800 + 0x380 = 0xDB80 and whose lower ten bits give 0xDC00. The cast keeps the
    // value where wchar_t has 32 bits.
    const std::wstring marker(1, wchar_t(0xF0000));
    const struct {
        std::wstring text;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"", {}},
        {L"Anna", {L"Anna"}},
        {L"Anna\n", {L"Anna", L""}},
        {L"Anna\n\nBen", {L"Anna", L"", L"Ben"}},
        // LF goes first, then the CR: a CR LF pair ends two lines.
        {L"Anna\r\nBen", {L"Anna", L"", L"Ben"}},
        {L"A\rB\nC\r\nD\u2028E\u2029F", {L"A", L"B", L"C", L"", L"D", L"E", L"F"}},
        {L"\n\n", {L"", L"", L""}},
        // A typed private-use code point is part of the name, not a line end (names come
        // back as UTF-16 units).
        {L"An" + marker + L"na\nBen", {L"An\xDB80\xDC00na", L"Ben"}},
        // Surrogates without their partner are dropped; a pair stays a pair.
        {std::wstring(L"A") + wchar_t(0xD800) + L"B\n" + wchar_t(0xD83D) + wchar_t(0xDE00),
         {L"AB", L"\xD83D\xDE00"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitNamesText(c.text, kEditorEndings), c.names) << Utf16ToUtf8(c.text.c_str());
    // An empty sequence ends nothing.
    EXPECT_EQ(SplitNamesText(L"Ann", {L""}), std::vector<std::wstring>{L"Ann"});
}

TEST(NameChangerNames, LongListsKeepEveryLine)
{
    // More than ten thousand line ends of one kind, each its own name.
    std::wstring text;
    // Remainder 0 ends the line with CR LF, 1 with LF and 2 with CR. The last i is 99999,
    // divisible by three, so the text closes with CR LF.
    for (int i = 0; i < 100000; ++i)
        text += L"N" + std::to_wstring(i) + (i % 3 == 0 ? L"\r\n" : i % 3 == 1 ? L"\n" : L"\r");
    // CR LF stands first here, so a pair is taken whole and ends one line. In the order of
    // kEditorEndings the 33334 pairs would each leave an extra empty name.
    const auto names = SplitNamesText(text, {L"\r\n", L"\n", L"\r"});
    // 100000 line ends give 100001 names, the last one being the empty text after the final CR LF.
    ASSERT_EQ(names.size(), 100001u);
    EXPECT_EQ(names[0], L"N0");
    EXPECT_EQ(names[99999], L"N99999");
    EXPECT_EQ(names[100000], L"");
    const std::wstring longName(10000, L'x');
    EXPECT_EQ(SplitNamesText(longName + L"\n" + longName, kEditorEndings).size(), 2u);
}

TEST(NameChangerNames, LetteringTextBreaksAtTheLastDelimiter)
{
    // The last occurrence of the delimiter becomes a line feed and blanks around the parts go:
    // "Berg, Anna" loses the space after the comma. In "a---b" the last "--" starts at index 2,
    // which leaves "a-" in front. An empty delimiter returns the name untouched, outer spaces
    // included. Otherwise a run of blanks with a tab in it shrinks to one space, while a run of
    // spaces alone stays.
    const struct {
        std::wstring name, delimiter, text;
    } cases[] = {
        {L"Anna Maria Berg", L" ", L"Anna Maria\nBerg"},
        {L"Berg, Anna", L",", L"Berg\nAnna"},
        {L"Ann Lee Smith", L" ", L"Ann Lee\nSmith"},
        {L"a---b", L"--", L"a-\nb"},
        {L" Ann ", L"", L" Ann "},
        {L" Ann ", L",", L"Ann"},
        {L"Ann \t  Lee", L",", L"Ann Lee"},
        {L"Ann   Lee", L",", L"Ann   Lee"},
        {L"Ann,", L",", L"Ann\n"},
        {L"", L",", L""},
        {L"a\tb", L"\t", L"a\nb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LetteringTextOfName(c.name, c.delimiter), c.text) << Utf16ToUtf8(c.name.c_str());
    // The last of more than ten thousand occurrences still counts.
    std::wstring many;
    for (int i = 0; i < 12000; ++i)
        many += L"a,";
    many += L"z";
    // One comma turns into one line feed, so the result is as long as the input and many.size() -
    // 3 still points at the last three characters.
    EXPECT_EQ(LetteringTextOfName(many, L",").substr(many.size() - 3), L"a\nz");
}

TEST(NameChangerNames, WhiteSpaceOnlyMeansTabsLineEndsAndSpaces)
{
    auto changer = MakeNameChanger();
    EXPECT_TRUE(changer->NameIsEmptyOrWhitespaceOnly(L""));
    EXPECT_TRUE(changer->NameIsEmptyOrWhitespaceOnly(L" \t\r\n"));
    // The no-break space and the vertical tab count as content, so the check is narrower than
    // iswspace, which accepts the vertical tab.
    EXPECT_FALSE(changer->NameIsEmptyOrWhitespaceOnly(L"\u00A0"));
    EXPECT_FALSE(changer->NameIsEmptyOrWhitespaceOnly(L"\v"));
    EXPECT_FALSE(changer->NameIsEmptyOrWhitespaceOnly(L" a "));
}

namespace {

// Holds a changer that is ready for names, so a test starts with SetNamesText and reads m_events
// afterwards.
class NameChanger : public LetteringFonts::LetteringFolder {
protected:
    void SetUp() override
    {
        m_template = MakeTemplate(L"Abc", 1);
        m_changer->SetTextLineEndingCharacters(kEditorEndings);
        // The comma is what breaks "Berg, Anna" into two lines of lettering; names without one
        // stay on a single line.
        m_changer->SetLineDelimiters(L",");
        m_changer->SetTemplateDesign(m_template.list);
        m_changer->SetLetteringInTemplate(m_template.lettering);
        // The changer passes its notification centre to this callback, and the observer added
        // there stores the event set of each notification as one entry. Tests can therefore count
        // notifications as well as look into them.
        m_changer->UseNotificationCentre([this](INameChanger::Centre& centre) {
            centre.AddObserver([this](NameChangerEvents e) { m_events.push_back(e.events); });
        });
    }

    // Reads the text back from the lettering element found in the list, which shows what a made
    // design really contains and not just what the item says.
    static std::wstring Letters(const CDesignElementList& list)
    {
        LetteringProperties p;
        LetteringOf(list)->GetLetterProperties(p);
        return p.letters;
    }

    NameChangerDesigns::Template m_template;
    std::unique_ptr<INameChanger> m_changer = MakeNameChanger();
    std::vector<std::set<ENameChangerEvent>> m_events;
};

} // namespace

TEST_F(NameChanger, MakesOneEmbroideryPerNameFromACopyOfTheTemplate)
{
    m_changer->SetNamesText(L"Ab\n\nBerg, Anna\n \t \ncbc");
    EXPECT_EQ(m_changer->GetNameEmbroideriesCount(), 5u);
    EXPECT_EQ(m_changer->GetNames(), (std::vector<std::wstring>{L"Ab", L"", L"Berg, Anna", L" \t ", L"cbc"}));
    // Of the five lines, index 1 is empty and index 3 holds only blanks, which leaves 0, 2 and 4
    // as valid. The invalid lines keep their index, so line numbers and embroidery indexes agree.
    EXPECT_EQ(m_changer->GetNumberOfValidEmbroideries(), 3u);
    EXPECT_FALSE(m_changer->GetEmbroideryAtIndex(1));
    EXPECT_FALSE(m_changer->GetEmbroideryAtIndex(3));
    // Index 5 is one past the last line and gives an empty result, just as an invalid line does.
    EXPECT_FALSE(m_changer->GetEmbroideryAtIndex(5));
    const auto item = m_changer->GetEmbroideryAtIndex(2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->state, 2);
    EXPECT_EQ(item->text, L"Berg\nAnna");
    ASSERT_TRUE(item->design);
    // The copy carries both parts of the template, the lettering with its new text and the other
    // design next to it.
    EXPECT_EQ(item->design->DesignCount(), 2u);
    EXPECT_EQ(Letters(*item->design), L"Berg\nAnna");
    // The template keeps its own text; the made lettering is another element.
    EXPECT_EQ(Letters(*m_template.list), L"Abc");
    EXPECT_NE(LetteringOf(*item->design).get(), m_template.lettering.get());
    // Asking again gives the same embroidery.
    EXPECT_EQ(m_changer->GetEmbroideryAtIndex(2)->design, item->design);
}

TEST_F(NameChanger, KeepsTheCentreOfTheLettering)
{
    const auto before = m_template.lettering->GetTrackerRectangleForAlignment();
    ASSERT_TRUE(before);
    // Eight letters in place of the three in "Abc" make the lettering wider, so its edges have to
    // move while its middle stays.
    m_changer->SetNamesText(L"Abcbcbcb");
    const auto item = m_changer->GetEmbroideryAtIndex(0);
    ASSERT_TRUE(item);
    const auto after = LetteringOf(*item->design)->GetTrackerRectangleForAlignment();
    ASSERT_TRUE(after);
    // Without this growth the comparison of the centres would prove nothing. The tolerance of one
    // unit below leaves room for rounding.
    EXPECT_GT(after->right - after->left, before->right - before->left);
    EXPECT_NEAR((after->left + after->right) / 2, (before->left + before->right) / 2, 1);
    EXPECT_NEAR((after->top + after->bottom) / 2, (before->top + before->bottom) / 2, 1);
}

TEST_F(NameChanger, ReusesEmbroideriesOfUnchangedNamesAndMovesTheCurrentOne)
{
    m_changer->SetNamesText(L"Ab\nbc");
    const auto first = m_changer->GetEmbroideryAtIndex(0)->design;
    // Drops the events of the first names, so that the counts below belong to the next call alone.
    m_events.clear();
    m_changer->SetNamesText(L"Ab\nbc\ncc");
    EXPECT_EQ(m_changer->GetEmbroideryAtIndex(0)->design, first);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0], std::set<ENameChangerEvent>{eEmbroideryCountChanged});

    ASSERT_TRUE(m_changer->TrySettingCurrentEmbroideryByLineIfValid(1));
    EXPECT_FALSE(m_changer->TrySettingCurrentEmbroideryByLineIfValid(1));
    EXPECT_FALSE(m_changer->TrySettingCurrentEmbroideryByLineIfValid(9));
    // Editing the current line moves to the first valid embroidery.
    m_events.clear();
    m_changer->SetNamesText(L"Ab\nbb\ncc");
    EXPECT_EQ(m_changer->GetCurrentEmbroideryIndex(), 0u);
    ASSERT_FALSE(m_events.empty());
    EXPECT_TRUE(m_events.back().count(eCurrentEmbroideryChanged));
}

TEST_F(NameChanger, NavigatesOverValidEmbroideriesOnly)
{
    m_changer->SetNamesText(L"\nAb\n \nbc\n");
    EXPECT_EQ(m_changer->GetCurrentEmbroideryIndex(), 1u); // the first valid one
    EXPECT_FALSE(m_changer->CanChangeCurrentEmbroideryToPrevious());
    ASSERT_TRUE(m_changer->CanChangeCurrentEmbroideryToNext());
    m_changer->SetCurrentEmbroideryToNext();
    EXPECT_EQ(m_changer->GetCurrentEmbroideryIndex(), 3u);
    m_events.clear();
    // Index 3 is the last valid one, so this call changes nothing and sends no event.
    m_changer->SetCurrentEmbroideryToNext();
    EXPECT_EQ(m_changer->GetCurrentEmbroideryIndex(), 3u);
    EXPECT_TRUE(m_events.empty());
    m_changer->SetCurrentEmbroideryToPrevious();
    EXPECT_EQ(m_changer->GetCurrentEmbroideryIndex(), 1u);
    EXPECT_EQ(m_events.size(), 1u);
}

TEST_F(NameChanger, DeferredNotificationsRunWhenTheCallerSays)
{
    std::vector<INameChanger::NotificationFnIndex> fired;
    // With a fire function set, the changer passes out an index instead of notifying by itself.
    // The caller looks the function up, runs it and then releases the index, in that order, since
    // a released index finds nothing.
    m_changer->SetNotificationFireFunction([&](INameChanger::NotificationFnIndex i) { fired.push_back(i); });
    m_changer->SetNamesText(L"Ab\nbc");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].value, 0u);
    EXPECT_TRUE(m_events.empty());
    const auto fn = m_changer->GetNotificationFunction(fired[0]);
    ASSERT_TRUE(fn);
    (*fn)();
    m_changer->ReleaseNotificationFunction(fired[0]);
    EXPECT_FALSE(m_changer->GetNotificationFunction(fired[0]));
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_TRUE(m_events[0].count(eEmbroideryCountChanged));
}

TEST_F(NameChanger, PreviewSumsTheDesignsAndReportsTheHoopWhenOutside)
{
    m_changer->SetNamesText(L"Abc");
    const auto item = m_changer->GetEmbroideryAtIndex(0);
    ASSERT_TRUE(item);
    const auto inside = m_changer->GenerateDesignsForPreview(*item, RectI{-5000, -5000, 5000, 5000});
    ASSERT_EQ(inside.designs.size(), 2u);
    EXPECT_FALSE(inside.outOfHoop);
    EXPECT_GT(inside.stitchCount, 4);
    EXPECT_EQ(inside.colourCount, 1 + 3); // A, b, c: a colour block each
    const RectI all = Qh4::GetBounds(inside.designs, Qh4::EGetBounds::Stitches);
    // Width and height come from the stitch bounds of the two designs together, not from the hoop
    // or from the lettering alone.
    EXPECT_EQ(inside.width, all.right - all.left);
    EXPECT_EQ(inside.height, all.bottom - all.top);
    // Exactly on the border is inside; one unit less is out.
    EXPECT_FALSE(m_changer->GenerateDesignsForPreview(*item, all).outOfHoop);
    const RectI smaller{all.left + 1, all.top, all.right, all.bottom};
    // The value reported is the hoop rectangle that was passed in, not the part that sticks out.
    EXPECT_EQ(m_changer->GenerateDesignsForPreview(*item, smaller).outOfHoop, optional<RectI>(smaller));
    EXPECT_TRUE(m_changer->GenerateDesignsForPreview({}, smaller).designs.empty());
}

TEST_F(NameChanger, NamesOutsideTheFontGiveAnEmbroideryWithoutLetters)
{
    // No glyph for any of these, and the line-ending marker typed inside the name.
    m_changer->SetNamesText(L"zz" + std::wstring(1, wchar_t(0xF0000)) + L"yy\n" + std::wstring(10000, L'q'));
    // Two names, not three: the marker typed into the first line does not split it.
    ASSERT_EQ(m_changer->GetNameEmbroideriesCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto item = m_changer->GetEmbroideryAtIndex(i);
        ASSERT_TRUE(item && item->design) << i;
        const auto preview = m_changer->GenerateDesignsForPreview(*item, RectI{-5000, -5000, 5000, 5000});
        EXPECT_GE(preview.width, 200) << i; // the plain design at least
        EXPECT_GE(preview.height, 0) << i;
    }
}

TEST(NameChangerTemplate, WithoutTemplateOrLetteringNamesStillGetTheirItems)
{
    auto changer = MakeNameChanger();
    changer->SetTextLineEndingCharacters({L"\n"});
    changer->SetNamesText(L"Ann\nLee");
    const auto item = changer->GetEmbroideryAtIndex(0);
    ASSERT_TRUE(item);
    // The state is 2 here too, as for an item that has a design, so a caller has to test the
    // design pointer itself.
    EXPECT_EQ(item->state, 2);
    EXPECT_FALSE(item->design);

    // A template with no lettering: every name gets an unchanged copy.
    auto list = std::make_shared<CDesignElementList>();
    list->Add(QorTest::TestEmbroidery());
    // The names were set before this template, and asking again afterwards yields a copy without
    // setting them a second time.
    changer->SetTemplateDesign(list);
    const auto copy = changer->GetEmbroideryAtIndex(1);
    ASSERT_TRUE(copy && copy->design);
    EXPECT_EQ(copy->design->DesignCount(), 1u);
    EXPECT_NE(copy->design, list);
}

TEST_F(NameChanger, NamesAskedForBeforeTheTemplateAreMadeOnceItComes)
{
    // The editor's sheet hands over the run's last names before its template.
    auto early = MakeNameChanger();
    early->SetTextLineEndingCharacters(kEditorEndings);
    early->SetNamesText(L"Ab\ncbc");
    // Asking this early matters: the result without a design must not be kept once the template
    // and its lettering have been set.
    EXPECT_FALSE(early->GetEmbroideryAtIndex(0) && early->GetEmbroideryAtIndex(0)->design);
    early->SetTemplateDesign(m_template.list);
    early->SetLetteringInTemplate(m_template.lettering);
    const auto item = early->GetEmbroideryAtIndex(0);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->design);
    EXPECT_EQ(Letters(*item->design), L"Ab");
}
