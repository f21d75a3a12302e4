/*
 * Turns a loaded list of shape objects into stitches and keeps the editing state around it: scale,
 * flips, rotation, placement, texts and thread choices. The state is copy on write, so a method
 * that changes it first swaps in a copy. Stitches come from a clone of the list: threads and scale
 * go in before stitching, flips after it, and rotation and translation only on the finished copy.
 * The stitch cache is keyed by scale and flips alone, so a change of threads must clear it, while
 * turning or moving keeps it. CreateFinishedElement ends editing by replacing the state with one
 * that holds the finished design.
 */
#include "EmbroideryEditing/DesignElements/VodElementBase.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Fundamentals/ArchiverStream.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbVodSubDesignParam;
using ShapeListObjects::CShapeList;

// One counter for all elements; it is atomic because StitchObjects may run on several threads at
// once.
std::atomic<uint64_t> CVodElementBase::stitchGenerations{0};

namespace {

// Used when a record is read; kRecordDegreesDivisor is used when one is written. They differ by
// about 7 parts in a billion, which moves 3599 tenths by less than 0.0001 of a tenth, so rounding
// gives back the same value.
constexpr double kRadiansPerDegree = 0.017453292522222223;
constexpr double kRecordDegreesDivisor = 0.0174532924;
// A whole turn in the record's tenths of a degree: stored as none.
constexpr int32_t kWholeTurnTenths = 3600;

// Every new element starts on this one shared state; it is never written, since the first change
// goes to a copy.
std::shared_ptr<const CVodElementBase::GeneralState> DefaultState()
{
    static const auto state = std::make_shared<const CVodElementBase::GeneralState>();
    return state;
}

// One colour slot: a colour change, or one internal thread of an object.
struct ColourSlot {
    // Exactly one of the two pointers is set. Neither owns its object, so a slot is valid only
    // while the list lives.
    ShapeListObjects::SColourStitch* colourChange = nullptr;
    ShapeListObjects::IInternalThreads* threads = nullptr;
    uint32_t internalIndex = 0;
};

// The slots of the top-level objects in list order; groups are not entered.
template <class F>
void ForEachColourSlot(const CShapeList& list, F f)
{
    // Slot numbers are the keys of threadReplacements and of saved records, so reading,
    // recolouring and counting must all use this walk. A colour change, an object with three
    // internal threads and another colour change give slots 0, 1 to 3, and 4. Null entries and
    // other objects take no number.
    uint64_t slot = 0;
    for (const auto& entry : list.entries()) {
        ShapeListObjects::MyObject* object = entry ? entry->object.get() : nullptr;
        if (!object)
            continue;
        if (auto* colour = dynamic_cast<ShapeListObjects::SColourStitch*>(object)) {
            f(slot++, ColourSlot{colour, nullptr, 0});
        } else if (auto* threads = dynamic_cast<ShapeListObjects::IInternalThreads*>(object)) {
            const uint32_t count = threads->GetInternalThreadCount();
            for (uint32_t i = 0; i < count; ++i)
                f(slot++, ColourSlot{nullptr, threads, i});
        }
    }
}

// The loaded list is shared by successive states, so threads and scaled points are written to a
// clone and the original stays as loaded.
std::unique_ptr<CShapeList> CloneWithThreads(const CShapeList& list, const std::map<uint64_t, Qh4::CEmbThread>& threads)
{
    auto clone = std::make_unique<CShapeList>();
    list.CloneTo(*clone, CShapeList::ECloneToMode::WithFlagsAndGroups);
    UpdateThreads(*clone, threads);
    return clone;
}

} // namespace

// A key that matches no slot in the list has no effect.
void UpdateThreads(CShapeList& list, const std::map<uint64_t, Qh4::CEmbThread>& replacements)
{
    if (replacements.empty())
        return;
    ForEachColourSlot(list, [&](uint64_t slot, const ColourSlot& s) {
        const auto it = replacements.find(slot);
        if (it == replacements.end())
            return;
        if (s.colourChange)
            s.colourChange->SetEmbThread(it->second);
        else
            s.threads->SetInternalThreadAt(s.internalIndex, it->second);
    });
}

CVodElementBase::CVodElementBase() : generalState(DefaultState()) {}

// The copy is shallow: the shape list and the designs are held by pointer and stay shared with
// earlier states. A returned reference is good only until the next call, which installs another
// copy and may free this one.
CVodElementBase::GeneralState& CVodElementBase::MutatedGeneralState()
{
    auto copy = std::make_shared<GeneralState>(*generalState);
    // Taken before the move, because copy is empty afterwards and generalState gives only const
    // access.
    GeneralState& writable = *copy;
    generalState = std::move(copy);
    return writable;
}

void CVodElementBase::StitchObjects(const CShapeList& list, Qh4::IEmbSubDesign& design) const
{
    ++stitchGenerations;
    list.CreateStitchesFinal(ShapeListObjects::StandardStitchParams(), design);
}

// Loading.

bool CVodElementBase::InitializeFromVodFileBytes(std::vector<uint8_t> bytes)
{
    // List and texts are filled locally and reach the element only after the load has succeeded.
    auto list = std::make_shared<CShapeList>();
    ShapeListObjects::TextFieldMap texts;
    // The stream reads the bytes in place, so they may be moved into vodFileBytes only once
    // loading is over.
    Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
    const uint32_t status = ShapeListObjects::Load(
        *list, stream, {},
        [&](uint32_t key, const std::string& text) {
            texts[key] = text;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        {}, {}, {});
    if (status != ShapeListObjects::kVodLoaded)
        return false;
    // Kept unchanged because GetRecreationParameters stores these bytes in the record; edits are
    // saved beside them as separate values.
    vodFileBytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    GeneralState& s = MutatedGeneralState();
    s.rotationTransform = AffineTransform{};
    s.scaleTransform = AffineTransform{};
    s.translationTransform = AffineTransform{};
    s.flipLeftRight = false;
    s.flipTopBottom = false;
    // A text the container did not supply comes out as an empty string.
    s.notes = texts[ShapeListObjects::NotesText];
    s.settings = texts[ShapeListObjects::SettingsText];
    // Old choices are keyed by slots of the previous list and would recolour unrelated slots of
    // the new one.
    s.threadReplacements.clear();
    s.shapeList = std::move(list);
    return true;
}

bool CVodElementBase::SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    const auto vod = PermissiveDynamicCast<const CEmbVodSubDesignParam>(record);
    if (!vod || !vod->StitchAttributesData)
        return false;
    // The cache key covers neither objects nor threads, so stitches of the previous design could
    // otherwise pass as current.
    ClearCache();
    {
        // The braces end this reference before MutatedGeneralState is called again below and
        // replaces the state.
        GeneralState& s = MutatedGeneralState();
        s.translationTransform = AffineTransform{1, 0, 0, 1, vod->Translation.x, vod->Translation.y};
        // Rotation is in tenths of a degree: 3595 becomes 359.5 degrees, about 6.2745 radians.
        s.rotationTransform = ElementGeometry::RotationBy((double(vod->Rotation) / 10.0) * kRadiansPerDegree);
        s.scaleTransform = ElementGeometry::ScaleBy(vod->ScaleWidth, vod->ScaleHeight);
        s.flipLeftRight = vod->IsFlipLeftRight;
        s.flipTopBottom = vod->IsFlipTopBottom;
        s.notes = vod->Notes;
        s.settings = vod->Settings;
        // The index goes through uint16_t, so a stored -1 becomes slot 65535 and is written back
        // as -1 on saving.
        s.threadReplacements.clear();
        // The first entry for a slot stays.
        for (const auto& r : vod->replacements)
            s.threadReplacements.emplace(uint64_t(uint16_t(r.ColourIndex)), r.thread);
    }
    std::shared_ptr<CShapeList> list = ShapeListObjects::Load(*vod->StitchAttributesData);
    if (!list)
        return false;
    vodFileBytes = vod->StitchAttributesData;
    MutatedGeneralState().shapeList = std::move(list);
    return true;
}

// Splits the state back into the values SetRecreationParameters reads. Without container bytes
// there is nothing to rebuild from, so the result is null.
std::shared_ptr<CEmbVodSubDesignParam> CVodElementBase::GetRecreationParameters() const
{
    if (!vodFileBytes)
        return nullptr;
    const GeneralState& s = *generalState;
    auto record = std::make_shared<CEmbVodSubDesignParam>();
    // m0 and m1 hold the cosine and sine. atan2 gives -180 to 180 degrees, so a turn of -90
    // becomes 270 and is stored as 2700.
    double degrees = std::atan2(s.rotationTransform.m1, s.rotationTransform.m0) / kRecordDegreesDivisor;
    if (degrees < 0.0)
        degrees += 360.0;
    // Only an angle that rounds to a whole turn counts as none, as for plain embroidery:
    // 359.5 degrees is stored as 3595, so a turned design is never saved unturned.
    int32_t tenths = Maths::RoundHalfAwayFromZero(degrees * 10.0);
    // 359.96 degrees gives 3599.6, rounds to 3600 and is stored as 0.
    if (tenths >= kWholeTurnTenths)
        tenths = 0;
    record->Rotation = uint16_t(tenths);
    record->Translation.x = s.translationTransform.m4;
    record->Translation.y = s.translationTransform.m5;
    record->ScaleWidth = s.scaleTransform.m0;
    record->ScaleHeight = s.scaleTransform.m3;
    record->IsFlipLeftRight = s.flipLeftRight;
    record->IsFlipTopBottom = s.flipTopBottom;
    for (const auto& [slot, thread] : s.threadReplacements)
        record->replacements.push_back(Qh4::RecreationParams::ThreadReplacement{int16_t(uint16_t(slot)), thread});
    record->StitchAttributesData = vodFileBytes;
    return record;
}

// Stitches.

void CVodElementBase::RefreshVodNoTransformDesign()
{
    // Holding the pointer keeps the list alive while the state is replaced below.
    const auto list = generalState->shapeList;
    if (!list)
        return;
    auto clone = CloneWithThreads(*list, generalState->threadReplacements);
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    StitchObjects(*clone, *design);
    design->SetHoopSide(generalState->hoopSide);
    MutatedGeneralState().noTransformDesign = std::move(design);
}

std::shared_ptr<Qh4::IEmbSubDesign> CVodElementBase::GetVodNoTransformDesign(bool create)
{
    // create only fills a gap: an existing design is returned as it is, and
    // RefreshVodNoTransformDesign is the call that rebuilds it.
    if (create && !generalState->noTransformDesign)
        RefreshVodNoTransformDesign();
    return generalState->noTransformDesign;
}

// Scales the object points before stitching, so the stitches are generated for the new size rather
// than stretched to it. Returns null without objects or with an unusable scale.
std::shared_ptr<Qh4::IEmbSubDesign> CVodElementBase::CreateScaledFlippedStitches() const
{
    const GeneralState& s = *generalState;
    if (!s.shapeList)
        return nullptr;
    // A factor of 0, below 0 or not a number would fold every object onto a line or
    // make coordinates that no integer holds: such a state has no stitches.
    const AffineTransform m = s.scaleTransform;
    if (!ElementGeometry::UsableScaleFactor(m.m0) || !ElementGeometry::UsableScaleFactor(m.m3) ||
        !std::isfinite(m.m1) || !std::isfinite(m.m2) || !std::isfinite(m.m4) || !std::isfinite(m.m5))
        return nullptr;
    auto clone = CloneWithThreads(*s.shapeList, s.threadReplacements);
    clone->AlterPoints(
        [&](PointI& p) {
            const float x = float(p.x), y = float(p.y);
            // Both coordinates are computed from the saved x and y, as p is overwritten here. With
            // factors 1.5 and 2 the point (3, 10) gives 4.5 and 20 and becomes (5, 20); -3 would
            // become -5.
            p = PointI{Maths::RoundHalfAwayFromZero(double(m.m0 * x + m.m2 * y + m.m4)),
                       Maths::RoundHalfAwayFromZero(double(m.m1 * x + m.m3 * y + m.m5))};
        },
        true);
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    StitchObjects(*clone, *design);
    // A list holding just a colour change produces no stitches of its own. It gets its colour and
    // a single stitch, so that the design is not empty.
    if (design->GetStitchCount() == 0 && clone->size() == 1) {
        const auto& entry = clone->entries().front();
        if (auto* colour = entry ? dynamic_cast<ShapeListObjects::SColourStitch*>(entry->object.get()) : nullptr) {
            // Read from the clone, so the point is already scaled; without a point the origin is
            // used.
            const PointI* first = colour->GetFirstPoint(nullptr);
            const PointI at = first ? *first : PointI{0, 0};
            design->AddColourStitch(colour->GetEmbThread(), at, true, true);
            design->AddStitch(Qh4::CEmbStitch(at, Qh4::EmbStitchType::Stitch, true, true));
        }
    }
    // Comes last because the mirror axis is taken from the bounds of the finished stitches.
    FlipStitches(s.flipLeftRight, s.flipTopBottom, *design);
    return design;
}

void CVodElementBase::FlipStitches(bool leftRight, bool topBottom, Qh4::IEmbSubDesign& design)
{
    if (!leftRight && !topBottom)
        return;
    // Mirrors about the middle of the bounds, so the design keeps its place. With left 10 and
    // right 30, x becomes 40 - x: 10 goes to 30 and 20 stays. Adding the edges avoids halving an
    // odd sum.
    const RectI b = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    AffineTransform mirror;
    if (leftRight) {
        mirror.m0 = -1.0f;
        mirror.m4 = float(b.left + b.right);
    }
    if (topBottom) {
        mirror.m3 = -1.0f;
        mirror.m5 = float(b.top + b.bottom);
    }
    Qh4::StitchAlgorithms::Transform(design, mirror);
}

// Compares the factors exactly, so the smallest change of scale counts as a new size. A current
// cache may hold a null design.
bool CVodElementBase::CacheIsCurrent() const
{
    if (!cacheKey)
        return false;
    const GeneralState& s = *generalState;
    const auto& [sx, sy, lr, tb] = *cacheKey;
    return sx == s.scaleTransform.m0 && sy == s.scaleTransform.m3 && lr == s.flipLeftRight && tb == s.flipTopBottom;
}

std::shared_ptr<Qh4::IEmbSubDesign> CVodElementBase::GetCachedDesign()
{
    if (CacheIsCurrent())
        return cachedDesign;
    cachedDesign = CreateScaledFlippedStitches();
    const GeneralState& s = *generalState;
    // The key is stored even when the result is null, so a scale of 0 is not tried again on each
    // call.
    cacheKey = std::make_shared<const CacheKey>(s.scaleTransform.m0, s.scaleTransform.m3, s.flipLeftRight,
                                                s.flipTopBottom);
    return cachedDesign;
}

// Cannot store its result, so with a stale cache each call stitches anew; calling GetCachedDesign
// first avoids that.
std::shared_ptr<Qh4::IEmbSubDesign> CVodElementBase::GetCachedDesignConst() const
{
    return CacheIsCurrent() ? cachedDesign : CreateScaledFlippedStitches();
}

void CVodElementBase::ClearCache()
{
    cacheKey.reset();
    cachedDesign.reset();
}

std::unique_ptr<Qh4::IEmbSubDesign> CVodElementBase::GetTemporaryFinishedDesign() const
{
    const auto stitches = GetCachedDesignConst();
    if (!stitches)
        return nullptr;
    // The cached design is shared and must stay unturned, so the placement goes onto a clone.
    std::unique_ptr<Qh4::IEmbSubDesign> design = stitches->Clone();
    if (!design)
        return nullptr;
    const GeneralState& s = *generalState;
    // Rotation applies first, then translation. Scale is left out because the stitches already
    // contain it.
    Qh4::StitchAlgorithms::Transform(*design, Maths::Concat(s.translationTransform, s.rotationTransform));
    design->SetType(Qh4::EmbSubDesignType::Embroidery);
    design->SetGroupId(s.groupId);
    design->SetDesignText(Qh4::EmbTextType::Notes, s.notes);
    design->SetDesignText(Qh4::EmbTextType::Settings, s.settings);
    design->SetHoopSide(s.hoopSide);
    return design;
}

CreateFinishedElementWarnings CVodElementBase::CreateFinishedElement()
{
    std::shared_ptr<Qh4::IEmbSubDesign> design = GetTemporaryFinishedDesign();
    if (!design)
        return {};
    // Must run before the state is replaced below, since it reads the transforms and thread
    // choices that are dropped there.
    design->SetRecreationParams(GetRecreationParameters());
    design->SetDesignText(Qh4::EmbTextType::Notes, generalState->notes);
    design->SetDesignText(Qh4::EmbTextType::Settings, generalState->settings);
    // Only hoop side, texts and the design carry over; objects, transforms, thread choices and
    // group id return to their defaults. States held elsewhere keep theirs.
    auto finished = std::make_shared<GeneralState>();
    finished->hoopSide = generalState->hoopSide;
    finished->notes = generalState->notes;
    finished->settings = generalState->settings;
    finished->sourceDesign = design;
    generalState = std::move(finished);
    // design and sourceDesign are the same object, so this still changes the stored design.
    StitchAlgorithms::HideIrrelevantLongStitches(*design);
    design->SetHoopSide(generalState->hoopSide);
    return {};
}

// Brings texts changed after CreateFinishedElement into the finished design. The design is written
// in place, so other states pointing to it see the new texts too.
void CVodElementBase::CreateNotesForSaving()
{
    GeneralState& s = MutatedGeneralState();
    if (!s.sourceDesign)
        return;
    s.sourceDesign->SetDesignText(Qh4::EmbTextType::Notes, s.notes);
    s.sourceDesign->SetDesignText(Qh4::EmbTextType::Settings, s.settings);
}

void CVodElementBase::GenerateBitmap(const std::function<void(const Qh4::IEmbSubDesign&)>& draw)
{
    const auto stitches = GetCachedDesign();
    if (!stitches)
        return;
    // The copy lives only for this call, so draw must not keep a reference to it.
    Qh4::CEmbSubDesign copy;
    Qh4::StitchAlgorithms::Copy(*stitches, copy, true);
    draw(copy);
}

// Colours.

uint64_t CVodElementBase::GetColourCount() const
{
    const auto& list = generalState->shapeList;
    if (!list)
        return 0;
    // The result is the last filled slot plus one, not the number of filled slots. Filled, empty,
    // filled gives 3; filled, filled, empty gives 2.
    uint64_t count = 0;
    ForEachColourSlot(*list, [&](uint64_t slot, const ColourSlot& s) {
        if (s.colourChange || s.threads->GetInternalThreadAt(s.internalIndex))
            count = slot + 1;
    });
    return count;
}

// A replacement wins over the object's own thread, even for a slot the list does not have. An
// empty or unknown slot without one gives the fallback colour.
Qh4::CEmbThread CVodElementBase::GetColour(uint64_t slot) const
{
    const GeneralState& s = *generalState;
    if (const auto it = s.threadReplacements.find(slot); it != s.threadReplacements.end())
        return it->second;
    if (!s.shapeList)
        return Qh4::MakeSoldierBlue();
    optional<Qh4::CEmbThread> thread;
    ForEachColourSlot(*s.shapeList, [&](uint64_t at, const ColourSlot& c) {
        // The walk cannot stop early, so the other slots are skipped one by one.
        if (at != slot)
            return;
        if (c.colourChange)
            thread = c.colourChange->GetEmbThread();
        else
            thread = c.threads->GetInternalThreadAt(c.internalIndex);
    });
    return thread ? *thread : Qh4::MakeSoldierBlue();
}

void CVodElementBase::SetColour(uint64_t slot, const Qh4::CEmbThread& thread, const std::function<void()>& changed)
{
    MutatedGeneralState().threadReplacements[slot] = thread;
    // Threads are not part of the cache key. The cache is cleared before the callback, so a redraw
    // from there gets the new colour.
    ClearCache();
    if (changed)
        changed();
}

// Transforms.

AffineTransform CVodElementBase::GetTransform() const
{
    const GeneralState& s = *generalState;
    // The innermost transform applies first. With scale 2, a turn of 90 degrees and a shift of
    // (10, 0), the point (5, 0) goes to (10, 0), (0, 10) and then (10, 10).
    return Maths::Concat(s.translationTransform, Maths::Concat(s.rotationTransform, s.scaleTransform));
}

float CVodElementBase::GetRotationAngle() const { return ElementGeometry::RecordedDegrees(generalState->rotationTransform); }

// Leaves the stitch cache valid, as rotation is applied only to the finished copy.
bool CVodElementBase::CalculateRotation(float angle, PointF* centre)
{
    if (ElementGeometry::RefusedAngle(angle))
        return false;
    // Copied by value, because the state it may come from is replaced on the next line.
    const PointF pivot = centre ? *centre : generalState->rotatePoint;
    GeneralState& s = MutatedGeneralState();
    // Turning about a pivot away from the origin also moves the element, so the translation is
    // passed along with the rotation.
    return ElementGeometry::RotateAbout(angle, pivot, s.translationTransform, s.rotationTransform);
}

void CVodElementBase::ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool aboutCentre,
                                     const RectI& rect)
{
    const auto handle = CornerHandleOf(tool, rect);
    if (!handle)
        return;
    // The point that stays in place: the centre of the rectangle or the anchor belonging to the
    // dragged corner.
    const PointF fixed = aboutCentre ? ElementGeometry::CentreOf(rect) : handle->anchor;
    AffineTransform translation = generalState->translationTransform;
    AffineTransform scale = generalState->scaleTransform;
    AdjustForScaleOperation(PointI{x, y}, fixed, handle->corner, proportional, rect, translation, scale,
                            generalState->rotationTransform);
    // The new scale no longer matches the cache key, so the next request stitches again without a
    // ClearCache.
    GeneralState& s = MutatedGeneralState();
    s.translationTransform = translation;
    s.scaleTransform = scale;
}

bool CVodElementBase::ScaleOperation(float factor, const RectI& rect)
{
    AffineTransform translation = generalState->translationTransform;
    AffineTransform scale = generalState->scaleTransform;
    // Tests the resulting scale on both axes, not the factor alone, since factors build up over
    // repeated calls. A refused factor leaves the state alone, and the result is true either way.
    if (!ElementGeometry::UsableScaleFactor(scale.m0 * factor) || !ElementGeometry::UsableScaleFactor(scale.m3 * factor))
        return true;
    AdjustForScaleOperation(ElementGeometry::CentreOf(rect), factor, translation, scale, generalState->rotationTransform);
    GeneralState& s = MutatedGeneralState();
    s.translationTransform = translation;
    s.scaleTransform = scale;
    return true;
}

void CVodElementBase::ScaleOperation(PointF fixedPoint, float sx, float sy)
{
    AffineTransform translation = generalState->translationTransform;
    AffineTransform scale = generalState->scaleTransform;
    // Works on local copies, so a refusal leaves the element as it was.
    if (!ElementGeometry::ScaleAlongHoopAxes(fixedPoint, sx, sy, translation, scale, generalState->rotationTransform))
        return;
    GeneralState& s = MutatedGeneralState();
    s.translationTransform = translation;
    s.scaleTransform = scale;
}

} // namespace QorSoftware::EmbroideryEditing
