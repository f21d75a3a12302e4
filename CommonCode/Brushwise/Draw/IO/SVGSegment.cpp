/*
 * Walks the nodes from an svg start tag to its end tag and hands the drawing elements to the
 * owning reader as outline records. ReadSVGElement drives the rest: it takes the coordinate system
 * from the tag's own attributes first, then keeps a stack of group matrices in step with the g
 * tags while it dispatches on element names. Shapes and paths begin with a default style built
 * from the open group and the style sheet, read their attributes, and pass through Collect, which
 * applies the group matrices and the view matrix. Input is read once, front to back, so a style
 * rule reaches just the elements after it.
 */
#include "Brushwise/Draw/IO/SVGSegment.h"

#include "Brushwise/Draw/IO/PathObjSVG.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"

#include <cmath>
#include <type_traits>

namespace QorSoftware::Brushwise {

namespace {

constexpr char kGroupWhere[] = "SVGSegment::ReadGroupAttribute";

// Shared by the g and use readers, so both report the same place. It does not return, which is why
// callers may dereference the value right after their check.
[[noreturn]] void MissingGroupValue(const std::string& name)
{
    throw SVGReaderException{kGroupWhere, "Missing value in group for attribute name '" + name + "'"};
}

} // namespace

std::wstring SVGSegment::GetDefaultStyleString(const std::wstring& elementName) const
{
    // Outside a g the group style is left out. The sheet's rule goes last because ProcessStyleInfo
    // is called with overwrite: the group style "fill:red;" followed by the rule "fill:blue"
    // leaves blue.
    std::wstring text = groupTransforms.empty() ? std::wstring() : groupStyle;
    const auto rule = cssRules.find(elementName);
    if (rule != cssRules.end())
        text += rule->second;
    return text;
}

void SVGSegment::ReadStyleRules(const std::wstring& text)
{
    // Selectors stand at even positions and their declarations right after them: "path{fill:red}
    // rect{fill:blue}" gives path, fill:red, rect, fill:blue. Trimming matters because
    // GetDefaultStyleString looks up the bare element name.
    const auto pieces = Tokenize(text, std::wstring(L"{}"), false);
    // The bound i + 1 < size drops a selector without a body and copes with an empty list, where
    // size() - 1 would wrap around. Text that is only white space makes no pair and adds no rule.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2)
        cssRules[trim(pieces[i], L" \t\n")] = trim(pieces[i + 1], L" \t\n");
}

std::int32_t SVGSegment::ReadSVGAttribute(Xml::IXmlReader* xml)
{
    for (const auto& attribute : ReadAttributes(xml)) {
        const std::string name = attribute.name.Combined();
        std::wstring* field = name == "width"                 ? &width
                              : name == "height"              ? &height
                              : name == "id"                  ? &id
                              : name == "xmlns"               ? &xmlns
                              : name == "preserveAspectRatio" ? &preserveAspectRatio
                              : name == "viewBox"             ? &viewBox
                                                              : nullptr;
        // Unlisted attributes are passed over before the value check, so one without a value does
        // no harm; a listed one without a value throws.
        if (!field)
            continue;
        if (!attribute.value)
            throw SVGReaderException{"SVGSegment::ReadSVGAttribute()", "Expected attribute value while reading name " + name};
        *field = Utf8ToUtf16(*attribute.value);
    }
    // Without a usable view box viewMatrix keeps the value it had, and the result is still 0.
    if (viewBox.empty())
        return 0;
    const auto pieces = Tokenize(viewBox, std::wstring(L" \t\n,"), false);
    if (pieces.size() != 4)
        return 0;
    const float minX = float(SVG_GetMeasurementAsTenthMM(pieces[0]));
    const float minY = float(SVG_GetMeasurementAsTenthMM(pieces[1]));
    const float vbWidth = float(SVG_GetMeasurementAsTenthMM(pieces[2]));
    const float vbHeight = float(SVG_GetMeasurementAsTenthMM(pieces[3]));
    // A missing width or height falls back to the view box's own side, which makes the scale on
    // that axis exactly 1.
    const float w = float(SVG_GetMeasurementAsTenthMM(width.empty() ? pieces[2] : width));
    const float h = float(SVG_GetMeasurementAsTenthMM(height.empty() ? pieces[3] : height));
    // A view box without area would make every point infinite: it is ignored, as one of
    // the wrong number of pieces is.
    const float sx = w / vbWidth, sy = h / vbHeight;
    // Written as a negated conjunction so that NaN, for which every comparison is false, is turned
    // away too. The divisions above may already have produced an infinity; nothing is stored until
    // the quotients have passed this test.
    if (!(vbWidth > 0 && vbHeight > 0 && std::isfinite(vbWidth) && std::isfinite(vbHeight) && std::isfinite(sx) &&
          std::isfinite(sy)))
        return 0;
    viewMatrix = CMatrix3x3::Identity();
    viewMatrix.m[0][0] = sx;
    viewMatrix.m[0][2] = -minX;
    viewMatrix.m[1][1] = sy;
    viewMatrix.m[1][2] = -minY;
    return 0;
}

std::int32_t SVGSegment::ReadGroupAttribute(Xml::IXmlReader* xml)
{
    // ReadSVGElement must have pushed a matrix for this g before the call, since a transform
    // replaces groupTransforms.back(). The id goes to the group that the same branch added to the
    // reader just before.
    for (const auto& attribute : ReadAttributes(xml)) {
        const std::string name = attribute.name.Combined();
        if (name != "id" && name != "style" && name != "transform")
            continue;
        if (!attribute.value)
            MissingGroupValue(name);
        if (name == "id") {
            reader->SetLastGroupID(Utf8ToUtf16(*attribute.value));
        } else if (name == "style") {
            groupStyle = Utf8ToUtf16(*attribute.value);
        } else {
            CMatrix3x3 m = CMatrix3x3::Identity();
            // The matrix is parsed into a local, so a transform that fails to parse leaves the
            // identity on the stack.
            if (!ParseTransform(m, *attribute.value))
                return Xml::kXmlReaderFailed;
            groupTransforms.back() = m;
        }
    }
    return 0;
}

CMatrix3x3 SVGSegment::UserPlacement() const
{
    CMatrix3x3 placement = viewMatrix;
    // Multiplying on the right keeps the view matrix leftmost and the innermost group last.
    // Collect reaches the same placement step by step, starting at the innermost group, so the two
    // orders have to be changed together.
    for (const CMatrix3x3& m : groupTransforms)
        placement = placement * m;
    return placement;
}

std::int32_t SVGSegment::ReadGroupSymbolReuse(Xml::IXmlReader* xml)
{
    std::wstring reference;
    float x = 0, y = 0;
    // Absent attributes leave the copy unshifted and untransformed. Attributes may come in any
    // order, so the copy is requested after the loop, when all of them are known.
    CMatrix3x3 m = CMatrix3x3::Identity();
    for (const auto& attribute : ReadAttributes(xml)) {
        const std::string name = attribute.name.Combined();
        if (name != "xlink:href" && name != "x" && name != "y" && name != "transform")
            continue;
        if (!attribute.value)
            MissingGroupValue(name);
        if (name == "xlink:href")
            reference = Utf8ToUtf16(*attribute.value);
        else if (name == "x")
            x = float(SVG_GetCoordinateAsTenthMM(Utf8ToUtf16(*attribute.value), "SVGSegment::ReadGroupSymbolReuse"));
        else if (name == "y")
            y = float(SVG_GetCoordinateAsTenthMM(Utf8ToUtf16(*attribute.value), "SVGSegment::ReadGroupSymbolReuse"));
        else if (!ParseTransform(m, *attribute.value))
            return Xml::kXmlReaderFailed;
    }
    // A use without a reference draws nothing and is not an error. A leading "#" is cut, so
    // "#leaf" asks for the group "leaf".
    if (!reference.empty()) {
        // In the use's own user space, as SVG places the copy.
        const CMatrix3x3 placement = UserPlacement();
        reader->ReuseGroup(reference[0] == L'#' ? reference.substr(1) : reference, x, y, Style{}, m, &placement);
    }
    return 0;
}

template <class Record>
void SVGSegment::Collect(Record record, bool newGroup)
{
    // The record is a copy, so the caller's points stay as they were. Going backwards applies the
    // innermost group first and the view matrix last.
    for (auto it = groupTransforms.rbegin(); it != groupTransforms.rend(); ++it)
        record.ApplyMatrixTransformOnPoints(*it);
    record.ApplyMatrixTransformOnPoints(viewMatrix);
    // The view matrix is already applied: the collector's own step adds the identity.
    const CMatrix3x3 identity = CMatrix3x3::Identity();
    if constexpr (std::is_same_v<Record, CQorBezierPathData>) {
        if (newGroup)
            reader->AddQorBezierCurveToNewGroup(record, identity);
        else
            reader->AddQorBezierCurveToLastGroup(record, identity);
    } else {
        if (newGroup)
            reader->AddCardinalCurveToNewGroup(record, identity);
        else
            reader->AddCardinalCurveToLastGroup(record, identity);
    }
}

std::int32_t SVGSegment::ReadShape(CObjSVG* shape, Xml::IXmlReader* xml)
{
    // The attributes have to be read before extraction, which builds the outline from them. A
    // negative result ends the whole segment in ReadSVGElement.
    const std::int32_t result = shape->ReadObjAttribute(xml, cssRules);
    if (result < 0)
        return result;
    // With no g open the shape gets a group of its own; inside one it joins the reader's last
    // group.
    const bool newGroup = groupTransforms.empty();
    if (reader->curveType == Bezier) {
        const auto record = shape->ExtractTransformedQorBezierCurveData();
        if (!record)
            return Xml::kXmlReaderFailed;
        // A shape without points is skipped and still counts as read, whereas a missing record is
        // a failure.
        if (!record->points.empty())
            Collect(*record, newGroup);
    } else {
        const auto record = shape->ExtractTransformedCardinalCurveData();
        if (!record)
            return Xml::kXmlReaderFailed;
        if (!record->points.empty())
            Collect(*record, newGroup);
    }
    return result;
}

namespace {

template <class Shape>
std::int32_t ReadShapeOf(SVGSegment& segment, Xml::IXmlReader* xml, const wchar_t* elementName)
{
    Shape shape;
    // The defaults go in before ReadShape reads the attributes, so the element's own properties
    // meet a style that is already filled.
    shape.style.ProcessStyleInfo(segment.GetDefaultStyleString(elementName), true);
    return segment.ReadShape(&shape, xml);
}

} // namespace

std::int32_t SVGSegment::ReadLine(Xml::IXmlReader* xml) { return ReadShapeOf<LineObjSVG>(*this, xml, L"line"); }
std::int32_t SVGSegment::ReadRect(Xml::IXmlReader* xml) { return ReadShapeOf<RectObjSVG>(*this, xml, L"rect"); }
std::int32_t SVGSegment::ReadCircle(Xml::IXmlReader* xml) { return ReadShapeOf<CircleObjSVG>(*this, xml, L"circle"); }
std::int32_t SVGSegment::ReadEllipse(Xml::IXmlReader* xml) { return ReadShapeOf<EllipseObjSVG>(*this, xml, L"ellipse"); }
std::int32_t SVGSegment::ReadPolyline(Xml::IXmlReader* xml) { return ReadShapeOf<PolylineObjSVG>(*this, xml, L"polyline"); }
std::int32_t SVGSegment::ReadPolygon(Xml::IXmlReader* xml) { return ReadShapeOf<PolygonObjSVG>(*this, xml, L"polygon"); }

std::int32_t SVGSegment::ReadPath(Xml::IXmlReader* xml)
{
    PathObjSVG path;
    path.style.ProcessStyleInfo(GetDefaultStyleString(L"path"), true);
    const std::int32_t result = path.ReadObjAttribute(xml, cssRules);
    if (result < 0)
        return result;
    // The budget has to be in place before either extraction below runs.
    path.pointBudget = reader->pointBudget;
    bool split = false;
    // Captures split by reference: the extraction calls below receive it as an argument and run
    // before this body does, so the value seen here is the one they left.
    const auto place = [&](auto records) -> std::int32_t {
        if (records.empty())
            return Xml::kXmlReaderFailed;
        for (auto& record : records)
            record.ApplyMatrixTransformOnPoints(path.transform);
        // Two or more records that were not split belong to one figure, and their group is marked
        // to be combined.
        const bool compound = records.size() >= 2 && !split;
        const bool outside = groupTransforms.empty();
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Only the first record may open a group; the others join it. Three records outside a
            // g thus end in one group. The flag is set after the first Collect because that group
            // does not exist earlier.
            Collect(records[i], outside && i == 0);
            if (i == 0 && compound)
                reader->groups.back().combine = true;
        }
        return result;
    };
    if (reader->curveType == Bezier)
        return place(path.ExtractBezierPathData(split));
    return place(path.ExtractCardinalPathData(split));
}

std::int32_t SVGSegment::ReadSVGElement(Xml::IXmlReader* xml)
{
    ReadSVGAttribute(xml);
    Xml::XmlNodeType type{};
    for (;;) {
        // Cleared on each round, so a node type from the previous read cannot be taken for a new
        // one.
        type = Xml::XmlNodeType(0);
        // Any result but kXmlReaderOk, the end of input included, finishes the segment with 0.
        if (xml->Read(&type) != Xml::kXmlReaderOk)
            return 0;
        if (type == Xml::Element) {
            const auto name = xml->GetElementName();
            if (!name)
                return Xml::kXmlReaderFailed;
            const std::string& local = name->localName;
            std::int32_t r = 0;
            if (!name->prefix.empty()) {
                // Elements with a namespace prefix are read past, and their end tags are skipped
                // below, so a prefixed g neither pushes nor pops a matrix.
                ReadAttributes(xml);
            } else if (local == "svg") {
                // The nested segment shares the reader but starts with its own view matrix, rules,
                // flags and empty group stack. It consumes its own end tag, so this loop goes on
                // behind it.
                SVGSegment nested(reader);
                if (nested.ReadSVGElement(xml) != 0)
                    return Xml::kXmlReaderFailed;
            } else if (local == "line") {
                r = ReadLine(xml);
            } else if (local == "rect") {
                r = ReadRect(xml);
            } else if (local == "circle") {
                r = ReadCircle(xml);
            } else if (local == "ellipse") {
                r = ReadEllipse(xml);
            } else if (local == "polyline") {
                r = ReadPolyline(xml);
            } else if (local == "polygon") {
                r = ReadPolygon(xml);
            } else if (local == "path") {
                // The flag holds back paths alone; other shapes do not look at it.
                if (!insideFontOrText)
                    r = ReadPath(xml);
            } else if (local == "defs") {
                insideDefs = true;
            } else if (local == "font" || local == "text") {
                insideFontOrText = true;
                reader->RecordUnsupportedType(local);
            } else if (local == "image") {
                reader->RecordUnsupportedType(local);
            } else if (local == "g") {
                reader->AddEmptyGroup();
                // The placement is taken before this group's matrix is pushed, so it describes the
                // space around the group without the group's own transform.
                reader->groups.back().placement = UserPlacement();
                groupTransforms.push_back(CMatrix3x3::Identity());
                // Its end element pops the matrix, written empty or not.
                r = ReadGroupAttribute(xml);
            } else if (local == "use") {
                r = ReadGroupSymbolReuse(xml);
            } else if (local == "style") {
                insideStyle = true;
            } else if (local != "marker" && local != "title" && local != "desc") {
                ReadAttributes(xml);
            }
            if (r < 0)
                return Xml::kXmlReaderFailed;
        } else if (type == Xml::EndElement) {
            const auto name = xml->GetElementName();
            if (!name)
                throw SVGReaderException{"SVGSegment::ReadSVGElement", "End Element didn't supply its name."};
            if (!name->prefix.empty())
                continue; // its start was skipped
            const std::string& local = name->localName;
            if (local == "svg")
                return 0;
            if (local == "font" || local == "text" || local == "image") {
                insideFontOrText = false;
            } else if (local == "g") {
                // A stray end tag finds an empty stack, and pop_back on that would be undefined.
                if (!groupTransforms.empty()) {
                    groupStyle.clear();
                    groupTransforms.pop_back();
                }
            } else if (local == "defs") {
                insideDefs = false;
            } else if (local == "style") {
                insideStyle = false;
            }
        } else if (type == Xml::Text) {
            // Style sheets are read inside defs, and in a style element wherever it stands.
            if (insideDefs || insideStyle) {
                if (const auto value = xml->GetValue())
                    ReadStyleRules(Utf8ToUtf16(*value));
            }
        }
    }
}

} // namespace QorSoftware::Brushwise
