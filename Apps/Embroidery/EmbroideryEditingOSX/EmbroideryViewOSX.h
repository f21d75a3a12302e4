#pragma once
// The editor's side of the engine's design view: the sheets of the library the engine
// asks for (bead decorations, the appliqué fabric, express appliqué), the selection
// rectangle's kinds, and the notices to the window controller and the filmstrip.
#include "EmbroideryEditing/Window/EditingView.h"

#include <memory>

class AppliqueSelectionWC;

namespace QorSoftware::Studio {

class EmbroideryDocument;
class EmbroideryWindowsController;

// Piece margins (mm) the express appliqué sheet may hand back.
inline constexpr double kMaxQuickAppliqueMarginMm = 10.0;
// The margin in design units: mm × 10 rounded half away from zero; nothing for a
// margin that is not a number, negative or above kMaxQuickAppliqueMarginMm.
optional<int32_t> QuickAppliqueMarginUnits(double millimetres);

// The appliqué fabric sheet without the piece-margin controls.
class AppliqueFabricSheets final : public EmbroideryEditing::IAppliqueFabricDelegate {
public:
    std::shared_ptr<QorPlatform::AppKit::Window> MakeFabricSheet(const Qh4::AppliqueData* current) override;
    std::shared_ptr<Qh4::AppliqueData> ChosenFabric(QorPlatform::AppKit::Window& sheet) override;

private:
    std::shared_ptr<AppliqueSelectionWC> m_shown;
};

// The bead kinds of a bead line's context menu open the bead sheet of the key window's
// design view. Called once at start.
void InstallDecorationPropertiesSheet();

class CEmbroideryViewOSX : public EmbroideryEditing::CEmbroideryViewWindow,
                           public std::enable_shared_from_this<CEmbroideryViewOSX> {
public:
    CEmbroideryViewOSX(std::weak_ptr<EmbroideryEditing::CEmbroideryDocument> core, std::weak_ptr<EmbroideryDocument> owner);

    std::shared_ptr<EmbroideryDocument> GetEmbroideryDocNS() const { return m_owner.lock(); }

    // Type 0 of the document's selection rectangle selects; 1 and 2 hand the rectangle
    // to the document's portrait and quick design actions by name.
    void SelectWithRectangle(CommonTypes::RectI rectangle) override;
    void OnSelectionChanged() override;
    void OnCurrentToolChanged() override;
    void OnNewBackgroundLoaded() override;
    void OnBackgroundChanged() override;
    std::unique_ptr<EmbroideryEditing::CContextMenuBuilderWindow> MakeContextMenuBuilder() override;
    std::unique_ptr<EmbroideryEditing::CDrawContext>
    MakeDrawContext(std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context) override;
    // The lettering's handles menu, popped up for the view; its entries reach the
    // view's "contextMenuHandlesAction:".
    void showLetteringHandlesMenu(EmbroideryEditing::CLettering& lettering) override;

    // The bead decorations sheet; Apply and OK update the beads from what was applied
    // last, so that each press compares with the one before.
    void UI_EditDecorationProperties(Qh4::RecreationParams::BeadsElement settings, bool allowRotationAndLine,
                                     EmbroideryEditing::UIAnswer<Qh4::RecreationParams::BeadsElement> answer) override;
    // Tells how many pieces were found (or that none were), then asks for the fabric and
    // the piece margin and adds the pieces.
    void UI_CreateQuickApplique(std::vector<std::pair<unsigned long, unsigned long>> pieces,
                                std::vector<CommonTypes::PointI> points, std::vector<int> kinds,
                                std::vector<int> counts,
                                EmbroideryEditing::UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer) override;

    // The fabric sheet made from the piece, with Apply: Apply and OK both put the chosen
    // fabric into the piece and modify it in the design; nothing for an empty piece or
    // design.
    void UI_EditApplique(std::shared_ptr<Qh4::AppliqueData> applique, std::shared_ptr<EmbroideryEditing::CEmbroidery> element,
                         int stitchIndex, EmbroideryEditing::UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer) override;
    // The stitch object's property sheet (the fabric sheet for an appliqué drawing); OK
    // copies the edited properties into the object, regenerates the lettering and
    // records "Modify SuperDesign stitch properties".
    void UI_EditLetteringStitchProperties(EmbroideryEditing::CLettering* lettering,
                                          std::shared_ptr<ShapeListObjects::MyObject> object,
                                          EmbroideryEditing::UIAnswer<std::shared_ptr<ShapeListObjects::MyObject>> answer) override;

    // The yarn and string-of-beads sheets of the Embellish tab, filled from the selection
    // (the property handed in is not read); they record their own steps.
    void UI_EditSelectedYarnLinesProperties(EmbroideryEditing::CDesignElementList::YarnOrPearlProperty property,
                                            EmbroideryEditing::UIAnswer<EmbroideryEditing::CDesignElementList::YarnOrPearlProperty> answer) override;
    void UI_EditSelectedPearlsLinesProperties(EmbroideryEditing::CDesignElementList::YarnOrPearlProperty property,
                                              EmbroideryEditing::UIAnswer<EmbroideryEditing::CDesignElementList::YarnOrPearlProperty> answer) override;

private:
    std::shared_ptr<EmbroideryWindowsController> MainController() const;
    std::shared_ptr<QorPlatform::AppKit::Window> SheetParent() const;
    void RedrawView();

    std::weak_ptr<EmbroideryDocument> m_owner;
};

} // namespace QorSoftware::Studio
