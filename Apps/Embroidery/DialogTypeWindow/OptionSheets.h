#pragma once
// Two small sheets over records their tabs keep: the lettering options (line spacing and
// alignment of new lettering) and the frame size of new frames. OK writes the edited
// values back into the tab's record and ends with 1; Cancel ends with 0 and leaves it.
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::AppKit {
class SegmentedControl;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QorMeasurementEditUnbinder;

namespace QorSoftware::Studio {

class FramePanelController;
class LetterPanelController;

class LetterOptionsController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(LetterOptionsController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "LetterOptions";
    static constexpr float kMinLineSpacing = 1, kMaxLineSpacing = 5;
    // mm with one decimal, or inches with three.
    static constexpr int32_t kMillimetreType = 1, kInchType = 3;
    static void Describe(QorPlatform::Foundation::ClassBuilder<LetterOptionsController>& c);
    LetterOptionsController();
    ~LetterOptionsController() override;

    void setLetterPanel(const std::shared_ptr<LetterPanelController>& panel) { m_letterPanel = panel; }
    std::shared_ptr<LetterPanelController> letterPanel() const { return m_letterPanel.lock(); }
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing);
    // The formatter type the field shows the spacing in.
    int32_t fieldType() const { return m_fieldType; }

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    void letterOptionsOk(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void letterOptionsCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> lineSpacingTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> lineSpacingST;
    std::weak_ptr<QorPlatform::AppKit::SegmentedControl> alignment;

private:
    std::weak_ptr<LetterPanelController> m_letterPanel;
    float m_lineSpacing = 1;
    int32_t m_fieldType = kMillimetreType;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

class FramePropertiesController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(FramePropertiesController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "FrameProperties";
    static constexpr int kMinFrameSize = 5, kMaxFrameSize = 500;
    // Whole mm, or inches with two decimals.
    static constexpr int32_t kMillimetreType = 0, kInchType = 2;
    static void Describe(QorPlatform::Foundation::ClassBuilder<FramePropertiesController>& c);
    FramePropertiesController();
    ~FramePropertiesController() override;

    void setFramePanel(const std::shared_ptr<FramePanelController>& panel) { m_framePanel = panel; }
    std::shared_ptr<FramePanelController> framePanel() const { return m_framePanel.lock(); }
    int frameSize() const { return m_frameSize; }
    // Whole millimetres within the bounds; a value past them is held at the bound.
    void setFrameSize(double millimetres);
    int64_t frameWidth = 0, frameHeight = 0;
    int32_t fieldType() const { return m_fieldType; }

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    void FramePropertiesOk(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void FramePropertiesCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    std::weak_ptr<QorPlatform::AppKit::TextField> sizeTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> sizeST;

private:
    std::weak_ptr<FramePanelController> m_framePanel;
    int m_frameSize = 20;
    int32_t m_fieldType = kMillimetreType;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
};

} // namespace QorSoftware::Studio
