/*
 * Runs the filmstrip's drag reorder and its four stitch order commands on designs written as short
 * strings. The fake bridge parses such a string into items, an algorithm reads them and returns a
 * new order, and Show writes that order in the same notation, so expected results are plain text.
 * Worked examples fix the rules, and a random test compares the stitch commands with a slow
 * reference built on the same bridge.
 */
#include "EmbroideryEditing/Filmstrip/FilmstripDrag.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Designs written "A B:g* C": a name, an optional group after the colon, * when selected.
class FakeBridge : public IFilmstripDragBridge {
public:
    explicit FakeBridge(const std::string& designs)
    {
        std::istringstream in(designs);
        std::string word;
        while (in >> word) {
            ItemInfo info;
            // The star comes last in a word, so it goes first: "B:g*" becomes "B:g" and selected,
            // then name B and group g. Taken the other way round, the group would be "g*".
            if (word.back() == '*') {
                info.selected = true;
                word.pop_back();
            }
            if (const auto colon = word.find(':'); colon != std::string::npos) {
                info.groupId = word.substr(colon + 1);
                word.resize(colon);
            } else if (names.size() % 2) {
                // Ungrouped designs alternate between an absent and an empty id.
                info.groupId = std::string();
            }
            names.push_back(word);
            items.push_back(info);
        }
    }
    uint32_t GetItemCount() override { return uint32_t(items.size()); }
    ItemInfo GetItemInfoByIndex(uint32_t index) override
    {
        // Counted so that a test can check how often an algorithm comes back to the bridge.
        ++reads;
        return items.at(index);
    }
    // Looks names up by the index each result item carries, so the text shows the new order, while
    // group and selection come from the result itself. An absent result reads "none", which
    // differs from the empty text of an empty list.
    std::string Show(const DragResult& result) const
    {
        if (!result)
            return "none";
        std::string out;
        for (const auto& item : *result) {
            // An ungrouped design must come back without an id, even when the bridge gave it an
            // empty one.
            EXPECT_FALSE(item.groupId && item.groupId->empty());
            out += (out.empty() ? "" : " ") + names.at(item.index) + (item.groupId ? ":" + *item.groupId : "") +
                   (item.selected ? "*" : "");
        }
        return out;
    }
    std::vector<std::string> names;
    std::vector<ItemInfo> items;
    int reads = 0;
};

struct DragCase {
    const char* designs;
    // A gap in the old order, counted with the dragged designs still in place. In "A:g* B:h* C:k
    // D:k" target 3 lies between C and D, although only C is left in front of it once A and B are
    // taken out.
    uint32_t target;
    const char* expected;
};

class FilmstripDragCase : public ::testing::TestWithParam<DragCase> {};

} // namespace

TEST_P(FilmstripDragCase, NewOrderAndGroups)
{
    FakeBridge bridge(GetParam().designs);
    EXPECT_EQ(bridge.Show(ApplyFilmstripDragAlgorithm(bridge, GetParam().target)), GetParam().expected);
}

// The targets 0xFFFFFFFF and 0x80000000 would turn negative in a signed 32-bit integer, so they
// catch a range check made after such a conversion.
INSTANTIATE_TEST_SUITE_P(
    Examples, FilmstripDragCase,
    ::testing::Values(DragCase{"A B* C D* E", 5, "A C E B* D*"},
                      // Right behind itself: nothing changes.
                      DragCase{"A* B C", 1, "none"}, DragCase{"A* B C", 0, "none"},
                      // Between two members of g: C joins it.
                      DragCase{"A:g B:g C* D", 1, "A:g C:g* B:g D"},
                      // Next to no member of g, not all of g selected: A leaves it.
                      DragCase{"A:g* B:g C D", 4, "B:g C D A*"},
                      // The whole of g moves as it is.
                      DragCase{"A:g* B:g* C D", 4, "C D A:g* B:g*"},
                      // Dropped next to a member of its own group, it stays in it.
                      DragCase{"A:g B:g C:g* D", 0, "C:g* A:g B:g D"},
                      // Between two ungrouped designs: out of its group.
                      DragCase{"A B:g* C:g D E", 4, "A C:g D B* E"},
                      // A selection from two groups dropped inside a third joins it.
                      DragCase{"A:g* B:h* C:k D:k", 3, "C:k A:k* B:k* D:k"},
                      // Bad positions and no selection.
                      DragCase{"A B* C", 4, "none"}, DragCase{"A B* C", 0xFFFFFFFFu, "none"},
                      DragCase{"A B* C", 0x80000000u, "none"}, DragCase{"A B C", 1, "none"},
                      DragCase{"", 0, "none"}));

TEST(FilmstripDrag, DropAtTheCountAppends)
{
    FakeBridge bridge("A* B C");
    EXPECT_EQ(bridge.Show(ApplyFilmstripDragAlgorithm(bridge, 3)), "B C A*");
    // Three reads for three designs leave no room for a second pass over the bridge.
    EXPECT_EQ(bridge.reads, 3);
}

namespace {

// The random test prints a step as its number, from 0 for First to 3 for Last.
enum class Step { First, Earlier, Later, Last };

struct StepCase {
    Step step;
    const char* designs;
    const char* expected;
};

DragResult RunStep(Step step, IFilmstripDragBridge& bridge)
{
    switch (step) {
    case Step::First:
        return ApplyFilmstripStitchFirst(bridge);
    case Step::Earlier:
        return ApplyFilmstripStitchEarlier(bridge);
    case Step::Later:
        return ApplyFilmstripStitchLater(bridge);
    case Step::Last:
        return ApplyFilmstripStitchLast(bridge);
    }
    // Every enumerator returns above, so this is only for a value outside the enumeration.
    return {};
}

class FilmstripStepCase : public ::testing::TestWithParam<StepCase> {};

} // namespace

TEST_P(FilmstripStepCase, NewOrder)
{
    FakeBridge bridge(GetParam().designs);
    EXPECT_EQ(bridge.Show(RunStep(GetParam().step, bridge)), GetParam().expected);
}

// Several selected designs move one after another. In "A* B C* D" with Later, C passes D first,
// then A passes B, which gives "B A* D C*".
INSTANTIATE_TEST_SUITE_P(
    Examples, FilmstripStepCase,
    ::testing::Values(StepCase{Step::First, "A B* C D*", "B* D* A C"},
                      // A stays first and B cannot pass it: the old order still comes back.
                      StepCase{Step::Earlier, "A* B* C", "A* B* C"},
                      StepCase{Step::Last, "A* B* C*", "none"}, StepCase{Step::Last, "A B C", "none"},
                      StepCase{Step::First, "", "none"},
                      // C passes the group b as a whole.
                      StepCase{Step::Later, "A C* B1:b B2:b D", "A B1:b B2:b C* D"},
                      StepCase{Step::Earlier, "A B1:b C* B2:b", "A C* B1:b B2:b"},
                      // B2 stays inside b.
                      StepCase{Step::Earlier, "A B1:b B2:b*", "A B2:b* B1:b"},
                      StepCase{Step::Later, "B1:b* B2:b C", "B2:b B1:b* C"},
                      StepCase{Step::Last, "A* B C* D", "B D A* C*"},
                      StepCase{Step::Later, "A* B C* D", "B A* D C*"},
                      StepCase{Step::Earlier, "A B* C D*", "B* A D* C"},
                      // A wholly selected group moves as designs, passing the other group.
                      StepCase{Step::Last, "A:a* B:a* C:c D:c E", "C:c D:c E A:a* B:a*"},
                      StepCase{Step::First, "A B:b C:b D:d* E:d*", "D:d* E:d* A B:b C:b"},
                      // Members sent to their group's end stack up in their order.
                      StepCase{Step::Last, "X G1:g* G2:g* G3:g Y", "X G3:g G1:g* G2:g* Y"}));

TEST(FilmstripDrag, BridgeErrorsPassThrough)
{
    struct Throwing : IFilmstripDragBridge {
        // Two designs and target 0 make sure that no early return for an empty list or a bad
        // position comes before the throwing read.
        uint32_t GetItemCount() override { return 2; }
        ItemInfo GetItemInfoByIndex(uint32_t) override { throw std::out_of_range("gone"); }
    } bridge;
    EXPECT_THROW(ApplyFilmstripDragAlgorithm(bridge, 0), std::out_of_range);
    EXPECT_THROW(ApplyFilmstripStitchLast(bridge), std::out_of_range);
}

namespace {

// The stitch commands as written: a fresh group table for every move and every pass
// walking from the start. The algorithms keep both up to date instead.
DragResult ReferenceStitchMove(IFilmstripDragBridge& bridge, int direction, Step step)
{
    struct Local {
        uint32_t index;
        bool selected;
        std::string group;
        // Starts as a copy of selected and is cleared once the design has had its turn, so a
        // design that lands further along the scan isn't moved twice.
        bool pending;
    };
    struct GroupInfo {
        // Positions in the current sequence. If a group is split, first to last also spans the
        // designs in between.
        int selected = 0, members = 0, first = -1, last = -1;
    };
    const uint32_t m = bridge.GetItemCount();
    if (m == 0)
        return {};
    std::vector<Local> seq;
    uint32_t s = 0;
    for (uint32_t i = 0; i < m; ++i) {
        const auto info = bridge.GetItemInfoByIndex(i);
        seq.push_back({i, info.selected, info.groupId.value_or(""), info.selected});
        s += info.selected;
    }
    // With nothing or everything selected no order can change, so the result is absent.
    if (s == 0 || s >= m)
        return {};
    // How many designs have been placed so far, per partly selected group, with one shared count
    // for those free to move through the whole list.
    std::map<std::string, int> moves;
    // Moves the design at p by k places, negative towards the front. False means there was nothing
    // to do at p and the scan goes on.
    const auto moveItem = [&](int p, int64_t k) {
        if (p >= int(m) || !seq[size_t(p)].pending)
            return false;
        seq[size_t(p)].pending = false;
        std::map<std::string, GroupInfo> table;
        for (int i = 0; i < int(m); ++i) {
            const auto& e = seq[size_t(i)];
            if (e.group.empty())
                continue;
            auto& g = table[e.group];
            g.members++;
            g.selected += e.selected;
            if (g.first < 0)
                g.first = i;
            g.last = i;
        }
        // A wholly selected group leaves the table, so its members are neither held within it nor
        // kept from passing other groups.
        for (auto it = table.begin(); it != table.end();)
            it = it->second.selected == it->second.members ? table.erase(it) : std::next(it);
        const std::string own = seq[size_t(p)].group;
        const bool inTable = table.count(own) != 0;
        int64_t lower = inTable ? table[own].first : 0, upper = inTable ? table[own].last : int64_t(m) - 1;
        // Each placed design takes one place off the end. In "X G1:g* G2:g* G3:g Y" with Last, G2
        // goes to position 3, then G1 only to 2, so they keep their order.
        int& done = moves[inTable ? own : std::string()];
        // A k of 0 counts as a move to the front: First gives it for position 0, and that design
        // must still take up its place.
        if (k > 0)
            upper -= done;
        else
            lower += done;
        ++done;
        int64_t target = p + k;
        if (target < lower)
            target = lower;
        else if (target > upper)
            target = upper;
        const std::string there = seq[size_t(target)].group;
        // Landing on a member of another group carries the design to that group's far end. In "A
        // C* B1:b B2:b D" with Later, target 2 is B1, so C goes to 3, behind B2.
        if (!table.empty() && there != own && table.count(there))
            target = k > 0 ? table[there].last : table[there].first;
        const Local moving = seq[size_t(p)];
        if (k > 0 && target > p) {
            seq.erase(seq.begin() + p);
            seq.insert(seq.begin() + target, moving);
        } else if (k <= 0 && target < p) {
            seq.erase(seq.begin() + p);
            seq.insert(seq.begin() + target, moving);
        }
        return true;
    };
    // A pass settles one pending design, so s passes settle them all.
    for (uint32_t pass = 0; pass < s; ++pass)
        for (int i = 0; i < int(m); ++i) {
            // Moves to the front scan from the front and moves to the back from the back.
            // Otherwise First would turn "A B* C D*" into D, B, A, C.
            const int p = direction > 0 ? i : int(m) - 1 - i;
            const int64_t k = step == Step::First ? -int64_t(p) : step == Step::Earlier ? -1 : step == Step::Later ? 1 : int64_t(m);
            if (moveItem(p, k))
                break;
        }
    std::vector<DragResultItem> result;
    for (const auto& e : seq)
        result.push_back({e.index, e.selected, e.group.empty() ? optional<std::string>() : e.group});
    return result;
}

} // namespace

TEST(FilmstripDrag, StitchCommandsMatchTheMoveByMoveReference)
{
    // The standard fixes the output of mt19937 for a seed, and plain remainders avoid the
    // library's own distributions, so a failing round comes back on each run.
    std::mt19937 random(20261228);
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + int(random() % 24);
        std::string designs;
        int group = 0;
        for (int i = 0; i < n;) {
            // Runs of ungrouped designs and of group members; now and then a group
            // comes back further on.
            const int run = 1 + int(random() % 4);
            const bool grouped = random() % 2;
            // One run in five reuses an earlier number, which can split a group into separate
            // runs.
            const int id = random() % 5 == 0 && group > 0 ? int(random() % unsigned(group)) : group++;
            for (int j = 0; j < run && i < n; ++j, ++i) {
                designs += "D" + std::to_string(i);
                if (grouped)
                    designs += ":g" + std::to_string(id);
                if (random() % 3 == 0)
                    designs += "*";
                designs += " ";
            }
        }
        for (const Step step : {Step::First, Step::Earlier, Step::Later, Step::Last}) {
            FakeBridge bridge(designs);
            const int direction = step == Step::First || step == Step::Earlier ? 1 : -1;
            ASSERT_EQ(bridge.Show(RunStep(step, bridge)), bridge.Show(ReferenceStitchMove(bridge, direction, step)))
                << designs << " step " << int(step);
        }
    }
}
