// Writes the pictures of the quilt block pages into a folder, drawn from the quilt block
// generator's own outlines: the five styles ("QuiltBlockStyle_F_IE.png" ...) on a square
// block, and the nine block shapes ("QuiltBlockShape_1.png" ... "_9.png") at their
// default sizes.
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "StitchCreation/QuiltBlock/QuiltBlockShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform::Graphics;
using QuiltBlockCreator::PointI;

// Draws the help pictures of the quilt block assistant without a window and saves them as PNG
// files in the folder given on the command line. A shape from the generator passes through
// Outline, which yields its corner points at default size, then through Fitted, which scales them
// into picture coordinates. The resulting path is painted on a Canvas, which owns the bitmap and
// writes it out at the end. Later drawing covers earlier drawing, so the order of the calls in
// WriteStyle and WriteShape decides what is visible. A failed picture does not stop the others; it
// only changes the exit code.
constexpr int32_t kStyleSide = 160, kShapeSide = 64;
constexpr Color kFabric{0.97, 0.95, 0.90, 1}, kFill{0.55, 0.70, 0.90, 1}, kOutline{0.10, 0.20, 0.55, 1};
constexpr Color kCutLine{0.45, 0.45, 0.45, 1}, kEmbroidery{0.85, 0.30, 0.40, 1}, kLeaf{0.25, 0.60, 0.30, 1};

// Reads the shape's own default sizes and sets them back on it before asking for the points, so
// the outline has the default proportions. The shape is changed by this, hence the non-const
// reference. The rotation passed is 0.
std::vector<PointI> Outline(QuiltBlockCreator::CShape& shape)
{
    int a = 0, b = 0;
    shape.GetDefaults(a, b);
    shape.SetShape(a, b);
    std::vector<PointI> points;
    shape.GetRotatedPoints(0, points, nullptr);
    return points;
}

// The outline fitted into a side x side picture with a margin, y downwards.
BezierPath Fitted(const std::vector<PointI>& points, double side, double margin, double scaleAboutCentre = 1)
{
    // The limits start inverted, so the first point replaces all four of them. The list must hold
    // at least one point.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const auto& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // At least 1, so that points lying on one line or on one spot cannot lead to a division by
    // zero below.
    const double w = std::max(1, maxX - minX), h = std::max(1, maxY - minY);
    // One factor for both directions keeps the proportions; the longer extent fills the side less
    // its margins. With side 160 and margin 22 that extent becomes 116, and with a
    // scaleAboutCentre of 0.45 it becomes 52.2.
    const double s = (side - 2 * margin) / std::max(w, h) * scaleAboutCentre;
    const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
    BezierPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        // The middle of the bounding box lands on the middle of the picture, and y is mirrored
        // there. With side 160 and s = 2, a point 10 units above cy in the outline gets y = 160 -
        // (80 + 20) = 60.
        const PointD q{side / 2 + (points[i].x - cx) * s, side - (side / 2 + (points[i].y - cy) * s)};
        if (i == 0)
            path.MoveToPoint(q);
        else
            path.LineToPoint(q);
    }
    path.ClosePath();
    return path;
}

// A square off-screen picture with the drawing steps both kinds of picture share. Everything is
// drawn through context into rep, and Write encodes rep.
struct Canvas {
    explicit Canvas(int32_t side)
        : rep(BitmapImageRep::Create(side, side, 8, 4, true, false, ColorSpaceName::CalibratedRGB, 0, side * 4, 32)),
          context(GraphicsContext::WithBitmapImageRep(rep)), side(side)
    {
        // Copy replaces the pixels instead of blending with them, so every picture starts from an
        // even, opaque ground.
        context->FillRect({0, 0, double(side), double(side)}, kFabric, CompositingOperation::Copy);
    }
    // Fills the area with slanted lines by clipping to it, so the lines themselves can simply run
    // across the whole picture.
    void Hatch(const BezierPath& area, Color colour)
    {
        context->SaveState();
        context->ClipToPath(area);
        BezierPath lines;
        lines.SetLineWidth(1.5);
        // Each line climbs by side over a width of side, so starting at -side is needed to reach
        // the corner opposite the first lines. For side 160, d runs from -160 to 158 in steps of
        // 6.
        for (double d = -side; d < side; d += 6) {
            lines.MoveToPoint({d, 0});
            lines.LineToPoint({d + side, double(side)});
        }
        context->Stroke(lines, colour);
        // Lifts the clip again. If it stayed, the cut line outside the block and the outer half of
        // the block's outline would be lost.
        context->RestoreState();
    }
    // Takes the path by value, so the width, join and dashes set here do not stick to the caller's
    // path.
    void Outline(BezierPath path, Color colour, double width, bool dashed = false)
    {
        path.SetLineWidth(width);
        path.SetLineJoin(LineJoin::Bevel);
        if (dashed)
            path.SetLineDash({4, 3}, 0);
        context->Stroke(path, colour);
    }
    // Six round petals stand 60 degrees apart around the middle. With r = 22 their centres lie
    // 12.1 out and their radius is 8.8, so the flower reaches 20.9. The inner disc of radius 6.6
    // comes last and covers the petals' inner edges.
    void Flower(double cx, double cy, double r)
    {
        for (int k = 0; k < 6; ++k) {
            const double a = k * 3.14159265358979 / 3;
            BezierPath petal;
            const double px = cx + std::cos(a) * r * 0.55, py = cy + std::sin(a) * r * 0.55;
            petal.AppendOval(px - r * 0.4, py - r * 0.4, r * 0.8, r * 0.8);
            context->Fill(petal, kEmbroidery);
        }
        BezierPath heart;
        heart.AppendOval(cx - r * 0.3, cy - r * 0.3, r * 0.6, r * 0.6);
        context->Fill(heart, kLeaf);
    }
    bool Write(const std::string& path)
    {
        // Pending drawing has to reach the bitmap before it is encoded.
        context->Flush();
        const auto bytes = rep->RepresentationUsingType(BitmapFileType::Png, {});
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // False when the encoder gave no bytes or the stream failed, which includes a file that
        // could not be opened.
        return !bytes.empty() && bool(out);
    }
    // Must stay declared before context: members are initialised in this order, and context is
    // made from rep.
    std::shared_ptr<BitmapImageRep> rep;
    std::shared_ptr<GraphicsContext> context;
    int32_t side;
};

// Styles 1, 3 and 4 hatch the block, 1 and 3 with a hole for the inner element; 1 puts a flower in
// the hole, 3 outlines it. Style 2 fills and outlines the inner element only, and style 5 gets
// just the two outer lines common to all.
bool WriteStyle(const std::string& folder, const char* name, int style)
{
    QuiltBlockCreator::CSquare square;
    const auto block = Outline(square);
    QuiltBlockCreator::CHexagon hexagon;
    const auto inner = Outline(hexagon);
    Canvas c(kStyleSide);
    // The smaller margin makes the cut line larger than the block: 140 against 116 across, a gap
    // of 12 on each side.
    const auto blockPath = Fitted(block, kStyleSide, 22);
    const auto cutPath = Fitted(block, kStyleSide, 10);
    const auto innerPath = Fitted(inner, kStyleSide, 22, 0.45);
    if (style == 1 || style == 3 || style == 4) {
        // the fill runs around the inner element: the hole is painted over again
        c.Hatch(blockPath, kFill);
        if (style != 4)
            c.context->Fill(innerPath, kFabric);
    }
    if (style == 2)
        c.context->Fill(innerPath, kFill);
    if (style == 1)
        c.Flower(kStyleSide / 2.0, kStyleSide / 2.0, 22);
    if (style == 2 || style == 3)
        c.Outline(innerPath, kOutline, 2);
    // Drawn after the hatching, which would otherwise cover the inner half of the line.
    c.Outline(blockPath, kOutline, 2.5);
    c.Outline(cutPath, kCutLine, 1, true);
    return c.Write(folder + "/" + name + ".png");
}

// The type only goes into the file name, so the caller has to pair the number with the right
// shape.
bool WriteShape(const std::string& folder, unsigned type, QuiltBlockCreator::CShape& shape)
{
    Canvas c(kShapeSide);
    const auto path = Fitted(Outline(shape), kShapeSide, 6);
    c.context->Fill(path, kFill);
    c.Outline(path, kOutline, 2);
    return c.Write(folder + "/QuiltBlockShape_" + std::to_string(type) + ".png");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    // The position gives the style number that WriteStyle branches on: entry s - 1 is the name for
    // style s.
    const char* styles[] = {"QuiltBlockStyle_F_IE", "QuiltBlockStyle_O_FI", "QuiltBlockStyle_F_I",
                            "QuiltBlockStyle_F_NOI", "QuiltBlockStyle_O_NOI"};
    // The call stands before && ok, so it still runs after an earlier picture has failed.
    for (int s = 1; s <= 5; ++s)
        ok = WriteStyle(folder, styles[s - 1], s) && ok;
    using namespace QuiltBlockCreator;
    CSquare square;
    CRectangle rectangle;
    CDiamond diamond;
    CTriangle triangle;
    CIsoscelesTriangle isosceles;
    CHexagon hexagon;
    COctogon octagon;
    CParallelogram parallelogram;
    CTrapezoid trapezoid;
    // The order fixes the file numbers: hexagon, at index 5, becomes QuiltBlockShape_6.png.
    CShape* shapes[] = {&square, &rectangle, &diamond, &triangle, &isosceles, &hexagon, &octagon, &parallelogram, &trapezoid};
    for (unsigned t = 1; t <= 9; ++t)
        ok = WriteShape(folder, t, *shapes[t - 1]) && ok;
    if (!ok)
        std::fprintf(stderr, "quilt block pictures: a picture could not be written\n");
    return ok ? 0 : 1;
}
