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
