/*
 * Parses JSON text into a Boost property tree served as nodes, and writes JSON from key and value
 * pairs or from a text template. ParseJson checks size and nesting before the recursive reader
 * starts. Each node shares ownership of the whole document and points at one element in it, so a
 * child stays usable after its parent is gone. Array elements are the children with an empty key,
 * a property tree convention that counting, indexing and iteration here depend on.
 */
#include "Skeinhub/CloudJson.h"

#include "Fundamentals/Json/JsonWriter.h"
#include "Fundamentals/TextEncodings.h"

#include <boost/format.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <locale>
#include <sstream>

namespace QorSoftware::Skeinhub {

namespace {

namespace pt = boost::property_tree;

// The nesting of the text, counted outside strings; the reader recurses per level.
void CheckBounds(const std::string& text)
{
    if (text.size() > kMaxCloudJsonBytes)
        throw pt::json_parser::json_parser_error("text too large", "", 0);
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string. A backslash at the very
            // end moves i past the text and the loop stops.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Counted before comparing, so exactly kMaxCloudJsonDepth levels pass and one more
            // throws.
            if (++depth > kMaxCloudJsonDepth)
                throw pt::json_parser::json_parser_error("nesting too deep", "", 0);
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Surplus closing brackets are ignored, as the unsigned depth would wrap below 0;
            // whether brackets match is for the reader to judge.
            --depth;
        }
    }
}

class JsonNode final : public IJsonNode {
public:
    // The element must belong to the document or be null; accessors then throw or report nothing
    // found.
    JsonNode(std::shared_ptr<const pt::ptree> document, const pt::ptree* element)
        : m_document(std::move(document)), m_element(element)
    {
    }

    const pt::ptree* element() const { return m_element; }
    // A node of the same document, made on the stack.
    JsonNode ChildNode(const pt::ptree* child) const { return JsonNode(m_document, child); }

    SharedJsonNode operator[](const std::string& key) const override
    {
        const pt::ptree* child = Find(key);
        if (child == nullptr)
            throw JsonNodeBadOperation("Bad path: " + key);
        return Child(child);
    }
    SharedJsonNode operator[](std::uint32_t index) const override
    {
        const pt::ptree* child = Element(index);
        if (child == nullptr)
            throw JsonNodeBadOperation("Bad path (index): " + std::to_string(index));
        return Child(child);
    }
    bool has(const std::string& key) const override { return Find(key) != nullptr; }
    bool has(std::uint32_t index) const override { return Element(index) != nullptr; }
    // Counts children with an empty key: [1,[2,3]] gives 2, while a plain value gives 0.
    std::size_t array_size() const override
    {
        if (m_element == nullptr)
            return 0;
        std::size_t n = 0;
        for (const auto& [key, child] : *m_element)
            n += key.empty() ? 1 : 0;
        return n;
    }
    // The tree stores every value as text, so a number comes back as written, and an object or
    // array gives an empty string.
    std::string string() const override
    {
        if (m_element == nullptr)
            throw JsonNodeBadOperation("Couldn't access the string value at this node.");
        return m_element->data();
    }
    // Text that does not convert throws Boost's own ptree_bad_data, not JsonNodeBadOperation.
    double as_double() const override
    {
        if (m_element == nullptr)
            throw JsonNodeBadOperation("Couldn't access the double value at this node.");
        return m_element->get_value<double>();
    }
    bool as_bool() const override
    {
        if (m_element == nullptr)
            throw JsonNodeBadOperation("Couldn't access the double value at this node.");
        return m_element->get_value<bool>();
    }

private:
    SharedJsonNode Child(const pt::ptree* child) const { return std::make_shared<JsonNode>(m_document, child); }
    const pt::ptree* Find(const std::string& key) const
    {
        if (m_element == nullptr)
            return nullptr;
        // The key is a dotted path: "a.b" looks up b inside a, and an empty key yields the element
        // itself.
        const auto found = m_element->get_child_optional(pt::ptree::path_type(key, '.'));
        return found ? &*found : nullptr;
    }
    const pt::ptree* Element(std::uint32_t index) const
    {
        if (m_element == nullptr)
            return nullptr;
        std::uint32_t i = 0;
        // i advances only for empty keys because of the short circuit, so named members do not
        // shift the index.
        for (const auto& [key, child] : *m_element)
            if (key.empty() && i++ == index)
                return &child;
        return nullptr;
    }

    std::shared_ptr<const pt::ptree> m_document;
    // Not owned; m_document keeps the target alive.
    const pt::ptree* m_element;
};

} // namespace

SharedJsonNode ParseJson(const std::string& text)
{
    CheckBounds(text);
    auto tree = std::make_shared<pt::ptree>();
    std::istringstream in(text);
    pt::read_json(in, *tree);
    // Taken before the move empties tree; the document itself stays at the same address.
    const pt::ptree* root = tree.get();
    return std::make_shared<JsonNode>(std::move(tree), root);
}

// Null covers malformed text as well as text over the size or depth limit.
SharedJsonNode TryParseJson(const std::string& text)
{
    try {
        return ParseJson(text);
    } catch (const std::exception&) {
        return nullptr;
    }
}

struct JsonWriter::Tree {
    pt::ptree tree;
};

JsonWriter::JsonWriter() : m_tree(std::make_unique<Tree>()) {}
JsonWriter::~JsonWriter() = default;

// Dots in the key create nested objects, and an existing value at that path is replaced. Values
// are written as quoted strings.
void JsonWriter::put(const std::string& key, const std::string& value)
{
    m_tree->tree.put(pt::ptree::path_type(key, '.'), value);
}

std::string JsonWriter::write_json(bool pretty) const
{
    std::ostringstream out;
    pt::write_json(out, m_tree->tree, pretty);
    return out.str();
}

// The first member that is set wins, in the order number, text, integer; with none set the result
// is empty.
std::string JsonWriter::TemplateValue::ToJsonString() const
{
    if (number) {
        // Builds the format first: 2 decimals give "%.2f", which turns 1.5 into 1.50. The classic
        // locale keeps the decimal point a dot, as JSON requires.
        const std::string format = (boost::format("%%.%df", std::locale::classic()) % number->second).str();
        return (boost::format(format, std::locale::classic()) % number->first).str();
    }
    // The quotes are added here, so the template must not put its own around the placeholder.
    if (text)
        return "\"" + Json::EscapizeForJson(*text) + "\"";
    if (integer)
        return std::to_string(*integer);
    return {};
}

std::string JsonWriter::TemplateWrite(const std::string& templ,
                                      const std::vector<std::pair<std::string, TemplateValue>>& values)
{
    std::string text = templ;
    // Replacements run in the given order, each on the text left by the previous one, so a
    // placeholder contained in another should come after it.
    for (const auto& [placeholder, value] : values)
        if (!placeholder.empty())
            findAndReplace(text, placeholder, value.ToJsonString());
    return text;
}

std::string CreateJson(const std::vector<std::pair<std::string, std::string>>& pairs, bool pretty)
{
    JsonWriter writer;
    for (const auto& [key, value] : pairs)
        writer.put(key, value);
    return writer.write_json(pretty);
}

// Calls f for the elements in order until it returns false. Nodes passed to f exist only during
// that call, so f must not keep references to them.
void ForEachArrayElement(const IJsonNode& node, const std::function<bool(const IJsonNode&)>& f)
{
    const auto* own = dynamic_cast<const JsonNode*>(&node);
    if (own == nullptr) {
        for (std::uint32_t i = 0; i < node.array_size(); ++i)
            if (!f(*node[i]))
                return;
        return;
    }
    if (own->element() == nullptr)
        return;
    // One pass over the children; fetching by index would search from the start for each element.
    for (const auto& [key, child] : *own->element())
        if (key.empty() && !f(own->ChildNode(&child)))
            return;
}

// Looks for the first load-embedded-design message that has parameters and collects the formats it
// lists. An empty set means such a message named no known format; nullopt means there was none.
std::optional<std::set<EMachineDesignCapability>> check_embedded_embroidery(const IJsonNode& messages)
{
    const auto* node = dynamic_cast<const JsonNode*>(&messages);
    if (node == nullptr || node->element() == nullptr)
        return std::nullopt;
    for (const auto& [key, child] : *node->element()) {
        const auto id = child.get_child_optional("id");
        const auto parameters = child.get_child_optional("parameters");
        if (!id || id->data() != "load-embedded-design" || !parameters)
            continue;
        std::set<EMachineDesignCapability> kinds;
        for (const auto& [unused, name] : *parameters) {
            if (name.data() == "vp3-data-in-base64")
                kinds.insert(EMachineDesignCapability::Vp3Design);
            else if (name.data() == "qh4-data-in-base64")
                kinds.insert(EMachineDesignCapability::Qh4Design);
        }
        return kinds;
    }
    return std::nullopt;
}

} // namespace QorSoftware::Skeinhub
