// A font's gallery picture: a few of its letters laid out and rendered as thread.
#include "Lettering/LetterLib/FontPreviewImage.h"

#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontDatabaseTracker.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"

#include <algorithm>

namespace LetterLib {

namespace {
constexpr int32_t kMinimumPreviewLetterSize = 12;
constexpr int kPreviewGap = 10;
constexpr float kPreviewAmbient = -1.0f;

} // namespace

int32_t PreviewLetterSize(int32_t minLetterSize) { return std::max(minLetterSize, kMinimumPreviewLetterSize); }

std::wstring PreviewSampleText(int32_t letterSize)
{
    if (letterSize < 20)
        return L"ABCabc";
    if (letterSize < 30)
        return L"ABCab";
    if (letterSize < 50)
        return L"ABCa";
    return L"ABC";
}

bool MakeFontPreviewImage(const std::wstring& fontPath, int width, int height, std::vector<uint32_t>& pixels,
                          const QorSoftware::Qh4::Drawing::CutOutFill& fill, const QorSoftware::optional<std::wstring>& text)
{
    if (width <= 0 || height <= 0)
        return false;
    return MakeFontPreviewImage(std::shared_ptr<QorSoftware::CFontDatabase>(
                                    QorSoftware::FontDataManager::TryOpenUnencryptedFontDatabase(fontPath, false)),
                                width, height, pixels, fill, text);
}

bool MakeFontPreviewImage(std::shared_ptr<QorSoftware::CFontDatabase> font, int width, int height,
                          std::vector<uint32_t>& pixels, const QorSoftware::Qh4::Drawing::CutOutFill& fill,
                          const QorSoftware::optional<std::wstring>& text)
{
    if (width <= 0 || height <= 0 || !font)
        return false;
    const int32_t letterSize = PreviewLetterSize(font->header.minLetterSize);

    LetterParameters params;
    params.font = font;
    params.connection = 0;
    params.letterGap = kPreviewGap;
    params.shapeKind = kShapeStraightLine;
    params.reverse = false;
    params.letters = text ? *text : PreviewSampleText(letterSize);
    params.letterSize = letterSize;
    params.refChar = int32_t(kReferenceA);
    params.alignment = kAlignLeft;

    CLetterLib lib;
    QorSoftware::Qh4::CEmbSubDesign design;
    ShapeListObjects::CShapeList none;
    if (!lib.CreateLetters(&params, PointI{0, 0}, design, none))
        return false;
    QorSoftware::StitchAlgorithms::HideIrrelevantLongStitches(design);

    const auto drawing = QorSoftware::Qh4::Drawing::EmbStitchDrawingParams::Make3D(
        fill, kPreviewAmbient, QorSoftware::Qh4::Drawing::EmbStitchDrawingFlags(0), {});
    std::vector<uint32_t> out;
    QorSoftware::Make3dBitmapFromDesigns(QorSoftware::Qh4::COneOrManyDesigns(design), drawing, width, height, out, 0,
                                         nullptr);
    if (out.size() != std::size_t(width) * std::size_t(height))
        return false;
    // The suite keeps red and blue the other way round.
    for (uint32_t& p : out)
        p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    pixels = std::move(out);
    return true;
}

} // namespace LetterLib
