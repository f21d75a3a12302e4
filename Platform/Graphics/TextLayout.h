#pragma once
// Text runs laid out with Pango for a cairo context: the one text helper of the drawing
// contexts.
#include <cairo.h>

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
// is drawn with Nimbus Sans; an empty family is the default font.
struct TextRun {
    std::string text; // UTF-8
    std::string family;
    int weight = 5;
    bool bold = false;
    bool italic = false;
    double size = 12;
    Rgba colour;
};

// A layout of the runs in one paragraph wrapped at `width` (none when 0); the caller
// releases it with g_object_unref.
PangoLayout* MakeTextLayout(cairo_t* cr, const std::vector<TextRun>& runs, double width);
// The logical size of the laid-out runs, in the context's units.
void MeasureTextLayout(PangoLayout* layout, double& width, double& height);

} // namespace QorPlatform::Graphics
