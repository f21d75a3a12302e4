#include "Platform/Foundation/XmlParser.h"

#include "Platform/Foundation/RegularFile.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace QorPlatform::Foundation {

namespace {

struct Reader {
    XmlParserDelegate& delegate;
    const XmlParserLimits& limits;
    xmlParserCtxtPtr ctxt = nullptr;
    std::string text, error;
    int depth = 0;

    void Flush()
    {
        if (text.empty())
            return;
        std::string run;
        run.swap(text);
        delegate.FoundCharacters(run);
    }
    void Stop(std::string why)
    {
        if (error.empty())
            error = std::move(why);
        xmlStopParser(ctxt);
    }
};

std::string Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

void StartElement(void* user, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**,
                  int nbAttributes, int, const xmlChar** attributes)
{
    auto& r = *static_cast<Reader*>(user);
    r.Flush();
    if (++r.depth > r.limits.maxDepth) {
        r.Stop("elements nested more than " + std::to_string(r.limits.maxDepth) + " deep");
        return;
    }
    std::vector<std::pair<std::string, std::string>> attrs;
    for (int i = 0; i < nbAttributes; ++i) {
        // localname, prefix, URI, value start, value end
        const xmlChar** a = attributes + 5 * i;
        attrs.emplace_back(Str(a[0]), std::string(reinterpret_cast<const char*>(a[3]), std::size_t(a[4] - a[3])));
    }
    r.delegate.DidStartElement(Str(localname), attrs);
}

void EndElement(void* user, const xmlChar* localname, const xmlChar*, const xmlChar*)
{
    auto& r = *static_cast<Reader*>(user);
    r.Flush();
    --r.depth;
    r.delegate.DidEndElement(Str(localname));
}

void Characters(void* user, const xmlChar* ch, int len)
{
    static_cast<Reader*>(user)->text.append(reinterpret_cast<const char*>(ch), std::size_t(len));
}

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
        return {false, "larger than " + std::to_string(limits.maxBytes) + " bytes"};
    if (size == 0)
        return {false, "empty"};
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });

    // Only the callbacks below: without entity, DTD or resolver callbacks nothing is
    // declared, loaded or substituted.
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.characters = Characters;
    sax.cdataBlock = Characters;
    sax.serror = StructuredError;

    Reader reader{delegate, limits, nullptr, {}, {}, 0};
    // The parser keeps declarations it reads in a document of its own, never used here.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(
        xmlCreatePushParserCtxt(&sax, &reader, nullptr, 0, nullptr), [](xmlParserCtxtPtr c) {
            if (c->myDoc)
                xmlFreeDoc(c->myDoc);
            xmlFreeParserCtxt(c);
        });
    if (!ctxt)
        return {false, "out of memory"};
    reader.ctxt = ctxt.get();
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOWARNING);
    // Pushed in pieces so that a stop takes effect before the rest is read.
    constexpr std::size_t kChunk = 64 * 1024;
    const char* p = static_cast<const char*>(bytes);
    for (std::size_t at = 0; at < size && !ctxt->disableSAX;) {
        const std::size_t n = std::min(kChunk, size - at);
        at += n;
        if (xmlParseChunk(ctxt.get(), p + at - n, int(n), at == size) != 0 && !ctxt->wellFormed)
            break;
    }
    if (ctxt->wellFormed && reader.error.empty()) {
        reader.Flush();
        return {true, {}};
    }
    return {false, reader.error.empty() ? std::string("not well-formed") : reader.error};
}

XmlParseResult ParseXmlFile(const std::string& path, XmlParserDelegate& delegate, const XmlParserLimits& limits)
{
    const FileReadResult read = ReadRegularFile(path, limits.maxBytes);
    if (read.status == FileReadStatus::OverCap)
        return {false, path + " is larger than " + std::to_string(limits.maxBytes) + " bytes"};
    if (!read.Succeeded())
        return {false, "cannot open " + path + " (" + FileReadStatusText(read.status) + ")"};
    return ParseXml(read.bytes.data(), read.bytes.size(), delegate, limits);
}

} // namespace QorPlatform::Foundation
