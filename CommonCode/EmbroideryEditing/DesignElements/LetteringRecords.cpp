// The lettering and super-design records a lettering is saved with and rebuilt from.
#include "EmbroideryEditing/DesignElements/Lettering.h"

#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListLimits.h"
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "Fundamentals/BaseArchiver.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"

#include <cmath>
#include <exception>
#include <set>

namespace QorSoftware::EmbroideryEditing {

using Qh4::RecreationParams::CEmbLetteringParam;
using Qh4::RecreationParams::CEmbSuperDesignParam;
using Qh4::RecreationParams::ThreadReplacement;

namespace {

// The angle field: tenths of a degree, 0 to 3590.
uint16_t RecordedRotation(const Maths::AffineTransform& r)
{
    // The divisor is the number of radians in a degree. atan2 gives -180 to 180, and negative
    // angles are moved up by a full turn: -90 becomes 270 and is recorded as 2700.
    double degrees = std::atan2(r.m1, r.m0) / double(0.017453292f);
    if (degrees < 0)
        degrees += 360;
    // Angles above 359 wrap to 0, so 359.4 is recorded as 0 and not as 3594.
    if (degrees > 359)
        degrees = 0;
    return uint16_t(Maths::RoundHalfAwayFromZero(degrees * 10));
}

// The counterpart of ReadStitchProperties, which takes these bytes back from a record.
std::vector<uint8_t> StitchPropertiesBytes(const ShapeListObjects::CShapeList& list)
{
    MemoryWriteArchiverT<CBaseArchiver> w;
    list.SerializeWriteV1(w, ShapeListObjects::SchemaWriteVersion::Current);
    return w.GetBytes();
}

std::vector<ThreadReplacement> Replacements(const std::map<uint64_t, Qh4::CEmbThread>& overrides)
{
    std::vector<ThreadReplacement> out;
    // The record's index has 16 bits. An index above 32767 is stored as a negative number, for
    // example 40000 as -25536, and Overrides turns it back.
    for (const auto& [index, thread] : overrides)
        out.push_back(ThreadReplacement{int16_t(uint16_t(index)), thread});
    return out;
}

std::map<uint64_t, Qh4::CEmbThread> Overrides(const std::vector<ThreadReplacement>& replacements)
{
    std::map<uint64_t, Qh4::CEmbThread> out;
    // Going through uint16_t restores the index: -25536 becomes 40000 again. Widened directly, it
    // would turn into a huge 64-bit number that matches no colour.
    for (const auto& r : replacements)
        out.emplace(uint64_t(uint16_t(r.ColourIndex)), r.thread); // the first of a twice-given index counts
    return out;
}

} // namespace

// Null means the bytes could not be read, while no bytes at all is a valid, empty list. Callers
// must keep the two apart, because null makes them reject the whole record.
std::unique_ptr<ShapeListObjects::CShapeList> CLettering::ReadStitchProperties(const std::vector<uint8_t>& bytes)
{
    auto list = std::make_unique<ShapeListObjects::CShapeList>();
    if (bytes.empty())
        return list;
    try {
        MemoryReadArchiverT<CBaseArchiver> r(bytes);
        ShapeListObjects::SerializeReadV1Bounded(r, *list);
    } catch (const Archivers::ReadRanOutOfBytes&) {
        // The partly filled list is discarded with the local pointer, so a caller does not see
        // half of the properties.
        return {};
    } catch (const std::exception&) {
        return {};
    }
    return list;
}

// Writes the element's current state into the record that fits its shape type. It has to run while
// flips, colour overrides and tracker transform are still set, since CreateFinishedLettering
// resets them afterwards. The result is null for a font lettering without an LLBaseTracker and for
// shape types that have no record.
std::shared_ptr<const libQh4::RecreationParameters> CLettering::GetRecreationParameters() const
{
    const uint16_t angle = RecordedRotation(GetRotate());
    auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(letterParameters->tracker.get());
    const Maths::AffineTransform translate = base ? base->GetTranslate() : Maths::AffineTransform{};
    const LetterLib::LetterParameters& p = *letterParameters;
    if (shapeType == FontLettering) {
        if (base == nullptr)
            return nullptr;
        auto record = std::make_shared<CEmbLetteringParam>();
        record->FontUUID = Utf16ToUtf8(resourceUUID);
        record->Text = Utf16ToUtf8(p.letters);
        record->IsReverse = p.reverse;
        // Stored in tenths; reading divides by 10 in whole numbers, so 250 comes back as 25.
        record->Height = uint16_t(p.letterSize * 10);
        record->Gap = int16_t(p.letterGap);
        record->Rotation = angle;
        record->Translation = libQh4::Qh4PointF{translate.m4, translate.m5};
        record->ScaleWidth = float(p.letterWidth);
        record->ScaleHeight = float(p.letterHeight);
        record->DivivirionType = p.connection == 1 ? 1 : 0;
        // Recorded as 2 for centre, 1 for right and 0 for everything else, which is read back as
        // left.
        record->Alignment = p.alignment == LetterLib::kAlignCentre ? 2 : p.alignment == LetterLib::kAlignRight ? 1 : 0;
        // Kept to one decimal: a spacing of 1.25 becomes 12.5, is rounded to 13, and is read back
        // as 1.3.
        record->LineSpacing = uint16_t(Maths::RoundHalfAwayFromZero(p.lineSpacing * 10));
        record->IsFlipLeftRight = flipLeftRight;
        record->IsFlipTopBottom = flipTopBottom;
        record->ColorSort = colourSort;
        record->EnvelopeType = uint16_t(envelope.kind);
        MemoryWriteArchiverT<CBaseArchiver> w;
        // The tracker writes its own state, and SetRecreationParameters passes the bytes to the
        // same tracker interface for reading.
        base->Serialize(w);
        record->EnvelopeData = w.GetBytes();
        record->StitchAttributesData = StitchPropertiesBytes(*stitchProperties);
        record->replacements = Replacements(colourOverrides);
        return record;
    }
    if (shapeType != SuperDesign && shapeType != Frame && shapeType != Flourish)
        return nullptr;
    auto record = std::make_shared<CEmbSuperDesignParam>();
    // Stored one below the enum value. Reading accepts 0 to 2 and adds the one back.
    record->Type = uint8_t(shapeType - 1);
    record->FontUUID = Utf16ToUtf8(resourceUUID);
    // Counted from 0, so the reference letter itself is design 0.
    record->DesignIndex = uint8_t(p.refChar - int32_t(LetterLib::kReferenceA));
    record->Height = uint16_t(p.letterSize * 10);
    record->Rotation = angle;
    record->Translation = libQh4::Qh4PointF{translate.m4, translate.m5};
    record->ScaleWidth = float(p.letterWidth);
    record->ScaleHeight = float(p.letterHeight);
    record->IsFlipLeftRight = flipLeftRight;
    record->IsFlipTopBottom = flipTopBottom;
    record->StitchAttributesData = StitchPropertiesBytes(*stitchProperties);
    record->replacements = Replacements(colourOverrides);
    return record;
}

// The part of restoring shared by both record kinds: position, rotation and colour replacements.
void CLettering::PlaceFromRecord(libQh4::Qh4PointF position, uint16_t rotation,
                                 const std::vector<ThreadReplacement>& replacements)
{
    auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(letterParameters->tracker.get());
    // A NaN or infinite coordinate would spoil later arithmetic on the tracker, so such a position
    // is ignored and the tracker stays where it is.
    if (base && std::isfinite(position.x) && std::isfinite(position.y))
        base->SetPosition(position.x, position.y);
    if (auto* rotate = dynamic_cast<LetterLib::LLRotateTracker*>(letterParameters->tracker.get())) {
        // The record holds tenths of a degree: 2700 becomes 270.
        rotate->SetRotation(rotation / 10.0);
    }
    // Replaces the whole map, so overrides set earlier do not survive, even if the record has
    // none.
    colourOverrides = Overrides(replacements);
}

// Rebuilds the element from either record kind and then makes its stitches. A null record or one
// of another kind is refused without any change. The result is that of MakeStitches, so false can
// also mean that the fields were restored but no stitches could be made.
bool CLettering::SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    LetterLib::LetterParameters& p = *letterParameters;
    if (const auto* ltrg = dynamic_cast<const CEmbLetteringParam*>(record.get())) {
        // The stitch properties are read first, so that a damaged record leaves the element as it was.
        auto properties = ReadStitchProperties(ltrg->StitchAttributesData);
        if (!properties)
            return false;
        if (!SetUUID(Utf8ToUtf16(ltrg->FontUUID), FontLettering))
            return false;
        p.letters = Utf8ToUtf16(ltrg->Text);
        p.letterSize = ltrg->Height / 10;
        p.letterHeight = ltrg->ScaleHeight;
        p.letterWidth = ltrg->ScaleWidth;
        p.lineSpacing = double(float(ltrg->LineSpacing) / 10.0f);
        p.letterGap = ltrg->Gap;
        // Must come after SetUUID, which sets colourSort according to the kind of resource and
        // would overwrite the recorded choice.
        colourSort = ltrg->ColorSort;
        p.alignment = ltrg->Alignment == 2 ? LetterLib::kAlignCentre
                      : ltrg->Alignment == 1 ? LetterLib::kAlignRight
                                             : LetterLib::kAlignLeft;
        // Values above 1 are not written by GetRecreationParameters; for them the connection stays
        // as it is.
        if (ltrg->DivivirionType <= 1)
            p.connection = ltrg->DivivirionType;
        const uint32_t kind = ltrg->EnvelopeType;
        SetLetterEnvelope(LetterLib::EnvelopeValue{kind, kind == 22, 0});
        p.reverse = ltrg->IsReverse;
        p.refChar = int32_t(LetterLib::kReferenceA);
        designNumber = 1;
        flipLeftRight = ltrg->IsFlipLeftRight;
        flipTopBottom = ltrg->IsFlipTopBottom;
        // Swapping hands over the entries without copying them; the old ones go away together with
        // the local list.
        stitchProperties->entries().swap(properties->entries());
        PlaceFromRecord(ltrg->Translation, ltrg->Rotation, ltrg->replacements);
        // The saved tracker state is read after the position and rotation have been set. A short
        // or malformed block does not fail the record.
        if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(p.tracker.get())) {
            bool read = false;
            try {
                MemoryReadArchiverT<CBaseArchiver> r(ltrg->EnvelopeData);
                read = base->Serialize(r);
            } catch (const Archivers::ReadRanOutOfBytes&) {
                read = false;
            } catch (const std::exception&) {
                read = false;
            }
            // Zeroed bounds differ from any real measured box, so MakeStitches initialises the
            // tracker from the measured one.
            if (!read)
                base->SetOriginalBounds(CommonTypes::RectI{0, 0, 0, 0});
        }
    } else if (const auto* supd = dynamic_cast<const CEmbSuperDesignParam*>(record.get()); supd && supd->Type <= 2) {
        auto properties = ReadStitchProperties(supd->StitchAttributesData);
        if (!properties)
            return false;
        if (!SetUUID(Utf8ToUtf16(supd->FontUUID), shapeTypeContained(supd->Type + 1)))
            return false;
        SetLetterEnvelope(LetterLib::EnvelopeValue{0, false, 0});
        p.letterSize = supd->Height / 10;
        p.letterHeight = supd->ScaleHeight;
        p.letterWidth = supd->ScaleWidth;
        // The three fields describe the same design and must agree: index 3 gives the fourth
        // letter from the reference, design number 4 and the text "D".
        p.refChar = int32_t(LetterLib::kReferenceA) + supd->DesignIndex;
        designNumber = supd->DesignIndex + 1;
        p.letters = std::wstring(1, wchar_t(L'A' + supd->DesignIndex));
        flipLeftRight = supd->IsFlipLeftRight;
        flipTopBottom = supd->IsFlipTopBottom;
        stitchProperties->entries().swap(properties->entries());
        PlaceFromRecord(supd->Translation, supd->Rotation, supd->replacements);
    } else {
        return false;
    }
    // Makes MakeStitches scale the tracker to the letterWidth and letterHeight just restored.
    refitTracker = true;
    cachedBitmap.reset();
    return MakeStitches();
}

} // namespace QorSoftware::EmbroideryEditing
