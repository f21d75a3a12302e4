/*
 * Answers questions about the letter layout, copies fonts, exchanges border settings with line
 * objects and stores single values. The layout tests work on one word of flag bits.
 * GetBorderProperties and SetBorderProperties are a pair steered by the same border type, so the
 * type must not change between handing an object out and taking it back. The setters of Data
 * report whether the value differed, and ApplyStitchLengths likewise touches a template only on a
 * difference.
 */
#include "Monogramming/MonogramData.h"

#include "CanFileManager/DesignObjectsSatinType.h"

namespace QorSoftware::Lettering::Monogramming {

bool Lettering::HasNoSmallLetters() const
{
    // The masks join a letter count with the small bits that matter for it: 50 is 2 + 16 + 32 and
    // 116 is 4 + 16 + 32 + 64. Equality with the bare count means that none of those letters is
    // small. The default layout 84 (4 + 16 + 64) leaves 84 under the second mask, not 4, so the
    // answer is false.
    return (m_layout & OneLetter) != 0 || (m_layout & 50) == TwoLetters || (m_layout & 116) == ThreeLetters;
}

unsigned Lettering::CountOfFullLetters() const
{
    if (m_layout & OneLetter)
        return 1;
    // The third letter counts only when there are three and it is not small; 68 is 4 + 64. Layout
    // 84 gives 0 + 1 + 0 = 1, layout 4 gives 3 and layout 2 gives 2.
    return ((m_layout & FirstSmall) ? 0u : 1u) + ((m_layout & SecondSmall) ? 0u : 1u) +
           ((m_layout & 68) == ThreeLetters ? 1u : 0u);
}

// The initialiser list leaves out m_database, so the copy starts with no open font. The shape
// lists begin empty and are filled by cloning in the body.
Font::Font(const Font& other)
    : m_fontId(other.m_fontId), m_isUserFont(other.m_isUserFont), m_size(other.m_size),
      m_reserved(other.m_reserved), m_widthPercent(other.m_widthPercent), m_fontThreads(other.m_fontThreads),
      m_threads(other.m_threads), m_colourIndex(other.m_colourIndex)
{
    for (size_t i = 0; i < m_shapeLists.size(); ++i)
        other.m_shapeLists[i].CloneTo(m_shapeLists[i], ShapeListObjects::CShapeList::ECloneToMode::ObjectsOnly);
}

Font& Font::operator=(const Font& other)
{
    // Without this test, assigning a font to itself would drop its open database and clone each
    // list onto itself.
    if (this == &other)
        return *this;
    m_fontId = other.m_fontId;
    m_isUserFont = other.m_isUserFont;
    m_size = other.m_size;
    m_reserved = other.m_reserved;
    m_widthPercent = other.m_widthPercent;
    m_database.reset(); // the engine opens the font again for the new values
    for (size_t i = 0; i < m_shapeLists.size(); ++i)
        other.m_shapeLists[i].CloneTo(m_shapeLists[i], ShapeListObjects::CShapeList::ECloneToMode::ObjectsOnly);
    m_fontThreads = other.m_fontThreads;
    m_threads = other.m_threads;
    m_colourIndex = other.m_colourIndex;
    return *this;
}

Border::Border() : m_thread(Qh4::MakeSoldierBlue())
{
    m_motif.motifId = 575;
    m_motif.motifWidth = 80;
    m_motif.motifHeight = 80;
    m_motif.reverse = false;
    m_motif.mirror = false;
    m_motif.minimumGap = 0;
    m_motif.fitToLine = false;
    m_motif.motifStitchType = 0; // a single run
    m_motif.stitchLength = 60;
    m_motif.kern = false;
    m_appliqueSelection.factors[0] = 1.0f;
    m_appliqueSelection.factors[1] = 1.0f;
}

std::unique_ptr<ShapeListObjects::MyObject> Border::GetBorderProperties() const
{
    using namespace ShapeListObjects;
    // Each case builds a new object with its own default values. The motif, running and triple
    // cases mark it dirty only when the border's settings differ from those defaults, so untouched
    // settings leave it unmarked.
    switch (m_type) {
    case 0: {
        auto line = std::make_unique<SMotifLine>();
        MotifParameters::MotifLineParams defaults;
        // The defaults must be read before SetParameters replaces them.
        line->GetParameters(defaults);
        line->SetParameters(m_motif);
        MotifParameters::MotifLineParams now;
        // Read back from the line, so that the comparison uses what the line now holds rather than
        // what was passed in.
        line->GetParameters(now);
        if (now.motifId != defaults.motifId || now.motifWidth != defaults.motifWidth ||
            now.motifHeight != defaults.motifHeight || now.reverse != defaults.reverse ||
            now.mirror != defaults.mirror || now.minimumGap != defaults.minimumGap ||
            now.fitToLine != defaults.fitToLine || now.motifStitchType != defaults.motifStitchType ||
            now.stitchLength != defaults.stitchLength || now.kern != defaults.kern)
            line->SetDirty(true);
        return line;
    }
    case 1: {
        auto line = std::make_unique<SSatinLine>();
        line->density = uint32_t(m_satin.m_density);
        line->width = uint32_t(m_satin.m_width);
        line->underlay = m_satin.m_underlay;
        return line;
    }
    case 2: {
        auto line = std::make_unique<SRunningStitch>();
        if (line->stitchLength != uint32_t(m_running.m_stitchLength)) {
            line->stitchLength = uint32_t(m_running.m_stitchLength);
            line->SetDirty(true);
        }
        return line;
    }
    case 3: {
        auto line = std::make_unique<STripleStitch>();
        if (line->stitchLength != uint32_t(m_triple.m_stitchLength)) {
            line->stitchLength = uint32_t(m_triple.m_stitchLength);
            line->SetDirty(true);
        }
        return line;
    }
    default:
        return nullptr;
    }
}

void Border::SetBorderProperties(const ShapeListObjects::MyObject* object)
{
    using namespace ShapeListObjects;
    if (object == nullptr)
        return;
    // The border type picks the cast to try, not the object; an object that fails the cast leaves
    // the settings of that type alone.
    switch (m_type) {
    case 0:
        if (auto line = dynamic_cast<const SMotifLine*>(object))
            line->GetParameters(m_motif);
        break;
    case 1:
        if (auto line = dynamic_cast<const SSatinLine*>(object)) {
            m_satin.m_density = int32_t(line->density);
            m_satin.m_width = int32_t(line->width);
            m_satin.m_underlay = line->underlay;
        }
        break;
    case 2:
        if (auto line = dynamic_cast<const SRunningStitch*>(object))
            m_running.m_stitchLength = int32_t(line->stitchLength);
        break;
    case 3:
        if (auto line = dynamic_cast<const STripleStitch*>(object))
            m_triple.m_stitchLength = int32_t(line->stitchLength);
        break;
    default:
        break;
    }
}

namespace {
// Both parameters must deduce the same type, hence the int32_t conversions in the callers. With
// the default spacing of 20, storing 20 returns false and writes nothing; storing 25 returns true
// the first time and false when repeated.
template <class T>
bool Store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

bool Data::SetMonogramString(const std::wstring& letters) { return Store(m_lettering.m_letters, letters); }
bool Data::SetMonogramSpacing1(int value) { return Store(m_monogram.m_spacing1, int32_t(value)); }
bool Data::SetMonogramSpacing2(int value) { return Store(m_monogram.m_spacing2, int32_t(value)); }
bool Data::SetLargeLetterSize(int value) { return Store(m_monogram.m_largeFont.m_size, int32_t(value)); }
bool Data::SetSmallLetterSize(int value) { return Store(m_monogram.m_smallFont.m_size, int32_t(value)); }
bool Data::SetLargeLetterWidth(int value) { return Store(m_monogram.m_largeFont.m_widthPercent, int32_t(value)); }
bool Data::SetSmallLetterWidth(int value) { return Store(m_monogram.m_smallFont.m_widthPercent, int32_t(value)); }
bool Data::SetBorderMargin(int value) { return Store(m_monogram.m_border.m_margin, int32_t(value)); }
bool Data::SetBorderRounded(bool value) { return Store(m_monogram.m_border.m_rounded, value); }
bool Data::SetBorderForIndividual(bool value) { return Store(m_monogram.m_border.m_individual, value); }

} // namespace QorSoftware::Lettering::Monogramming

namespace QorSoftware {

void AppliqueOptions::ApplyStitchLengths(ShapeListObjects::SRunningStitch& running,
                                         ShapeListObjects::SDoubleStitch& doubleStitch) const
{
    // Compared before writing, so a template that already has the length keeps its state.
    if (running.stitchLength != uint32_t(m_runningStitchLength)) {
        running.stitchLength = uint32_t(m_runningStitchLength);
        running.SetDirty(true);
    }
    if (doubleStitch.stitchLength != uint32_t(m_doubleStitchLength)) {
        doubleStitch.stitchLength = uint32_t(m_doubleStitchLength);
        doubleStitch.SetDirty(true);
    }
}

} // namespace QorSoftware
