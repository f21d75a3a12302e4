#pragma once
// The card variations of a project-in-the-hoop style: its card types and, for one card
// type, its orientations, each in their fixed display order, and the record of the
// chosen variation, which generation, the instructions and the picture use.
#include "EmbroideryEditing/ProjectInTheHoop/ProjectInTheHoop.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorPithCards {

using Style = QorSoftware::EmbroideryEditing::ProjectInTheHoop::Style;
using SortKey = std::pair<int, std::string>;

// The rank of texts no table names.
constexpr int kUnrankedVariation = 1000;

// Only styles of the category "Card" show the card page.
bool IsCardStyle(const Style& style);
// The number of the first pair whose text equals text byte for byte; 1000 when none.
int LookupOrDefault(const std::string& text, const std::vector<std::pair<int, std::string>>& table);
// Card types: "Folding Card" and "Folding", then "Postcard", then the rest by bytes.
SortKey Variation1SortKey(const std::string& text);
// Orientations: "Portrait", "Square", "Landscape", then the rest by bytes.
SortKey Variation2SortKey(const std::string& text);
// The choice when the list still offers it, else the list's first entry, else nothing.
std::optional<std::string> KeepOrReplaceIfNil(const std::optional<std::string>& choice,
                                              const std::vector<std::string>& offered);

// The distinct card types of the style's sub-styles, in display order.
std::vector<std::string> CardTypesOf(const Style& style);
// The distinct orientations of the sub-styles of that card type, in display order.
std::vector<std::string> CardOrientationsOf(const Style& style, const std::string& cardType);
// The first sub-style of both texts, else the style itself (also when a text is empty).
Style StyleAfterSubStyles(const Style& style, const std::string& cardType, const std::string& orientation);

} // namespace QorPithCards
