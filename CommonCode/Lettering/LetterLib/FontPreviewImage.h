#pragma once
// The gallery picture of a font: a short sample of its letters stitched and rendered.
#include "Fundamentals/Optional.h"
#include "Qh4/Drawing/CutOutFill.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {
class CFontDatabase;
}

namespace LetterLib {

// The font's smallest letter size, at least 12.
int32_t PreviewLetterSize(int32_t minLetterSize);
// Larger letters leave room for fewer of them: six letters below 20, then five, four, three.
std::wstring PreviewSampleText(int32_t letterSize);

// width x height pixels in the suite's byte order (0xAABBGGRR); false, with the pixels
// untouched, when the font cannot be opened or its letters cannot be made. Without a
// text the sample is chosen by the font's smallest letter size.
bool MakeFontPreviewImage(const std::wstring& fontPath, int width, int height, std::vector<uint32_t>& pixels,
                          const QorSoftware::Qh4::Drawing::CutOutFill& fill,
                          const QorSoftware::optional<std::wstring>& text = {});
// The same of an open font (one not yet on disk).
bool MakeFontPreviewImage(std::shared_ptr<QorSoftware::CFontDatabase> font, int width, int height,
                          std::vector<uint32_t>& pixels, const QorSoftware::Qh4::Drawing::CutOutFill& fill,
                          const QorSoftware::optional<std::wstring>& text = {});

} // namespace LetterLib
