#pragma once
// What a super design's descriptor says for one language: the set's name and tags,
// its styles, and the names, tags and heights of its designs. Designs are numbered
// (style - 1) * 9 + shape from 1, shapes 1 to 9 within a style.
#include "Fundamentals/QorResources/QorResourceItem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QorSoftware::QorResources {

// No set has more styles; a descriptor's larger numbers are not taken as styles.
inline constexpr int32_t kMaxSuperDesignStyles = 10000;

struct SuperDesignProperties {
    std::string superDesignFile;
    std::string setName;
    std::vector<std::string> setTags;
    int32_t styleCount = 1;
    std::map<uint32_t, std::string> styleNames;
    // By shape number; shared by all styles.
    std::map<uint32_t, std::string> designNames;
    std::map<uint32_t, std::vector<std::string>> designTags;
    // By design number.
    std::map<uint32_t, uint32_t> heights;
};

// Fills the record from the descriptor; false when there is no descriptor or no
// associated file "superDesignFile". Language-keyed members use the language given
// (exact match), else their first member. Malformed numbers raise the conversion's
// std::invalid_argument / std::out_of_range.
bool ExtractSuperDesignProperties(const IItem& item, const std::string& language, SuperDesignProperties& properties);

} // namespace QorSoftware::QorResources
