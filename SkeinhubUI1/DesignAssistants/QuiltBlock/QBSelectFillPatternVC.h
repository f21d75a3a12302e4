#pragma once
// The last quilt block page for styles 1 to 4: the fill pattern, chosen by family and
// variant, its properties edited in the object property sheet, and a realistic preview
// of the whole block with its counts and size. Done ends the assistant with code 1; a
// block that cannot be generated keeps Done disabled.
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"
#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"

#include <memory>
#include <string>

class __attribute__((visibility("default"))) QBSelectFillPatternVC : public QorAssistantPage,
                                                                     public QorCanObjectEditControllerDelegate {
    QOR_OBJECT(QBSelectFillPatternVC, QorAssistantPage)
public:
    // The families of the fill types, in the order of the family controls.
    enum Family : int { kNoFamily = 0, kStipple, kParallel, kCrosshatch, kMotif, kEcho, kContour, kShape };
    static constexpr int kFirstFillType = 1, kLastFillType = 14;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QBSelectFillPatternVC>& c);
    QBSelectFillPatternVC();
    explicit QBSelectFillPatternVC(std::shared_ptr<QBModel> model);

    // The family of a fill type; kNoFamily outside 1 ... 14.
    static Family FamilyOfFillType(int fillType);
    // The fill type a family control starts with.
    static int FirstFillTypeOfFamily(int family);

    std::string title() const override;
    std::optional<std::string> helpID() const override { return "QuiltBlockAssistant_SelectFillPattern"; }
    void initializePage(const std::shared_ptr<QorPlatform::Foundation::Object>& assistant) override;
    void activatePage() override;
    void deactivatePage() override;
    bool previousPagePressed() override;
    bool finishAssistantPressed() override;

    void refreshPreview();
    void onFillTypeChanged(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void onFillOptionsPressed(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController& controller,
                                                const std::string& identifier) override;

    // The family control's value: setting it picks the family's first fill type.
    int fillFamily() const { return m_fillFamily; }
    void setFillFamily(int family);

    bool isStippleSelected() const { return m_familyFlags[kStipple]; }
    bool isParallelSelected() const { return m_familyFlags[kParallel]; }
    bool isCrosshatchSelected() const { return m_familyFlags[kCrosshatch]; }
    bool isMotifSelected() const { return m_familyFlags[kMotif]; }
    bool isEchoSelected() const { return m_familyFlags[kEcho]; }
    bool isContourSelected() const { return m_familyFlags[kContour]; }
    bool isShapeSelected() const { return m_familyFlags[kShape]; }

    const std::shared_ptr<QBModel>& model() const { return m_model; }
    // The property sheet while it is shown.
    const std::shared_ptr<QorCanObjectEditController>& fillOptionsController() const { return m_coeController; }

    std::weak_ptr<QorViewPhoto> ctrlPreview;

private:
    void SetFamilyFlags(Family family);
    void UpdateDoneButton();

    std::shared_ptr<QBModel> m_model;
    std::shared_ptr<QorCanObjectEditController> m_coeController;
    bool m_familyFlags[kShape + 1] = {};
    int m_fillFamily = kNoFamily;
    QorPlatform::Foundation::ObservationToken m_previewObservation, m_failedObservation;
};

void RegisterQBSelectFillPatternVCLayout();
