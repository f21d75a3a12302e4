/*
 * Implements the design element made of bead lines and single beads. The geometry lives in
 * beads.elements in local coordinates; lines runs parallel to it by index and holds the selection
 * and the prepared placements. Positions and drags given in design coordinates go through the
 * inverse transform before they reach a record. An edit to a single record marks its line as
 * stale, while wider changes drop the lines and the finished design, to be built again from the
 * records. Any code that adds or removes a record must therefore keep both lists in step or clear
 * the cache.
 */
#include "EmbroideryEditing/DesignElements/Beads.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Fundamentals/MeasurementText.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchCreation/Beads/BeadStitches.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Localization::StringID;
using Maths::AffineTransform;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;

namespace {

// Moves between beads longer than this, in 0.1 mm, are trimmed in the finished design.
constexpr uint32_t kBeadTrimDistance = 300;
// The ElemType of a bead standing alone at PtIndividual; a line has its course in points instead.
constexpr uint8_t kSingleBead = 0;

// Held while the hook below is replaced or copied, not while it runs.
std::mutex s_hookMutex;
EditDecorationPropertiesFn s_editDecorationProperties;

PointI Rounded(PointF p) { return PointI{Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)}; }

} // namespace

void SetEditDecorationPropertiesHook(EditDecorationPropertiesFn fn)
{
    std::lock_guard lock(s_hookMutex);
    s_editDecorationProperties = std::move(fn);
}

void UI_EditDecorationProperties(const BeadsElement& kind, bool flag)
{
    // The hook is copied under the lock and called after its release, so a hook that installs
    // another one does not lock the same mutex twice.
    EditDecorationPropertiesFn fn;
    {
        std::lock_guard lock(s_hookMutex);
        fn = s_editDecorationProperties;
    }
    if (fn)
        fn(kind, flag);
}

// Distances are rounded to whole units before they are compared, and on a tie the lower index
// stays: 10.4 and 10.1 both count as 10, so the earlier point wins. An empty list gives 0, which
// is then no valid index.
int NearestCurvePoint(const std::pair<libQh4::Qh4PointF, unsigned char>* points, unsigned long count, PointF p)
{
    int nearest = 0;
    int32_t best = std::numeric_limits<int32_t>::max();
    for (unsigned long k = 0; k < count; ++k) {
        const double dx = double(p.x) - points[k].first.x, dy = double(p.y) - points[k].first.y;
        const int32_t d = Maths::RoundHalfAwayFromZero(std::sqrt(dx * dx + dy * dy));
        if (d < best) {
            best = d;
            nearest = int(k);
        }
    }
    return nearest;
}

// Gives the index behind which a new point belongs: nearest itself, or its predecessor when the
// point leans more towards that side. With curve points at x 0, 100 and 200, a new point at 90 is
// nearest to index 1; its projection is 10 towards index 0 and -10 towards index 2, so the result
// is 0 and the point lands between 0 and 100. Equal projections keep nearest.
int BeadsRibbon_PlaceInsertPointBeforeAfterForCurve(const std::pair<libQh4::Qh4PointF, unsigned char>* points,
                                                    unsigned long count, const PointI& point, int nearest)
{
    if (!points || count == 0 || nearest < 0 || (unsigned long)nearest >= count)
        return nearest;
    const unsigned long k = (unsigned long)nearest;
    // The neighbours wrap round, so the last point counts as the one before the first.
    const unsigned long next = (k + 1) % count, prev = (k + count - 1) % count;
    const double px = double(point.x) - points[k].first.x, py = double(point.y) - points[k].first.y;
    auto projection = [&](unsigned long to) {
        const double dx = double(points[to].first.x) - points[k].first.x;
        const double dy = double(points[to].first.y) - points[k].first.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        // A neighbour on the same spot gives no direction; minus infinity lets a real neighbour
        // win and avoids a division by zero.
        return len > 0.0 ? (px * dx + py * dy) / len : -std::numeric_limits<double>::infinity();
    };
    return projection(prev) > projection(next) ? int(prev) : nearest;
}

std::unique_ptr<CBeads> CBeads::CreateElement() { return std::make_unique<CBeads>(); }

// Lines and the finished design are cloned rather than shared, so selecting or invalidating in the
// copy leaves the source's lines alone. The argument has no effect.
std::unique_ptr<IBaseElement> CBeads::Clone(bool) const
{
    auto copy = std::make_unique<CBeads>();
    copy->beads = beads;
    copy->inHoop = inHoop;
    copy->selected = selected;
    copy->enabled = enabled;
    copy->placement = placement;
    copy->rotation = rotation;
    copy->rotationPoint = rotationPoint;
    copy->rotationPointMoved = rotationPointMoved;
    copy->notes = notes;
    copy->groupId = groupId;
    copy->settings = settings;
    copy->flippedLeftRight = flippedLeftRight;
    copy->flippedTopBottom = flippedTopBottom;
    for (const auto& line : lines)
        copy->lines.push_back(std::shared_ptr<CBeadsLine>(line->Clone()));
    if (finishedDesign) {
        auto design = std::make_shared<Qh4::CEmbSubDesign>();
        Qh4::StitchAlgorithms::Copy(*finishedDesign, *design, true);
        copy->finishedDesign = design;
    }
    return copy;
}

// ---- local coordinates and the line list ---------------------------------------------

PointI CBeads::ToLocal(PointI p) const
{
    const auto inverse = Maths::Inverse(GetTransform());
    const PointF q{float(p.x), float(p.y)};
    // Without an inverse the point passes through unchanged. The result is in whole units, so a
    // fraction is lost here.
    return Rounded(inverse ? inverse->Apply(q) : q);
}

// Uses only the linear part of the inverse, because a distance must not pick up the translation:
// in an element merely moved by 500, a drag of 10 stays 10. The result is not rounded, so many
// small drags do not add up rounding errors.
PointF CBeads::LocalOffset(CommonTypes::SizeI d) const
{
    const auto inverse = Maths::Inverse(GetTransform());
    if (!inverse)
        return PointF{float(d.width), float(d.height)};
    const AffineTransform& m = *inverse;
    return PointF{m.m0 * float(d.width) + m.m2 * float(d.height), m.m1 * float(d.width) + m.m3 * float(d.height)};
}

// Fills only an empty list; an existing one is trusted to match the records, index by index.
void CBeads::EnsureLines()
{
    if (lines.empty())
        for (size_t i = 0; i < beads.elements.size(); ++i)
            lines.push_back(std::make_shared<CBeadsLine>());
}

// Stale lines are prepared from their records before fn sees them. Hit testing skips lines that
// are still stale, so it depends on a preparation such as this one having run.
void CBeads::EnumerateBeadLines(const std::function<void(const LinePtr&)>& fn)
{
    EnsureLines();
    const size_t n = std::min(lines.size(), beads.elements.size());
    for (size_t i = 0; i < n; ++i) {
        if (lines[i]->NeedsPreparing())
            lines[i]->PrepareLine(beads.elements[i]);
        fn(lines[i]);
    }
}

void CBeads::InvalidateLine(size_t index)
{
    if (index < lines.size())
        lines[index]->Invalidate();
}

// The selection goes too, as it is kept in the lines and not in the records.
void CBeads::ClearCache()
{
    lines.clear();
    finishedDesign.reset();
}

void CBeads::TransformRecord(const AffineTransform& t)
{
    beads.Transform(t);
    // The line objects stay, and with them the selection; only their prepared state is given up.
    for (const auto& line : lines)
        line->Invalidate();
}

// ---- record editing ------------------------------------------------------------------

void CBeads::AddBeadsLine(const BeadsElement& s, const std::vector<PointI>& points, const std::vector<int>& kinds)
{
    std::vector<PointI> local;
    for (const PointI p : points)
        local.push_back(ToLocal(p));
    // One point makes a single bead, two or more make a line, and none adds no record.
    if (local.size() == 1) {
        BeadsElement single = s;
        single.ElemType = kSingleBead;
        single.points.clear();
        single.PtIndividual = libQh4::Qh4PointF{float(local[0].x), float(local[0].y)};
        beads.elements.push_back(std::move(single));
    } else if (local.size() >= 2) {
        BeadsElement line = s;
        line.ElemType = 1;
        // In the new line a missing or zero kind gives a curve point, and any other value a
        // corner, stored as 1.
        line.points.clear();
        for (size_t i = 0; i < local.size(); ++i)
            line.points.emplace_back(libQh4::Qh4PointF{float(local[i].x), float(local[i].y)},
                                     uint8_t(i < kinds.size() && kinds[i] != 0 ? 1 : 0));
        line.PtIndividual = libQh4::Qh4PointF{};
        beads.elements.push_back(std::move(line));
    }
    // The cached lines lack the new record, so they go first. The rotation point is reset last,
    // once the recentring has settled the placement.
    ClearCache();
    FixBeadsLinePositionInHoop();
    ResetRotationPoint(true);
}

// Makes the centre of the design rectangle the local origin and moves the placement by the same
// amount, so the beads stay where they are in the hoop. For an unturned element with its centre at
// (50, 20), the points lose (50, 20) while m4 gains 50 and m5 gains 20.
void CBeads::FixBeadsLinePositionInHoop()
{
    if (beads.elements.empty())
        return;
    // Cleared before measuring, so that nothing cached from older records can enter the rectangle.
    ClearCache();
    const RectI r = GetUnderlyingDesignRectangle();
    if (!EmbellishmentGeometry::IsEmpty(r)) {
        // The sum is taken in 64 bits, as two large edges could overflow 32. The division cuts
        // towards zero, so edges -3 and 0 give -1; this shifts nothing, since the same value is
        // taken from the points and given to the placement.
        const int32_t cx = int32_t((int64_t(r.left) + r.right) / 2), cy = int32_t((int64_t(r.top) + r.bottom) / 2);
        for (auto& e : beads.elements) {
            for (auto& p : e.points) {
                p.first.x -= float(cx);
                p.first.y -= float(cy);
            }
            if (e.ElemType == kSingleBead) {
                e.PtIndividual.x -= float(cx);
                e.PtIndividual.y -= float(cy);
            }
        }
        // The local shift seen through the rotation, so that a turned element keeps
        // its beads where they are.
        placement.m4 += rotation.m0 * float(cx) + rotation.m2 * float(cy);
        placement.m5 += rotation.m1 * float(cx) + rotation.m3 * float(cy);
    }
    // Anything built while measuring belongs to the points before the shift.
    ClearCache();
}

// Reads the line list as it stands; before it is built nothing can be selected and the count is 0.
unsigned CBeads::BeadsSelected(bool countSingles, bool countLines)
{
    unsigned count = 0;
    for (size_t i = 0; i < lines.size() && i < beads.elements.size(); ++i) {
        if (!lines[i]->IsSelected())
            continue;
        const bool single = beads.elements[i].ElemType == kSingleBead;
        if ((single && countSingles) || (!single && countLines))
            ++count;
    }
    return count;
}

void CBeads::SetAllBeadsSelected(bool value)
{
    for (const auto& line : lines)
        line->SetSelected(value);
}

// Searches from the back, so where lines overlap the later one wins. On a miss lineIndex and
// handleIndex keep the caller's values.
CBeads::LinePtr CBeads::BeadsLineHitTest(PointI point, int& lineIndex, int& handleIndex, float zoom)
{
    const PointI q = ToLocal(point);
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i]->NeedsPreparing())
            continue;
        int handle = -1;
        if (lines[i]->GetSelectedTracker(q, handle, zoom, true) != 0) {
            lineIndex = int(i);
            handleIndex = handle;
            return lines[i];
        }
    }
    return nullptr;
}

// When nothing is selected, out is left untouched.
bool CBeads::GetFirstSelectedBeadsElement(BeadsElement& out)
{
    for (size_t i = 0; i < lines.size() && i < beads.elements.size(); ++i)
        if (lines[i]->IsSelected()) {
            out = beads.elements[i];
            return true;
        }
    return false;
}

void CBeads::OffsetSelectedBeadsLine(CommonTypes::SizeI offset)
{
    // Worked out once, since the records share the element's one transform.
    const PointF d = LocalOffset(offset);
    for (size_t i = 0; i < lines.size() && i < beads.elements.size(); ++i)
        if (lines[i]->IsSelected()) {
            beads.elements[i].Transform(AffineTransform{1, 0, 0, 1, d.x, d.y});
            lines[i]->Invalidate();
        }
}

void CBeads::OffsetBeadsLineHandle(int line, int handle, CommonTypes::SizeI offset, bool corner)
{
    // The line list may not be built yet: it is made before any index is used.
    EnsureLines();
    if (line < 0 || size_t(line) >= beads.elements.size() || size_t(line) >= lines.size())
        return;
    auto& points = beads.elements[size_t(line)].points;
    if (handle < 0 || size_t(handle) >= points.size())
        return;
    const PointF d = LocalOffset(offset);
    auto& p = points[size_t(handle)];
    p.first.x += d.x;
    p.first.y += d.y;
    // The first and last points move like the others but keep their type.
    if (handle != 0 && size_t(handle) + 1 != points.size())
        p.second = corner ? 1 : 0;
    InvalidateLine(size_t(line));
}

void CBeads::DeleteBeadsLineHandle(int line, int handle)
{
    EnsureLines();
    if (line < 0 || size_t(line) >= beads.elements.size() || size_t(line) >= lines.size())
        return;
    auto& points = beads.elements[size_t(line)].points;
    if (handle < 0 || size_t(handle) >= points.size())
        return;
    points.erase(points.begin() + handle);
    // A line needs two points. When one is left, the record and its line go together, so that the
    // later indexes still match.
    if (points.size() < 2) {
        beads.elements.erase(beads.elements.begin() + line);
        lines.erase(lines.begin() + line);
    } else {
        InvalidateLine(size_t(line));
    }
}

void CBeads::InsertBeadsLineHandle(PointI point, bool corner)
{
    const PointI q = ToLocal(point);
    // Only the first selected line takes the point; single beads have no curve to insert into.
    for (size_t i = 0; i < lines.size() && i < beads.elements.size(); ++i) {
        auto& record = beads.elements[i];
        if (!lines[i]->IsSelected() || record.points.empty() || record.ElemType == kSingleBead)
            continue;
        const int nearest = NearestCurvePoint(record.points.data(), record.points.size(), PointF{float(q.x), float(q.y)});
        const int after =
            BeadsRibbon_PlaceInsertPointBeforeAfterForCurve(record.points.data(), record.points.size(), q, nearest);
        // The vector inserts in front of the given position, hence the + 1: with after at 0 the
        // new point becomes index 1.
        record.points.insert(record.points.begin() + after + 1,
                             {libQh4::Qh4PointF{float(q.x), float(q.y)}, uint8_t(corner ? 1 : 0)});
        lines[i]->Invalidate();
        return;
    }
}

void CBeads::DeleteSelectedBeadsLines()
{
    bool removed = false;
    // Goes backwards because lines is not shortened along with the records; the lower indexes,
    // still to be visited, go on matching.
    for (size_t i = std::min(lines.size(), beads.elements.size()); i-- > 0;)
        if (lines[i]->IsSelected()) {
            beads.elements.erase(beads.elements.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    if (removed) {
        ClearCache();
        ResetRotationPoint(true);
    }
}

// Replaces a selected line by one selected single bead for each of its placements. Lines without
// computed points are passed over and stay as they are.
void CBeads::ConvertSelectedBeadsLinesToIndividual()
{
    // Going backwards, the beads inserted at i move only entries already dealt with.
    for (size_t i = std::min(lines.size(), beads.elements.size()); i-- > 0;) {
        if (!lines[i]->IsSelected() || lines[i]->Points().empty())
            continue;
        // The record and the placements are copied out before the erasures below drop the
        // originals.
        BeadsElement single = beads.elements[i];
        const auto placements = lines[i]->Placements();
        beads.elements.erase(beads.elements.begin() + std::ptrdiff_t(i));
        lines.erase(lines.begin() + std::ptrdiff_t(i));
        single.ElemType = kSingleBead;
        single.points.clear();
        for (const auto& bead : placements) {
            single.PtIndividual = libQh4::Qh4PointF{bead.position.x, bead.position.y};
            // Rotation holds tenths of a degree, so an angle of 45 is stored as 450; the cast cuts
            // off any further fraction.
            single.Rotation = uint16_t(StitchCreation::Beads::Detail::Norm360(bead.angle) * 10);
            // Record and line go in at the same fixed index, which keeps the lists in step and
            // pushes earlier beads back: placements A, B, C end up as C, B, A.
            beads.elements.insert(beads.elements.begin() + std::ptrdiff_t(i), single);
            auto line = std::make_shared<CBeadsLine>();
            line->PrepareLine(single);
            line->SetSelected(true);
            lines.insert(lines.begin() + std::ptrdiff_t(i), line);
        }
    }
}

void CBeads::UpdateSelectedBeadsProperties(BeadsElement s)
{
    for (size_t i = 0; i < lines.size() && i < beads.elements.size(); ++i) {
        if (!lines[i]->IsSelected())
            continue;
        // Only the look is taken from s; the record keeps its kind and its points.
        auto& r = beads.elements[i];
        r.BeadType = s.BeadType;
        r.Size = s.Size;
        r.Spacing = s.Spacing;
        r.Colour = s.Colour;
        r.Rotation = s.Rotation;
        r.FollowLine = s.FollowLine;
        lines[i]->Invalidate();
    }
}

void CBeads::IncreaseSelectedBeadsProperties(short spacingStep, short angleStep)
{
    for (size_t i = 0; i < lines.size() && i < beads.elements.size(); ++i) {
        if (!lines[i]->IsSelected())
            continue;
        auto& r = beads.elements[i];
        // A step that would bring the spacing down to the bead size or below is dropped, not
        // clamped: with size 30 and spacing 35, a step of -5 leaves 35.
        if (spacingStep != 0 && int(r.Spacing) + spacingStep > int(r.Size))
            r.Spacing = uint16_t(int(r.Spacing) + spacingStep);
        if (angleStep != 0) {
            // The step is in whole degrees, the record in tenths: 3550 with a step of 10 gives
            // 365, wraps to 5 and is stored as 50. Only one turn is corrected, so a step must stay
            // within 360 either way.
            float a = float(r.Rotation) / 10.0f + float(angleStep);
            if (a < 0.0f)
                a += 360.0f;
            if (a >= 360.0f)
                a -= 360.0f;
            r.Rotation = uint16_t(Maths::RoundHalfAwayFromZero(a * 10.0f));
        }
        lines[i]->Invalidate();
    }
}

// Replaces one kind of bead by another in all matching records, selected or not. The lines need
// not have been built.
bool CBeads::UpdateDecorationsProperties(const BeadsElement& from, const BeadsElement& to)
{
    bool changed = false;
    for (size_t i = 0; i < beads.elements.size(); ++i) {
        auto& r = beads.elements[i];
        if (r.BeadType != from.BeadType || r.Size != from.Size || !(r.Colour == from.Colour))
            continue;
        r.BeadType = to.BeadType;
        r.Size = to.Size;
        r.Colour = to.Colour;
        InvalidateLine(i);
        changed = true;
    }
    return changed;
}

void CBeads::MergeInBeads(Qh4::IEmbSubDesign* design, bool mergeTexts)
{
    if (design)
        MergeInDesign(*design, mergeTexts);
}

void CBeads::MergeInBeads(CBeads* other, bool mergeTexts)
{
    if (other)
        MergeInElement(*other, mergeTexts);
}

// ---- recreation and the finished design ----------------------------------------------

bool CBeads::SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    const auto* given = dynamic_cast<const CEmbBeadParam*>(record.get());
    // A null record fails the cast as well and is refused like one of another type, before
    // anything has changed.
    if (!given)
        return false;
    beads.thread = given->thread;
    beads.elements = given->elements;
    // The points handed out by GetRecreationParameters already include the transform, so keeping
    // the old one would apply it twice.
    ResetTransforms();
    ClearCache();
    FixBeadsLinePositionInHoop();
    ResetRotationPoint(true);
    // False here means a record of the right type without beads; the element has taken it over all
    // the same.
    return !beads.elements.empty();
}

std::shared_ptr<const libQh4::RecreationParameters> CBeads::GetRecreationParameters() const
{
    auto record = std::make_shared<CEmbBeadParam>();
    record->thread = beads.thread;
    record->elements = beads.elements;
    // The transform goes into the copy, so the caller gets design coordinates and the element's
    // own record stays local.
    record->Transform(GetTransform());
    return record;
}

std::shared_ptr<Qh4::IEmbSubDesign> CBeads::StitchesOf(const libQh4::RecreationParameters& record) const
{
    const auto* beadRecord = dynamic_cast<const CEmbBeadParam*>(&record);
    if (!beadRecord)
        return nullptr;
    return StitchCreation::Beads::StitchesForBeads(*beadRecord, false, kBeadTrimDistance);
}

void CBeads::SetColour(unsigned long index, const Qh4::CEmbThread& thread)
{
    // There is one thread for the whole element, so other indexes are ignored.
    if (index == 0)
        beads.thread = thread;
}

// ---- context menu --------------------------------------------------------------------

bool CBeads::BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected)
{
    CDecorationElement::BuildContextMenu(builder, severalSelected);
    // Bead kinds are offered only when this element is the sole selection.
    if (severalSelected)
        return true;
    std::wstring folder;
    {
        // The path is copied into folder while the provider is locked; the raw pointer is not used
        // after that.
        SettingsProvider::Singleton::Lock lock;
        if (auto* provider = lock.get())
            if (const wchar_t* path = provider->GetSystemFilePathW("BeadsSystemRootFolder"))
                folder = path;
    }
    const bool metric = ConfigureSettings::get()->isMetric();
    std::set<std::string> listed;
    for (size_t i = 0; i < beads.elements.size(); ++i) {
        const auto& r = beads.elements[i];
        // Red takes the lowest byte: red 1, green 2 and blue 3 give 0x030201, or 197121 in the
        // key.
        const uint32_t colour = uint32_t(r.Colour.r) | uint32_t(r.Colour.g) << 8 | uint32_t(r.Colour.b) << 16;
        // Type, colour and size are the same three fields by which UpdateDecorationsProperties
        // finds its records, so one entry stands for the beads it would change together.
        const std::string key = r.BeadType + std::to_string(colour) + std::to_string(r.Size);
        if (listed.count(key) || folder.empty())
            continue;
        std::unique_ptr<QorResources::IBeadInfo> info;
        try {
            const auto item = QorResources::FindItemWithUUIDAndType(folder, r.BeadType, QorResources::KnownTypes::Bead);
            if (item)
                info = QorResources::ExtractBeadInfo(*item, "en");
        } catch (const std::exception&) {
            info = nullptr; // a broken description leaves the kind out
        }
        if (!info)
            continue;
        // Noted only after a description was found, so a kind that failed is looked up again at
        // its next record.
        listed.insert(key);
        const std::wstring text = Utf8ToUtf16(info->GetTooltip()) + L" " +
                                  Localization::MeasurementGetValueString(float(r.Size) / 10.0f, metric, false, false);
        std::shared_ptr<ICachedImage> picture;
        // The lines may not be built yet; the entry then goes without a picture. Otherwise it gets
        // a clone, as the line keeps its own.
        if (i < lines.size())
            if (const ICachedImage* cached = lines[i]->CachedPicture())
                picture = std::shared_ptr<ICachedImage>(cached->Clone());
        // The entry carries its own copy of the record, so later edits to the elements do not
        // reach it.
        builder.AddMenuItem(text, picture, this, std::make_shared<BeadsElement>(r), false, true);
    }
    return true;
}

bool CBeads::LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand>, std::shared_ptr<void> payload)
{
    // Entries without a payload are declined. The void pointer carries no type, so a payload must
    // be the BeadsElement that BuildContextMenu attached.
    if (!view || !payload)
        return false;
    UI_EditDecorationProperties(*static_cast<const BeadsElement*>(payload.get()), false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
