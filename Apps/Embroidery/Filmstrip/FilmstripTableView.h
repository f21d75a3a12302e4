#pragma once
// The filmstrip's table: it remembers the modifier keys of the last mouse press, so the
// strip can tell a plain click from a Shift- or Command-click; a Control-click is a
// right click; a right click selects the row under it; the arrow keys do nothing.
#include "Platform/AppKit/TableView.h"

#include <cstdint>
#include <optional>

namespace QorSoftware::Studio {

class FilmstripTableView : public QorPlatform::AppKit::TableView {
    QOR_OBJECT(FilmstripTableView, QorPlatform::AppKit::TableView)
public:
    using TableView::TableView;

    std::optional<uint64_t> mouseDownModifierFlags() const { return m_mouseDownModifierFlags; }
    void setMouseDownModifierFlags(std::optional<uint64_t> flags) { m_mouseDownModifierFlags = flags; }

    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void RightMouseDown(const QorPlatform::AppKit::Event& e) override;
    void KeyDown(const QorPlatform::AppKit::Event& e) override;
    // The window asks the clicked view for its menu before the press reaches it: the
    // right click's selection is made here, then the enclosing strip answers.
    std::shared_ptr<QorPlatform::AppKit::Menu> MenuForEvent(const QorPlatform::AppKit::Event& e) override;
    // Rows are moved, never copied, wherever they are dropped.
    unsigned SourceOperationMaskForDraggingContext(QorPlatform::AppKit::DraggingSession&,
                                                   QorPlatform::AppKit::DraggingContext) override
    {
        return QorPlatform::AppKit::kDragOperationMove;
    }

private:
    // First responder, Control alone as the press's keys, the row under the press
    // selected, added or removed. Below the last row the selection stays.
    void SelectForRightClick(const QorPlatform::AppKit::Event& e);
    std::optional<uint64_t> m_mouseDownModifierFlags;
    // The selection of this press was made while its menu was asked for.
    bool m_rightClickSelected = false;
};

} // namespace QorSoftware::Studio
