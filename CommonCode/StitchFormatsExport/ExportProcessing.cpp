/*
 * Turns the designs chosen for export into the list that is stitched, with one pipeline for
 * IEmbSubDesign and a simpler one for IDesign. Each optimiser works on clones: it removes
 * overlaps, merges, sorts colours and removes short stitches as the options ask, and answers with
 * a code naming the step that failed. The robust wrappers use that code to run again without the
 * step. ProcessAndCut then splits the result along the overlap of a two-part hoop and links the
 * parts with alignment stitches. The heavy algorithms arrive as callbacks in ExportSteps, and an
 * empty callback means its step is skipped.
 */
#include "StitchFormatsExport/ExportProcessing.h"

#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "StitchAlgorithms/ColourSort/ColourSort.h"
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitches.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitches.h"
#include "StitchAlgorithms/RemoveShortStitches/RemoveShortStitchesQh4.h"

#include <algorithm>
#include <stdexcept>

namespace QorSoftware::StitchFormats {

using namespace Qh4;
using Decoration = Export::ProcessingSettings::Decoration;
using SubDesignPtr = std::shared_ptr<IEmbSubDesign>;

namespace {

// A design without a record answers false as well, because dynamic_cast of a null pointer gives
// null.
template <class T>
bool HasParams(const IEmbSubDesign& d)
{
    return dynamic_cast<const T*>(d.GetRecreationParams().get()) != nullptr;
}

// Tells which records may survive on a single merged design; see the end of the combining path in
// OptimizeDesignsQH4.
bool IsDecorationParams(const IEmbSubDesign& d)
{
    return HasParams<RecreationParams::CEmbBeadParam>(d) || HasParams<RecreationParams::CEmbRibbonParam>(d) ||
           HasParams<RecreationParams::CEmbYarnParam>(d) || HasParams<RecreationParams::CEmbPearlParam>(d);
}

// Clones of the input, grouped by how they are treated. start and end are filled only when
// combining; in a separate export the alignment designs stay among the mains.
struct Classes {
    SubDesignPtr start, end;
    std::vector<SubDesignPtr> beads, ribbons, yarns, pearls, mains;
};

// Clones every usable design, so the caller's designs stay unchanged and a new call gives a fresh
// start. Both the retry and the undo of overlap removal rely on that.
Classes Sort(const std::vector<const IEmbSubDesign*>& designs, bool combine)
{
    Classes c;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const IEmbSubDesign* d = designs[i];
        // Null and empty designs are skipped, but i still counts them. With an empty design at
        // index 0, an AlignmentFirst design at index 1 is not taken as start and is classed by the
        // tests further down.
        if (d == nullptr || d->GetStitchCount() == 0)
            continue;
        SubDesignPtr clone = d->Clone();
        const EmbSubDesignType type = d->GetType();
        if (combine && i == 0 && type == EmbSubDesignType::AlignmentFirst)
            c.start = clone;
        else if (combine && i + 1 == designs.size() && type == EmbSubDesignType::AlignmentLast)
            c.end = clone;
        else if (type == EmbSubDesignType::Beads)
            c.beads.push_back(clone);
        else if (HasParams<RecreationParams::CEmbRibbonParam>(*d))
            c.ribbons.push_back(clone);
        else if (HasParams<RecreationParams::CEmbYarnParam>(*d))
            c.yarns.push_back(clone);
        else if (HasParams<RecreationParams::CEmbPearlParam>(*d))
            c.pearls.push_back(clone);
        else
            c.mains.push_back(clone);
    }
    return c;
}

// One design of the list's stitches and colour blocks; null for an empty list.
SubDesignPtr MergeAll(const std::vector<SubDesignPtr>& list)
{
    if (list.empty())
        return nullptr;
    // Merging goes into a clone, so the designs in the list keep their own stitches.
    SubDesignPtr merged = list.front()->Clone();
    for (std::size_t i = 1; i < list.size(); ++i)
        Qh4::StitchAlgorithms::MergeDesign(*merged, *list[i], true);
    return merged;
}

// Null entries count as zero here, since start, end or the main design may be absent. The vector
// overload below expects non-null entries.
std::size_t TotalStitches(std::initializer_list<const IEmbSubDesign*> designs)
{
    std::size_t n = 0;
    for (const IEmbSubDesign* d : designs)
        n += d ? d->GetStitchCount() : 0;
    return n;
}

std::size_t TotalStitches(const std::vector<SubDesignPtr>& designs)
{
    std::size_t n = 0;
    for (const auto& d : designs)
        n += d->GetStitchCount();
    return n;
}

// The removal answers false when it removed nothing; it has no failure to report.
void RemoveShort(IEmbSubDesign& d, const OptimizeOptions& o)
{
    QorSoftware::StitchAlgorithms::RemoveShortStitches(&d, o.sensitivity, o.minLength, false);
}

// Rebuilds cutwork and felting threads from a new needle effect, so the thread's fields come from
// AsEmbThread and not from what the design stored. Only the needle code or the felting colour is
// carried over. It runs last, on the finished output list, where a null entry is an error and
// throws.
void ReplaceSpecialNeedleThreads(SubDesignList& out)
{
    for (auto& d : out) {
        if (!d)
            throw std::runtime_error("Unexpected case.");
        bool changed = false;
        for (std::size_t i = 0; i < d->GetColourCount(); ++i) {
            const CEmbThread thread = d->GetColour(i);
            if (!thread.colourEffect)
                continue;
            unsigned char code = 0;
            if (HasThreadCutworkNeedle(thread, &code)) {
                auto needle = std::make_shared<CE_CutworkNeedle>();
                needle->needleType = code;
                CEmbThread t = needle->AsEmbThread();
                t.colourEffect = needle;
                d->SetColour(i, t);
                changed = true;
            } else if (const auto* felting = dynamic_cast<const CE_FeltingNeedle*>(thread.colourEffect.get())) {
                auto needle = std::make_shared<CE_FeltingNeedle>();
                needle->colour = felting->colour;
                CEmbThread t = needle->AsEmbThread();
                t.colourEffect = needle;
                d->SetColour(i, t);
                changed = true;
            }
        }
        // The record goes only if a thread was replaced; other designs keep theirs.
        if (changed)
            d->SetRecreationParams(nullptr);
    }
}

} // namespace

// Sorts the input into classes, then takes one of two ways out. Combining usually ends in a single
// design and returns early; if the mains cannot be merged into one, or nothing but alignment
// designs is left, it falls through to the separate output. Each failure returns before anything
// is added to out, so out is empty then. The counters are not written on every path, so callers
// should initialise them.
int OptimizeDesignsQH4(const std::vector<const IEmbSubDesign*>& designs, SubDesignList& out,
                       const OptimizeOptions& o, int* overlapRemoved, int* shortRemoved, const ExportSteps& steps)
{
    out.clear();
    Classes c = Sort(designs, o.combine);
    const bool drop = o.decoration == Decoration::removeAllDecorations;
    const bool hide = o.decoration == Decoration::hideDecorations;
    bool beadsPlaced = false;

    if (o.combine) {
        if (o.removeOverlap && c.mains.size() >= 2 && steps.removeOverlapQh4) {
            const std::size_t before = overlapRemoved ? TotalStitches(c.mains) : 0;
            // The callback edits the clones through these pointers, while c.mains keeps ownership.
            // That is why c.mains can be counted again afterwards.
            std::vector<IEmbSubDesign*> mains;
            for (auto& m : c.mains)
                mains.push_back(m.get());
            if (!steps.removeOverlapQh4(mains))
                return OptimizeOverlapFailed;
            // Counts are compared only if the caller asks for them; otherwise the result of the
            // removal stands. From 1000 stitches down to 940 the answer is 60; up to 1010, fresh
            // clones are made and the answer is 0.
            if (overlapRemoved) {
                const std::size_t after = TotalStitches(c.mains);
                if (after > before) {
                    c = Sort(designs, o.combine); // the removal made it worse: undone
                    *overlapRemoved = 0;
                } else {
                    *overlapRemoved = int(before - after);
                }
            }
        } else if (overlapRemoved) {
            *overlapRemoved = 0;
        }

        // Finds out whether the mains use more than one hoop side, which matters only for a
        // flippable hoop. Sides First, First, other go through Side0, Side0, Mixed, and Mixed is
        // never left again. Without a flippable hoop the state stays None and all the mains merge
        // into one.
        enum { None, Side0, Other, Mixed } state = None;
        if (o.flippable) {
            for (const auto& m : c.mains) {
                const bool side0 = m->GetHoopSide() == EmbHoopSide::First;
                if (state == None)
                    state = side0 ? Side0 : Other;
                else if ((state == Side0 && !side0) || (state == Other && side0))
                    state = Mixed;
            }
        }
        std::vector<SubDesignPtr> combined;
        // In the Mixed state only neighbours with the same group and side are merged, which keeps
        // the stitching order. Within one group, sides First, First, other, First give three
        // designs, not two. The merge goes into the clone that opened the run.
        for (const auto& m : c.mains) {
            if (combined.empty() || (state == Mixed && (m->GetGroupId() != combined.back()->GetGroupId() ||
                                                        m->GetHoopSide() != combined.back()->GetHoopSide()))) {
                combined.push_back(m);
                continue;
            }
            Qh4::StitchAlgorithms::MergeDesign(*combined.back(), *m, true);
        }

        SubDesignPtr beads, ribbons, yarns, pearls;
        if (!drop) {
            beads = MergeAll(c.beads);
            // Visible beads are replaced by marker stitches. The result is null if the merged
            // design has no bead record or there is no maker, and the code below copes with that.
            if (beads) {
                if (hide)
                    HideAllStitchesInDesign(*beads);
                else
                    beads = CreatePlacementStitchesForDecorations(
                        *beads, o.decoration == Decoration::createAsLineMarkers, steps.beadMarkers);
            }
            // Tells the separate output that decorations are already hidden or turned into
            // markers. Without it the markers would be put through marker creation a second time.
            beadsPlaced = true;
            ribbons = MergeAll(c.ribbons);
            yarns = MergeAll(c.yarns);
            pearls = MergeAll(c.pearls);
            if (hide)
                for (const auto& d : {ribbons, yarns, pearls})
                    if (d)
                        HideAllStitchesInDesign(*d);
        }
        // Sorting happens after merging, so blocks from different source designs can be brought
        // together. The mains lose their record because their colour order may have changed; the
        // bead markers keep theirs.
        if (o.colorSort) {
            for (auto& d : combined) {
                if (!QorSoftware::StitchAlgorithms::ColourSortDesign(*d, nullptr))
                    return OptimizeColourSortFailed;
                d->SetRecreationParams(nullptr);
            }
            if (beads && !QorSoftware::StitchAlgorithms::ColourSortDesign(*beads, nullptr))
                return OptimizeColourSortFailed;
        }
        // Wraps a merged decoration as a list of one, or of none when null, so the separate output
        // can loop over it as usual.
        auto one = [](const SubDesignPtr& d) { return d ? std::vector<SubDesignPtr>{d} : std::vector<SubDesignPtr>{}; };
        // Two or more designs mean the hoop sides were mixed. They go to the separate output
        // below, with each kind of decoration already merged into at most one design.
        if (combined.size() >= 2) {
            c.mains = combined;
            c.beads = one(beads), c.ribbons = one(ribbons), c.yarns = one(yarns), c.pearls = one(pearls);
        } else if (!combined.empty() || beads || ribbons || yarns || pearls) {
            SubDesignPtr single = combined.empty() ? nullptr : combined.front();
            // Single output.
            if (o.optimizeStitchLength) {
                // Decorations are not in this count and are not shortened: they are merged in only
                // after the removal, so marker and decoration stitches stay as they were made.
                const std::size_t before = TotalStitches({c.start.get(), c.end.get(), single.get()});
                for (const auto& d : {c.start, c.end, single})
                    if (d)
                        RemoveShort(*d, o);
                if (shortRemoved)
                    *shortRemoved = int(before - TotalStitches({c.start.get(), c.end.get(), single.get()}));
            } else if (shortRemoved) {
                *shortRemoved = 0;
            }
            // The start alignment has to be stitched first, so the main design is appended to it
            // and not the other way round. The result then takes type Embroidery and the main
            // design's hoop side, since it is no longer just an alignment design.
            if (c.start) {
                const EmbHoopSide side = single ? single->GetHoopSide() : c.start->GetHoopSide();
                if (single)
                    Qh4::StitchAlgorithms::MergeDesign(*c.start, *single, true);
                c.start->SetType(EmbSubDesignType::Embroidery);
                c.start->SetHoopSide(side);
                single = c.start;
            }
            // Reached when there are only decorations, perhaps with an end alignment; an empty
            // design serves as the base to merge into.
            if (!single)
                single = std::make_shared<CEmbSubDesign>();
            if (c.end)
                Qh4::StitchAlgorithms::MergeDesign(*single, *c.end, true);
            // Decorations follow the end alignment, in the same order the separate output uses:
            // beads, yarns, ribbons, pearls.
            if (!drop)
                for (const auto& d : {beads, yarns, ribbons, pearls})
                    if (d)
                        Qh4::StitchAlgorithms::MergeDesign(*single, *d, true);
            // Mirrored once, after all merging, so that every part is flipped about the same axis.
            if (o.flipDesign)
                FlipDesignForExport(*single);
            // An empty result is still OptimizeOk, with nothing in out. A record that is not one
            // of the four decoration kinds is dropped, since it cannot describe the merged whole.
            if (single->GetStitchCount() != 0) {
                if (!IsDecorationParams(*single))
                    single->SetRecreationParams(nullptr);
                out.push_back(single);
            }
            ReplaceSpecialNeedleThreads(out);
            return OptimizeOk;
        } else {
            // Clearing matters for beads: if their markers could not be made, the original bead
            // designs would otherwise reach the output below as if already placed.
            c.mains.clear();
            c.beads.clear(), c.ribbons.clear(), c.yarns.clear(), c.pearls.clear();
        }
    }

    // Separate output.
    if (!o.combine && o.colorSort) {
        for (std::size_t i = 0; i < c.mains.size(); ++i) {
            const auto& m = c.mains[i];
            // Here Sort has left the alignment designs in mains, so they are recognised by type
            // and position. They keep their colour order.
            if ((i == 0 && m->GetType() == EmbSubDesignType::AlignmentFirst) ||
                (i + 1 == c.mains.size() && m->GetType() == EmbSubDesignType::AlignmentLast))
                continue;
            if (!QorSoftware::StitchAlgorithms::ColourSortDesign(*m, nullptr))
                return OptimizeColourSortFailed;
            m->SetRecreationParams(nullptr);
        }
        for (const auto& b : c.beads)
            if (!QorSoftware::StitchAlgorithms::ColourSortDesign(*b, nullptr))
                return OptimizeColourSortFailed;
    }
    // Also reached from the combining path with mixed hoop sides. Start and end designs held apart
    // there are not shortened, and neither are decorations.
    if (o.optimizeStitchLength) {
        for (const auto& m : c.mains) {
            RemoveShort(*m, o);
            m->SetRecreationParams(nullptr);
        }
    }
    // The order of the list is the order of the parts: start alignment, mains, end alignment, then
    // decorations.
    if (c.start)
        out.push_back(c.start);
    for (const auto& m : c.mains)
        out.push_back(m);
    if (c.end)
        out.push_back(c.end);
    if (!drop) {
        for (const auto& b : c.beads) {
            if (beadsPlaced) {
                // Merged beads are ready as they are. Others are turned into markers here, and a
                // bead design that gives none is left out.
                out.push_back(b);
            } else if (auto placed = CreatePlacementStitchesForDecorations(
                           *b, o.decoration == Decoration::createAsLineMarkers, steps.beadMarkers)) {
                out.push_back(std::move(placed));
            }
        }
        for (const auto* list : {&c.yarns, &c.ribbons, &c.pearls}) {
            for (const auto& d : *list) {
                // Hidden here as on the combining path: the mode hides every decoration.
                if (hide && !beadsPlaced)
                    HideAllStitchesInDesign(*d);
                out.push_back(d);
            }
        }
    }
    // Flipping comes before the thread replacement, which copies the already mirrored needle codes
    // into new threads.
    if (o.flipDesign)
        for (auto& d : out)
            FlipDesignForExport(*d);
    ReplaceSpecialNeedleThreads(out);
    return OptimizeOk;
}

namespace {

// Runs again from the unchanged input without the step that failed, four runs at most.
template <class Run>
bool Robust(OptimizeOptions o, const Run& run)
{
    // Three steps can be switched off, so the fourth run is the one with all of them off. If
    // overlap removal fails in run 1 and colour sorting in run 2, run 3 goes ahead without either.
    // o is a copy, so the caller's options do not change.
    for (int attempt = 0; attempt < 4; ++attempt) {
        switch (run(o)) {
        case OptimizeOk: return true;
        case OptimizeOverlapFailed: o.removeOverlap = false; break;
        case OptimizeColourSortFailed: o.colorSort = false; break;
        default: o.optimizeStitchLength = false; break;
        }
    }
    return false;
}

} // namespace

// Every run clears out before it starts, so stitches from a failed attempt never mix with the next
// one. The final clear gives callers an empty list on failure.
bool OptimizeDesignsQH4_Robust(const std::vector<const IEmbSubDesign*>& designs, SubDesignList& out,
                               OptimizeOptions o, int* overlapRemoved, int* shortRemoved, const ExportSteps& steps)
{
    if (Robust(o, [&](const OptimizeOptions& r) {
            return OptimizeDesignsQH4(designs, out, r, overlapRemoved, shortRemoved, steps);
        }))
        return true;
    out.clear();
    return false;
}

// Follows the same scheme for the IDesign model, without decorations, flipping or counters. Null
// inputs are dropped while cloning, so the later steps need no check.
int OptimizeDesignsVP3(const std::vector<const IDesign*>& designs, LegacyDesignList& out, const OptimizeOptions& o,
                       const ExportSteps& steps)
{
    out.clear();
    std::vector<std::shared_ptr<IDesign>> clones;
    for (const IDesign* d : designs)
        if (d)
            clones.push_back(d->Clone());
    if (o.combine) {
        if (o.removeOverlap && clones.size() >= 2 && steps.removeOverlap) {
            std::vector<IDesign*> ptrs;
            for (auto& d : clones)
                ptrs.push_back(d.get());
            if (!steps.removeOverlap(ptrs))
                return OptimizeOverlapFailed;
        }
        // Everything is gathered in one new design, and sorting and short-stitch removal then see
        // the merged whole.
        auto merged = std::make_shared<CSimpleDesign>();
        merged->Reserve(1024);
        for (const auto& d : clones)
            CSimpleDesign::MergeDesign(*merged, *d, true, false);
        if (o.colorSort && !QorSoftware::StitchAlgorithms::ColourSortDesign(merged.get(), nullptr))
            return OptimizeColourSortFailed;
        if (o.optimizeStitchLength)
            QorSoftware::StitchAlgorithms::RemoveShortStitches(merged.get(), o.sensitivity, o.minLength, nullptr);
        out.push_back(merged);
        return OptimizeOk;
    }
    for (const auto& d : clones) {
        if (o.colorSort && !QorSoftware::StitchAlgorithms::ColourSortDesign(d.get(), nullptr))
            return OptimizeColourSortFailed;
        if (o.optimizeStitchLength)
            QorSoftware::StitchAlgorithms::RemoveShortStitches(d.get(), o.sensitivity, o.minLength, nullptr);
    }
    // Filled in a loop of its own, after all the clones are processed, so that a failing colour
    // sort leaves out empty and not half filled.
    for (const auto& d : clones)
        out.push_back(d->Clone());
    return OptimizeOk;
}

bool OptimizeDesignsVP3_Robust(const std::vector<const IDesign*>& designs, LegacyDesignList& out,
                               OptimizeOptions o, const ExportSteps& steps)
{
    if (Robust(o, [&](const OptimizeOptions& r) { return OptimizeDesignsVP3(designs, out, r, steps); }))
        return true;
    out.clear();
    return false;
}

// Intersects two areas: the larger left and top with the smaller right and bottom. {0, 0, 100,
// 200} and {60, 0, 160, 200} give {60, 0, 100, 200}. Areas that only touch give a rectangle of
// zero width or height at the shared edge; areas apart give all zeros.
RectI OverlapOfHoopAreas(const RectI& a, const RectI& b)
{
    if (a.left > b.right || b.left > a.right || a.top > b.bottom || b.top > a.bottom)
        return RectI{0, 0, 0, 0};
    return RectI{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

// Answers one rectangle for a multipart hoop with exactly two areas, and none otherwise.
// ProcessAndCut cuts only when it gets exactly one.
std::vector<RectI> OverlapRectangles(const Export::Settings& s)
{
    if (s.hoop.multipart && s.hoop.hoopAreas.size() == 2)
        return {OverlapOfHoopAreas(s.hoop.hoopAreas[0], s.hoop.hoopAreas[1])};
    return {};
}

// Runs out and back along both axes and ends at the origin. Arms of 40 by 40 give (0,0), (0,40),
// (0,-40), (0,0), (-40,0), (40,0), (0,0).
void AppendTurnableHoopCross(IEmbSubDesign& design, SizeI arms)
{
    const int cx = arms.width, cy = arms.height;
    for (PointI p : {PointI{0, 0}, PointI{0, cy}, PointI{0, -cy}, PointI{0, 0}, PointI{-cx, 0}, PointI{cx, 0},
                     PointI{0, 0}})
        design.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
}

// Links consecutive parts at the origin: each part but the last ends with a cross there, and each
// part but the first starts there. The cross is added first, so even an empty middle part has
// enough stitches for the second step.
void AddAlignmentForTurnableHoopDesign(IEmbSubDesign& design, bool isFirst, bool isLast)
{
    if (!isLast) {
        design.AddStitch(CEmbStitch(PointI{0, 0}, EmbStitchType::Stitch, true, true));
        AppendTurnableHoopCross(design, SizeI{40, 40});
        design.AddStitch(CEmbStitch(PointI{0, 0}, EmbStitchType::Stitch, true, true));
    }
    if (!isFirst && design.GetStitchCount() >= 2) {
        CEmbStitch first = design.GetStitchAt(0);
        // The first stitch moves to the origin and keeps its type, while its old position is put
        // back behind it as a plain stitch. A part starting at (120,50) now starts (0,0),
        // (120,50).
        CEmbStitch former = first;
        former.stitchType = EmbStitchType::Stitch;
        first.pt = PointI{0, 0};
        design.SetStitchAt(first, 0);
        design.InsertStitchesAt(&former, 1, 1);
    }
}

void AddAlignmentForTurnableHoopDesign(IDesign& design, bool isFirst, bool isLast)
{
    // The same nine points as in the other overload, written out in one list.
    if (!isLast)
        for (PointI p : {PointI{0, 0}, PointI{0, 0}, PointI{0, 40}, PointI{0, -40}, PointI{0, 0}, PointI{-40, 0},
                         PointI{40, 0}, PointI{0, 0}, PointI{0, 0}})
            CSimpleDesign::AddNeedlePoint(p, design, true, true, false);
    if (!isFirst && design.GetStitchCount() >= 2) {
        std::vector<CAbsStitch> stitches;
        ReadAllStitches(design, stitches);
        CAbsStitch origin;
        origin.position = PointI{0, 0};
        // The origin becomes the second stitch and takes the first one's colour index, so it stays
        // in that colour. The stitches are read out, edited and written back as a whole.
        origin.colourIndex = stitches[0].colourIndex;
        origin.command = 0;
        origin.markFlag = 0;
        origin.visible = 0;
        stitches.insert(stitches.begin() + 1, origin);
        CSimpleDesign::AssignStitchesUsingExistingColours(design, stitches.begin(), stitches.end());
    }
}

namespace {

// Both models: optimise, then cut along the one overlap rectangle and join the parts
// with alignment stitches. cutOne appends the parts of a design and answers whether it
// was cut.
template <class List, class Optimise, class CutOne>
bool ProcessAndCut(const List& designs, List& out, const SplitOptions& split, const std::vector<RectI>* overlap,
                   const Optimise& optimise, const CutOne& cutOne)
{
    // With no designs or a failed optimiser the answer is false and out is left as it was, because
    // out is assigned only at the end.
    if (designs.empty())
        return false;
    List optimised;
    if (!optimise(optimised))
        return false;
    if (overlap && overlap->size() == 1) {
        List parts;
        bool cut = false;
        for (const auto& d : optimised) {
            // cutOne must append nothing when it answers false, because the whole design is then
            // added here and would otherwise appear twice.
            if (cutOne(*d, overlap->front(), parts))
                cut = true;
            else
                parts.push_back(d->Clone());
        }
        // If nothing was cut and no linking is wanted, parts is thrown away and the optimised list
        // stands. Of three parts, the first gets only the closing cross, the second gets both
        // changes and the third only the start at the origin.
        if (cut || (split.alignmentStitches && parts.size() >= 2)) {
            if (split.alignmentStitches)
                for (std::size_t i = 0; i < parts.size(); ++i)
                    AddAlignmentForTurnableHoopDesign(*parts[i], i == 0, i + 1 == parts.size());
            optimised = std::move(parts);
        }
    }
    out = std::move(optimised);
    return true;
}

} // namespace

// Supplies ProcessAndCut with the retrying optimiser and the splitter for this model. The counters
// cover the optimising stage only, not the cut.
bool ExportProcessing(const SubDesignList& designs, SubDesignList& out, const OptimizeOptions& options,
                      const SplitOptions& split, const std::vector<RectI>* overlap, int* overlapRemoved,
                      int* shortRemoved, const ExportSteps& steps)
{
    return ProcessAndCut(
        designs, out, split, overlap,
        [&](SubDesignList& optimised) {
            // Borrowed pointers: designs owns the objects and outlives the call.
            std::vector<const IEmbSubDesign*> inputs;
            for (const auto& d : designs)
                inputs.push_back(d.get());
            return OptimizeDesignsQH4_Robust(inputs, optimised, options, overlapRemoved, shortRemoved, steps);
        },
        [&](const IEmbSubDesign& d, const RectI& rect, SubDesignList& parts) {
            if (!steps.splitQh4)
                return false;
            auto two = steps.splitQh4(d, rect, split.method, split.tolerance, split.compensation);
            if (!two)
                return false;
            // A missing half is skipped, yet the design still counts as cut.
            for (const auto& part : {two->first, two->second})
                if (part)
                    parts.push_back(part);
            return true;
        });
}

bool ExportProcessing(const LegacyDesignList& designs, LegacyDesignList& out, const OptimizeOptions& options,
                      const SplitOptions& split, const std::vector<RectI>* overlap, const ExportSteps& steps)
{
    return ProcessAndCut(
        designs, out, split, overlap,
        [&](LegacyDesignList& optimised) {
            std::vector<const IDesign*> inputs;
            for (const auto& d : designs)
                inputs.push_back(d.get());
            return OptimizeDesignsVP3_Robust(inputs, optimised, options, steps);
        },
        [&](const IDesign& d, const RectI& rect, LegacyDesignList& parts) {
            // The splitter fills two new designs; if it answers false they are discarded and the
            // design stays whole.
            auto first = std::make_shared<CSimpleDesign>(), second = std::make_shared<CSimpleDesign>();
            if (!steps.split || !steps.split(d, rect, split.method, split.tolerance, split.compensation, *first, *second))
                return false;
            parts.push_back(first);
            parts.push_back(second);
            return true;
        });
}

OptimizeOptions OptimizeOptionsOf(const Export::Settings& s)
{
    OptimizeOptions o;
    o.combine = s.processing.combine;
    o.removeOverlap = s.processing.removeOverlap;
    o.colorSort = s.processing.colorSort;
    o.optimizeStitchLength = s.processing.optimizeStitchLength;
    o.decoration = s.processing.decoration;
    o.flipDesign = s.processing.flipDesign;
    // Taken from the hoop, unlike the other options, because whether sides can differ depends on
    // the hoop in use.
    o.flippable = s.hoop.flippable;
    o.sensitivity = s.processing.RemovalSensitivity();
    o.minLength = s.processing.optimizerOptions.minLength;
    return o;
}

SplitOptions SplitOptionsOf(const Export::Settings& s)
{
    SplitOptions o;
    o.method = s.processing.splitMethod;
    o.tolerance = s.processing.splitOptions.intelligentTolerance;
    o.compensation = s.processing.splitOptions.straightLineCompensation;
    o.alignmentStitches = s.processing.splitOptions.alignmentStitchesForTurnableHoop;
    return o;
}

// Runs the whole pipeline from the export settings. The overlap rectangle is worked out here, and
// an empty list of rectangles turns cutting off.
bool ProcessDesignsForStitching(const SubDesignList& designs, SubDesignList& prepared, const Export::Settings& s,
                                int* overlapRemoved, int* shortRemoved, const ExportSteps& steps)
{
    const std::vector<RectI> rects = OverlapRectangles(s);
    return ExportProcessing(designs, prepared, OptimizeOptionsOf(s), SplitOptionsOf(s), &rects, overlapRemoved,
                            shortRemoved, steps);
}

// Connects each step to its algorithm. Callers may replace or empty single callbacks: an empty
// overlap or split callback skips that step, and an empty bead maker means no bead markers.
ExportSteps MakeDefaultExportSteps()
{
    ExportSteps steps;
    steps.removeOverlapQh4 = [](std::vector<Qh4::IEmbSubDesign*>& designs) {
        return StitchAlgorithmsQh4::RemoveOverlapStitches(designs, true, false, 5, nullptr);
    };
    steps.removeOverlap = [](std::vector<IDesign*>& designs) {
        return QorSoftware::StitchAlgorithms::RemoveOverlapStitches(designs, true, false, 0, nullptr);
    };
    steps.splitQh4 = [](const Qh4::IEmbSubDesign& design, const RectI& zone, int method, int tolerance,
                        int compensation)
        -> std::optional<std::pair<std::shared_ptr<Qh4::IEmbSubDesign>, std::shared_ptr<Qh4::IEmbSubDesign>>> {
        auto two = StitchAlgorithmsQh4::SplitDesignIntoTwo(design, zone, method, tolerance, compensation,
                                                           StitchAlgorithmsQh4::eSplitBoth);
        // Both halves are required; a design lying on one side only is reported as not split, and
        // ProcessAndCut then passes it on whole.
        if (!two || !two->first || !two->second)
            return std::nullopt;
        return std::make_pair(std::shared_ptr<Qh4::IEmbSubDesign>(std::move(two->first)),
                              std::shared_ptr<Qh4::IEmbSubDesign>(std::move(two->second)));
    };
    steps.split = [](const IDesign& design, const RectI& zone, int method, int tolerance, int compensation,
                     IDesign& first, IDesign& second) {
        return QorSoftware::StitchAlgorithms::SplitDesignIntoTwo(design, zone, method, tolerance, compensation, first,
                                                               second);
    };
    steps.beadMarkers = [](const Qh4::RecreationParams::CEmbBeadParam& beads, bool lineMarkers) {
        return StitchAlgorithmsQh4::InstalledStitchesForBeads(beads, lineMarkers, 300u);
    };
    return steps;
}

} // namespace QorSoftware::StitchFormats
