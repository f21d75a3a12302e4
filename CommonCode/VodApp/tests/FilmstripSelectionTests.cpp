/*
 * Checks how filmstrip rows, which stand for single objects or whole groups, are sorted and how a
 * change in their selection is carried over to the list. Selections are written as masks with one
 * character for each list entry, s for selected and a dot for not. Each case marks a list, passes
 * the rows before and after the change, and compares the resulting mask, the return value and the
 * notifications.
 */
#include "VodApp/FilmstripSelection.h"

#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware::VodApp;
using namespace QorSoftware::VodApp::Selection;
using namespace VodTest;

namespace {

// A row has either an index or a group name; the unused one stays empty. A default FilmstripItem
// has neither.
FilmstripItem ObjectRow(uint32_t index, bool selected) { return {index, {}, selected}; }
FilmstripItem GroupRow(const std::string& name, bool selected) { return {{}, name, selected}; }

// Replaces all flags but the hidden one, so entry 5 stays hidden whatever the mask says. The mask
// must not be longer than the list.
void Mark(CVodList& list, const std::string& mask)
{
    for (size_t i = 0; i < mask.size(); ++i)
        list.items[i].flags = (list.items[i].flags & HiddenBit) | (mask[i] == 's' ? SelectedBit : 0);
}

// Entries 0 and 4 stand alone, entries 1 to 3 form group g; entry 5 is hidden.
CVodList FilmstripList()
{
    CVodList list = MakeList("RRRRRR");
    for (size_t i = 1; i <= 3; ++i)
        list.items[i].groupName = "g";
    list.items[5].flags = HiddenBit;
    return list;
}

} // namespace

TEST(FilmstripSelection, RowsSortObjectsByIndexThenGroupsByNameThenNeither)
{
    std::vector<FilmstripItem> rows = {FilmstripItem{}, GroupRow("b", false), ObjectRow(10, false), GroupRow("a", true),
                                       ObjectRow(2, true), ObjectRow(2, false), GroupRow("ab", false)};
    std::sort(rows.begin(), rows.end(), FilmstripItem::LessUseSelected);
    // Indexes compare as numbers, so 2 comes before 10. Of the two rows for index 2 the unselected
    // one comes first, which gives std::sort a definite order for them.
    EXPECT_EQ(*rows[0].objectIndex, 2u);
    EXPECT_FALSE(rows[0].selected);
    EXPECT_TRUE(rows[1].selected);
    EXPECT_EQ(*rows[2].objectIndex, 10u);
    EXPECT_EQ(*rows[3].groupName, "a");
    EXPECT_EQ(*rows[4].groupName, "ab");
    EXPECT_EQ(*rows[5].groupName, "b");
    EXPECT_FALSE(rows[6].objectIndex || rows[6].groupName);
    // With the selection ignored, neither row is less than the other, so they count as equal in
    // both directions.
    EXPECT_FALSE(FilmstripItem::LessIgnoreSelected(ObjectRow(2, false), ObjectRow(2, true)));
    EXPECT_FALSE(FilmstripItem::LessIgnoreSelected(ObjectRow(2, true), ObjectRow(2, false)));
}

TEST(FilmstripSelection, RowChangesCarryOverToTheList)
{
    struct Case {
        const char* what;
        const char* before;
        std::vector<FilmstripItem> rowsBefore, rowsAfter;
        const char* after;
    };
    // The rows of the whole filmstrip with nothing selected; group g has one row for its three
    // entries.
    const std::vector<FilmstripItem> none = {ObjectRow(0, false), GroupRow("g", false), ObjectRow(4, false), ObjectRow(5, false)};
    // A single selected row replaces the old selection. When one row among several is deselected,
    // its entries flip: g turns ss.ss. into s.s.s., so entry 2 becomes selected while 1 and 3 are
    // cleared. With two changed rows the list follows the rows instead, so s.sss. becomes ssss.s
    // and entry 1 joins the rest of its group. Rows past the end or of neither kind select
    // nothing.
    const Case cases[] = {
        {"no selected row", "ss...s", none, none, "......"},
        {"one group row", "s....s", none, {ObjectRow(0, false), GroupRow("g", true)}, ".sss.."},
        {"one object row past the end", "s.....", none, {ObjectRow(9, true)}, "......"},
        {"one hidden object row", "s.....", none, {ObjectRow(5, true)}, ".....s"},
        {"one object row taken out of three",
         "sssss.",
         {ObjectRow(0, true), GroupRow("g", true), ObjectRow(4, true)},
         {ObjectRow(0, true), GroupRow("g", true), ObjectRow(4, false)},
         "ssss.."},
        {"two rows changed",
         "s.sss.",
         {ObjectRow(0, true), GroupRow("g", true), ObjectRow(4, true)},
         {ObjectRow(0, true), GroupRow("g", true), ObjectRow(4, false), ObjectRow(5, true)},
         "ssss.s"},
        {"a group row taken out flips its members",
         "ss.ss.",
         {ObjectRow(0, true), GroupRow("g", true), ObjectRow(4, true)},
         {ObjectRow(4, true), GroupRow("g", false), ObjectRow(0, true)},
         "s.s.s."},
        {"rows in any order",
         "......",
         none,
         {ObjectRow(4, true), FilmstripItem{}, GroupRow("g", true), ObjectRow(0, false)},
         ".ssss."},
        {"two rows for one index",
         "s...s.",
         {ObjectRow(0, true), ObjectRow(4, true)},
         {ObjectRow(0, true), ObjectRow(4, true), ObjectRow(4, false)},
         "s....."},
        {"two rows of neither kind", "s.....", none, {FilmstripItem{{}, {}, true}, FilmstripItem{{}, {}, true}}, "......"},
        {"duplicate rows", "......", none, {ObjectRow(4, true), ObjectRow(4, true), ObjectRow(0, false)}, "....s."},
        {"a row of neither kind alone", "s.....", none, {FilmstripItem{{}, {}, true}}, "......"},
    };
    for (const Case& c : cases) {
        CVodList list = FilmstripList();
        Mark(list, c.before);
        NotifyLog log;
        // Installed after the mask is set, so the log holds only what the tested call sends.
        log.Install(list);
        const bool changed = ChangeSelectionAfterFilmstripChange(list, c.rowsBefore, c.rowsAfter);
        EXPECT_EQ(SelectionMask(list), c.after) << c.what;
        EXPECT_EQ(changed, std::string(c.before) != c.after) << c.what;
        // A change must be announced exactly once, however many entries it touched.
        EXPECT_EQ(log.changes, changed ? std::vector<uint32_t>{SelectionChanged} : std::vector<uint32_t>{}) << c.what;
    }
}

TEST(FilmstripSelection, AnyRowOrderGivesTheSameResult)
{
    std::vector<FilmstripItem> after = {ObjectRow(0, true), GroupRow("g", true), ObjectRow(4, false), ObjectRow(5, true)};
    const std::vector<FilmstripItem> before = {ObjectRow(5, false), ObjectRow(0, true), GroupRow("g", true)};
    // next_permutation visits all orders only from a sorted start and with the same comparison.
    // Four different rows give 24 orders.
    std::sort(after.begin(), after.end(), FilmstripItem::LessUseSelected);
    std::string first;
    do {
        CVodList list = FilmstripList();
        ChangeSelectionAfterFilmstripChange(list, before, after);
        // A mask always has six characters here, so first is empty only on the first pass.
        if (first.empty())
            first = SelectionMask(list);
        EXPECT_EQ(SelectionMask(list), first);
    } while (std::next_permutation(after.begin(), after.end(), FilmstripItem::LessUseSelected));
    // Agreement between the orders isn't enough, so the result is checked too: entries 0 and 5 by
    // their own rows, and 1 to 3 through g.
    EXPECT_EQ(first, "ssss.s");
}
