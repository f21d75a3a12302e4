/*
 * Opens a PDF held in memory with poppler and paints its first page into a cairo context, scaled
 * to the caller's rectangle. WithData hands out an object only once every step has succeeded, so
 * Draw can rely on a page and a finite, positive m_size to divide by. Each Draw renders the page
 * anew.
 */
#include "Platform/Graphics/PdfImageRep.h"

#include <glib.h>
#include <poppler.h>

#include <cmath>
#include <cstring>

namespace QorPlatform::Graphics {

struct PdfImageRep::Impl {
    GBytes* bytes = nullptr;
    PopplerDocument* document = nullptr;
    PopplerPage* page = nullptr;
    // WithData can give up at any step, so each handle may still be null here.
    ~Impl()
    {
        if (page)
            g_object_unref(page);
        if (document)
            g_object_unref(document);
        if (bytes)
            g_bytes_unref(bytes);
    }
};

PdfImageRep::~PdfImageRep() = default;

std::shared_ptr<PdfImageRep> PdfImageRep::WithData(const uint8_t* bytes, size_t count)
{
    if (!bytes || count < 5 || std::memcmp(bytes, "%PDF-", 5) != 0)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->bytes = g_bytes_new(bytes, count);
    GError* error = nullptr;
    impl->document = poppler_document_new_from_bytes(impl->bytes, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!impl->document || poppler_document_get_n_pages(impl->document) < 1)
        return nullptr;
    impl->page = poppler_document_get_page(impl->document, 0);
    if (!impl->page)
        return nullptr;
    double w = 0, h = 0;
    poppler_page_get_size(impl->page, &w, &h);
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return nullptr;
    auto rep = std::shared_ptr<PdfImageRep>(new PdfImageRep());
    rep->m_impl = std::move(impl);
    rep->m_size = SizeF{w, h};
    return rep;
}

// Fractions are cut off, so 595.28 gives 595; the cap keeps the cast within int32_t.
int32_t PdfImageRep::PixelsWide() const { return int32_t(std::min(m_size.width, 2147483647.0)); }
int32_t PdfImageRep::PixelsHigh() const { return int32_t(std::min(m_size.height, 2147483647.0)); }

void PdfImageRep::Draw(cairo_t* cr, double x, double y, double width, double height, double opacity) const
{
    if (!(width > 0) || !(height > 0))
        return;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    // Rendering into a group applies opacity once to the finished page, so overlapping shapes do
    // not show through each other.
    cairo_push_group(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / m_size.width, height / m_size.height);
    poppler_page_render(m_impl->page, cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

} // namespace QorPlatform::Graphics
