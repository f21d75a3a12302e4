#pragma once
// The stitch editor's preferences: one window whose General, Resize and Cutwork pages
// are chosen from its tool bar. Every control edits its setting at once, within the
// setting's limits; lengths are stored in millimetres whatever unit is shown.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Toolbar.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Stepper;
class TabView;
class TextField;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}
class QorMeasurementEditUnbinder;

namespace Modify {

class ConfigureSettings;

// A tool bar over pages of a borderless tab view without tabs: each page's identifier
// is a tool-bar item that shows it.
class QORPreferencesController : public QorPlatform::AppKit::WindowController, public QorPlatform::AppKit::ToolbarDelegate {
    QOR_OBJECT(Modify::QORPreferencesController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QORPreferencesController>& c);
    explicit QORPreferencesController(std::string layoutName) : WindowController(std::move(layoutName)) {}

    void AwakeFromLayout() override;
    std::shared_ptr<QorPlatform::AppKit::ToolbarItem> ItemForItemIdentifier(QorPlatform::AppKit::Toolbar&,
                                                                            const std::string& identifier,
                                                                            bool willBeInserted) override;
    std::vector<std::string> AllowedItemIdentifiers(QorPlatform::AppKit::Toolbar&) override { return PageIdentifiers(); }
    std::vector<std::string> DefaultItemIdentifiers(QorPlatform::AppKit::Toolbar&) override { return PageIdentifiers(); }
    std::vector<std::string> SelectableItemIdentifiers(QorPlatform::AppKit::Toolbar&) { return PageIdentifiers(); }
    void clickToolbarButton(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Unknown identifiers leave the page as it is.
    void selectTabWithIdentifier(const std::string& identifier);
    // The tool bar keeps no selection of its own: the controller's is the one shown.
    const std::string& selectedItemIdentifier() const { return m_selectedItem; }
    virtual std::shared_ptr<QorPlatform::Graphics::Image> imageForIdentifier(const std::string& identifier) const;
    // Commits the field being edited; a refused entry keeps the window open.
    bool windowShouldClose();

    std::weak_ptr<QorPlatform::AppKit::Toolbar> toolbar;
    std::weak_ptr<QorPlatform::AppKit::TabView> tabView;

private:
    std::vector<std::string> PageIdentifiers() const;
    std::string m_selectedItem;
};

// The limits of the numeric settings (millimetres for lengths).
class ModifyPreferenceLimits : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::ModifyPreferenceLimits, QorPlatform::Foundation::Object)
public:
    struct Limit {
        const char* key;
        double min, max;
        bool integer;
    };
    static void Describe(QorPlatform::Foundation::ClassBuilder<ModifyPreferenceLimits>& c);
    static const std::vector<Limit>& Limits();
    // Null for a setting without limits.
    static const Limit* Find(const std::string& key);
};

// The settings as the window shows them: a stored value of the wrong kind or outside
// the limits reads as the registered default; a value outside the limits is never
// written.
class PreferenceValues : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::PreferenceValues, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<PreferenceValues>& c);
    static const std::vector<std::string>& Keys();
    QorPlatform::Foundation::Value Shown(const std::string& key) const;
    void Store(const std::string& key, const QorPlatform::Foundation::Value& value);
};

class Preferences : public QORPreferencesController {
    QOR_OBJECT(Modify::Preferences, Modify::QORPreferencesController)
public:
    static constexpr const char* kLayoutName = "Preferences";
    static void Describe(QorPlatform::Foundation::ClassBuilder<Preferences>& c);
    Preferences();
    ~Preferences() override;

    bool isMetric() const { return m_isMetric; }
    void setIsMetric(bool on) { m_isMetric = on; }
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }
    ConfigureSettings& configureSettings() const;
    const std::shared_ptr<PreferenceValues>& values() const { return m_values; }
    bool cutworkLineSettingsAvailable() const;
    void bumpCutworkLineSettingsAvailable(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    std::string significantLength1() const;
    std::string significantLength2() const;
    std::string significantLength3() const;
    void preferencesShowHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    std::shared_ptr<QorPlatform::Graphics::Image> imageForIdentifier(const std::string& identifier) const override;
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::TextField> gridSizeTf, bastingStitchLengthTF, bastingMarginTF, maxFillStitchLengthTF,
        maxSatinStitchLengthBeforeConvTF, singleStitchLengthTF, distanceBetweenSecurePointsTF, stabilizingLineStitchLengthTF,
        distanceFromCutworkLineTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> gridSizeSt, bastingStitchLengthST, bastingMarginST, maxFillStitchLengthST,
        maxSatinStitchLengthBeforeConvST, singleStitchLengthST, distanceBetweenSecurePointsST, stabilizingLineStitchLengthST,
        distanceFromCutworkLineST;

private:
    bool m_isMetric = true;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<PreferenceValues> m_values;
};

} // namespace Modify
