#pragma once
// A one-page PDF of the given size in points, painted in one colour, made by cairo.
#include <cairo-pdf.h>

#include <cstdint>
#include <vector>

namespace QorPlatform::Graphics::Testing {

inline std::vector<uint8_t> MakePdf(double width, double height, double red, double green, double blue)
{
    std::vector<uint8_t> bytes;
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* v = static_cast<std::vector<uint8_t>*>(closure);
        v->insert(v->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* s = cairo_pdf_surface_create_for_stream(write, &bytes, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return bytes;
}

} // namespace QorPlatform::Graphics::Testing
