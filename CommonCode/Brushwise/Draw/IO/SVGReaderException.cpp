/*
 * Reads the numbers, lengths and transform lists of SVG text. SvgNumberSpan finds the part of a
 * text that fits the number grammar and rewrites it as ASCII, which from_chars converts without
 * regard to the locale; the float and double readers share this path, and lengths build on the
 * float one. ParseTransform cuts its list into pieces, reads the arguments after each function
 * name and multiplies the resulting matrix onto the caller's. Length readers report failure by
 * throwing, while the number readers and ParseTransform return false, so ReadTransformLength
 * converts between the two.
 */
#include "Brushwise/Draw/IO/SVGReaderException.h"

#include "Fundamentals/TextEncodings.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <limits>
#include <vector>

namespace QorSoftware::Brushwise {

namespace {

constexpr wchar_t kSvgLengthBlanks[] = L" \t\n\r\v\f";

// ASCII digits only, which keeps the casts to char in the callers exact.
bool IsSvgDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The matching prefix of the SVG number grammar, as ASCII for from_chars.
std::size_t SvgNumberSpan(std::wstring_view text, std::size_t at, std::string& ascii)
{
    const std::size_t start = at;
    ascii.clear();
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
        // A plus sign is consumed but not copied, because from_chars does not accept one in front
        // of a number.
        if (text[at] == L'-')
            ascii += '-';
        ++at;
    }
    std::size_t digits = 0;
    while (at < text.size() && IsSvgDigit(text[at]))
        ascii += char(text[at++]), ++digits;
    if (at < text.size() && text[at] == L'.') {
        std::size_t fraction = 0;
        std::string part = ".";
        std::size_t j = at + 1;
        while (j < text.size() && IsSvgDigit(text[j]))
            part += char(text[j++]), ++fraction;
        // The point is taken only with a digit on at least one side: "5." and ".5" are numbers,
        // "." is not.
        if (fraction || digits) {
            ascii += part;
            digits += fraction;
            at = j;
        }
    }
    if (!digits)
        return 0;
    // The exponent is collected apart and kept only if a digit follows. In "1.5em" the e is left
    // for the unit, and the span is the 3 characters of "1.5".
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        std::size_t j = at + 1;
        std::string part = "e";
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-'))
            part += char(text[j++]);
        const std::size_t first = j;
        while (j < text.size() && IsSvgDigit(text[j]))
            part += char(text[j++]);
        if (j > first) {
            ascii += part;
            at = j;
        }
    }
    return at - start;
}

// Every function name that ParseTransform handles contains r, s or t; a plain number, even one
// with an exponent, contains none of them.
bool IsTransformName(const std::wstring& piece)
{
    return piece.find_first_of(L"rst") != std::wstring::npos;
}

bool StartsWithSvgNumber(const std::wstring& piece)
{
    std::string ascii;
    return SvgNumberSpan(piece, 0, ascii) > 0;
}

// A plain number: none reads 0, out of range is a failure.
bool ReadPlainTransformNumber(const std::wstring& piece, float& value)
{
    value = 0;
    std::string ascii;
    // ReadSvgNumber returns false both for a missing number and for one out of range, so the
    // missing one is sorted out first: "abc" gives 0, "1e99" fails.
    if (SvgNumberSpan(piece, 0, ascii) == 0)
        return true;
    return ReadSvgNumber(piece, value);
}

bool ReadTransformAngle(const std::wstring& piece, double& radians)
{
    // Angles are read as whole degrees, the reading stopping at the first character that is no
    // digit: "45.7" gives 45.
    long long degrees = 0;
    if (!ReadSvgInteger(piece, degrees)) {
        // No digit reads 0; a number beyond 64 bits is refused.
        std::size_t at = 0;
        while (at < piece.size() && std::iswspace(piece[at]))
            ++at;
        if (at < piece.size() && (piece[at] == L'+' || piece[at] == L'-'))
            ++at;
        if (at < piece.size() && IsSvgDigit(piece[at]))
            return false;
        degrees = 0;
    }
    radians = double(degrees) * 3.141592653589793 / 180.0;
    return true;
}

bool ReadTransformLength(const std::wstring& piece, float& value)
{
    try {
        const double d = SVG_GetMeasurementAsTenthMM(piece);
        // Checked in double before narrowing, because the unit factor can carry a valid float past
        // the float range: 1e38 inches are 2.54e40 tenths.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            return false;
        value = float(d);
        return true;
    } catch (const SVGReaderException&) {
        return false;
    }
}

bool IsFiniteMatrix(const CMatrix3x3& m)
{
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

// The arguments come in the order of SVG's matrix(), column by column, so e and f, the shift, land
// in the third column. The third row stays as the default constructor leaves it.
CMatrix3x3 MakeSvgMatrix(float a, float b, float c, float d, float e, float f)
{
    CMatrix3x3 t;
    t.m[0][0] = a, t.m[0][1] = c, t.m[0][2] = e;
    t.m[1][0] = b, t.m[1][1] = d, t.m[1][2] = f;
    return t;
}

// The number at the start of text after white space, as ASCII; end is where it stops.
bool LeadingSvgNumber(std::wstring_view text, std::string& ascii, std::size_t& end)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    const std::size_t n = SvgNumberSpan(text, at, ascii);
    // The skipped white space counts too: for "  12px" end is 4, the index of the p.
    end = at + n;
    return n != 0;
}

} // namespace

bool ReadSvgNumber(std::wstring_view text, float& value, std::size_t* consumed)
{
    std::string ascii;
    std::size_t end = 0;
    if (!LeadingSvgNumber(text, ascii, end))
        return false;
    float f = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), f);
    // from_chars reports overflow and underflow alike, so the number is read again in double to
    // tell them apart: 1e-50 becomes zero, 1e50 is refused. Where double is out of range as well,
    // a negative exponent stands for underflow.
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is refused.
        double d = 0;
        const auto rd = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
        if (rd.ec == std::errc() ? std::fabs(d) >= 1.0 : ascii.find("e-") == std::string::npos)
            return false;
        f = ascii[0] == '-' ? -0.0f : 0.0f;
    } else if (r.ec != std::errc()) {
        return false;
    }
    value = f;
    if (consumed)
        *consumed = end;
    return true;
}

bool ReadSvgNumber(std::wstring_view text, double& value, std::size_t* consumed)
{
    std::string ascii;
    std::size_t end = 0;
    if (!LeadingSvgNumber(text, ascii, end))
        return false;
    double d = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
    // There is no wider type to try here, so the exponent's sign alone decides: "1e-400" reads as
    // zero, "1e400" is refused.
    if (r.ec == std::errc::result_out_of_range && ascii.find("e-") != std::string::npos)
        d = ascii[0] == '-' ? -0.0 : 0.0; // underflow reads as zero
    else if (r.ec != std::errc())
        return false;
    value = d;
    if (consumed)
        *consumed = end;
    return true;
}

bool ReadSvgInteger(std::wstring_view text, long long& value)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    std::string ascii;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
        if (text[at] == L'-')
            ascii += '-';
        ++at;
    }
    const std::size_t first = ascii.size();
    while (at < text.size() && IsSvgDigit(text[at]))
        ascii += char(text[at++]);
    // Compared with first and not with zero, since a minus sign may already be stored.
    if (ascii.size() == first)
        return false;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return r.ec == std::errc();
}

std::wstring trim(const std::wstring& text, const std::wstring& characters)
{
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::wstring::npos)
        return {};
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

double SVG_GetMeasurementAsTenthMM(const std::wstring& text)
{
    // Only a text without any characters reads as 0; one of blanks alone goes on and throws for
    // want of a number.
    if (text.empty())
        return 0;
    const std::wstring t = trim(text, kSvgLengthBlanks);
    std::wstring number = t;
    double factor = 2.6458333333333335; // px, 96 per inch
    bool percent = false;
    if (!t.empty() && t.back() == L'%') {
        number = t.substr(0, t.size() - 1);
        percent = true;
    } else if (t.size() >= 2 && t.back() >= L':') {
        // The branch is entered when the last character sorts after '9', as letters do, so a bare
        // number keeps its last two digits and the pixel factor.
        const std::wstring unit = t.substr(t.size() - 2);
        number = t.substr(0, t.size() - 2);
        // One sixth of an inch, or 16 px, for all three; no font size is consulted. The factors
        // are tenths of a millimetre per unit, so "12pt" gives 42.33.
        if (unit == L"em" || unit == L"ex" || unit == L"pc")
            factor = 42.33333333333333;
        else if (unit == L"pt")
            factor = 3.5277777777777777;
        else if (unit == L"px")
            factor = 2.6458333333333335;
        else if (unit == L"cm")
            factor = 100;
        else if (unit == L"mm")
            factor = 10;
        else if (unit == L"in")
            factor = 254;
        else
            factor = 1;
    }
    float value = 0;
    if (!ReadSvgNumber(number, value))
        throw SVGReaderException{"SVG_GetMeasurementAsTenthMM", Utf16ToUtf8(text.c_str())};
    // A percentage comes back as the bare number, "50%" as 50, and the caller has to relate it to
    // a size.
    return percent ? double(value) : double(value) * factor;
}

double SVG_GetCoordinateAsTenthMM(const std::wstring& text, const char* where)
{
    const double d = SVG_GetMeasurementAsTenthMM(text);
    // The limit itself is allowed: "100000mm" is exactly 1,000,000 and passes.
    if (!(std::fabs(d) <= kSvgCoordinateLimit))
        throw SVGReaderException{where, "coordinate beyond 100 m: " + Utf16ToUtf8(text.c_str())};
    return d;
}

bool ParseTransform(CMatrix3x3& matrix, const std::wstring& text)
{
    // Brackets, commas and blanks all merely separate, so "translate(10,20) rotate(45)" becomes
    // translate, 10, 20, rotate, 45. Runs of separators leave no empty pieces.
    std::vector<std::wstring> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find_first_of(L" \t\n,()", at);
        const std::size_t stop = end == std::wstring::npos ? text.size() : end;
        if (stop > at)
            pieces.push_back(text.substr(at, stop - at));
        at = stop + 1;
    }
    auto followsNumber = [&](std::size_t i) { return i < pieces.size() && !IsTransformName(pieces[i]); };
    // The angle piece after the name at i, consumed.
    auto readAngle = [&](std::size_t& i, double& theta) {
        if (i + 1 >= pieces.size() || !ReadTransformAngle(pieces[i + 1], theta))
            return false;
        ++i;
        return true;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The reference stays on the function's name while i moves over its arguments; the skew
        // branch still reads it after readAngle has advanced i.
        const std::wstring& name = pieces[i];
        CMatrix3x3 t;
        if (name == L"matrix") {
            if (i + 6 >= pieces.size())
                return false;
            float v[6];
            for (int k = 0; k < 4; ++k)
                if (!ReadPlainTransformNumber(pieces[i + 1 + k], v[k]))
                    return false;
            // The last two are lengths and are converted, while the first four are plain factors:
            // a shift of 10 without a unit is stored as 26.46.
            if (!ReadTransformLength(pieces[i + 5], v[4]) || !ReadTransformLength(pieces[i + 6], v[5]))
                return false;
            t = MakeSvgMatrix(v[0], v[1], v[2], v[3], v[4], v[5]);
            i += 6;
        } else if (name == L"translate" || name == L"scale") {
            if (i + 1 >= pieces.size())
                return false;
            const bool translate = name == L"translate";
            float a = 0, b = 0;
            if (!(translate ? ReadTransformLength(pieces[i + 1], a) : ReadPlainTransformNumber(pieces[i + 1], a)))
                return false;
            ++i;
            // Value of a missing second argument: translate(10) does not move y, scale(2) scales
            // both axes.
            b = translate ? 0.0f : a;
            // Keeps a following function from being taken as an argument, as in "translate(10)
            // scale(2)".
            if (followsNumber(i + 1)) {
                if (!(translate ? ReadTransformLength(pieces[i + 1], b) : ReadPlainTransformNumber(pieces[i + 1], b)))
                    return false;
                ++i;
            }
            t = translate ? MakeSvgMatrix(1, 0, 0, 1, a, b) : MakeSvgMatrix(a, 0, 0, b, 0, 0);
        } else if (name == L"rotate") {
            double theta = 0;
            if (!readAngle(i, theta))
                return false;
            float cx = 0, cy = 0;
            // Both centre pieces must be numbers: a following function name is no length.
            if (i + 2 < pieces.size() && StartsWithSvgNumber(pieces[i + 1]) && followsNumber(i + 2)) {
                if (!ReadTransformLength(pieces[i + 1], cx) || !ReadTransformLength(pieces[i + 2], cy))
                    return false;
                i += 2;
            }
            const float s = std::sin(float(theta)), c = std::cos(float(theta));
            // Shift by the centre, rotation and shift back multiplied out, which leaves the centre
            // fixed. For 90 degrees about (10, 0) the shift is (10, -10), and (10, 0) maps to
            // itself.
            t = MakeSvgMatrix(c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c);
        } else if (name == L"skewX" || name == L"skewY") {
            double theta = 0;
            if (!readAngle(i, theta))
                return false;
            const float k = std::tan(float(theta));
            t = name == L"skewX" ? MakeSvgMatrix(1, 0, k, 1, 0, 0) : MakeSvgMatrix(1, k, 0, 1, 0, 0);
        } else {
            // Pieces that are no known function, surplus arguments among them, are passed over
            // without failing the list.
            continue;
        }
        // Multiplying on the right makes the last function act on a point first: "translate(10)
        // scale(2)" scales, then moves. The product is stored only once it is known to be finite,
        // so a refused function leaves matrix at the result of those before it.
        const CMatrix3x3 next = matrix * t;
        if (!IsFiniteMatrix(next))
            return false;
        matrix = next;
    }
    return true;
}

bool ParseTransform(CMatrix3x3& matrix, const std::string& text)
{
    return ParseTransform(matrix, Utf8ToUtf16(text));
}

} // namespace QorSoftware::Brushwise
