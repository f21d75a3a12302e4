#pragma once
// The sheet that edits a copy of an appliqué property object: method, the satin edge's
// width, density and underlay, and the running and double outline lengths. Only OK
// writes the copy; the caller then puts it in place of its object.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliqueProperty.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class Matrix;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class AppliquePropertiesWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(AppliquePropertiesWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "AppliquePropertiesWC";
    static constexpr const char* kHelpIdentifier = "AppliqueProperties";
    // The matrix's cells: method 0 and method 1.
    static constexpr int64_t kTagMethod0 = 1, kTagMethod1 = 2;

    static void Describe(QorPlatform::Foundation::ClassBuilder<AppliquePropertiesWC>& c);
    // Keeps a clone of the object (null: a new object with the defaults).
    explicit AppliquePropertiesWC(const AppliqueProperties::CAppliqueProperty* applique);
    ~AppliquePropertiesWC() override;

    bool IsMetric() const { return m_isMetric; }
    // Before the window loads.
    void SetIsMetric(bool on) { m_isMetric = on; }
    uint32_t SatinLineDensity() const { return m_density; }
    void SetSatinLineDensity(uint32_t v) { QorPlatform::Foundation::SetObserved(*this, "satinLineDensity", m_density, v); }
    bool SatinLineUnderlay() const { return m_underlay; }
    void SetSatinLineUnderlay(bool on) { QorPlatform::Foundation::SetObserved(*this, "satinLineUnderlay", m_underlay, on); }
    double FloatSatinLineWidth() const { return m_width; }
    void SetFloatSatinLineWidth(double v) { QorPlatform::Foundation::SetObserved(*this, "floatSatinLineWidth", m_width, v); }
    double FloatRunningStitchLength() const { return m_running; }
    void SetFloatRunningStitchLength(double v)
    {
        QorPlatform::Foundation::SetObserved(*this, "floatRunningStitchLength", m_running, v);
    }
    double FloatDoubleStitchLength() const { return m_double; }
    void SetFloatDoubleStitchLength(double v)
    {
        QorPlatform::Foundation::SetObserved(*this, "floatDoubleStitchLength", m_double, v);
    }
    int64_t AppliqueMethodTag() const { return m_methodTag; }
    void SetAppliqueMethodTag(int64_t v) { QorPlatform::Foundation::SetObserved(*this, "appliqueMethodTag", m_methodTag, v); }

    const std::shared_ptr<AppliqueProperties::CAppliqueProperty>& AppliqueProperty() const { return m_applique; }

    void WindowDidLoad() override;
    // The controller takes first responder so that a field being edited commits first.
    bool AcceptsFirstResponder() const override { return true; }
    void OnOKPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void OnCancelPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    // Kept: nothing else holds the layout's dictionary once it has loaded.
    std::shared_ptr<QorPlatform::Foundation::DictionaryObject> limitsDictionary;
    std::weak_ptr<QorPlatform::AppKit::TextField> satinLineWidthTF, runningStitchLengthTF, doubleStitchLengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> satinLineWidthST, runningStitchLengthST, doubleStitchLengthST;
    std::weak_ptr<QorPlatform::AppKit::TextField> satinLineDensityTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> satinLineDensityST;
    std::weak_ptr<QorPlatform::AppKit::Button> satinLineUnderlayCB, ctrlHelpBtn;
    std::weak_ptr<QorPlatform::AppKit::Matrix> appliqueMethodMatrix;

private:
    void EndWith(long code);
    float Limit(const std::string& key) const;
    std::shared_ptr<AppliqueProperties::CAppliqueProperty> m_applique;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorLengthsShown m_lengths;
    bool m_isMetric = true, m_underlay = true;
    uint32_t m_density = 4;
    double m_width = 0, m_running = 0, m_double = 0;
    int64_t m_methodTag = 0;
};

// The layouts of the appliqué properties sheet, registered with the library once.
void RegisterAppliquePropertiesLayouts();
