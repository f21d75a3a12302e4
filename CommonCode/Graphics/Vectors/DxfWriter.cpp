/*
 * Turns polygon outlines into DXF text made of pairs of a code line and a value line. WriteDXF
 * walks the shapes once for their bounds, because the extents stand in the header ahead of the
 * outlines, then walks them again to emit the points. Numbers go through WriteFloatGroup, which
 * formats them and hands them to WriteStringGroup. A refused write does not stop the run; it is
 * remembered and returned at the end.
 */
#include "Graphics/Vectors/DxfWriter.h"

namespace QorSoftware::Graphics {

bool WriteStringGroup(IArchiverStream& stream, int code, const std::string& text)
{
    const std::string group = std::to_string(code) + "\n" + text + "\n";
    return stream.Write(group.data(), group.size()) == group.size();
}

bool WriteFloatGroup(IArchiverStream& stream, int code, float value)
{
    return WriteStringGroup(stream, code, FloatToFixed6(value));
}

bool WriteDXF(const std::vector<VectorShape>& shapes, IArchiverStream& stream, const VectorWriteUnits& units)
{
    // Shape units per output unit: 254 shape units come out as 25.4 mm, 1 inch or 72 points.
    float d = 10.0f;
    const char* label = "(mm)";
    if (units.unit == VectorWriteUnits::Inches) {
        d = 254.0f;
        label = "(inches)";
    } else if (units.unit == VectorWriteUnits::Points) {
        d = 254.0f / 72.0f;
        label = "(pt)";
    }
    VectorBounds bounds;
    for (const VectorShape& shape : shapes)
        for (const auto& outline : shape.polygons)
            for (const PointF& p : outline)
                bounds.Add(p);
    // The sentinel edges of an empty box are no extents; use the origin.
    if (!bounds.any)
        bounds = VectorBounds{0, 0, 0, 0, false};

    bool ok = true;
    // The write stands to the left of && so that it still runs after a failure, while ok can never
    // turn true again.
    auto text = [&](int code, const std::string& value) { ok = WriteStringGroup(stream, code, value) && ok; };
    auto real = [&](int code, float value) { ok = WriteFloatGroup(stream, code, value) && ok; };

    text(999, std::string("DXF created by QorSoftware > GraphicsLib") + label);
    text(0, "SECTION");
    text(2, "HEADER");
    text(9, "$EXTMIN");
    real(10, bounds.left / d);
    // Negating y swaps the two edges: with top 100, height 200 and d 10 the smallest y is -30 and
    // the largest -10.
    real(20, -(bounds.top + bounds.height) / d);
    text(9, "$EXTMAX");
    real(10, (bounds.left + bounds.width) / d);
    real(20, -bounds.top / d);
    text(9, "$PDSIZE");
    real(40, 0.0f);
    text(0, "ENDSEC");
    text(0, "SECTION");
    text(2, "TABLES");
    text(0, "TABLE");
    text(2, "LAYER");
    text(70, "  1");
    text(0, "LAYER");
    text(2, "0");
    text(70, "  0");
    text(62, "  7");
    text(6, "CONTINUOUS");
    text(0, "ENDTAB");
    text(0, "ENDSEC");
    text(0, "SECTION");
    text(2, "ENTITIES");
    for (const VectorShape& shape : shapes) {
        for (const auto& outline : shape.polygons) {
            text(0, "POLYLINE");
            text(8, "0");
            text(66, "1");
            for (const PointF& p : outline) {
                text(0, "VERTEX");
                text(8, "0");
                real(10, p.x / d);
                real(20, -p.y / d);
                real(30, 0.0f);
            }
            text(0, "SEQEND");
            text(8, "0");
        }
    }
    text(0, "ENDSEC");
    text(0, "EOF");
    ok = stream.Flush() && ok;
    return ok;
}

} // namespace QorSoftware::Graphics
