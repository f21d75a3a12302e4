/*
 * Parses XML bytes into a node tree and replays that tree as a pull reader's sequence of nodes.
 * CreateXmlReaderOnFile loads the bytes and passes them to CreateXmlReaderOnBytes, which runs the
 * parser with XmlTreeBuilder as its delegate and moves the finished tree into an XmlReaderOSX.
 * Read then walks the tree with an explicit stack and sets current_, the node that the name, value
 * and attribute calls answer from. The attribute calls share a cursor that Read leaves alone, so
 * MoveToFirstAttribute has to come first for each element, as in ReadAttributes.
 */
#include "Brushwise/Draw/IO/XmlReader.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/XmlParser.h"

#include <algorithm>

namespace QorSoftware::Brushwise {

namespace {

namespace PF = QorPlatform::Foundation;

bool IsXmlWhiteSpaceOnly(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Builds the tree from the parser's events; the open elements are a stack of pointers
// into it.
struct XmlTreeBuilder final : PF::XmlParserDelegate {
    std::unique_ptr<XmlTreeNode> root;
    // Holds a null for an element refused by Room, so that each end event still pops its own
    // start.
    std::vector<XmlTreeNode*> open;
    std::size_t nodes = 0;
    bool overflow = false;

    // Past the cap nothing more is kept and the tree is refused.
    bool Room()
    {
        if (++nodes > Xml::kXmlReaderMaxNodes)
            overflow = true;
        return !overflow;
    }
    // With no open element, as for a comment before the root, or under a refused one, the node is
    // freed here instead of kept.
    void Add(std::unique_ptr<XmlTreeNode> node)
    {
        if (!open.empty() && open.back())
            open.back()->children.push_back(std::move(node));
    }
    // The parser's handing-over call: the attribute texts move into the tree.
    void TakeQualifiedElement(const std::string& prefix, const std::string& localName,
                              std::vector<QualifiedAttribute>&& attributes) override
    {
        if (!Room()) {
            open.push_back(nullptr);
            return;
        }
        auto node = std::make_unique<XmlTreeNode>();
        node->name = {prefix, localName};
        node->attributes.reserve(attributes.size());
        for (auto& a : attributes)
            node->attributes.emplace_back(
                Xml::Attribute{{std::move(a.prefix), std::move(a.localName)}, std::move(a.value)});
        // Taken before the move. The address stays good because the tree holds its nodes by
        // unique_ptr: a growing children vector moves the pointers, not the nodes.
        XmlTreeNode* raw = node.get();
        if (open.empty())
            root = std::move(node);
        else
            Add(std::move(node));
        open.push_back(raw);
    }
    void DidEndQualifiedElement(const std::string&, const std::string&) override
    {
        if (!open.empty())
            open.pop_back();
    }
    void FoundCharacters(const std::string& text) override
    {
        // The white-space test runs first, so dropped runs don't count towards the node cap.
        if (IsXmlWhiteSpaceOnly(text) || !Room())
            return;
        auto node = std::make_unique<XmlTreeNode>();
        node->kind = XmlTreeNode::TextNode;
        node->text = text;
        Add(std::move(node));
    }
    bool WantsCommentsAndInstructions() const override { return true; }
    void FoundComment(const std::string& text) override { AddOther(text); }
    void FoundProcessingInstruction(const std::string&, const std::string& data) override { AddOther(data); }
    // Read visits these without reporting a type.
    void AddOther(const std::string& text)
    {
        if (!Room())
            return;
        auto node = std::make_unique<XmlTreeNode>();
        node->kind = XmlTreeNode::OtherNode;
        node->text = text;
        Add(std::move(node));
    }
};

// Combined() of both equal, without building them.
bool SameXmlFullName(const Xml::ElementName& a, const Xml::ElementName& b)
{
    // With a prefix on both sides or on neither, the parts compare directly. Otherwise one name
    // may hold the colon in its localName: {"a", "b"} equals {"", "a:b"}.
    if (a.prefix.empty() == b.prefix.empty())
        return a.prefix == b.prefix && a.localName == b.localName;
    const Xml::ElementName& prefixed = a.prefix.empty() ? b : a;
    const std::string& plain = a.prefix.empty() ? a.localName : b.localName;
    // The size test comes first and keeps the index of the colon inside plain: for "a:b" it is 3
    // == 1 + 1 + 1, with the colon at 1.
    return plain.size() == prefixed.prefix.size() + 1 + prefixed.localName.size() &&
           plain.compare(0, prefixed.prefix.size(), prefixed.prefix) == 0 && plain[prefixed.prefix.size()] == ':' &&
           plain.compare(prefixed.prefix.size() + 1, std::string::npos, prefixed.localName) == 0;
}

void AppendXmlTreeText(const XmlTreeNode& node, std::string& out)
{
    if (node.kind == XmlTreeNode::TextNode) {
        out += node.text;
        return;
    }
    // Comments and processing instructions add nothing to an element's text, though StringValue
    // called on such a node itself gives its text.
    if (node.kind != XmlTreeNode::ElementNode)
        return;
    // Depth is capped by the parser's limit, so recursion stays shallow.
    for (const auto& child : node.children)
        AppendXmlTreeText(*child, out);
}

} // namespace

std::string XmlTreeNode::StringValue() const
{
    if (kind != ElementNode)
        return text;
    std::string out;
    AppendXmlTreeText(*this, out);
    return out;
}

XmlReaderOSX::XmlReaderOSX(XmlTreeDocument document) : document_(std::move(document)) {}

// Depth-first walk without recursion: an element is popped, then its end marker and its children
// are pushed, last child first, so that the first comes out next. For <a><b/>t</a> the calls give
// Element a, Element b, EndElement b, Text, EndElement a, then kXmlReaderNoMoreNodes.
std::int32_t XmlReaderOSX::Read(Xml::XmlNodeType* type)
{
    if (!started_) {
        stack_.clear();
        started_ = true;
        stack_.push_back({document_.root.get(), false});
    }
    // A copy, since the pop and the pushes below would invalidate a reference into the stack.
    const IterationNode top = stack_.back();
    current_ = top.node;
    // The null entry is not popped, so every later call ends here too, with current_ null.
    if (!current_)
        return Xml::kXmlReaderNoMoreNodes;
    stack_.pop_back();
    if (!top.endMarker && current_->kind == XmlTreeNode::ElementNode) {
        stack_.push_back({current_, true});
        for (auto it = current_->children.rbegin(); it != current_->children.rend(); ++it)
            stack_.push_back({it->get(), false});
    }
    // The null entry marks the end and keeps the stack from ever being empty when the next call
    // takes back(). A document without a root starts with one.
    if (stack_.empty())
        stack_.push_back({nullptr, false});
    // For a comment or processing instruction *type keeps the caller's old value; the return is
    // still kXmlReaderOk.
    if (type) {
        if (current_->kind == XmlTreeNode::ElementNode)
            *type = top.endMarker ? Xml::EndElement : Xml::Element;
        else if (current_->kind == XmlTreeNode::TextNode)
            *type = Xml::Text;
    }
    return Xml::kXmlReaderOk;
}

// Judged by the children kept in the tree: <a/>, <a></a> and an element holding only white space
// are all empty, while one holding a comment is not. Read reports an EndElement for empty elements
// as well.
bool XmlReaderOSX::IsEmptyElement()
{
    return current_ && current_->kind == XmlTreeNode::ElementNode && current_->children.empty();
}

// The cursor is reset before the checks, so a false return also switches off MoveToNextAttribute
// and GetAttribute. It works on an end marker too, where current_ is the same element.
bool XmlReaderOSX::MoveToFirstAttribute()
{
    attributeMode_ = false;
    attributePosition_ = 0;
    attributes_ = nullptr;
    if (!current_ || current_->kind != XmlTreeNode::ElementNode)
        return false;
    if (current_->attributes.empty())
        return false;
    attributeMode_ = true;
    attributes_ = &current_->attributes;
    return true;
}

bool XmlReaderOSX::MoveToNextAttribute()
{
    if (!attributeMode_ || !attributes_)
        return false;
    // Steps past the last attribute before returning false; GetAttribute checks the position again
    // and then gives nullopt.
    ++attributePosition_;
    return attributePosition_ < std::uint32_t(attributes_->size());
}

optional<Xml::Attribute> XmlReaderOSX::GetAttribute()
{
    if (!attributeMode_ || !attributes_ || attributePosition_ >= attributes_->size() || !current_ ||
        current_->kind != XmlTreeNode::ElementNode)
        return nullopt;
    const Xml::Attribute& at = (*attributes_)[attributePosition_];
    // Looked up by the full name, as the platform's model does: the first of that name.
    for (const auto& a : current_->attributes)
        if (&a == &at || SameXmlFullName(a.name, at.name))
            return a;
    return Xml::Attribute{at.name, nullopt};
}

// The value of the current node, even while the attribute cursor is active; an attribute's own
// value comes from GetAttribute.
optional<std::string> XmlReaderOSX::GetValue()
{
    if (!current_)
        return nullopt;
    return current_->StringValue();
}

optional<Xml::ElementName> XmlReaderOSX::GetElementName()
{
    if (!current_)
        return nullopt;
    // A text or comment node has an empty name; nullopt is kept for having no current node, before
    // the first Read or after the end.
    if (current_->kind != XmlTreeNode::ElementNode)
        return Xml::ElementName{};
    return current_->name;
}

// Independent of the cursor. Both entries are given on every call, with standalone "no" unless the
// document's flag is set.
optional<std::vector<Xml::Attribute>> XmlReaderOSX::GetXmlDeclarationAttributes()
{
    std::vector<Xml::Attribute> out;
    out.push_back({{"", "standalone"}, std::string(document_.standalone ? "yes" : "no")});
    out.push_back({{"", "version"}, document_.version});
    return out;
}

std::vector<Xml::Attribute> ReadAttributes(Xml::IXmlReader* reader)
{
    std::vector<Xml::Attribute> out;
    if (!reader->MoveToFirstAttribute())
        return out;
    out.reserve(4); // most elements carry a few: one allocation instead of growing
    for (;;) {
        // A defaulted attribute is passed over without being returned. XmlReaderOSX reports none,
        // so this matters only for another IXmlReader.
        if (reader->IsDefault()) {
            if (!reader->MoveToNextAttribute())
                break;
            continue;
        }
        optional<Xml::Attribute> a = reader->GetAttribute();
        if (!a)
            throw Xml::XmlReaderException{"Failed during ReadAttributes in function expecting attributes.",
                                          Xml::kXmlReaderFailed};
        out.push_back(std::move(*a));
        if (!reader->MoveToNextAttribute())
            break;
    }
    reader->MoveToElement();
    return out;
}

} // namespace QorSoftware::Brushwise

namespace QorSoftware::Xml {

// The parse result is checked only once the parser has returned: past the node cap it may run on,
// but the builder keeps nothing more. out is assigned last, so a failure leaves the caller's
// reader in place.
std::int32_t CreateXmlReaderOnBytes(std::unique_ptr<IXmlReader>& out, const void* bytes, std::size_t size)
{
    QorPlatform::Foundation::XmlParserLimits limits;
    limits.maxBytes = kXmlReaderMaxBytes;
    limits.maxDepth = kXmlReaderMaxDepth;
    limits.internalEntities = true;
    Brushwise::XmlTreeBuilder builder;
    const auto result = QorPlatform::Foundation::ParseXml(bytes, size, builder, limits);
    if (!result.ok || !builder.root || builder.overflow)
        return kXmlReaderFailed;
    // Moving the root hands over the whole tree; the builder's stack of raw pointers into it is
    // not used again.
    Brushwise::XmlTreeDocument document{std::move(builder.root), result.version, result.standalone};
    out = std::make_unique<Brushwise::XmlReaderOSX>(std::move(document));
    return kXmlReaderOk;
}

std::int32_t CreateXmlReaderOnFile(std::unique_ptr<IXmlReader>& out, const wchar_t* path)
{
    if (!path)
        return kXmlReaderFailed;
    // The size cap applies to the read itself, so a larger file is refused before any parsing.
    const auto read = QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path), kXmlReaderMaxBytes);
    if (!read.Succeeded())
        return kXmlReaderFailed;
    return CreateXmlReaderOnBytes(out, read.bytes.data(), read.bytes.size());
}

} // namespace QorSoftware::Xml
