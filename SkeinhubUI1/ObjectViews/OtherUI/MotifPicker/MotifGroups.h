#pragma once
// The motif picker's groups: categories fall into a group by their id, in ranges of 500
// ids from each group's base id. "My Motifs" is shown only while some category lies in
// its range, and is the only group when the user's motifs are managed.
#include <string>
#include <vector>

struct MotifGroup {
    int baseId = 0;
    std::string title; // shown as it stands
    friend bool operator==(const MotifGroup&, const MotifGroup&) = default;
};

inline constexpr int kMotifGroupRangeLength = 500;
inline constexpr int kMyMotifsGroupBase = 5000;
inline constexpr const char* kMyMotifsGroupName = "My Motifs";

// The four groups in pop-up order.
const std::vector<MotifGroup>& MotifGroupTable();
bool MotifGroupHolds(const MotifGroup& group, int categoryId);
// The groups the pop-up lists for the database's category ids.
std::vector<MotifGroup> MotifGroupsToList(bool manageMyMotifs, const std::vector<int>& categoryIds);
// The first group holding the category; 0 for a negative category or when none does.
std::size_t BestMotifGroupIndex(const std::vector<MotifGroup>& groups, int categoryId);
