#pragma once
// Text runs laid out with Pango for a cairo context: the one text helper of the drawing
// contexts.
#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace QorPlatform::Graphics {

struct Rgba {
    double red = 0, green = 0, blue = 0, alpha = 1; // 0 ... 1, sRGB
    static Rgba Bytes(int r, int g, int b, double alpha = 1) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
};

// A run of text in one font. Weights follow the 0 ... 15 scale of font managers: up to 3
// light, up to 7 regular, above that bold; the bold trait always gives bold. "Helvetica"
// is drawn with Nimbus Sans and "Arial" with Liberation Sans (the same metrics); an empty
// family is the default font.
struct TextRun {
    std::string text; // UTF-8
    std::string family;
    int weight = 5;
    bool bold = false;
    bool italic = false;
    double size = 12;
    Rgba colour;
};

enum class TextAlignment { Left, Centre, Right };

// How a layout fills its width: wrapped (the default), or one line cut at its end with an
// ellipsis, or one line as long as it is. Alignment needs a width.
struct TextLayoutOptions {
    TextAlignment alignment = TextAlignment::Left;
    bool wrap = true;
    bool ellipsizeEnd = false;
};

// A layout of the runs in one paragraph wrapped at `width` (none when 0); the caller
// releases it with g_object_unref. The text is set as it is: markup is never read.
PangoLayout* MakeTextLayout(cairo_t* cr, const std::vector<TextRun>& runs, double width);
PangoLayout* MakeTextLayout(cairo_t* cr, const std::vector<TextRun>& runs, double width, const TextLayoutOptions& options);
// The logical size of the laid-out runs, in the context's units.
void MeasureTextLayout(PangoLayout* layout, double& width, double& height);
// The size of the inked part of the laid-out runs.
void MeasureTextLayoutInk(PangoLayout* layout, double& width, double& height);
// The bytes of the layout's text on the lines that end within `height` from its top, and
// where the last of those lines ends.
std::size_t VisibleTextBytes(PangoLayout* layout, double height, double* bottom = nullptr);

// One laid-out text kept for several measures of it.
class TextMeasure {
public:
    explicit TextMeasure(PangoLayout* layout) : m_layout(layout) {}
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    // The logical size.
    void Size(double& width, double& height) const { MeasureTextLayout(m_layout, width, height); }
    void InkSize(double& width, double& height) const { MeasureTextLayoutInk(m_layout, width, height); }
    // Whether a line was longer than the width and had to wrap.
    bool IsWrapped() const;
    int LineCount() const;
    std::size_t VisibleBytes(double height, double* bottom) const { return VisibleTextBytes(m_layout, height, bottom); }
    PangoLayout* Layout() const { return m_layout; }

private:
    PangoLayout* m_layout;
};

} // namespace QorPlatform::Graphics
