#pragma once
// The event-driven XML reader (libxml2's SAX interface): element starts and ends and the
// text between tags reach a delegate in document order. It reads only the bytes it is
// given: no network, no DTD is loaded and no entity is expanded (a reference to a
// declared entity is an error, the predefined ones are text). Input beyond the size cap
// or nested beyond the depth cap is refused before or when it is reached.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::Foundation {

class XmlParserDelegate {
public:
    virtual ~XmlParserDelegate() = default;
    // Attributes as (name, value), in document order; names without prefixes.
    virtual void DidStartElement(const std::string& /*name*/,
                                 const std::vector<std::pair<std::string, std::string>>& /*attributes*/)
    {
    }
    virtual void DidEndElement(const std::string& /*name*/) {}
    // The text between two tags, in one piece (CDATA and character references included).
    virtual void FoundCharacters(const std::string& /*text*/) {}
};

struct XmlParserLimits {
    std::size_t maxBytes = 4u << 20;
    int maxDepth = 32;
};

struct XmlParseResult {
    bool ok = false;
    std::string error; // empty when ok
};

// The delegate hears what was read up to an error as well.
XmlParseResult ParseXml(const void* bytes, std::size_t size, XmlParserDelegate& delegate, const XmlParserLimits& limits = {});
// A missing or unreadable file, or one over the size cap, is an error before any event.
XmlParseResult ParseXmlFile(const std::string& path, XmlParserDelegate& delegate, const XmlParserLimits& limits = {});

} // namespace QorPlatform::Foundation
