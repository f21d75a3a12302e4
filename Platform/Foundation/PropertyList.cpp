/*
 * Turns a Value tree into text and parses such text back. Writing recurses through the tree and
 * appends to one string, giving up on a value the format can't hold. Reading is recursive descent
 * over a single position that moves forward through the text; the first character of a value picks
 * its form, and the first failure stops the parse with a message and byte offset. Both directions
 * apply the same nesting limit, and number suffixes and dots keep integer, float and double apart
 * on a round trip.
 */
#include "Platform/Foundation/PropertyList.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace QorPlatform::Foundation {

namespace {

const char kHex[] = "0123456789abcdef";

// Escapes quote, backslash and control bytes, which ReadString refuses when they are bare. The
// loop variable is unsigned so that bytes from 0x80 up pass through unchanged instead of comparing
// as negative and landing in the control branch.
void WriteString(const std::string& s, std::string& out)
{
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

// With no precision given, to_chars writes the shortest text that reads back to the same value of
// type T. That fits well within 64 characters for the integer, float and double used here.
template <class T> void WriteNumber(T v, std::string& out)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
}

// Returns false for nesting past the limit, a non-finite number or date, or a kind without a text
// form. By then out may hold a partial result, so the caller has to discard it.
bool Write(const Value& v, std::string& out, int depth)
{
    if (depth > kMaxPropertyListNesting)
        return false;
    switch (v.GetKind()) {
    case Value::Kind::Nil: out += "nil"; return true;
    case Value::Kind::Bool: out += v.AsBool() ? "true" : "false"; return true;
    case Value::Kind::Integer: WriteNumber(v.AsInteger(), out); return true;
    case Value::Kind::Float:
    case Value::Kind::Double: {
        const double d = v.AsDouble();
        if (!std::isfinite(d))
            return false;
        // The search for a dot or exponent must begin at this number, because out already holds
        // earlier text that may contain either character.
        const size_t start = out.size();
        // A float goes through its own type to get its own shortest digits: 0.1f is written as
        // 0.1f, not as the longer expansion of its double value.
        if (v.GetKind() == Value::Kind::Float)
            WriteNumber(*v.Get<float>(), out);
        else
            WriteNumber(d, out);
        // Keep a double a double when it reads back: it needs a dot or an exponent.
        if (out.find_first_of(".e", start) == std::string::npos)
            out += ".0";
        // The suffix comes after the dot check, so a float of 3 ends up as 3.0f. ReadNumberValue
        // only looks for the f after a number with a dot or exponent.
        if (v.GetKind() == Value::Kind::Float)
            out += 'f';
        return true;
    }
    case Value::Kind::String: WriteString(*v.String(), out); return true;
    case Value::Kind::Bytes:
        out += '<';
        for (uint8_t b : *v.Bytes()) {
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
        out += '>';
        return true;
    case Value::Kind::Date: {
        const double s = v.Get<Date>()->secondsSince1970;
        if (!std::isfinite(s))
            return false;
        // The @ already marks the type, so a date needs no added .0; zero seconds is written as
        // @0.
        out += '@';
        WriteNumber(s, out);
        return true;
    }
    case Value::Kind::Array: {
        out += '(';
        bool first = true;
        for (const Value& item : *v.Array()) {
            out += first ? "" : ", ";
            first = false;
            if (!Write(item, out, depth + 1))
                return false;
        }
        out += ')';
        return true;
    }
    case Value::Kind::Dictionary:
        out += '{';
        for (const auto& [key, item] : *v.Dictionary()) {
            WriteString(key, out);
            out += " = ";
            if (!Write(item, out, depth + 1))
                return false;
            // Each entry is closed by a semicolon, the last one included, as in {"a" = 1; }. The
            // reader insists on it, whereas array items are only separated by commas.
            out += "; ";
        }
        out += '}';
        return true;
    default: return false;
    }
}

// Holds a view, not a copy, so the text must outlive the reader. One instance parses one text,
// since the position and error are never reset.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    std::optional<Value> ReadAll()
    {
        auto v = ReadValue(0);
        if (!v)
            return std::nullopt;
        // Trailing white space is allowed, but anything else after the value fails the whole read.
        SkipSpace();
        if (m_pos != m_text.size())
            return Fail("text after the value");
        return v;
    }
    std::string error;

private:
    std::nullopt_t Fail(const char* why)
    {
        // Only the first failure is recorded, so the message names the innermost cause. Returning
        // nullopt lets the same call serve functions with different optional results.
        if (error.empty())
            error = std::string(why) + " at byte " + std::to_string(m_pos);
        return std::nullopt;
    }
    void SkipSpace()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    bool Eat(char c)
    {
        // White space is skipped even when the character doesn't match, so a failed Eat can still
        // move the position, though never past a meaningful character.
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool Word(std::string_view w)
    {
        if (m_text.substr(m_pos, w.size()) != w)
            return false;
        const size_t end = m_pos + w.size();
        // A word must not run on into a letter or digit: "nil;" matches, "nilly" doesn't. The
        // position moves only on a match.
        if (end < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[end])))
            return false;
        m_pos = end;
        return true;
    }

    // Each branch leaves the position just past the value it read. Depth starts at 0 and grows by
    // one per array or dictionary, which bounds the recursion on hostile or damaged input.
    std::optional<Value> ReadValue(int depth)
    {
        if (depth > kMaxPropertyListNesting)
            return Fail("nesting too deep");
        SkipSpace();
        if (m_pos >= m_text.size())
            return Fail("truncated");
        const char c = m_text[m_pos];
        if (c == '"') {
            auto s = ReadString();
            if (!s)
                return std::nullopt;
            return Value(std::move(*s));
        }
        if (c == '<')
            return ReadBytes();
        if (c == '@') {
            ++m_pos;
            double d = 0;
            // from_chars also accepts spellings such as inf and nan, so the finite check is needed
            // to refuse them.
            if (!ReadNumber(d) || !std::isfinite(d))
                return Fail("bad date");
            return Value(Date{d});
        }
        if (c == '(') {
            ++m_pos;
            ValueArray items;
            // The empty array is handled here because the loop demands a value first; this also
            // means a comma directly before the closing parenthesis is refused.
            if (Eat(')'))
                return Value(std::move(items));
            for (;;) {
                auto item = ReadValue(depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
                if (Eat(')'))
                    return Value(std::move(items));
                if (!Eat(','))
                    return Fail("expected , or )");
            }
        }
        if (c == '{') {
            ++m_pos;
            ValueDictionary dict;
            while (!Eat('}')) {
                SkipSpace();
                if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                    return Fail("expected a key");
                auto key = ReadString();
                if (!key)
                    return std::nullopt;
                if (!Eat('='))
                    return Fail("expected =");
                auto item = ReadValue(depth + 1);
                if (!item)
                    return std::nullopt;
                if (!Eat(';'))
                    return Fail("expected ;");
                // emplace leaves an existing entry alone and reports false, so a repeated key
                // becomes an error instead of one value silently winning.
                if (!dict.emplace(std::move(*key), std::move(*item)).second)
                    return Fail("repeated key");
            }
            return Value(std::move(dict));
        }
        if (Word("nil"))
            return Value();
        if (Word("true"))
            return Value(true);
        if (Word("false"))
            return Value(false);
        if (c == '-' || (c >= '0' && c <= '9'))
            return ReadNumberValue();
        return Fail("unknown form");
    }

    bool ReadNumber(double& d)
    {
        const char* begin = m_text.data() + m_pos;
        const auto [end, ec] = std::from_chars(begin, m_text.data() + m_text.size(), d);
        if (ec != std::errc())
            return false;
        m_pos += size_t(end - begin);
        return true;
    }

    // Scans to the end of the number first, noting whether it has a dot or exponent, then parses
    // that exact span. So 12 gives an integer, 12.0 a double and 12.0f a float. The position moves
    // only on success, so errors point at the number's start.
    std::optional<Value> ReadNumberValue()
    {
        const size_t start = m_pos;
        size_t end = m_pos + (m_text[m_pos] == '-' ? 1 : 0);
        bool real = false;
        while (end < m_text.size()) {
            const char c = m_text[end];
            if (c >= '0' && c <= '9') {
                // A sign continues the number only right after an exponent letter: 1e-5 is one
                // number, while 5-3 stops after the 5. Looking one character back stays in range,
                // since the number's first character has already been passed.
                ++end;
            } else if (c == '.' || c == 'e' || c == 'E' || ((c == '+' || c == '-') && (m_text[end - 1] == 'e' || m_text[end - 1] == 'E'))) {
                real = true;
                ++end;
            } else {
                break;
            }
        }
        const char* b = m_text.data() + start;
        const char* e = m_text.data() + end;
        if (!real) {
            int64_t i = 0;
            const auto r = std::from_chars(b, e, i);
            // The parse must use up the whole span, which rejects a lone minus; an integer beyond
            // 64 bits is refused through the error code.
            if (r.ec != std::errc() || r.ptr != e)
                return Fail("bad integer");
            m_pos = end;
            return Value(i);
        }
        if (end < m_text.size() && m_text[end] == 'f') {
            // Parsed as a float itself: no double rounding, and out of range is refused.
            float f = 0;
            const auto r = std::from_chars(b, e, f);
            if (r.ec != std::errc() || r.ptr != e || !std::isfinite(f))
                return Fail("bad number");
            m_pos = end + 1;
            return Value(f);
        }
        double d = 0;
        const auto r = std::from_chars(b, e, d);
        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d))
            return Fail("bad number");
        m_pos = end;
        return Value(d);
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Expects the position on the opening bracket. Digits come in pairs with no white space
    // between them, in either case: <0aFF> gives the bytes 10 and 255.
    std::optional<Value> ReadBytes()
    {
        ++m_pos;
        const size_t close = m_text.find('>', m_pos);
        if (close == std::string_view::npos)
            return Fail("truncated bytes");
        // An even count guarantees that the second digit of each pair lies before the closing
        // bracket.
        if ((close - m_pos) % 2)
            return Fail("odd hex digits");
        std::vector<uint8_t> bytes;
        bytes.reserve((close - m_pos) / 2);
        for (; m_pos < close; m_pos += 2) {
            const int hi = HexDigit(m_text[m_pos]), lo = HexDigit(m_text[m_pos + 1]);
            if (hi < 0 || lo < 0)
                return Fail("bad hex digit");
            bytes.push_back(uint8_t(hi << 4 | lo));
        }
        ++m_pos;
        return Value(std::move(bytes));
    }

    // Code points come from four hex digits, so three bytes are enough: 0x20AC becomes E2 82 AC.
    // Surrogate halves are refused and never joined into pairs.
    static bool AppendUtf8(uint32_t cp, std::string& out)
    {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return false;
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
        return true;
    }

    // Valid UTF-8 of one code point at s[i], its length or 0.
    static size_t Utf8Length(std::string_view s, size_t i)
    {
        const unsigned char c = s[i];
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is checked against the end of the text before any continuation byte is read.
        // Lead bytes C0 and C1 are refused because they could only encode ASCII in two bytes.
        if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2))
            return 0;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return 0;
        return n;
    }

    // Expects the position on the opening quote and leaves it after the closing one. Used for both
    // text values and dictionary keys.
    std::optional<std::string> ReadString()
    {
        ++m_pos;
        std::string out;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '"') {
                ++m_pos;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("control character in text");
            if (c != '\\') {
                const size_t n = Utf8Length(m_text, m_pos);
                if (n == 0)
                    return Fail("bad UTF-8");
                out.append(m_text.substr(m_pos, n));
                m_pos += n;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as truncated text.
            if (++m_pos >= m_text.size())
                break;
            const char e = m_text[m_pos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'u': {
                if (m_pos + 4 > m_text.size())
                    return Fail("truncated escape");
                uint32_t cp = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = HexDigit(m_text[m_pos++]);
                    if (h < 0)
                        return Fail("bad escape");
                    cp = cp << 4 | uint32_t(h);
                }
                if (!AppendUtf8(cp, out))
                    return Fail("bad escape");
                break;
            }
            default: return Fail("unknown escape");
            }
        }
        return Fail("truncated text");
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

} // namespace

std::optional<std::string> WritePropertyList(const Value& value)
{
    std::string out;
    // Partial output from a failed write is dropped here, so callers get complete text or nothing.
    if (!Write(value, out, 0))
        return std::nullopt;
    return out;
}

std::optional<Value> ReadPropertyList(std::string_view text, std::string* error)
{
    Reader reader(text);
    auto v = reader.ReadAll();
    // The caller's error string is written only on failure; after a success it keeps whatever it
    // held before.
    if (!v && error)
        *error = reader.error;
    return v;
}

} // namespace QorPlatform::Foundation
