#pragma once
// The drawing context print modules draw through: units of 0.1 mm, origin at the bottom
// left of the printable area, y up (after SetupDCForPrinting).
#include "PrintManager/PrintTypes.h"

#include <string>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}
namespace QorSoftware::Qh4 {
class CEmbThread;
class IEmbSubDesign;
} // namespace QorSoftware::Qh4

namespace QorSoftware::PrintManager {

class CDC {
public:
    virtual ~CDC() = default;
    // One text into the rectangle, which is not changed; an empty text draws nothing.
    virtual void DrawText(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font) = 0;
    // Fits, draws or (DT_CALCRECT) measures a text; the height used.
    virtual int DrawTextEx(const std::wstring& text, RectI& rect, DT_FLAGS flags, const CFontIdentifier& font,
                           DrawTextParams* params) = 0;
    // The height of a capital A in the font, truncated.
    virtual int GetTextHeight(const CFontIdentifier& font) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, Pen pen, PenStyle style) = 0;
    // Dashed 5 units on, 5 off, from a dash.
    virtual void DrawDashLine(int x1, int y1, int x2, int y2, Pen pen) = 0;
    virtual void StrokeRectangle(const RectI& rect, Pen pen) = 0;
    virtual void DrawEllipse(int x1, int y1, int x2, int y2, Pen pen) = 0;
    virtual bool IsPrinting() = 0;
    virtual int SaveDC() = 0;
    virtual void RestoreDC(int saved) = 0;
    virtual void DrawSatinThreadBar(const Qh4::CEmbThread& thread, RectI rect) = 0;
    virtual void IntersectClipRect(RectI rect) = 0;
    virtual void FillSolidRect(RectI rect, uint32_t colour) = 0;
    // Turns all following drawing by the angle (degrees, counter-clockwise) about the centre.
    virtual void PrepareDCForImagePrinting(float angle, PointI centre) = 0;
    virtual void DrawImageToRectABGR(const Graphics::CColourMap32bit& picture, RectI rect) = 0;
    virtual void SetupDCForPrinting() = 0;
    virtual void ModifyDCForTrueCoordinatesPrinting(RectI a, RectI b, bool rotate, double scale, bool mirror) = 0;
    virtual void PrintDesign(const Qh4::IEmbSubDesign* design, RectI clip, EPrintDesign mode, bool upright) = 0;
    virtual RectI GetPhysicalPageRectangle() = 0;
};

} // namespace QorSoftware::PrintManager
