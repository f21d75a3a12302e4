/*
 * Draws pages through PdfPageDocument and reads the finished bytes back with poppler, so the
 * results are judged by a separate PDF library. The first test makes three pages, closes the
 * document with Finish and checks page sizes, text and what a finished document still answers. The
 * second offers only sizes that must be refused and expects a document without pages to finish as
 * no bytes.
 */
#include "Platform/Graphics/PdfPageDocument.h"

#include <gtest/gtest.h>
#include <poppler.h>

#include <cmath>
#include <limits>

using namespace QorPlatform::Graphics;

namespace {

struct PageSize {
    double width, height;
};

// What poppler reads back: the size of each page and its text.
std::vector<std::pair<PageSize, std::string>> ReadBack(const std::vector<uint8_t>& pdf)
{
    std::vector<std::pair<PageSize, std::string>> pages;
    // g_bytes_new copies the vector, and the document keeps its own reference, so ours can go
    // before the result is checked.
    GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
    g_bytes_unref(bytes);
    // An unreadable PDF comes back as an empty list, which the caller's page count check then
    // reports.
    if (!doc)
        return pages;
    for (int i = 0; i < poppler_document_get_n_pages(doc); ++i) {
        PopplerPage* page = poppler_document_get_page(doc, i);
        PageSize size{};
        poppler_page_get_size(page, &size.width, &size.height);
        char* text = poppler_page_get_text(page);
        pages.push_back({size, text ? text : ""});
        g_free(text);
        g_object_unref(page);
    }
    g_object_unref(doc);
    return pages;
}

TEST(PdfPageDocument, PagesKeepTheirSizesAndTextStaysText)
{
    PdfPageDocument pdf;
    // Neighbouring pages differ in size, and the third is the first turned sideways, so swapped or
    // carried-over sizes show up.
    const PageSize sizes[] = {{595.28, 841.89}, {612, 792}, {841.89, 595.28}};
    for (int i = 0; i < 3; ++i) {
        auto ctx = pdf.BeginPage(sizes[i].width, sizes[i].height);
        ASSERT_TRUE(ctx);
        ctx->FillRect(RectF{36, 36, 100, 50}, Color{0.2, 0.4, 0.8, 1}, CompositingOperation::SourceOver);
        BezierPath path;
        path.MoveToPoint({50, 200});
        path.CurveToPoint({200, 200}, {100, 300}, {150, 100});
        ctx->Stroke(path, Color{0, 0, 0, 1});
        TextRun run;
        run.text = "Page " + std::to_string(i + 1);
        ctx->DrawText({run}, RectF{36, sizes[i].height - 100, 300, 60});
    }
    EXPECT_EQ(pdf.PageCount(), 3u);
    const auto bytes = pdf.Finish();
    // Stops the test here when the output is too short for the five-byte read below.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
    const auto pages = ReadBack(bytes);
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pages[i].first.width, sizes[i].width, 0.01);
        EXPECT_NEAR(pages[i].first.height, sizes[i].height, 0.01);
        EXPECT_NE(pages[i].second.find("Page " + std::to_string(i + 1)), std::string::npos) << pages[i].second;
    }
    // Finished: no more pages.
    EXPECT_FALSE(pdf.BeginPage(100, 100));
    EXPECT_TRUE(pdf.Finish().empty());
}

TEST(PdfPageDocument, RefusesPageSizesOutOfRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so a plain "side <= 0" test would let it through; each
    // side gets its own NaN case.
    const PageSize bad[] = {{0, 100}, {100, 0}, {-1, 100}, {nan, 100}, {100, nan}, {kMaxPdfPageSide + 1, 100},
                            {std::numeric_limits<double>::infinity(), 100}};
    PdfPageDocument pdf;
    for (const auto& s : bad)
        EXPECT_FALSE(pdf.BeginPage(s.width, s.height)) << s.width << " x " << s.height;
    EXPECT_EQ(pdf.PageCount(), 0u);
    EXPECT_TRUE(pdf.Finish().empty()); // nothing drawn, nothing to save
}

} // namespace
