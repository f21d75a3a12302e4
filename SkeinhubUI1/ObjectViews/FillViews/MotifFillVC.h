#pragma once
// The view of a motif fill: rows of one motif, or of two in turn, at an angle with gaps
// and offsets, joined by a running or triple stitch. Each motif, its size and its flips
// are chosen in the motif picker sheet.
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class Window;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
namespace ShapeListObjects {
class SMotifFill;
}
class MotifPickerWC;

struct MotifFillVC_MotifInfo {
    int motifId = 575;
    float width = 8.0f, height = 8.0f; // mm
    bool flipHorizontal = false, flipVertical = false;
    friend bool operator==(const MotifFillVC_MotifInfo&, const MotifFillVC_MotifInfo&) = default;
};

class MotifFillVC : public BaseCanVC {
    QOR_OBJECT(MotifFillVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "MotifFillView";
    static constexpr float kStitchLengthLoMm = 1.0f, kStitchLengthHiMm = 12.0f;
    static constexpr double kMotifImageEdge = 60;

    static void Describe(QorPlatform::Foundation::ClassBuilder<MotifFillVC>& c);
    MotifFillVC();
    ~MotifFillVC() override;

    // The same both ways: the stored angle and the one the user sees turn opposite ways.
    static int32_t ConvertAngle(int64_t angle);
    static std::shared_ptr<QorPlatform::Graphics::Image> motifImageN(int motifId);

    MotifFillVC_MotifInfo motif1() const;
    void setMotif1(const MotifFillVC_MotifInfo& info);
    MotifFillVC_MotifInfo motif2() const;
    void setMotif2(const MotifFillVC_MotifInfo& info);
    int32_t isTwoMotifs() const { return m_isTwoMotifs; }
    void setIsTwoMotifs(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "isTwoMotifs", m_isTwoMotifs, v); }
    int32_t angle() const { return m_angle; }
    void setAngle(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "angle", m_angle, v); }
    bool centerMotifs() const { return m_center; }
    void setCenterMotifs(bool on) { QorPlatform::Foundation::SetObserved(*this, "centerMotifs", m_center, on); }
    int32_t hGap() const { return m_hGap; }
    void setHGap(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "hGap", m_hGap, v); }
    int32_t vGap() const { return m_vGap; }
    void setVGap(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "vGap", m_vGap, v); }
    int32_t hOffset() const { return m_hOffset; }
    void setHOffset(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "hOffset", m_hOffset, v); }
    int32_t vOffset() const { return m_vOffset; }
    void setVOffset(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "vOffset", m_vOffset, v); }
    bool isTripleStitch() const { return m_triple; }
    void setIsTripleStitch(bool on) { QorPlatform::Foundation::SetObserved(*this, "isTripleStitch", m_triple, on); }
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm); }

    void AwakeFromLayout() override;
    void SetViewIsDoneWith() override;
    // Emptied gap, offset and angle fields go back to 0.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    void clickMotifButton1(const std::shared_ptr<QorPlatform::Foundation::Object>&) { clickMotifButtonN(1); }
    void clickMotifButton2(const std::shared_ptr<QorPlatform::Foundation::Object>&) { clickMotifButtonN(2); }
    // Opens the motif picker for motif 1 or 2 as a sheet on the view's window.
    void clickMotifButtonN(int n);
    const std::shared_ptr<MotifPickerWC>& picker() const { return m_picker; }

    std::weak_ptr<QorPlatform::AppKit::TextField> stitchLengthTF, angleTF, hGapTF, vGapTF, hOffsetTF, vOffsetTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stitchLengthST;
    std::weak_ptr<QorPlatform::AppKit::Button> motifButton1, motifButton2, isTwoMotifsCB, centerMotifsCB, isTripleStitchCB;

private:
    void ShowMotifImages();
    mutable std::mutex m_motifLock;
    MotifFillVC_MotifInfo m_motifs[2];
    int32_t m_isTwoMotifs = 0, m_angle = 0, m_hGap = 0, m_vGap = 0, m_hOffset = 0, m_vOffset = 0;
    bool m_center = false, m_triple = false;
    float m_stitchLength = 0;
    std::shared_ptr<MotifPickerWC> m_picker;
};

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const ShapeListObjects::SMotifFill* object, MotifFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(MotifFillVC* view, ShapeListObjects::SMotifFill* object);

std::vector<ObjectViewLayout> MotifFillViewLayouts();

} // namespace QorSoftware::CanObjViews
