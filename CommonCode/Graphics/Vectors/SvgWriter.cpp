/*
 * Turns shapes made of polygon outlines into an SVG document, and supplies the number, style and
 * frame text from which such documents are built. Writing fixes the unit scale, then the view
 * rectangle, then adds one path element per shape, and passes the complete text to the stream at
 * the end. The same scale must be used for rectangle, coordinates and stroke widths, since they
 * share one coordinate system.
 */
#include "Graphics/Vectors/SvgWriter.h"

#include "Fundamentals/TextEncodings.h"

#include <charconv>
#include <cmath>

namespace QorSoftware::Graphics {

namespace {

std::string ToChars(double v, std::chars_format format, int precision)
{
    // Large enough for any double in fixed form with six decimals: sign, 309 digits, point and
    // decimals make 317 characters.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, format, precision);
    return std::string(buffer, result.ptr);
}

// Half away from zero through a 32-bit integer; out-of-range values saturate.
int32_t RoundFloatToInt(float a)
{
    if (!(a == a))
        return 0;
    // Rounds the magnitude and restores the sign afterwards: -2.5 becomes 3.0, is cut to 3 and
    // returned as -3.
    const float r = a > 0 ? a + 0.5f : 0.5f - a;
    // 2147483648 is the first float past the 32-bit range, where the cast would be undefined.
    // Infinities end here too.
    if (!(r < 2147483648.0f))
        return a > 0 ? INT32_MAX : INT32_MIN;
    const int32_t t = static_cast<int32_t>(r);
    return a > 0 ? t : -t;
}

} // namespace

// An inch is 254 design units and 72 points, so 508 units come to 2 in, 144 pt or, at 96 dpi, 192
// pixels.
float VectorUnitScale(const VectorWriteUnits& units)
{
    switch (units.unit) {
    case VectorWriteUnits::Inches:
        return 1.0f / 254.0f;
    case VectorWriteUnits::Points:
        return 72.0f / 254.0f;
    case VectorWriteUnits::Pixels:
        return units.dpi.has_value() ? *units.dpi / 254.0f : 72.0f / 254.0f;
    default:
        return 0.1f;
    }
}

const char* VectorUnitSuffix(const VectorWriteUnits& units)
{
    switch (units.unit) {
    case VectorWriteUnits::Inches:
        return "in";
    case VectorWriteUnits::Points:
        return "pt";
    // SVG reads a length without a unit as user units, which serve as pixels.
    case VectorWriteUnits::Pixels:
        return "";
    default:
        return "mm";
    }
}

// Going through an integer makes tiny negatives print as 0, not -0. The general format keeps six
// significant digits, so 1234.567 comes out as 1234.57. It needs an exponent from about a million
// upwards, where 2000000 is printed as 2000000.000 instead.
std::string FloatFormat3dp(float v, float scale)
{
    const float t = v * scale;
    const float a = t * 1000.0f;
    const float r = static_cast<float>(RoundFloatToInt(a)) / 1000.0f;
    std::string text = ToChars(r, std::chars_format::general, 6);
    if (text.find('e') != std::string::npos)
        text = ToChars(r, std::chars_format::fixed, 3);
    return text;
}

std::string FloatToFixed6(float v) { return ToChars(v, std::chars_format::fixed, 6); }

// The colour text has no alpha, so opacity is written separately: alpha 128 gives 0.501961. Every
// declaration ends with a semicolon and a space, which lets StyleAttribute append its own.
std::string ToSvgStyleString(const VectorRenderParameters& p, float scale)
{
    std::string style;
    if (p.hasFill) {
        style += "fill:" + ToSvgColourString(p.fillColour) + "; ";
        style += "fill-opacity:" + FloatToFixed6(p.fillColour.alpha / 255.0f) + "; ";
    } else {
        style += "fill:none; ";
    }
    if (p.hasStroke) {
        style += "stroke:" + ToSvgColourString(p.strokeColour) + "; ";
        if (p.strokeColour.alpha == 255)
            style += "stroke-opacity:1; ";
        else
            style += "stroke-opacity:" + FloatToFixed6(p.strokeColour.alpha / 255.0f) + "; ";
        style += "stroke-width:" + FloatToFixed6(static_cast<float>(p.strokeWidth) * scale) + "; ";
        style += "stroke-linejoin:round; ";
    } else {
        style += "stroke:none; ";
    }
    return style;
}

namespace SvgDocument {

std::string Begin(const RectF& r, const char* suffix)
{
    // Width and height carry the unit while the viewBox repeats the same numbers bare. One user
    // unit therefore equals one output unit, and path data needs no suffix.
    std::string tag = "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"{width}\" "
                      "height=\"{height}\" viewBox=\"{x} {y} {w} {h}\">\n";
    findAndReplace(tag, std::string("{width}"), FloatToFixed6(r.width) + suffix);
    findAndReplace(tag, std::string("{height}"), FloatToFixed6(r.height) + suffix);
    findAndReplace(tag, std::string("{x}"), FloatToFixed6(r.left));
    findAndReplace(tag, std::string("{y}"), FloatToFixed6(r.top));
    findAndReplace(tag, std::string("{w}"), FloatToFixed6(r.width));
    findAndReplace(tag, std::string("{h}"), FloatToFixed6(r.height));
    return "<?xml version=\"1.0\"?>\n" + tag + "<g>\n";
}

std::string StyleAttribute(const VectorRenderParameters& parameters, float scale)
{
    return "style=\"" + ToSvgStyleString(parameters, scale) + "fill-rule:evenodd; \"";
}

std::string PathElement(const std::string& pathData, const std::string& styleAttribute)
{
    return "<path d=\" " + pathData + " \" " + styleAttribute + " />\n";
}

std::string End() { return "</g>\n</svg>\n"; }

bool WriteAll(IArchiverStream& stream, const std::string& text)
{
    return text.empty() || stream.Write(text.data(), text.size()) == text.size();
}

} // namespace SvgDocument

namespace {

bool WriteSVGImpl(const std::vector<const VectorShape*>& shapes, IArchiverStream& stream,
                  const VectorWriteUnits& units, const VectorRenderParameters& parameters,
                  const optional<RectF>& view)
{
    const float s = VectorUnitScale(units);
    RectF rect{0, 0, 0, 0};
    if (view.has_value()) {
        rect = RectF{view->left * s, view->top * s, view->width * s, view->height * s};
    } else {
        // The box fits the scaled points tightly; no margin is added.
        VectorBounds bounds;
        for (const VectorShape* shape : shapes)
            for (const auto& outline : shape->polygons)
                for (const PointF& p : outline)
                    bounds.Add(p.x * s, p.y * s);
        // No point at all: an empty box at the origin rather than the sentinel edges,
        // which no reader accepts as a size.
        if (bounds.any)
            rect = RectF{bounds.left, bounds.top, bounds.width, bounds.height};
    }
    std::string document = SvgDocument::Begin(rect, VectorUnitSuffix(units));
    const std::string documentStyle = SvgDocument::StyleAttribute(parameters, s);
    for (const VectorShape* shape : shapes) {
        std::string d;
        for (const auto& outline : shape->polygons) {
            // Pairs after the L repeat that command under SVG's rules. In millimetres (0,0),
            // (100,0), (100,100) becomes M0,0 L10,0 10,10.
            for (size_t i = 0; i < outline.size(); ++i) {
                if (i == 0)
                    d += "M";
                else if (i == 1)
                    d += "L";
                d += FloatFormat3dp(outline[i].x, s) + "," + FloatFormat3dp(outline[i].y, s) + " ";
            }
            // Only an outline whose last point repeats the first exactly is closed. The size test
            // excludes a single point, which would always equal itself.
            if (outline.size() >= 2 && outline.front().x == outline.back().x && outline.front().y == outline.back().y)
                d += " z ";
        }
        // A shape's own style replaces the document's entirely; the two are not merged.
        const std::string style = shape->renderParameters.has_value()
                                      ? SvgDocument::StyleAttribute(*shape->renderParameters, s)
                                      : documentStyle;
        document += SvgDocument::PathElement(d, style);
    }
    document += SvgDocument::End();
    return SvgDocument::WriteAll(stream, document);
}

} // namespace

bool WriteSVG(const std::vector<VectorShape>& shapes, IArchiverStream& stream, const VectorWriteUnits& units,
              const VectorRenderParameters& parameters, const optional<RectF>& view)
{
    // Pointers let both overloads share one implementation without copying the outlines.
    std::vector<const VectorShape*> list;
    list.reserve(shapes.size());
    for (const VectorShape& shape : shapes)
        list.push_back(&shape);
    return WriteSVGImpl(list, stream, units, parameters, view);
}

bool WriteSVG(const VectorShape& shape, IArchiverStream& stream, const VectorWriteUnits& units,
              const VectorRenderParameters& parameters, const optional<RectF>& view)
{
    return WriteSVGImpl({&shape}, stream, units, parameters, view);
}

} // namespace QorSoftware::Graphics
