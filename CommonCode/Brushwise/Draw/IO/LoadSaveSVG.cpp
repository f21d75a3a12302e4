/*
 * Loads an SVG from a path or from bytes and answers a status with a node tree, or an
 * SVGLoadResult. The path form reads the file whole and goes on as the bytes form, where a
 * CSVGReader collects groups while the node loop walks the XML; StatusOf then derives the status
 * from what was collected. ProcessSVG folds that status into coarser failure kinds, and the
 * two-argument LoadSVGGraphics adds a style fix on success. XML and SVG reader exceptions become a
 * null tree low down, standard ones SVGReadFailed further up.
 */
#include "Brushwise/Draw/IO/LoadSaveSVG.h"

#include "Brushwise/Draw/TreeTransforms.h"
#include "Brushwise/Draw/IO/SVGSegment.h"
#include "Brushwise/Draw/IO/XmlReader.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/RegularFile.h"

#include <exception>
#include <filesystem>

namespace QorSoftware::Brushwise {

namespace {

// The node loop over a reader: svg elements are found inside elements of any name.
std::unique_ptr<CGroupBase> ReadSvgElements(CSVGReader& collector, Xml::IXmlReader* xml, bool asGroup)
{
    xml->GetXmlDeclarationAttributes();
    std::wstring lastId;
    Xml::XmlNodeType type{};
    for (;;) {
        type = Xml::XmlNodeType(0);
        if (xml->Read(&type) != Xml::kXmlReaderOk)
            break;
        if (type == Xml::Element) {
            const auto name = xml->GetElementName();
            if (!name)
                return nullptr;
            if (name->prefix.empty() && name->localName == "svg") {
                SVGSegment segment(&collector);
                if (segment.ReadSVGElement(xml) != 0)
                    return nullptr;
                // Several svg elements feed the same collector; the id of the last one is kept,
                // even if it is empty.
                lastId = segment.id;
            } else {
                ReadAttributes(xml);
            }
        } else if (type == Xml::EndElement) {
            if (!xml->GetElementName())
                return nullptr;
        }
    }
    return collector.GetNodeGroup(asGroup, lastId);
}

std::unique_ptr<CGroupBase> LoadFromReader(CSVGReader& collector, std::int32_t created,
                                           std::unique_ptr<Xml::IXmlReader> xml, CurveType type, bool asGroup)
{
    collector.curveType = type;
    if (created < 0 || !xml)
        return nullptr;
    // Only the two reader exceptions end here as a null tree. Others pass through LoadData, and
    // the status functions catch those derived from std::exception.
    try {
        return ReadSvgElements(collector, xml.get(), asGroup);
    } catch (const Xml::XmlReaderException&) {
        return nullptr;
    } catch (const SVGReaderException&) {
        return nullptr;
    }
}

int StatusOf(const CSVGReader& collector, std::unique_ptr<CGroupBase> top, const std::wstring& name,
             std::unique_ptr<CNode>& out)
{
    if (!top)
        return SVGReadFailed;
    const int unsupported = collector.unsupportedTypes.empty() ? 0 : SVGUnsupportedSkipped;
    // A skipped type adds 0x20000 to either outcome, so an SVG with nothing but unsupported
    // content can answer 0x20004. out is assigned on success alone and otherwise keeps what the
    // caller had in it.
    if (collector.groups.empty())
        return SVGNothingLoaded + unsupported;
    top->SetName(name);
    out = std::move(top);
    return SVGLoaded + unsupported;
}

} // namespace

std::unique_ptr<CGroupBase> CSVGReader::LoadData(const wchar_t* path, CurveType type, bool asGroup)
{
    std::unique_ptr<Xml::IXmlReader> xml;
    // A statement of its own, because the call fills xml and the next statement moves it away;
    // argument order within one call is not fixed.
    const std::int32_t created = Xml::CreateXmlReaderOnFile(xml, path);
    return LoadFromReader(*this, created, std::move(xml), type, asGroup);
}

std::unique_ptr<CGroupBase> CSVGReader::LoadData(const void* bytes, std::size_t size, CurveType type, bool asGroup)
{
    std::unique_ptr<Xml::IXmlReader> xml;
    const std::int32_t created = Xml::CreateXmlReaderOnBytes(xml, bytes, size);
    return LoadFromReader(*this, created, std::move(xml), type, asGroup);
}

std::wstring SVGFileStem(const std::wstring& path)
{
    try {
        // The char8_t view makes the path read the bytes as UTF-8 whatever the platform's narrow
        // encoding. The temporary string lives to the end of the full expression, long enough for
        // the path to copy it. "art/logo.v2.svg" gives "logo.v2"; a failed conversion gives an
        // empty name.
        const std::u8string stem = std::filesystem::path(std::u8string_view(
                                                             reinterpret_cast<const char8_t*>(Utf16ToUtf8(path.c_str()).c_str())))
                                       .stem()
                                       .u8string();
        return Utf8ToUtf16(std::string(stem.begin(), stem.end()));
    } catch (const std::exception&) {
        return {};
    }
}

int LoadSVGGraphicsFromBytes(const void* bytes, std::size_t size, const std::wstring& name,
                             std::unique_ptr<CNode>& out, CurveType type, bool asGroup)
{
    try {
        CSVGReader collector;
        auto top = collector.LoadData(bytes, size, type, asGroup);
        return StatusOf(collector, std::move(top), name, out);
    } catch (const std::exception&) {
        // Out of memory or a fault of the node model: the load fails as a whole.
        return SVGReadFailed;
    }
}

int LoadSVGGraphics(const wchar_t* path, std::unique_ptr<CNode>& out, CurveType type, bool asGroup)
{
    if (!path)
        return SVGReadFailed;
    try {
        const auto read = QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path), Xml::kXmlReaderMaxBytes);
        if (!read.Succeeded())
            return SVGReadFailed;
        return LoadSVGGraphicsFromBytes(read.bytes.data(), read.bytes.size(), SVGFileStem(path), out, type, asGroup);
    } catch (const std::exception&) {
        return SVGReadFailed;
    }
}

SVGLoadResult SVGReader::ProcessSVG(const std::wstring& path, CurveType type)
{
    std::unique_ptr<CNode> node;
    const int status = LoadSVGGraphics(path.c_str(), node, type, true);
    SVGLoadResult result;
    // The mask removes the skipped-types bit: 0x20000 counts as loaded and 0x20004 as nothing
    // loaded.
    switch (status & 0xFFFF) {
    case SVGLoaded:
        result.node = std::move(node);
        break;
    case SVGNothingLoaded:
        result.failed = true;
        result.failureKind = 1;
        break;
    default:
        result.failed = true;
        result.failureKind = 0;
        break;
    }
    return result;
}

SVGLoadResult LoadSVGGraphics(const wchar_t* path, CurveType type)
{
    SVGReader reader;
    // A null path becomes an empty one, because a std::wstring must not be built from null.
    SVGLoadResult result = reader.ProcessSVG(path ? std::wstring(path) : std::wstring(), type);
    if (!result.failed && result.node)
        FixUnexpectedStyles(*result.node, EFixUnexpectedStyles(1));
    return result;
}

} // namespace QorSoftware::Brushwise
