#pragma once
// The one look of the standard controls: metrics, colours and the font, and the drawing
// of bezels, boxes, focus rings and labels through a GraphicsContext. Every backend
// shows what this draws, so it is deterministic for a given font installation.
#include "Platform/Foundation/Geometry.h"
#include "Platform/Graphics/Color.h"

#include <string>

namespace QorPlatform::Graphics {
class GraphicsContext;
class Image;
} // namespace QorPlatform::Graphics

namespace QorPlatform::AppKit {

enum class TextAlignment { Left, Right, Center, Justified, Natural };

// The font of a control's text.
struct TextStyle {
    std::string family = "Nimbus Sans";
    double size = 13;
    bool bold = false;
    bool italic = false;
};

namespace Theme {

using Foundation::Rect;
using Foundation::Size;
using Graphics::Color;
using Graphics::GraphicsContext;

inline constexpr const char* kFontFamily = "Nimbus Sans";
constexpr double kFontSize = 13;
constexpr double kSmallFontSize = 11;
constexpr double kControlHeight = 22;
constexpr double kCornerRadius = 4;
constexpr double kBorderWidth = 1;
constexpr double kFocusRingWidth = 3;
constexpr double kCheckBoxSide = 14;
constexpr double kCheckBoxGap = 5;
constexpr double kTextInset = 4;
constexpr double kTitleInset = 10;
constexpr double kScrollerWidth = 15;
constexpr double kMinKnobLength = 18;
constexpr double kSliderTrack = 4;
constexpr double kSliderKnob = 16;
constexpr double kTickLength = 5;
constexpr double kStepperWidth = 15;
constexpr double kArrowSize = 7;
constexpr double kSpinnerSpokes = 12;

// What a control shows of its interaction.
struct State {
    bool pressed = false, disabled = false, focused = false;
};

Color TextColour(const State& s);
Color WindowBackground();
Color Accent();
Color FieldBackground();
Color SelectionBackground(bool active);
Color Border();

// Rounded bezel of push buttons, pop-ups and segments; `on` fills it with the accent.
void DrawBezel(GraphicsContext& ctx, Rect r, const State& s, bool on = false);
void DrawFocusRing(GraphicsContext& ctx, Rect r, double radius = kCornerRadius);
// `value` 1 on, 0 off, -1 mixed.
void DrawCheckBox(GraphicsContext& ctx, Rect box, const State& s, int value);
void DrawRadio(GraphicsContext& ctx, Rect box, const State& s, int value);
void DrawFieldBorder(GraphicsContext& ctx, Rect r, const State& s);
// A triangle pointing up (true) or down inside `r`.
void DrawArrow(GraphicsContext& ctx, Rect r, bool up, const Color& colour);
// One line of text in `r`, vertically centred, aligned horizontally; clipped to `r`.
void DrawLabel(GraphicsContext& ctx, const std::string& text, Rect r, TextAlignment alignment, const Color& colour,
               const TextStyle& style = {});
// Wrapped text from the top of `r`.
void DrawWrapped(GraphicsContext& ctx, const std::string& text, Rect r, const Color& colour, const TextStyle& style = {});
// The size of one line (width 0) or of text wrapped at `width`.
Size MeasureText(const std::string& text, const TextStyle& style = {}, double width = 0);
// The image scaled into `r` (already fitted by the caller), dimmed when disabled.
void DrawImage(GraphicsContext& ctx, const Graphics::Image& image, Rect r, const State& s);

} // namespace Theme
} // namespace QorPlatform::AppKit
