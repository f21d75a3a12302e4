// The event-driven XML reader: any bytes end in a result, elements balance in what the
// delegate hears before an error, and nesting stays under the cap.
#include "Platform/Foundation/XmlParser.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Depth : QorPlatform::Foundation::XmlParserDelegate {
    int depth = 0, deepest = 0;
    bool qualified = false;
    std::size_t heard = 0;
    void DidStartElement(const std::string&, const std::vector<std::pair<std::string, std::string>>&) override
    {
        deepest = ++depth > deepest ? depth : deepest;
    }
    void DidEndElement(const std::string&) override { --depth; }
    // Every other input takes comments and entities; text, expanded, stays within twice the input.
    void DidStartQualifiedElement(const std::string& prefix, const std::string& localName,
                                  const std::vector<QualifiedAttribute>& attributes) override
    {
        XmlParserDelegate::DidStartQualifiedElement(prefix, localName, attributes);
    }
    void FoundCharacters(const std::string& text) override { heard += text.size(); }
    bool WantsCommentsAndInstructions() const override { return qualified; }
    void FoundComment(const std::string& text) override { heard += text.size(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Depth d;
    QorPlatform::Foundation::XmlParserLimits limits;
    d.qualified = limits.internalEntities = size > 0 && (data[0] & 1);
    const auto result = QorPlatform::Foundation::ParseXml(data, size, d, limits);
    if (d.depth < 0 || d.deepest > limits.maxDepth || (result.ok && d.depth != 0) || (!result.ok && result.error.empty()) ||
        d.heard > 2 * size + 64)
        __builtin_trap();
    return 0;
}
