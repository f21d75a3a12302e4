#pragma once
// The Create tab: two buttons that start work in the suite's other creating programs
// (a design drawn in the digitizer, the cross-stitch program). They send their commands
// up the responder chain; a command nobody answers leaves its button disabled.
#include "Apps/Embroidery/ControlPanels/BasePanelProtocol.h"
#include "Platform/AppKit/Controllers.h"

#include <memory>

namespace QorPlatform::AppKit {
class Button;
}

namespace QorSoftware::Studio {

inline constexpr const char* kCreatePanelLayout = "CreatePanelController";
inline constexpr const char* kCreatePanelIcon = "PanelCreateTabTemplate";

class CreatePanelController : public QorPlatform::AppKit::ViewController, public BasePanelProtocol {
    QOR_OBJECT(CreatePanelController, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<CreatePanelController>& c);
    CreatePanelController();
    void LoadView() override;

    // Enables each button while something on the responder chain answers its command.
    void updateUI() override;
    void setDocument(const std::shared_ptr<EmbroideryDocument>& document) override { m_document = document; }
    std::string panelTitle() const override { return "Create"; }
    // The shipped picture, else the fallback.
    std::shared_ptr<QorPlatform::Graphics::Image> panelIcon() override;
    // The model's action picture at 16 x 16 as a template, made once and registered under
    // the shipped picture's name.
    static std::shared_ptr<QorPlatform::Graphics::Image> FallbackPanelIcon();
    std::optional<bool> beforeSetActive() override { return true; }
    bool setActive() override { return true; }
    bool killActive() override { return true; }

    std::shared_ptr<EmbroideryDocument> document() const { return m_document.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> btnInsertDigitizer() const { return m_btnInsertDigitizer; }
    std::shared_ptr<QorPlatform::AppKit::Button> btnOpenTapestrix() const { return m_btnOpenTapestrix; }

private:
    std::weak_ptr<EmbroideryDocument> m_document;
    std::shared_ptr<QorPlatform::AppKit::Button> m_btnInsertDigitizer, m_btnOpenTapestrix;
};

} // namespace QorSoftware::Studio
