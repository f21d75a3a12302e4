#pragma once
// The quilt block page of styles 2 and 3 on which the inner shape is picked from the
// border-shape gallery, sized, turned and placed with the mouse. Continue is disabled
// while the shape overlaps the block; the way back always leads to the size page.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Button;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QBShapeEditorView;
class QORShapePopover;

class __attribute__((visibility("default"))) QBSelectShapeVC : public QorAssistantPage {
    QOR_OBJECT(QBSelectShapeVC, QorAssistantPage)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QBSelectShapeVC>& c);
    QBSelectShapeVC();
    explicit QBSelectShapeVC(std::shared_ptr<QBModel> model);
    ~QBSelectShapeVC() override;

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "QuiltBlockAssistant_SelectShape"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void uninitializePage() override;
    void activatePage() override;
    void deactivatePage() override;
    // The sheet ending mid-drag ends the drag, which never gets its release.
    void closeWillBePressed() override;
    bool previousPagePressed() override;

    void shapeChanged();
    void onShapeBtnPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onAngle45Pressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onAngleChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

    const std::shared_ptr<QBModel>& model() const { return m_model; }
    const std::shared_ptr<QORShapePopover>& popover() const { return m_popover; }

    std::weak_ptr<QorPlatform::AppKit::Button> ctrlShapeBtn;
    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlAngleTF, ctrlWidthTF, ctrlHeightTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlWidthST, ctrlHeightST;
    std::weak_ptr<QBShapeEditorView> ctrlPreview;

private:
    void UpdateContinueButton();

    std::shared_ptr<QBModel> m_model;
    std::shared_ptr<QORShapePopover> m_popover;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorPlatform::Foundation::ObservationToken m_shapeObservation, m_overlapObservation;
};

void RegisterQBSelectShapeVCLayout();
