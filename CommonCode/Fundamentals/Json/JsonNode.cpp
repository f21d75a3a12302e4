/*
 * Keeps a JSON tree whose nodes hold a value as escaped text and their members in a vector sorted
 * by name, so a lookup is a binary search. Handles share nodes, so a change made through one copy
 * shows in the others. Methods that need a node reach it through node(), which throws on an empty
 * handle, while TryGetNodeForKey answers with an empty one. Numbers are converted from the
 * unescaped text at each read, and the escape decoding at the end also serves the parser for
 * member names.
 */
#include "Fundamentals/Json/JsonNode.h"

#include "Fundamentals/TextConversions.h"

#include <algorithm>
#include <charconv>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace QorSoftware::Json {

namespace {

const char* const kZeroPointer = "Accessing a zero pointer.";

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Shorter names are smaller; equal lengths compare bytewise.
bool BiggestNumberStringLess(const std::string& a, const std::string& b)
{
    // For decimal names without leading zeros this is numeric order: "9" comes before "10", which
    // a plain bytewise comparison would reverse.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

} // namespace

Node::~Node() = default;

Node::Members::const_iterator Node::lowerBound(std::string_view name) const
{
    // Needs the members sorted, so after append it gives no reliable answer until finishAppending
    // has run.
    return std::lower_bound(m_members.begin(), m_members.end(), name,
                            [](const Member& m, std::string_view n) { return std::string_view(m.first.name) < n; });
}

bool Node::insert(Key key, CShNode child)
{
    const auto it = lowerBound(key.name);
    if (it != m_members.end() && it->first.name == key.name)
        return false;
    // The position found by the search is also the one that keeps the vector sorted.
    m_members.emplace(it, std::move(key), std::move(child));
    return true;
}

const CShNode* Node::find(std::string_view name) const
{
    const auto it = lowerBound(name);
    return it != m_members.end() && it->first.name == name ? &it->second : nullptr;
}

CShNode& Node::findOrAdd(const std::string& name)
{
    // Turns the const iterator into a mutable one by its offset. The reference returned at the end
    // is valid only until the next insertion, which may move the members.
    auto it = m_members.begin() + (lowerBound(name) - m_members.cbegin());
    if (it == m_members.end() || it->first.name != name)
        it = m_members.emplace(it, Key{name, 0}, CShNode());
    return it->second;
}

void Node::finishAppending()
{
    // Stability matters: equal names stay in append order, and unique then keeps the first.
    // Appending a(1), b(2), a(3) leaves a(1), b(2).
    std::stable_sort(m_members.begin(), m_members.end(),
                     [](const Member& a, const Member& b) { return a.first.name < b.first.name; });
    m_members.erase(std::unique(m_members.begin(), m_members.end(),
                                [](const Member& a, const Member& b) { return a.first.name == b.first.name; }),
                    m_members.end());
}

CShNode CShNode::New(std::string value)
{
    return CShNode(std::make_shared<Node>(std::move(value)));
}

Node& CShNode::node() const
{
    if (!m_node)
        throw std::out_of_range(kZeroPointer);
    return *m_node;
}

CShNode CShNode::operator[](const std::string& name) const
{
    // Reading a missing name changes the node: afterwards contains is true for that name although
    // its handle is empty. Use TryGetNodeForKey to look without adding.
    return node().findOrAdd(name);
}

CShNode CShNode::operator[](uint64_t index) const
{
    return (*this)[std::to_string(index)];
}

bool CShNode::contains(const std::string& name) const
{
    return node().find(name) != nullptr;
}

CShNode CShNode::TryGetNodeForKey(const std::string& name) const
{
    if (!m_node)
        return {};
    const CShNode* found = m_node->find(name);
    return found ? *found : CShNode();
}

std::vector<Key> CShNode::keys2(bool inDocumentOrder) const
{
    const auto& members = node().members();
    std::vector<Key> result;
    result.reserve(members.size());
    for (const auto& [key, child] : members)
        result.push_back(key);
    // Members arrive in name order, where "10" precedes "2". The stable sort keeps that name order
    // among keys with the same order number.
    if (inDocumentOrder)
        std::stable_sort(result.begin(), result.end(),
                         [](const Key& a, const Key& b) { return a.order < b.order; });
    return result;
}

std::vector<std::string> CShNode::keys(bool inDocumentOrder) const
{
    std::vector<std::string> names;
    for (auto& key : keys2(inDocumentOrder))
        names.push_back(std::move(key.name));
    return names;
}

uint64_t CShNode::seqLength() const
{
    const auto& members = node().members();
    if (members.empty())
        return 0;
    // The greatest name is sought by length first, because in the stored order the last of "0" to
    // "11" is "9".
    const std::string* biggest = nullptr;
    for (const auto& [key, child] : members)
        if (!biggest || BiggestNumberStringLess(*biggest, key.name))
            biggest = &key.name;
    const uint64_t count = members.size();
    // Twelve members whose greatest name is "11" give 12 without looking up each index.
    if (*biggest == std::to_string(count - 1))
        return count;
    uint64_t k = 0;
    // Otherwise the length is the unbroken run from 0: names "0", "1", "3" give 2, and names "0",
    // "x" give 1.
    while (k < count && node().find(std::to_string(k)))
        ++k;
    return k;
}

const std::string& CShNode::rawValue() const
{
    return node().value();
}

std::string CShNode::asString() const
{
    // Works on a copy, so the stored text stays escaped.
    std::string text = node().value();
    UnescapeI(text);
    return text;
}

int32_t CShNode::asInt() const
{
    // std::stoi: the C library's decimal reading, which is not locale-dependent for integers.
    return std::stoi(asString());
}

double CShNode::asDouble() const
{
    // Locale-independent form of std::stof: blanks, an optional sign, the longest number.
    const std::string text = asString();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && IsCSpace(*p))
        ++p;
    bool negative = false;
    // from_chars accepts a minus but no plus, so the sign is taken here. A second sign is refused,
    // since from_chars would otherwise read the minus in "+-1".
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            throw std::invalid_argument("stof");
    }
    float value = 0.0f;
    // Reads the longest numeric prefix, so "12abc" gives 12; text with no number at the start
    // throws below, as does one beyond the range of float, such as "1e50".
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        throw std::invalid_argument("stof");
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("stof");
    return static_cast<double>(negative ? -value : value);
}

void CShNode::setString(const std::string& escapedValue) const
{
    node().setValue(escapedValue);
}

void CShNode::AddValue(const CShNode& target, const std::string& name, const std::string& escapedValue)
{
    Node& n = target.node();
    if (n.find(name))
        return;
    // Present orders 1 and 4 give 5; the first member of an empty node gets 0.
    uint32_t order = 0;
    if (!n.members().empty()) {
        uint32_t biggest = 0;
        for (const auto& [key, child] : n.members())
            biggest = std::max(biggest, key.order);
        order = biggest + 1;
    }
    n.insert(Key{name, order}, CShNode::New(escapedValue));
}

int asHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

uint64_t asHex(const CShNode& node)
{
    std::istringstream in(node.asString());
    in.imbue(std::locale::classic());
    uint64_t value = 0;
    // Extraction skips leading blanks, accepts a 0x prefix and stops at the first other character,
    // so "1Fz" gives 31. A number too large for 64 bits fails and also gives 0.
    if (!(in >> std::hex >> value))
        return 0;
    return value;
}

void UnescapeI(std::string& text)
{
    if (text.find('\\') == std::string::npos)
        return;
    const size_t n = text.size();
    size_t out = 0;
    bool surrogates = false;
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        // A backslash that ends the text has nothing to escape and is copied as it is.
        if (c != '\\' || i + 1 >= n) {
            text[out++] = c;
            ++i;
            continue;
        }
        const char d = text[i + 1];
        char plain = 0;
        switch (d) {
        case '"': plain = '"'; break;
        case '/': plain = '/'; break;
        case '\\': plain = '\\'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        default: break;
        }
        // Zero can mark "no short escape" because none of the short escapes stands for the zero
        // character.
        if (plain) {
            text[out++] = plain;
            i += 2;
            continue;
        }
        if (d == 'u' && i + 5 < n) {
            unsigned int u = 0;
            bool ok = true;
            for (size_t k = 2; k < 6; ++k) {
                const int h = asHex(text[i + k]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                u = (u << 4) | static_cast<unsigned int>(h);
            }
            if (ok) {
                // At most three bytes for six consumed: writing in place stays behind i.
                std::string bytes;
                AppendUtf8(u, bytes);
                for (char b : bytes)
                    text[out++] = b;
                // A character outside the 16-bit range arrives as two escapes, each encoded by
                // itself above, so the halves are joined once the whole text is resolved.
                if (u >= 0xD800 && u <= 0xDFFF)
                    surrogates = true;
                i += 6;
                continue;
            }
        }
        // An unknown or incomplete escape keeps its backslash, and the next round copies what
        // follows: "\q" stays "\q".
        text[out++] = c;
        ++i;
    }
    text.resize(out);
    if (surrogates)
        FixUtf16Surrogates(text);
}

void FixUtf16Surrogates(std::string& text)
{
    std::wstring units = ExpandUtf8KeepingSurrogates(text);
    // The text ends at the first zero unit; whatever follows it is dropped.
    const size_t zero = units.find(L'\0');
    if (zero != std::wstring::npos)
        units.resize(zero);
    // Utf16ToUtf8 joins pairs and drops stray surrogates; a single unit passes as it is.
    text = Utf16ToUtf8(units);
}

} // namespace QorSoftware::Json
