/*
 * Turns the sub-styles of a style into the ordered choices of the card page and resolves a pair of
 * choices back to a style. Ordering works through a key of rank and text, so texts named in a rank
 * table come first and the others follow by bytes at rank 1000. Callers take the card types first,
 * then the orientations of one type, then the style for both.
 */
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/PithCardVariations.h"

#include <algorithm>

namespace QorPithCards {

namespace {

const std::vector<std::pair<int, std::string>>& CardTypeRanks()
{
    // Two texts share rank 0, so the text decides between them: "Folding" sorts before "Folding
    // Card", and "Postcard" follows with rank 1.
    static const std::vector<std::pair<int, std::string>> ranks = {{0, "Folding Card"}, {0, "Folding"}, {1, "Postcard"}};
    return ranks;
}

const std::vector<std::pair<int, std::string>>& OrientationRanks()
{
    static const std::vector<std::pair<int, std::string>> ranks = {{0, "Portrait"}, {1, "Square"}, {2, "Landscape"}};
    return ranks;
}

// Sorted by key with repeats dropped; the text is part of the key, so equal texts meet.
std::vector<std::string> Ordered(std::vector<std::string> texts, SortKey (*key)(const std::string&))
{
    std::sort(texts.begin(), texts.end(),
              [key](const std::string& a, const std::string& b) { return key(a) < key(b); });
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

} // namespace

bool IsCardStyle(const Style& style)
{
    return style.categoryId == "Card";
}

int LookupOrDefault(const std::string& text, const std::vector<std::pair<int, std::string>>& table)
{
    for (const auto& [number, entry] : table)
        if (entry == text)
            return number;
    return kUnrankedVariation;
}

SortKey Variation1SortKey(const std::string& text)
{
    return {LookupOrDefault(text, CardTypeRanks()), text};
}

SortKey Variation2SortKey(const std::string& text)
{
    return {LookupOrDefault(text, OrientationRanks()), text};
}

std::optional<std::string> KeepOrReplaceIfNil(const std::optional<std::string>& choice,
                                              const std::vector<std::string>& offered)
{
    if (choice && std::find(offered.begin(), offered.end(), *choice) != offered.end())
        return choice;
    if (offered.empty())
        return std::nullopt;
    return offered.front();
}

std::vector<std::string> CardTypesOf(const Style& style)
{
    std::vector<std::string> texts;
    for (const auto& sub : style.subStyles)
        texts.push_back(sub.variation1);
    return Ordered(std::move(texts), Variation1SortKey);
}

std::vector<std::string> CardOrientationsOf(const Style& style, const std::string& cardType)
{
    std::vector<std::string> texts;
    for (const auto& sub : style.subStyles)
        if (sub.variation1 == cardType)
            texts.push_back(sub.variation2);
    return Ordered(std::move(texts), Variation2SortKey);
}

Style StyleAfterSubStyles(const Style& style, const std::string& cardType, const std::string& orientation)
{
    // An entry without a style of its own is passed over even when both texts match, so a later
    // match can still be taken.
    if (!cardType.empty() && !orientation.empty())
        for (const auto& sub : style.subStyles)
            if (sub.style && sub.variation1 == cardType && sub.variation2 == orientation)
                return *sub.style;
    return style;
}

} // namespace QorPithCards
