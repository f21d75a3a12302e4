#pragma once
// A text in an installed font (or a font file) turned into a group of bezier path nodes,
// one per visible character, with its outer contours and holes as curves. Lines lie below
// each other; the group sits with its box at the origin, y pointing down.
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Fonts {
class CFont;
}

namespace QorSoftware::Brushwise {

enum class TextStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
// The traits a style asks of the font: 1 italic, 2 bold.
inline constexpr std::uint32_t kTextTraitItalic = 1;
inline constexpr std::uint32_t kTextTraitBold = 2;

enum class TextHorizontalAlignment : std::uint8_t { Left = 0, Centre = 1, Right = 2 };

struct TextParams {
    std::wstring text; // UTF-16 units; LF, CR, CR LF and U+2028 end a line
    std::wstring fontFamily;
    bool useFontFile = false;
    std::wstring fontFilePath;
    std::uint32_t pointSize = 0;
    optional<TextStyle> style;
    optional<std::string> typeface; // a member's style name within the family
    TextHorizontalAlignment alignment = TextHorizontalAlignment::Left;
};

// Points to tenths of a millimetre (254 / 72).
inline constexpr float kPointsToDocumentUnits = 3.5277777f;

struct CreateTextGroupAsBezierTypePathResult {
    std::unique_ptr<CGroup> group;
    std::vector<unsigned> lineFirstChild;
    std::vector<unsigned> lineChildCount;
    std::vector<CGroupBase*> lineParent;
};

// Null when no font could be made. Characters the face does not map give no node.
std::unique_ptr<CGroup> CreateTextGroupWithQorBezierPath(const TextParams& params, bool toDocumentUnits);

// Moves each line so that its box lines up with the box of all lines; Left moves nothing.
void ApplyHorizontalAlignment(CreateTextGroupAsBezierTypePathResult& result, TextHorizontalAlignment alignment);

// A start point and one triple (control, control, end) per cubic segment.
using SubPathPoints = std::vector<PointF>;
// Count i sub-paths in a row belong to character i; a character of 0 gives no node.
std::vector<std::shared_ptr<CNode>> CreateQorBezierPathGroupFromSubPaths(const std::vector<SubPathPoints>& subPaths,
                                                                         const std::vector<int>& counts);

template <class P>
struct SubPathData {
    std::deque<std::vector<P>> points;
    std::deque<std::vector<int>> flags;
};
// The same over split-up point lists and their flags, each sub-path one curve.
std::vector<std::shared_ptr<CNode>> CreateQorBezierPathGroupFromSubPaths(const SubPathData<PointI>& subPaths,
                                                                         const std::vector<int>& counts);
std::vector<std::shared_ptr<CNode>> CreateQorBezierPathGroupFromSubPaths(const SubPathData<PointF>& subPaths,
                                                                         const std::vector<int>& counts);

// Whether the installed font of that family, made at 72 points, has a face of the style.
bool CanConvertFontToStyle_OSX(const std::wstring& fontName, TextStyle style);
// The face of the same family with the style's traits; none for a style above 3, a
// family without such a face, or the very same face.
optional<std::shared_ptr<QorPlatform::Fonts::CFont>> TryConvertFont(const QorPlatform::Fonts::CFont& font,
                                                                     TextStyle style);
optional<std::shared_ptr<QorPlatform::Fonts::CFont>> TryConvertFont(const QorPlatform::Fonts::CFont& font,
                                                                     std::uint32_t traitMask);

} // namespace QorSoftware::Brushwise
