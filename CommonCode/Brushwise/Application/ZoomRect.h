#pragma once
// The rectangle a view zooms to, and whether a document holds vector graphics or paint.
#include "Brushwise/Application/Document.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>

namespace QorSoftware::Brushwise {

// 0 the whole canvas; 1 the selection, else the whole drawing. Other values give none.
enum class EZoomType : std::int32_t { Canvas = 0, SelectionOrDrawing = 1 };

optional<CommonTypes::RectF> GetZoomRect(IDocument& document, EZoomType type);
// A drawing at least 1 unit wide and high, line widths included.
bool HasGraphics(IDocument& document);
// A background picture with a pixel that is not fully transparent.
bool HasPaintContent(IDocument& document);

} // namespace QorSoftware::Brushwise
