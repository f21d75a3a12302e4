#pragma once
// The picture of one filmstrip row: its drawing fitted into a bitmap, edged so that it
// stands out on any strip colour.
#include "EmbroideryEditing/Filmstrip/FilmstripItem.h"
#include "Fundamentals/CommonTypes.h"

#include <memory>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::EmbroideryEditing {

// The strip's picture size and the room left around a design, in design units.
inline constexpr CommonTypes::SizeI kFilmstripThumbnailSize{140, 76};
inline constexpr int32_t kFilmstripThumbnailMargin = 3;

// The picture of a drawing of rectangle r: the rectangle widened by the margin on every
// side and scaled (single precision) by what fits it into the target, each side rounded
// up and kept within 1 ... the target's. 0 x 0 for an inverted rectangle or empty target.
CommonTypes::SizeI FilmstripThumbnailPictureSize(const CommonTypes::RectI& r,
                                                 CommonTypes::SizeI target = kFilmstripThumbnailSize);

// Draws the row's drawing, its rectangle widened by the margin, centred in a picture of
// FilmstripThumbnailPictureSize, into premultiplied pixels, then edges and crops it.
// Null for a row without a drawing, and (with a log line) for a size that is empty,
// too large to edge, or that the graphics refuse.
//
// Runs the drawing on the caller's thread. A row's drawing may read its element when
// it runs, so call this on the main thread, or only with rows whose drawing records
// hold their own copy of what they draw.
std::unique_ptr<Graphics::CColourMap32bit> MakeFilmstripThumbnail(const IFilmstripDesignReader::Item& row,
                                                                  CommonTypes::SizeI target = kFilmstripThumbnailSize);

} // namespace QorSoftware::EmbroideryEditing
