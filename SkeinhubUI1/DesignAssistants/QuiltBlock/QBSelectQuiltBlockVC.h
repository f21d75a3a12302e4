#pragma once
// The second page of the quilt block assistant: the block shape, the sub-type that says
// which sides are measured, lengths A and B within their limits, the rotation and the
// cut line options, with the labelled preview of the block. The last page for style 5.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class ImageView;
class PopUpButton;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit
class QBCutLineOptions;

class __attribute__((visibility("default"))) QBSelectQuiltBlockVC : public QorAssistantPage {
    QOR_OBJECT(QBSelectQuiltBlockVC, QorAssistantPage)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QBSelectQuiltBlockVC>& c);
    QBSelectQuiltBlockVC();
    explicit QBSelectQuiltBlockVC(std::shared_ptr<QBModel> model);

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "QuiltBlockAssistant_SelectQuiltBlock"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void uninitializePage() override;
    void activatePage() override;
    void deactivatePage() override;
    bool nextPagePressed() override;
    bool isLastPage() const override;
    bool finishAssistantPressed() override;

    void onShapeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onSubTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>&) {}
    void onAngle45Pressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onAngleChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onCutLineOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void cutLineOptionsDidEnd(const std::shared_ptr<QBCutLineOptions>& dialog, long returnCode);

    // The picture resource of a block shape; empty outside 1 ... 9.
    static std::string ShapePictureName(unsigned type);
    // The next multiple of 45 degrees after the angle.
    static int64_t NextAngle45(int64_t angle) { return angle / 45 * 45 + 45; }

    const std::shared_ptr<QBModel>& model() const { return m_model; }
    // The dialog while it is shown as a sheet.
    const std::shared_ptr<QBCutLineOptions>& cutLineOptions() const { return m_cutLineOptions; }

    std::weak_ptr<QorPlatform::AppKit::PopUpButton> ctrlSubTypes;
    std::weak_ptr<QorPlatform::AppKit::TextField> ctrlSizeATF, ctrlSizeBTF, ctrlAngleTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> ctrlSizeAST, ctrlSizeBST;
    std::weak_ptr<QorPlatform::AppKit::ImageView> ctrlPreview;
    // The picture of the chosen block shape beside the list.
    std::weak_ptr<QorPlatform::AppKit::ImageView> ctrlShapePicture;

private:
    void ShowPreview();
    void UpdateDoneButton();

    std::shared_ptr<QBModel> m_model;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    std::shared_ptr<QBCutLineOptions> m_cutLineOptions;
    QorPlatform::Foundation::ObservationToken m_previewObservation;
    QorPlatform::Foundation::ObservationToken m_failedObservation;
};

void RegisterQBSelectQuiltBlockVCLayout();
