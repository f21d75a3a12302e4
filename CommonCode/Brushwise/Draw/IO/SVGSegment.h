#pragma once
// One svg element read out of the pull reader: its coordinate system, groups with their
// styles and transforms, use, style sheets and the drawing elements, handed to the
// collector as outline records in tenths of a millimetre.
#include "Brushwise/Draw/IO/ObjSVG.h"
#include "Brushwise/Draw/IO/SVGReader.h"
#include "Brushwise/Draw/IO/XmlReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Brushwise {

class SVGSegment {
public:
    explicit SVGSegment(CSVGReader* owner) : reader(owner) {}

    // From the svg start tag to its end tag; 0, or 0x80004005. Reading exceptions go on.
    std::int32_t ReadSVGElement(Xml::IXmlReader* xml);
    std::int32_t ReadSVGAttribute(Xml::IXmlReader* xml);
    std::int32_t ReadGroupAttribute(Xml::IXmlReader* xml);
    std::int32_t ReadGroupSymbolReuse(Xml::IXmlReader* xml);
    std::int32_t ReadLine(Xml::IXmlReader* xml);
    std::int32_t ReadRect(Xml::IXmlReader* xml);
    std::int32_t ReadCircle(Xml::IXmlReader* xml);
    std::int32_t ReadEllipse(Xml::IXmlReader* xml);
    std::int32_t ReadPolyline(Xml::IXmlReader* xml);
    std::int32_t ReadPolygon(Xml::IXmlReader* xml);
    std::int32_t ReadShape(CObjSVG* shape, Xml::IXmlReader* xml);
    std::int32_t ReadPath(Xml::IXmlReader* xml);
    // The group style (inside a g) followed directly by the element type's rule.
    std::wstring GetDefaultStyleString(const std::wstring& elementName) const;
    // "{" and "}" split the text into selector and declaration pairs; a later rule of the
    // same selector replaces an earlier one.
    void ReadStyleRules(const std::wstring& text);

    std::wstring width, height, id, xmlns, viewBox;
    CMatrix3x3 viewMatrix;
    std::wstring preserveAspectRatio;
    SvgStyleRules cssRules;
    bool insideDefs = false;
    bool insideFontOrText = false;
    bool insideStyle = false;
    std::wstring groupStyle;
    std::vector<CMatrix3x3> groupTransforms;
    CSVGReader* reader;

private:
    // The view matrix after the open groups' transforms, outermost first.
    CMatrix3x3 UserPlacement() const;
    template <class Record>
    void Collect(Record record, bool newGroup);
};

} // namespace QorSoftware::Brushwise
