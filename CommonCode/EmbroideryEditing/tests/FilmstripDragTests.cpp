#include "EmbroideryEditing/Filmstrip/FilmstripDrag.h"

#include <gtest/gtest.h>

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
        ++reads;
        return items.at(index);
    }
    std::string Show(const DragResult& result) const
    {
        if (!result)
            return "none";
        std::string out;
        for (const auto& item : *result) {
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
    EXPECT_EQ(bridge.reads, 3);
}

namespace {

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
    return {};
}

class FilmstripStepCase : public ::testing::TestWithParam<StepCase> {};

} // namespace

TEST_P(FilmstripStepCase, NewOrder)
{
    FakeBridge bridge(GetParam().designs);
    EXPECT_EQ(bridge.Show(RunStep(GetParam().step, bridge)), GetParam().expected);
}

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
        uint32_t GetItemCount() override { return 2; }
        ItemInfo GetItemInfoByIndex(uint32_t) override { throw std::out_of_range("gone"); }
    } bridge;
    EXPECT_THROW(ApplyFilmstripDragAlgorithm(bridge, 0), std::out_of_range);
    EXPECT_THROW(ApplyFilmstripStitchLast(bridge), std::out_of_range);
}
