#pragma once
// The small sheet of the colour-tile options page in which the stitch density of the
// tiles is set. It only holds the value; the page fills it in and reads it back when the
// sheet ends with OK.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>

class __attribute__((visibility("default"))) PSADensityWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(PSADensityWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "PSADensityWC";
    static constexpr const char* kHelpIdentifier = "ZizidUzavevAssistant_ColorTileStitchDensity";
    static constexpr uint64_t kDefaultDensity = 2;
    // What a cleared field gives.
    static constexpr uint64_t kClearedDensity = 1;
    // The levels the field takes.
    static constexpr uint64_t kMinDensity = 1, kMaxDensity = 10;
    static constexpr long kOK = 1, kCancel = 0;

    static void Describe(QorPlatform::Foundation::ClassBuilder<PSADensityWC>& c);
    PSADensityWC();

    uint64_t density() const { return m_density; }
    void setDensity(uint64_t density);

    // Ends the sheet on its parent window with the code.
    void closeWithCode(long code);
    void onOKPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onCancelPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onHelpPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // "density" cleared: 1, set after the current event; other keys are ignored.
    void SetNilValueForKey(const std::string& key) override;

private:
    uint64_t m_density = kDefaultDensity;
};
