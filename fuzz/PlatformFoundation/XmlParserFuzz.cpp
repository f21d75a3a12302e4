// The event-driven XML reader: any bytes end in a result, elements balance in what the
// delegate hears before an error, and nesting stays under the cap.
#include "Platform/Foundation/XmlParser.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Depth : QorPlatform::Foundation::XmlParserDelegate {
    int depth = 0, deepest = 0;
    void DidStartElement(const std::string&, const std::vector<std::pair<std::string, std::string>>&) override
    {
        deepest = ++depth > deepest ? depth : deepest;
    }
    void DidEndElement(const std::string&) override { --depth; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Depth d;
    QorPlatform::Foundation::XmlParserLimits limits;
    const auto result = QorPlatform::Foundation::ParseXml(data, size, d, limits);
    if (d.depth < 0 || d.deepest > limits.maxDepth || (result.ok && d.depth != 0) || (!result.ok && result.error.empty()))
        __builtin_trap();
    return 0;
}
