#pragma once
// The appliqué section of an area's settings: the method (none or one of the four),
// the piece margin, the match-placement-line option and the piece's material record.
// The host sets the properties from the area and reads them back.
#include "Platform/AppKit/Controllers.h"
#include "Qh4/Emb/AppliqueData.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class Matrix;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

class AppliqueAreaOptions : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(AppliqueAreaOptions, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kLayoutName = "AppliqueAreaOptions";
    static constexpr float kMinPieceMarginMm = -10, kMaxPieceMarginMm = 10;

    static void Describe(QorPlatform::Foundation::ClassBuilder<AppliqueAreaOptions>& c);
    AppliqueAreaOptions();
    ~AppliqueAreaOptions() override;

    int32_t Method() const { return m_method; }
    void SetMethod(int32_t method);
    double PieceMargin() const { return m_margin; }
    void SetPieceMargin(double v) { QorPlatform::Foundation::SetObserved(*this, "pieceMargin", m_margin, v); }
    bool MatchPlacementLine() const { return m_match; }
    void SetMatchPlacementLine(bool on) { QorPlatform::Foundation::SetObserved(*this, "matchPlacementLine", m_match, on); }
    bool MatchPlacementLineEnabled() const { return m_matchEnabled; }
    void SetMatchPlacementLineEnabled(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "matchPlacementLineEnabled", m_matchEnabled, on);
    }
    bool CanSelectFabric() const { return m_canSelectFabric; }
    void SetCanSelectFabric(bool on) { QorPlatform::Foundation::SetObserved(*this, "canSelectFabric", m_canSelectFabric, on); }
    const std::string& AppliqueMethodInfo() const { return m_info; }
    void SetAppliqueMethodInfo(std::string text)
    {
        QorPlatform::Foundation::SetObserved(*this, "appliqueMethodInfo", m_info, std::move(text));
    }
    bool DisableAppliqueNoneOption() const { return m_disableNone; }
    // The method choice offers no "None" while set.
    void SetDisableAppliqueNoneOption(bool on);
    // Copied out and in whole.
    QorSoftware::Qh4::AppliqueData GetAppliqueData() const;
    void SetAppliqueData(const QorSoftware::Qh4::AppliqueData& data);

    // The preview of the material; set when the view loads and after a confirmed choice.
    const std::shared_ptr<QorPlatform::Graphics::Image>& ImageForAppliqueData() const { return m_image; }
    void BumpAppliqueImage();
    // Opens the fabric selection as a sheet on the view's window; OK takes its record.
    void SelectFabric(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    void ViewDidLoad() override;
    // The host is done with the view: the margin field's bindings go.
    void RemoveBindings() { m_unbinder->UnbindAll(); }

    std::weak_ptr<QorPlatform::AppKit::TextField> pieceMarginTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> pieceMarginST;
    std::weak_ptr<QorPlatform::AppKit::Matrix> methodMatrix;
    std::weak_ptr<QorPlatform::AppKit::ImageView> appliqueImageView;

private:
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    int32_t m_method = 0;
    double m_margin = 0;
    bool m_match = false, m_matchEnabled = false, m_canSelectFabric = false, m_disableNone = false;
    std::string m_info;
    mutable std::mutex m_dataLock;
    QorSoftware::Qh4::AppliqueData m_data;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
};

// The view's layout, registered with the library once.
void RegisterAppliqueAreaOptionsLayouts();
