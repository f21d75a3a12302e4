#pragma once
// The editor of a density or colour gradient: a band previewing the fill, markers under
// it that pin a density or thread to a place across the area, and halfway handles over
// it that move where one marker's value gives way to the next.
#include "CommonCode/Qh4Values/EmbThread.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/BezierPath.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// One marker of a gradient; a list of them is kept in ascending position.
struct GradientMarker {
    std::optional<QorSoftware::Qh4::CEmbThread> embThread;
    float position = 0;
    float halfway = 0;
    float density = 0;
};
bool operator==(const GradientMarker& a, const GradientMarker& b);
using GradientMarkers = std::vector<GradientMarker>;

namespace QorPlatform::Graphics {
class Image;
}
class ThreadSelectorViewController;
namespace QorPlatform::AppKit {
class Window;
}

class QORGradientFillView : public QorPlatform::AppKit::View {
    QOR_OBJECT(QORGradientFillView, QorPlatform::AppKit::View)
public:
    using Point = QorPlatform::Foundation::Point;
    using Rect = QorPlatform::Foundation::Rect;
    static constexpr int32_t kMarkerBit = 1 << 24;
    static constexpr int32_t kHalfwayBit = 1 << 25;
    static constexpr int32_t kIndexMask = (1 << 24) - 1;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORGradientFillView>& c);
    explicit QORGradientFillView(Rect frame = {});

    static GradientMarkers makeTestDensityMarkers();
    static GradientMarkers addMarkerToExistingArray(const GradientMarkers& list,
                                                    const std::optional<QorSoftware::Qh4::CEmbThread>& thread,
                                                    float position, float halfway, float density, int32_t index);
    void addMarkerWithEmbThread(const std::optional<QorSoftware::Qh4::CEmbThread>& thread, float position,
                                float halfway, float density, int32_t index);

    GradientMarkers densityMarkers() const;
    // The list is sorted on entry, the stored values otherwise kept as given.
    void setDensityMarkers(GradientMarkers list);
    const std::optional<GradientMarkers>& resetMarkers() const { return m_reset; }
    void setResetMarkers(std::optional<GradientMarkers> list) { m_reset = std::move(list); }
    bool isColorModeBool() const { return m_colorMode; }
    void setIsColorMode(bool on);
    int32_t hitTestV() const { return m_hit; }
    void setHitTestV(int32_t v);
    int32_t minDensity() const { return m_minDensity; }
    void setMinDensity(int32_t v) { m_minDensity = v; }
    int32_t maxDensity() const { return m_maxDensity; }
    void setMaxDensity(int32_t v) { m_maxDensity = v; }
    int32_t selectedDensity() const { return m_selectedDensity; }
    void setSelectedDensity(int32_t v);
    void updateSelectedDensity();
    int32_t multiColorDensity() const { return m_multiColorDensity; }
    void setMultiColorDensity(int32_t v);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool canRemoveSelectedMarker() const { return densityMarkers().size() > 2; }
    // The selected marker's index, when a marker is selected and inside the list.
    std::optional<size_t> selectedMarker() const;
    std::optional<QorSoftware::Qh4::CEmbThread> selectedThreadColourData() const;
    // "gradientType" of the window's kind control: 0 off, 1 density, 2 colour.
    void setGradientType(int32_t type);

    void clickAdd();
    void clickRemove();
    void clickReset();
    // Colour mode only: the thread selector as a sheet on the view's window, or the
    // chooser the owner installed instead.
    void clickEditThread();
    void threadClickApply(const std::optional<QorSoftware::Qh4::CEmbThread>& chosen);
    // Installed by the owner: shows a thread selector for the given thread and calls back
    // with the choice, or not at all when the sheet is cancelled.
    using ThreadChooser = std::function<void(const std::optional<QorSoftware::Qh4::CEmbThread>& initial,
                                             std::function<void(const std::optional<QorSoftware::Qh4::CEmbThread>&)>)>;
    void setThreadChooser(ThreadChooser chooser) { m_chooseThread = std::move(chooser); }

    // Densities clamped into the limits (positions, halfways and NaNs made drawable).
    GradientMarkers filteredMarkers() const;
    Rect getGradientBox() const;
    Rect getGradientBoxForMarkers() const;
    void getMarkerBoxes(const GradientMarker& marker, QorPlatform::Graphics::BezierPath& area1,
                        QorPlatform::Graphics::BezierPath& area2) const;
    QorPlatform::Graphics::BezierPath halfwayMarker(const GradientMarker& m1, const GradientMarker& m2) const;

    bool AcceptsFirstResponder() const override { return true; }
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    void drawRectSimple(const Rect& rect, QorPlatform::Graphics::GraphicsContext& context) const;
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;

    // Colour mode with a selected marker that has a thread: a satin swatch of it at
    // 100 x 25 points; otherwise an empty 1 x 1 picture.
    std::shared_ptr<QorPlatform::Graphics::Image> selectedThreadImage() const;
    // The band alone at that size; an empty 1 x 1 picture for a size that cannot be drawn.
    std::shared_ptr<QorPlatform::Graphics::Image> imageOfGradient(QorPlatform::Foundation::Size size) const;

    // A light thread is drawn darker so that its lines show on the band.
    static uint32_t PreviewLineColour(uint32_t bgr);

private:
    void ensureSorted();
    void StoreMarkers(GradientMarkers list);
    // A band of no width has no positions: nothing is drawn or hit.
    bool HasGeometry() const;
    void drawPreview(const Rect& rect, QorPlatform::Graphics::GraphicsContext& context) const;

    mutable std::recursive_mutex m_lock;
    GradientMarkers m_markers;
    std::optional<GradientMarkers> m_reset;
    bool m_colorMode = false;
    int32_t m_hit = kMarkerBit;
    int32_t m_lastHitTest = 0;
    int32_t m_minDensity = 2, m_maxDensity = 80;
    int32_t m_selectedDensity = 4;
    int32_t m_multiColorDensity = 4;
    bool m_enabled = true;
    Point m_ptLastAction{};
    ThreadChooser m_chooseThread;
    std::shared_ptr<ThreadSelectorViewController> m_tsvc;
    std::shared_ptr<QorPlatform::AppKit::Window> m_threadSheet;
};
