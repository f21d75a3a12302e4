#pragma once
// The editor's preferences sheet (grid size, merge overlap, the appliqué piece margin and
// its two overrides) and the design settings text sheet. Both end with 1 on OK or Close
// and 0 on Cancel; their callers take the values back.
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

class ConfigureSettings;

class PreferencesController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(PreferencesController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "PreferencesSheet";
    static constexpr float kLeastGridSize = 2, kMostGridSize = 50;
    static constexpr float kLeastPieceMargin = -10, kMostPieceMargin = 10;
    static void Describe(QorPlatform::Foundation::ClassBuilder<PreferencesController>& c);
    PreferencesController();
    ~PreferencesController() override;
    bool AcceptsFirstResponder() const override { return true; }

    // The caller's steps: the values from the editor's settings before the sheet shows,
    // and back into them after OK. A length the user left as shown keeps its stored value.
    void loadFromSettings(const ConfigureSettings& settings);
    void storeToSettings(ConfigureSettings& settings) const;

    bool isMetric = true;
    int32_t gridSize() const { return m_gridSize; }
    void setGridSize(int32_t millimetres);
    bool removeOverlap() const { return m_removeOverlap; }
    void setRemoveOverlap(bool on);
    float pieceMargin() const { return m_pieceMargin; }
    void setPieceMargin(float millimetres);
    bool overridePieceMargin() const { return m_overridePieceMargin; }
    void setOverridePieceMargin(bool on);
    bool overrideMatchPlacementLine() const { return m_overrideMatchPlacementLine; }
    void setOverrideMatchPlacementLine(bool on);
    // The stored values (0.1 mm) the two lengths go back as.
    int32_t gridSizeTenths() const;
    int32_t pieceMarginTenths() const;

    void WindowDidLoad() override;
    void PreferencesControllerClose(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> gridSizeTF, pieceMarginTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> gridSizeST, pieceMarginST;
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }

private:
    int32_t m_gridSize = 10;
    bool m_removeOverlap = false;
    float m_pieceMargin = 1;
    bool m_overridePieceMargin = false, m_overrideMatchPlacementLine = false;
    QorLengthsShown m_lengths;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

class EditSettingsController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(EditSettingsController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "EditSettingsPanel";
    static void Describe(QorPlatform::Foundation::ClassBuilder<EditSettingsController>& c);
    EditSettingsController();
    bool AcceptsFirstResponder() const override { return true; }

    const std::string& settings() const { return m_settings; }
    void setSettings(std::string text);

    void clickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> settingsTF;

private:
    std::string m_settings;
};

} // namespace QorSoftware::Studio
