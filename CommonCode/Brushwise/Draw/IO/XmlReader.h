#pragma once
// The pull reader an SVG file is read through: a forward-only cursor over the element
// tree that the house XML parser's events build. Outside bytes are parsed under the
// reader's own limits (64 MB, 256 levels, plain internal entities only; no network,
// no DTD, no external entity). White-space-only text runs are dropped.
#include "Fundamentals/Optional.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Xml {

enum XmlNodeType : std::int32_t { Element = 1, Text = 3, EndElement = 15 };

inline constexpr std::int32_t kXmlReaderOk = 0;
inline constexpr std::int32_t kXmlReaderNoMoreNodes = 1;
inline constexpr std::int32_t kXmlReaderFailed = std::int32_t(0x80004005u);

struct ElementName {
    std::string prefix; // empty when the name has none
    std::string localName;
    std::string Combined() const { return prefix.empty() ? localName : prefix + ":" + localName; }
};

struct Attribute {
    ElementName name;
    optional<std::string> value;
};

// Thrown by value, caught by reference; no base class on purpose.
struct XmlReaderException {
    std::string message;
    std::int32_t code = kXmlReaderFailed;
};

class IXmlReader {
public:
    virtual ~IXmlReader() = default;
    virtual bool MoveToFirstAttribute() = 0;
    virtual optional<ElementName> GetElementName() = 0;
    virtual bool IsDefault() = 0;
    virtual optional<std::vector<Attribute>> GetXmlDeclarationAttributes() = 0;
    virtual optional<Attribute> GetAttribute() = 0;
    virtual optional<std::string> GetValue() = 0;
    virtual bool MoveToNextAttribute() = 0;
    virtual bool MoveToElement() = 0;
    virtual std::int32_t Read(XmlNodeType* type) = 0;
    virtual bool IsEmptyElement() = 0;
};

// The SVG reader's parsing limits.
inline constexpr std::size_t kXmlReaderMaxBytes = 64u << 20;
inline constexpr int kXmlReaderMaxDepth = 256;
// Elements, text runs and comments of one tree: bounds the memory of a 64 MB file of
// tiny elements.
inline constexpr std::size_t kXmlReaderMaxNodes = 2'000'000;

// 0 and the reader in out, or 0x80004005 with out untouched (unreadable, over the size
// cap, not well-formed, beyond the limits).
std::int32_t CreateXmlReaderOnFile(std::unique_ptr<IXmlReader>& out, const wchar_t* path);
std::int32_t CreateXmlReaderOnBytes(std::unique_ptr<IXmlReader>& out, const void* bytes, std::size_t size);

} // namespace QorSoftware::Xml

namespace QorSoftware::Brushwise {

// The node tree the parser's events build: elements with their children, text runs,
// comments and processing instructions.
struct XmlTreeNode {
    enum Kind : std::uint8_t { ElementNode, TextNode, OtherNode };
    Kind kind = ElementNode;
    Xml::ElementName name;
    std::vector<Xml::Attribute> attributes; // file order
    std::string text; // of a text node or a comment
    std::vector<std::unique_ptr<XmlTreeNode>> children;
    // An element's text below it, joined in document order.
    std::string StringValue() const;
};

struct XmlTreeDocument {
    std::unique_ptr<XmlTreeNode> root;
    std::string version;
    bool standalone = false;
};

// The name of the platform reader it stands for, kept.
class XmlReaderOSX final : public Xml::IXmlReader {
public:
    explicit XmlReaderOSX(XmlTreeDocument document);

    bool MoveToFirstAttribute() override;
    optional<Xml::ElementName> GetElementName() override;
    bool IsDefault() override { return false; }
    optional<std::vector<Xml::Attribute>> GetXmlDeclarationAttributes() override;
    optional<Xml::Attribute> GetAttribute() override;
    optional<std::string> GetValue() override;
    bool MoveToNextAttribute() override;
    bool MoveToElement() override { return current_ != nullptr; }
    std::int32_t Read(Xml::XmlNodeType* type) override;
    bool IsEmptyElement() override;

private:
    struct IterationNode {
        const XmlTreeNode* node = nullptr;
        bool endMarker = false;
    };
    XmlTreeDocument document_;
    bool started_ = false;
    std::vector<IterationNode> stack_;
    bool attributeMode_ = false;
    std::uint32_t attributePosition_ = 0;
    const std::vector<Xml::Attribute>* attributes_ = nullptr;
    const XmlTreeNode* current_ = nullptr;
};

// Every attribute of the current element in file order; throws XmlReaderException when
// a position the reader announced yields none.
std::vector<Xml::Attribute> ReadAttributes(Xml::IXmlReader* reader);

} // namespace QorSoftware::Brushwise
