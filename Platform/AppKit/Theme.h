#pragma once
// The one look of the standard controls: metrics, colours and the font, and the drawing
// of bezels, boxes, focus rings and labels through a GraphicsContext. Every backend
// shows what this draws, so it is deterministic for a given font installation and look.
// The fixed look (light or dark) keeps tests and snapshots the same everywhere; a
// backend installs the desktop's look, checked colour by colour against the fixed one.
// Edges fall on whole device pixels at any backing scale and every control stays inside
// its frame, its focus ring included.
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
constexpr double kFocusRingWidth = 2;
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

constexpr double kMinTextScale = 0.5, kMaxTextScale = 4;
constexpr double kDefaultDoubleClickInterval = 0.5;
constexpr double kDefaultCaretBlinkTime = 1.0;

enum class Scheme { Light, Dark };

// The colours of the controls. The suite's own pictures (designs, threads, fabric) keep
// their colours whatever the scheme.
struct Palette {
    Scheme scheme = Scheme::Light;
    Color window, base, text, disabledText, placeholderText;
    Color button, buttonPressed, border;
    Color accent, accentPressed, accentText;
    Color selection, inactiveSelection;
    Color track, scrollerTrack, scrollerKnob, scrollerKnobPressed, boxBorder;
};

// Everything of the desktop that the look follows.
struct Look {
    Palette palette;
    std::string fontFamily = kFontFamily;
    double fontSize = kFontSize;
    double textScale = 1;
    double doubleClickInterval = kDefaultDoubleClickInterval;
    double caretBlinkTime = kDefaultCaretBlinkTime; // a full on-off cycle, seconds; 0 steady
};

Palette FixedPalette(Scheme scheme);
Look FixedLook(Scheme scheme = Scheme::Light);
// The desktop's look made safe: a missing (fully transparent), translucent or unreadable
// colour becomes the fixed one of the same scheme, text that would not stand out from
// its background too (one log line names them); an unusable font becomes the fixed one;
// sizes and scales are clamped.
Look Checked(const Look& desktop);
const Look& CurrentLook();
const Palette& CurrentPalette();
// Installs a look (checked) and redraws every window when it differs.
void SetLook(const Look& look);
// WCAG 2 contrast ratio of two opaque colours (1 to 21).
double ContrastRatio(const Color& a, const Color& b);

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
// A fill colour of the control in its state: disabled mixes it toward the window
// background, opaque, so nothing of the views below shows through.
Color Dimmed(Color c, bool disabled);

// Device-pixel alignment under the context's current transform: the rectangle shrunk to
// whole device pixels inside it, a point or length rounded to whole device pixels.
Rect AlignedRect(const GraphicsContext& ctx, Rect r);
double AlignedX(const GraphicsContext& ctx, double x);
double AlignedY(const GraphicsContext& ctx, double y);
// The points a line of `points` width covers as whole device pixels (one at least).
double StrokeWidth(const GraphicsContext& ctx, double points);

// Rounded bezel of push buttons, pop-ups and segments; `on` fills it with the accent.
void DrawBezel(GraphicsContext& ctx, Rect r, const State& s, bool on = false);
// One segment of a row of them: the row's ends are rounded, its joins square with one
// divider each.
void DrawSegmentBezel(GraphicsContext& ctx, Rect r, const State& s, bool on, bool first, bool last);
// Inside `r`, over its border: a control's frame is all it ever draws into.
void DrawFocusRing(GraphicsContext& ctx, Rect r, double radius = kCornerRadius);
// A rounded rectangle filled on whole device pixels (tracks, scroller knobs).
void FillRounded(GraphicsContext& ctx, Rect r, double radius, const Color& colour);
// A circle in `box` with a border of whole device pixels (radio buttons, slider knobs).
void DrawCircle(GraphicsContext& ctx, Rect box, const Color& fill, const Color& border);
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
// A selected row of a table, outline or collection.
void DrawRowSelection(GraphicsContext& ctx, Rect r, bool active);
// The triangle beside an expandable row: pointing right, or down when expanded.
void DrawDisclosureTriangle(GraphicsContext& ctx, Rect r, bool expanded);
// A search field's magnifier and, when `cancel` is not empty, its clear button.
void DrawSearchButtons(GraphicsContext& ctx, Rect magnifier, Rect cancel, const State& s);
// One component of a path control: its icon box, its title and the separator after it.
void DrawPathComponent(GraphicsContext& ctx, Rect r, const std::string& title, bool last, const State& s);
// A tool tip's box and its wrapped text.
void DrawToolTip(GraphicsContext& ctx, Rect r, const std::string& text);
// One column title of a table header, with its separator on the right.
void DrawTableHeaderCell(GraphicsContext& ctx, Rect r, const std::string& title);
// One tab of a tab view's row; the selected one is filled with the accent.
void DrawTab(GraphicsContext& ctx, Rect r, const std::string& label, bool selected, const State& s);
// The line around a tab view's pages.
void DrawContentBorder(GraphicsContext& ctx, Rect r);
// A split view's divider: a line when thin, a bar with a grip dot when thick.
void DrawSplitDivider(GraphicsContext& ctx, Rect r, bool thick);
enum class ArrowEdge { MinX, MinY, MaxX, MaxY };
// A popover's box with its arrow on `edge`, the arrow's middle `at` along that edge
// (from the box's minimum corner); the arrow takes `arrow` points of `r`.
void DrawPopoverFrame(GraphicsContext& ctx, Rect r, ArrowEdge edge, double at, double arrow);
// Under a sheet: the window's content dimmed evenly by one veil, and the sheet's shadow
// around `sheet` (window coordinates), where the sheet hangs.
constexpr double kSheetVeil = 0.28;
constexpr double kSheetShadowBlur = 10, kSheetShadowOffset = 3;
void DrawSheetBackdrop(GraphicsContext& ctx, Rect window, Rect sheet);
// A sheet's own edge: a line on whole device pixels inside its frame.
void DrawSheetEdge(GraphicsContext& ctx, Rect r);
// A window toolbar's band and the line under it.
void DrawToolbarBackground(GraphicsContext& ctx, Rect r);

} // namespace Theme
} // namespace QorPlatform::AppKit
