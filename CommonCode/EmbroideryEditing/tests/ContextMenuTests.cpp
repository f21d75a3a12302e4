/*
 * Exercises the context menu builder with stub classes. Entries go into a topmost list or a main
 * list, the latter nested through submenus, while one running number is shared by both. The first
 * test renders the two finished lists as text and compares their shape; the second looks entries
 * up by number, as is needed once the user has chosen one. Start and end calls for submenus must
 * be paired for entries to land at the intended level.
 */
#include "EmbroideryEditing/ContextMenu.h"

#include <gtest/gtest.h>

using namespace QorSoftware::EmbroideryEditing;

namespace {

class Builder : public CContextMenuBuilder {
public:
    std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
    bool LaunchCommand(CEmbroideryViewBase*, int32_t, QorSoftware::optional<ContextMenuCommand>&) override
    {
        return false;
    }
};

// The tests only compare this object's address with the pointer stored in an entry, so the results
// returned here don't matter.
class Support : public IContextMenuSupport {
public:
    bool BuildContextMenu(CContextMenuBuilder&, bool) override { return true; }
    bool LaunchCommand(CEmbroideryViewBase*, QorSoftware::optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return true;
    }
};

// Renders a list as text#number, with "-" for a separator and a submenu's children in brackets,
// recursively. Two plain entries and a separator might give "A#1 - B#2".
std::string Shape(const std::vector<CContextMenuBuilder::_Item>& items)
{
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += " ";
        if (item.IsSeparator())
            out += "-";
        else
            out += std::string(item.text.begin(), item.text.end()) + "#" + std::to_string(item.itemId);
        if (item.IsSubmenu())
            out += "[" + Shape(item.children) + "]";
    }
    return out;
}

} // namespace

TEST(ContextMenuBuilder, SectionsSubmenusAndSeparators)
{
    Builder b;
    Support s;
    EXPECT_TRUE(b.AddTopMostMenuItem(ContextMenuCommand::CombineSelected, L"Combine", nullptr, nullptr, nullptr));
    // The same command is refused a second time even with another support object. The refusal uses
    // up no number, so "One" below still becomes 2.
    EXPECT_FALSE(b.AddTopMostMenuItem(ContextMenuCommand::CombineSelected, L"Combine", nullptr, &s, nullptr));
    EXPECT_TRUE(b.AddMenuItem(L"One", &s, nullptr, true, true));
    EXPECT_TRUE(b.StartSubmenu(L"Sub"));
    EXPECT_TRUE(b.AddMenuItem(ContextMenuCommand::ShowProperties, L"Two", nullptr, &s, nullptr, false, true));
    // False puts the separator in the submenu that is open; the call with true further down puts
    // it in the topmost list instead.
    b.AddSeparator(false);
    EXPECT_TRUE(b.StartSubmenu(L"Deeper"));
    b.AddMenuItem(L"Three", nullptr, nullptr, false, false);
    b.EndSubmenu();
    b.EndSubmenu();
    b.EndSubmenu(); // not open: ignored
    b.AddSeparator(true);
    b.AddMenuItem(L"Four", nullptr, nullptr, false, true);
    b.AddTopMostMenuItem(ContextMenuCommand::GroupDesigns, L"Group", nullptr, nullptr, nullptr);

    EXPECT_EQ(Shape(b.TopMostItems()), "Combine#1 - Group#6");
    // Submenu headers carry 0 and separators take no number, so "Three" inside both submenus is 4
    // and "Four", back at the outer level, is 5.
    EXPECT_EQ(Shape(b.MainItems()), "One#2 Sub#0[Two#3 - Deeper#0[Three#4]] Four#5");
    EXPECT_EQ(b.TopMostItems()[0].support, nullptr);
    EXPECT_TRUE(b.TopMostItems()[0].enabled);
    EXPECT_TRUE(b.MainItems()[0].checked);
}

TEST(ContextMenuBuilder, FindsAChosenEntryByItsNumber)
{
    Builder b;
    Support s;
    b.AddTopMostMenuItem(ContextMenuCommand::RevealGroups, L"Reveal", nullptr, nullptr, nullptr);
    b.StartSubmenu(L"Sub");
    b.StartSubmenu(L"Deeper");
    b.AddMenuItem(ContextMenuCommand::FixAsStitches, L"Fix", nullptr, &s, nullptr, false, true);
    b.EndSubmenu();
    b.EndSubmenu();
    b.AddMenuItem(L"Plain", nullptr, nullptr, false, true);
    b.AddSeparator(false);

    struct Case {
        int32_t id;
        const wchar_t* text; // null: nothing found
    };
    // Entry 2 sits two submenus deep, so the search must recurse. The number 0 finds nothing
    // although both submenu headers carry it, and 4 is one past the last number given out.
    const Case cases[] = {{1, L"Reveal"}, {2, L"Fix"}, {3, L"Plain"}, {0, nullptr}, {4, nullptr}, {-1, nullptr}};
    for (const auto& k : cases) {
        const auto* item = b.FindItem(k.id);
        if (!k.text) {
            EXPECT_EQ(item, nullptr) << k.id;
            continue;
        }
        // An assertion that stops the test, because the next line dereferences the pointer.
        ASSERT_NE(item, nullptr) << k.id;
        EXPECT_EQ(item->text, k.text);
    }
    EXPECT_EQ(b.FindItem(2)->support, &s);
    EXPECT_EQ(*b.FindItem(2)->command, ContextMenuCommand::FixAsStitches);
    EXPECT_FALSE(b.FindItem(3)->command.has_value());
}
