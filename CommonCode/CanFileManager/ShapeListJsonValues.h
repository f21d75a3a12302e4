#pragma once
// The value forms of the shape-list JSON text that every object reader shares: the
// number lists of points and colours, and the legacy colour record.
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Json/JsonNode.h"
#include "StitchList/ColourData.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ShapeListObjects {

// The records of a number list. A record has room for 16 numbers, but a list text
// fills only the first three, so only those are stored; the others read as 0.
struct VN16 {
    static constexpr size_t kRoom = 16;
    static constexpr size_t kFilled = 3;
    std::vector<std::array<int32_t, kFilled>> records;

    size_t size() const { return records.size(); }
    bool empty() const { return records.empty(); }
    // Numbers 0 and 1 of every record.
    std::vector<QorSoftware::CommonTypes::PointI> PointsOf() const;
    // Number 2 of every record, as given (not checked against the known types).
    std::vector<ECurvePointType> CornersOf() const;
    // Number n of every record; 0 for n past the filled ones.
    std::vector<int32_t> VectorOfNths(size_t n) const;
};

// A decimal number as the list fields are read: blanks, a sign, digits up to the
// first other character (0 without digits), kept to the 32-bit range.
int32_t ReadDecimalField(std::string_view field);

// Appends the records of a list such as "1,2,0;3,4,1;": each field that a ',' or ';'
// ends is a decimal number (ReadDecimalField); a record closes after three numbers or at a ';'; the text after the
// last separator is ignored; a record still open at the end is kept.
void GetIntArray(std::string_view text, VN16& out);

// The colour record of the required members "manufacturerName", "serialNumber",
// "nickName" (UTF-8, stored as Windows-1252), "materialType", "threadWeight", "blend"
// and "colours" (colour, length pairs; the first 10). A missing member throws
// std::out_of_range naming it.
QorSoftware::ColourData GetColourData(const QorSoftware::Json::CShNode& node);

} // namespace ShapeListObjects
