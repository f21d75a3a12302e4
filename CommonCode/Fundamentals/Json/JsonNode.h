#pragma once
// The tree of parsed JSON text. Every node has a value text and named members;
// there are no typed values: numbers are read from the text on demand, and
// sequences are objects whose member names are 0, 1, 2 ...
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QorSoftware::Json {

struct Key {
    std::string name;
    // Place in the document; used only when members are listed in document order.
    uint32_t order = 0;
};

class Node;

// Shared handle to a node; may be empty. Copies share the node.
class CShNode {
public:
    CShNode() = default;
    explicit CShNode(std::shared_ptr<Node> node) : m_node(std::move(node)) {}

    // A new node holding the value text as given (escaped form).
    static CShNode New(std::string value = {});

    // The member of that name. A missing name is added with order 0 and an empty
    // handle, and that empty handle is returned.
    CShNode operator[](const std::string& name) const;
    CShNode operator[](uint64_t index) const;
    bool contains(const std::string& name) const;
    // The member or an empty handle; never adds; an empty receiver gives an empty handle.
    CShNode TryGetNodeForKey(const std::string& name) const;
    std::vector<std::string> keys(bool inDocumentOrder) const;
    std::vector<Key> keys2(bool inDocumentOrder) const;
    uint64_t seqLength() const;
    // The value text unescaped.
    std::string asString() const;
    // std::stoi rules on asString: leading blanks, sign, the longest digit prefix.
    int32_t asInt() const;
    // Read as a float (single precision), then widened.
    double asDouble() const;
    // Stores the text unchanged; callers pass escaped text.
    void setString(const std::string& escapedValue) const;
    // Adds a leaf member whose order follows the greatest present one; an existing
    // name stays as it is.
    static void AddValue(const CShNode& node, const std::string& name, const std::string& escapedValue);

    // The stored (escaped) value text.
    const std::string& rawValue() const;
    bool empty() const noexcept { return !m_node; }
    explicit operator bool() const noexcept { return static_cast<bool>(m_node); }
    Node* get() const noexcept { return m_node.get(); }
    friend bool operator==(const CShNode& a, const CShNode& b) { return a.m_node == b.m_node; }

private:
    Node& node() const;
    std::shared_ptr<Node> m_node;
};

class Node {
public:
    // Members sorted by name (bytewise), unique by name.
    using Member = std::pair<Key, CShNode>;
    using Members = std::vector<Member>;

    explicit Node(std::string value = {}) : m_value(std::move(value)) {}
    ~Node();

    const Members& members() const noexcept { return m_members; }
    const std::string& value() const noexcept { return m_value; }
    void setValue(std::string v) { m_value = std::move(v); }
    // Inserts unless the name exists; true when inserted.
    bool insert(Key key, CShNode child);
    // The member's handle by reference, or null when missing.
    const CShNode* find(std::string_view name) const;
    CShNode& findOrAdd(const std::string& name);

    // For readers that build a node in one go: append members in any order, then
    // finish once, which sorts them and keeps the first of each name.
    void append(Key key, CShNode child) { m_members.emplace_back(std::move(key), std::move(child)); }
    void finishAppending();

private:
    Members::const_iterator lowerBound(std::string_view name) const;

    Members m_members;
    std::string m_value;
};

// The hexadecimal digit value of the character, or -1.
int asHex(char c);
// asString read as hexadecimal by stream extraction; 0 when no number can be read.
uint64_t asHex(const CShNode& node);
// Resolves the backslash escapes of JSON text in place.
void UnescapeI(std::string& text);
// Joins UTF-16 surrogate halves that were encoded one by one as UTF-8.
void FixUtf16Surrogates(std::string& text);

} // namespace QorSoftware::Json
