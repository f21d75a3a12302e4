/*
 * Turns presses on the table into selection changes and menu requests. A right click reaches
 * MenuForEvent first, which selects and sets m_rightClickSelected. If no menu came, the press that
 * follows finds the flag in MouseDown or RightMouseDown, clears it and does not select again.
 */
#include "Apps/Embroidery/Filmstrip/FilmstripTableView.h"

#include "Apps/Embroidery/Filmstrip/FilmstripView.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

bool IsRightClick(const AppKit::Event& e)
{
    return e.type == AppKit::EventType::RightMouseDown ||
           (e.type == AppKit::EventType::LeftMouseDown && (e.modifierFlags & AppKit::kControlKeyMask));
}

} // namespace

void FilmstripTableView::MouseDown(const AppKit::Event& e)
{
    m_mouseDownModifierFlags.reset();
    m_mouseDownModifierFlags = e.modifierFlags;
    if (!(e.modifierFlags & AppKit::kControlKeyMask))
        return TableView::MouseDown(e);
    if (m_rightClickSelected) {
        // Its menu was asked for already, and none came.
        m_rightClickSelected = false;
        return;
    }
    AppKit::Event right = e;
    right.type = AppKit::EventType::RightMouseDown;
    // The altered copy goes through the application's dispatch, not straight to RightMouseDown, so
    // it takes the route of a real right press.
    AppKit::Application::Shared()->SendEvent(right);
}

void FilmstripTableView::RightMouseDown(const AppKit::Event& e)
{
    if (!m_rightClickSelected)
        SelectForRightClick(e);
    m_rightClickSelected = false;
    TableView::RightMouseDown(e);
}

std::shared_ptr<AppKit::Menu> FilmstripTableView::MenuForEvent(const AppKit::Event& e)
{
    if (!IsRightClick(e))
        return TableView::MenuForEvent(e);
    SelectForRightClick(e);
    // With Command held on selected row 4, selecting twice would remove the row and then add it
    // back.
    m_rightClickSelected = true;
    for (auto v = Superview(); v; v = v->Superview())
        if (auto* strip = dynamic_cast<FilmstripView*>(v.get()))
            if (auto menu = strip->MenuForEvent(e)) {
                m_rightClickSelected = false;
                return menu;
            }
    return nullptr;
}

void FilmstripTableView::SelectForRightClick(const AppKit::Event& e)
{
    auto self = std::static_pointer_cast<FilmstripTableView>(shared_from_this());
    if (auto window = GetWindow())
        window->MakeFirstResponder(self);
    // Recorded before the selection changes, so code that reads the flags during the change sees
    // neither Shift nor Command.
    m_mouseDownModifierFlags = uint64_t(AppKit::kControlKeyMask);
    const int64_t row = RowAtPoint(ConvertPointFromView(e.locationInWindow, nullptr));
    if (row < 0)
        return;
    const bool extend = (e.modifierFlags & (AppKit::kShiftKeyMask | AppKit::kCommandKeyMask)) != 0;
    const auto r = uint64_t(row);
    // With rows 2 and 4 selected, a Command press on 4 leaves 2, and one on 5 gives 2, 4, 5. A
    // plain press on 5 leaves 5 alone; on 4 it keeps both, so the menu can serve the whole
    // selection.
    if (extend && IsRowSelected(r)) {
        Foundation::IndexSet rows = SelectedRowIndexes();
        rows.Remove(r);
        SelectRowIndexes(rows, false);
    } else if (!IsRowSelected(r)) {
        SelectRowIndexes(Foundation::IndexSet(r), extend);
    }
}

void FilmstripTableView::KeyDown(const AppKit::Event& e)
{
    if (e.keyCode >= AppKit::KeyCode::kLeftArrow && e.keyCode <= AppKit::KeyCode::kUpArrow)
        return;
    TableView::KeyDown(e);
}

} // namespace QorSoftware::Studio
