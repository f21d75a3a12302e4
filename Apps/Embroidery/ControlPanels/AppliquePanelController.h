#pragma once
// The Appliqué tab: draws pieces and holes, steps through the pieces, switches the piece
// tool's point modes and runs the piece commands of the engine's view and document. Its
// six flags say what may be done; they change only in updateUI, so bound buttons follow.
#include "Apps/Embroidery/ControlPanels/BasePanelProtocol.h"
#include "Platform/AppKit/Controllers.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {
class CEmbroideryView;
}

namespace QorSoftware::Studio {

inline constexpr const char* kAppliquePanelLayout = "AppliquePanelView";
inline constexpr const char* kAppliquePanelIcon = "PanelTabAppliqueTemplate";
// The title's key, its accent combining (U+0301) as the strings tables write it.
inline constexpr const char* kAppliquePanelTitleKey = "Applique\u0301";

class AppliquePanelController : public QorPlatform::AppKit::ViewController, public BasePanelProtocol {
    QOR_OBJECT(AppliquePanelController, QorPlatform::AppKit::ViewController)
public:
    using Sender = std::shared_ptr<QorPlatform::Foundation::Object>;
    static void Describe(QorPlatform::Foundation::ClassBuilder<AppliquePanelController>& c);
    AppliquePanelController();
    void LoadView() override;

    void updateUI() override;
    void setDocument(const std::shared_ptr<EmbroideryDocument>& document) override { m_document = document; }
    std::shared_ptr<EmbroideryDocument> document() const { return m_document.lock(); }
    std::string panelTitle() const override;
    std::shared_ptr<QorPlatform::Graphics::Image> panelIcon() override;

    // The document's current view when it is the design view; empty otherwise.
    std::shared_ptr<EmbroideryEditing::CEmbroideryView> getEmbroideryView() const;

    void appliqueSelectNext(const Sender&) { Step(true); }
    void appliqueSelectPrevious(const Sender&) { Step(false); }
    void appliqueOutlineTablet(const Sender&) { SetTool(0); }
    void appliqueOutlinePoints(const Sender&) { SetTool(1); }
    void appliqueHoleTablet(const Sender&) { SetTool(2); }
    void appliqueHolePoints(const Sender&) { SetTool(3); }
    void selectPiece(const Sender&) { SetTool(4); }
    void createQuickApplique(const Sender&);
    void insertPoints(const Sender&) { Command(10); }
    void deletePoints(const Sender&) { Command(11); }
    void deletePiece(const Sender&) { Command(18); }
    void selectFabric(const Sender&) { Command(19); }

    bool canAddApplique() const { return m_canAddApplique; }
    bool hasApplique() const { return m_hasApplique; }
    bool appliqueSelected() const { return m_appliqueSelected; }
    bool selectionModeActive() const { return m_selectionModeActive; }
    bool insertPointsModeActive() const { return m_insertPointsModeActive; }
    bool deletePointsModeActive() const { return m_deletePointsModeActive; }

private:
    void Step(bool next);
    void SetTool(int tool);
    void Command(int command);

    std::weak_ptr<EmbroideryDocument> m_document;
    bool m_canAddApplique = false, m_hasApplique = false, m_appliqueSelected = false;
    bool m_selectionModeActive = false, m_insertPointsModeActive = false, m_deletePointsModeActive = false;
};

} // namespace QorSoftware::Studio
