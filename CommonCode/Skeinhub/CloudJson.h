#pragma once
// The cloud client's JSON: a read-only node interface over a parsed answer, a writer of
// flat or dotted-path objects of texts, a filler of hand-written JSON templates, and
// the reader of the messages a machine accepts. Answers are network data: the text is
// bounded in size and nesting before it is parsed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Skeinhub {

// Deeper answers are refused as unreadable rather than parsed recursively.
inline constexpr std::size_t kMaxCloudJsonDepth = 64;
inline constexpr std::size_t kMaxCloudJsonBytes = 16u << 20;

class JsonNodeBadOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IJsonNode;

class SharedJsonNode : public std::shared_ptr<const IJsonNode> {
public:
    using std::shared_ptr<const IJsonNode>::shared_ptr;
    SharedJsonNode(std::shared_ptr<const IJsonNode> p) : std::shared_ptr<const IJsonNode>(std::move(p)) {}

    template <class Node, class... Args>
    static std::pair<Node*, SharedJsonNode> MakeT(Args&&... args)
    {
        auto node = std::make_shared<Node>(std::forward<Args>(args)...);
        Node* raw = node.get();
        return {raw, SharedJsonNode(std::move(node))};
    }
};

class IJsonNode {
public:
    virtual ~IJsonNode() = default;
    // A key is a path of steps separated by "."; each takes the first child of that key.
    virtual SharedJsonNode operator[](const std::string& key) const = 0;
    // Among the array elements (children with the empty key).
    virtual SharedJsonNode operator[](std::uint32_t index) const = 0;
    virtual bool has(const std::string& key) const = 0;
    virtual bool has(std::uint32_t index) const = 0;
    virtual std::size_t array_size() const = 0;
    virtual std::string string() const = 0;
    // The text read as a number or a truth value; a text of another kind throws the
    // property tree's conversion error.
    virtual double as_double() const = 0;
    virtual bool as_bool() const = 0;
};

// Throws the property tree's parse error for text that is not one JSON value, for a
// text over kMaxCloudJsonBytes and for nesting over kMaxCloudJsonDepth.
SharedJsonNode ParseJson(const std::string& text);

// Never throws: nothing for text that ParseJson refuses.
SharedJsonNode TryParseJson(const std::string& text);

class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Sets the text at the dotted key path; a repeated key keeps the last value.
    void put(const std::string& key, const std::string& value);
    // Every value a string; ends with one line feed. Throws the property tree's JSON
    // error when one key is a path prefix of another.
    std::string write_json(bool pretty) const;

    struct TemplateValue {
        std::optional<std::pair<double, std::uint32_t>> number; // value, decimals
        std::optional<std::int64_t> integer;
        std::optional<std::string> text;
        std::string ToJsonString() const;
    };
    // Every placeholder replaced, in order, by the JSON text of its value.
    static std::string TemplateWrite(const std::string& templ,
                                     const std::vector<std::pair<std::string, TemplateValue>>& values);

private:
    struct Tree;
    std::unique_ptr<Tree> m_tree;
};

std::string CreateJson(const std::vector<std::pair<std::string, std::string>>& pairs, bool pretty);

// Calls f with every array element in order, in one pass (an index loop over another
// implementation's nodes). Stops early when f returns false.
void ForEachArrayElement(const IJsonNode& node, const std::function<bool(const IJsonNode&)>& f);

enum class EMachineDesignCapability : std::uint8_t {
    Vp3Design = 0,
    Qh4Design = 2,
};

// The design kinds of the first "load-embedded-design" message in a machine's list.
std::optional<std::set<EMachineDesignCapability>> check_embedded_embroidery(const IJsonNode& messages);

} // namespace QorSoftware::Skeinhub
