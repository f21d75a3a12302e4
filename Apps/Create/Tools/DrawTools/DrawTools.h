#pragma once
// The canvas's four permanent painters, each of its own layers: background and fabric
// (0), hoop and grid (10), stitches (20), outlines (30) and the hover highlight (50).
#include "Apps/Create/Tools/BaseTool.h"
#include "Apps/Create/Tools/DrawTools/Hover.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QorSoftware::VodApp {
class CVodList;
namespace Drawing {
enum class DrawStyle : int32_t;
}
} // namespace QorSoftware::VodApp
namespace ShapeListObjects {
class MyObject;
}

namespace QorSoftware::Create {

class DezudizovDocument;

inline constexpr int kLayerBackground = 0;
inline constexpr int kLayerHoopGrid = 10;
inline constexpr int kLayerStitches = 20;
inline constexpr int kLayerLivePreview = 25;
inline constexpr int kLayerOutlines = 30;
inline constexpr int kLayerToolOverlay = 40;
inline constexpr int kLayerHover = 50;
inline constexpr int wellknownLayers[] = {kLayerBackground, kLayerHoopGrid,   kLayerStitches, kLayerLivePreview,
                                          kLayerOutlines,   kLayerToolOverlay, kLayerHover};
// The fabric reaches this far past the hoop on every side, in design units.
inline constexpr double kTextureMarginAroundHoop = 200;

class DrawToolBase : public BaseToolWithCP {
    QOR_OBJECT(DrawToolBase, BaseToolWithCP)
public:
    uint32_t implemented() const override { return kSelDrawRectForLayer; }
    std::shared_ptr<DezudizovDocument> document() const;
};

class DrawHoopGrid : public DrawToolBase {
    QOR_OBJECT(DrawHoopGrid, DrawToolBase)
public:
    void drawRect(const ToolRect& dirty, int layer) override;
};

class DrawStitchesTool : public DrawToolBase {
    QOR_OBJECT(DrawStitchesTool, DrawToolBase)
public:
    void drawRect(const ToolRect& dirty, int layer) override;
    // The overview window's flat stitches: not brought up to date first.
    static void drawStitches2dForOverviewWithDocument(const std::shared_ptr<DezudizovDocument>& doc, const ToolRect& dirty);
};

class DrawCanOutlinesTool : public DrawToolBase {
    QOR_OBJECT(DrawCanOutlinesTool, DrawToolBase)
public:
    DrawCanOutlinesTool();
    ~DrawCanOutlinesTool() override;
    void drawRect(const ToolRect& dirty, int layer) override;
    void drawCanOutlines(const ToolRect& dirty);
    void drawCanOutlinesHover(const ToolRect& dirty);
    // Only the connection point's own list; an equal record redraws nothing.
    void hoverWithList(const VodApp::CVodList* list, const Hover& hover);
    const std::optional<int32_t>& token() const { return m_token; }
    const Hover& hover() const { return m_hover; }

private:
    std::optional<int32_t> m_token;
    Hover m_hover;
};

class DrawBackgroundWithTextureTool : public DrawToolBase {
    QOR_OBJECT(DrawBackgroundWithTextureTool, DrawToolBase)
public:
    void drawRect(const ToolRect& dirty, int layer) override;
    // The fabric at its screen size for the zoom; nothing without a texture or a usable zoom.
    static void drawTextureWithCurrentZoom(float zoom, const ToolRect& rect);
};

// The object's point runs under base (only those named runName when given) in the style,
// one screen pixel wide, in the current context; nothing without a usable zoom.
void DrawObjectOutlineRuns(const std::shared_ptr<DezudizovDocument>& doc, const ShapeListObjects::MyObject& object,
                           VodApp::Drawing::DrawStyle style, const std::string& base, const std::string& runName);

// The object's runs under base, last first, each painted alone in the current context at
// `pixel` design units wide; the position (from 0, in enumeration order) of the first run
// after whose painting `touched` answers true, else -1.
int32_t FindFirstPaintedRunFromLast(const ShapeListObjects::MyObject& object, VodApp::Drawing::DrawStyle style,
                                    float pixel, const std::string& base, const std::function<bool()>& touched);

// The list's stitches as the stitches layer draws them in the document's draw mode
// (none in outline mode); a preview list shows its edited entries too.
void DrawStitchesOfListInDrawMode(const DezudizovDocument& doc, const VodApp::CVodList& list, bool preview,
                                  const ToolRect& dirty);

// The rubber band: white at the width, then black at 0.66 of it, in the current context.
void DrawEmphasisedRect(const ToolRect& rect, float lineWidth);

} // namespace QorSoftware::Create
