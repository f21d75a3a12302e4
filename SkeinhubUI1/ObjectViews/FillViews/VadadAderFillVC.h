#pragma once
// The view of a multi-wave fill: wave rows across the area at a density, sewn plainly
// or as a motif line with the motif section of the motif line view.
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"

namespace ShapeListObjects {
class SVadadAderFill;
}

class VadadAderFillVC : public MotifLineVC {
    QOR_OBJECT(VadadAderFillVC, MotifLineVC)
public:
    static constexpr const char* kLayoutName = "VadadAderFillView";
    static constexpr int32_t kDefaultDensity = 20;

    static void Describe(QorPlatform::Foundation::ClassBuilder<VadadAderFillVC>& c);
    VadadAderFillVC() : MotifLineVC(kLayoutName) {}

    bool useMotif() const { return m_useMotif; }
    void setUseMotif(bool on) { QorPlatform::Foundation::SetObserved(*this, "useMotif", m_useMotif, on); }
    int32_t density() const { return m_density; }
    void setDensity(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "density", m_density, v); }

    void AwakeFromLayout() override;
    // An emptied density goes back to 20.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::TextField> densityTF;
    std::weak_ptr<QorPlatform::AppKit::Button> useMotifCB;

private:
    bool m_useMotif = false;
    int32_t m_density = 0;
};

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const ShapeListObjects::SVadadAderFill* object, VadadAderFillVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(VadadAderFillVC* view, ShapeListObjects::SVadadAderFill* object);

std::vector<ObjectViewLayout> VadadAderFillViewLayouts();

} // namespace QorSoftware::CanObjViews
