#pragma once
// The PES and JEF pages: the Brother / Baby Lock or Janome / Daltro hoop the file names,
// decided from the dialog's hoop, the last good hoop remembered in the shared store, or
// the user's choice in the hoop picker; and their part of the export settings.
#include "SkeinhubUI1/Export/ExportEmbroidery2/ExportEmbroidery2.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/HoopPickerHelper.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/JefHoopLogic.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/PesHoopLogic.h"

namespace QorPlatform::AppKit {
class PopUpButton;
}

inline constexpr const char* kQorEE2PesLastGoodHoop_Version = "QorEE2PesLastGoodHoop_Version";
inline constexpr const char* kQorEE2PesLastGoodHoop_HoopID = "QorEE2PesLastGoodHoop_HoopID";
inline constexpr const char* kQorEE2PesLastGoodHoop_MachineID = "QorEE2PesLastGoodHoop_MachineID";
inline constexpr const char* kQorEE2PesLastGoodHoop_UserHoopWidth = "QorEE2PesLastGoodHoop_UserHoopWidth";
inline constexpr const char* kQorEE2PesLastGoodHoop_UserHoopHeight = "QorEE2PesLastGoodHoop_UserHoopHeight";
inline constexpr const char* kQorEE2PesLastGoodHoop_IsUserHoop = "QorEE2PesLastGoodHoop_IsUserHoop";
inline constexpr const char* kQorEE2JefLastHoopId = "QorEE2JefLastHoopId";
inline constexpr const char* kQorEE2JefLastMachineId = "QorEE2JefLastMachineId";
inline constexpr const char* kQorEE2JefLastHoopWasNatural = "QorEE2JefLastHoopWasNatural";
inline constexpr const char* kQorEE2JefLastHoopWasAutomatic = "QorEE2JefLastHoopWasAutomatic";

// What the hoop picker returns on OK.
struct HoopPickerChoice {
    bool enterHoopSize = false, automatic = false;
    float hoopWidth = 100, hoopHeight = 100; // millimetres
    std::string chosenMachineId, chosenHoopId;
};
class ExportHoopPickerWC;
HoopPickerChoice ChoiceOf(const ExportHoopPickerWC& picker);

class QorExpEmb2_PES : public ExportEmbViewsBase {
    QOR_OBJECT(QorExpEmb2_PES, ExportEmbViewsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorExpEmb2_PES>& c);
    QorExpEmb2_PES() : ExportEmbViewsBase(kQorExpEmb2PESLayout) {}
    bool IsSimpleFormatPage() const override { return false; }
    void ViewDidLoad() override;
    void ViewDidDisappear() override;
    void activateView() override;
    void setupImagePreview() override;
    void flipDesignForFeltingDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;
    void pesVersionDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Opens the hoop picker as a sheet on the page's window.
    void changeHoop(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    void setupLastValues();
    void setupEE2Stgs();
    void applyDeterminePesHoopResult();
    void updateLastGoodHoop();
    void setupBrotherHoopNameMachineCategory();
    // The picker's answer on OK, with the design box taken as it opened.
    void applyHoopPickerChoice(const HoopPickerChoice& choice, const QorSoftware::CommonTypes::RectI& designRect);

    const QorSoftware::ExportEmbroideryOSX::BrotherLastGoodHoop& lastGoodHoop() const { return m_last; }
    const QorSoftware::ExportEmbroideryOSX::DeterminePesHoopResult& pesHoopResult() const { return m_result; }
    const std::vector<int64_t>& brotherPesVersions() const { return m_versions; }
    const std::string& brotherHoopName() const { return m_hoopName; }
    const std::string& brotherHoopMachineCategory() const { return m_machineName; }

private:
    std::shared_ptr<const ExportHoopPickerWCHelper> helper();
    // The version list shows the offered versions with the chosen one selected.
    void refreshVersionPopup();

    std::weak_ptr<QorPlatform::AppKit::PopUpButton> m_versionPopup;
    QorSoftware::ExportEmbroideryOSX::BrotherLastGoodHoop m_last;
    QorSoftware::ExportEmbroideryOSX::DeterminePesHoopResult m_result;
    std::vector<int64_t> m_versions{11, 10, 9, 6, 4, 2};
    std::string m_hoopName = "<<BrotherHoopName>>", m_machineName = "<<BrotherHoopMachineCategory>>";
};

class QorExpEmb2_JEF : public ExportEmbViewsBase {
    QOR_OBJECT(QorExpEmb2_JEF, ExportEmbViewsBase)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorExpEmb2_JEF>& c);
    QorExpEmb2_JEF() : ExportEmbViewsBase(kQorExpEmb2JEFLayout) {}
    bool IsSimpleFormatPage() const override { return false; }
    void ViewDidLoad() override;
    void ViewDidDisappear() override;
    void activateView() override;
    void setupImagePreview() override;
    void flipDesignForFeltingDidChange(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;
    void changeHoop(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    void setupLastValues();
    void setupEE2Stgs();
    void applyChangeHoopAtStartupWithHoop(const QorSoftware::ExportEmbroideryOSX::JefHoopInformation& info);
    void applyChangeHoopWithHoopPicker(const HoopPickerChoice& choice);
    void setupJefHoopNameMachineCategory();
    void bumpSplittingOptionsAvailability();

    std::string lastJefHoopId = "JanomeMB4_240x200_M1";
    std::string lastJefMachineId = "janomeMB4";
    bool lastJefHoopWasNatural = true;
    bool lastJefHoopWasAutomatic = false;
    const std::string& janomeHoopName() const { return m_hoopName; }
    const std::string& janomeHoopMachineCategory() const { return m_machineName; }

private:
    void apply(const QorSoftware::ExportEmbroideryOSX::JefHoopInformation& info, bool natural);
    std::shared_ptr<const ExportHoopPickerWCHelper> helper();

    std::string m_hoopName = "<<JanomeHoopName>>", m_machineName = "<<JanomeHoopMachineCategory>>";
};

namespace QorSoftware::ExportEmbroideryOSX {
void PrepareSettingsForFormat_PES(const ExportEmbroidery2Settings& options, Export::Settings& settings);
void SetupPESHoopInformation(const ExportEmbroidery2Settings& options, Export::Settings::Hoop& hoop);
void PrepareSettingsForFormat_JEF(const ExportEmbroidery2Settings& options, Export::Settings& settings);
void SetupJEFHoopInformation(const ExportEmbroidery2Settings& options, Export::Settings::Hoop& hoop);
// The catalogue's janomeMachineType text as the JEF machine type; 10 for others.
int32_t JanomeMachineTypeFromText(const std::string& text);
// The PES and JEF pages and their hoop preparation into the dialog's tables.
void RegisterBrandFormatPages();
} // namespace QorSoftware::ExportEmbroideryOSX
