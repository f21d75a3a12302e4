#pragma once
// Sending the selected vector paths into the paint layers: rendered one drawing unit to
// a pixel, pasted as a floating selection scaled to the paint canvas, then deleted from
// the drawing.
#include "Brushwise/Application/Document.h"
#include "Brushwise/Paint/Layers/Layers.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/InstalledSlot.h"

#include <functional>
#include <memory>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Painter {

// The paint selection's paste: the picture (straight alpha) as a new floating selection
// in a copy of the layers; no layers when it pastes nothing. Installed by the paint side.
using PasteSelectionFn = std::function<LayersResult(Layers, const Graphics::CColourMap32bit&, Localization::LocalizableString)>;
InstalledSlot<PasteSelectionFn>& PasteSelectionSlot();

} // namespace QorSoftware::Painter

namespace QorSoftware::Brushwise {

inline constexpr const char* kSendToPaintUndoKey = "undo.send_to_paint";
inline constexpr const char* kSendToPaintUndoName = "Send To Paint";
// The least scale of the floating selection, with the sign of the one worked out.
inline constexpr float kSendToPaintMinimumScale = 1e-8f;

// A root with at least one selected path.
bool CanSendToPaint(IDocument& document);
// False, with the drawing and the layers unchanged, without a root, a selected path, a
// box of at least 1 x 1 units within the renderer's pixel limit, a picture, or a paste
// that gives new layers. The picture, when asked for, receives what was rendered.
bool SendToPaint(IDocument& document, Painter::Layers& layers, bool antiAlias, CommonTypes::SizeI canvas,
                 std::unique_ptr<Graphics::CColourMap32bit>* picture);

} // namespace QorSoftware::Brushwise
