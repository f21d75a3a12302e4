#pragma once
// The PDF page target: a document of vector pages drawn through a GraphicsContext (text
// stays text), one page per BeginPage, sizes in points, kept in memory until Finish
// hands over the bytes for the caller to save.
#include "Platform/Graphics/GraphicsContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QorPlatform::Graphics {

// Pages wider or taller than this (points, 5 m) are refused.
constexpr double kMaxPdfPageSide = 14173;

class PdfPageDocument {
public:
    PdfPageDocument();
    ~PdfPageDocument();
    PdfPageDocument(const PdfPageDocument&) = delete;
    PdfPageDocument& operator=(const PdfPageDocument&) = delete;

    // A new page of width x height points, ending the one open. Its context has the
    // origin at the page's bottom left, y up. Null for a size of 0, below, not a number
    // or above kMaxPdfPageSide, after Finish, or when cairo fails.
    std::shared_ptr<GraphicsContext> BeginPage(double width, double height);
    void EndPage();
    std::size_t PageCount() const { return m_pages; }
    // Ends the document: its bytes, empty when drawing failed or nothing was drawn.
    std::vector<uint8_t> Finish();

private:
    static cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length);
    cairo_surface_t* m_surface = nullptr;
    std::shared_ptr<GraphicsContext> m_page;
    std::vector<uint8_t> m_bytes;
    std::size_t m_pages = 0;
    bool m_finished = false;
};

} // namespace QorPlatform::Graphics
