/*
 * Turns members of a shape-list JSON node into number records and a fixed-size colour record. List
 * text goes through GetIntArray, which cuts it at separators and hands each field to
 * ReadDecimalField; GetColourData then takes the first two numbers of each record as a colour and
 * its length. The number reading reports no errors: a malformed field becomes 0 or the number
 * before the first unexpected character.
 */
#include "CanFileManager/ShapeListJsonValues.h"

#include "Fundamentals/Json/JsonPath.h"
#include "Fundamentals/TextConversions.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ShapeListObjects {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// Gives -12 for " -12x" and 0 for "-" or an empty field, so a caller cannot tell a missing number
// from a real zero.
int32_t ReadDecimalField(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && IsBlank(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    // Kept to the 32-bit range so that long digit runs cannot overflow.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    // The cap holds value at 2147483648 or below, so the next multiplication by ten still fits 64
    // bits. It is one above the largest int32_t so that -2147483648 can be reached; a positive
    // 2147483648 is returned as 2147483647.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min(kLimit, value * 10 + (field[i] - '0'));
    if (negative)
        return int32_t(-value);
    return int32_t(std::min<int64_t>(value, kLimit - 1));
}

namespace {

// Windows-1252 bytes of UTF-8 text, cut to `keep` bytes, zero-filled to the field.
void CopyText(const std::string& utf8, char* field, size_t width, size_t keep)
{
    const std::wstring wide = QorSoftware::ExpandUtf8(utf8);
    const std::string bytes = QorSoftware::UnicodeToWin1252(wide.c_str(), '?');
    // The zero fill supplies the terminator when keep is less than width, and clears whatever the
    // field held after a shorter text.
    std::memset(field, 0, width);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), keep));
}

} // namespace

std::vector<QorSoftware::CommonTypes::PointI> VN16::PointsOf() const
{
    std::vector<QorSoftware::CommonTypes::PointI> points;
    points.reserve(records.size());
    for (const auto& r : records)
        points.push_back({r[0], r[1]});
    return points;
}

std::vector<ECurvePointType> VN16::CornersOf() const
{
    std::vector<ECurvePointType> types;
    types.reserve(records.size());
    for (const auto& r : records)
        types.push_back(ECurvePointType(r[2]));
    return types;
}

std::vector<int32_t> VN16::VectorOfNths(size_t n) const
{
    std::vector<int32_t> values(records.size(), 0);
    if (n < kFilled)
        for (size_t i = 0; i < records.size(); ++i)
            values[i] = records[i][n];
    return values;
}

void GetIntArray(std::string_view text, VN16& out)
{
    std::array<int32_t, VN16::kFilled> record{};
    size_t filled = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ',' && c != ';')
            continue;
        record[filled++] = ReadDecimalField(text.substr(start, i - start));
        start = i + 1;
        // For "1,2;" the ';' closes the record early and {1, 2, 0} is stored. The reset keeps
        // those numbers out of a shorter record that follows.
        if (filled == VN16::kFilled || c == ';') {
            out.records.push_back(record);
            record = {};
            filled = 0;
        }
    }
    // For "5,6" only the 5 was ended by a separator, so {5, 0, 0} is stored.
    if (filled > 0)
        out.records.push_back(record);
}

QorSoftware::ColourData GetColourData(const QorSoftware::Json::CShNode& node)
{
    namespace J = QorSoftware::Json::OldAPI;
    QorSoftware::ColourData colour;
    CopyText(J::GetString(node, "manufacturerName", "."), colour.manufacturer, sizeof colour.manufacturer,
             sizeof colour.manufacturer - 1);
    // The code field has no room for a terminator when the code fills it.
    CopyText(J::GetString(node, "serialNumber", "."), colour.code, sizeof colour.code, sizeof colour.code);
    CopyText(J::GetString(node, "nickName", "."), colour.name, sizeof colour.name, sizeof colour.name - 1);
    colour.materialType = uint32_t(J::GetInt(node, "materialType", "."));
    colour.weightIndex = uint32_t(J::GetInt(node, "threadWeight", "."));
    colour.blended = J::GetInt(node, "blend", ".") != 0 ? 1 : 0;
    VN16 pairs;
    GetIntArray(J::GetString(node, "colours", "."), pairs);
    // Pairs beyond the array are dropped, and colourCount holds the number kept, not the number in
    // the text.
    const size_t taken = std::min<size_t>(pairs.size(), std::size(colour.colours));
    std::fill(std::begin(colour.colours), std::end(colour.colours), 0u);
    std::fill(std::begin(colour.lengths), std::end(colour.lengths), 0u);
    for (size_t i = 0; i < taken; ++i) {
        colour.colours[i] = uint32_t(pairs.records[i][0]);
        colour.lengths[i] = uint32_t(pairs.records[i][1]);
    }
    colour.colourCount = uint32_t(taken);
    return colour;
}

} // namespace ShapeListObjects
