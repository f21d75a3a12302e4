#pragma once
// The lettering sheet: every property of one lettering element in one place. The caller
// sets options, shows the sheet and applies options after OK; the sheet edits only its
// copy. Fonts installed or removed meanwhile are followed.
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QorFontButton;
namespace QorPlatform::AppKit {
class Button;
class PopUpButton;
class SegmentedControl;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

// The font a lettering gets when its own is not installed.
inline constexpr const char* kDefaultLetteringFontUUID = "87fcf88a16e94902945462743526bc26";

// One entry of the envelope chooser; an entry without an envelope keeps the lettering's.
class LetterEnvelopeType : public QorPlatform::Foundation::Object {
    QOR_OBJECT(LetterEnvelopeType, QorPlatform::Foundation::Object)
public:
    LetterEnvelopeType(std::string label, std::optional<LetterLib::EnvelopeValue> envelope, bool stepEnabled);
    std::string label() const;
    void setLabel(std::string label);
    std::optional<LetterLib::EnvelopeValue> envVal() const;
    void setEnvVal(std::optional<LetterLib::EnvelopeValue> envelope);
    bool isStepEnabled = false;
    std::string description() const { return label(); }

private:
    mutable std::mutex m_lock;
    std::string m_label;
    std::optional<LetterLib::EnvelopeValue> m_envVal;
};

class LetterPropertiesController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(LetterPropertiesController, QorPlatform::AppKit::WindowController)
public:
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;
    static constexpr const char* kLayoutName = "LetterProperties";
    static constexpr float kLeastLineSpacing = 1, kMostLineSpacing = 5;
    static constexpr float kLeastLetterSize = 3, kMostLetterSize = 200;
    // Below kLeastScale a height or width goes back as 100; the field takes up to kMostScale.
    static constexpr int32_t kLeastScale = 25, kMostScale = 400, kMostGap = 100, kMostRotation = 359;
    static void Describe(QorPlatform::Foundation::ClassBuilder<LetterPropertiesController>& c);
    LetterPropertiesController();
    ~LetterPropertiesController() override;
    bool AcceptsFirstResponder() const override { return true; }

    EmbroideryEditing::LetteringProperties options() const;
    void setOptions(const EmbroideryEditing::LetteringProperties& options);
    const std::vector<std::shared_ptr<LetterEnvelopeType>>& trackerSelectorData() const { return m_trackers; }
    const std::shared_ptr<LetterEnvelopeType>& selectedTracker() const { return m_selectedTracker; }
    void setSelectedTracker(const std::shared_ptr<LetterEnvelopeType>& entry);

    int32_t lettersSize() const { return m_lettersSize; }
    void setLettersSize(int32_t millimetres);
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing);
    int32_t heightPercent() const { return m_height; }
    void setHeightPercent(int32_t v);
    int32_t widthPercent() const { return m_width; }
    void setWidthPercent(int32_t v);
    int32_t letterGap() const { return m_gap; }
    void setLetterGap(int32_t v);
    int64_t connectionType() const { return m_connection; }
    void setConnectionType(int64_t v);
    bool colorSort() const { return m_colorSort; }
    void setColorSort(bool on);
    bool reverse() const { return m_reverse; }
    void setReverse(bool on);
    bool step() const { return m_step; }
    void setStep(bool on);
    bool stepEnabled() const { return m_stepEnabled; }
    void setStepEnabled(bool on);
    uint64_t rotation() const { return m_rotation; }
    void setRotation(uint64_t degrees);

    void AwakeFromLayout() override;
    void WindowDidLoad() override;
    void LetterPropertiesOk(const Sender& sender);
    void LetterPropertiesCancel(const Sender& sender);
    void handleEmbroideryFontsChanged(const Sender& sender);
    // The envelope pop-up's and the connection pop-up's actions.
    void envelopeChosen(const Sender& sender);
    void connectionChosen(const Sender& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> letters, letterSizeTF, height, width, gap, lineSpacingTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> letterSizeST, heightStepper, widthStepper, gapStepper, lineSpacingST;
    std::weak_ptr<QorPlatform::AppKit::SegmentedControl> alignment;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> connectionPopUp;
    std::weak_ptr<QorFontButton> ctrlFontBtn;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> ctrlShapesBtn;
    const std::shared_ptr<QorMeasurementEditUnbinder>& unbinder() const { return m_unbinder; }

private:
    void _setupTrackerSelectorData();
    void StopObserving();

    mutable std::mutex m_optionsLock;
    EmbroideryEditing::LetteringProperties m_options;
    std::vector<std::shared_ptr<LetterEnvelopeType>> m_trackers;
    std::shared_ptr<LetterEnvelopeType> m_selectedTracker;
    int32_t m_lettersSize = 0;
    float m_lineSpacing = 1;
    int32_t m_height = 100, m_width = 100, m_gap = 0;
    int64_t m_connection = 0;
    bool m_colorSort = false, m_reverse = false, m_step = false, m_stepEnabled = false;
    uint64_t m_rotation = 0;
    QorLengthsShown m_lengths;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorPlatform::Foundation::DistributedObserverId m_fontsObserver = 0;
};

} // namespace QorSoftware::Studio
