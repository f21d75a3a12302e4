#pragma once
// SVG lengths in tenths of a millimetre, SVG transform lists as matrices, and the one
// exception a malformed SVG text raises. Numbers follow the SVG number grammar (digits,
// a point, an exponent) read locale-free; "inf", "nan" and hexadecimal are no numbers.
#include "Maths/Matrix3x3.h"

#include <string>
#include <string_view>

namespace QorSoftware::Brushwise {

using Maths::CMatrix3x3;

struct SVGReaderException {
    std::string where;
    std::string message;
};

// Coordinates and radii beyond this (100 m) fail the load: they bound every count and
// pixel line that follows from them.
inline constexpr double kSvgCoordinateLimit = 1'000'000.0;

// Throws SVGReaderException when the number is missing or beyond the float range.
double SVG_GetMeasurementAsTenthMM(const std::wstring& text);
// The same, and a magnitude over kSvgCoordinateLimit throws as well.
double SVG_GetCoordinateAsTenthMM(const std::wstring& text, const char* where);

// matrix = matrix × T for each function of the list; false on a malformed list or a
// number out of range (the functions before it stay applied).
bool ParseTransform(CMatrix3x3& matrix, const std::wstring& text);
bool ParseTransform(CMatrix3x3& matrix, const std::string& text);

std::wstring trim(const std::wstring& text, const std::wstring& characters);

// The longest SVG number at the start of text after white space; false when there is
// none or it is beyond the float range. consumed counts the characters read.
bool ReadSvgNumber(std::wstring_view text, float& value, std::size_t* consumed = nullptr);
// The same in double precision; false beyond the double range.
bool ReadSvgNumber(std::wstring_view text, double& value, std::size_t* consumed = nullptr);
// An integer as strtol reads it in base 10 (white space, sign, digits); false without a
// digit or beyond 64 bits.
bool ReadSvgInteger(std::wstring_view text, long long& value);

} // namespace QorSoftware::Brushwise
