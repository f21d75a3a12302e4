/*
 * Copies what an item's JSON descriptor says about a super design into a record. The design file
 * is looked up first and decides whether anything else is read. Names and tags then pass through
 * LanguageEntry to pick one language, and NumberName turns numbered members into map keys. Apart
 * from the style count, an absent member leaves its field as it was, and the maps are not emptied
 * first, so a reused record keeps earlier entries.
 */
#include "Fundamentals/QorResources/SuperDesignProperties.h"

#include "Fundamentals/Tokenize.h"

namespace QorSoftware::QorResources {

namespace {

using Json::CShNode;

// The member for the language, else the first in document order; empty when none.
CShNode LanguageEntry(const CShNode& descriptor, const std::string& key, const std::string& language)
{
    const CShNode object = descriptor.TryGetNodeForKey(key);
    if (object.empty())
        return {};
    if (CShNode exact = object.TryGetNodeForKey(language))
        return exact;
    const auto names = object.keys(true);
    if (names.empty())
        return {};
    return object.TryGetNodeForKey(names.front());
}

// std::stoi stops at the first character after the number, so "12" and "12a" both give 12 and
// share one map entry.
uint32_t NumberName(const std::string& name)
{
    return static_cast<uint32_t>(std::stoi(name));
}

std::vector<std::string> Tags(const CShNode& node)
{
    return Tokenize(node.asString(), ";", false);
}

} // namespace

bool ExtractSuperDesignProperties(const IItem& item, const std::string& language, SuperDesignProperties& properties)
{
    const CShNode& descriptor = item.GetJsonNode();
    if (descriptor.empty())
        return false;
    // Emptied before the search, so a failed lookup leaves no file name from an earlier call.
    properties.superDesignFile.clear();
    bool found = false;
    for (const auto& [key, fileName] : item.GetAssociatedFiles()) {
        if (key == "superDesignFile") {
            properties.superDesignFile = fileName;
            found = true;
            break;
        }
    }
    if (!found)
        return false;

    if (const CShNode entry = LanguageEntry(descriptor, "setName", language))
        properties.setName = entry.asString();
    if (const CShNode entry = LanguageEntry(descriptor, "setTags", language))
        properties.setTags = Tags(entry);
    // Heights do not depend on the language and are read straight from the descriptor. Shape 2 of
    // style 3 has the key (3 - 1) * 9 + 2 = 20.
    if (const CShNode heights = descriptor.TryGetNodeForKey("heights"))
        for (const auto& name : heights.keys(true))
            properties.heights[NumberName(name)] = static_cast<uint32_t>(heights.TryGetNodeForKey(name).asInt());
    if (const CShNode entry = LanguageEntry(descriptor, "designNames_9", language))
        for (const auto& name : entry.keys(true))
            properties.designNames[NumberName(name)] = entry.TryGetNodeForKey(name).asString();
    const CShNode styleCount = descriptor.TryGetNodeForKey("styleCount");
    properties.styleCount = styleCount ? styleCount.asInt() : 1;
    if (const CShNode entry = LanguageEntry(descriptor, "designTags_9", language))
        for (const auto& name : entry.keys(true))
            properties.designTags[NumberName(name)] = Tags(entry.TryGetNodeForKey(name));
    if (const CShNode entry = LanguageEntry(descriptor, "styleNames", language))
        for (const auto& name : entry.keys(true))
            properties.styleNames[NumberName(name)] = entry.TryGetNodeForKey(name).asString();
    return true;
}

} // namespace QorSoftware::QorResources
