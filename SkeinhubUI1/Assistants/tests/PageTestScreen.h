#pragma once
// What a page's picture view shows on the screen: the box of the picture's colours in the
// window's pixels, and a picture pixel turned into a point of the view through that box,
// so that tests press where the user sees a pixel, independently of the views' mapping.
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace PageTests {

// In window points (y up); empty when no pixel of the view's visible part matches.
// `ofPicture` is asked with window pixels, 0xAARRGGBB.
template <class Predicate>
QorPlatform::Foundation::Rect ShownPicture(QorPlatform::AppKit::Window& window, const QorPlatform::AppKit::View& view,
                                           Predicate ofPicture)
{
    window.Display();
    const auto visible = view.ConvertRectToView(view.VisibleRect(), nullptr);
    const int32_t bw = window.BackingWidth(), bh = window.BackingHeight();
    const double scale = window.BackingScaleFactor();
    int32_t left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
    for (int32_t row = 0; row < bh; ++row)
        for (int32_t col = 0; col < bw; ++col) {
            const double x = (col + 0.5) / scale, y = (bh - row - 0.5) / scale;
            if (x < visible.origin.x || x > visible.origin.x + visible.size.width || y < visible.origin.y ||
                y > visible.origin.y + visible.size.height)
                continue;
            if (!ofPicture(window.BackingStore()[size_t(row) * bw + col]))
                continue;
            left = std::min(left, col), right = std::max(right, col);
            top = std::min(top, row), bottom = std::max(bottom, row);
        }
    if (right < 0)
        return {};
    return QorPlatform::Foundation::MakeRect(left / scale, (bh - bottom - 1) / scale, (right - left + 1) / scale,
                                             (bottom - top + 1) / scale);
}

// A point of a picture of w x h pixels (x to the right, y down from the top) shown in
// `shown`, as a point of the view.
inline QorPlatform::Foundation::Point ShownPicturePoint(const QorPlatform::AppKit::View& view,
                                                        QorPlatform::Foundation::Rect shown, int32_t w, int32_t h,
                                                        double x, double y)
{
    const QorPlatform::Foundation::Point inWindow{shown.origin.x + x / w * shown.size.width,
                                                  shown.origin.y + shown.size.height - y / h * shown.size.height};
    return view.ConvertPointFromView(inWindow, nullptr);
}

} // namespace PageTests
