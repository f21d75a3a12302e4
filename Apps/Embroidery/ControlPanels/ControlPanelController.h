#pragma once
// The document window's control panel: the column beside the work area. Its tabs come
// later; for now it is an empty column of its full width that counts its refreshes.
#include "Platform/AppKit/Controllers.h"

#include <cstddef>
#include <memory>

namespace QorSoftware::Studio {

class EmbroideryDocument;

// The panel's width (points) when shown.
inline constexpr unsigned kControlPanelMaxWidth = 260;

class ControlPanelController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(ControlPanelController, QorPlatform::AppKit::ViewController)
public:
    ControlPanelController();
    void LoadView() override;
    unsigned maxWidth() const { return kControlPanelMaxWidth; }
    std::shared_ptr<EmbroideryDocument> currentDocument() const { return m_document.lock(); }
    void setCurrentDocument(const std::shared_ptr<EmbroideryDocument>& document) { m_document = document; }
    void updateControlPanel() { ++m_updates; }
    std::size_t UpdateCount() const { return m_updates; }

private:
    std::weak_ptr<EmbroideryDocument> m_document;
    std::size_t m_updates = 0;
};

} // namespace QorSoftware::Studio
