#pragma once
// A drawing context that draws nothing and logs every drawing call with its texts, with
// fixed text metrics (every glyph one advance wide, one ascent and descent high,
// wrapped at any character): for checking layouts by their call logs.
#include "PrintManager/CDC.h"
#include "PrintManager/TextFitting.h"

#include <string>
#include <vector>

namespace QorSoftware::PrintManager {

class CRecordingDC final : public CDC, private OSX::ITextCellMeasures {
public:
    struct Metrics {
        int advance = 20;
        int ascent = 30;
        int descent = 10;
    };
    explicit CRecordingDC(RectI physicalPage = RectI{0, 2970, 2100, 0}) : CRecordingDC(physicalPage, Metrics{}) {}
    CRecordingDC(RectI physicalPage, Metrics metrics) : m_page(physicalPage), m_metrics(metrics) {}

    // One line per call, in order.
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // Off: calls are not logged (the measures still work).
    void SetLogging(bool on) { m_logging = on; }
    int SaveDepth() const { return m_depth; }

    void DrawText(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font) override;
    int DrawTextEx(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font,
                   DrawTextParams* params) override;
    int GetTextHeight(const CFontIdentifier& font) override;
    void DrawLine(int x1, int y1, int x2, int y2, Pen pen, PenStyle style) override;
    void DrawDashLine(int x1, int y1, int x2, int y2, Pen pen) override;
    void StrokeRectangle(const RectI& rect, Pen pen) override;
    void DrawEllipse(int, int, int, int, Pen) override {}
    bool IsPrinting() override { return true; }
    int SaveDC() override;
    void RestoreDC(int saved) override;
    void DrawSatinThreadBar(const Qh4::CEmbThread& thread, RectI rect) override;
    void IntersectClipRect(RectI rect) override;
    void FillSolidRect(RectI rect, uint32_t colour) override;
    void PrepareDCForImagePrinting(float angle, PointI centre) override;
    void DrawImageToRectABGR(const Graphics::CColourMap32bit& picture, RectI rect) override;
    void SetupDCForPrinting() override;
    void ModifyDCForTrueCoordinatesPrinting(RectI a, RectI b, bool rotate, double scale, bool mirror) override;
    void PrintDesign(const Qh4::IEmbSubDesign* design, RectI clip, EPrintDesign mode, bool upright) override;
    RectI GetPhysicalPageRectangle() override { return m_page; }

private:
    void NaturalSize(const std::wstring& text, const CFontIdentifier& font, double& width, double& height) override;
    bool Wraps(const std::wstring& text, const CFontIdentifier& font, double width, double, double& naturalWidth,
               double& naturalHeight) override;
    double WrappedHeight(const std::wstring& text, const CFontIdentifier& font, double width) override;
    std::size_t VisibleLength(const std::wstring& text, const CFontIdentifier& font, double width, double height,
                              double& visibleHeight) override;
    void Add(std::string line);
    void AddCell(const char* what, const OSX::TextCell& cell, const CFontIdentifier& font);
    std::size_t PerLine(double width) const;

    RectI m_page;
    Metrics m_metrics;
    std::vector<std::string> m_log;
    bool m_logging = true;
    int m_depth = 0;
};

// The log's form of a rectangle and of a text: "{left,top,right,bottom}", "\"text\"".
std::string LogText(const RectI& r);

} // namespace QorSoftware::PrintManager
