#pragma once
// The event-driven XML reader (libxml2's SAX interface): element starts and ends and the
// text between tags reach a delegate in document order. It reads only the bytes it is
// given: no network, no DTD is loaded and no entity is expanded (a reference to a
// declared entity is an error, the predefined ones are text) unless the limits let plain
// internal entities through. Input beyond the size cap or nested beyond the depth cap is
// refused before or when it is reached.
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

    // The same starts and ends with prefixes kept; by default they reach the calls above
    // with local names. Prefix empty when the name has none.
    struct QualifiedAttribute {
        std::string prefix, localName, value;
    };
    virtual void DidStartQualifiedElement(const std::string& prefix, const std::string& localName,
                                          const std::vector<QualifiedAttribute>& attributes);
    // The parser's own call: the attributes are handed over, for a delegate that keeps
    // them without copying; by default the call above.
    virtual void TakeQualifiedElement(const std::string& prefix, const std::string& localName,
                                      std::vector<QualifiedAttribute>&& attributes)
    {
        DidStartQualifiedElement(prefix, localName, attributes);
    }
    virtual void DidEndQualifiedElement(const std::string& /*prefix*/, const std::string& localName)
    {
        DidEndElement(localName);
    }
    // Comments and processing instructions of the document (not of its DTD) are heard only
    // by a delegate that asks for them; text around one then comes as two runs.
    virtual bool WantsCommentsAndInstructions() const { return false; }
    virtual void FoundComment(const std::string& /*text*/) {}
    virtual void FoundProcessingInstruction(const std::string& /*target*/, const std::string& /*data*/) {}
};

struct XmlParserLimits {
    std::size_t maxBytes = 4u << 20;
    int maxDepth = 32;
    // Off: every entity reference but the predefined ones is an error. On: a general
    // entity of the document's own internal subset whose text holds neither "&" nor "<"
    // is expanded in text and attribute values; external, parameter and unparsed
    // entities stay errors, as does expanding more text in all than the input's size.
    bool internalEntities = false;
    std::size_t maxEntityDeclarations = 1000;
    std::size_t maxEntityBytes = 64u << 10;
};

struct XmlParseResult {
    bool ok = false;
    std::string error; // empty when ok
    std::string version; // of the XML declaration; empty without one
    bool standalone = false; // the declaration says standalone="yes"
};

// The delegate hears what was read up to an error as well.
XmlParseResult ParseXml(const void* bytes, std::size_t size, XmlParserDelegate& delegate, const XmlParserLimits& limits = {});
// A missing or unreadable file, or one over the size cap, is an error before any event.
XmlParseResult ParseXmlFile(const std::string& path, XmlParserDelegate& delegate, const XmlParserLimits& limits = {});

} // namespace QorPlatform::Foundation
