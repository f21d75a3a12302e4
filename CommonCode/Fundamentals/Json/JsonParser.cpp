/*
 * Builds a node tree from JSON text in one forward walk, with an explicit stack of open objects
 * and arrays instead of recursion. Parse checks that the trimmed text starts and ends with braces;
 * the walk then appends members as it meets them and finishes each node when it is popped, which
 * sorts it and drops repeated names. Between the members of an object, bytes without a meaning are
 * skipped, while a malformed value or a misplaced bracket throws BadParse. Names are stored
 * unescaped, string values still escaped. The file readers load the whole stream and end in the
 * same Parse.
 */
#include "Fundamentals/Json/JsonParser.h"

#include "Fundamentals/FileSystem.h"

#include <cstring>

namespace QorSoftware::Json {

namespace {

bool IsJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Wider than the grammar on purpose of the token: "12abc" is collected whole and then refused by
// IsJsonLiteral, not split into a number and a rest.
bool IsLiteralChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
           c == '.';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// true, false, null or a number of the JSON grammar.
bool IsJsonLiteral(std::string_view t)
{
    if (t == "true" || t == "false" || t == "null")
        return true;
    size_t i = 0;
    const size_t n = t.size();
    if (i < n && t[i] == '-')
        ++i;
    if (i >= n || !IsDigit(t[i]))
        return false;
    // A leading zero stands alone: "012" stops after the first digit and fails the final length
    // test. "-0.5e+3" passes each part and ends at 7, its length.
    if (t[i] == '0')
        ++i;
    else
        while (i < n && IsDigit(t[i]))
            ++i;
    if (i < n && t[i] == '.') {
        ++i;
        if (i >= n || !IsDigit(t[i]))
            return false;
        while (i < n && IsDigit(t[i]))
            ++i;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (i >= n || !IsDigit(t[i]))
            return false;
        while (i < n && IsDigit(t[i]))
            ++i;
    }
    return i == n;
}

[[noreturn]] void ThrowUnexpected(const std::string& text, size_t at)
{
    // Quotes at most 20 bytes, fewer near the end of the text.
    throw BadParse("Unexpected format while reading template data, at '" + text.substr(at, 20) + "'");
}

// An object or array still being filled. The node is shared with its parent's member, so what is
// added here appears in the tree; nextIndex counts array elements only.
struct Frame {
    CShNode node;
    bool isArray = false;
    uint64_t nextIndex = 0;
};

class Parser {
public:
    // Keeps a reference, so the text must outlive the parser.
    explicit Parser(const std::string& text) : m_text(text), m_n(text.size()) {}

    CShNode run()
    {
        // This extra root holds the outermost object as a member with the empty name, because
        // m_lastName is still empty when the first brace opens. The lookup of "" at the end
        // returns that object.
        CShNode root = CShNode::New();
        m_stack.push_back(Frame{root});
        while (m_p < m_n) {
            const char c = m_text[m_p];
            if (c == '\n' || c == '\r') {
                ++m_order;
                ++m_p;
            } else if (m_stack.back().isArray) {
                arrayByte(c);
            } else {
                objectByte(c);
            }
        }
        // Objects left open at the end stay as they are.
        while (m_stack.size() > 1)
            pop();
        root.get()->finishAppending();
        return root.TryGetNodeForKey("");
    }

private:
    void objectByte(char c)
    {
        switch (c) {
        case '"':
            member();
            break;
        case '{':
            ++m_order;
            // Reached for the outermost object and for member values: member() stops behind the
            // colon, and the name it left in m_lastName is used here.
            open(m_lastName, false, m_p);
            ++m_p;
            break;
        case '}':
            // A brace that finds only the document root is ignored.
            if (m_stack.size() > 1)
                pop();
            ++m_p;
            break;
        case '[':
        case ']':
            // Arrays that are member values are opened in member(), so a bracket met here has no
            // name to go under.
            ThrowUnexpected(m_text, m_p);
        default:
            ++m_p;
            break;
        }
    }

    void arrayByte(char c)
    {
        if (c == ']') {
            // The document root is never an array, so there is always a frame of its own to pop.
            pop();
            ++m_p;
            return;
        }
        // Commas only separate and are not counted: "[1,,2]" gives the elements 0 and 1.
        if (c == ',' || c == ' ' || c == '\t') {
            ++m_p;
            return;
        }
        // Not to be used after open(), whose push_back may move the frames; the name is therefore
        // made first.
        Frame& top = m_stack.back();
        const std::string name = std::to_string(top.nextIndex++);
        // Elements take numbers of their own so that document order lists them in sequence.
        if (c == '{' || c == '[') {
            ++m_order;
            open(name, c == '[', m_p);
            ++m_p;
        } else if (!value(name, m_p)) {
            ThrowUnexpected(m_text, m_p);
        }
    }

    void member()
    {
        const size_t tokenStart = m_p;
        std::string key;
        size_t q = m_p;
        // Moves q behind the closing quote. An unclosed name leaves q at the end of the text, and
        // the colon test below then throws.
        readString(m_text, q, false, key);
        // The key must be closed and followed by a colon.
        while (q < m_n && IsJsonSpace(m_text[q]))
            ++q;
        if (q >= m_n || m_text[q] != ':')
            ThrowUnexpected(m_text, tokenStart);
        ++q;
        // Unescaped here so that lookups with plain text find the member, whatever escapes the
        // document used.
        UnescapeI(key);
        m_lastName = key;

        size_t v = q;
        while (v < m_n && IsJsonSpace(m_text[v]))
            ++v;
        if (v >= m_n)
            ThrowUnexpected(m_text, tokenStart);
        const char c = m_text[v];
        if (c == '"') {
            // Line breaks between colon and string are not counted (as the writer never makes them).
            std::string text;
            readString(m_text, v, false, text);
            m_stack.back().node.get()->append(Key{m_lastName, m_order}, CShNode::New(std::move(text)));
            m_p = v;
            return;
        }
        if (c == '{') {
            m_p = q; // the walk counts the line breaks and opens the object
            return;
        }
        // m_p is about to jump over this stretch, so the main loop will not see its line breaks.
        countLineBreaks(q, v);
        if (c == '[') {
            ++m_order;
            open(m_lastName, true, tokenStart);
            m_p = v + 1;
            return;
        }
        m_p = v;
        if (!value(m_lastName, tokenStart))
            ThrowUnexpected(m_text, tokenStart);
    }

    // A string or literal value at m_p, stored under the name; false when there is none.
    bool value(const std::string& name, size_t tokenStart)
    {
        const char c = m_text[m_p];
        Node* target = m_stack.back().node.get();
        // Array elements each take a new number, while a plain member of an object uses the
        // current one.
        if (m_stack.back().isArray)
            ++m_order;
        if (c == '"') {
            std::string text;
            readString(m_text, m_p, false, text);
            target->append(Key{name, m_order}, CShNode::New(std::move(text)));
            return true;
        }
        size_t e = m_p;
        while (e < m_n && IsLiteralChar(m_text[e]))
            ++e;
        const std::string_view literal(m_text.data() + m_p, e - m_p);
        if (literal.empty() || !IsJsonLiteral(literal))
            ThrowUnexpected(m_text, tokenStart);
        target->append(Key{name, m_order}, CShNode::New(std::string(literal)));
        m_p = e;
        return true;
    }

    void open(const std::string& name, bool isArray, size_t at)
    {
        // The stack includes the document root, so exactly kMaxJsonDepth objects and arrays may be
        // open at once.
        if (m_stack.size() > kMaxJsonDepth)
            ThrowUnexpected(m_text, at);
        CShNode child = CShNode::New();
        // A name already present keeps its first member; the later one is filled and
        // dropped when its object is finished.
        m_stack.back().node.get()->append(Key{name, m_order}, child);
        m_stack.push_back(Frame{child, isArray, 0});
    }

    void pop()
    {
        // Must run before the node is searched, since appended members are unsorted until then.
        m_stack.back().node.get()->finishAppending();
        m_stack.pop_back();
    }

    void countLineBreaks(size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i)
            if (m_text[i] == '\n' || m_text[i] == '\r')
                ++m_order;
    }

    const std::string& m_text;
    const size_t m_n;
    size_t m_p = 0;
    std::vector<Frame> m_stack;
    std::string m_lastName;
    // Grows at line breaks, at opening braces and brackets and at array elements. Only comparisons
    // matter, so counting CR LF twice does no harm. Plain members on one line share a number and
    // are then listed by name.
    uint32_t m_order = 1;
};

} // namespace

CShNode Parse(const std::string& text)
{
    // The trimmed range serves only this check; the parser walks the whole text, so leading line
    // breaks count towards the order.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsJsonSpace(text[first]))
        ++first;
    while (last > first && IsJsonSpace(text[last - 1]))
        --last;
    if (first == last || text[first] != '{' || text[last - 1] != '}')
        throw BadParse("Not Json Data");
    return Parser(text).run();
}

// Takes over the stream and closes it. A null stream or a read error gives an empty handle, while
// text that is not valid throws from Parse after the stream is closed.
CShNode ParseFP(FILE* stream)
{
    if (!stream)
        return {};
    std::string text;
    char buffer[1024];
    bool failed = false;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, stream);
        text.append(buffer, got);
        if (got < sizeof buffer) {
            // A short read means either the end or an error, and the stream can tell which only
            // until it is closed.
            failed = std::ferror(stream) != 0;
            break;
        }
    }
    std::fclose(stream);
    if (failed)
        return {};
    return Parse(text);
}

CShNode ParseFromFile(const std::string& utf8Path)
{
    // A file that cannot be opened yields a null stream and so an empty handle, not an exception.
    return ParseFP(std::fopen(utf8Path.c_str(), "rb"));
}

CShNode ParseFromFile(const std::wstring& path)
{
    return ParseFP(wfopen(path.c_str(), L"rb"));
}

void readString(const std::string& text, size_t& pos, bool keyMode, std::string& out)
{
    out.clear();
    const size_t n = text.size();
    // pos must stand on the opening quote, which is skipped without a test. For "a\"b" with its
    // quotes, starting at 0, out becomes a\"b and pos ends at 6.
    ++pos;
    bool closed = false;
    while (pos < n) {
        size_t special = pos;
        while (special < n && text[special] != '"' && text[special] != '\\')
            ++special;
        if (special == n) {
            out.append(text, pos, n - pos);
            pos = n;
            break;
        }
        out.append(text, pos, special - pos);
        pos = special;
        if (text[pos] == '"') {
            closed = true;
            break;
        }
        out += '\\';
        ++pos;
        if (pos >= n)
            break;
        const char d = text[pos];
        // strchr also finds the terminating zero of its list, hence the second test. Consuming the
        // character here keeps an escaped quote from ending the string.
        if (std::strchr("\"/\\bfnrt", d) && d != '\0') {
            out += d;
            ++pos;
        } else if (d == 'u') {
            // The letter u and up to four digits are copied unchecked; UnescapeI judges them
            // later.
            const size_t take = std::min<size_t>(5, n - pos);
            out.append(text, pos, take);
            pos += take;
        }
    }
    if (!closed)
        return;
    // In key mode pos goes behind the next colon, or to the end when there is none; otherwise just
    // behind the closing quote.
    if (keyMode) {
        const size_t colon = text.find(':', pos);
        pos = colon == std::string::npos ? n : colon + 1;
    } else {
        ++pos;
    }
}

// Writes one to four bytes without a terminator and returns the position behind them, so the
// buffer needs room for four. 0x20AC becomes E2 82 AC.
char* append(uint32_t cp, char* out)
{
    auto put = [&out](uint32_t b) { *out++ = static_cast<char>(static_cast<unsigned char>(b)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | ((cp >> 18) & 0x07));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
    return out;
}

void UTF8Decode4BytesUnicode(const std::string& bytes, std::vector<uint32_t>& codePoints)
{
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        uint32_t value = b;
        // The lead byte gives the number of following bytes and its own payload bits; testing from
        // the highest value down makes each range exclusive. Forms of five and six bytes are read
        // too.
        if (b >= 0xFC) {
            extra = 5;
            value = b & 0x01;
        } else if (b >= 0xF8) {
            extra = 4;
            value = b & 0x03;
        } else if (b >= 0xF0) {
            extra = 3;
            value = b & 0x07;
        } else if (b >= 0xE0) {
            extra = 2;
            value = b & 0x0F;
        } else if (b >= 0xC0) {
            extra = 1;
            value = b & 0x1F;
        }
        // A stray continuation byte stands for itself; a cut-off sequence takes what remains.
        ++i;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. Results are
        // added behind whatever codePoints already holds.
        for (size_t k = 0; k < extra && i < n; ++k, ++i)
            value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
        codePoints.push_back(value);
    }
}

} // namespace QorSoftware::Json
