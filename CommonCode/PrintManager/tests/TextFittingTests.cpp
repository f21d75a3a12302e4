/*
 * Checks how text is fitted into a box, using measures simple enough to work out by hand.
 * DrawTextEx adds a padding of 10 to the text size, shortens a text that is too high and reports
 * the height used and the number of characters drawn; it passes the alignment on to the drawing
 * call. DrawText instead moves the frame itself according to the natural size of the text. Boxes
 * have the larger vertical value second and the smaller one fourth, as the vertical axis points
 * up.
 */
#include "PrintManager/RecordingDC.h"

#include <gtest/gtest.h>

using namespace QorSoftware::PrintManager;

// The recording context's metrics: glyphs 20 wide, lines 40 high (ascent 30).
namespace {
const CFontIdentifier kFont = DefaultPrintFont();
}

TEST(DrawTextEx, AnEmptyTextReturnsTheCapitalHeightAndLeavesTheRectangle)
{
    CRecordingDC dc;
    RectI rect{100, 500, 1000, 300};
    DrawTextParams params;
    params.lengthDrawn = 9;
    // The result is the ascent of 30, not the line height of 40, with or without DT_CALCRECT, and
    // no padding is added.
    EXPECT_EQ(dc.DrawTextEx(L"", rect, DT_CALCRECT, kFont, &params), 30);
    EXPECT_EQ(dc.DrawTextEx(L"", rect, 0, kFont, &params), 30);
    EXPECT_EQ(rect, (RectI{100, 500, 1000, 300}));
    EXPECT_TRUE(dc.Log().empty());
    EXPECT_EQ(dc.GetTextHeight(kFont), 30);
}

TEST(DrawTextEx, ATextThatFitsUsesItsSizePlusPaddingFromTheBottomLeft)
{
    struct Case {
        const char* name;
        RectI rect;
        DT_FLAGS flags;
        int height;
        RectI calc;
        const char* drawn;
    };
    // "abc" is 3 * 20 = 60 by 40, which padding makes 70 by 50. A box only 30 high caps the height
    // at 30. Centred or right-aligned text takes the full 900 by 200, since the drawing call needs
    // the whole width to align in. The calculated rectangle has its lower edge second, the reverse
    // of the box passed in.
    const Case cases[] = {
        {"left", {100, 500, 1000, 300}, 0, 50, {100, 300, 170, 350}, "textex \"abc\" at 100,300 size 70x50 left Arial 120"},
        {"narrow box height", {100, 330, 1000, 300}, 0, 30, {100, 300, 170, 330}, "textex \"abc\" at 100,300 size 70x30 left Arial 120"},
        {"centred takes the box", {100, 500, 1000, 300}, DT_CENTER, 200, {100, 300, 1000, 500}, "textex \"abc\" at 100,300 size 900x200 centre Arial 120"},
        {"right wins over centre", {100, 500, 1000, 300}, DT_CENTER | DT_RIGHT, 200, {100, 300, 1000, 500}, "textex \"abc\" at 100,300 size 900x200 right Arial 120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc;
        RectI rect = c.rect;
        // With DT_CALCRECT the rectangle is rewritten and nothing is drawn; without it, below, the
        // text is drawn and the rectangle stays as it was.
        EXPECT_EQ(dc.DrawTextEx(L"abc", rect, c.flags | DT_CALCRECT, kFont, nullptr), c.height);
        EXPECT_EQ(rect, c.calc);
        EXPECT_TRUE(dc.Log().empty());
        rect = c.rect;
        DrawTextParams params;
        EXPECT_EQ(dc.DrawTextEx(L"abc", rect, c.flags, kFont, &params), c.height);
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(params.lengthDrawn, 3u);
        EXPECT_EQ(dc.Log(), std::vector<std::string>{c.drawn});
    }
}

TEST(DrawTextEx, AWrappingTextIsShortenedUntilItFits)
{
    struct Case {
        int height;
        unsigned drawn;
        int used;
    };
    // 100 glyphs in a box 400 wide: 20 a line.
    const Case cases[] = {
        {100, 40, 90}, // two visible lines, 80 + 10 fits
        {85, 20, 50},  // two lines need 90: cut in proportion down to one line
        {49, 0, 10},   // not even one line with its padding: nothing drawn
        {0, 0, 0},     // no height at all
        {-40, 0, -40}, // upside-down box
    };
    const std::wstring text(100, L'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        CRecordingDC dc;
        RectI rect{0, c.height, 400, 0};
        DrawTextParams params;
        EXPECT_EQ(dc.DrawTextEx(text, rect, 0x82950, kFont, &params), c.used);
        EXPECT_EQ(params.lengthDrawn, c.drawn);
        // When no character fits, the drawing call is left out altogether rather than made with an
        // empty text.
        EXPECT_EQ(dc.Log().size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(dc.Log()[0], "textex \"" + std::string(c.drawn, 'x') + "\" at 0,0 size 400x" + std::to_string(c.used) +
                                       " left Arial 120 wrap");
        }
    }
}

TEST(DrawTextEx, BoxesNarrowerThanAGlyphEnd)
{
    CRecordingDC dc;
    const std::wstring text(1000, L'y');
    // All widths are below the 20 of one glyph, so no line can hold even one. The shortening must
    // still come to an end: nine lines need 9 * 40 + 10 = 370, ten would need 410 and exceed the
    // box of 400.
    for (const int width : {0, 1, 5, 19}) {
        RectI rect{0, 400, width, 0};
        DrawTextParams params;
        const int used = dc.DrawTextEx(text, rect, 0x901, kFont, &params);
        EXPECT_LE(used, 400);
        // One glyph a line: at most the nine lines whose wrapped height plus padding fit.
        EXPECT_LE(params.lengthDrawn, 9u) << width;
    }
}

TEST(DrawTextEx, TheEarlierVariantShortensTheWholeText)
{
    const std::wstring text(100, L'x');
    RectI rect{0, 85, 400, 0};
    // Measures with the recording context's numbers, except that VisibleLength reports nothing
    // visible, which is what tells the two variants apart.
    struct Fixed final : OSX::ITextCellMeasures {
        void NaturalSize(const std::wstring& t, const CFontIdentifier&, double& w, double& h) override
        {
            w = 20.0 * double(t.size());
            h = t.empty() ? 0 : 40;
        }
        double WrappedHeight(const std::wstring& t, const CFontIdentifier&, double width) override
        {
            // Rounds up to whole lines: at width 400 there are 20 glyphs a line, so 21 glyphs give
            // (21 + 19) / 20 = 2 lines, 80 high. The width must be at least 20, or the division is
            // by zero.
            const size_t per = size_t(width / 20);
            return t.empty() ? 0 : double((t.size() + per - 1) / per) * 40;
        }
        bool Wraps(const std::wstring& t, const CFontIdentifier& f, double width, double, double& w, double& h) override
        {
            NaturalSize(t, f, w, h);
            return w > width;
        }
        size_t VisibleLength(const std::wstring&, const CFontIdentifier&, double, double, double& height) override
        {
            height = 0;
            return 0;
        }
    } fixed;
    const auto one = OSX::DrawTextEx_Algorithm1(fixed, text, rect, 0, kFont);
    EXPECT_TRUE(one.draw);
    // Two lines need 90 and the box has 85, so the text shrinks to one line of 20 glyphs, 40 + 10
    // high.
    EXPECT_EQ(one.cell.text.size(), 20u);
    EXPECT_EQ(one.heightUsed, 50);
    // The later variant starts from the visible part, which this measure says is empty.
    const auto two = OSX::DrawTextEx_Algorithm2(fixed, text, rect, 0, kFont);
    EXPECT_FALSE(two.draw);
}

TEST(DrawText, TheFrameIsAlignedByTheNaturalSize)
{
    struct Case {
        DT_FLAGS flags;
        const char* log;
    };
    // "abcd" is 80 x 40 in a box 400 x 100 at (100, 200).
    const Case cases[] = {
        {0, "text \"abcd\" at 100,200 size 400x100 left Arial 120"},
        {DT_VCENTER, "text \"abcd\" at 100,230 size 400x40 left Arial 120"},
        {DT_RIGHT, "text \"abcd\" at 420,200 size 80x100 left Arial 120"},
        {DT_CENTER | DT_VCENTER, "text \"abcd\" at 260,230 size 240x40 left Arial 120"},
        {0x8024, "text \"abcd\" at 100,230 size 400x40 left Arial 120 ellipsis"},
    };
    for (const auto& c : cases) {
        CRecordingDC dc;
        RectI rect{100, 300, 500, 200};
        dc.DrawText(L"abcd", rect, c.flags, kFont);
        EXPECT_EQ(rect, (RectI{100, 300, 500, 200}));
        EXPECT_EQ(dc.Log(), std::vector<std::string>{c.log}) << std::hex << c.flags;
    }
    CRecordingDC dc;
    RectI rect{100, 300, 500, 200};
    dc.DrawText(L"", rect, 0, kFont);
    EXPECT_TRUE(dc.Log().empty());
}
