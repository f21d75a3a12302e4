/*
 * Collects a PDF in memory: cairo sends its output through WriteChunk into m_bytes while the
 * caller draws on one page context at a time. BeginPage closes the page before it, and Finish
 * closes the last one, completes the stream and moves the bytes out, after which no page can
 * begin.
 */
#include "Platform/Graphics/PdfPageDocument.h"

#include <cairo-pdf.h>
#include <cmath>

namespace QorPlatform::Graphics {

PdfPageDocument::PdfPageDocument() = default;

PdfPageDocument::~PdfPageDocument()
{
    m_page.reset();
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

cairo_status_t PdfPageDocument::WriteChunk(void* closure, const unsigned char* data, unsigned int length)
{
    auto& bytes = static_cast<PdfPageDocument*>(closure)->m_bytes;
    bytes.insert(bytes.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<GraphicsContext> PdfPageDocument::BeginPage(double width, double height)
{
    // Written as negated comparisons so that a NaN side is refused too.
    if (m_finished || !(width > 0) || !(height > 0) || !(width <= kMaxPdfPageSide) || !(height <= kMaxPdfPageSide))
        return nullptr;
    EndPage();
    if (!m_surface) {
        m_surface = cairo_pdf_surface_create_for_stream(&PdfPageDocument::WriteChunk, this, width, height);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
            return nullptr;
    } else {
        // The size applies to the page about to start, so EndPage must already have emitted the
        // previous one.
        cairo_pdf_surface_set_size(m_surface, width, height);
    }
    m_page = GraphicsContext::WithVectorSurface(m_surface, width, height);
    if (m_page)
        ++m_pages;
    return m_page;
}

void PdfPageDocument::EndPage()
{
    if (!m_page)
        return;
    m_page->Flush();
    m_page.reset();
    cairo_surface_show_page(m_surface);
}

std::vector<uint8_t> PdfPageDocument::Finish()
{
    if (m_finished)
        return {};
    EndPage();
    m_finished = true;
    if (!m_surface || m_pages == 0)
        return {};
    // Finishing writes the rest of the document through WriteChunk, so it must precede the status
    // check and the move of m_bytes.
    cairo_surface_finish(m_surface);
    const bool ok = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    if (!ok)
        return {};
    return std::move(m_bytes);
}

} // namespace QorPlatform::Graphics
