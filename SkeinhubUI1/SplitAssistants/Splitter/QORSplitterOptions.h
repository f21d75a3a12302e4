/*
 * Holds the split settings as plain fields: the inline setters fill them, the action handlers
 * stand for the user's edits, and the getters hand the values back. The inline setters store what
 * they are given without checking it or refreshing a control, so the owner should pass valid
 * values and set them before the controls are filled. Beside the working hoop counts, overlap and
 * compensation there is a second set under m_orig names, which starts out equal to them.
 */
#pragma once
// The splitter's options sheet: the hoop and its orientation, hoops across and down, the
// overlap, and the alignment, compensation and connection options of the split; the
// hoop's name and size, the total area, a best fit, and a warning before changed
// settings reset edited cut lines. It ends with 1 when the assistant should read it back.
#include "Platform/AppKit/Controllers.h"
#include "Platform/Graphics/GeometryTypes.h"

#include <cstdint>
#include <memory>
#include <string>

// Forward declarations are enough here because the class holds these types through shared_ptr.
// Code that creates one or calls into it must include the full header.
class QORHoopIdentifier;
class HoopPicker;
class QorMeasurementEditUnbinder;

namespace QorPlatform::AppKit {
class Alert;
class Button;
class Stepper;
class TabView;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Hoops {
class IDatabase;
}

// Default visibility keeps the class exported from its module even when the build hides symbols.
class __attribute__((visibility("default"))) QORSplitterOptions : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QORSplitterOptions, QorPlatform::AppKit::WindowController)
public:
    using Object = QorPlatform::Foundation::Object;
    using SizeF = QorPlatform::Graphics::SizeF;
    static constexpr const char* kLayoutName = "QORSplitterOptions";
    static constexpr const char* kHelpIdentifier = "SplitterOptionsHelp";
    static constexpr const char* kSwitchQuestion =
        "Switching your hoop orientation will fit better for your embroidery. Do you want to switch?";
    static constexpr const char* kResetQuestion = "You have changed some settings. Your splits will be reset";
    static constexpr double kMaxOverlapStepper = 100;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORSplitterOptions>& c);
    QORSplitterOptions();
    ~QORSplitterOptions() override;

    void setMetric(bool metric) { m_metric = metric; }
    // Borrowed pointer that the sheet does not own: the database has to outlive the sheet's use of
    // it. It is null until this is called.
    void setHoopDb(const QorSoftware::Hoops::IDatabase* db) { m_hoopDb = db; }
    void setHoop(std::shared_ptr<QORHoopIdentifier> hoop);
    // Taken by value and moved in, so the sheet shares ownership and the caller's own pointer is
    // left as it was.
    void setTurnableHoop(std::shared_ptr<QORHoopIdentifier> hoop) { m_turnableHoop = std::move(hoop); }
    void setDesignSize(SizeF millimetres) { m_designSize = millimetres; }
    // The count is unsigned and stored as it comes. Zero is accepted here, and a negative int
    // passed by mistake would wrap round to a huge number.
    void setAcross(uint64_t across) { m_across = across; }
    void setDown(uint64_t down) { m_down = down; }
    void setOverlap(float overlap);
    void setStitchAlignment(int v) { m_stitchAlignment = v; }
    void setCompensation(int v) { m_compensation = v; }
    // Writes m_connection, the same field that connection() reads back. Like the alignment and the
    // compensation it is a bare int with no range check.
    void setDivivirion(int v) { m_connection = v; }
    void setHasChangedPoints(bool on) { m_hasChangedPoints = on; }

    // Hands out a reference to the member, so a later change of hoop shows through it. Copy the
    // pointer to hold on to the present hoop; it is empty until one is set.
    const std::shared_ptr<QORHoopIdentifier>& getCurrentHoop() const { return m_hoop; }
    uint64_t across() const { return m_across; }
    uint64_t down() const { return m_down; }
    float overlap() const { return m_overlap; }
    int stitchAlignment() const { return m_stitchAlignment; }
    int compensation() const { return m_compensation; }
    int connection() const { return m_connection; }
    bool portrait() const { return m_portrait; }

    void OKAction(const std::shared_ptr<Object>& sender);
    void cancelAction(const std::shared_ptr<Object>& sender);
    // Dismissing the sheet takes the same path as cancelling it, so a change to cancelAction
    // covers both.
    void dismissAction(const std::shared_ptr<Object>& sender) { cancelAction(sender); }
    void helpAction(const std::shared_ptr<Object>& sender);
    void changeHoopAction(const std::shared_ptr<Object>& sender);
    void hoopPickerDidEnd(long code);
    void portraitAction(const std::shared_ptr<Object>& sender);
    void landscapeAction(const std::shared_ptr<Object>& sender);
    void alignRadioAction(const std::shared_ptr<Object>& sender);
    void compensationRadioAction(const std::shared_ptr<Object>& sender);
    void connectionRadioAction(const std::shared_ptr<Object>& sender);
    // Ignores the sender, asks for both the apply and the orientation step, and drops the bool
    // that autoSelect returns.
    void autoSelectAction(const std::shared_ptr<Object>&) { autoSelect(true, true); }
    void clickerAction(const std::shared_ptr<Object>& sender);
    void controlTextDidChange(const std::shared_ptr<Object>& field);

    void setupControls();
    void setupHoops();
    void setupRadios();
    void setHoopOrientation();
    void setHoopDescription();
    void calcMaxOverlap();
    // The overlap field and stepper bound to "overlap" in the sheet's unit.
    void initMeasurementEditHelper();
    void removeBindings();
    bool overlapIsBound() const { return m_overlapBound; }
    void calculateTotalArea();
    void setHoopPortrait(bool portrait);
    bool autoSelect(bool apply, bool doOrientation);
    const std::shared_ptr<HoopPicker>& hoopPicker() const { return m_hoopPicker; }

    void WindowDidLoad() override;

    // Outlets.
    std::shared_ptr<QorPlatform::AppKit::Button> m_OKButton, m_cancelButton, m_helpButton, m_portraitButton,
        m_landscapeButton, m_changeHoopButton, m_bestFitButton, m_AlignmentNoneRadioButton, m_AlignmentCornerRadioButton,
        m_AlignmentBasteRadioButton, m_CompensationNoneRadioButton, m_CompensationLowRadioButton,
        m_CompensationHighRadioButton, m_DivivirionTrimRadioButton, m_DivivirionRunningStitchRadioButton;
    std::shared_ptr<QorPlatform::AppKit::TextField> m_hoopNameTextBox, m_hoopSizeTextBox, m_totalAreaTextBox,
        m_acrossTextBox, m_downTextBox, m_overlapTextBox;
    std::shared_ptr<QorPlatform::AppKit::Stepper> m_acrossClicker, m_downClicker, m_overlapClicker;
    std::shared_ptr<QorPlatform::AppKit::TabView> m_tabView;

private:
    void endWith(long code);
    std::string areaText(double width, double height) const;
    void showOverlap();

    // With no setter called the sheet stands at metric units, portrait, one hoop across and one
    // down, and an overlap of 20.
    bool m_metric = true;
    bool m_portrait = true;
    bool m_hasChangedPoints = false;
    SizeF m_designSize{};
    // Both hoops start empty and are shared with whoever supplied them, so test for null before
    // reading one.
    std::shared_ptr<QORHoopIdentifier> m_hoop, m_turnableHoop;
    std::shared_ptr<HoopPicker> m_hoopPicker;
    // These defaults match the working ones below: 1 by 1, overlap 20, compensation 1. Change them
    // in pairs, or the two sets differ before anything was edited. Alignment and connection have
    // no such second value.
    uint64_t m_origNumAcross = 1, m_origNumDown = 1;
    float m_origOverlap = 20;
    SizeF m_origHoopSize{};
    int m_origCompensation = 1;
    uint64_t m_across = 1, m_down = 1;
    float m_overlap = 20;
    int m_stitchAlignment = 1, m_compensation = 1, m_connection = 0;
    const QorSoftware::Hoops::IDatabase* m_hoopDb = nullptr;
    std::shared_ptr<QorPlatform::AppKit::Alert> m_alert;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    bool m_overlapBound = false;
};

void RegisterSplitterOptionsLayout();
