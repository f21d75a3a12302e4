/*
 * Works out which filmstrip rows and designs are selected after a change, using one flag per row.
 * With group contents shown, the change is compared with the earlier selection, group rows that
 * came or went carry their group along, and group rows are then recomputed from their designs.
 * With contents hidden, the proposed rows are first matched to the full list, and the chosen and
 * unchosen group rows there decide for their groups. Both paths end in Finish, which turns the
 * flags into ascending row positions and design positions.
 */
#include "EmbroideryEditing/Filmstrip/FilmstripSelection.h"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace QorSoftware::EmbroideryEditing {

namespace {

using Item = IFilmstripDesignReader::Item;
using Rows = std::vector<Item>;

// Row positions by group id, so that each rule is one pass however many groups.
struct GroupIndex {
    std::unordered_map<std::string, std::vector<std::uint32_t>> rows;    // every row of the id
    std::unordered_map<std::string, std::vector<std::uint32_t>> designs; // its design rows

    // Rows are indexed by group id and not by run, so several runs with the same id count as one
    // group. Rows without an id are left out.
    explicit GroupIndex(const Rows& list)
    {
        for (std::uint32_t i = 0; i < list.size(); ++i) {
            if (!list[i].groupId)
                continue;
            rows[*list[i].groupId].push_back(i);
            if (!list[i].IsGroup())
                designs[*list[i].groupId].push_back(i);
        }
    }
    const std::vector<std::uint32_t>& RowsOf(const std::string& id) const
    {
        // The lookup returns a reference, so an unknown id needs an empty list that outlives the
        // call.
        static const std::vector<std::uint32_t> none;
        const auto it = rows.find(id);
        return it == rows.end() ? none : it->second;
    }
    const std::vector<std::uint32_t>& DesignsOf(const std::string& id) const
    {
        static const std::vector<std::uint32_t> none;
        const auto it = designs.find(id);
        return it == designs.end() ? none : it->second;
    }
};

FilmstripSelectionResult Finish(const Rows& list, const std::vector<char>& in)
{
    FilmstripSelectionResult result;
    for (std::uint32_t i = 0; i < in.size(); ++i)
        if (in[i])
            result.rows.push_back(i);
    // Group rows stay in rows but have no design of their own, so they are dropped here and the
    // positions behind them move down.
    result.designIndices = CreateIndicesWithExcludedGroups(
        result.rows, [&](std::uint32_t k) { return k < list.size() && list[k].IsGroup(); },
        static_cast<std::uint32_t>(list.size()));
    return result;
}

void SetAll(std::vector<char>& in, const std::vector<std::uint32_t>& positions, char value)
{
    for (std::uint32_t p : positions)
        in[p] = value;
}

FilmstripSelectionResult DisplayGroupContentsImpl(const Rows& rows, const std::set<std::uint32_t>& before,
                                                  const std::set<std::uint32_t>& proposed)
{
    const GroupIndex groups(rows);
    std::vector<char> in(rows.size(), 0);
    for (std::uint32_t p : proposed)
        if (p < rows.size())
            in[p] = 1;
    auto isGroupRow = [&](std::uint32_t p) { return p < rows.size() && rows[p].IsGroup(); };
    // Group rows the change added or removed take their whole group along.
    for (std::uint32_t p : proposed)
        if (isGroupRow(p) && !before.count(p) && rows[p].groupId)
            SetAll(in, groups.RowsOf(*rows[p].groupId), 1);
    // Removals run after additions, so a group with one group row added and another removed ends
    // up cleared before the last pass.
    for (std::uint32_t p : before)
        if (isGroupRow(p) && !proposed.count(p) && rows[p].groupId)
            SetAll(in, groups.RowsOf(*rows[p].groupId), 0);
    // Then a group row is selected exactly when all its designs are (none counts as all).
    for (std::uint32_t g = 0; g < rows.size(); ++g) {
        if (!rows[g].IsGroup() || !rows[g].groupId)
            continue;
        // With group row 0 and its designs 1 and 2 all selected before, proposing {0, 2} changes
        // no group row in the steps above. Design 1 is missing, so this pass clears row 0 and only
        // row 2 stays selected.
        bool complete = true;
        for (std::uint32_t d : groups.DesignsOf(*rows[g].groupId))
            complete = complete && in[d];
        in[g] = complete ? 1 : 0;
    }
    return Finish(rows, in);
}

FilmstripSelectionResult NotDisplayGroupContentsImpl(const Rows& shown, const Rows& all,
                                                     const std::set<std::uint32_t>& proposed)
{
    // A full-list row is chosen when the first shown row like it is proposed.
    using Key = std::tuple<std::int32_t, bool, std::int32_t>;
    // The last index is part of the key because a group row has the same index as its first
    // design; its presence tells the two apart.
    auto keyOf = [](const Item& item) { return Key{item.index, bool(item.lastIndex), item.lastIndex.value_or(0)}; };
    std::map<Key, std::uint32_t> firstShown;
    for (std::uint32_t s = 0; s < shown.size(); ++s)
        firstShown.emplace(keyOf(shown[s]), s);
    // A full-list row with no shown counterpart, such as a design hidden inside its group, counts
    // as not chosen.
    std::vector<char> chosen(all.size(), 0);
    for (std::uint32_t r = 0; r < all.size(); ++r) {
        const auto it = firstShown.find(keyOf(all[r]));
        chosen[r] = it != firstShown.end() && proposed.count(it->second) ? 1 : 0;
    }

    const GroupIndex groups(all);
    std::vector<char> in(all.size(), 0);
    for (std::uint32_t r = 0; r < all.size(); ++r)
        if (!all[r].IsGroup() && chosen[r])
            in[r] = 1;
    for (std::uint32_t r = 0; r < all.size(); ++r)
        if (all[r].IsGroup() && chosen[r] && all[r].groupId)
            SetAll(in, groups.RowsOf(*all[r].groupId), 1);
    // Clearing comes last, so an unchosen group row overrides designs chosen singly and also
    // another chosen group row with the same id. If the full list is a group row for designs 1 to
    // 2, those designs and design 3, and only the shown group row is proposed, rows 0 to 2 and
    // designs 0 and 1 result.
    for (std::uint32_t r = 0; r < all.size(); ++r)
        if (all[r].IsGroup() && !chosen[r] && all[r].groupId)
            SetAll(in, groups.RowsOf(*all[r].groupId), 0);
    return Finish(all, in);
}

} // namespace

std::vector<std::uint32_t> CreateIndicesWithExcludedGroups(const std::vector<std::uint32_t>& positions,
                                                           const std::function<bool(std::uint32_t)>& excluded,
                                                           std::uint32_t rowCount)
{
    // excludedBefore[k]: excluded rows among 0 .. k-1.
    std::vector<std::uint32_t> excludedBefore(std::size_t(rowCount) + 1, 0);
    for (std::uint32_t k = 0; k < rowCount; ++k)
        excludedBefore[k + 1] = excludedBefore[k] + (excluded(k) ? 1 : 0);
    std::vector<std::uint32_t> out;
    out.reserve(positions.size());
    for (std::uint32_t p : positions) {
        if (p < rowCount && excluded(p))
            continue;
        // With group rows at 0 and 3 among five rows, row 4 becomes design 2. A position at or
        // past the row count is kept and lowered by all the excluded rows.
        out.push_back(p - excludedBefore[std::min(p, rowCount)]);
    }
    return out;
}

FilmstripSelectionResult DetermineSelectedFilmstripItemsAfterSelectionChange(
    const std::vector<IFilmstripDesignReader::Item>& shown, const std::vector<IFilmstripDesignReader::Item>& all,
    const std::set<std::uint32_t>& selectedBefore, const std::set<std::uint32_t>& proposed, bool displayGroupContents)
{
    if (displayGroupContents)
        return DisplayGroupContentsImpl(shown, selectedBefore, proposed);
    return NotDisplayGroupContentsImpl(shown, all, proposed);
}

} // namespace QorSoftware::EmbroideryEditing
