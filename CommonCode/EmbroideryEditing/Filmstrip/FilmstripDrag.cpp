#include "EmbroideryEditing/Filmstrip/FilmstripDrag.h"

#include <algorithm>
#include <unordered_map>

namespace QorSoftware::EmbroideryEditing {

namespace {

using Info = IFilmstripDragBridge::ItemInfo;

std::string GroupOf(const Info& info) { return info.groupId ? *info.groupId : std::string(); }

optional<std::string> Present(const std::string& id)
{
    if (id.empty())
        return {};
    return id;
}

// ---- dragging ----------------------------------------------------------------------

struct DragEntry {
    uint32_t index = 0;
    bool selected = false;
    std::string group;
};

// The group the dragged designs get; empty when they keep their own.
optional<std::string> GroupForDropped(const std::vector<DragEntry>& items, uint32_t target, size_t selectedCount)
{
    const size_t n = items.size();
    const optional<std::string> preceding = target > 0 ? optional<std::string>(items[target - 1].group) : nullopt;
    const optional<std::string> following = target < n ? optional<std::string>(items[target].group) : nullopt;
    const std::string dropGroup = preceding && following && *preceding == *following ? *preceding : std::string();

    optional<std::string> selectionGroup;
    for (const auto& item : items) {
        if (!item.selected)
            continue;
        if (!selectionGroup)
            selectionGroup = item.group;
        else if (*selectionGroup != item.group) {
            selectionGroup = std::string();
            break;
        }
    }
    const std::string shared = selectionGroup ? *selectionGroup : std::string();
    // Dropped next to a design of their own group, they stay in it.
    if (!shared.empty() && ((preceding && *preceding == shared) || (following && *following == shared)))
        return shared;
    if (!dropGroup.empty())
        return dropGroup;
    // A whole group moves as it is.
    if (!shared.empty()) {
        const size_t members =
            size_t(std::count_if(items.begin(), items.end(), [&](const DragEntry& e) { return e.group == shared; }));
        if (members == selectedCount)
            return {};
    }
    return std::string();
}

// ---- stitch order --------------------------------------------------------------------

constexpr int32_t kNoGroup = -1;

struct StepEntry {
    uint32_t index = 0;
    int32_t group = kNoGroup;
    bool selected = false;
    bool pending = false;
};

struct GroupInfo {
    uint32_t selected = 0;
    uint32_t members = 0;
    uint32_t first = 0;
    uint32_t last = 0;
    // Not wholly selected: its members keep within it and others pass it as a whole.
    bool bounding = false;
};

// The working sequence of the stitch commands. Group first and last positions are kept
// up to date move by move, and the search for the next pending design resumes where the
// last one stopped: every design before it in walking order has been placed already,
// because the moves only carry designs towards the walk's start. Both give what a fresh
// walk and a fresh table per move would.
class StitchMove {
public:
    StitchMove(std::vector<StepEntry> entries, size_t groupCount)
        : m_seq(std::move(entries)), m_groups(groupCount), m_moves(groupCount + 1, 0)
    {
        for (uint32_t p = 0; p < m_seq.size(); ++p) {
            const StepEntry& e = m_seq[p];
            if (e.group == kNoGroup)
                continue;
            GroupInfo& g = m_groups[size_t(e.group)];
            if (g.members == 0)
                g.first = p;
            g.last = p;
            ++g.members;
            g.selected += e.selected ? 1 : 0;
        }
        for (auto& g : m_groups) {
            g.bounding = g.selected != g.members;
            m_boundingCount += g.bounding ? 1 : 0;
        }
        m_anyBounding = m_boundingCount != 0;
    }

    // Places the next pending design nearest the walk's start.
    void PlaceNext(int direction, int64_t (*step)(uint32_t position, uint32_t count))
    {
        const uint32_t m = uint32_t(m_seq.size());
        if (direction > 0) {
            for (; m_cursor < m; ++m_cursor)
                if (m_seq[m_cursor].pending) {
                    Move(m_cursor, step(m_cursor, m));
                    ++m_cursor;
                    return;
                }
        } else {
            if (!m_cursorSet) {
                m_cursor = m;
                m_cursorSet = true;
            }
            for (; m_cursor > 0; --m_cursor)
                if (m_seq[m_cursor - 1].pending) {
                    Move(m_cursor - 1, step(m_cursor - 1, m));
                    --m_cursor;
                    return;
                }
        }
    }

    const std::vector<StepEntry>& Sequence() const { return m_seq; }

private:
    void Move(uint32_t p, int64_t k)
    {
        const int64_t m = int64_t(m_seq.size());
        StepEntry& entry = m_seq[p];
        entry.pending = false;
        const int32_t own = entry.group;
        const bool ownBounds = own != kNoGroup && m_groups[size_t(own)].bounding;
        int64_t lower = ownBounds ? m_groups[size_t(own)].first : 0;
        int64_t upper = ownBounds ? m_groups[size_t(own)].last : m - 1;
        int& moves = m_moves[ownBounds ? size_t(own) : m_groups.size()];
        // Designs sent to one end stack up in their former order.
        if (k > 0)
            upper -= moves;
        else
            lower += moves;
        ++moves;
        int64_t target = int64_t(p) + k;
        if (target < lower)
            target = lower;
        else if (target > upper)
            target = upper;
        target = std::clamp<int64_t>(target, 0, m - 1);
        if (m_anyBounding) {
            const int32_t there = m_seq[size_t(target)].group;
            if (there != kNoGroup && there != own && m_groups[size_t(there)].bounding)
                target = k > 0 ? m_groups[size_t(there)].last : m_groups[size_t(there)].first;
        }
        const size_t t = size_t(target);
        if (k > 0 ? t <= p : t >= p)
            return;
        // A block move rather than std::rotate, which walks cycles through the whole
        // stretch.
        const StepEntry moving = m_seq[p];
        if (t > p)
            std::copy(m_seq.begin() + ptrdiff_t(p) + 1, m_seq.begin() + ptrdiff_t(t) + 1, m_seq.begin() + ptrdiff_t(p));
        else
            std::copy_backward(m_seq.begin() + ptrdiff_t(t), m_seq.begin() + ptrdiff_t(p),
                               m_seq.begin() + ptrdiff_t(p) + 1);
        m_seq[t] = moving;
        if (m_anyBounding)
            UpdateGroupBounds(p, t, ownBounds ? own : kNoGroup);
    }

    // The design at p went to t and the designs between moved one place towards p. A
    // group the design passed moved its ends with them; its own group's ends are looked
    // for again within the stretch, which lies inside that group.
    void UpdateGroupBounds(size_t p, size_t t, int32_t own)
    {
        const bool later = t > p;
        // Where the designs that moved stand now.
        const size_t lo = later ? p : t + 1, hi = later ? t - 1 : p;
        if (hi + 1 - lo < m_boundingCount) {
            // Each end at its old place is moved once: walking against the shift, an end
            // just moved never matches a later design's old place.
            const auto follow = [&](size_t now) {
                const int32_t g = m_seq[now].group;
                if (g == kNoGroup || g == own || !m_groups[size_t(g)].bounding)
                    return;
                GroupInfo& info = m_groups[size_t(g)];
                const size_t before = later ? now + 1 : now - 1;
                if (info.first == before)
                    info.first = uint32_t(now);
                if (info.last == before)
                    info.last = uint32_t(now);
            };
            if (later)
                for (size_t i = lo; i <= hi; ++i)
                    follow(i);
            else
                for (size_t i = hi + 1; i-- > lo;)
                    follow(i);
        } else {
            const size_t oldLo = later ? p + 1 : t, oldHi = later ? t : p - 1;
            for (size_t g = 0; g < m_groups.size(); ++g) {
                GroupInfo& info = m_groups[g];
                if (!info.bounding || int32_t(g) == own)
                    continue;
                for (uint32_t* end : {&info.first, &info.last})
                    if (*end >= oldLo && *end <= oldHi)
                        *end = later ? *end - 1 : *end + 1;
            }
        }
        if (own == kNoGroup)
            return;
        GroupInfo& info = m_groups[size_t(own)];
        const size_t from = std::min(p, t), to = std::max(p, t);
        if (info.first >= from && info.first <= to)
            for (size_t i = from; i <= to; ++i)
                if (m_seq[i].group == own) {
                    info.first = uint32_t(i);
                    break;
                }
        if (info.last >= from && info.last <= to)
            for (size_t i = to + 1; i-- > from;)
                if (m_seq[i].group == own) {
                    info.last = uint32_t(i);
                    break;
                }
    }

    std::vector<StepEntry> m_seq;
    std::vector<GroupInfo> m_groups;
    // Per group, then one for designs bounded by the whole list.
    std::vector<int> m_moves;
    size_t m_boundingCount = 0;
    bool m_anyBounding = false;
    uint32_t m_cursor = 0;
    bool m_cursorSet = false;
};

DragResult ApplyFilmstripStitchMove(IFilmstripDragBridge& bridge, int direction,
                                    int64_t (*step)(uint32_t position, uint32_t count))
{
    const uint32_t m = bridge.GetItemCount();
    if (m == 0)
        return {};
    std::unordered_map<std::string, int32_t> ids;
    std::vector<std::string> names;
    std::vector<StepEntry> entries;
    entries.reserve(m);
    uint32_t selected = 0;
    for (uint32_t i = 0; i < m; ++i) {
        const Info info = bridge.GetItemInfoByIndex(i);
        const std::string group = GroupOf(info);
        int32_t id = kNoGroup;
        if (!group.empty()) {
            const auto [it, added] = ids.emplace(group, int32_t(names.size()));
            if (added)
                names.push_back(group);
            id = it->second;
        }
        entries.push_back({i, id, info.selected, info.selected});
        selected += info.selected ? 1 : 0;
    }
    if (selected == 0 || selected >= m)
        return {};
    StitchMove work(std::move(entries), names.size());
    for (uint32_t i = 0; i < selected; ++i)
        work.PlaceNext(direction, step);
    std::vector<DragResultItem> result;
    result.reserve(m);
    for (const StepEntry& e : work.Sequence())
        result.push_back({e.index, e.selected, e.group == kNoGroup ? optional<std::string>() : names[size_t(e.group)]});
    return result;
}

} // namespace

DragResult ApplyFilmstripDragAlgorithm(IFilmstripDragBridge& bridge, uint32_t target)
{
    const uint32_t n = bridge.GetItemCount();
    if (n == 0 || int32_t(target) < 0 || target > n)
        return {};
    std::vector<DragEntry> items;
    items.reserve(n);
    size_t selectedCount = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Info info = bridge.GetItemInfoByIndex(i);
        items.push_back({i, info.selected, GroupOf(info)});
        selectedCount += info.selected ? 1 : 0;
    }
    if (selectedCount == 0)
        return {};
    const optional<std::string> dropped = GroupForDropped(items, target, selectedCount);

    // The unselected designs in order with the selected ones, in their order, in front
    // of the design at target.
    std::vector<DragEntry> moved;
    moved.reserve(selectedCount);
    for (const auto& item : items)
        if (item.selected) {
            moved.push_back(item);
            if (dropped)
                moved.back().group = *dropped;
        }
    std::vector<DragEntry> order;
    order.reserve(n);
    for (uint32_t i = 0; i <= n; ++i) {
        if (i == target)
            order.insert(order.end(), moved.begin(), moved.end());
        if (i < n && !items[i].selected)
            order.push_back(items[i]);
    }

    bool changed = false;
    for (uint32_t i = 0; i < n && !changed; ++i)
        changed = order[i].index != i || order[i].group != items[i].group;
    if (!changed)
        return {};
    std::vector<DragResultItem> result;
    result.reserve(n);
    for (const auto& e : order)
        result.push_back({e.index, e.selected, Present(e.group)});
    return result;
}

DragResult ApplyFilmstripStitchFirst(IFilmstripDragBridge& bridge)
{
    return ApplyFilmstripStitchMove(bridge, 1, [](uint32_t p, uint32_t) { return -int64_t(p); });
}

DragResult ApplyFilmstripStitchEarlier(IFilmstripDragBridge& bridge)
{
    return ApplyFilmstripStitchMove(bridge, 1, [](uint32_t, uint32_t) { return int64_t(-1); });
}

DragResult ApplyFilmstripStitchLater(IFilmstripDragBridge& bridge)
{
    return ApplyFilmstripStitchMove(bridge, -1, [](uint32_t, uint32_t) { return int64_t(1); });
}

DragResult ApplyFilmstripStitchLast(IFilmstripDragBridge& bridge)
{
    return ApplyFilmstripStitchMove(bridge, -1, [](uint32_t, uint32_t m) { return int64_t(m); });
}

} // namespace QorSoftware::EmbroideryEditing
