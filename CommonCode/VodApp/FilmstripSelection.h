#pragma once
// The film strip's rows, one per ungrouped object and one per group, and the change of
// its row selection carried over to the object list.
#include "VodApp/VodList.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::VodApp::Selection {

struct FilmstripItem {
    QorSoftware::optional<uint32_t> objectIndex; // a row of one object
    QorSoftware::optional<std::string> groupName; // a row of a group
    bool selected = false;

    // Object rows by index, then group rows by name, then rows of neither kind.
    static bool LessIgnoreSelected(const FilmstripItem& a, const FilmstripItem& b);
    // The same, then unselected before selected.
    static bool LessUseSelected(const FilmstripItem& a, const FilmstripItem& b);
};

// Rows in any order. Notifies SelectionChanged and answers true when the set of
// selected entries changed.
bool ChangeSelectionAfterFilmstripChange(CVodList& list, const std::vector<FilmstripItem>& before,
                                         const std::vector<FilmstripItem>& after);

} // namespace QorSoftware::VodApp::Selection
