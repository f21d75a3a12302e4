/*
 * Keeps the editable state of a spirograph: colour layers with their parameters and a cached
 * design each, the selected layer, the stitch options and the maximum diameter. Setters change the
 * state and drop cached designs without generating anything. CreateSpirographUIResult then
 * regenerates just the layers that lack a design, merges all layers into the combined design and
 * returns a copy with preview and bounds. Until that merge runs, the combined design still shows
 * the earlier state. Random fills a single layer with drawn values and records them, so that later
 * edits can be recognised.
 */
#include "StitchCreation/SpiroGraph/SpirographAllParameters.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchCreation/SpiroGraph/SpirographRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace QorSoftware::StitchCreation {

// Shared by all models, so the random generator is seeded once per process and not again for each
// model.
std::once_flag SpirographAllParameters::m_seedInitializer;

namespace {

// The preview holds at most about this many pixels (2048 x 2048).
constexpr float kPreviewPixels = 4194304.0f;

} // namespace

ColourParameters::Parameters::Parameters() : m_thread(Qh4::MakeCrimson()) {}

// Compares the numbers only; the thread is left out and has to be compared separately, as the
// comparison with a model does.
bool ColourParameters::Parameters::SameSettings(const Parameters& o) const
{
    return m_percentOfDiameter == o.m_percentOfDiameter && m_numberOfPetals == o.m_numberOfPetals &&
           m_petalType == o.m_petalType && m_curvature == o.m_curvature && m_rotation == o.m_rotation &&
           m_numberOfLines == o.m_numberOfLines && m_curvatureSpacing == o.m_curvatureSpacing &&
           m_rotationOffset == o.m_rotationOffset;
}

CSpirographProperties::CSpirographProperties(size_t count) : colours(count) {}

// Compares what determines the stitches: diameter, stitch options and the layers in order. The
// selection and the cached designs play no part, so selecting another layer does not make a model
// differ.
bool CSpirographProperties::operator==(const SpirographAllParameters& model) const
{
    const SpriographStitchOptions o = model.GetStitchOptions();
    if (maximumDiameter != model.GetMaximumDiameter() || stitchOptions.StitchType != o.StitchType ||
        stitchOptions.MinimumStitchLength != o.MinimumStitchLength ||
        stitchOptions.MaximumStitchLength != o.MaximumStitchLength ||
        stitchOptions.MaximumGapToTrim != o.MaximumGapToTrim)
        return false;
    const auto& layers = model.GetColourParameters();
    if (colours.size() != layers.size())
        return false;
    for (size_t i = 0; i < colours.size(); ++i) {
        const ColourParameters::Parameters& theirs = layers[i].parameters;
        if (!colours[i].SameSettings(theirs) || !Qh4::Equal_Simple(colours[i].GetThread(), theirs.GetThread(), true))
            return false;
    }
    return true;
}

CSpirographProperties CSpirographProperties::GetCSpirographProperties(const SpirographAllParameters& model)
{
    // Starts with no layers, because one is appended for each layer of the model; a default layer
    // in front would make the sizes differ.
    CSpirographProperties p(0);
    p.maximumDiameter = model.GetMaximumDiameter();
    p.stitchOptions = model.GetStitchOptions();
    for (const ColourParameters& layer : model.GetColourParameters())
        p.colours.push_back(layer.parameters);
    return p;
}

SpirographAllParameters::SpirographAllParameters() : SpirographAllParameters(CSpirographProperties(1)) {}

// Entry k of the type counts belongs to entry k of the petal counts: index 3 stands for 5 petals,
// with 4 types. The petal counts run through 2 to 26 and then the even numbers 28 to 50, 37 in
// all, so both lists must change together. The index map leads from a petal count back to its
// entry.
SpirographAllParameters::SpirographAllParameters(const CSpirographProperties& properties)
    : m_petalTypeCounts{1, 2, 2, 4, 2, 6, 4, 6, 4, 10, 4, 12, 6, 8, 8, 16, 6, 18, 8,
                        12, 10, 22, 8, 20, 12, 12, 8, 16, 16, 12, 18, 16, 12, 20, 22, 16, 19}
{
    size_t k = 0;
    for (int n = 2; n <= 26; ++n)
        m_petalCounts[k++] = n;
    for (int n = 28; n <= 50; n += 2)
        m_petalCounts[k++] = n;
    Initialise(properties);
    for (size_t i = 0; i < m_petalCounts.size(); ++i)
        m_petalCountIndex.emplace(m_petalCounts[i], i);
}

// Replaces all layers by fresh ones that take over the parameters only, so their designs are
// generated anew. The first layer becomes selected, or none if the properties hold no layers. The
// combined design and the last random values are not touched.
void SpirographAllParameters::Initialise(const CSpirographProperties& properties)
{
    m_maximumDiameter = properties.maximumDiameter;
    m_stitchOptions = properties.stitchOptions;
    m_colours.clear();
    for (const ColourParameters::Parameters& p : properties.colours) {
        ColourParameters layer;
        layer.parameters = p;
        m_colours.push_back(std::move(layer));
    }
    if (m_colours.empty())
        m_selectedColour.reset();
    else
        m_selectedColour = 0u;
}

void SpirographAllParameters::Reset()
{
    Initialise(CSpirographProperties(1));
}

// The diameter and the stitch options enter the design of every layer, so changing either
// invalidates all of them.
void SpirographAllParameters::EmptyAllDesigns()
{
    for (ColourParameters& layer : m_colours)
        layer.design.reset();
}

void SpirographAllParameters::SetStitchOptions(SpriographStitchOptions options)
{
    m_stitchOptions = options;
    EmptyAllDesigns();
}

void SpirographAllParameters::SetMaximumDiameter(int diameter)
{
    m_maximumDiameter = diameter;
    EmptyAllDesigns();
}

std::vector<Qh4::CEmbThread> SpirographAllParameters::GetColours() const
{
    std::vector<Qh4::CEmbThread> threads;
    for (const ColourParameters& layer : m_colours)
        threads.push_back(layer.parameters.GetThread());
    return threads;
}

// Threads and layers pair up by index; whichever list is longer, its surplus is ignored.
void SpirographAllParameters::SetColours(const std::vector<Qh4::CEmbThread>& threads)
{
    for (size_t i = 0; i < threads.size() && i < m_colours.size(); ++i)
        m_colours[i].parameters.SetThread(threads[i]);
    if (ColourParameters* layer = Selected())
        layer->design.reset();
}

// Gives null when nothing is selected or the index lies past the end, and the layer accessors rely
// on this check. The pointer leads into the layer vector, so it must not be kept across adding or
// removing layers.
ColourParameters* SpirographAllParameters::Selected()
{
    return m_selectedColour && *m_selectedColour < m_colours.size() ? &m_colours[*m_selectedColour] : nullptr;
}

const ColourParameters* SpirographAllParameters::Selected() const
{
    return m_selectedColour && *m_selectedColour < m_colours.size() ? &m_colours[*m_selectedColour] : nullptr;
}

// An index past the end selects the last layer: 7 with three layers gives 2. Without layers
// nothing is selected.
void SpirographAllParameters::SetSelectedColour(unsigned index)
{
    m_selectedColour.reset();
    if (!m_colours.empty())
        m_selectedColour = std::min<unsigned>(index, static_cast<unsigned>(m_colours.size() - 1));
}

optional<unsigned> SpirographAllParameters::GetSelectedColour() const
{
    if (!Selected())
        return {};
    return m_selectedColour;
}

// Guarantees exactly one layer, selected. An existing first layer keeps its parameters and its
// design.
void SpirographAllParameters::ResetToFirstColour()
{
    if (m_colours.size() > 1)
        m_colours.resize(1);
    if (m_colours.empty())
        m_colours.emplace_back();
    m_selectedColour = 0u;
}

void SpirographAllParameters::AddColour()
{
    // The new layer is completed before it is appended, since growing the vector can invalidate
    // the pointer to the selected layer.
    ColourParameters layer;
    if (const ColourParameters* selected = Selected())
        layer.Copy(*selected);
    m_colours.push_back(std::move(layer));
    m_selectedColour = static_cast<unsigned>(m_colours.size() - 1);
}

// The last remaining layer cannot be removed. The selection keeps its index and so passes to the
// following layer, or to the new last one: of three layers, removing index 1 selects the former
// index 2, and removing index 2 selects index 1.
void SpirographAllParameters::RemoveColour()
{
    if (m_colours.size() < 2 || !Selected())
        return;
    const unsigned index = *m_selectedColour;
    m_colours.erase(m_colours.begin() + index);
    m_selectedColour = std::min<unsigned>(index, static_cast<unsigned>(m_colours.size() - 1));
}

// Swaps whole layers, so each cached design moves along with its parameters and nothing is
// regenerated. The selection follows the moved layer; the new order reaches the combined design at
// the next merge.
void SpirographAllParameters::MoveColourUp()
{
    if (m_colours.size() < 2 || !Selected() || *m_selectedColour == 0)
        return;
    const unsigned index = *m_selectedColour;
    std::swap(m_colours[index], m_colours[index - 1]);
    m_selectedColour = index - 1;
}

void SpirographAllParameters::MoveColourDown()
{
    if (m_colours.size() < 2 || !Selected() || *m_selectedColour + 1 >= m_colours.size())
        return;
    const unsigned index = *m_selectedColour;
    std::swap(m_colours[index], m_colours[index + 1]);
    m_selectedColour = index + 1;
}

// Calls the given parameter getter on the selected layer. An empty result means that no layer is
// selected, which keeps it apart from a value of 0.
template <class Getter>
optional<int> SpirographAllParameters::GetSelected(Getter get) const
{
    const ColourParameters* layer = Selected();
    if (!layer)
        return {};
    return (layer->parameters.*get)();
}

// Drops the layer's design even if the value is unchanged; without a selection the call does
// nothing. Other layers keep their designs, so an edit costs the regeneration of one layer.
template <class Setter>
void SpirographAllParameters::SetSelected(Setter set, int v)
{
    ColourParameters* layer = Selected();
    if (!layer)
        return;
    (layer->parameters.*set)(v);
    layer->design.reset();
}

using P = ColourParameters::Parameters;

optional<int> SpirographAllParameters::GetPercentOfDiameter() const { return GetSelected(&P::GetPercentOfDiameter); }
void SpirographAllParameters::SetPercentOfDiameter(int v) { SetSelected(&P::SetPercentOfDiameter, v); }
optional<int> SpirographAllParameters::GetNumberOfPetals() const { return GetSelected(&P::GetNumberOfPetals); }
void SpirographAllParameters::SetNumberOfPetals(int v) { SetSelected(&P::SetNumberOfPetals, v); }
optional<int> SpirographAllParameters::GetPetalType() const { return GetSelected(&P::GetPetalType); }
void SpirographAllParameters::SetPetalType(int v) { SetSelected(&P::SetPetalType, v); }
optional<int> SpirographAllParameters::GetCurvature() const { return GetSelected(&P::GetCurvature); }
void SpirographAllParameters::SetCurvature(int v) { SetSelected(&P::SetCurvature, v); }
optional<int> SpirographAllParameters::GetRotation() const { return GetSelected(&P::GetRotation); }
void SpirographAllParameters::SetRotation(int v) { SetSelected(&P::SetRotation, v); }
optional<int> SpirographAllParameters::GetNumberOfLines() const { return GetSelected(&P::GetNumberOfLines); }
void SpirographAllParameters::SetNumberOfLines(int v) { SetSelected(&P::SetNumberOfLines, v); }
optional<int> SpirographAllParameters::GetCurvatureSpacing() const { return GetSelected(&P::GetCurvatureSpacing); }
void SpirographAllParameters::SetCurvatureSpacing(int v) { SetSelected(&P::SetCurvatureSpacing, v); }
optional<int> SpirographAllParameters::GetRotationOffset() const { return GetSelected(&P::GetRotationOffset); }
void SpirographAllParameters::SetRotationOffset(int v) { SetSelected(&P::SetRotationOffset, v); }

void SpirographAllParameters::Random()
{
    std::call_once(m_seedInitializer, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });

    // Leaves layer 0 as the only and selected one, so the setters below, which act on the
    // selection, all reach it. The vector is not resized after this, so the reference stays valid.
    ResetToFirstColour();
    ColourParameters& layer = m_colours[0];
    layer.parameters.SetThread(Qh4::MakeCrimson());
    layer.parameters.SetPercentOfDiameter(100);
    layer.design.reset();

    // Both lists are built on first use and kept: the small one holds the 7 even counts from 8 to
    // 20, the large one the 12 even counts from 28 to 50.
    if (m_smallEvenPetalCounts.empty())
        for (const int n : m_petalCounts)
            if (n >= 8 && n <= 20 && n % 2 == 0)
                m_smallEvenPetalCounts.push_back(n);
    if (m_largeEvenPetalCounts.empty())
        for (const int n : m_petalCounts)
            if (n >= 28 && n <= 50 && n % 2 == 0)
                m_largeEvenPetalCounts.push_back(n);

    int petals = 0;
    // Each of the three groups is meant to be equally likely, whatever its size. The middle one
    // draws from 2 to 26, so even counts from 8 to 20 can come from two groups.
    switch (SpirographRand() % 3) {
    case 0: petals = m_smallEvenPetalCounts[static_cast<size_t>(SpirographRand()) % m_smallEvenPetalCounts.size()]; break;
    case 1: petals = SpirographRand() % 25 + 2; break;
    default: petals = m_largeEvenPetalCounts[static_cast<size_t>(SpirographRand()) % m_largeEvenPetalCounts.size()]; break;
    }
    SetNumberOfPetals(petals);
    const auto found = m_petalCountIndex.find(petals);
    const size_t index = found != m_petalCountIndex.end() ? found->second : 0;
    // Types count from 1. For 5 petals the index is 3 and the type count 4, so the draw gives 1 to
    // 4.
    SetPetalType(SpirographRand() % m_petalTypeCounts[index] + 1);
    // Draws a curvature from 20 to 200.
    SetCurvature(SpirographRand() % 181 + 20);
    SetRotation(0);

    int lines = 1;
    // More petals get fewer lines: up to 8 petals take 3 to 12 lines, 9 to 20 take 1 to 6, 21 to
    // 37 take 1 to 3, and above that there is a single line.
    if (petals > 37)
        lines = 1;
    else if (petals < 9)
        lines = SpirographRand() % 10 + 3;
    else if (petals > 20)
        lines = SpirographRand() % 3 + 1;
    else
        lines = SpirographRand() % 6 + 1;
    SetNumberOfLines(lines);

    // With several lines, either the curvature, the rotation or both vary from line to line. A
    // single line leaves the layer's spacing and offset as they were.
    if (lines != 1) {
        // Draws from -50 to -10 or 10 to 50. Values nearer to 0 are left out, so a drawn spacing
        // is at least 10 either way.
        auto spacing = [this] {
            if (m_curvatureSpacings.empty())
                for (int v = -50; v <= 50; ++v)
                    if (v < -9 || v > 9)
                        m_curvatureSpacings.push_back(v);
            return m_curvatureSpacings[static_cast<size_t>(SpirographRand()) % m_curvatureSpacings.size()];
        };
        switch (SpirographRand() % 3) {
        case 0:
            SetCurvatureSpacing(spacing());
            SetRotationOffset(0);
            break;
        case 1:
            SetCurvatureSpacing(0);
            SetRotationOffset(SpirographRand() % 65 - 32);
            break;
        default:
            SetCurvatureSpacing(spacing());
            SetRotationOffset(SpirographRand() % 65 - 32);
            break;
        }
    }

    // The snapshot must come last, after all values are set, or the comparison with the last
    // random values would fail at once.
    if (!m_lastRandom)
        m_lastRandom = std::make_unique<CSpirographProperties>();
    *m_lastRandom = CSpirographProperties::GetCSpirographProperties(*this);
}

// False until Random has run once; afterwards it turns true again if edited values are set back to
// the drawn ones.
bool SpirographAllParameters::ValuesSameAsLastRandom() const
{
    return m_lastRandom && *m_lastRandom == *this;
}

// Builds a new object instead of refilling the old one, so a combined design handed out earlier is
// not altered. Layers are merged in order, and those without a design are skipped.
void SpirographAllParameters::CreateStitches()
{
    m_combinedDesign = std::make_shared<Qh4::CEmbSubDesign>();
    for (const ColourParameters& layer : m_colours)
        if (layer.design)
            Qh4::StitchAlgorithms::MergeDesign(*m_combinedDesign, *layer.design, true);
}

std::unique_ptr<Graphics::CColourMap32bit> SpirographAllParameters::GetBitmap() const
{
    if (!m_combinedDesign)
        return nullptr;
    const CommonTypes::RectI b = Qh4::GetBounds(*m_combinedDesign, Qh4::EGetBounds::Stitches);
    // Computed in 64 bits, because the product of two 32-bit extents can overflow: 65536 x 65536
    // already does.
    const int64_t area = (int64_t(b.right) - b.left) * (int64_t(b.bottom) - b.top);
    float scale = 1;
    if (area >= 2)
        scale = std::min(1.0f, std::sqrt(kPreviewPixels / static_cast<float>(area)));

    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1,
                                                                     Qh4::Drawing::NoFlags, {});
    std::vector<uint32_t> pixels;
    CommonTypes::SizeI size;
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(*m_combinedDesign), params, scale, pixels, size, 0, nullptr);
    // Quarters the top byte and leaves the other three as they are: 0xFF112233 becomes 0x3F112233.
    for (uint32_t& w : pixels)
        w = (w & 0x00FFFFFFu) | (((w >> 24) >> 2) << 24);

    auto picture = std::make_unique<Graphics::CColourMap32bit>();
    // Data is set only if the buffer covers the full size. Otherwise the caller gets a picture
    // without data, whereas null means that there is no combined design yet.
    if (size.width > 0 && size.height > 0 && pixels.size() >= size_t(size.width) * size_t(size.height))
        picture->SetData(pixels.data(), static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height));
    return picture;
}

// Asking for the selected layer returns its design even if that is null; the combined design
// stands in only when no layer is selected.
std::shared_ptr<Qh4::IEmbSubDesign> SpirographAllParameters::GetDesign(bool whole) const
{
    if (!whole)
        if (const ColourParameters* layer = Selected())
            return layer->design;
    return m_combinedDesign;
}

SpirographUIResult CreateSpirographUIResult(SpirographAllParameters& model, bool selectedOnly, const SpiroTexts& texts)
{
    SpirographUIResult result;
    const SpriographStitchOptions options = model.GetStitchOptions();
    const int count = static_cast<int>(model.m_colours.size());
    for (int k = 1; k <= count; ++k) {
        ColourParameters& layer = model.m_colours[static_cast<size_t>(k - 1)];
        // A cached design is still valid, because the setters for the layer's numbers, the
        // diameter and the stitch options drop it. A layer whose generation gave null is tried
        // again on the next call.
        if (layer.design)
            continue;
        const ColourParameters::Parameters& s = layer.parameters;
        SpriographParam p;
        p.LeadingIntegers = {20, 500, 1, 1, 100, 100, 50, 0, 100, 8};
        p.LeadingFloats = {0.0f, 0.5f};
        p.LeadingInteger = 0;
        p.ColourIndex = k;
        p.ColourCount = count;
        p.DesignDiameter = model.m_maximumDiameter;
        p.PercentOfDiameter = s.GetPercentOfDiameter();
        p.Curvature = s.GetCurvature();
        p.Rotation = s.GetRotation();
        // The product is formed in 64 bits before dividing: a maximum of 1000 at 75 percent gives
        // 750.
        p.Diameter = static_cast<int32_t>(int64_t(model.m_maximumDiameter) * s.GetPercentOfDiameter() / 100);
        p.NumberOfPetals = s.GetNumberOfPetals();
        const int variations = static_cast<int>(FindSpriographVariationNumbers(p.NumberOfPetals).size());
        // Stored types count from 1, the generator's from 0. A type left over from another petal
        // count can exceed the variations on offer: type 4 with 2 variations gives index 3 and
        // falls back to 0. The stored parameter keeps its value.
        p.PetalType = s.GetPetalType() - 1;
        if (p.PetalType < 0 || p.PetalType >= variations)
            p.PetalType = 0;
        p.CurvatureFactor = static_cast<float>(s.GetCurvature()) / 100;
        // The rotation is stored in 64ths of a petal: 32 with 8 petals is 32 x 45 / 64 = 22.5
        // degrees, half a petal. Zero petals would divide by 0 and get no rotation.
        p.RotationDegrees = p.NumberOfPetals != 0 ? static_cast<float>(s.GetRotation()) *
                                                        (360.0f / static_cast<float>(p.NumberOfPetals)) / 64
                                                  : 0.0f;
        const SpriographMultiple lines{s.GetNumberOfLines(), s.GetCurvatureSpacing(), s.GetRotationOffset()};
        layer.design = GenerateSpirographDesign(p, lines, s.GetThread(), options, texts);
    }
    // Has to follow the loop, as it merges the designs just generated, and to precede the choice
    // below, which may return the combined design.
    model.CreateStitches();

    std::shared_ptr<Qh4::IEmbSubDesign> chosen = model.GetDesign(!selectedOnly);
    // Without stitches the result stays as constructed, with no design, bitmap or bounds filled
    // in.
    if (!chosen || chosen->GetStitchCount() == 0)
        return result;
    // The caller gets a clone, so changing it does not affect the model's cached designs.
    result.design = chosen->Clone();
    // Preview and bounds cover the combined design even when only the selected layer was asked
    // for.
    if (model.m_combinedDesign) {
        result.bitmap = model.GetBitmap();
        result.bounds = Qh4::GetBounds(*model.m_combinedDesign, Qh4::EGetBounds::Stitches);
    }
    return result;
}

} // namespace QorSoftware::StitchCreation
