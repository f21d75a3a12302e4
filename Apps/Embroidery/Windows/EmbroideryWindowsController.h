#pragma once
// The document's window: the editing view over the document area, and the calls the
// document makes to redraw and to learn the window's state.
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::Studio {

class EmbroideryDocument;

inline constexpr const char* kEmbroideryWindowLayout = "EmbroideryWindow";
inline constexpr const char* kEmbroideryWindowFrameName = "EmbroideryWindowSize";
// The window of a first start, before the user sized one.
inline constexpr QorPlatform::Foundation::Rect kEmbroideryWindowFrame{{80, 60}, {1000, 720}};

class EmbroideryWindowsController : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(EmbroideryWindowsController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<EmbroideryWindowsController>& c);
    explicit EmbroideryWindowsController(std::weak_ptr<EmbroideryDocument> document);
    ~EmbroideryWindowsController() override;

    void WindowDidLoad() override;
    const std::shared_ptr<EmbroideryEditing::EmbroideryEditingView>& EditingView() const { return m_editing.view; }

    // The document's calls.
    void updateView();
    void updateEditView() { updateView(); }
    // Shows the document area (documentSize, centred on the origin).
    void updateDocumentSize();
    void updateBackground() { updateView(); }
    // The control panel arrives later; its refreshes are counted (tests).
    void updateControlPanel() { ++m_controlPanelUpdates; }
    std::size_t ControlPanelUpdateCount() const { return m_controlPanelUpdates; }
    // The filmstrip arrives later.
    void reloadFilmstripItems() {}
    // The editing view's tool by number (11 the rectangle).
    void setSelectionTool(int32_t tool);
    void onSelectionChanged();
    // The editing engine's tool and background changes: a control panel refresh and a
    // redraw until the panels and the background picture arrive.
    void onCurrentToolChanged() { updateControlPanel(); }
    void reloadBackgroundImage() { updateView(); }
    // Whether the filmstrip lists the designs inside groups (individual editing).
    bool filmstripDisplayGroupContents() const { return m_filmstripGroupContents; }
    void setFilmstripDisplayGroupContents(bool on) { m_filmstripGroupContents = on; }
    bool isStitchesSelected() const { return false; }
    void deleteAction();
    std::optional<bool> resizeNotRescale() const { return m_resizeNotRescale; }
    void setResizeNotRescale(std::optional<bool> value) { m_resizeNotRescale = value; }

    // Redraws asked for (tests).
    std::size_t UpdateCount() const { return m_updates; }

    // Builds the window for the layout.
    void BuildWindow(QorPlatform::AppKit::LayoutContext& context);

private:
    std::weak_ptr<EmbroideryDocument> m_document;
    EmbroideryEditing::EditingWindow m_editing;
    std::optional<bool> m_resizeNotRescale;
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_tokens;
    std::size_t m_updates = 0;
    std::size_t m_controlPanelUpdates = 0;
    bool m_filmstripGroupContents = false;
};

// Registers the window's layout; called at start and by tests, repeat calls harmless.
void RegisterEmbroideryWindowLayout();

} // namespace QorSoftware::Studio
