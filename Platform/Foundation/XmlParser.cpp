/*
 * Feeds a memory buffer to libxml2's push parser and turns its SAX callbacks into delegate calls
 * in document order. One Reader, handed to the callbacks as user data, carries the pending text,
 * the depth, the first error and the entity store from one callback to the next. Text gathers
 * there until a start, an end or another reported event flushes it. ParseXml succeeds when the
 * parser still calls the input well-formed and the Reader has recorded no error.
 */
#include "Platform/Foundation/XmlParser.h"

#include "Platform/Foundation/RegularFile.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace QorPlatform::Foundation {

// Drops the prefixes before passing the attributes on, so a:x and b:x both arrive as x.
void XmlParserDelegate::DidStartQualifiedElement(const std::string&, const std::string& localName,
                                                 const std::vector<QualifiedAttribute>& attributes)
{
    std::vector<std::pair<std::string, std::string>> plain;
    plain.reserve(attributes.size());
    for (const auto& a : attributes)
        plain.emplace_back(a.localName, a.value);
    DidStartElement(localName, plain);
}

namespace {

// Lives on ParseXml's stack and borrows the delegate and the limits. ParseXml fills it by
// position, so the order of the leading fields matters.
struct Reader {
    XmlParserDelegate& delegate;
    const XmlParserLimits& limits;
    xmlParserCtxtPtr ctxt = nullptr;
    std::string text, error;
    int depth = 0;
    // Reused by every start, so that its buffer is allocated once.
    std::vector<XmlParserDelegate::QualifiedAttribute> attributes;
    // Plain internal entities, when allowed: kept in a document of their own.
    xmlDocPtr entities = nullptr;
    // Accepted declarations so far, bytes of entity text handed out, and the input size that
    // bounds those bytes.
    std::size_t declarations = 0, expanded = 0, inputSize = 0;

    // Delivers the gathered text, if there is some. It is swapped out first, so the pending text
    // is already empty while the delegate runs.
    void Flush()
    {
        if (text.empty())
            return;
        std::string run;
        run.swap(text);
        delegate.FoundCharacters(run);
    }
    // Keeps the first reason and halts the parser. The input read so far may still be well-formed,
    // which is why ParseXml tests the error as well as the parser's flag.
    void Stop(std::string why)
    {
        if (error.empty())
            error = std::move(why);
        xmlStopParser(ctxt);
    }
};

XmlParseResult XmlParseFailed(std::string why)
{
    XmlParseResult result;
    result.error = std::move(why);
    return result;
}

std::string Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

void StartElement(void* user, const xmlChar* localname, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
                  int nbAttributes, int, const xmlChar** attributes)
{
    auto& r = *static_cast<Reader*>(user);
    r.Flush();
    // With a maxDepth of 32 the 32nd nested element is still delivered; the 33rd raises depth to
    // 33 and stops before the delegate hears of it.
    if (++r.depth > r.limits.maxDepth) {
        r.Stop("elements nested more than " + std::to_string(r.limits.maxDepth) + " deep");
        return;
    }
    auto& attrs = r.attributes;
    // The last start may have moved the vector away, so it is cleared to a known empty state. A
    // delegate that took the buffer costs a new allocation here.
    attrs.clear();
    attrs.reserve(std::size_t(std::max(nbAttributes, 0)));
    for (int i = 0; i < nbAttributes; ++i) {
        // localname, prefix, URI, value start, value end
        const xmlChar** a = attributes + 5 * i;
        // The value is a slice of the parser's buffer without a terminating zero, so its length
        // comes from the two pointers.
        attrs.push_back({Str(a[1]), Str(a[0]), std::string(reinterpret_cast<const char*>(a[3]), std::size_t(a[4] - a[3]))});
    }
    r.delegate.TakeQualifiedElement(Str(prefix), Str(localname), std::move(attrs));
}

void EndElement(void* user, const xmlChar* localname, const xmlChar* prefix, const xmlChar*)
{
    auto& r = *static_cast<Reader*>(user);
    r.Flush();
    --r.depth;
    r.delegate.DidEndQualifiedElement(Str(prefix), Str(localname));
}

void Comment(void* user, const xmlChar* value)
{
    auto& r = *static_cast<Reader*>(user);
    // Nonzero while the parser is inside the DTD.
    if (r.ctxt->inSubset)
        return;
    r.Flush();
    r.delegate.FoundComment(Str(value));
}

void ProcessingInstruction(void* user, const xmlChar* target, const xmlChar* data)
{
    auto& r = *static_cast<Reader*>(user);
    if (r.ctxt->inSubset)
        return;
    r.Flush();
    r.delegate.FoundProcessingInstruction(Str(target), Str(data));
}

// Vets a declaration and stores it for GetEntity. A refused one stops the whole parse, even if the
// entity is never referenced.
void EntityDeclaration(void* user, const xmlChar* name, int type, const xmlChar*, const xmlChar*, xmlChar* content)
{
    auto& r = *static_cast<Reader*>(user);
    if (type != XML_INTERNAL_GENERAL_ENTITY) {
        r.Stop("entity " + Str(name) + " is not a plain internal one");
        return;
    }
    const std::string text = Str(content);
    // Without nested references an entity expands to exactly its own text, so GetEntity can charge
    // its length as the full cost.
    if (text.find_first_of("&<") != std::string::npos) {
        r.Stop("entity " + Str(name) + " refers to another entity or holds markup");
        return;
    }
    if (text.size() > r.limits.maxEntityBytes) {
        r.Stop("entity " + Str(name) + " is longer than " + std::to_string(r.limits.maxEntityBytes) + " bytes");
        return;
    }
    if (++r.declarations > r.limits.maxEntityDeclarations) {
        r.Stop("more than " + std::to_string(r.limits.maxEntityDeclarations) + " entities declared");
        return;
    }
    if (xmlGetPredefinedEntity(name))
        return; // always the predefined text
    if (!r.entities) {
        r.entities = xmlNewDoc(BAD_CAST "1.0");
        // xmlAddDocEntity needs an internal subset to add to. If creating that fails, the new
        // document is still released by FreeEntities.
        if (!r.entities || !xmlCreateIntSubset(r.entities, BAD_CAST "entities", nullptr, nullptr)) {
            r.Stop("out of memory");
            return;
        }
    }
    if (!xmlGetDocEntity(r.entities, name)) // the first declaration binds
        xmlAddDocEntity(r.entities, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, content);
}

// Looks a name up among the stored declarations. Null leaves the reference undeclared; a returned
// entity stays owned by the entities document.
xmlEntityPtr GetEntity(void* user, const xmlChar* name)
{
    auto& r = *static_cast<Reader*>(user);
    if (!r.entities)
        return nullptr;
    xmlEntityPtr e = xmlGetDocEntity(r.entities, name);
    if (!e)
        return nullptr;
    // Charges the entity's length on each lookup. With 1000 bytes of input and a 300-byte entity,
    // three lookups make 900 and the fourth makes 1200, which stops the parse.
    r.expanded += std::size_t(std::max(e->length, 0));
    if (r.expanded > r.inputSize) {
        r.Stop("entities expand to more text than the input holds");
        return nullptr;
    }
    return e;
}

// libxml2 may report one run of text in several calls, so the pieces are appended and left for the
// next Flush.
void Characters(void* user, const xmlChar* ch, int len)
{
    static_cast<Reader*>(user)->text.append(reinterpret_cast<const char*>(ch), std::size_t(len));
}

// Records the first error and ignores warnings. Errors libxml2 can recover from count too, so
// ParseXml may fail while wellFormed is still set.
void StructuredError(void* user, xmlErrorPtr e)
{
    auto& r = *static_cast<Reader*>(user);
    if (e && e->level >= XML_ERR_ERROR && r.error.empty()) {
        r.error = e->message ? e->message : "not well-formed";
        while (!r.error.empty() && (r.error.back() == '\n' || r.error.back() == ' '))
            r.error.pop_back();
        r.error = "line " + std::to_string(e->line) + ": " + r.error;
    }
}

} // namespace

XmlParseResult ParseXml(const void* bytes, std::size_t size, XmlParserDelegate& delegate, const XmlParserLimits& limits)
{
    if (size > limits.maxBytes)
        return XmlParseFailed("larger than " + std::to_string(limits.maxBytes) + " bytes");
    // The loop below would feed nothing for size 0 and leave wellFormed at its initial true.
    if (size == 0)
        return XmlParseFailed("empty");
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });

    // Only the callbacks below: without entity, DTD or resolver callbacks nothing is
    // declared, loaded or substituted.
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    // Without this mark libxml2 would use neither the namespace-aware element callbacks nor
    // serror.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.characters = Characters;
    // Sharing the callback joins CDATA to the text around it: a<![CDATA[b]]>c arrives as abc.
    sax.cdataBlock = Characters;
    sax.serror = StructuredError;
    // Left unset otherwise, so a comment inside text causes no flush and the text stays one run.
    if (delegate.WantsCommentsAndInstructions()) {
        sax.comment = Comment;
        sax.processingInstruction = ProcessingInstruction;
    }
    if (limits.internalEntities) {
        sax.entityDecl = EntityDeclaration;
        sax.getEntity = GetEntity;
    }

    Reader reader{delegate, limits, nullptr, {}, {}, 0, {}};
    reader.inputSize = size;
    // Declared before the parser context and so destroyed after it: the entities outlive the
    // parser that may point to them.
    struct FreeEntities {
        Reader& r;
        ~FreeEntities()
        {
            if (r.entities)
                xmlFreeDoc(r.entities);
        }
    } freeEntities{reader};
    // The parser keeps declarations it reads in a document of its own, never used here.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreatePushParserCtxt(&sax, &reader, nullptr, 0, nullptr), [](xmlParserCtxtPtr c) {
            // xmlFreeParserCtxt does not free this document.
            if (c->myDoc)
                xmlFreeDoc(c->myDoc);
            xmlFreeParserCtxt(c);
        });
    if (!ctxt)
        return XmlParseFailed("out of memory");
    // Must be set before the first chunk, since the callbacks use it. Creating the parser with no
    // bytes has run none of them.
    reader.ctxt = ctxt.get();
    // Substitution is needed for references in attribute values; only the entities
    // declared above can be found, so nothing is loaded.
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOWARNING | (limits.internalEntities ? XML_PARSE_NOENT : 0));
    // Pushed in pieces so that a stop takes effect before the rest is read.
    constexpr std::size_t kChunk = 64 * 1024;
    const char* p = static_cast<const char*>(bytes);
    for (std::size_t at = 0; at < size && !ctxt->disableSAX;) {
        const std::size_t n = std::min(kChunk, size - at);
        at += n;
        // The last argument marks the final piece: 150000 bytes go in as 65536, 65536 and 18928. A
        // nonzero return alone does not end the loop, because it can also report an error that
        // leaves the input well-formed.
        const bool failed = xmlParseChunk(ctxt.get(), p + at - n, int(n), at == size) != 0 && !ctxt->wellFormed;
        if (failed)
            break;
    }
    // On failure, text gathered since the last event is not delivered.
    if (ctxt->wellFormed && reader.error.empty()) {
        reader.Flush();
        XmlParseResult result;
        result.ok = true;
        // standalone stays -1 when there is no declaration at all.
        if (ctxt->standalone != -1 && ctxt->version)
            result.version = Str(ctxt->version);
        // A declaration that leaves standalone out gives neither -1 nor 1, so it counts as false.
        result.standalone = ctxt->standalone == 1;
        return result;
    }
    return XmlParseFailed(reader.error.empty() ? std::string("not well-formed") : reader.error);
}

// Applies the same size cap while reading, so an oversized file gets a message with its path
// before ParseXml is reached.
XmlParseResult ParseXmlFile(const std::string& path, XmlParserDelegate& delegate, const XmlParserLimits& limits)
{
    const FileReadResult read = ReadRegularFile(path, limits.maxBytes);
    if (read.status == FileReadStatus::OverCap)
        return XmlParseFailed(path + " is larger than " + std::to_string(limits.maxBytes) + " bytes");
    if (!read.Succeeded())
        return XmlParseFailed("cannot open " + path + " (" + FileReadStatusText(read.status) + ")");
    return ParseXml(read.bytes.data(), read.bytes.size(), delegate, limits);
}

} // namespace QorPlatform::Foundation
