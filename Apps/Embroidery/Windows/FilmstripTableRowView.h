#pragma once
// A row of the filmstrip: drawn as any table row, and framed in orange when it stands for
// a group of designs. A row of a design inside a group is never framed.
#include "Platform/AppKit/TableView.h"

namespace QorSoftware::Studio {

inline constexpr const char* kFilmstripTableRowViewIdentifier = "FilmstripTableRowView";
// The group frame: 2 points wide, 1 point inside the row, sRGB (1, 155/255, 55/255).
inline constexpr double kFilmstripGroupFrameWidth = 2, kFilmstripGroupFrameInset = 1;
inline const QorPlatform::Graphics::Color kFilmstripGroupFrameColour{1.0, 155.0 / 255.0, 55.0 / 255.0, 1.0};

class FilmstripTableRowView : public QorPlatform::AppKit::TableRowView {
    QOR_OBJECT(FilmstripTableRowView, QorPlatform::AppKit::TableRowView)
public:
    using TableRowView::TableRowView;
    bool isGroupItem() const { return m_groupItem; }
    bool isGroupSubItem() const { return m_groupSubItem; }
    // Each marks the row for display.
    void setIsGroupItem(bool on);
    void setIsGroupSubItem(bool on);
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;

private:
    bool m_groupItem = false, m_groupSubItem = false;
};

} // namespace QorSoftware::Studio
