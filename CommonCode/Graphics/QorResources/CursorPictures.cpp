/*
 * Draws cursor pictures from short stroke texts. One table, built on first use, maps a cursor name
 * to its strokes; MakeCursorPicture looks the name up, has CursorPathOf turn the text into a path,
 * strokes it twice on a 16-point square and returns the result as a bitmap image.
 * CursorPictureNames lists the same table, so a new row there is enough to make a cursor both
 * drawable and listed.
 */
#include "Graphics/QorResources/CursorPictures.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <map>
#include <sstream>

namespace QorSoftware::QorResources {

namespace Graphics = QorPlatform::Graphics;

namespace {

constexpr double kCursorPictureSide = 16;

// "M x y" starts a line, "L x y" draws to a point, "Z" closes it, "O x y w h" is a
// circle. The select cursors are the pointer with a sign beside it.
constexpr const char* kCursorPointer = "M1 1 L1 12 L4 9 L7 14 L9 13 L6 8 L10 8 Z ";
// The shapes from here down to the drop lie between 8 and 15 on both axes, clear of the pointer's
// tip at 1,1. The two signs stay between 2 and 6 vertically, so they fit above a shape.
constexpr const char* kCursorBox = "M9 9 L15 9 L15 15 L9 15 Z ";
constexpr const char* kCursorLasso = "M9 14 L10 10 L13 9 L15 11 L14 14 Z ";
constexpr const char* kCursorPolygon = "M9 15 L10 9 L15 10 L13 15 Z ";
constexpr const char* kCursorStitches = "M9 15 L12 9 L15 15 ";
constexpr const char* kCursorDrop = "M12 8 L14 12 L13 15 L11 15 L10 12 Z ";
constexpr const char* kCursorAddSign = "M13 2 L13 6 M11 4 L15 4 ";
constexpr const char* kCursorSubtractSign = "M11 4 L15 4 ";

// Built once and constant afterwards, so references and iterators into it stay valid. The names
// are lookup keys and have to match exactly, including any part in brackets.
const std::map<std::string, std::string>& CursorStrokes()
{
    static const std::map<std::string, std::string> strokes = [] {
        const std::string p = kCursorPointer;
        std::map<std::string, std::string> s{
            {"Cursor_NotPermitted_(8-8)", "O2 2 12 12 M4 12 L12 4 "},
            {"Cursor_AppliqueSelect", p + "M10 10 L15 10 L15 15 L10 15 Z M10 15 L15 10 "},
            {"Cursor_ObjectSelect", p + "M9 10 L15 10 L15 15 L9 15 Z O10 11 3 3 "},
            {"Cursor_SelectEmbellishment", p + "O10 10 5 5 "},
            {"Cursor_SelectDecoration", p + "O10 10 5 5 "},
            {"Cursor_SelectRibbon", p + "M9 15 L11 10 L13 14 L15 9 "},
            {"Cursor_SelectYarn", p + "M9 12 L11 10 L13 14 L15 12 "},
            {"Cursor_SelectStringBeads", p + "O9 12 3 3 O12 12 3 3 "},
            {"Cursor_Zoom_(3-3)", "O0 0 7 7 M6 6 L12 12 "},
            {"Cursor_Move_(8-8)", "M8 1 L8 15 M1 8 L15 8 M6 3 L8 1 L10 3 M6 13 L8 15 L10 13 M3 6 L1 8 L3 10 M13 6 L15 8 L13 10 "},
            {"Cursor_Rotate_(1-8)", "M1 8 L3 4 L7 2 L11 3 L14 7 M12 7 L14 7 L15 4 "},
            {"Cursor_Insert", "M1 1 L6 6 M13 9 L13 15 M10 12 L16 12 "},
            {"Cursor_Remove", "M1 1 L6 6 M10 12 L16 12 "},
            {"Cursor_Left2Right_(9-4)", "M3 4 L15 4 M5 2 L3 4 L5 6 M13 2 L15 4 L13 6 "},
            {"Cursor_Top2Bottom_(4-9)", "M4 3 L4 15 M2 5 L4 3 L6 5 M2 13 L4 15 L6 13 "},
            {"Cursor_TopLeft2BottomRight_(6-6)", "M2 2 L10 10 M2 5 L2 2 L5 2 M7 10 L10 10 L10 7 "},
            {"Cursor_TopRight2BottomLeft_(7-6)", "M11 2 L3 10 M8 2 L11 2 L11 5 M3 7 L3 10 L6 10 "},
            {"Cursor_CircleSize_(13-6)", "O1 1 10 10 M9 6 L15 6 "},
            {"Cursor_CornerHandle", p + "M10 10 L14 10 L14 14 L10 14 Z "},
            {"Cursor_CurveHandle", p + "O10 10 4 4 "},
            {"Cursor_MovePoint", p + "M12 9 L12 15 M9 12 L15 12 "},
            {"Cursor_LineDivivir", p + "M9 14 L15 10 M11 10 L13 14 "},
            {"Cursor_Close", p + "O9 9 6 6 "},
            {"Cursor_Measure", "M1 1 L15 15 M4 2 L2 4 M8 6 L6 8 M12 10 L10 12 "},
            {"Cursor_AddColourCommand", p + "O9 9 6 6 M12 9 L12 15 "},
            {"Cursor_InsertColor", p + "O9 9 6 6 M12 9 L12 15 "},
            {"Cursor_AddStopCommand", p + "M10 10 L14 10 L14 14 L10 14 Z M12 10 L12 14 "},
            {"Cursor_InsertStop", p + "M10 10 L14 10 L14 14 L10 14 Z M12 10 L12 14 "},
            {"Cursor_InsertTrim", p + "O9 12 3 3 O13 12 3 3 M10 9 L15 14 M15 9 L10 14 "},
            {"Cursor_InsertTie", p + "M9 12 L11 10 L13 14 L15 12 M9 15 L15 15 "},
            {"Cursor_Pen", "M1 1 L4 11 L11 15 L15 11 L11 4 Z M1 1 L6 6 "},
            {"Cursor_StitchPointSelect", p + kCursorStitches},
            {"Cursor_StitchPointAddSelect", p + kCursorStitches + kCursorAddSign},
            {"Cursor_StitchPointToggleSelect", p + kCursorStitches + "M11 2 L15 6 M15 2 L11 6 "},
            {"Cursor_StitchPointRangeSelect", p + kCursorStitches + "M11 2 L15 2 M11 5 L15 5 "},
        };
        // The select families: a shape for what is selected, then nothing, plus or minus.
        const std::pair<const char*, const char*> families[] = {{"Cursor_BoxSelect", kCursorBox},
                                                                {"Cursor_FreehandSelect", kCursorLasso},
                                                                {"Cursor_PointSelect", kCursorPolygon},
                                                                {"Cursor_ColorSelect", kCursorDrop}};
        // A family yields three rows: Cursor_BoxSelect is pointer and box, Cursor_BoxSelectAdd has
        // the plus after them, and Cursor_BoxSelectSubtract the minus. A further family needs just
        // a stem and a shape.
        for (const auto& [stem, shape] : families) {
            s[stem] = p + shape;
            s[std::string(stem) + "Add"] = p + shape + kCursorAddSign;
            s[std::string(stem) + "Subtract"] = p + shape + kCursorSubtractSign;
        }
        return s;
    }();
    return strokes;
}

// Reads one letter, then the numbers that letter takes, until the text runs out. Reading a char
// skips blanks, so "M9 14 L15 10 " becomes a move to 9,14 and a line to 15,10. A failed number
// read also ends the loop, because the stream stays failed, and nothing is reported.
Graphics::BezierPath CursorPathOf(const std::string& strokes)
{
    Graphics::BezierPath path;
    std::istringstream in(strokes);
    char op = 0;
    while (in >> op) {
        double x = 0, y = 0;
        if (op == 'Z') {
            path.ClosePath();
        } else if (op == 'O') {
            // The four numbers are a corner and a size, not a centre and a radius: O9 9 6 6
            // reaches from 9 to 15 on both axes.
            double w = 0, h = 0;
            in >> x >> y >> w >> h;
            path.AppendOval(x, y, w, h);
        } else if (in >> x >> y) {
            // A letter other than Z, O and M draws a line, so a new kind of stroke needs its own
            // branch before this one.
            if (op == 'M')
                path.MoveToPoint({x, y});
            else
                path.LineToPoint({x, y});
        }
    }
    return path;
}

} // namespace

std::shared_ptr<Graphics::Image> MakeCursorPicture(const std::string& name)
{
    const auto found = CursorStrokes().find(name);
    if (found == CursorStrokes().end())
        return nullptr;
    // Shared with the drawing handler, which holds its own reference: the drawing itself can be
    // the returned image, and its handler then has to work after this function has ended.
    auto path = std::make_shared<Graphics::BezierPath>(CursorPathOf(found->second));
    const auto drawn = Graphics::DrawingHandlerImageRep::ImageWithSize(
        {kCursorPictureSide, kCursorPictureSide}, true, [path](Graphics::RectF) {
            auto context = Graphics::GraphicsContext::CurrentContext();
            if (!context)
                return false;
            // A white halo keeps the black strokes visible on dark stitches.
            Graphics::BezierPath halo = *path;
            // Halo and line follow the same path, so a width of 3 under a width of 1 leaves one
            // point of white on either side. The halo has to go first or it would cover the line.
            halo.SetLineWidth(3);
            context->Stroke(halo, Graphics::Color{1, 1, 1, 1});
            Graphics::BezierPath line = *path;
            line.SetLineWidth(1);
            context->Stroke(line, Graphics::Color{0, 0, 0, 1});
            return true;
        });
    // Desktop cursors take pixels: the drawing is kept as a bitmap.
    const std::vector<uint8_t> pixels = drawn->TIFFRepresentation();
    // Reading back may give no image; the drawing is then returned instead. A bitmap is set to 16
    // by 16 points, whatever number of pixels it holds.
    auto bitmap = Graphics::Image::WithData(pixels.data(), pixels.size());
    if (bitmap)
        bitmap->SetSize({kCursorPictureSide, kCursorPictureSide});
    return bitmap ? bitmap : drawn;
}

// The names come out in the map's sorted order, not in the order they are written above. The list
// is made once and kept, so callers may hold on to the reference.
const std::vector<std::string>& CursorPictureNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, strokes] : CursorStrokes())
            all.push_back(name);
        return all;
    }();
    return names;
}

} // namespace QorSoftware::QorResources
