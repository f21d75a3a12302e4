#pragma once
// The word letterer of this library, used while no other is installed: each word is
// lettered by the lettering engine in its font (the system fonts searched first, then
// the user's) inside the block envelope of the lettering panel's "Horizontal Block"
// entry, with the font's own stitch properties and its colours sorted, centred on the
// origin; turning, moving and recolouring work on the stitches.
#include "CanFileManager/ShapeList.h"
#include "WordSculpt/WordDesigns.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::Lettering {

// The font's editable stitch properties (those of its first glyph), looked up among the
// user's fonts or the system's; null when the font is not there, does not open or has
// none.
std::unique_ptr<ShapeListObjects::CShapeList> GetPropertyShapelistFromFont(const std::wstring& fontUuid,
                                                                            bool userFonts);

// Words are lettered from 1 mm up to this size (millimetres): a larger word fits no
// hoop, and its stitches would grow without bound with the size.
inline constexpr int32_t kMaxWordLetterSize = 1000;

WordLettering MakeBlockWordLettering();

} // namespace QorSoftware::Lettering
