#include "EmbroideryEditing/DesignElements/Embroidery.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "EmbroideryEditing/ScaleOperation.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"
#include "StitchAlgorithms/Resize/GroupResizer.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbTransformationParam;

namespace {

using ElementGeometry::CentreOf;
using ElementGeometry::kDegreesPerRadianDivisor;
using ElementGeometry::kSmallestAngle;
using ElementGeometry::RotationBy;
using ElementGeometry::ScaleBy;

constexpr double kRadiansPerDegree = 0.017453292522222223;

RectI SourceBounds(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    return design ? Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches) : Qh4::NoBounds();
}

bool UsableFactor(float f) { return ElementGeometry::UsableScaleFactor(f); }


} // namespace

template <>
bool TDesignColourHighlightImpl<CEmbroidery>::DesignColourHighLightOn(IDrawContext& context, int colourIndex)
{
    auto& self = static_cast<CEmbroidery&>(*this);
    if (colourIndex < 0 || uint64_t(colourIndex) >= self.GetColourCount())
        return false;
    const Qh4::CEmbThread previous = self.GetColour(unsigned(colourIndex));
    self.SetColour(unsigned(colourIndex), HighlightThread(previous));
    self.GenerateBitmap(context);
    self.SetColour(unsigned(colourIndex), previous);
    highlightOn = true;
    return true;
}

template <>
bool TDesignColourHighlightImpl<CEmbroidery>::DesignColourHighLightOff()
{
    static_cast<CEmbroidery&>(*this).UpdateElement();
    highlightOn = false;
    return true;
}

CEmbroidery::CEmbroidery()
    : uniqueId(GenerateUniqueID()), sizedDesignCache(EmptySized()), resizeMode(ConfigureSettings::get()->resizeNotRescale())
{
}

CEmbroidery::~CEmbroidery() = default;

const std::shared_ptr<const CEmbroidery::SizedDesign>& CEmbroidery::EmptySized() const
{
    static const std::shared_ptr<const SizedDesign> empty = std::make_shared<const SizedDesign>();
    return empty;
}

std::unique_ptr<IBaseElement> CEmbroidery::Clone(bool deep) const
{
    auto c = std::make_unique<CEmbroidery>();
    CopyStateInto(*c, deep);
    return c;
}

void CEmbroidery::CopyStateInto(CEmbroidery& clone, bool deep) const
{
    CEmbroidery* c = &clone;
    c->translationTransform = translationTransform;
    c->rotationTransform = rotationTransform;
    c->scaleTransform = scaleTransform;
    c->flipLeftRight = flipLeftRight;
    c->flipTopBottom = flipTopBottom;
    c->threadReplacements = threadReplacements;
    c->selected = selected;
    c->inHoop = inHoop;
    c->SetHoopSide(GetHoopSide());
    c->notes = notes;
    c->groupId = groupId;
    c->settings = settings;
    c->rotatePoint = rotatePoint;
    c->rotatePointMoved = rotatePointMoved;
    c->resizeMode = resizeMode;
    c->appliqueCount = appliqueCount;
    c->specialSubDesignType = specialSubDesignType;
    c->sizedDesignCache = sizedDesignCache;
    if (deep && sourceDesign) {
        auto copy = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::StitchAlgorithms::Copy(*sourceDesign, *copy, true);
        c->sourceDesign = std::move(copy);
    } else {
        c->sourceDesign = sourceDesign;
    }
}

void CEmbroidery::SetSelected(bool value)
{
    selected = value;
    enabled = true;
    ResetRotationPoint(false);
}

AffineTransform CEmbroidery::GetTransform() const
{
    return Maths::Concat(translationTransform, Maths::Concat(rotationTransform, scaleTransform));
}

void CEmbroidery::UpdateElement() { cachedImage.reset(); }

void CEmbroidery::ClearCache()
{
    sizedDesignCache = EmptySized();
    sourceBoundsCache = {};
    cachedImage.reset();
}

void CEmbroidery::SetSourceDesign(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    translationTransform = rotationTransform = scaleTransform = AffineTransform{};
    ClearCache();
    if (design) {
        specialSubDesignType = design->GetType();
        hoopSide = design->GetHoopSide();
    }
    // A copy of our own: the caller's record (a loaded or pasted design) is used again.
    sourceDesign = design ? std::shared_ptr<Qh4::IEmbSubDesign>(design->Clone()) : nullptr;
    if (sourceDesign) {
        StitchAlgorithms::HideIrrelevantLongStitches(*sourceDesign);
        const RectI b = SourceBounds(sourceDesign);
        // An empty design's inverted bounds centre on (0, 0) too: the sums are -1.
        const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2);
        const int32_t cy = int32_t((int64_t(b.top) + b.bottom) / 2);
        Qh4::StitchAlgorithms::Transform(*sourceDesign, AffineTransform{1, 0, 0, 1, float(-cx), float(-cy)});
        translationTransform.m4 = float(cx);
        translationTransform.m5 = float(cy);
    }
    resizeMode = ConfigureSettings::get()->resizeNotRescale();
    threadReplacements.clear();
    RefreshAppliqueCount();
}

void CEmbroidery::RefreshAppliqueCount()
{
    uint32_t count = 0;
    if (sourceDesign)
        sourceDesign->VisitStitches([&count](const Qh4::CEmbStitch& s, unsigned, unsigned) {
            if (s.stitchType == Qh4::EmbStitchType::Applique)
                ++count;
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
    appliqueCount = count;
}

bool CEmbroidery::SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    const auto* trns = dynamic_cast<const CEmbTransformationParam*>(record.get());
    if (!trns)
        return false;
    ClearCache();
    sourceDesign = trns->design;
    resizeMode = trns->IsResize;
    flipLeftRight = trns->IsFlipLeftToRight;
    flipTopBottom = trns->IsFlipTopToBottom;
    translationTransform = AffineTransform{1, 0, 0, 1, trns->Translation.x, trns->Translation.y};
    scaleTransform = ScaleBy(trns->ScaleX, trns->ScaleY);
    rotationTransform = RotationBy(double(float(trns->Rotation) / 10.0f) * kRadiansPerDegree);
    for (const auto& r : trns->replacements)
        threadReplacements.emplace(uint64_t(uint16_t(r.ColourIndex)), r.thread);
    if (sourceDesign)
        StitchAlgorithms::HideIrrelevantLongStitches(*sourceDesign);
    RefreshAppliqueCount();
    return true;
}

float CEmbroidery::RecordedAngle() const
{
    float angle = float(std::atan2(rotationTransform.m1, rotationTransform.m0) / kDegreesPerRadianDivisor);
    if (angle < 0.0f)
        angle += 360.0f;
    // Only an angle that rounds to a whole turn counts as none: 359.5 stays 359.5.
    if (Maths::RoundHalfAwayFromZero(double(angle) * 10.0) >= 3600)
        angle = 0.0f;
    return angle;
}

std::shared_ptr<const libQh4::RecreationParameters> CEmbroidery::GetRecreationParameters() const
{
    const float angle = RecordedAngle();
    if (angle == 0.0f && !flipLeftRight && !flipTopBottom && translationTransform.m4 == 0.0f &&
        translationTransform.m5 == 0.0f && scaleTransform.m0 == 1.0f && scaleTransform.m3 == 1.0f &&
        threadReplacements.empty() && !resizeMode)
        return nullptr;
    auto record = std::make_shared<CEmbTransformationParam>();
    record->design = sourceDesign;
    record->ScaleX = scaleTransform.m0;
    record->ScaleY = scaleTransform.m3;
    record->Rotation = uint16_t(Maths::RoundHalfAwayFromZero(double(angle) * 10.0));
    record->Translation = libQh4::Qh4PointF{translationTransform.m4, translationTransform.m5};
    record->IsResize = resizeMode;
    record->IsFlipLeftToRight = flipLeftRight;
    record->IsFlipTopToBottom = flipTopBottom;
    for (const auto& [index, thread] : threadReplacements)
        record->replacements.push_back(Qh4::RecreationParams::ThreadReplacement{int16_t(uint16_t(index)), thread});
    return record;
}

optional<Qh4::EmbSubDesignType> CEmbroidery::GetSpecialEmbroiderySubDesignType() const
{
    if (specialSubDesignType == Qh4::EmbSubDesignType::Embroidery)
        return {};
    return specialSubDesignType;
}

std::shared_ptr<Qh4::IEmbSubDesign> CEmbroidery::GetCachedDesign()
{
    const SizedDesign& cached = *sizedDesignCache;
    if (cached.design && cached.flipLeftRight == flipLeftRight && cached.flipTopBottom == flipTopBottom &&
        cached.resizeMode == resizeMode && std::fabs(cached.scaleX - scaleTransform.m0) < 1e-12f &&
        std::fabs(cached.scaleY - scaleTransform.m3) < 1e-12f)
        return cached.design;
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    if (sourceDesign)
        Qh4::StitchAlgorithms::Copy(*sourceDesign, *design, true);
    FlipStitches(*design);
    ResizeDesign(*design);
    auto record = std::make_shared<SizedDesign>();
    record->resizeMode = resizeMode;
    record->scaleX = scaleTransform.m0;
    record->scaleY = scaleTransform.m3;
    record->flipLeftRight = flipLeftRight;
    record->flipTopBottom = flipTopBottom;
    record->design = design;
    sizedDesignCache = std::move(record);
    return design;
}

bool CEmbroidery::ScaledByTransform() const
{
    return !resizeMode && (std::fabs(scaleTransform.m0 - 1.0) > 1e-12 || std::fabs(scaleTransform.m3 - 1.0) > 1e-12);
}

PointI CEmbroidery::FlippedPoint(PointI p, const RectI& b) const
{
    if (flipLeftRight)
        p.x = int32_t(2 * ((int64_t(b.left) + b.right) / 2) - p.x);
    if (flipTopBottom)
        p.y = int32_t(2 * ((int64_t(b.top) + b.bottom) / 2) - p.y);
    return p;
}

void CEmbroidery::FlipStitches(Qh4::IEmbSubDesign& design) const
{
    const RectI b = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    if (flipLeftRight) {
        const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2);
        Qh4::StitchAlgorithms::Transform(design, AffineTransform{-1, 0, 0, 1, float(2 * int64_t(cx)), 0});
    }
    if (flipTopBottom) {
        const int32_t cy = int32_t((int64_t(b.top) + b.bottom) / 2);
        Qh4::StitchAlgorithms::Transform(design, AffineTransform{1, 0, 0, -1, 0, float(2 * int64_t(cy))});
    }
}

void CEmbroidery::ResizeDesign(Qh4::IEmbSubDesign& design) const
{
    const double sx = scaleTransform.m0, sy = scaleTransform.m3;
    if (!(std::fabs(sx - 1.0) > 1e-12 || std::fabs(sy - 1.0) > 1e-12))
        return;
    if (resizeMode)
        StitchAlgorithms::ResizeDesign(design, sx, sy, PointI{0, 0}, 5, 20, 150, 50, 0, false);
    else
        Qh4::StitchAlgorithms::Transform(design, scaleTransform);
    StitchAlgorithms::HideIrrelevantLongStitches(design);
}

std::shared_ptr<Qh4::IEmbSubDesign> CEmbroidery::GetTemporaryFinishedDesign()
{
    const auto sized = GetCachedDesign();
    std::shared_ptr<Qh4::IEmbSubDesign> d(sized->Clone());
    d->SetGroupId(groupId);
    Qh4::StitchAlgorithms::Transform(*d, Maths::Concat(translationTransform, rotationTransform));
    if (ScaledByTransform()) {
        // The needle points as the display path rounds them, once from the source; the
        // stitches' flags and data stay those of the sized design.
        std::vector<PointI> points;
        points.reserve(d->GetStitchCount());
        VisitFinishedStitches([&points](const Qh4::CEmbStitch&, PointI p) {
            points.push_back(p);
            return true;
        });
        if (points.size() == d->GetStitchCount())
            d->MutateStitches([&points](Qh4::CEmbStitch& s, unsigned i, unsigned) {
                if (s.pt == points[i])
                    return Qh4::MutateDidChange::Unchanged;
                s.pt = points[i];
                return Qh4::MutateDidChange::Changed;
            });
    }
    for (const auto& [index, thread] : threadReplacements)
        if (index < d->GetColourCount())
            d->SetColour(size_t(index), thread);
    d->SetType(specialSubDesignType);
    d->SetHoopSide(hoopSide);
    return d;
}

RectI CEmbroidery::GetUnderlyingDesignRectangle()
{
    if (!sourceDesign)
        return Qh4::NoBounds();
    if (sourceBoundsCache.design.lock() != sourceDesign)
        sourceBoundsCache = {sourceDesign, SourceBounds(sourceDesign)};
    return sourceBoundsCache.bounds;
}

RectI CEmbroidery::GetRealSizeDesignRectangle() { return Qh4::GetBounds(*GetCachedDesign(), Qh4::EGetBounds::Stitches); }

RectI CEmbroidery::GetDisplayStitchesRectangle()
{
    // The bounds of the temporary finished design, measured without making it.
    std::shared_ptr<const Qh4::IEmbSubDesign> sized = GetCachedDesign();
    const AffineTransform placement = Maths::Concat(translationTransform, rotationTransform);
    if (displayBounds.sized && displayBounds.sized == sized && displayBounds.placement == placement)
        return displayBounds.bounds;
    RectI bounds = Qh4::NoBounds();
    VisitFinishedStitches([&bounds](const Qh4::CEmbStitch& s, PointI p) {
        if (s.stitchType != Qh4::EmbStitchType::Applique)
            Qh4::WidenBounds(bounds, p);
        return true;
    });
    displayBounds = DisplayBounds{std::move(sized), placement, bounds};
    return bounds;
}

CreateFinishedElementWarnings CEmbroidery::CreateFinishedElement()
{
    auto finished = GetTemporaryFinishedDesign();
    finished->SetRecreationParams(GetRecreationParameters());
    threadReplacements.clear();
    translationTransform = rotationTransform = scaleTransform = AffineTransform{};
    flipLeftRight = flipTopBottom = false;
    sourceDesign = finished;
    CreateNotesForSaving();
    StitchAlgorithms::HideIrrelevantLongStitches(*sourceDesign);
    ClearCache();
    return {};
}

void CEmbroidery::SetupNotesAndSettings()
{
    notes.clear();
    settings.clear();
    if (!sourceDesign)
        return;
    const auto types = sourceDesign->EnumerateTextTypes();
    const std::wstring separator(1, L'\u2028');
    if (types.count(Qh4::EmbTextType::Notes))
        notes = Utf8ToUtf16(sourceDesign->GetDesignText(Qh4::EmbTextType::Notes, separator));
    if (types.count(Qh4::EmbTextType::Settings))
        settings = Utf8ToUtf16(sourceDesign->GetDesignText(Qh4::EmbTextType::Settings, separator));
}

void CEmbroidery::CreateNotesForSaving()
{
    if (!sourceDesign)
        return;
    sourceDesign->SetDesignText(Qh4::EmbTextType::Notes, optional<std::string>(Utf16ToUtf8(notes)));
    sourceDesign->SetDesignText(Qh4::EmbTextType::Settings, optional<std::string>(Utf16ToUtf8(settings)));
}

void CEmbroidery::MergeInDesign(CEmbroidery& other, bool mergeTexts)
{
    if (const auto design = other.GetSourceDesign())
        MergeInDesign(*design, mergeTexts);
}

void CEmbroidery::MergeInDesign(const Qh4::IEmbSubDesign& other, bool mergeTexts)
{
    if (!sourceDesign)
        sourceDesign = std::make_shared<Qh4::CEmbSubDesign>();
    CreateNotesForSaving();
    Qh4::StitchAlgorithms::MergeDesign(*sourceDesign, other, mergeTexts);
    ClearCache();
    SetupNotesAndSettings();
    RefreshAppliqueCount();
}

uint64_t CEmbroidery::GetColourCount() { return sourceDesign ? sourceDesign->GetColourCount() : 0; }

uint64_t CEmbroidery::GetStitchCount()
{
    GetRealSizeDesignRectangle();
    return GetCachedDesign()->GetStitchCount();
}

Qh4::CEmbThread CEmbroidery::GetColour(unsigned long index)
{
    if (auto it = threadReplacements.find(index); it != threadReplacements.end())
        return it->second;
    if (!sourceDesign || index >= sourceDesign->GetColourCount())
        return Qh4::CEmbThread{};
    return sourceDesign->GetColour(index);
}

void CEmbroidery::SetColour(unsigned long index, const Qh4::CEmbThread& thread) { threadReplacements[index] = thread; }

bool CEmbroidery::ColorSort()
{
    if (!sourceDesign)
        return false;
    auto sorted = std::make_shared<Qh4::CEmbSubDesign>();
    Qh4::StitchAlgorithms::Copy(*sourceDesign, *sorted, true);
    for (const auto& [index, thread] : threadReplacements)
        if (index < sorted->GetColourCount())
            sorted->SetColour(size_t(index), thread);
    if (!StitchAlgorithms::ColourSortDesign(*sorted, nullptr))
        return false;
    sourceDesign = std::move(sorted);
    ClearCache();
    threadReplacements.clear();
    RefreshAppliqueCount();
    return true;
}

// Drawing.

bool CEmbroidery::GenerateBitmap(IDrawContext& context)
{
    const auto sized = GetCachedDesign();
    if (!sized)
        return false;
    std::unique_ptr<Qh4::IEmbSubDesign> d = sized->Clone();
    if (!d)
        return false;
    for (const auto& [index, thread] : threadReplacements)
        if (index < d->GetColourCount())
            d->SetColour(size_t(index), thread);
    cachedImage = context.GenerateDesignBitmap(*d, RecordedAngle(), scaleTransform);
    return cachedImage != nullptr;
}

bool CEmbroidery::Draw(IDrawContext& context)
{
    if (!cachedImage && !GenerateBitmap(context))
        return false;
    context.DrawDesignBitmap(GetTransform(), *cachedImage);
    return true;
}

void CEmbroidery::DrawOverViewDesign(IDrawContext& context)
{
    if (cachedImage)
        context.DrawDesignBitmap(GetTransform(), *cachedImage);
}

BaseElementDrawFunction CEmbroidery::MakeDrawDesignFn(IDrawContext& context)
{
    return MakeCachedImageDrawFn(
        *this, cachedImage.get(),
        [&]() -> const ICachedImage* { return GenerateBitmap(context) ? cachedImage.get() : nullptr; },
        weak_from_this().lock(), context.WantsSelfContainedDrawings());
}

void CEmbroidery::DrawTracker(IDrawContext& context, float zoom)
{
    if (!cachedImage)
        return;
    const RectI b = GetUnderlyingDesignRectangle();
    const CommonTypes::RectF rect = TrackerRectOf(b);
    // The kind colours the handles by the size mode: 1 resize, 0 rescale.
    context.DrawRectTrackers(GetTransform(), rotationTransform, rect, rotatePoint, zoom, IsInHoop() == InHoop,
                             enabled, resizeMode ? 1 : 0, handlesHidden);
}

void CEmbroidery::DrawRotateTracker(IDrawContext& context, float zoom)
{
    CVodElementBase::DrawRotateTracker(context, zoom, CVodElementBase::RotateColourResize,
                                       GetUnderlyingDesignRectangle(), GetTransform(), GetRotatePoint());
}

ExtendedEnum CEmbroidery::GetTrackerPoints(PointI point, float zoom, bool testHandles)
{
    CVodElementBase::GetTrackerPointsImplInfo info;
    info.elementTransform = GetTransform();
    info.trackerRectangle = GetUnderlyingDesignRectangle();
    info.handlesHidden = handlesHidden;
    info.rotationCentre = rotatePoint;
    return CVodElementBase::GetTrackerPointsImpl(point, zoom, testHandles, info);
}

PointI CEmbroidery::GetHitPoint(ExtendedEnum tool)
{
    return CVodElementBase::GetHitPointImpl(tool, GetUnderlyingDesignRectangle());
}

bool CEmbroidery::BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected)
{
    using Localization::StringID;
    if (severalSelected) {
        builder.AddTopMostMenuItem(ContextMenuCommand::CombineSelected, GetLocalizedString(StringID::CombineSelected),
                                   nullptr, nullptr, nullptr);
    } else {
        builder.AddTopMostMenuItem(ContextMenuCommand::ShowProperties, GetLocalizedString(StringID::Properties),
                                   nullptr, nullptr, nullptr);
        builder.AddTopMostMenuItem(ContextMenuCommand::EditInOtherProgram,
                                   GetLocalizedString(StringID::EditInStitchEditor), nullptr, nullptr, nullptr);
    }
    return true;
}

// Transforms.

void CEmbroidery::SetPosition(float x, float y)
{
    translationTransform.m4 = x;
    translationTransform.m5 = y;
    ResetRotationPoint(false);
}

void CEmbroidery::Offset(float dx, float dy, bool)
{
    translationTransform.m4 += dx;
    translationTransform.m5 += dy;
    ResetRotationPoint(false);
}

void CEmbroidery::OffsetRotatePoint(float dx, float dy)
{
    rotatePoint.x += dx;
    rotatePoint.y += dy;
    rotatePointMoved = true;
}

void CEmbroidery::ResetRotationPoint(bool force)
{
    if (!sourceDesign || (rotatePointMoved && !force))
        return;
    const AffineTransform t = GetTransform();
    const RectI b = GetUnderlyingDesignRectangle();
    const PointF a = t.Apply(PointF{float(b.left), float(b.top)});
    const PointF c = t.Apply(PointF{float(b.right), float(b.bottom)});
    rotatePoint = PointF{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f};
    rotatePointMoved = false;
}

bool CEmbroidery::CalculateRotation(float angle, PointF* pivot)
{
    return ElementGeometry::RotateAbout(angle, pivot ? *pivot : GetRotatePoint(), translationTransform,
                                        rotationTransform);
}

bool CEmbroidery::CalculateRotationEnd()
{
    UpdateElement();
    ResetRotationPoint(false);
    return true;
}

void CEmbroidery::SetRotateAngle(float angle, PointF* pivot)
{
    if (!std::isfinite(angle))
        return;
    // The position turns by the difference from the present angle, so an element that
    // is already turned does not jump.
    const float current = std::atan2(rotationTransform.m1, rotationTransform.m0);
    CalculateRotation(angle - current, pivot);
    rotationTransform = std::fabs(double(angle)) <= kSmallestAngle ? AffineTransform{} : RotationBy(double(angle));
    ResetRotationPoint(true);
    UpdateElement();
}

void CEmbroidery::SetScale(float sx, float sy)
{
    if (!UsableFactor(sx) || !UsableFactor(sy))
        return;
    scaleTransform = ScaleBy(sx, sy);
    UpdateElement();
}

void CEmbroidery::AdjustForScaleOperationForDesign(PointF centre, float factor)
{
    EmbroideryEditing::AdjustForScaleOperation(centre, factor, translationTransform, scaleTransform,
                                               rotationTransform);
}

void CEmbroidery::AdjustForScaleOperationForDesign(PointI pointer, PointF anchor, PointI corner, bool proportional)
{
    EmbroideryEditing::AdjustForScaleOperation(pointer, anchor, corner, proportional, GetUnderlyingDesignRectangle(),
                                               translationTransform, scaleTransform, rotationTransform);
}

bool CEmbroidery::ScaleOperation(float factor)
{
    if (!UsableFactor(scaleTransform.m0 * factor) || !UsableFactor(scaleTransform.m3 * factor))
        return true;
    AdjustForScaleOperationForDesign(CentreOf(GetUnderlyingDesignRectangle()), factor);
    return true;
}

void CEmbroidery::ScaleOperation(PointF q, float fx, float fy)
{
    ElementGeometry::ScaleAlongHoopAxes(q, fx, fy, translationTransform, scaleTransform, rotationTransform);
}

void CEmbroidery::ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre)
{
    const RectI b = GetUnderlyingDesignRectangle();
    const auto handle = CornerHandleOf(tool, b);
    if (!handle)
        return;
    const PointF anchor = fromCentre ? CentreOf(b) : handle->anchor;
    const AffineTransform oldScale = scaleTransform, oldTranslation = translationTransform;
    AdjustForScaleOperationForDesign(PointI{x, y}, anchor, handle->corner, proportional);
    if (!UsableFactor(scaleTransform.m0) || !UsableFactor(scaleTransform.m3)) {
        scaleTransform = oldScale;
        translationTransform = oldTranslation;
    }
}

void CEmbroidery::EndScaleOp()
{
    ResetRotationPoint(false);
    UpdateElement();
}

void CEmbroidery::FlipLeftToRight(bool leftToRight)
{
    if (leftToRight)
        flipLeftRight = !flipLeftRight;
    else
        flipTopBottom = !flipTopBottom;
    UpdateElement();
}

} // namespace QorSoftware::EmbroideryEditing
