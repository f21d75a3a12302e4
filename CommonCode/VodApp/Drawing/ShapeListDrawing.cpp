/*
 * Turns shape point lists into Bezier paths and strokes them in the look of each drawing style.
 * DrawForStyle checks the style and scale and passes on to one function per style; these choose
 * colours and widths, and RenderAllTypes picks the path builder from the data's type. DrawToPaths
 * uses the same builders but hands the paths back instead of drawing them. Handle and line colours
 * come from a table chosen by the start of the point path, with each entry fading its colour on
 * demand. The last functions derive stitch colours from thread colours.
 */
#include "VodApp/Drawing/ShapeListDrawing.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "StitchList/ColourData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace QorSoftware::VodApp::Drawing {

bool PointPathBeginsWith(std::string_view path, std::string_view prefix)
{
    // substr shortens itself to what is there, so a path shorter than the prefix compares unequal
    // instead of failing.
    return path.substr(0, prefix.size()) == prefix;
}

// A null array counts as no points whatever the stored count says, so loops bounded by this result
// do not touch a null pointer.
uint32_t PointsPresent(const EnumData& data) { return data.points != nullptr ? data.count : 0; }

// The faded colour is made once and kept. A factor changed after that has no effect while it stays
// at or below 0.999, so it must be set before the first call.
ColorPtr ColourEntry::Get()
{
    if (factor > 0.999f || !colour)
        return colour;
    if (!translucent)
        translucent = ColorPtr(colour->CloneWithAlphaF(factor));
    return translucent;
}

namespace {

// The line colour is always present. Without a fill, the table gets no handle fill entry; extra
// adds one more colour under its own index.
struct PathColourRow {
    std::string_view prefix;
    DrawHandleType handle;
    bool directionLine;
    int line[3];
    std::optional<std::array<int, 3>> fill;
    std::optional<std::pair<int, std::array<int, 3>>> extra;
};

// The first matching row wins, so a row whose prefix extends another's would have to stand before
// it. A trailing dot is part of the match: "emboss" alone does not find the "emboss." row.
const PathColourRow kPathColourRows[] = {
    {"vadadAderLine.", DrawHandleType::WaveLine, false, {0, 60, 100}, std::array<int, 3>{245, 250, 255}, {}},
    {"startEndIndex", DrawHandleType::StartEnd, false, {0, 0, 0}, std::nullopt,
     std::pair<int, std::array<int, 3>>{0x1001, {0, 0, 0}}},
    {"tilePoint", DrawHandleType::TilePoint, false, {0, 0, 0}, std::array<int, 3>{250, 250, 120}, {}},
    {"radialPoint", DrawHandleType::RadialPoint, false, {0, 0, 0}, std::array<int, 3>{250, 250, 120}, {}},
    {"circle", DrawHandleType::Plain, false, {0, 0, 0}, std::array<int, 3>{200, 180, 200}, {}},
    {"directionLine.", DrawHandleType::Plain, true, {0, 0, 0}, std::array<int, 3>{211, 160, 221}, {}},
    {"emboss.", DrawHandleType::Emboss, false, {0, 0, 0}, std::array<int, 3>{255, 255, 255}, {}},
    {"appliqueTilePoint", DrawHandleType::AppliqueTilePoint, false, {0, 0, 0}, std::array<int, 3>{211, 160, 221}, {}},
    {"curveRadius", DrawHandleType::CurveRadius, false, {0, 0, 0}, std::array<int, 3>{211, 160, 211},
     std::pair<int, std::array<int, 3>>{0x2001, {195, 63, 211}}},
};

ColorPtr OpaqueTableColour(IDrawingFactory& f, int r, int g, int b) { return f.MakeShColor(uint8_t(r), uint8_t(g), uint8_t(b), 255); }

// Gives null for no points, for a count that does not fit an int, and for data without a type
// array. When both type arrays are set, intTypes is used.
BezierPathPtr CurvePath(const EnumData& data)
{
    const uint32_t n = PointsPresent(data);
    if (n == 0 || n > uint32_t(INT32_MAX))
        return nullptr;
    const bool closed = data.type == EnumData::Type::ClosedOutline;
    if (data.intTypes != nullptr)
        return drawCurveToPath(data.points, data.intTypes, int(n), closed, false);
    if (data.curveTypes != nullptr)
        return drawCurveToPath(data.points, data.curveTypes, int(n), closed, false);
    return nullptr;
}

BezierPathPtr RungPath(PointI a, PointI b)
{
    const PointI pts[2] = {a, b};
    const int types[2] = {1, 1};
    return drawCurveToPath(pts, types, 2, true, false);
}

// Puts the rungs, if wanted, and then the closed outline into a single path, so one stroke draws
// both. The result may be empty but is not null.
BezierPathPtr ColumnPath(const EnumData& data, bool rungs)
{
    auto path = std::make_shared<CBezierPath>();
    if (rungs) {
        const ShapeListObjects::ColumnSides sides = ShapeListObjects::ExtractColumnSides(data, false);
        // The sides can differ in length; pairing stops at the shorter one.
        const size_t both = std::min(sides.first.size(), sides.second.size());
        if (sides.curveType == ShapeListObjects::ECurveType::ProgramCurve) {
            for (size_t i = 0; i < both; ++i)
                path->appendBezierPath(RungPath(sides.first[i].point, sides.second[i].point));
        } else {
            // Here the points come in triples with the anchor in the middle, so only the anchors
            // are joined: with six points a side, the rungs are at 1 and 4. For ProgramCurve every
            // pair is joined.
            for (size_t i = 1; i < both; i += 3)
                path->appendBezierPath(RungPath(sides.first[i].point, sides.second[i].point));
        }
    }
    const auto outline = ShapeListObjects::AsPolyCubicBezierF(data);
    if (outline && !outline->empty()) {
        const std::vector<PointF>& p = *outline;
        auto shape = std::make_shared<CBezierPath>();
        shape->moveToPoint(p[0], true);
        // After the start point each segment takes two control points and an end: seven points
        // give segments ending at 3 and 6. Points left over at the end are not used.
        for (size_t i = 3; i < p.size(); i += 3)
            shape->curveToPoint1(p[i - 2], p[i - 1], p[i]);
        shape->closePath();
        path->appendBezierPath(shape);
    }
    return path;
}

// Point 0 is the centre shared by all circles, and each further point sets one radius, so n points
// give n - 1 circles and a lone point gives none.
std::vector<BezierPathPtr> CirclePaths(const EnumData& data)
{
    std::vector<BezierPathPtr> out;
    const uint32_t n = PointsPresent(data);
    for (uint32_t i = 1; i < n; ++i)
        out.push_back(drawCircleWithRadiusPoint(PointF{float(data.points[0].x), float(data.points[0].y)},
                                                PointF{float(data.points[i].x), float(data.points[i].y)},
                                                EBPSetExpandOrigin::Set));
    return out;
}

// Decides which paths DrawNotSelected and DrawFilmstrip outline at all; the selected and
// highlighted styles do not ask.
bool IsOutlinePath(std::string_view path)
{
    return PointPathBeginsWith(path, "outline") || PointPathBeginsWith(path, "circle") || PointPathBeginsWith(path, "column") ||
           PointPathBeginsWith(path, "hole.");
}

int RoundColourChannel(float v) { return int(std::round(v)); }

} // namespace

// An unknown path gets a black outline and a white handle fill, and keeps the default handle type.
// The white halo is added in both cases.
PointPathColours SetupColoursForIndexBase(IDrawingFactory& factory, std::string_view pointPath)
{
    PointPathColours out;
    const PathColourRow* row = nullptr;
    for (const PathColourRow& r : kPathColourRows)
        if (PointPathBeginsWith(pointPath, r.prefix)) {
            row = &r;
            break;
        }
    auto add = [&](int index, int r, int g, int b) { out.table[index].colour = OpaqueTableColour(factory, r, g, b); };
    if (row == nullptr) {
        add(kOutlineColour, 0, 0, 0);
        add(kHandleFillColour, 255, 255, 255);
    } else {
        out.handleType = row->handle;
        out.directionLine = row->directionLine;
        add(kOutlineColour, row->line[0], row->line[1], row->line[2]);
        if (row->fill)
            add(kHandleFillColour, (*row->fill)[0], (*row->fill)[1], (*row->fill)[2]);
        if (row->extra)
            add(row->extra->first, row->extra->second[0], row->extra->second[1], row->extra->second[2]);
    }
    add(kHaloColour, 255, 255, 255);
    return out;
}

// Looks for the index, then for the fallback, and gives opaque black if neither applies. The black
// is not stored in the table.
ColorPtr GetColorOrDefault(IDrawingFactory& factory, IntToNSColor_t& table, int index, std::optional<int> fallback)
{
    if (!table.empty()) {
        auto it = table.find(index);
        if (it != table.end())
            return it->second.Get();
        if (fallback)
            return table[*fallback].Get();
    }
    return OpaqueTableColour(factory, 0, 0, 0);
}

// Draws the picture at its own size times s, centred on the point: 24 x 16 at s = 0.5 covers 12 x
// 8, starting 6 and 4 before the point. False means that there was no picture and nothing was
// drawn.
bool DrawSpecialHandle(IGraphicsContext& gc, PointI point, std::string_view imageName, float s, float opacity)
{
    ImagePtr image = gc.Factory().MakeImage(imageName);
    if (!image)
        return false;
    const float w = float(image->GetWidth()) * s, h = float(image->GetHeight()) * s;
    gc.DrawImage(image, RectF{float(point.x) - w / 2, float(point.y) - h / 2, w, h}, opacity);
    return true;
}

// Marks stop, colour and alignment objects at their first point. Unlike DrawSpecialHandle, it
// ignores the picture's own size and fills a square of 18 * s, at full opacity in every style that
// calls it.
bool DrawForSpecialType(IGraphicsContext& gc, const char* /*pointPath*/, const EnumData& data, const MyObject* object,
                        float s)
{
    if (object == nullptr || PointsPresent(data) == 0)
        return false;
    EImageNames name;
    switch (object->ObjectName()) {
    case ShapeListObjects::ObjectTypes::StopStitch:
        name = EImageNames::CommandMarkerStopLarge;
        break;
    case ShapeListObjects::ObjectTypes::ColourStitch:
        name = EImageNames::CommandMarkerColorLarge;
        break;
    case ShapeListObjects::ObjectTypes::Alignment:
        name = EImageNames::CommandMarkerAlignLarge;
        break;
    default:
        return false;
    }
    ImagePtr image = gc.Factory().MakeImage(ImageName(gc, name));
    if (!image)
        return false;
    const PointI p = data.points[0];
    gc.DrawImage(image, RectF{float(p.x) - 9 * s, float(p.y) - 9 * s, 18 * s, 18 * s}, 1.0f);
    return true;
}

// The rungs argument matters only for satin columns. Types without a case, such as SeparatePoints,
// draw nothing here although DrawToPaths does return paths for them.
void RenderAllTypes(IGraphicsContext& gc, const EnumData& data, float width, float haloWidth, const ColorPtr& colour,
                    const ColorPtr& haloColour, bool rungs)
{
    const uint32_t n = PointsPresent(data);
    switch (data.type) {
    case EnumData::Type::ClosedOutline:
    case EnumData::Type::OpenLine:
        if (n > 0)
            DrawEdgedLine(gc, CurvePath(data), width, haloWidth, colour, haloColour);
        break;
    case EnumData::Type::SatinColumn:
        if (n > 0)
            DrawEdgedLine(gc, ColumnPath(data, rungs), width, haloWidth, colour, haloColour);
        break;
    case EnumData::Type::LegacyEightPoints:
        if (n > 0 && n <= uint32_t(INT32_MAX))
            DrawEdgedLine(gc, drawClosedCurveLgToPath(data.points, int(n)), width, haloWidth, colour, haloColour);
        break;
    case EnumData::Type::LegacyRing:
        for (const BezierPathPtr& circle : CirclePaths(data))
            DrawEdgedLine(gc, circle, width, haloWidth, colour, haloColour);
        break;
    default:
        break;
    }
}

// Follows the cases of RenderAllTypes, so a type changed in one usually needs the same change in
// the other. A null curve path is left out, so the result holds no null from that builder.
std::vector<BezierPathPtr> DrawToPaths(const EnumData& data, bool rungs)
{
    std::vector<BezierPathPtr> out;
    const uint32_t n = PointsPresent(data);
    if (data.type == EnumData::Type::LegacyRing)
        out = CirclePaths(data);
    if ((data.type == EnumData::Type::ClosedOutline || data.type == EnumData::Type::OpenLine))
        if (auto p = CurvePath(data))
            out.push_back(std::move(p));
    if (data.type == EnumData::Type::SatinColumn && n > 0)
        out.push_back(ColumnPath(data, rungs));
    if (data.type == EnumData::Type::LegacyEightPoints && n > 0 && n <= uint32_t(INT32_MAX))
        out.push_back(drawClosedCurveLgToPath(data.points, int(n)));
    if (data.type == EnumData::Type::SeparatePoints)
        for (uint32_t i = 0; i < n; ++i) {
            auto square = std::make_shared<CBezierPath>();
            // A point has no extent, so it becomes a 0.2 square around itself: (10, 20) gives a
            // square starting at (9.9, 19.9).
            square->rect(RectF{float(data.points[i].x) - 0.1f, float(data.points[i].y) - 0.1f, 0.2f, 0.2f},
                         EBPSetExpandOrigin::Set);
            out.push_back(std::move(square));
        }
    return out;
}

void DrawNotSelected(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object, float s)
{
    // Comes before the path test, so a command marker shows even when the path is not outlined.
    DrawForSpecialType(gc, pointPath, data, object, s);
    if (!IsOutlinePath(pointPath ? pointPath : ""))
        return;
    IDrawingFactory& f = gc.Factory();
    // An alpha of 102 is 40 % of 255. Column rungs are left out here, while the selected and
    // highlighted styles include them.
    RenderAllTypes(gc, data, 1.5f * s, 2.7f * s, f.MakeShColor(0, 0, 0, 102), f.MakeShColor(255, 255, 255, 102), false);
}

// The only style that draws no command marker. The line is opaque and just the halo is faint.
void DrawFilmstrip(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* /*object*/,
                   float s)
{
    if (!IsOutlinePath(pointPath ? pointPath : ""))
        return;
    IDrawingFactory& f = gc.Factory();
    RenderAllTypes(gc, data, s, 1.8f * s, f.MakeShColor(0, 0, 0, 255), f.MakeShColor(255, 255, 255, 76), false);
}

void DrawHighlighted(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object,
                     float s, IsHoverStyle hover)
{
    DrawForSpecialType(gc, pointPath, data, object, s);
    IDrawingFactory& f = gc.Factory();
    if (hover == IsHoverStyle::Yes) {
        // At s = 1 the line is 1.4 wide on a halo of 5, which leaves 1.8 of yellow on each side.
        RenderAllTypes(gc, data, 2 * s * 0.7f, 2 * s * 2.5f, f.MakeShColor(0, 0, 0, 255),
                       f.MakeShColor(255, 255, 96, 255), true);
        return;
    }
    PointPathColours colours = SetupColoursForIndexBase(f, pointPath ? pointPath : "");
    // Twice the line and halo widths of DrawSelected, with the same table colours but no handles.
    RenderAllTypes(gc, data, 2 * s, 3.6f * s, GetColorOrDefault(f, colours.table, kOutlineColour),
                   GetColorOrDefault(f, colours.table, kHaloColour), true);
}

void DrawForStyle(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object,
                  DrawStyle style, float s)
{
    // This first switch only checks the style, so an unknown one throws even when the scale is not
    // finite. A new style must be added to both switches: missing here it throws, missing below it
    // draws nothing.
    switch (style) {
    case DrawStyle::NotSelected:
    case DrawStyle::Selected:
    case DrawStyle::Filmstrip:
    case DrawStyle::SelectedBright:
    case DrawStyle::Highlighted:
    case DrawStyle::HighlightedHover:
    case DrawStyle::SelectedFaint:
        break;
    default:
        throw std::runtime_error("Unexpected drawStyle!");
    }
    // Every size is a multiple of s: a scale that is not a number has nothing to draw.
    if (!std::isfinite(s))
        return;
    switch (style) {
    case DrawStyle::NotSelected:
        return DrawNotSelected(gc, pointPath, data, object, s);
    // The three selected styles differ only in the last argument, the opacity applied to table
    // colours and to most handle pictures.
    case DrawStyle::Selected:
        return DrawSelected(gc, pointPath, data, object, s, 0.6f);
    case DrawStyle::Filmstrip:
        return DrawFilmstrip(gc, pointPath, data, object, s);
    case DrawStyle::SelectedBright:
        return DrawSelected(gc, pointPath, data, object, s, 1.0f);
    case DrawStyle::Highlighted:
        return DrawHighlighted(gc, pointPath, data, object, s, IsHoverStyle::No);
    case DrawStyle::HighlightedHover:
        return DrawHighlighted(gc, pointPath, data, object, s, IsHoverStyle::Yes);
    case DrawStyle::SelectedFaint:
        return DrawSelected(gc, pointPath, data, object, s, 0.4f);
    }
}

namespace {
// In float, as the colours are mixed for the screen: 70 % of 255 is 178.5, drawn as 179.
RGBA MixColour(uint32_t source, float t, RGBA base)
{
    // Red is the lowest byte of the source. t is the weight of the base colour: 0 gives the
    // source, 1 the base, and a source red of 100 with a base red of 200 at t = 0.5 gives 150. The
    // result is always opaque.
    const float r = float(source & 0xFF), g = float((source >> 8) & 0xFF), b = float((source >> 16) & 0xFF);
    return RGBA{RoundColourChannel(float(base.red) * t + r * (1.0f - t)), RoundColourChannel(float(base.green) * t + g * (1.0f - t)),
                RoundColourChannel(float(base.blue) * t + b * (1.0f - t)), 255};
}
} // namespace

// Cannot fail; the result is there to match the overloads below, which return false and leave out
// unchanged when they have no colour.
bool setStitches2dColor(const QorSoftware::ColourData& colour, RGBA& out, float t, RGBA base)
{
    out = MixColour(colour.colours[0], t, base);
    return true;
}

bool setStitches2dColor(const MyObject* object, RGBA& out, float t, RGBA base)
{
    // The cast gives null both for a null object and for one that is not a colour change.
    const auto* change = dynamic_cast<const ShapeListObjects::SColourStitch*>(object);
    if (change == nullptr)
        return false;
    return setStitches2dColor(change->GetColourData(), out, t, base);
}

bool setStitches2dColor(const QorSoftware::Qh4::CEmbThread& thread, RGBA& out, float t, RGBA base)
{
    if (thread.colours.empty())
        return false;
    out = MixColour(thread.colours[0].rgb, t, base);
    return true;
}

// colour is both input and output: a thread with colours overwrites it with 70 % of its first one,
// so a channel of 200 becomes 140. Otherwise the caller's value is used, which lets a colour carry
// over from one call to the next.
void DrawStitchesForFilmstrip(IGraphicsContext& gc, float width, const QorSoftware::Qh4::CEmbThread* thread,
                              RGBA& colour, const MyObject& object)
{
    if (thread != nullptr && !thread->colours.empty()) {
        const uint32_t c = thread->colours[0].rgb;
        colour = RGBA{RoundColourChannel(float(c & 0xFF) * 0.7f), RoundColourChannel(float((c >> 8) & 0xFF) * 0.7f),
                      RoundColourChannel(float((c >> 16) & 0xFF) * 0.7f), 255};
    }
    // Any negative width stands for the default of 2; zero is passed on as it is.
    drawStitches2d(gc, object, colour, width < 0 ? 2.0f : width, EDrawStitches2DStyle::Plain);
}

} // namespace QorSoftware::VodApp::Drawing
