#pragma once
// Stitch objects over the canvas: each point group of an object drawn in a draw style
// (outlines with a halo, command markers, the handles of the selected styles), the
// paths of a group for hit testing, and the flat stitch drawing of the object strip.
// Sizes are multiples of the scale s = 1 / zoom, so they stay constant on screen.
#include "VodApp/Drawing/GraphicsContext.h"

#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace QorSoftware {
struct ColourData;
namespace Qh4 {
class CEmbThread;
}
} // namespace QorSoftware

namespace QorSoftware::VodApp::Drawing {

using ShapeListObjects::EnumData;
using ShapeListObjects::MyObject;

enum class DrawStyle : int32_t {
    NotSelected = 0,
    Selected = 1,
    Filmstrip = 2,
    SelectedBright = 3,
    Highlighted = 4,
    HighlightedHover = 5,
    SelectedFaint = 10,
};

enum class IsHoverStyle : int32_t { No = 0, Yes = 1 };

// Handle kinds a point path's colour table sets.
enum class DrawHandleType : int32_t {
    Plain = 0,
    StartEnd = 1,
    TilePoint = 2,
    RadialPoint = 3,
    WaveLine = 4,
    Emboss = 5,
    AppliqueTilePoint = 6,
    CurveRadius = 7,
};

// Colour indices of a point group's table.
inline constexpr int kOutlineColour = 0x1000; // + i: point i
inline constexpr int kHandleFillColour = 0x2000; // + i: point i
inline constexpr int kHaloColour = 0x4000;

// A colour with an opacity factor that replaces its alpha once below 0.999; the
// translucent copy is made once.
struct ColourEntry {
    ColorPtr colour;
    ColorPtr translucent;
    float factor = 1.0f;
    ColorPtr Get();
};
using IntToNSColor_t = std::map<int, ColourEntry>;

struct PointPathColours {
    IntToNSColor_t table;
    DrawHandleType handleType = DrawHandleType::Plain;
    bool directionLine = false;
};
PointPathColours SetupColoursForIndexBase(IDrawingFactory& factory, std::string_view pointPath);
// The entry of the index, else the fallback's (none when the fallback is missing),
// else opaque black.
ColorPtr GetColorOrDefault(IDrawingFactory& factory, IntToNSColor_t& table, int index,
                           std::optional<int> fallback = std::nullopt);

bool PointPathBeginsWith(std::string_view path, std::string_view prefix);
// The points a group really holds: none without a point array, whatever its count.
uint32_t PointsPresent(const EnumData& data);

// Throws "Unexpected drawStyle!" for a value outside DrawStyle.
void DrawForStyle(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object,
                  DrawStyle style, float s);
void DrawNotSelected(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object,
                     float s);
void DrawFilmstrip(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object,
                   float s);
void DrawHighlighted(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object,
                     float s, IsHoverStyle hover);
// f: 0.6 selected, 1.0 bright, 0.4 faint.
void DrawSelected(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object, float s,
                  float f);
// The stop, colour change and alignment markers, 18 pixels wide on point 0.
bool DrawForSpecialType(IGraphicsContext& gc, const char* pointPath, const EnumData& data, const MyObject* object,
                        float s);
// The named picture at its own size x s centred on the point; false when it is missing.
bool DrawSpecialHandle(IGraphicsContext& gc, PointI point, std::string_view imageName, float s, float opacity);

// The group's outline paths, each stroked with its halo first.
void RenderAllTypes(IGraphicsContext& gc, const EnumData& data, float width, float haloWidth, const ColorPtr& colour,
                    const ColorPtr& haloColour, bool rungs);
std::vector<BezierPathPtr> DrawToPaths(const EnumData& data, bool rungs);

struct RGBA {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 0;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// out = base x t + source x (1 - t), half away from zero, opaque. The object form
// answers only for colour changes; the thread form leaves out alone without colours.
bool setStitches2dColor(const MyObject* object, RGBA& out, float t, RGBA base);
bool setStitches2dColor(const QorSoftware::ColourData& colour, RGBA& out, float t, RGBA base);
bool setStitches2dColor(const QorSoftware::Qh4::CEmbThread& thread, RGBA& out, float t, RGBA base);

enum class EDrawStitches2DStyle : int32_t { Plain = 0 };
inline constexpr int kStitchRunLength = 1024;
inline constexpr int kNeedleDotBatch = 4096;
inline constexpr uint32_t kMaxDrawnStitches = 1u << 30;

// The object's stitches as lines in runs (no line across a trim) and a square at every
// needle point; colour carries the current colour from object to object.
void drawStitches2d(IGraphicsContext& gc, const MyObject& object, RGBA& colour, float lineWidth,
                    EDrawStitches2DStyle style);
// In 70 % of the thread's first colour when given; a negative width draws at 2.
void DrawStitchesForFilmstrip(IGraphicsContext& gc, float width, const QorSoftware::Qh4::CEmbThread* thread,
                              RGBA& colour, const MyObject& object);

} // namespace QorSoftware::VodApp::Drawing
