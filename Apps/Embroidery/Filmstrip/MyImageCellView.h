#pragma once
// The cell of the filmstrip's icon column: the kind icon at its own size, centred, and,
// while its row is selected in the focused table, a light variant that stays readable
// on the selection colour.
#include "Platform/AppKit/TableView.h"

#include <cstdint>
#include <memory>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::Studio {

// Grey pixels (green and blue within this of red) of a selected row's icon become the light grey.
inline constexpr int kLightIconGreyTolerance = 2;
inline constexpr uint8_t kLightIconGrey = 238;

class MyImageCellView : public QorPlatform::AppKit::TableCellView {
    QOR_OBJECT(MyImageCellView, QorPlatform::AppKit::TableCellView)
public:
    using TableCellView::TableCellView;

    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    // Makes the light variant too.
    void setImage(std::shared_ptr<QorPlatform::Graphics::Image> image);
    const std::shared_ptr<QorPlatform::Graphics::Image>& selectedImage() const { return m_selectedImage; }
    std::shared_ptr<QorPlatform::AppKit::TableView> tableView() const { return m_tableView.lock(); }
    void setTableView(const std::shared_ptr<QorPlatform::AppKit::TableView>& table) { m_tableView = table; }
    int64_t row() const { return m_row; }
    void setRow(int64_t row) { m_row = row; }

    // A picture of twice the size in points and pixels with every grey pixel (black and
    // white too) light grey, alpha kept; null for null; the image itself when it cannot
    // be drawn.
    static std::shared_ptr<QorPlatform::Graphics::Image> makeSelectedImage(
        const std::shared_ptr<QorPlatform::Graphics::Image>& image);
    // Whether the light variant shows now.
    bool DrawsSelectedImage() const;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& ctx) override;

private:
    std::shared_ptr<QorPlatform::Graphics::Image> m_image, m_selectedImage;
    // Weak: the table holds its cells.
    std::weak_ptr<QorPlatform::AppKit::TableView> m_tableView;
    int64_t m_row = -1;
};

} // namespace QorSoftware::Studio
