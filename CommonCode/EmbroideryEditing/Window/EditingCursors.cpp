#include "EmbroideryEditing/Window/EditingCursors.h"

#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <array>
#include <sstream>

namespace QorSoftware::EmbroideryEditing {

namespace AppKit = QorPlatform::AppKit;
namespace Graphics = QorPlatform::Graphics;

namespace {

constexpr double kCursorSide = 16;

struct CursorEntry {
    const char* name; // null: a system cursor or nothing
    int hotSpotX, hotSpotY;
};

// Indexed by cursor type.
constexpr std::array<CursorEntry, CEmbroideryViewBase::kLastCursorType + 1> kCursors{{
    {nullptr, 0, 0}, // system arrow
    {"Cursor_AppliqueSelect", 0, 0},
    {"Cursor_SelectEmbellishment", 0, 0},
    {"Cursor_SelectDecoration", 0, 0},
    {"Cursor_SelectRibbon", 0, 0},
    {"Cursor_SelectYarn", 0, 0},
    {"Cursor_SelectStringBeads", 0, 0},
    {"Cursor_Zoom_(3-3)", 3, 3},
    {"Cursor_Move_(8-8)", 8, 8},
    {"Cursor_Rotate_(1-8)", 1, 8},
    {nullptr, 0, 0}, // system crosshair
    {"Cursor_Insert", 0, 0},
    {"Cursor_Remove", 0, 0},
    {"Cursor_BoxSelect", 1, 1},
    {"Cursor_BoxSelectAdd", 1, 1},
    {"Cursor_BoxSelectSubtract", 1, 1},
    {"Cursor_FreehandSelect", 1, 1},
    {"Cursor_FreehandSelectAdd", 1, 1},
    {"Cursor_FreehandSelectSubtract", 1, 1},
    {"Cursor_PointSelect", 1, 1},
    {"Cursor_PointSelectAdd", 1, 1},
    {"Cursor_PointSelectSubtract", 1, 1},
    {"Cursor_Left2Right_(9-4)", 9, 4},
    {"Cursor_Top2Bottom_(4-9)", 4, 9},
    {"Cursor_TopLeft2BottomRight_(6-6)", 6, 6},
    {"Cursor_TopRight2BottomLeft_(7-6)", 7, 6},
    {"Cursor_TopLeft2BottomRight_(6-6)", 6, 6},
    {"Cursor_TopRight2BottomLeft_(7-6)", 7, 6},
    {"Cursor_CircleSize_(13-6)", 13, 6},
    {"Cursor_Top2Bottom_(4-9)", 4, 9},
    {"Cursor_Top2Bottom_(4-9)", 4, 9},
    {"Cursor_CornerHandle", 1, 1},
    {"Cursor_CurveHandle", 1, 1},
    {"Cursor_CornerHandle", 0, 0},
    {"Cursor_CurveHandle", 0, 0},
    {"Cursor_MovePoint", 0, 0},
    {nullptr, 0, 0}, // leaves the cursor as it is
    {"Cursor_Close", 0, 0},
    {"Cursor_Measure", 1, 1},
    {"Cursor_AddColourCommand", 0, 0},
    {"Cursor_AddStopCommand", 0, 0},
    {"Cursor_InsertTrim", 0, 0},
    {"Cursor_InsertTie", 0, 0},
    {"Cursor_InsertTie", 0, 0},
    {nullptr, 0, 0}, // system arrow
    {"Cursor_Insert", 0, 0},
    {"Cursor_StitchPointSelect", 1, 1},
    {"Cursor_StitchPointAddSelect", 1, 1},
    {"Cursor_StitchPointRangeSelect", 1, 1},
    {"Cursor_Pen", 0, 0},
}};

// The pictures as strokes on a 16-point square: "M x y" starts a line, "L x y" draws to
// a point, "Z" closes it, "O x y w h" is a circle. The pointer of the select cursors,
// then a sign beside it.
constexpr const char* kPointer = "M1 1 L1 12 L4 9 L7 14 L9 13 L6 8 L10 8 Z ";
constexpr const char* kPlus = "M13 9 L13 15 M10 12 L16 12 ";
constexpr const char* kMinus = "M10 12 L16 12 ";
constexpr const char* kBox = "M9 9 L15 9 L15 15 L9 15 Z ";
constexpr const char* kLasso = "M9 14 L10 10 L13 9 L15 11 L14 14 Z ";
constexpr const char* kPolygon = "M9 15 L10 9 L15 10 L13 15 Z ";

std::string Strokes(const std::string& name)
{
    const std::string p = kPointer;
    if (name == "Cursor_AppliqueSelect")
        return p + "M10 10 L15 10 L15 15 L10 15 Z M10 15 L15 10 ";
    if (name == "Cursor_SelectEmbellishment" || name == "Cursor_SelectDecoration")
        return p + "O10 10 5 5 ";
    if (name == "Cursor_SelectRibbon")
        return p + "M9 15 L11 10 L13 14 L15 9 ";
    if (name == "Cursor_SelectYarn")
        return p + "M9 12 L11 10 L13 14 L15 12 ";
    if (name == "Cursor_SelectStringBeads")
        return p + "O9 12 3 3 O12 12 3 3 ";
    if (name == "Cursor_Zoom_(3-3)")
        return "O0 0 7 7 M6 6 L12 12 ";
    if (name == "Cursor_Move_(8-8)")
        return "M8 1 L8 15 M1 8 L15 8 M6 3 L8 1 L10 3 M6 13 L8 15 L10 13 M3 6 L1 8 L3 10 M13 6 L15 8 L13 10 ";
    if (name == "Cursor_Rotate_(1-8)")
        return "M1 8 L3 4 L7 2 L11 3 L14 7 M12 7 L14 7 L15 4 ";
    if (name == "Cursor_Insert")
        return "M1 1 L6 6 " + std::string(kPlus);
    if (name == "Cursor_Remove")
        return "M1 1 L6 6 " + std::string(kMinus);
    if (name.rfind("Cursor_BoxSelect", 0) == 0 || name.rfind("Cursor_FreehandSelect", 0) == 0 ||
        name.rfind("Cursor_PointSelect", 0) == 0 || name.rfind("Cursor_StitchPoint", 0) == 0) {
        std::string s = p;
        if (name.find("Box") != std::string::npos)
            s += kBox;
        else if (name.find("Freehand") != std::string::npos)
            s += kLasso;
        else if (name.find("Stitch") != std::string::npos)
            s += "M9 15 L12 9 L15 15 ";
        else
            s += kPolygon;
        if (name.find("Add") != std::string::npos)
            s += "M13 2 L13 6 M11 4 L15 4 ";
        else if (name.find("Subtract") != std::string::npos)
            s += "M11 4 L15 4 ";
        else if (name.find("Range") != std::string::npos)
            s += "M11 2 L15 2 M11 5 L15 5 ";
        return s;
    }
    if (name == "Cursor_Left2Right_(9-4)")
        return "M3 4 L15 4 M5 2 L3 4 L5 6 M13 2 L15 4 L13 6 ";
    if (name == "Cursor_Top2Bottom_(4-9)")
        return "M4 3 L4 15 M2 5 L4 3 L6 5 M2 13 L4 15 L6 13 ";
    if (name == "Cursor_TopLeft2BottomRight_(6-6)")
        return "M2 2 L10 10 M2 5 L2 2 L5 2 M7 10 L10 10 L10 7 ";
    if (name == "Cursor_TopRight2BottomLeft_(7-6)")
        return "M11 2 L3 10 M8 2 L11 2 L11 5 M3 7 L3 10 L6 10 ";
    if (name == "Cursor_CircleSize_(13-6)")
        return "O1 1 10 10 M9 6 L15 6 ";
    if (name == "Cursor_CornerHandle")
        return p + "M10 10 L14 10 L14 14 L10 14 Z ";
    if (name == "Cursor_CurveHandle")
        return p + "O10 10 4 4 ";
    if (name == "Cursor_MovePoint")
        return p + "M12 9 L12 15 M9 12 L15 12 ";
    if (name == "Cursor_Close")
        return p + "O9 9 6 6 ";
    if (name == "Cursor_Measure")
        return "M1 1 L15 15 M4 2 L2 4 M8 6 L6 8 M12 10 L10 12 ";
    if (name == "Cursor_AddColourCommand")
        return p + "O9 9 6 6 M12 9 L12 15 ";
    if (name == "Cursor_AddStopCommand")
        return p + "M10 10 L14 10 L14 14 L10 14 Z M12 10 L12 14 ";
    if (name == "Cursor_InsertTrim")
        return p + "O9 12 3 3 O13 12 3 3 M10 9 L15 14 M15 9 L10 14 ";
    if (name == "Cursor_InsertTie")
        return p + "M9 12 L11 10 L13 14 L15 12 M9 15 L15 15 ";
    if (name == "Cursor_Pen")
        return "M1 1 L4 11 L11 15 L15 11 L11 4 Z M1 1 L6 6 ";
    return p;
}

Graphics::BezierPath PathOf(const std::string& strokes)
{
    Graphics::BezierPath path;
    std::istringstream in(strokes);
    char op = 0;
    while (in >> op) {
        double x = 0, y = 0;
        if (op == 'Z') {
            path.ClosePath();
        } else if (op == 'O') {
            double w = 0, h = 0;
            in >> x >> y >> w >> h;
            path.AppendOval(x, y, w, h);
        } else if (in >> x >> y) {
            if (op == 'M')
                path.MoveToPoint({x, y});
            else
                path.LineToPoint({x, y});
        }
    }
    return path;
}

std::shared_ptr<Graphics::Image> PictureOf(const std::string& name)
{
    auto path = std::make_shared<Graphics::BezierPath>(PathOf(Strokes(name)));
    const auto drawn = Graphics::DrawingHandlerImageRep::ImageWithSize(
        {kCursorSide, kCursorSide}, true, [path](Graphics::RectF) {
            auto context = Graphics::GraphicsContext::CurrentContext();
            if (!context)
                return false;
            // A white halo keeps the black strokes visible on dark stitches.
            Graphics::BezierPath halo = *path;
            halo.SetLineWidth(3);
            context->Stroke(halo, Graphics::Color{1, 1, 1, 1});
            Graphics::BezierPath line = *path;
            line.SetLineWidth(1);
            context->Stroke(line, Graphics::Color{0, 0, 0, 1});
            return true;
        });
    // Desktop cursors take pixels: the drawing is kept as a bitmap.
    const std::vector<uint8_t> pixels = drawn->TIFFRepresentation();
    auto bitmap = Graphics::Image::WithData(pixels.data(), pixels.size());
    if (bitmap)
        bitmap->SetSize({kCursorSide, kCursorSide});
    return bitmap ? bitmap : drawn;
}

} // namespace

EditingCursorPicture EditingCursorPictureOf(int type)
{
    if (type < 0 || type > CEmbroideryViewBase::kLastCursorType || !kCursors[size_t(type)].name)
        return {};
    const CursorEntry& e = kCursors[size_t(type)];
    return {e.name, e.hotSpotX, e.hotSpotY};
}

std::shared_ptr<AppKit::Cursor> MakeEditingCursor(int type)
{
    switch (type) {
    case CEmbroideryViewBase::eCursorArrow:
    case CEmbroideryViewBase::eCursorStitchArrow:
        return AppKit::Cursor::Arrow();
    case CEmbroideryViewBase::eCursorCrosshair:
        return AppKit::Cursor::Crosshair();
    default:
        break;
    }
    const EditingCursorPicture picture = EditingCursorPictureOf(type);
    if (picture.name.empty())
        return nullptr;
    return std::make_shared<AppKit::Cursor>(picture.name, PictureOf(picture.name),
                                            QorPlatform::Foundation::Point{double(picture.hotSpotX),
                                                                           double(picture.hotSpotY)});
}

std::shared_ptr<AppKit::Cursor> EditingCursorCache::Get(int type)
{
    if (type < 0 || type > CEmbroideryViewBase::kLastCursorType)
        return nullptr;
    auto found = m_cursors.find(type);
    if (found != m_cursors.end())
        return found->second;
    auto cursor = MakeEditingCursor(type);
    m_cursors.emplace(type, cursor);
    return cursor;
}

void EditingCursorCache::Show(int type)
{
    if (auto cursor = Get(type))
        cursor->Set();
}

bool EditingCursorCache::IsShown(int type)
{
    auto cursor = Get(type);
    return cursor && AppKit::Cursor::Current() == cursor;
}

} // namespace QorSoftware::EmbroideryEditing
