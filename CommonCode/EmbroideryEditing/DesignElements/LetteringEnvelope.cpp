// The envelope of a lettering: the kind the user chose, turned into the engine's
// layout kind and a tracker of the matching class and style.
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Lettering/Trackers/BlockTrackerPresets.h"

#include <array>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

namespace LetteringEnvelope {

using Localization::StringID;
using namespace LetterLib;

namespace {

// Stands in the Rectangle and Block rows. The setters in SetLetterEnvelope don't receive it: a
// rectangle tracker has no style branch there, and a block tracker takes its style from the
// envelope value.
constexpr int32_t kNoStyle = -1;
// Doubles as the fallback row in KindInfo and as the row used for a value whose blockStyleFlag is
// set, whatever its kind.
constexpr uint32_t kBlockKind = 22;

// Indexed directly by EnvelopeValue::kind, so the row order is part of the contract.
// SetLetterEnvelope also derives styles by subtraction: bridges must start at row 5, side slopes
// at 17 and wavy lines at 19. Inserting or moving a row without changing those offsets would give
// trackers the wrong style.
constexpr std::array<EnvelopeKindInfo, kEnvelopeKindCount> kKinds = {{
    {StringID::Horizontal, true, kShapeStraightLine, Trackers::Rectangle, kNoStyle},
    {StringID::Vertical, true, kShapeVerticalColumn, Trackers::Rectangle, kNoStyle},
    {StringID::CircleClockwise, true, kShapeCircle, Trackers::Circle, 1},
    {StringID::CircleCounterClockwise, true, kShapeCircle, Trackers::Circle, 2},
    {StringID::FullCircle, true, kShapeCircle, Trackers::Circle, 0},
    {StringID::DoubleArch_72, true, kShapeBridge, Trackers::Bridge, 0},
    {StringID::Diamond_73, true, kShapeBridge, Trackers::Bridge, 1},
    {StringID::BridgeConvexDown, true, kShapeBridge, Trackers::Bridge, 2},
    {StringID::BridgeConcaveDown, true, kShapeBridge, Trackers::Bridge, 3},
    {StringID::BridgeConvexUp, true, kShapeBridge, Trackers::Bridge, 4},
    {StringID::BridgeConcaveUp, true, kShapeBridge, Trackers::Bridge, 5},
    {StringID::ArchOver, true, kShapeBridge, Trackers::Bridge, 6},
    {StringID::ArchUnder, true, kShapeBridge, Trackers::Bridge, 7},
    {StringID::FitToShape, true, kShapeBridge, Trackers::Bridge, 8},
    {StringID::PennantRight, true, kShapeBridge, Trackers::Bridge, 9},
    {StringID::PennantLeft, true, kShapeBridge, Trackers::Bridge, 10},
    {StringID::Fish, true, kShapeBridge, Trackers::Bridge, 11},
    {StringID::Perspective, true, kShapeSideSlope, Trackers::SideSlope, 0},
    {StringID::Italic, true, kShapeSideSlope, Trackers::SideSlope, 1},
    {StringID::FitToStraightLine, true, kShapeWavyLine, Trackers::WavyLine, 0},
    {StringID::FitToWavyLine, true, kShapeWavyLine, Trackers::WavyLine, 1},
    {StringID::Horizontal, false, kShapeBlock, Trackers::Block, kNoStyle},
    {StringID::Horizontal, true, kShapeBlock, Trackers::Block, kNoStyle},
}};

// Indexed by block style, 0 to 28, so the order must match the values cast to EBlockTrackerStyle
// in SetLetterEnvelope.
constexpr std::array<StringID, kBlockStyleCount> kBlockStyleNames = {
    StringID::Horizontal,        StringID::Rounded,           StringID::DoubleArch_94,    StringID::Diamond_73,
    StringID::Italic,            StringID::Freeform,          StringID::Flag,             StringID::FreeSculpt,
    StringID::ArchOver,          StringID::ArchUnder,         StringID::Fan,              StringID::Bowl,
    StringID::PennantRight,      StringID::PennantLeft,       StringID::Perspective,      StringID::BridgeConvexDown,
    StringID::BridgeConcaveDown, StringID::BridgeConvexUp,    StringID::BridgeConcaveUp,  StringID::Octagon,
    StringID::Zigzag,            StringID::Chevron,           StringID::Slope,            StringID::Butte,
    StringID::Gem,               StringID::Slide,             StringID::Pentagon,         StringID::Ramp,
    StringID::Rocket,
};

} // namespace

// An out-of-range kind gets the block row instead of reading past the table, so the returned
// reference is valid for any argument and lives as long as the program.
const EnvelopeKindInfo& KindInfo(uint32_t kind) { return kKinds[kind < kEnvelopeKindCount ? kind : kBlockKind]; }

std::wstring BlockStyleName(int32_t style)
{
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (style < 0 || style >= kBlockStyleCount)
        return {};
    return GetLocalizedString(kBlockStyleNames[std::size_t(style)]);
}

std::wstring EnvelopeName(const EnvelopeValue& value)
{
    if (value.kind >= kEnvelopeKindCount)
        return {};
    // Kind 22 has to be handled before the table lookup, because its row would always give
    // Horizontal. That name is right only when no block style is flagged.
    if (value.kind == kBlockKind)
        return value.blockStyleFlag ? BlockStyleName(value.blockStyle) : GetLocalizedString(StringID::Horizontal);
    const EnvelopeKindInfo& info = kKinds[value.kind];
    return info.hasName ? GetLocalizedString(info.name) : std::wstring();
}

} // namespace LetteringEnvelope

// Replaces the tracker object and carries over only the old one's position and angle. Validation
// comes before the first assignment, so a refusal changes nothing. No stitches are made here.
bool CLettering::SetLetterEnvelope(LetterLib::EnvelopeValue value)
{
    using namespace LetteringEnvelope;
    // A kind or block style outside the tables has no tracker or layout: the envelope
    // stays as it was.
    if (value.kind >= kEnvelopeKindCount || (value.blockStyleFlag && (value.blockStyle < 0 || value.blockStyle >= kBlockStyleCount)))
        return false;
    envelope = value;
    // The style flag outranks the kind: kind 3 with blockStyleFlag set gets the block layout and
    // tracker, not the circle's. Layout and tracker kind come from the same row, which keeps them
    // matched.
    const EnvelopeKindInfo& info = value.blockStyleFlag ? KindInfo(kBlockKind) : KindInfo(value.kind);
    letterParameters->shapeKind = info.layoutKind;
    trackerKind = int32_t(info.trackerKind);

    std::optional<PointF> position;
    std::optional<double> angle;
    // Placement must be read before the tracker is replaced below. With no earlier tracker the
    // casts give null, both optionals stay empty and the new tracker keeps its own placement.
    const std::shared_ptr<LetterLib::IBaseTracker> old = letterParameters->tracker;
    if (const auto* base = dynamic_cast<const LetterLib::LLBaseTracker*>(old.get())) {
        const Maths::AffineTransform t = base->GetTranslate();
        position = PointF{t.m4, t.m5};
    }
    if (const auto* rotate = dynamic_cast<const LetterLib::LLRotateTracker*>(old.get())) {
        const Maths::AffineTransform r = rotate->GetRotate();
        // The angle comes from the rotation matrix in degrees, and atan2 gives -180 to 180. With
        // m0 = 0 and m1 = -1 it is -90, which becomes 270.
        double degrees = std::atan2(double(r.m1), double(r.m0)) * 180 / LetterLib::kTrackerPi;
        if (degrees < 0)
            degrees += 360;
        // Anything above 359 wraps to 0: -0.5 first becomes 359.5, then 0.
        if (degrees > 359)
            degrees = 0;
        angle = degrees;
    }

    letterParameters->tracker = Trackers::getTracker(uint32_t(trackerKind));
    const std::shared_ptr<LetterLib::IBaseTracker>& tracker = letterParameters->tracker;
    if (auto* block = dynamic_cast<CBlockTracker*>(tracker.get())) {
        // Without the flag, as kinds 21 and 22 allow, the block tracker keeps the style it was
        // created with.
        if (value.blockStyleFlag) {
            block->SetBlockTrackerStyle(LetterLib::EBlockTrackerStyle(value.blockStyle));
            block->SetConstraintsByStyle(LetterLib::EBlockTrackerStyle(value.blockStyle));
        }
    } else if (auto* circle = dynamic_cast<CCircleTracker*>(tracker.get())) {
        // Circle styles must come from the table, since they don't follow the kind order: kinds 2,
        // 3 and 4 give styles 1, 2 and 0.
        circle->SetCircleStyle(uint8_t(info.style));
    } else if (auto* bridge = dynamic_cast<CBridgeTracker*>(tracker.get())) {
        // Kinds 5 to 16 become styles 0 to 11, the same numbers as in the table; FitToShape, kind
        // 13, gives 8.
        bridge->SetBridgeStyle(uint8_t(value.kind - 5));
    } else if (auto* slope = dynamic_cast<CSideSlopeTracker*>(tracker.get())) {
        slope->SetSlopeStyle(int32_t(value.kind - 17));
    } else if (auto* wavy = dynamic_cast<CWavyLineTracker*>(tracker.get())) {
        wavy->SetWavyLineStyle(uint8_t(value.kind - 19));
    }
    // Casting to the base classes lets one pair of steps serve every tracker class. An angle is
    // dropped when the new tracker cannot rotate.
    if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(tracker.get()); base && position)
        base->SetPosition(position->x, position->y);
    if (auto* rotate = dynamic_cast<LetterLib::LLRotateTracker*>(tracker.get()); rotate && angle)
        rotate->SetRotation(*angle);
    return true;
}

void CLettering::SetStepTracker(bool stepped)
{
    // Does nothing for other trackers. Call it after SetLetterEnvelope, which installs a new
    // tracker without passing on the stepped state.
    if (auto* wavy = dynamic_cast<CWavyLineTracker*>(letterParameters->tracker.get()))
        wavy->SetStepped(stepped);
}

std::vector<LetterTracker::Operation> CLettering::GetTrackerOperations() const
{
    // The list is built from the tracker held at this moment, so ask for it again after the
    // envelope changes.
    if (const auto* block = dynamic_cast<const CBlockTracker*>(letterParameters->tracker.get()))
        return LetterTracker::OperationsOf(*block);
    return {};
}

} // namespace QorSoftware::EmbroideryEditing
