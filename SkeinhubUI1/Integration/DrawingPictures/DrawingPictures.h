#pragma once
// The picture pages' drawings over the paint-and-draw engine: BWD documents made from
// PNG pictures and SVG files, read and rendered through the background picture manager,
// and edited in the paint-and-draw program in a sheet. Programs install it at start.
#include "SkeinhubUI1/Assistants/Pages/IDrawingPictures.h"

#include <memory>

namespace QorSoftware::Integration {

// The canvas a drawing is only checked against when no canvas is given.
inline constexpr CommonTypes::SizeI kDrawingCheckCanvas{1000, 1000};
// The SVG file's grid as a new drawing shows it: on, from the top left, 10 mm, undivided.
inline constexpr float kSvgDrawingGridSize = 100.0f;

__attribute__((visibility("default"))) std::shared_ptr<IDrawingPictures> MakeDrawingPictures();

} // namespace QorSoftware::Integration
