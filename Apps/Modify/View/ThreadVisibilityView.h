#pragma once
// The bar along the control strip's stitch range slider: the active design's thread
// colours in sewing order, rendered as thread, the visible stitches opaque and the rest
// half transparent, aligned with the slider's first and last tick marks. The picture is
// kept per design entry and draw state and rebuilt half a second after the last change.
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace QorPlatform::AppKit {
class Slider;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace Modify {

class CModifyDesign;
class Document;

// The bar's 999 columns of a thousandth of the stitches each.
inline constexpr int kThreadBarColumns = 999;
inline constexpr int32_t kThreadBarStitchLength = 50;
inline constexpr double kThreadBarRedrawDelay = 0.5;
inline constexpr float kThreadBarOutsideOpacity = 0.5f;

// The colour index of each column (-1 for none) from the colour starts of the design.
std::vector<int32_t> ThreadBarColumnColours(const QorSoftware::Qh4::IEmbSubDesign& design);
// The bar design those columns give: a colour change where the colour differs, then a
// 50-unit stitch per coloured column.
std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> MakeThreadBarDesign(const QorSoftware::Qh4::IEmbSubDesign& design);

class ThreadVisibilityViewImpl {
public:
    bool MatchesState(const Document* document) const;
    void CreateCache(const Document* document);
    void Forget();

    std::shared_ptr<QorPlatform::Graphics::Image> image;
    std::weak_ptr<CModifyDesign> design; // identity only
    uint32_t drawState = 0;
    float scaleX = 0, scaleY = 0;
    int cachesMade = 0;
};

class ThreadVisibilityView : public QorPlatform::AppKit::View {
    QOR_OBJECT(Modify::ThreadVisibilityView, QorPlatform::AppKit::View)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ThreadVisibilityView>& c);
    explicit ThreadVisibilityView(QorPlatform::Foundation::Rect frame = {});
    ~ThreadVisibilityView() override;
    bool IsOpaque() const override { return false; }
    bool IsFlipped() const override { return true; }

    // Observers and the buddy slider (tag 3000 in the window, else beside the view).
    void awakeFromNib();
    std::optional<QorPlatform::Foundation::Rect> rectForStitchDisplay() const;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;
    void redrawIfCacheIsOutOfDate();
    void bumpWithModifyDesign();
    void blah();

    std::shared_ptr<Document> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<Document>& document) { m_document = document; }
    std::shared_ptr<QorPlatform::AppKit::Slider> buddySlider() const { return m_buddySlider.lock(); }
    void setBuddySlider(const std::shared_ptr<QorPlatform::AppKit::Slider>& slider) { m_buddySlider = slider; }
    const ThreadVisibilityViewImpl& impl() const { return m_impl; }
    // The split of the bar at the last draw, (p1, p2); nothing when no bar was drawn.
    std::optional<std::pair<float, float>> lastFractions() const { return m_lastFractions; }
    int redrawsScheduled() const { return m_redrawsScheduled; }

private:
    ThreadVisibilityViewImpl m_impl;
    int32_t m_obTokDrawState = 0, m_obTokActiveDesignChanged = 0;
    std::weak_ptr<Document> m_document;
    std::weak_ptr<QorPlatform::AppKit::Slider> m_buddySlider;
    std::optional<std::pair<float, float>> m_lastFractions;
    int m_redrawsScheduled = 0;
};

} // namespace Modify
