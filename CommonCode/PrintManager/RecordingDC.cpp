/*
 * Turns drawing calls into lines of text appended to one log, so a layout can be checked without a
 * device. Text takes a longer path: the drawing methods hand it to the fitting functions in OSX,
 * which call back into this class for measures, and the resulting cell is logged instead of the
 * request. The measures come from fixed metrics and ignore the font, so results are plain
 * arithmetic and the same on any machine. Switching logging off stops the entries but leaves
 * measuring and the save depth working.
 */
#include "PrintManager/RecordingDC.h"

#include "Fundamentals/TextConversions.h"
#include "Graphics/ColourMap32bit.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace QorSoftware::PrintManager {

std::string LogText(const RectI& r)
{
    // Four integers of at most 11 characters plus punctuation and the terminator need 50 bytes.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%d,%d,%d,%d}", r.left, r.top, r.right, r.bottom);
    return buffer;
}

namespace {

// Whatever the process's locale.
std::string Number(double v)
{
    char buffer[64];
    // Six significant digits in general notation: 0.5 stays "0.5", while 1234567 becomes
    // "1.23457e+06". No terminator is written, so the end pointer bounds the string.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}

std::string PenText(Pen pen)
{
    char buffer[64];
    // The colour is printed as stored, blue first: pure red, 0x0000FF, gives "#0000FF". The width
    // goes through Number to keep the decimal point fixed.
    std::snprintf(buffer, sizeof buffer, "w%s #%06X", Number(pen.width).c_str(), unsigned(pen.colour & 0xFFFFFFu));
    return buffer;
}

std::string FontText(const CFontIdentifier& font)
{
    return Utf16ToUtf8(font.m_faceName) + " " + std::to_string(font.m_size);
}

} // namespace

void CRecordingDC::Add(std::string line)
{
    if (m_logging)
        m_log.push_back(std::move(line));
}

// Logs the fitted cell, so the text and box may differ from what the caller passed in. The text is
// not escaped: a line break in it stays inside the one entry.
void CRecordingDC::AddCell(const char* what, const OSX::TextCell& cell, const CFontIdentifier& font)
{
    if (!m_logging)
        return;
    // Indexed by the alignment's numeric value, so the order must follow that enumeration.
    static const char* const kAlign[] = {"left", "centre", "right"};
    std::string line = std::string(what) + " \"" + Utf16ToUtf8(cell.text) + "\" at " + Number(cell.x) + "," +
                       Number(cell.y) + " size " + Number(cell.width) + "x" + Number(cell.height) + " " +
                       kAlign[int(cell.alignment)] + " " + FontText(font);
    if (cell.wrap)
        line += " wrap";
    if (cell.endEllipsis)
        line += " ellipsis";
    m_log.push_back(std::move(line));
}

std::size_t CRecordingDC::PerLine(double width) const
{
    const double n = std::floor(width / std::max(m_metrics.advance, 1));
    // At least one glyph per line keeps the division in WrappedHeight valid, and the upper limit
    // keeps the conversion to an integer in range. With advance 20, a width of 105 gives 5.
    return n < 1 ? 1 : n > 1e9 ? std::size_t(1e9) : std::size_t(n);
}

void CRecordingDC::NaturalSize(const std::wstring& text, const CFontIdentifier&, double& width, double& height)
{
    width = double(text.size()) * m_metrics.advance;
    height = text.empty() ? 0 : m_metrics.ascent + m_metrics.descent;
}

double CRecordingDC::WrappedHeight(const std::wstring& text, const CFontIdentifier&, double width)
{
    if (text.empty())
        return 0;
    const std::size_t per = PerLine(width);
    // Rounds up to whole lines: 12 glyphs at 5 per line are (12 + 4) / 5 = 3 lines, 120 high with
    // the default metrics.
    return double((text.size() + per - 1) / per) * (m_metrics.ascent + m_metrics.descent);
}

bool CRecordingDC::Wraps(const std::wstring& text, const CFontIdentifier& font, double width, double, double& naturalWidth,
                         double& naturalHeight)
{
    // The natural size is filled in whatever the answer; a text exactly as wide as the box does
    // not wrap.
    NaturalSize(text, font, naturalWidth, naturalHeight);
    return naturalWidth > width;
}

std::size_t CRecordingDC::VisibleLength(const std::wstring& text, const CFontIdentifier& font, double width,
                                        double height, double& visibleHeight)
{
    visibleHeight = 0;
    // Written as negations so that NaN is turned away too.
    if (!(width > 0) || !(height > 0))
        return 0;
    const double lines = std::floor(height / std::max(m_metrics.ascent + m_metrics.descent, 1));
    const auto n = std::size_t(std::min(double(text.size()), lines * double(PerLine(width))));
    visibleHeight = WrappedHeight(text.substr(0, n), font, width);
    return n;
}

void CRecordingDC::DrawText(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font)
{
    if (text.empty())
        return;
    AddCell("text", OSX::DrawTextFrame(*this, text, rect, flags, font), font);
}

int CRecordingDC::DrawTextEx(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font,
                             DrawTextParams* params)
{
    // An empty text reports one ascent as its height, logs nothing and leaves params untouched.
    if (text.empty())
        return GetTextHeight(font);
    const OSX::DrawTextExFit fit = OSX::DrawTextEx_Algorithm2(*this, text, rect, flags, font);
    // A measuring call leaves no trace in the log and does not set lengthDrawn. Otherwise
    // lengthDrawn is set even if the fit decided to draw nothing.
    if (!(flags & DT_CALCRECT)) {
        if (fit.draw)
            AddCell("textex", fit.cell, font);
        if (params)
            params->lengthDrawn = uint32_t(fit.cell.text.size());
    }
    return fit.heightUsed;
}

// The ascent alone, 30 by default, whereas wrapped lines advance by ascent plus descent, 40.
int CRecordingDC::GetTextHeight(const CFontIdentifier&) { return m_metrics.ascent; }

void CRecordingDC::DrawLine(int x1, int y1, int x2, int y2, Pen pen, PenStyle style)
{
    Add("line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," + std::to_string(y2) +
        " " + PenText(pen) + " style" + std::to_string(int(style)));
}

void CRecordingDC::DrawDashLine(int x1, int y1, int x2, int y2, Pen pen)
{
    Add("dash " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," + std::to_string(y2) +
        " " + PenText(pen));
}

void CRecordingDC::StrokeRectangle(const RectI& rect, Pen pen) { Add("rect " + LogText(rect) + " " + PenText(pen)); }

int CRecordingDC::SaveDC()
{
    // The returned value is constant because RestoreDC ignores its argument: each restore undoes
    // one level.
    ++m_depth;
    Add("save");
    return 1;
}

void CRecordingDC::RestoreDC(int)
{
    // A surplus restore is still logged, but the depth stays at zero.
    if (m_depth > 0)
        --m_depth;
    Add("restore");
}

void CRecordingDC::DrawSatinThreadBar(const Qh4::CEmbThread& thread, RectI rect)
{
    char colour[16];
    // Only the first colour is logged; a thread without colours shows as #000000.
    std::snprintf(colour, sizeof colour, "#%06X", thread.colours.empty() ? 0u : unsigned(thread.colours[0].rgb & 0xFFFFFFu));
    Add("satin " + LogText(rect) + " " + colour);
}

void CRecordingDC::IntersectClipRect(RectI rect) { Add("clip " + LogText(rect)); }

void CRecordingDC::FillSolidRect(RectI rect, uint32_t colour)
{
    char c[16];
    std::snprintf(c, sizeof c, "#%06X", unsigned(colour & 0xFFFFFFu));
    Add("fill " + LogText(rect) + " " + c);
}

void CRecordingDC::PrepareDCForImagePrinting(float angle, PointI centre)
{
    Add("rotate " + Number(angle) + " " + std::to_string(centre.x) + "," + std::to_string(centre.y));
}

void CRecordingDC::DrawImageToRectABGR(const Graphics::CColourMap32bit& picture, RectI rect)
{
    // The log holds the picture's size, not its pixels, so two pictures of equal size look the
    // same in it.
    const SizeI size = picture.GetSize();
    Add("image " + std::to_string(size.width) + "x" + std::to_string(size.height) + " " + LogText(rect));
}

void CRecordingDC::SetupDCForPrinting() { Add("setup"); }

void CRecordingDC::ModifyDCForTrueCoordinatesPrinting(RectI a, RectI b, bool rotate, double scale, bool mirror)
{
    Add("truesize " + LogText(a) + " " + LogText(b) + (rotate ? " rotate" : "") + (mirror ? " mirror" : "") + " " +
        Number(scale));
}

void CRecordingDC::PrintDesign(const Qh4::IEmbSubDesign* design, RectI clip, EPrintDesign mode, bool upright)
{
    if (!design)
        return;
    // The design is identified by its stitch count alone. "turned" is added when it is not
    // upright.
    Add("design " + std::to_string(design->GetStitchCount()) + " " + LogText(clip) + " mode" +
        std::to_string(int(mode)) + (upright ? "" : " turned"));
}

} // namespace QorSoftware::PrintManager
