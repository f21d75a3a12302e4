/*
 * Copies a format to the output and replaces each conversion with the text of its value. A
 * conversion is parsed into position, flags, width, precision and letter; for numbers a fresh
 * directive is then built from the accepted parts and handed to snprintf, so the caller's format
 * never reaches the C library directly. Integers go through as long long and the rest as double,
 * whatever length the format asked for.
 */
#include "Platform/Foundation/StringFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace QorPlatform::Foundation {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits, capped so that it cannot overflow.
int ReadNumber(std::string_view s, size_t& i)
{
    int n = 0;
    while (i < s.size() && IsDigit(s[i])) {
        // The cap is applied at each digit, so n * 10 + 9 stays near ten million and fits an int.
        n = std::min(n * 10 + (s[i] - '0'), 1'000'000);
        ++i;
    }
    return n;
}

// One conversion through the C library, which writes the numeric locale's decimal point.
// Capped widths and precisions keep the text inside the buffer.
template <class T> std::string Printf(const std::string& directive, T value)
{
    // The longest %f text, 309 digits before the point and 256 after it with a sign, is 567
    // characters; the buffer holds 912.
    char buffer[kMaxFormatFieldWidth * 2 + 400];
    const int n = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
    return n < 0 ? std::string() : std::string(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}

} // namespace

std::string LocalizedStringWithFormat(std::string_view format, const ValueArray& arguments)
{
    std::string out;
    size_t next = 0; // the argument of the next conversion without a position
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        const size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Position, flags, width, precision, length, conversion.
        size_t argument = next;
        bool positional = false;
        {
            // Looks ahead with j, because digits here may be a width: in "%2$g" they pick the
            // argument at index 1, in "%8.3f" no '$' follows and i stays put.
            size_t j = i;
            const int n = ReadNumber(format, j);
            if (j > i && j < format.size() && format[j] == '$' && n > 0) {
                argument = size_t(n - 1);
                positional = true;
                i = j + 1;
            }
        }
        std::string flags;
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            flags += format[i++];
        const int width = std::min(ReadNumber(format, i), kMaxFormatFieldWidth);
        // -1 means no precision was written; "%.f" asks for 0, which rounds to whole numbers.
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = std::min(ReadNumber(format, i), kMaxFormatFieldWidth);
        }
        while (i < format.size() && std::string_view("hlqLjzt").find(format[i]) != std::string_view::npos)
            ++i;
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const char conversion = format[i++];
        const std::string_view written = format.substr(start, i - start);
        if (argument >= arguments.size()) {
            out.append(written);
            continue;
        }
        // A positional conversion leaves the running index alone: "%2$d %d" prints the second
        // argument, then the first.
        if (!positional)
            ++next;
        const Value& v = arguments[argument];
        std::string directive = "%" + flags;
        if (width > 0)
            directive += std::to_string(width);
        if (precision >= 0)
            directive += "." + std::to_string(precision);
        switch (conversion) {
        case '@': {
            std::string text = v.AsString();
            // "%5@" with "abc" puts two spaces before the text, "%-5@" two after it; the other
            // flags have no effect here.
            if (int(text.size()) < width)
                text.insert(flags.find('-') != std::string::npos ? text.size() : 0, size_t(width) - text.size(), ' ');
            out += text;
            break;
        }
        case 'd': case 'i': case 'u': case 'x': case 'X':
            out += Printf(directive + (conversion == 'u' ? "llu" : conversion == 'i' ? "lli" : std::string("ll") + conversion),
                          static_cast<long long>(v.AsInteger()));
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            out += Printf(directive + conversion, v.AsDouble());
            break;
        default:
            out.append(written);
            break;
        }
    }
    return out;
}

} // namespace QorPlatform::Foundation
