#pragma once
// The sheet in which the user chooses what an appliqué piece is made of: a quick colour
// with a texture, a fabric of the library with its angle, a picture, or a cut-out, with
// a live preview, the last ten choices as swatches (kept in the user defaults), the
// piece-margin controls when the caller wants them, and the printing of a fabric sheet.
// OK (code 1) keeps the choice as the newest swatch; Cancel (code 0) changes nothing.
#include "Platform/AppKit/Controllers.h"
#include "Qh4/Emb/AppliqueData.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliquePictureSheets.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class ImageView;
class Matrix;
class PopUpButton;
class Stepper;
class TextField;
class View;
} // namespace QorPlatform::AppKit

struct AppliqueSelectionWC_PrintParams;
struct PrintStuff;

class AppliqueSelectionWC : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(AppliqueSelectionWC, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "AppliqueSelectionWC";
    static constexpr int kSwatchCount = int(AppliqueSelectionModel::kSwatchCount);
    static constexpr float kMinPieceMarginMm = -10, kMaxPieceMarginMm = 10;
    static constexpr const char* kAddFabricQuestion =
        "This fabric tile cannot be used for other embroideries unless it is included as a My Fabric. "
        "Do you wish to add it?";
    using ApplyCallback = std::function<void(AppliqueSelectionWC&)>;
    using Object = QorPlatform::Foundation::Object;

    static void Describe(QorPlatform::Foundation::ClassBuilder<AppliqueSelectionWC>& c);
    // The defaults key of swatch n (1 to 10).
    static std::string SwatchKey(int n);

    // A new appliqué.
    AppliqueSelectionWC();
    explicit AppliqueSelectionWC(const QorSoftware::Qh4::AppliqueData& data);
    ~AppliqueSelectionWC() override;

    const std::shared_ptr<AppliqueSelectionModel>& Model() const { return m_model; }
    // The choice; an all-zero record without a model.
    QorSoftware::Qh4::AppliqueData GetAppliqueData() const;
    // Swatch n (1 to 10), newest first; null for an empty place.
    std::shared_ptr<AppliqueSelectionModel> Swatch(int n) const;

    bool OkEnabled() const { return m_okEnabled; }
    void SetOkEnabled(bool on) { QorPlatform::Foundation::SetObserved(*this, "okEnabled", m_okEnabled, on); }
    bool ApplyEnabled() const { return m_applyEnabled; }
    void SetApplyEnabled(bool on) { QorPlatform::Foundation::SetObserved(*this, "applyEnabled", m_applyEnabled, on); }
    ApplyCallback GetApplyCallback() const;
    void SetApplyCallback(ApplyCallback callback);
    // YES unless set before the window loads.
    bool HasAppliquePieceMarginControls() const { return m_hasMarginControls != 0; }
    void SetHasAppliquePieceMarginControls(bool on);
    double AppliquePieceMargin() const { return m_margin; }
    void SetAppliquePieceMargin(double mm) { QorPlatform::Foundation::SetObserved(*this, "appliquePieceMargin", m_margin, mm); }
    bool AppliquePieceMarginPlacementLine() const { return m_placementLine; }
    void SetAppliquePieceMarginPlacementLine(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "appliquePieceMarginPlacementLine", m_placementLine, on);
    }
    bool HasAppliqueMatchPlacementLineControl() const { return m_hasMatchControl; }
    void SetHasAppliqueMatchPlacementLineControl(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "hasAppliqueMatchPlacementLineControl", m_hasMatchControl, on);
    }
    bool AppliqueTypeFabricIsDisabled() const { return m_fabricDisabled; }
    void SetAppliqueTypeFabricIsDisabled(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "appliqueTypeFabricIsDisabled", m_fabricDisabled, on);
    }
    bool AppliqueTypePictureIsDisabled() const { return m_pictureDisabled; }
    void SetAppliqueTypePictureIsDisabled(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "appliqueTypePictureIsDisabled", m_pictureDisabled, on);
    }
    bool PrintSheetFlipPicture() const { return m_flip; }
    void SetPrintSheetFlipPicture(bool on) { QorPlatform::Foundation::SetObserved(*this, "printSheetFlipPicture", m_flip, on); }

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    void WindowDidBecomeKey(const std::shared_ptr<Object>& notification);
    void WindowDidResize(const std::shared_ptr<Object>& notification);
    void AskToAddFabricIfMissingOnce();

    void PressOK(const std::shared_ptr<Object>& sender);
    void PressCancel(const std::shared_ptr<Object>& sender);
    void PressApply(const std::shared_ptr<Object>& sender);
    void SwatchPressed(const std::shared_ptr<Object>& sender);
    void PressSelectPicture(const std::shared_ptr<Object>& sender);
    void PressLoadFabric(const std::shared_ptr<Object>& sender);
    void PressNewFabric(const std::shared_ptr<Object>& sender);
    // Prints the material tiled at its real size over the page.
    void PrintSheet(const std::shared_ptr<Object>& sender);
    void PrintFabricWithParams(const AppliqueSelectionWC_PrintParams& params);
    // The print job of the last PrintSheet, kept while the sheet lives.
    const std::shared_ptr<PrintStuff>& PrintJob() const { return m_printStuff; }

    std::weak_ptr<QorPlatform::AppKit::PopUpButton> ctrlQuickTexture;
    std::weak_ptr<QorPlatform::AppKit::ImageView> ctrlPreview;
    std::weak_ptr<QorPlatform::AppKit::TextField> appliquePieceMargin_tf;
    std::weak_ptr<QorPlatform::AppKit::Stepper> appliquePieceMargin_st;
    // The boxes of the swatch buttons and of the piece-margin controls.
    std::weak_ptr<QorPlatform::AppKit::View> swatchesView, pieceMarginView, matchPlacementLineControl;
    std::weak_ptr<QorPlatform::AppKit::Matrix> kindMatrix;

private:
    void PreviewChanged();
    void LoadSwatches();
    void SaveSwatches();
    void ShowSwatch(int n);
    void FillTexturePopUp();
    void EndWith(long code);
    // The window takes first responder so that a field being edited commits; false when it refuses.
    bool CommitEditing();
    void RunPictureSheet(AppliquePictureSheetKind kind);

    std::shared_ptr<AppliqueSelectionModel> m_model;
    std::array<std::shared_ptr<AppliqueSelectionModel>, AppliqueSelectionModel::kSwatchCount> m_swatches;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    mutable std::mutex m_callbackLock;
    ApplyCallback m_applyCallback;
    std::shared_ptr<PrintStuff> m_printStuff;
    int m_hasMarginControls = -1; // not set
    double m_margin = 1.0;
    bool m_okEnabled = false, m_applyEnabled = false, m_placementLine = false, m_hasMatchControl = true;
    bool m_fabricDisabled = false, m_pictureDisabled = false, m_flip = false, m_askedToAddFabric = false;
};

// The sheet's layout, registered with the library once.
void RegisterAppliqueSelectionLayouts();
