#pragma once
// The sheet in which a fill's density or colour gradient is edited. It holds the gradient
// editor and mirrors the editor's values into its own, which the caller reads after the
// sheet ends with OK; it also draws still pictures of a gradient for previews.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORGradientFillView.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class ImageView;
class PopUpButton;
class TabView;
class TextField;
} // namespace QorPlatform::AppKit

class GradientSelectorWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(GradientSelectorWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "GradientSelectorWC";
    static void Describe(QorPlatform::Foundation::ClassBuilder<GradientSelectorWC>& c);
    GradientSelectorWC();
    ~GradientSelectorWC() override;

    int32_t MaxDensity() const { return m_maxDensity; }
    void setMaxDensity(int32_t v) { m_maxDensity = v; }
    bool isTypeSelectionHidden() const { return m_typeHidden; }
    void setIsTypeSelectionHidden(bool on) { m_typeHidden = on; }
    int32_t multiColorDensity() const { return m_multiColorDensity; }
    void setMultiColorDensity(int32_t v);
    bool isColorMode() const { return m_colorMode; }
    void setIsColorMode(bool on);
    const GradientMarkers& resetMarkers() const { return m_resetMarkers; }
    const GradientMarkers& densityMarkers() const { return m_densityMarkers; }
    void setDensityMarkers(GradientMarkers list) { m_densityMarkers = std::move(list); }

    static GradientMarkers makeTestDensityMarkers() { return QORGradientFillView::makeTestDensityMarkers(); }

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    // Stops mirroring; called by the owner when the sheet has ended.
    void unobserveAll();
    // Ends the sheet with 1 only once a field being edited has committed.
    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void gradientTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Drawn by the sheet's editor once loaded, else by a fresh editor with its own limits.
    std::shared_ptr<QorPlatform::Graphics::Image> imageOfGradient(QorPlatform::Foundation::Size size);

    std::weak_ptr<QORGradientFillView> gradientFillView;
    std::weak_ptr<QorPlatform::AppKit::ImageView> threadImageView;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> gradientTypePopUp;
    std::weak_ptr<QorPlatform::AppKit::TextField> densityTF;

private:
    void EndWith(long code);
    int32_t m_maxDensity = 40;
    bool m_typeHidden = false;
    int32_t m_multiColorDensity = 0;
    bool m_colorMode = false;
    GradientMarkers m_resetMarkers, m_densityMarkers;
    void ShowThreadImage();
    QorPlatform::Foundation::ObservationToken m_observeColor, m_observeMarkers, m_observeDensity, m_observeSelection;
};
