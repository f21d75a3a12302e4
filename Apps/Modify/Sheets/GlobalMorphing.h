#pragma once
// The global morphing sheet: one of eight effects with its whole-number parameters,
// previewed live on a private copy of the design in a zoomable view over the fabric.
#include "Apps/Modify/Sheets/ModifyWindowControllerBase.h"
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "SkeinhubUI1/Core/ZoomView.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}
namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::StitchEditing {
class CZudizoRuzodeDesign;
}

namespace Modify {

class GlobalMorphing;

class GlobalMorphingView : public QORZoomView {
    QOR_OBJECT(Modify::GlobalMorphingView, QORZoomView)
public:
    using QORZoomView::QORZoomView;
    bool IsFlipped() const override { return true; }
    // The view owns the design; the document size becomes its bounds x 1.1.
    void setDesign(std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> design);
    const QorSoftware::Qh4::IEmbSubDesign* design() const { return m_design.get(); }
    std::shared_ptr<GlobalMorphing> controller() const { return m_controller.lock(); }
    void setController(const std::shared_ptr<GlobalMorphing>& c) { m_controller = c; }
    void ZoomDidChange() override;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;
    // The realistic preview rendered at the design drawing's own resolution instead of
    // the screen's: the plain form the screen-resolution one is checked against.
    void setDrawsAtDesignResolution(bool on) { m_designResolution = on; }

    // The realistic picture's pixels per design unit: the screen's, never above the
    // design drawing's own.
    static float RealisticPreviewScale(const QorPlatform::Graphics::AffineMatrix& toDevice,
                                       const QorSoftware::CommonTypes::RectI& bounds);

private:
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> m_design;
    std::weak_ptr<GlobalMorphing> m_controller;
    bool m_designResolution = false;
};

class GlobalMorphing : public ModifyWindowControllerBase {
    QOR_OBJECT(Modify::GlobalMorphing, Modify::ModifyWindowControllerBase)
public:
    static constexpr const char* kLayoutName = "GlobalMorphing";
    static void Describe(QorPlatform::Foundation::ClassBuilder<GlobalMorphing>& c);
    GlobalMorphing();
    ~GlobalMorphing() override;

    int32_t morphingType() const { return m_morphingType; }
    // A change the window refuses (the field being edited) is put back after a delay of 0.
    void setMorphingType(int32_t type);
    void setMorphingTypeWithNSNumber(int64_t type);
    // The eleven parameters by key ("pinchPercentage" ... "waveVFrequency").
    int32_t parameter(const std::string& key) const;
    void setParameter(const std::string& key, int32_t value);
    bool is3d() const { return m_is3d; }
    void setIs3d(bool on) { m_is3d = on; }
    float zoomPercentage() const { return m_zoomPercentage; }
    void setZoomPercentage(float percent);
    void setZoomPercentageFromViewScale(float scale);
    std::shared_ptr<QorPlatform::Graphics::Image> textureImage() const;
    void setTextureImage(std::shared_ptr<QorPlatform::Graphics::Image> image);
    std::string lastMorphing() const;
    std::shared_ptr<GlobalMorphingView> morphingView() const { return m_morphingView.lock(); }

    void setPreviewDesign(const std::shared_ptr<QorSoftware::StitchEditing::CZudizoRuzodeDesign>& design);
    void morphDesign();
    void parameterDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // "%d, %g, %g": the type, the first and second parameter (0 for one); empty for a
    // type outside 0 to 7.
    std::string stringForMorphing() const;
    void applyMorphingToDesign(QorSoftware::StitchEditing::CZudizoRuzodeDesign& design);
    // The translation that puts the centre of the bounds at the origin.
    static std::pair<int32_t, int32_t> CentringTranslation(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // How many previews were made (tests read it).
    int previewsMade() const { return m_previewsMade; }
    void AwakeFromLayout() override;

    std::weak_ptr<GlobalMorphingView> m_morphingView;

private:
    int32_t* ParameterField(const std::string& key);
    int32_t m_morphingType = 0;
    int32_t m_pinch = 1, m_rippleHeight = 0, m_rippleFrequency = 1, m_skewH = 0, m_skewV = 0, m_spherize = 0, m_twirl = 0,
            m_waveHHeight = 0, m_waveHFrequency = 1, m_waveVHeight = 0, m_waveVFrequency = 1;
    bool m_is3d = true;
    float m_zoomPercentage = 100;
    mutable std::mutex m_lock;
    std::shared_ptr<QorPlatform::Graphics::Image> m_textureImage;
    std::string m_lastMorphing;
    std::unique_ptr<QorSoftware::StitchEditing::CZudizoRuzodeDesign> m_design;
    int m_previewsMade = 0;
};

} // namespace Modify
