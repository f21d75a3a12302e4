#pragma once
// The bead decorations sheet: the installed beads as a list of coloured thumbnails,
// the chosen bead's sizes, colour, spacing, angle and rotation with previews from above
// and in perspective, an Apply that hands the settings to the host while the sheet
// stays open, and the last settings remembered in the user defaults.
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/ObjectViews/Decorations/BeadInfoUI.h"

#include <functional>
#include <memory>
#include <mutex>

namespace QorPlatform::AppKit {
class ArrayController;
class CollectionView;
class ColorWell;
class ImageView;
class PopUpButton;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

class QorMeasurementEditUnbinder;

class QorDecorationsWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QorDecorationsWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "Decorations";
    static constexpr const char* kDefaultsKey = "QorDecorationsWC_BeadInfoUI";
    static constexpr const char* kLanguage = "en";
    // The spacing field's limits (mm).
    // Room for the default 10.5 mm and for a size change's bead size plus 0.5 mm.
    static constexpr float kMinSpacing = 0.0f, kMaxSpacing = 20.0f;
    using ApplyCallback = std::function<void(QorDecorationsWC&)>;
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorDecorationsWC>& c);
    QorDecorationsWC();
    // Writes the settings under kDefaultsKey.
    ~QorDecorationsWC() override;

    const std::shared_ptr<BeadInfoUI>& beadInfoUI() const { return m_beadInfoUI; }
    bool enabledRotation() const { return m_enabledRotation; }
    void setEnabledRotation(bool on);
    bool enabledLineOfDeco() const { return m_enabledLineOfDeco; }
    void setEnabledLineOfDeco(bool on);
    ApplyCallback applyCallback() const;
    void setApplyCallback(ApplyCallback callback);
    bool canApply() const;

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }

    // Items without a "displayOrder" (or with one that is no number) first, then by it.
    static void SortByDisplayOrder(QorSoftware::QorResources::ItemList& items);
    // Fills the list; the index of the bead of the settings' UUID (the last match), else 0.
    int loadDecorations();
    // Previews, UUID and sizes from the first selected bead; nothing without one.
    void updateUI();
    void updateSizePopUp(const QorSoftware::QorResources::IBeadInfo& bead);

    void changedColour(const ObjectPtr& sender);
    // The spacing becomes the bead's size plus 0.5 mm.
    void changedSize(const ObjectPtr& sender);
    // Ends the sheet with 1 once a field being edited has committed.
    void clickedOK(const ObjectPtr& sender);
    void clickedCancel(const ObjectPtr& sender);
    void clickedApply(const ObjectPtr& sender);

    const std::shared_ptr<QorPlatform::AppKit::ArrayController> arrCtrlCollection;
    std::weak_ptr<QorPlatform::AppKit::TextField> spacingTF, angleTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> spacingST, angleST;
    std::weak_ptr<QorPlatform::AppKit::CollectionView> collectionView;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> sizePopUp;
    std::weak_ptr<QorPlatform::AppKit::ColorWell> colourWell;
    std::weak_ptr<QorPlatform::AppKit::ImageView> previewTopDownView, previewPerspectiveView;

private:
    void EndWith(long code);
    void ShowSizes();

    std::shared_ptr<BeadInfoUI> m_beadInfoUI;
    bool m_enabledRotation = true, m_enabledLineOfDeco = true;
    mutable std::mutex m_applyLock;
    ApplyCallback m_apply;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorPlatform::Foundation::ObservationToken m_selection;
};
