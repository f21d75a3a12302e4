#pragma once
// The SVG basic shapes: each element's attributes and settled style, turned into one
// outline record in the cardinal or the Bézier form. Every length passes the
// coordinate limit, so counts and sizes derived from them stay bounded.
#include "Brushwise/Draw/IO/SVGPathData.h"
#include "Brushwise/Draw/IO/SVGReaderException.h"
#include "Brushwise/Draw/IO/XmlReader.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Brushwise {

using CommonTypes::SizeF;
using SvgStyleRules = std::map<std::wstring, std::wstring>; // selector text to declarations

class CObjSVG {
public:
    virtual ~CObjSVG() = default;

    virtual bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) = 0;
    virtual void ApplyDefaultStyleIfNotPresent() = 0;
    virtual std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() = 0;
    virtual std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() = 0;

    bool AssignObjSpecificAttribute(const std::string& name, const optional<std::string>& value);
    // All attributes of the element, then the defaults; 0, or an exception.
    int ReadObjAttribute(Xml::IXmlReader* reader, const SvgStyleRules& rules);

    Style style;
    CMatrix3x3 transform;

protected:
    // Step 4 and 5 of every extraction.
    template <class Record>
    std::unique_ptr<Record> Finish(std::unique_ptr<Record> record) const
    {
        record->ApplyStyle(style);
        record->ApplyMatrixTransformOnPoints(transform);
        return record;
    }
};

class LineObjSVG final : public CObjSVG {
public:
    bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) override;
    void ApplyDefaultStyleIfNotPresent() override;
    std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() override;
    std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() override;
    using CObjSVG::AssignObjSpecificAttribute;
    std::wstring x1, y1, x2, y2;
};

class RectObjSVG final : public CObjSVG {
public:
    bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) override;
    void ApplyDefaultStyleIfNotPresent() override;
    std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() override;
    std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() override;
    using CObjSVG::AssignObjSpecificAttribute;
    std::wstring x, y, rx, ry, width, height;
};

class CircleObjSVG final : public CObjSVG {
public:
    bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) override;
    void ApplyDefaultStyleIfNotPresent() override;
    std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() override;
    std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() override;
    using CObjSVG::AssignObjSpecificAttribute;
    std::wstring cx, cy, r;
};

class EllipseObjSVG final : public CObjSVG {
public:
    bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) override;
    void ApplyDefaultStyleIfNotPresent() override;
    std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() override;
    std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() override;
    using CObjSVG::AssignObjSpecificAttribute;
    std::wstring cx, cy, rx, ry;
};

class PolylineObjSVG final : public CObjSVG {
public:
    bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) override;
    void ApplyDefaultStyleIfNotPresent() override;
    std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() override;
    std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() override;
    using CObjSVG::AssignObjSpecificAttribute;
    std::vector<PointF> points;
};

class PolygonObjSVG final : public CObjSVG {
public:
    bool AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value) override;
    void ApplyDefaultStyleIfNotPresent() override;
    std::unique_ptr<CCardinalPathData> ExtractTransformedCardinalCurveData() override;
    std::unique_ptr<CQorBezierPathData> ExtractTransformedQorBezierCurveData() override;
    using CObjSVG::AssignObjSpecificAttribute;
    std::vector<PointF> points;
};

// Five triples clockwise on the y-down page from the leftmost point, the last a copy of
// the first; states 2, 4, 2 each.
std::pair<std::vector<PointF>, std::vector<StatesBezierPoint>> CreateBezierCurveOfEllipse(SizeF size, PointF centre);
// Its 15 points written to p, for callers that keep them on the stack.
void BezierEllipsePoints(SizeF size, PointF centre, PointF* p);

} // namespace QorSoftware::Brushwise
