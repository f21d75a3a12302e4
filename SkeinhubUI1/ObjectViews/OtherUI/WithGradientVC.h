#pragma once
// The base of the property views whose object is sewn with one constant density or with
// a density or colour gradient across the area: the choice, the overall density, the
// gradient's markers, a small picture of it, and the gradient sheet that edits them.
#include "CanFileManager/DesignObjectsProperties.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORGradientFillView.h"
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class ImageView;
}
class GradientSelectorWC;

class WithGradientVC : public BaseCanVC {
    QOR_OBJECT(WithGradientVC, BaseCanVC)
public:
    static constexpr int32_t kDefaultDensity = 4;
    static void Describe(QorPlatform::Foundation::ClassBuilder<WithGradientVC>& c);
    explicit WithGradientVC(std::string layoutName);
    ~WithGradientVC() override;

    int32_t densityType() const { return m_densityType; }
    // Observers of isConstantDensity are told as well.
    void setDensityType(int32_t v);
    bool isConstantDensity() const { return m_densityType == 0; }
    int32_t constantDensity() const { return m_constantDensity; }
    // Redraws the picture of a colour gradient, whose density this is.
    void setConstantDensity(int32_t v);
    bool isColorMode() const { return m_colorMode; }
    void setIsColorMode(bool on) { QorPlatform::Foundation::SetObserved(*this, "isColorMode", m_colorMode, on); }
    const GradientMarkers& densityMarkers() const { return m_markers; }
    void setDensityMarkers(GradientMarkers list) { m_markers = std::move(list); }

    virtual bool isMultiColourGradient() const { return false; }
    virtual int32_t GradientSelectorMaxDensity() const { return 40; }

    void AwakeFromLayout() override;
    void clickGradientButton(const ObjectPtr& sender);
    void setupGradientPreview();
    void setupGradientPicker(GradientSelectorWC& picker) const;
    void retrieveFromGradientPicker();
    void setupImageFromGradientPicker(GradientSelectorWC& picker);
    // The open sheet's controller, while it is open.
    const std::shared_ptr<GradientSelectorWC>& gradientPicker() const { return m_picker; }

    void addDensityMarkerWithEmbThread(const QorSoftware::Qh4::CEmbThread* thread, float position, float halfway,
                                       float densityScale, float overallDensity);
    uint32_t getDensityMarkerCount() const { return uint32_t(m_markers.size()); }
    // False for an index past the list; a marker without a thread leaves `thread` as it was.
    bool getDensityMarkerAtIndex(uint32_t index, QorSoftware::Qh4::CEmbThread& thread, float& position,
                                 float& halfway, float& density) const;
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::ImageView> gradientPreview;

private:
    int32_t m_densityType = 0;
    int32_t m_constantDensity = kDefaultDensity;
    bool m_colorMode = false;
    GradientMarkers m_markers;
    std::shared_ptr<GradientSelectorWC> m_picker;
};

namespace QorSoftware::CanObjViews {

// The factor a gradient marker's density is of the overall density; an overall density
// below 1 (an old object, an edited field) is taken as 1, so the factor stays finite.
float DensityFactor(float density, int32_t overallDensity);
// The density section of a gradient view into a copy of an object's density data.
void StoreDensitySection(const WithGradientVC& view, ShapeListObjects::Properties::FillDensityData2& data);
// The object's density markers into the view's density section.
void ShowDensityMarkers(WithGradientVC& view, const ShapeListObjects::Properties::FillDensityData2& data);

} // namespace QorSoftware::CanObjViews
