#pragma once
// The monogram engine: a description becomes its sub-designs, the border first, then
// the small letters and the full letters, each letter's glyph moved by the envelope
// script and the border traced around the moved letters, sewn as appliqué on request.
#include "Monogramming/MonogramData.h"
#include "Monogramming/Transforms/BorderFinder.h"
#include "Monogramming/Transforms/ShapeListData.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Lettering::Monogramming {

using SubDesigns = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;
using PointSources = std::vector<std::unique_ptr<MonoTransforms::PointSrcs::IPointSrc>>;

// Limits on what a description may ask of a letter: a metre tall, ten times its width.
constexpr int32_t kMaxLetterHeight = 10000; // 0.1 mm
constexpr int32_t kMaxWidthFactor = 100;    // tenths of the font's own proportions

class CMonogramming {
public:
    // The built-in envelope of the description's category and name. A font file that
    // cannot be read gives an empty result and its error (GetFontError).
    SubDesigns CreateMonogram(const Data& description);
    SubDesigns CreateMonogram(const std::wstring& script, const Data& description);
    // The font database's error code (CFontDatabase::k...) that ended the last monogram;
    // 0 when the fonts could be read.
    int GetFontError() const { return m_fontError; }

    // The letter height (0.1 mm) of the last monogram: the first small letter's, else
    // the first full letter's; 0 without letters.
    int32_t GetLetterHeight() const { return m_letterHeight; }
    // The entry of the last result that is the first full letter, none without one.
    std::optional<size_t> GetFirstFullLetter() const { return m_firstFullLetter; }

    // Appends to the result; the first full letter's entry goes to firstFull.
    static int32_t CreateMonogram(const std::wstring& script, const Data& description, SubDesigns& result,
                                  std::optional<size_t>* firstFull = nullptr);
    static int32_t CreateLetters(const std::wstring& script, const Data& description, SubDesigns& result,
                                 double& scale, MonoTransforms::Maths::PolygonList& outlines,
                                 std::optional<size_t>* firstFull = nullptr);
    // None when the description has no border or its type is 4. The border rings (in
    // 0.1 mm) and their point types go to the outputs that are given.
    static std::shared_ptr<Qh4::IEmbSubDesign> CreateBorder(const Data& description, double scale,
                                                            const MonoTransforms::Maths::PolygonList& outlines,
                                                            MonoTransforms::Maths::PolygonList* borderPoints,
                                                            MonoTransforms::Maths::PointTypeLists* borderTypes);
    // The letters made and moved by the script; false without letters or for a script
    // line that is rejected. positions gets each source's index in the letters.
    static bool SetupLettering(const std::wstring& script, const Data& description, PointSources& sources,
                               MonoTransforms::Maths::PolygonList* outlines, std::vector<size_t>* positions = nullptr);
    static void SetupBP(const Data& description, MonoTransforms::Maths::BorderingParameters& bp, double scale);
    static void Setup(MonoTransforms::PointSrcs::CShapeCharData& data, const Font& font);
    static int GetSpecialSpacing(const Data&) { return 0; }

private:
    int32_t m_letterHeight = 0;
    std::optional<size_t> m_firstFullLetter;
    int m_fontError = 0;
};

} // namespace QorSoftware::Lettering::Monogramming
