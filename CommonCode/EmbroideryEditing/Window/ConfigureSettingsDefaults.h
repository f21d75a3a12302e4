#pragma once
// The editing preferences kept in the user's defaults: the suite-wide settings of the
// preferences program and the application's own keys.
#include "EmbroideryEditing/ConfigureSettings.h"
#include "Platform/Foundation/UserDefaults.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// The suite's defaults domain, written by the preferences program.
inline constexpr const char* kSuiteDefaultsDomain = "com.skeinhub.dirozarida1.configure";

// The shortest stitch (0.1 mm) the export optimizer is asked to keep.
inline constexpr int32_t kMinimumOptimizerStitchLength = 6;

namespace ConfigureKeys {
inline constexpr const char* kMillimeters = "QorMillimeters";
inline constexpr const char* kThreadManufacturerForImport = "QorThreadManufacturerForImport";
inline constexpr const char* kRemoveOverlap = "QorRemoveOverlap";
inline constexpr const char* kResizeNotRescale = "resizeNotRescale";
inline constexpr const char* kPieceMarginSize = "pieceMarginSize";
inline constexpr const char* kOverridePieceMargin = "overridePieceMargin";
inline constexpr const char* kOverrideMatchPlacementLine = "overrideMatchPlacementLine";
} // namespace ConfigureKeys

// Reads the application's defaults, then the suite's, then the built-in defaults; a
// value of the wrong kind reads as the default. Setters write the application's own
// domain (which then wins over the suite's) and notify before; every change of a key,
// also one made straight through the defaults object, notifies after. Selection mode
// and last individual mode stay in the object.
class ConfigureSettingsDefaults final : public ConfigureSettings {
public:
    // defaults: the application's; the suite domain is added to it here.
    explicit ConfigureSettingsDefaults(std::shared_ptr<QorPlatform::Foundation::UserDefaults> defaults);

    void LoadExportProcessingSettings(Export::ProcessingSettings& settings) override;

    bool isMetric() override;
    void setIsMetric(bool value) override;
    bool resizeNotRescale() override;
    void setResizeNotRescale(bool value) override;
    int32_t importThread() override;
    void setImportThread(int32_t value) override;
    bool removeOverlap() override;
    void setRemoveOverlap(bool value) override;
    int32_t appliquePieceMarginSize() override;
    void setAppliquePieceMarginSize(int32_t value) override;
    bool appliqueOverridePieceMargin() override;
    void setAppliqueOverridePieceMargin(bool value) override;
    bool appliqueOverrideMatchPlacementLine() override;
    void setAppliqueOverrideMatchPlacementLine(bool value) override;

    QorPlatform::Foundation::UserDefaults& Defaults() { return *m_defaults; }

private:
    bool Bool(const char* key, bool fallback) const;
    int32_t Integer(const char* key, int32_t fallback) const;
    void Write(const char* key, const QorPlatform::Foundation::Value& value);

    std::shared_ptr<QorPlatform::Foundation::UserDefaults> m_defaults;
    std::vector<std::shared_ptr<void>> m_observations;
};

// Makes the preferences over the application's defaults domain and installs them.
std::shared_ptr<ConfigureSettingsDefaults> InstallConfigureSettings(const std::string& applicationDomain);

} // namespace QorSoftware::EmbroideryEditing
