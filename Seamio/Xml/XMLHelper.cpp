/*
 * Builds an XML document as text, one element per line, and reads such lines back by element name.
 * Writing appends to m_xmlData, with m_indentLevel kept in step by Begin and End. Reading runs
 * over m_xmlRows: decode classifies one line and leaves its name and text in m_rowName and
 * m_rowValue, and the section and value searches are loops around it. A search that succeeds moves
 * m_rowIndex, so calls that start from the current row depend on the ones before them. SetScoope
 * chooses the current section, and a stack of row numbers lets nested reads return to the outer
 * one.
 */
#include "Seamio/Xml/XMLHelper.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
// Room for the fixed-point text of any finite double.
constexpr std::size_t kNumberBufferSize = 400;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string_view trimmedStart(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

// Skips leading blanks and an optional sign; true for a minus.
bool takeSign(std::string_view& text)
{
    // The caller's view is advanced past the blanks even when no sign follows, and false covers
    // both a plus and no sign.
    text = trimmedStart(text);
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    const bool negative = text[0] == '-';
    text.remove_prefix(1);
    return negative;
}

// Splits the code point into six-bit groups behind a lead byte that tells the length. For example
// 0x20AC gives 0xE2 0x82 0xAC. Surrogates and values above 0x10FFFF have been refused by
// numericReference before.
void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point of a numeric reference's digits ("#65", "#x41"), or 0 when
// they name no character XML allows.
std::uint32_t numericReference(std::string_view body)
{
    if (body.size() < 2 || body[0] != '#') return 0;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    std::uint32_t code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // from_chars takes no sign for an unsigned type and reports overflow as an error; the end test
    // refuses trailing text such as in "#65z".
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return code;
}
} // namespace

// ---------------------------------------------------------------- writing

void XMLHelper::Header()
{
    // The text of an earlier document is dropped here, but m_indentLevel carries over.
    m_xmlData.assign(kDeclaration);
    m_xmlData += '\n';
}

OMString XMLHelper::IndentStr() const
{
    return m_indentLevel > 0 ? OMString(std::string(static_cast<std::size_t>(m_indentLevel) * 2, ' ')) : OMString();
}

void XMLHelper::appendIndent()
{
    if (m_indentLevel > 0) m_xmlData.append(static_cast<std::size_t>(m_indentLevel) * 2, ' ');
}

// The ampersand is escaped too, so text that already reads like an entity survives: "&lt;" is
// written as "&amp;lt;" and decodeEntities gives "&lt;" again.
OMString XMLHelper::CheckChars(const OMString& text)
{
    const std::string& in = text.str();
    if (in.find_first_of("<>&") == std::string::npos) return text;
    std::string out;
    out.reserve(in.size() + 8);
    for (char c : in) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return OMString(std::move(out));
}

void XMLHelper::Begin(const OMString& name)
{
    appendIndent();
    m_xmlData += '<';
    m_xmlData += CheckChars(name).str();
    m_xmlData += ">\n";
    ++m_indentLevel;
}

void XMLHelper::End(const OMString& name)
{
    // The level drops before the indent is written, so the closing tag lines up with its opening
    // tag.
    --m_indentLevel;
    appendIndent();
    m_xmlData += "</";
    m_xmlData += CheckChars(name).str();
    m_xmlData += ">\n";
}

void XMLHelper::Comment(const OMString& text)
{
    appendIndent();
    m_xmlData += "<!-- ";
    m_xmlData += CheckChars(text).str();
    m_xmlData += " -->\n";
}

// The value goes in unchanged, so the caller must have escaped it. The digits and truth words of
// the other writers hold no special characters.
void XMLHelper::appendValueRow(const OMString& name, std::string_view escapedValue)
{
    const OMString escapedName = CheckChars(name);
    appendIndent();
    m_xmlData += '<';
    m_xmlData += escapedName.str();
    m_xmlData += '>';
    m_xmlData += escapedValue;
    m_xmlData += "</";
    m_xmlData += escapedName.str();
    m_xmlData += ">\n";
}

// The string that CheckChars returns lives until the whole call ends, so the view of it stays
// valid inside appendValueRow.
void XMLHelper::WriteStr(const OMString& name, const OMString& value) { appendValueRow(name, CheckChars(value).str()); }

void XMLHelper::WriteInt(const OMString& name, std::int32_t value)
{
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no test.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    appendValueRow(name, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void XMLHelper::WriteLong(const OMString& name, std::int64_t value)
{
    // The lowest 64-bit value is the longest and takes 20 characters.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    appendValueRow(name, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void XMLHelper::WriteDouble(const OMString& name, double value)
{
    // "%f" in the classic locale: fixed point, six digits after the point
    char text[kNumberBufferSize];
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters. Smaller fractions are lost: 0.0000001 is written as "0.000000".
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    appendValueRow(name, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void XMLHelper::WriteBool(const OMString& name, bool value) { appendValueRow(name, value ? "TRUE" : "FALSE"); }

// ---------------------------------------------------------------- rows

OMString XMLHelper::GetXMLRow(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_xmlRows.size()) return OMString();
    return m_xmlRows[static_cast<std::size_t>(row)];
}

void XMLHelper::ClearRows()
{
    m_xmlRows.clear();
    // With -1 as the current row, the one-argument SetScoope finds nothing until SetRowIndex or a
    // search has picked a row.
    m_rowIndex = -1;
}

void XMLHelper::SetRowIndex(int row)
{
    // A row outside the list is ignored and the current row stays as it was.
    if (row >= 0 && static_cast<std::size_t>(row) < m_xmlRows.size()) m_rowIndex = row;
}

// ---------------------------------------------------------------- decoding

std::string XMLHelper::decodeEntities(std::string_view text)
{
    // A single pass from left to right: decoded characters go straight to the output and are not
    // scanned again, so "&amp;lt;" ends as "&lt;" and is not decoded twice.
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const std::size_t semi = text.find(';', amp + 1);
        const std::string_view body =
            semi == std::string_view::npos ? std::string_view() : text.substr(amp + 1, semi - amp - 1);
        // Stays 0 when the body is none of the five names, and the numeric form is tried next.
        // Without a semicolon the body is empty and both fail.
        char named = 0;
        if (body == "amp") named = '&';
        else if (body == "lt") named = '<';
        else if (body == "gt") named = '>';
        else if (body == "quot") named = '"';
        else if (body == "apos") named = '\'';
        if (named) {
            out += named;
            i = semi + 1;
        } else if (const std::uint32_t code = numericReference(body)) {
            appendUtf8(out, code);
            i = semi + 1;
        } else {
            // not an entity: the ampersand stays as it stands
            out += '&';
            // Only the ampersand is passed over, because the text up to the semicolon may hold a
            // real entity. In "a & b &lt;" the first body is " b &lt", and the second ampersand
            // must still get its turn.
            i = amp + 1;
        }
    }
    return out;
}

// Looks for a first tag, the text after it and a second tag. For the row of an element Width with
// the text 12, the name is "Width", the text "12", the second tag closes the same name, and the
// result is ROW_VALUE. The name is stored as soon as a tag opens, even if the result is ROW_NONE.
// The text is stored only when something follows the first tag, so m_rowValue belongs to this row
// only after ROW_VALUE.
int XMLHelper::decode(std::string_view line)
{
    const std::size_t open = line.find('<');
    if (open == std::string_view::npos) return ROW_NONE;
    std::size_t p = open + 1;
    const bool closing = p < line.size() && line[p] == '/';
    if (closing) ++p;
    const std::size_t close = line.find('>', p);
    const std::string_view name = line.substr(p, close == std::string_view::npos ? std::string_view::npos : close - p);
    // Without an ampersand there is nothing to decode, and assign can reuse the storage the string
    // already has; the searches come through here for each row they pass.
    const bool escaped = name.find('&') != std::string_view::npos;
    if (escaped) m_rowName = OMString(decodeEntities(name));
    else m_rowName.str().assign(name);
    if (close == std::string_view::npos) return ROW_NONE;
    // A section tag must end the line. A trailing blank or carriage return fails this test and,
    // with no second tag, makes the row ROW_NONE, so rows have to come without their line ends.
    if (close + 1 == line.size()) {
        if (closing) return ROW_END;
        return name.find("?xml") != std::string_view::npos ? ROW_DECLARATION : ROW_BEGIN;
    }
    const std::size_t next = line.find('<', close + 1);
    const std::string_view text =
        line.substr(close + 1, next == std::string_view::npos ? std::string_view::npos : next - close - 1);
    if (text.find('&') != std::string_view::npos) m_rowValue = OMString(decodeEntities(text));
    else m_rowValue.str().assign(text);
    if (next == std::string_view::npos) return ROW_NONE;
    std::size_t q = next + 1;
    const bool secondClosing = q < line.size() && line[q] == '/';
    if (secondClosing) ++q;
    const std::size_t secondClose = line.find('>', q);
    if (secondClose == std::string_view::npos) return ROW_NONE;
    const std::string_view secondName = line.substr(q, secondClose - q);
    // The names are compared as written, before entities are decoded and with ASCII case ignored.
    // What follows the second tag is not looked at.
    return !closing && secondClosing && equalNoCase(name, secondName) ? ROW_VALUE : ROW_NONE;
}

int XMLHelper::DecodeRow(const OMString& row, OMString& name)
{
    const int kind = decode(row.str());
    name = m_rowName;
    return kind;
}

OMString XMLHelper::GetRowName(int row)
{
    // A bad index or an undecodable row gives an empty name and leaves the current row alone; a
    // decodable row becomes the current one.
    if (row < 0 || static_cast<std::size_t>(row) >= m_xmlRows.size()) return OMString();
    if (decode(m_xmlRows[static_cast<std::size_t>(row)].str()) == ROW_NONE) return OMString();
    m_rowIndex = row;
    return m_rowName;
}

int XMLHelper::StrPos(const OMString& text, const OMString& pattern)
{
    // std::string::find would report an empty pattern as found at 0; here it counts as not found.
    if (pattern.IsEmpty()) return -1;
    const std::size_t at = text.str().find(pattern.str());
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// ---------------------------------------------------------------- sections

int XMLHelper::FindSection(const OMString& name, int firstRow, int lastRow)
{
    const int count = static_cast<int>(m_xmlRows.size());
    // Both ends are inclusive and must be existing rows, so the -1 of a failed GetScoopeEndIndex
    // makes this search fail as well.
    if (firstRow < 0 || firstRow >= count || lastRow < 0 || lastRow >= count) return -1;
    for (int r = firstRow; r <= lastRow; ++r)
        if (decode(m_xmlRows[static_cast<std::size_t>(r)].str()) == ROW_BEGIN && m_rowName == name) {
            m_rowIndex = r;
            return r;
        }
    return -1;
}

// The open-ended form, chosen by a bool as third argument where an int picks the range form. With
// matchEnd a closing row counts too, and the first row of either kind wins.
int XMLHelper::FindSection(const OMString& name, int firstRow, bool matchEnd)
{
    const int count = static_cast<int>(m_xmlRows.size());
    if (firstRow < 0 || firstRow >= count) return -1;
    for (int r = firstRow; r < count; ++r) {
        const int kind = decode(m_xmlRows[static_cast<std::size_t>(r)].str());
        if ((kind == ROW_BEGIN || (matchEnd && kind == ROW_END)) && m_rowName == name) {
            m_rowIndex = r;
            return r;
        }
    }
    return -1;
}

void XMLHelper::clearScoope()
{
    m_scoopeStartIndex = -1;
    m_scoopeName.Empty();
}

// Makes the first opening row of the name at or after firstRow the current section. A miss clears
// the current section instead of keeping it, so a caller that wants it back must have pushed it.
bool XMLHelper::SetScoope(const OMString& name, int firstRow)
{
    if (name.IsEmpty()) {
        clearScoope();
        return false;
    }
    const int r = FindSection(name, firstRow, false);
    if (r < 0) {
        clearScoope();
        return false;
    }
    m_scoopeName = name;
    m_scoopeStartIndex = r;
    m_rowIndex = r;
    return true;
}

void XMLHelper::PushScoope()
{
    // Only the row number is saved. PopScoope reads the name from that row again, so the rows must
    // not change between the two calls.
    if (m_scoopeStartIndex >= 0) m_scoopeStack.push_back(m_scoopeStartIndex);
}

bool XMLHelper::PopScoope()
{
    if (m_scoopeStack.empty()) return false;
    const int start = m_scoopeStack.back();
    m_scoopeStack.pop_back();
    const OMString name = GetRowName(start);
    // The search starts at the saved row itself and matches at once, which restores name and start
    // and makes the section's opening row current.
    return SetScoope(name, start);
}

int XMLHelper::GetScoopeEndIndex()
{
    if (m_scoopeName.IsEmpty()) return -1;
    // The search begins one row below the opening tag, since that tag would match by itself.
    const int e = FindSection(m_scoopeName, m_scoopeStartIndex + 1, true);
    if (e < 0) return -1;
    m_rowIndex = e;
    m_rowName = m_scoopeName;
    return e;
}

// Enters a section nested in the current one. A true result always follows a push, because without
// a current section the search range is invalid, so each success needs one SubScoopeEnd. After a
// failed search the outer section has been popped back.
bool XMLHelper::SubScoopeBegin(const OMString& name)
{
    // Only a section that was saved is restored on failure: without a current
    // section nothing is pushed, and nothing an earlier caller saved is taken.
    const bool pushed = m_scoopeStartIndex >= 0;
    PushScoope();
    const int end = GetScoopeEndIndex();
    const int start = m_scoopeStartIndex;
    // Ending at the current section's closing row keeps a section of this name further down from
    // being taken.
    const int r = FindSection(name, start, end);
    if (r < 0) {
        if (pushed) PopScoope();
        return false;
    }
    return SetScoope(name, r);
}

// The name plays no part: the top of the stack decides which section comes back.
bool XMLHelper::SubScoopeEnd(const OMString&) { return PopScoope(); }

// ---------------------------------------------------------------- values

int XMLHelper::findValueRow(const OMString& section, const OMString& key, bool fromCurrentRow)
{
    const OMString& name = section.IsEmpty() ? m_scoopeName : section;
    const int first = fromCurrentRow ? m_rowIndex : m_scoopeStartIndex;
    // Negative when there is no current section or, with fromCurrentRow, no current row.
    if (first < 0) return -1;
    const int count = static_cast<int>(m_xmlRows.size());
    bool inside = false;
    for (int r = first; r < count; ++r) {
        const int kind = decode(m_xmlRows[static_cast<std::size_t>(r)].str());
        if (!inside) {
            // Nothing counts before the section's opening row, even when starting at the current
            // row. A hit leaves m_rowIndex inside the section, so the next call with
            // fromCurrentRow goes on to the next section of that name.
            inside = kind == ROW_BEGIN && m_rowName == name;
        } else if (kind == ROW_END && m_rowName == name) {
            return -1;
        } else if (kind == ROW_VALUE && m_rowName == key) {
            // Nesting is not tracked, so a key inside an inner section matches too. m_rowValue now
            // holds this row's text, which the GetScoopeValue overloads convert right after the
            // call.
            m_rowIndex = r;
            return r;
        }
    }
    return -1;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, OMString& value, bool fromCurrentRow)
{
    if (findValueRow(section, key, fromCurrentRow) < 0) return false;
    value = m_rowValue;
    return true;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, OMString& value)
{
    return GetScoopeValue(section, key, value, false);
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, std::int32_t& value, bool fromCurrentRow)
{
    if (findValueRow(section, key, fromCurrentRow) < 0) return false;
    // The cast brings the sign back: "-5" arrives as 4294967291 and becomes -5.
    value = static_cast<std::int32_t>(decimalInteger(m_rowValue.str()));
    return true;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, std::int32_t& value)
{
    return GetScoopeValue(section, key, value, false);
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, std::uint32_t& value)
{
    if (findValueRow(section, key, false) < 0) return false;
    value = decimalInteger(m_rowValue.str());
    return true;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, std::uint16_t& value)
{
    if (findValueRow(section, key, false) < 0) return false;
    // Only the low 16 bits remain, so "65537" reads as 1.
    value = static_cast<std::uint16_t>(decimalInteger(m_rowValue.str()));
    return true;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, std::uint8_t& value)
{
    if (findValueRow(section, key, false) < 0) return false;
    // Only the low 8 bits remain: "300" reads as 44 and "-1" as 255.
    value = static_cast<std::uint8_t>(decimalInteger(m_rowValue.str()));
    return true;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, std::int8_t& value)
{
    if (findValueRow(section, key, false) < 0) return false;
    // The low 8 bits are taken as signed, so "200" reads as -56.
    value = static_cast<std::int8_t>(decimalInteger(m_rowValue.str()));
    return true;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, float& value)
{
    if (findValueRow(section, key, false) < 0) return false;
    const double number = decimalNumber(m_rowValue.str());
    // Casting a double beyond the float range is undefined behaviour, so both limits are tested
    // before the cast; "1e39" gives the largest float.
    constexpr double kLargest = std::numeric_limits<float>::max();
    // beyond the float range the nearest float is the largest one
    value = number > kLargest ? std::numeric_limits<float>::max()
            : number < -kLargest ? -std::numeric_limits<float>::max()
                                 : static_cast<float>(number);
    return true;
}

bool XMLHelper::GetScoopeValue(const OMString& section, const OMString& key, bool& value)
{
    if (findValueRow(section, key, false) < 0) return false;
    value = truthValue(m_rowValue.str());
    return true;
}

std::uint32_t XMLHelper::decimalInteger(std::string_view text)
{
    if (text == "TRUE") return 1;
    const bool negative = takeSign(text);
    // unsigned arithmetic wraps, so the low 32 bits of the whole number remain
    std::uint32_t magnitude = 0;
    // Reading stops at the first character that is no digit, so "12.7" gives 12 and "FALSE" gives
    // 0. "4294967297" wraps to 1.
    for (char c : text) {
        if (c < '0' || c > '9') break;
        magnitude = magnitude * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return negative ? 0u - magnitude : magnitude;
}

double XMLHelper::decimalNumber(std::string_view text)
{
    if (text == "TRUE") return 1.0;
    // The sign is taken off first because from_chars does not accept a plus.
    const bool negative = takeSign(text);
    // only digits, a point and an exponent: no "inf", "nan" or hexadecimal forms
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return 0.0;
    double number = 0.0;
    // Only the error code is kept, so text after the number is ignored and "1.5mm" reads as 1.5.
    const auto ec = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general).ec;
    // a number beyond the range of a double reads as no number
    if (ec != std::errc() || !std::isfinite(number)) return 0.0;
    return negative ? -number : number;
}

// The match is exact: " 1", "true" and "2" read as false.
bool XMLHelper::truthValue(std::string_view text) { return text == "1" || text == "TRUE"; }
