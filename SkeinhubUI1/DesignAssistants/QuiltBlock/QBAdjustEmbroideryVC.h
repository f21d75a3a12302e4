#pragma once
// The quilt block page of style 1 on which the loaded embroidery is placed in the block:
// moved with the mouse, turned, mirrored, and given the gap kept free around its
// outline. Continue is disabled while the grown outline overlaps the block.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QBShapeEditorView;

class __attribute__((visibility("default"))) QBAdjustEmbroideryVC : public QorAssistantPage {
    QOR_OBJECT(QBAdjustEmbroideryVC, QorAssistantPage)
public:
    static constexpr float kMinOutlineMargin = 0, kMaxOutlineMargin = 50;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QBAdjustEmbroideryVC>& c);
    QBAdjustEmbroideryVC();
    explicit QBAdjustEmbroideryVC(std::shared_ptr<QBModel> model);

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "QuiltBlockAssistant_AdjustEmbroidery"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void uninitializePage() override;
    void activatePage() override;
    void deactivatePage() override;
    // The sheet ending mid-drag ends the drag, which never gets its release.
    void closeWillBePressed() override;
    bool nextPagePressed() override;

    void onAngle45Pressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onAngleChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<QBModel>& model() const { return m_model; }

    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlOutlineMarginTF, ctrlAngleTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlOutlineMarginST;
    std::weak_ptr<QBShapeEditorView> ctrlPreview;

private:
    void UpdateContinueButton();

    std::shared_ptr<QBModel> m_model;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorPlatform::Foundation::ObservationToken m_overlapObservation;
};

void RegisterQBAdjustEmbroideryVCLayout();
