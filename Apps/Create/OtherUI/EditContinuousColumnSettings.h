#pragma once
// The column family's sheet: one property view at a time over a placeholder, the type
// chosen with a pop-up (satin column, tapered motifs, Richelieu bars, feathered satin);
// its variant for selected columns, which can turn the column into a satin area; and the
// alignment-stitch and single-stitch sheets over one layout.
#include "Apps/Create/OtherUI/SettingsPanelBase.h"

namespace QorPlatform::AppKit {
class Button;
class PopUpButton;
} // namespace QorPlatform::AppKit

class EditContinuousColumnSettings : public SettingsPanelBase {
    QOR_OBJECT(EditContinuousColumnSettings, SettingsPanelBase)
public:
    static constexpr const char* kLayoutName = "EditContinuousColumnSettings";
    static void Describe(QorPlatform::Foundation::ClassBuilder<EditContinuousColumnSettings>& c);
    EditContinuousColumnSettings() : EditContinuousColumnSettings(kLayoutName) {}
    explicit EditContinuousColumnSettings(std::string nibName);

    void AwakeFromLayout() override;
    virtual void typeChanged(const ObjectPtr& sender);
    void clickOK(const ObjectPtr& sender);
    void clickCancel(const ObjectPtr& sender);
    void clickHelp(const ObjectPtr& sender);
    // The page of the shown type; null for none.
    static const char* HelpIdentifierForType(int32_t type);

    int32_t selectedType() const { return m_selectedType; }
    void setSelectedType(int32_t type) { QorPlatform::Foundation::SetObserved(*this, "selectedType", m_selectedType, type); }
    bool disableTypeChanger() const { return m_disableTypeChanger; }
    void setDisableTypeChanger(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "disableTypeChanger", m_disableTypeChanger, on);
    }
    const std::shared_ptr<QorPlatform::AppKit::View>& currentView() const { return m_currentView; }
    int32_t lastAcceptedType() const { return m_lastType; }

    std::weak_ptr<QorPlatform::AppKit::View> placeholderView;
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> dummyTypePopup;

private:
    int32_t m_selectedType = 29, m_lastType = 0;
    bool m_disableTypeChanger = false;
    std::shared_ptr<QorPlatform::AppKit::View> m_currentView;
};

class EditContinuousColumnProperties : public EditContinuousColumnSettings {
    QOR_OBJECT(EditContinuousColumnProperties, EditContinuousColumnSettings)
public:
    static constexpr const char* kLayoutName = "EditContinuousColumnProperties";
    // The sheet's return code for a conversion into a satin area.
    static constexpr long kConvertToSatinAreaCode = 28673;
    static void Describe(QorPlatform::Foundation::ClassBuilder<EditContinuousColumnProperties>& c);
    EditContinuousColumnProperties() : EditContinuousColumnSettings(kLayoutName) {}

    void typeChanged(const ObjectPtr& sender) override;
    // The first count is the opening's own showing.
    bool userHasChangedType() const { return m_changes > 1; }
    void clickConvertToSatinArea(const ObjectPtr& sender);
    bool RespondsToConvertToSatinArea() const override { return true; }
    void ClickConvertToSatinArea(const ObjectPtr& sender) override { clickConvertToSatinArea(sender); }

private:
    int32_t m_changes = 0;
};

class EditAlignmentSettings : public EditContinuousColumnSettings {
    QOR_OBJECT(EditAlignmentSettings, EditContinuousColumnSettings)
public:
    static constexpr const char* kLayoutName = "EditAlignmentSettings";
    static void Describe(QorPlatform::Foundation::ClassBuilder<EditAlignmentSettings>& c);
    EditAlignmentSettings() : EditContinuousColumnSettings(kLayoutName) { setSelectedType(38); }

    std::weak_ptr<QorPlatform::AppKit::Button> helpButton;
};

class EditSingleStitchSettings : public EditAlignmentSettings {
    QOR_OBJECT(EditSingleStitchSettings, EditAlignmentSettings)
public:
    static constexpr const char* kHelpIdentifier = "EditSingleStitch";
    static void Describe(QorPlatform::Foundation::ClassBuilder<EditSingleStitchSettings>&) {}
    EditSingleStitchSettings() { setSelectedType(1); }
    void WindowDidLoad() override;
};

void RegisterColumnSettingsLayouts();
