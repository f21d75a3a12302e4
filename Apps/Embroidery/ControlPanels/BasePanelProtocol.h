#pragma once
// What every tab of the control panel offers the container. The optional members answer
// "does not respond" by default, so the container can tell a tab that was not asked
// from one that said no.
#include <memory>
#include <optional>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Studio {

class EmbroideryDocument;

class BasePanelProtocol {
public:
    virtual ~BasePanelProtocol() = default;
    // Refreshes the tab from the document (selection, design data).
    virtual void updateUI() = 0;
    // The window's document; the tab keeps it weakly.
    virtual void setDocument(const std::shared_ptr<EmbroideryDocument>& document) = 0;
    virtual std::string panelTitle() const = 0;
    virtual std::shared_ptr<QorPlatform::Graphics::Image> panelIcon() = 0;

    // Asked before the tab replaces another; false refuses the switch, empty when the
    // tab does not respond.
    virtual std::optional<bool> beforeSetActive() { return std::nullopt; }
    // The tab has just been shown / is about to be hidden; each answers whether the tab
    // responds to it.
    virtual bool setActive() { return false; }
    virtual bool killActive() { return false; }
};

} // namespace QorSoftware::Studio
