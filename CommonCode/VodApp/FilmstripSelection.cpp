/*
 * Carries a change of the strip's row selection over to the SelectedBit of the list entries. Rows
 * are first copied into one fixed order, because the set difference and binary searches that
 * follow need sorted input. An empty selection, one selected row and one row switched off are
 * handled directly, while other changes rebuild the bits from the selected rows. Comparing the
 * selected indexes from before and after decides whether the list sends its notification.
 */
#include "VodApp/FilmstripSelection.h"

#include "VodApp/VodListSelection.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>

namespace QorSoftware::VodApp::Selection {

namespace {

// The name points into the row or at a shared empty string, so a key must not outlive the row it
// was made from.
struct FilmstripSortKey {
    int kind;
    uint32_t index;
    const std::string* name;
};

const std::string& EmptyRowName()
{
    static const std::string empty;
    return empty;
}

// An object index outranks a group name: a row with both sorts as kind 0, and its name breaks ties
// between equal indexes.
FilmstripSortKey KeyOfRow(const FilmstripItem& item)
{
    if (item.objectIndex)
        return {0, *item.objectIndex, item.groupName ? &*item.groupName : &EmptyRowName()};
    if (item.groupName)
        return {1, 0, &*item.groupName};
    return {2, 0, &EmptyRowName()};
}

// -1, 0 or 1 on (kind, index, name).
int CompareRows(const FilmstripItem& a, const FilmstripItem& b)
{
    const FilmstripSortKey ka = KeyOfRow(a), kb = KeyOfRow(b);
    if (ka.kind != kb.kind)
        return ka.kind < kb.kind ? -1 : 1;
    if (ka.index != kb.index)
        return ka.index < kb.index ? -1 : 1;
    const int c = ka.name->compare(*kb.name);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Returns a sorted copy and leaves the caller's rows alone; rows already in order skip the sort.
std::vector<FilmstripItem> FilteredRows(const std::vector<FilmstripItem>& rows,
                                        const std::function<bool(const FilmstripItem&)>& keep)
{
    std::vector<FilmstripItem> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), keep);
    if (!std::is_sorted(out.begin(), out.end(), FilmstripItem::LessUseSelected))
        std::sort(out.begin(), out.end(), FilmstripItem::LessUseSelected);
    return out;
}

// The indexes come out ascending, so comparing two results with == compares the selected sets.
std::vector<uint32_t> SelectedIndexes(const CVodList& list)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].flags & SelectedBit)
            out.push_back(uint32_t(i));
    return out;
}

void ClearSelectedBits(CVodList& list)
{
    for (VodListObj& e : list.items)
        e.flags &= ~SelectedBit;
}

// Rebuilds the bits from nothing: first the entries whose group has a selected row, then the
// entries whose own index has one. An entry with an empty group name can't be reached through a
// group row.
void SelectByRows(CVodList& list, const std::vector<FilmstripItem>& after, const std::vector<FilmstripItem>& selectedRows)
{
    ClearSelectedBits(list);
    std::vector<std::string> groups;
    for (const FilmstripItem& r : selectedRows)
        if (r.groupName)
            groups.push_back(*r.groupName);
    std::sort(groups.begin(), groups.end());
    for (VodListObj& e : list.items)
        if (!(e.flags & SelectedBit) && !e.groupName.empty() &&
            std::binary_search(groups.begin(), groups.end(), e.groupName))
            e.flags |= SelectedBit;
    // These rows are all selected, so their LessUseSelected order also suits the
    // LessIgnoreSelected search below.
    const std::vector<FilmstripItem> objectRows =
        FilteredRows(after, [](const FilmstripItem& r) { return r.selected && r.objectIndex.has_value(); });
    for (size_t i = 0; i < list.items.size(); ++i) {
        FilmstripItem key;
        key.objectIndex = uint32_t(i);
        key.selected = true;
        if (std::binary_search(objectRows.begin(), objectRows.end(), key, FilmstripItem::LessIgnoreSelected))
            list.items[i].flags |= SelectedBit;
    }
}

} // namespace

bool FilmstripItem::LessIgnoreSelected(const FilmstripItem& a, const FilmstripItem& b) { return CompareRows(a, b) < 0; }

bool FilmstripItem::LessUseSelected(const FilmstripItem& a, const FilmstripItem& b)
{
    const int c = CompareRows(a, b);
    return c != 0 ? c < 0 : (!a.selected && b.selected);
}

bool ChangeSelectionAfterFilmstripChange(CVodList& list, const std::vector<FilmstripItem>& before,
                                         const std::vector<FilmstripItem>& after)
{
    const std::vector<uint32_t> was = SelectedIndexes(list);
    const size_t n = list.items.size();
    QorSoftware::optional<std::vector<FilmstripItem>> changedRows;
    // Rows of after without an equal in before, the selected flag included: if rows 0, 1 and 2
    // were selected and 1 is switched off, the result is row 1, unselected. It is worked out on
    // demand because the simpler branches do without it.
    const auto changed = [&]() -> const std::vector<FilmstripItem>& {
        if (!changedRows) {
            const auto all = [](const FilmstripItem&) { return true; };
            const std::vector<FilmstripItem> a = FilteredRows(after, all), b = FilteredRows(before, all);
            changedRows.emplace();
            std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(*changedRows),
                                FilmstripItem::LessUseSelected);
        }
        return *changedRows;
    };

    const std::vector<FilmstripItem> selectedRows = FilteredRows(after, [](const FilmstripItem& r) { return r.selected; });
    bool general = false;
    if (selectedRows.empty()) {
        ClearSelectedBits(list);
    } else if (selectedRows.size() == 1 && (selectedRows[0].groupName || selectedRows[0].objectIndex)) {
        const FilmstripItem& r = selectedRows[0];
        if (r.groupName) {
            SelectGroup(list, *r.groupName, SelectGroupMode::Exclusive);
        } else {
            ClearSelectedBits(list);
            // An index past the end leaves nothing selected.
            if (*r.objectIndex < n)
                list.items[*r.objectIndex].flags |= SelectedBit;
        }
    } else {
        general = true;
        const std::vector<FilmstripItem>& c = changed();
        // One row switched off is applied to that group or object alone. A stale object index or a
        // row of neither kind leaves general set, so the rebuild runs instead.
        if (c.size() == 1 && !c[0].selected) {
            if (c[0].groupName) {
                SelectGroup(list, *c[0].groupName, SelectGroupMode::Invert);
                general = false;
            } else if (c[0].objectIndex && *c[0].objectIndex < n) {
                list.items[*c[0].objectIndex].flags &= ~SelectedBit;
                general = false;
            }
        }
    }
    if (general)
        SelectByRows(list, after, selectedRows);

    if (SelectedIndexes(list) == was)
        return false;
    list.NotifyChanged(SelectionChanged);
    return true;
}

} // namespace QorSoftware::VodApp::Selection
