/*
 * Reveals chosen list entries by relaxing the list's filters, and computes which colour to step to
 * when a single one is shown. The Ensure functions turn their input into entry positions with
 * colour indexes, and LoosenAndInstall merges these into a copy of the filters and installs it.
 * Colour indexes are counted by walking from the start of the list, so they hold only until its
 * entries change. The two Draw functions change nothing; applying the index is left to their
 * caller.
 */
#include "VodApp/VodListVisibility.h"

#include "VodApp/VodListFilters.h"

#include <algorithm>

namespace QorSoftware::VodApp {

namespace {

struct EntryToShow {
    uint32_t index;
    uint32_t colourIndex;
    const MyObject* object; // null keeps the categories
};

// Colour index of every entry, as the forward walk counts it.
std::vector<uint32_t> ColourIndexesOfEntries(const VodItems& items)
{
    std::vector<uint32_t> colours(items.size());
    // The count starts at kNoColourIndex and relies on the first increment wrapping it to 0. With
    // colour changes at entries 1 and 3 of five, the result is none, 0, 0, 1, 1: a colour change
    // already carries its new index.
    uint32_t c = kNoColourIndex;
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsColourChange(items[i]))
            ++c;
        colours[i] = c;
    }
    return colours;
}

// Both ends are included and the range only grows. Adding index 9 to 3..5 gives 3..9, so entries 6
// to 8 pass the index test too.
void WidenFilterRange(Filters& f, int32_t index)
{
    f.firstIndex = std::min(f.firstIndex, index);
    f.lastIndex = std::max(f.lastIndex, index);
}

void LoosenAndInstall(CVodList& list, const std::vector<EntryToShow>& show)
{
    // Works on a copy so that the list gets one finished change. Even with nothing to show, this
    // drops stale hidden colours, widens the range and calls SetFilters.
    Filters f = list.GetFilters();
    const uint32_t colourCount = list.ColourObCount();
    f.hiddenColours.erase(std::remove_if(f.hiddenColours.begin(), f.hiddenColours.end(),
                                         [colourCount](uint32_t c) { return c >= colourCount; }),
                          f.hiddenColours.end());
    // What is shown now stays shown when indexes shift.
    for (size_t i = 0; i < list.items.size(); ++i)
        if (!(list.items[i].flags & HiddenBit))
            WidenFilterRange(f, int32_t(i));
    std::vector<uint32_t> shownColours;
    shownColours.reserve(show.size());
    for (const EntryToShow& entry : show) {
        shownColours.push_back(entry.colourIndex);
        WidenFilterRange(f, int32_t(entry.index));
        // Grouped entries stay hidden while the filters hide groups.
        if (entry.object)
            f.hiddenCategories &= ~(ShapeListObjects::GetCategory(*entry.object, true) & ~HideGroupedBit);
    }
    // Sorted for the binary_search below; repeated colours do no harm.
    std::sort(shownColours.begin(), shownColours.end());
    f.hiddenColours.erase(std::remove_if(f.hiddenColours.begin(), f.hiddenColours.end(),
                                         [&shownColours](uint32_t c) {
                                             return std::binary_search(shownColours.begin(), shownColours.end(), c);
                                         }),
                          f.hiddenColours.end());
    list.SetFilters(f);
}

} // namespace

void EnsureSomeItemsAreVisible(CVodList& list, const std::vector<VodItems::iterator>& entries)
{
    const std::vector<uint32_t> colours = ColourIndexesOfEntries(list.items);
    std::vector<EntryToShow> show;
    show.reserve(entries.size());
    for (const VodItems::iterator& it : entries) {
        if (it == list.items.end())
            continue;
        const size_t i = size_t(it - list.items.begin());
        show.push_back({uint32_t(i), colours[i], it->object.get()});
    }
    LoosenAndInstall(list, show);
}

// Matches by object address, so order and repeats don't matter, and a null matches nothing because
// entries without an object are passed over. If nothing matches, the common loosening still runs.
void EnsureSomeItemsAreVisible(CVodList& list, const std::vector<std::shared_ptr<const MyObject>>& objects)
{
    std::vector<const MyObject*> sorted;
    sorted.reserve(objects.size());
    for (const auto& object : objects)
        sorted.push_back(object.get());
    std::sort(sorted.begin(), sorted.end());
    std::vector<VodItems::iterator> entries;
    for (auto it = list.items.begin(); it != list.items.end(); ++it)
        if (it->object && std::binary_search(sorted.begin(), sorted.end(), static_cast<const MyObject*>(it->object.get())))
            entries.push_back(it);
    EnsureSomeItemsAreVisible(list, entries);
}

void EnsureSomeIndexesAreVisible(CVodList& list, const std::vector<uint32_t>& indexes)
{
    const std::vector<uint32_t> colours = ColourIndexesOfEntries(list.items);
    std::vector<EntryToShow> show;
    show.reserve(indexes.size());
    for (uint32_t k : indexes) {
        if (k >= list.items.size())
            continue;
        // An entry before the first colour change counts as colour 0 here.
        const uint32_t colour = colours[k] == kNoColourIndex ? 0u : colours[k];
        show.push_back({k, colour, list.items[k].object.get()});
    }
    LoosenAndInstall(list, show);
}

void EnsureSelectedAreVisible(CVodList& list)
{
    std::vector<VodItems::iterator> entries;
    for (auto it = list.items.begin(); it != list.items.end(); ++it)
        if (it->flags & SelectedBit)
            entries.push_back(it);
    if (!entries.empty())
        EnsureSomeItemsAreVisible(list, entries);
}

void EnsureAllItemsAreVisible(CVodList& list)
{
    std::vector<VodItems::iterator> entries;
    entries.reserve(list.items.size());
    for (auto it = list.items.begin(); it != list.items.end(); ++it)
        entries.push_back(it);
    if (!entries.empty())
        EnsureSomeItemsAreVisible(list, entries);
}

void EnsureFirstLastNonHiddenAreVisible(CVodList& list)
{
    const auto shown = [](const VodListObj& e) { return !(e.flags & HiddenBit); };
    const auto first = std::find_if(list.items.begin(), list.items.end(), shown);
    if (first == list.items.end())
        return;
    // base() points one past the element found, hence the - 1. This search can't fail, because
    // first was found.
    const auto last = std::find_if(list.items.rbegin(), list.items.rend(), shown).base() - 1;
    std::vector<VodItems::iterator> entries{first};
    if (last != first)
        entries.push_back(last);
    EnsureSomeItemsAreVisible(list, entries);
}

bool IsVisibleByFilters(const CVodList& list, uint32_t index)
{
    if (index >= list.items.size())
        return false;
    // Counts up to and including the entry, so a colour change is tested with the colour it
    // starts. The walk is linear in index, which adds up when called for a whole list.
    uint32_t colour = kNoColourIndex;
    for (uint32_t i = 0; i <= index; ++i)
        if (IsColourChange(list.items[i]))
            ++colour;
    const Filters& f = list.GetFilters();
    return PassesIndexCategoryColour(f, HiddenColourSet(f.hiddenColours), index, list.items[index], colour);
}

namespace {

// The number of shown colours among 0..n-1 (capped at 2) and the first shown one.
std::pair<uint32_t, uint32_t> ShownColours(const Filters& filters, uint32_t n)
{
    const HiddenColourSet hidden(filters.hiddenColours);
    uint32_t shown = 0, first = 0;
    // Stops at the second shown colour, as the callers only need to know whether there is exactly
    // one. Of four colours, hiding 0, 1 and 3 gives {1, 2}; hiding 0 and 2 gives {2, 1}.
    for (uint32_t c = 0; c < n && shown < 2; ++c)
        if (!hidden.Contains(c)) {
            if (shown == 0)
                first = c;
            ++shown;
        }
    return {shown, first};
}

} // namespace

// With no colour or several shown, stepping starts at 0. Of three colours, showing only 1 gives 2,
// and showing only 2 gives no value.
QorSoftware::optional<uint32_t> DrawNextColourIndex(const Filters& filters, uint32_t colourCount)
{
    if (colourCount == 0)
        return {};
    const auto [shown, c] = ShownColours(filters, colourCount);
    if (shown != 1)
        return 0u;
    if (c + 1 < colourCount)
        return c + 1;
    return {};
}

// The mirror of DrawNextColourIndex: with no colour or several shown it starts at the last one. Of
// three colours, showing only 1 gives 0, and showing only 0 gives no value.
QorSoftware::optional<uint32_t> DrawPreviousColourIndex(const Filters& filters, uint32_t colourCount)
{
    if (colourCount == 0)
        return {};
    const auto [shown, c] = ShownColours(filters, colourCount);
    if (shown != 1)
        return colourCount - 1;
    if (c > 0)
        return c - 1;
    return {};
}

} // namespace QorSoftware::VodApp
