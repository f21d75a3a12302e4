#pragma once
// The rulers round the design view: blue numbers only, counting grid squares from the
// hoop's centre, at a step of two grid squares widened until the numbers stay legible,
// over the hoop's extent. They redraw when their view zooms or scrolls and when the grid
// size changes.
#include "Platform/AppKit/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Modify {

class Document;
class View;
class ModifyRulerViewH;

// The preference limits of the grid size (mm) and what stands for a stored size outside
// them or not finite.
inline constexpr float kRulerMinGridSize = 2.0f, kRulerMaxGridSize = 50.0f, kRulerDefaultGridSize = 5.0f;
inline constexpr float kRulerStepPerGridMm = 20.0f;
inline constexpr float kRulerLegibleSpacing = 1.2f;
inline constexpr double kRulerThickness = 16;

// The grid size a ruler uses for a stored one.
float RulerGridSize(float stored);

// The whole factor that keeps numbers `legible` (the width or height of "99" times the
// spacing) apart when one base step spans `stepOnRuler` points (not finite for a step
// of no length: no numbers then).
double RulerLegibilityFactor(double legible, double stepOnRuler);
// A number's place along the hoop (design units from its centre) and its value.
struct RulerValue {
    float position;
    long value;
};
// The numbers over a hoop extent for base step `k0` widened by `k` (when 2 or more):
// from the truncated (-1 - extent) / 2K times K to extent / 2 + 0.1; none for an extent
// not positive or beyond any hoop, or a factor not below the numbers' bound.
std::vector<RulerValue> RulerValues(float extent, float k0, double k);

class ModifyRulerViewImpl {
public:
    ~ModifyRulerViewImpl();
    void AddObservers(const std::shared_ptr<ModifyRulerViewH>& ruler);
    void RemoveObservers(ModifyRulerViewH* ruler);

    int32_t observerToken = 0;
    std::weak_ptr<ModifyRulerViewH> ruler;
    std::shared_ptr<void> gridSizeObservation;
};

// A number the ruler drew: its text and where (the text's rectangle in the ruler).
struct RulerNumber {
    std::string text;
    QorPlatform::Foundation::Rect frame;
};

class ModifyRulerViewH : public QorPlatform::AppKit::View {
    QOR_OBJECT(Modify::ModifyRulerViewH, QorPlatform::AppKit::View)
public:
    static bool classIsHorizontal() { return true; }
    explicit ModifyRulerViewH(QorPlatform::Foundation::Rect frame = {});
    ~ModifyRulerViewH() override;
    bool IsOpaque() const override { return false; }
    bool IsFlipped() const override { return false; }
    // Observers need the ruler held; the layout that makes it calls this.
    void AwakeFromLayout() override;

    void viewZoomDidChange();
    void gridSizeDidChange() { SetNeedsDisplay(true); }
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;

    std::shared_ptr<Document> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<Document>& d) { m_document = d; }
    bool isHorizontal() const { return m_isHorizontal; }
    void setIsHorizontal(bool on) { m_isHorizontal = on; }
    std::shared_ptr<Modify::View> view() const { return m_view.lock(); }
    void setView(const std::shared_ptr<Modify::View>& v) { m_view = v; }
    // What the last draw showed.
    const std::vector<RulerNumber>& lastNumbers() const { return m_lastNumbers; }
    int zoomRedraws() const { return m_zoomRedraws; }

protected:
    explicit ModifyRulerViewH(QorPlatform::Foundation::Rect frame, bool horizontal);

private:
    ModifyRulerViewImpl m_impl;
    std::weak_ptr<Document> m_document;
    bool m_isHorizontal = true;
    std::weak_ptr<Modify::View> m_view;
    std::vector<RulerNumber> m_lastNumbers;
    int m_zoomRedraws = 0;
};

class ModifyRulerViewV : public ModifyRulerViewH {
    QOR_OBJECT(Modify::ModifyRulerViewV, Modify::ModifyRulerViewH)
public:
    static bool classIsHorizontal() { return false; }
    explicit ModifyRulerViewV(QorPlatform::Foundation::Rect frame = {}) : ModifyRulerViewH(frame, classIsHorizontal()) {}
};

} // namespace Modify
