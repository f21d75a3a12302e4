/*
 * Turns a monogram description into stitches and back into a storable record. The description goes
 * to the monogramming engine, the parts it returns are centred together and kept, and a merged
 * clone of them becomes the design the element shows. CreateStitches is the common last step of
 * creating, changing and loading, and it asks the engine for parts only when none are held, so
 * code that changes the description must clear the parts first. Rotation, translation and thread
 * replacements are stored beside the description, while scale is worked into a copy of it on
 * writing.
 */
#include "EmbroideryEditing/DesignElements/MonogramElement.h"

#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Fundamentals/BaseArchiver.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Monogramming/Monogramming.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace QorSoftware::EmbroideryEditing {

using Lettering::Monogramming::Data;
using Qh4::RecreationParams::CEmbMonogramParam;
using Qh4::RecreationParams::CEmbTransformationParam;
using Qh4::RecreationParams::ThreadReplacement;

namespace {

// Shifts all designs by one common offset, so their positions relative to each other stay as the
// engine laid them out. The centre is halved in integers, which keeps the shift a whole number:
// bounds of 100 to 301 give a centre of 200 and end up at -100 to 101.
void CenterDesigns(CMonogramElement::SubDesigns& designs)
{
    if (designs.empty())
        return;
    const CommonTypes::RectI joint = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    // Inverted bounds give no usable centre, so the designs stay where they are.
    if (joint.left > joint.right || joint.top > joint.bottom)
        return;
    const float cx = float((joint.left + joint.right) / 2);
    const float cy = float((joint.top + joint.bottom) / 2);
    for (const auto& d : designs)
        Qh4::StitchAlgorithms::Transform(*d, Maths::AffineTransform{1, 0, 0, 1, -cx, -cy});
}

// Halves round away from zero: 25 at a factor of 1.5 is 37.5 and becomes 38, and -25 becomes -38.
int32_t ScaledLength(int32_t length, double factor) { return Maths::RoundHalfAwayFromZero(double(length) * factor); }

// The overload for unsigned fields stops at zero before the conversion, because a negative value
// would wrap to a huge length.
uint32_t ScaledLength(uint32_t length, double factor)
{
    return uint32_t(std::max(0, Maths::RoundHalfAwayFromZero(double(length) * factor)));
}

// The record keeps no scale, so a scaled monogram is written as the description of the
// size it shows: letter heights, spacings, border margin and border line widths grow by
// the factor. Stitch lengths and densities stay, as they do when the monogram is made
// again at a new size.
void ScaleLengths(Data& data, double factor)
{
    // Changes the given description in place, so the caller has to pass a private copy and not the
    // one shared between clones.
    auto& m = data.m_monogram;
    m.m_largeFont.m_size = ScaledLength(m.m_largeFont.m_size, factor);
    m.m_smallFont.m_size = ScaledLength(m.m_smallFont.m_size, factor);
    m.m_spacing1 = ScaledLength(m.m_spacing1, factor);
    m.m_spacing2 = ScaledLength(m.m_spacing2, factor);
    m.m_border.m_margin = ScaledLength(m.m_border.m_margin, factor);
    m.m_border.m_satin.m_width = ScaledLength(m.m_border.m_satin.m_width, factor);
    m.m_border.m_motif.motifWidth = ScaledLength(m.m_border.m_motif.motifWidth, factor);
    m.m_border.m_motif.motifHeight = ScaledLength(m.m_border.m_motif.motifHeight, factor);
}

// The factor to bake into the description; none for an unscaled element. A monogram
// scales only proportionally; should the two factors differ, their geometric mean
// keeps its area.
std::optional<double> BakedFactor(const Maths::AffineTransform& scale)
{
    const double sx = scale.m0, sy = scale.m3;
    // An exact 1 means unscaled, and the description is then written without passing through any
    // rounding.
    if (sx == 1.0 && sy == 1.0)
        return std::nullopt;
    // Written as a negated test so that NaN fails it too. Zero, negative and infinite factors also
    // bake nothing, and the lengths are then stored as they are.
    if (!(sx > 0.0 && sy > 0.0 && std::isfinite(sx) && std::isfinite(sy)))
        return std::nullopt;
    // Factors of 4 and 1 give 2: the area grows fourfold either way.
    return std::sqrt(sx * sy);
}

} // namespace

// Takes over ready-made parts, so CreateStitches finds them in place and merges them without
// running the engine. The centring moves the designs themselves, which anyone else holding the
// same pointers will see. Once past the empty check, the caller's list is emptied even if the
// merge then fails.
std::unique_ptr<CMonogramElement> CMonogramElement::CreateElement(SubDesigns& designs, const Data& data)
{
    if (designs.empty())
        return nullptr;
    auto element = std::make_unique<CMonogramElement>();
    CenterDesigns(designs);
    element->subDesigns = std::move(designs);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly to leave the
    // caller an empty list.
    designs.clear();
    element->monogramData = std::make_shared<const Data>(data);
    if (!element->CreateStitches())
        return nullptr;
    return element;
}

// Merges the held parts, or lays them out from the description first if there are none. The early
// returns come before sourceDesign is assigned, which is why a failure leaves the previous
// stitches showing.
bool CMonogramElement::CreateStitches()
{
    if (subDesigns.empty()) {
        if (!monogramData)
            return false;
        // Collected in a local list, so an empty result leaves subDesigns empty and a later call
        // tries the engine again.
        SubDesigns made = Lettering::Monogramming::CMonogramming().CreateMonogram(*monogramData);
        if (made.empty())
            return false;
        subDesigns = std::move(made);
        CenterDesigns(subDesigns);
    }
    const auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(subDesigns, true, false,
                                                                     Qh4::StitchAlgorithms::AlignmentBehaviour::KeepAlignment);
    if (merged.empty() || !merged.front())
        return false;
    // The element shows a clone, so work on sourceDesign does not reach back into the merge
    // result.
    sourceDesign = merged.front()->Clone();
    // The new design replaces the old one entirely, so the hoop side has to be set on it again.
    sourceDesign->SetHoopSide(GetHoopSide());
    SetupNotesAndSettings();
    RefreshAppliqueCount();
    ClearCache();
    return true;
}

bool CMonogramElement::SetMonogramData(const Data& data)
{
    // A new object replaces the old description, so clones that share the old one keep it
    // unchanged.
    monogramData = std::make_shared<const Data>(data);
    // Without this CreateStitches would merge the parts of the old description again and never
    // look at the new one.
    subDesigns.clear();
    ClearColourSubs();
    return CreateStitches();
}

// The flag only steers what CopyStateInto does. The description is shared because it is never
// altered in place, while the parts are cloned in either case.
std::unique_ptr<IBaseElement> CMonogramElement::Clone(bool deep) const
{
    auto c = std::make_unique<CMonogramElement>();
    // The scale goes with the clone as well: the record keeps none, so undo would lose it.
    CopyStateInto(*c, deep);
    c->monogramData = monogramData;
    for (const auto& d : subDesigns)
        c->subDesigns.push_back(d->Clone());
    return c;
}

std::shared_ptr<const libQh4::RecreationParameters> CMonogramElement::GetRecreationParameters() const
{
    if (!monogramData)
        return nullptr;
    auto record = std::make_shared<CEmbMonogramParam>();
    // The angle is stored in tenths of a degree: 45 degrees becomes 450, which
    // SetRecreationParameters divides by 10 again.
    record->Rotation = uint16_t(Maths::RoundHalfAwayFromZero(double(RecordedAngle()) * 10.0));
    record->Translation = libQh4::Qh4PointF{translationTransform.m4, translationTransform.m5};
    record->IsResize = resizeMode;
    // The record holds a signed 16-bit index, so the bits are passed through unchanged: 40000 is
    // stored as -25536, and reading it back through uint16_t gives 40000.
    for (const auto& [index, thread] : threadReplacements)
        record->replacements.push_back(ThreadReplacement{int16_t(uint16_t(index)), thread});
    MemoryWriteArchiverT<CBaseArchiver> w;
    // Save only reads the description; the copy keeps the shared one untouched.
    Data copy(*monogramData);
    if (const auto factor = BakedFactor(scaleTransform))
        ScaleLengths(copy, *factor);
    // A non-zero result means the description could not be written, and no record is returned
    // rather than one without it.
    if (copy.Save(w) != 0)
        return nullptr;
    record->MonogramData = w.GetBytes();
    return record;
}

// Restores the placement first and then the description. A null record or one of another type is
// refused before anything changes; if the description fails to load, the new placement stays and
// the result is false.
bool CMonogramElement::SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    const auto* emng = dynamic_cast<const CEmbMonogramParam*>(record.get());
    if (emng == nullptr)
        return false;
    ClearCache();
    resizeMode = emng->IsResize;
    translationTransform = Maths::AffineTransform{1, 0, 0, 1, emng->Translation.x, emng->Translation.y};
    const double theta = double(emng->Rotation) / 10.0 * M_PI / 180.0;
    const float cosine = float(std::cos(theta));
    const float sine = float(std::sin(theta));
    // Coefficients are in the order x' = m0 x + m2 y, y' = m1 x + m3 y. A stored 900 is 90
    // degrees, so cosine is 0, sine is 1 and the point (1, 0) turns to (0, 1).
    rotationTransform = Maths::AffineTransform{cosine, sine, -sine, cosine, 0, 0};
    for (const auto& r : emng->replacements)
        threadReplacements.emplace(uint64_t(uint16_t(r.ColourIndex)), r.thread);
    // A description that fails to load is not kept half read: the element holds an empty one.
    monogramData = std::make_shared<const Data>();
    subDesigns.clear();
    // Loaded into a separate object and handed to the element only after Load has succeeded.
    auto data = std::make_shared<Data>();
    try {
        MemoryReadArchiverT<CBaseArchiver> r(emng->MonogramData);
        if (data->Load(r) != 0)
            return false;
    } catch (const Archivers::ReadRanOutOfBytes&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    monogramData = std::move(data);
    return CreateStitches();
}

// Gives each part as a design of its own, with a record that can place it without the rest of the
// monogram. The held parts are cloned and stay untouched, but the element's notes and settings are
// emptied as they are handed over, so a second call has none left to give.
CMonogramElement::SubDesigns CMonogramElement::GetMonogramSubDesigns()
{
    const Maths::AffineTransform m = Maths::Concat(translationTransform, rotationTransform);
    const Maths::AffineTransform& s = scaleTransform;
    const Maths::AffineTransform& rot = rotationTransform;
    SubDesigns result;
    // Index of the current part's first colour when the colours of all parts are counted in order.
    uint64_t offset = 0;
    for (const auto& part : subDesigns) {
        std::shared_ptr<Qh4::IEmbSubDesign> d = part->Clone();
        Qh4::StitchAlgorithms::Transform(*d, m);
        const uint64_t colours = d->GetColourCount();
        // The qualified call goes past this class's override, whose record describes the whole
        // monogram and not a single part.
        const auto rp = CEmbroidery::GetRecreationParameters();
        if (const auto* t = dynamic_cast<const CEmbTransformationParam*>(rp.get())) {
            // Each part edits its own copy of the record, so one part's translation and
            // replacements do not leak into the next.
            auto own = std::make_shared<CEmbTransformationParam>(*t);
            std::shared_ptr<Qh4::IEmbSubDesign> centred = part->Clone();
            // The record stores the part centred on itself, so its centre within the monogram has
            // to be added to the translation. With no scaling, a 90 degree turn and a centre at
            // (200, 0), the sum adds 0 to x and 200 to y.
            const CommonTypes::RectI b = Qh4::GetBounds(*centred, Qh4::EGetBounds::Stitches);
            const float cx = float((b.left + b.right) / 2);
            const float cy = float((b.top + b.bottom) / 2);
            Qh4::StitchAlgorithms::Transform(*centred, Maths::AffineTransform{1, 0, 0, 1, -cx, -cy});
            own->design = centred;
            const float sx = s.m0 * cx + s.m2 * cy + s.m4;
            const float sy = s.m1 * cx + s.m3 * cy + s.m5;
            own->Translation.x += float(Maths::RoundHalfAwayFromZero(rot.m0 * sx + rot.m2 * sy + rot.m4));
            own->Translation.y += float(Maths::RoundHalfAwayFromZero(rot.m1 * sx + rot.m3 * sy + rot.m5));
            std::vector<ThreadReplacement> kept;
            for (const auto& r : own->replacements) {
                const uint64_t index = uint16_t(r.ColourIndex);
                // Keeps the replacements that fall in this part and renumbers them from zero. With
                // parts of 2 and 3 colours, index 3 is dropped for the first and becomes index 1
                // of the second.
                if (index >= offset && index < offset + colours)
                    kept.push_back(ThreadReplacement{int16_t(uint16_t(index - offset)), r.thread});
            }
            own->replacements = std::move(kept);
            const auto types = d->EnumerateTextTypes();
            if (types.count(Qh4::EmbTextType::Notes) || types.count(Qh4::EmbTextType::Settings)) {
                // Old texts are removed first, so later parts end up without any once the
                // element's own have gone to an earlier part.
                d->SetDesignText(Qh4::EmbTextType::Notes, std::nullopt);
                if (!notes.empty()) {
                    d->SetDesignText(Qh4::EmbTextType::Notes, Utf16ToUtf8(notes));
                    notes.clear();
                }
                d->SetDesignText(Qh4::EmbTextType::Settings, std::nullopt);
                if (!settings.empty()) {
                    d->SetDesignText(Qh4::EmbTextType::Settings, Utf16ToUtf8(settings));
                    settings.clear();
                }
            }
            d->SetRecreationParams(own);
        }
        result.push_back(d);
        offset += colours;
    }
    return result;
}

void CMonogramElement::ScaleOperation(int x, int y, ExtendedEnum tool, bool, bool fromCentre)
{
    // A monogram only scales proportionally, whatever the caller asks.
    CEmbroidery::ScaleOperation(x, y, tool, true, fromCentre);
}

void CMonogramElement::DrawTracker(IDrawContext& context, float zoom)
{
    // No frame is drawn until there is a cached image for it to surround.
    if (!cachedImage)
        return;
    context.DrawRectTrackers(GetTransform(), rotationTransform, TrackerRectOf(GetUnderlyingDesignRectangle()),
                             rotatePoint, zoom, IsInHoop() == InHoop, enabled, 3, handlesHidden);
}

void CMonogramElement::DrawRotateTracker(IDrawContext& context, float zoom)
{
    CVodElementBase::DrawRotateTrackerOfKind(context, zoom, IDrawContext::TrackerParamsType(3),
                                             GetUnderlyingDesignRectangle(), GetTransform(), GetRotatePoint());
}

bool CMonogramElement::BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected)
{
    using Localization::StringID;
    EmbellishmentGeometry::BuildCombineOrPropertiesMenu(builder, severalSelected);
    // Offered for a single selection and for several elements alike.
    builder.AddTopMostMenuItem(ContextMenuCommand::FixAsStitches, GetLocalizedString(StringID::FixAsStitches), nullptr,
                               nullptr, nullptr);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
