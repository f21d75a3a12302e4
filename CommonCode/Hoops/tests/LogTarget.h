/*
 * Records drawing calls as short text entries so a test can compare what was drawn, and in which
 * order, against expected strings. Each override formats its arguments through the private helpers
 * and appends one entry to a shared list; nothing is rendered. Tests read the list directly or as
 * one joined string. Entries pile up for the life of the object, and a Reset call is logged like
 * the others, without clearing the list.
 */
#pragma once
// A drawing target that writes every call as a line of text, for tests.
#include "Hoops/Graphics.h"

#include <sstream>
#include <string>
#include <vector>

namespace QorTest {

using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::RectF;
using QorSoftware::Drawing::FillMode;

class LogTarget : public QorSoftware::Drawing::IGraphics {
public:
    std::vector<std::string> calls;
    // Logs the edges of g, then those of t or "null", then " rotate" when set, as in "SetTransform
    // 0,0,10,10 null rotate".
    void SetTransform(QorSoftware::Hoops::FRect g, const QorSoftware::Hoops::FRect* t, bool rotate) override
    {
        std::ostringstream s;
        s << "SetTransform " << g.left << "," << g.top << "," << g.right << "," << g.bottom << " ";
        if (t)
            s << t->left << "," << t->top << "," << t->right << "," << t->bottom;
        else
            s << "null";
        s << (rotate ? " rotate" : "");
        calls.push_back(s.str());
    }
    void PushTransform() override { calls.push_back("Push"); }
    void PopTransform() override { calls.push_back("Pop"); }
    void RenderPath() override { calls.push_back("Render"); }
    void StartFigure(float x, float y) override { calls.push_back("Start " + Num(x) + "," + Num(y)); }
    void AddLines(const PointF* p, int n) override { calls.push_back("Lines" + Points(p, n)); }
    void AddBeziers(const PointF* p, int n) override { calls.push_back("Beziers" + Points(p, n)); }
    void AddRectangle(const RectF& r) override { calls.push_back("Rect" + Rect(r)); }
    void AddEllipse(const RectF& r) override { calls.push_back("Ellipse" + Rect(r)); }
    void Reset() override { calls.push_back("Reset"); }
    // A mode other than EvenOdd is logged as "NonZero".
    void SetFillMode(FillMode m) override { calls.push_back(m == FillMode::EvenOdd ? "EvenOdd" : "NonZero"); }
    void CloseFigure() override { calls.push_back("Close"); }
    void SetPenVisibility(bool v) override { calls.push_back(v ? "Pen on" : "Pen off"); }
    void SetPenColor(std::uint32_t c) override { calls.push_back("Pen " + Hex(c)); }
    void SetPenWidth(float w) override { calls.push_back("Width " + Num(w)); }
    void SetBrushVisibility(bool v) override { calls.push_back(v ? "Brush on" : "Brush off"); }
    void SetBrushColor(std::uint32_t c) override { calls.push_back("Brush " + Hex(c)); }
    void SetSpecialBrush(SpecialBrush) override { calls.push_back("Overlap brush"); }

    // Puts "; " between entries but not before the first, so Push and Pop give "Push; Pop".
    std::string Joined() const
    {
        std::string out;
        for (const auto& c : calls)
            out += (out.empty() ? "" : "; ") + c;
        return out;
    }

private:
    // Default stream formatting keeps six significant digits: 0.5 gives "0.5", 1234567 gives
    // "1.23457e+06".
    static std::string Num(float v)
    {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    // No prefix and no leading zeros: 0x0000FF00 is logged as "FF00".
    static std::string Hex(std::uint32_t c)
    {
        std::ostringstream s;
        s << std::hex << std::uppercase << c;
        return s.str();
    }
    static std::string Points(const PointF* p, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += " " + Num(p[i].x) + "," + Num(p[i].y);
        return out;
    }
    // Writes width and height after the corner, unlike SetTransform, which writes right and
    // bottom.
    static std::string Rect(const RectF& r)
    {
        return " " + Num(r.left) + "," + Num(r.top) + "," + Num(r.width) + "," + Num(r.height);
    }
};

} // namespace QorTest
