/*
 * Turns objects in sewing order into one run of stitches. The incremental pass settles which
 * objects are dirty, regenerates the colour blocks that contain one, possibly in parallel, and
 * streams the objects' stitch buffers to a sink. The final pass breaks areas into parts, runs the
 * incremental pass without a design just to refresh the buffers, and then joins those buffers in
 * the design itself, adding ties, trims and stops at the seams. Both passes share their state
 * through the objects, in their dirty flags and stitch buffers, so the flags must be settled
 * before the blocks are chosen and the blocks finished before a buffer is read.
 */
#include "CanFileManager/ShapeListCreateStitches.h"

#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/FillPatternCatalogue.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListProcessGapQh4.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace ShapeListObjects {

using QorSoftware::optional;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::IEmbSubDesign;

namespace {

using Objects = std::vector<const MyObject*>;
using Iterator = Objects::const_iterator;

// One cap for the copying reads and the in-place read, so both passes work with the same limit.
constexpr uint32_t kReadAll = 1073741824;
constexpr double kTieLength = 8.0;

bool IsColourChange(const MyObject& o) { return o.ObjectName() == ObjectTypes::ColourStitch; }

// Falls back to a default thread if the object does not offer the colour view.
CEmbThread ThreadOf(const MyObject& colourChange)
{
    const auto* view = dynamic_cast<const IColourChangeView*>(&colourChange);
    return view ? view->GetEmbThread() : CEmbThread();
}

// Zero stands for no pattern, and is also the answer for other types and for an object that fails
// its cast.
uint32_t SatinPatternOf(const MyObject& o)
{
    switch (o.ObjectName()) {
    case ObjectTypes::SatinArea: {
        const auto* v = dynamic_cast<const ISatinPatternView*>(&o);
        return v ? v->GetSatinPatternNumber() : 0;
    }
    case ObjectTypes::LegacyColumnStitch: {
        const auto* c = dynamic_cast<const _Legacy_SColumnStitch*>(&o);
        return c ? c->patternNumber : 0;
    }
    case ObjectTypes::LegacyCurvedColumn: {
        const auto* c = dynamic_cast<const _Legacy_SCurvedColumn*>(&o);
        return c ? c->patternNumber : 0;
    }
    case ObjectTypes::LegacyCircleColumn: {
        const auto* c = dynamic_cast<const _Legacy_SCircleColumn*>(&o);
        return c ? c->patternNumber : 0;
    }
    default:
        return 0;
    }
}

// An area is judged by its fill: it counts if the fill is a satin area with a pattern number other
// than 0. Other objects are judged by their own number.
bool UsesSatinPattern(const MyObject& o)
{
    if (o.ObjectName() == ObjectTypes::Area) {
        const auto* area = dynamic_cast<const IAreaPartsView*>(&o);
        const MyObject* fill = area && area->HasFill() ? area->GetFillObject() : nullptr;
        return fill && fill->ObjectName() == ObjectTypes::SatinArea && SatinPatternOf(*fill) != 0;
    }
    return SatinPatternOf(o) != 0;
}

size_t ColourChangesIn(const std::vector<CEmbStitch>& stitches)
{
    return size_t(std::count_if(stitches.begin(), stitches.end(),
                                [](const CEmbStitch& s) { return s.stitchType == EmbStitchType::ColourChange; }));
}

// Reads in two steps: a call with a null pointer gives the number of items, the second fills the
// resized vector. Whatever the vectors held before is replaced, which lets the final pass reuse
// them from object to object.
void ReadBuffer(const IMyObjectStitchBuffer& buffer, std::vector<CEmbStitch>& stitches, std::vector<CEmbThread>& colours)
{
    stitches.resize(buffer.GetStitches(nullptr, kReadAll));
    if (!stitches.empty())
        buffer.GetStitches(stitches.data(), uint32_t(stitches.size()));
    colours.resize(buffer.GetColours(nullptr, kReadAll));
    if (!colours.empty())
        buffer.GetColours(colours.data(), uint32_t(colours.size()));
}

// Cuts the objects into colour blocks and makes one invoker for each block with a dirty object. A
// colour change opens its block: for A, C1, B, C2, D the bounds are 0, 1, 3 and 5, giving A, then
// C1 B, then C2 D. An empty range gives one empty block, which is dropped.
void SetupInvokers(Iterator first, Iterator last, std::vector<Objects>& blocks,
                   std::vector<CreateStitchesParams::Invoker>& invokers, const CreateStitchesParams& params)
{
    const Objects all(first, last);
    std::vector<size_t> bounds{0};
    for (size_t i = 1; i < all.size(); ++i)
        if (IsColourChange(*all[i]))
            bounds.push_back(i);
    bounds.push_back(all.size());
    for (size_t b = 0; b + 1 < bounds.size(); ++b) {
        Objects block(all.begin() + std::ptrdiff_t(bounds[b]), all.begin() + std::ptrdiff_t(bounds[b + 1]));
        if (std::any_of(block.begin(), block.end(), [](const MyObject* o) { return o->IsDirty(); }))
            blocks.push_back(std::move(block));
    }
    const float sx = params.scale.sx, sy = params.scale.sy;
    const optional<int32_t> felting = params.feltingNeedleLength;
    for (size_t index = 0; index < blocks.size(); ++index) {
        // Captures copies of the block and settings and builds its own context when run, so the
        // invokers share no context and can run side by side.
        invokers.push_back([block = blocks[index], sx, sy, felting, index] {
            (void)index;
            auto context = ICreateStitchesContext::MakeDefault(double(sx), double(sy), felting);
            for (const MyObject* o : block) {
                if (!o)
                    continue;
                // A clean object keeps its buffer but is still added to the context, in its place
                // in sewing order.
                if (!o->IsDirty()) {
                    context->Add(*o);
                    continue;
                }
                context->SetFeltingNeedleState(*o);
                // Generation runs inside a saved state. The state is restored before the felting
                // processing, and the object is added last, so the context takes it in as
                // processed.
                if (context->GetIsInFeltingBlock() && felting) {
                    context->PushState();
                    o->CreateStitches(*context);
                    context->PopState();
                    ApplyFeltingNeedleProcessing(*o, *felting);
                    context->Add(*o);
                } else {
                    o->CreateStitches(*context);
                }
            }
        });
    }
}

// Works in stages: spread the dirty flags, regenerate, then stream. Pointers in the range must not
// be null. haveDesign merely decides whether the stream is needed when nothing is dirty; the
// stitches themselves go to the sink.
template <class Design>
void CreateStitchesI(Iterator first, Iterator last, const CreateStitchesParams& params, bool haveDesign,
                     const StitchSink& sink)
{
    // A patterned satin after a regenerated one in its colour block is regenerated too.
    bool anyDirty = false, patternRunDirty = false;
    // With a dirty patterned satin P1, a clean plain object and a clean patterned P2 in one block,
    // P2 is collected here. A colour change between P1 and P2 would end the run and leave P2
    // clean.
    Objects followers;
    for (auto it = first; it != last; ++it) {
        const MyObject& o = **it;
        if (IsColourChange(o))
            patternRunDirty = false;
        const bool patterned = UsesSatinPattern(o);
        if (o.IsDirty()) {
            anyDirty = true;
            patternRunDirty = patternRunDirty || patterned;
        } else if (patterned && patternRunDirty) {
            followers.push_back(&o);
        }
    }
    if (anyDirty)
        for (const MyObject* o : followers)
            o->SetDirty(true);

    // A clean object whose buffer was sewn in another thread than the one now in force.
    CEmbThread inForce = QorSoftware::Qh4::ConvertColourDataToEmbThread(QorSoftware::ColourData());
    for (auto it = first; it != last; ++it) {
        const MyObject& o = **it;
        if (IsColourChange(o))
            inForce = ThreadOf(o);
        if (o.IsDirty())
            continue;
        // The last thread in the buffer is compared. A colour change has already set inForce to
        // its own thread by now, and a buffer without threads has nothing to compare and stays
        // clean.
        auto buffer = o.GetStitchBuffer();
        const auto colours = buffer->GetColourBuffer();
        if (colours.first != colours.second && !QorSoftware::Qh4::Equal_Simple(colours.second[-1], inForce, true))
            o.SetDirty(true);
    }

    // A dirty colour change dirties the objects up to the next change. Starting with true treats
    // the objects before the first change as such a block: for A, C1 (dirty), B, C2 (clean), D,
    // both A and B are marked while D keeps its own flag.
    bool blockDirty = true;
    for (auto it = first; it != last; ++it) {
        const MyObject& o = **it;
        if (IsColourChange(o))
            blockDirty = o.IsDirty();
        else if (blockDirty)
            o.SetDirty(true);
    }

    // With no design to fill and nothing to regenerate, the buffers are current, so the pass ends
    // without calling the sink.
    const bool dirty = std::any_of(first, last, [](const MyObject* o) { return o->IsDirty(); });
    if (!haveDesign && !dirty) {
        if (params.progress)
            (*params.progress)(100);
        return;
    }

    std::vector<Objects> blocks;
    std::vector<CreateStitchesParams::Invoker> invokers;
    SetupInvokers(first, last, blocks, invokers, params);
    // Done once on the calling thread, before any block starts to generate its stitches.
    if (!invokers.empty() && std::any_of(first, last, [](const MyObject* o) {
            return o->IsDirty() && ObjectType(*o, EObjectType::SubType) == ObjectTypes::FillStitch;
        }))
        FillPatternCatalogue::BumpUserFillsDB();
    // An executor must not return before its invokers have finished, because the buffers are read
    // straight after. A single block is run here without it.
    if (params.executor && invokers.size() > 1)
        params.executor(invokers);
    else
        for (const auto& invoke : invokers)
            invoke();

    const size_t n = size_t(last - first);
    // A colour change goes on once the next stitch is known: one that another colour
    // change follows directly sews nothing and is dropped, as in the final pass (an
    // object taking back the change before it leaves that change in the earlier
    // object's buffer).
    bool holding = false;
    CEmbStitch heldChange;
    CEmbThread heldThread;
    // Holds back one colour change at a time: for C1, C2, S the sink gets C2 and then S. The
    // change and its thread are copied, since they may have to outlast the buffer they came from.
    auto stream = [&](const CEmbStitch& s, const CEmbThread* thread) {
        if (holding && !thread)
            sink(true, heldChange, &heldThread);
        holding = thread != nullptr;
        if (thread) {
            heldChange = s;
            heldThread = *thread;
        } else {
            sink(false, s, nullptr);
        }
    };
    size_t i = 0;
    for (auto it = first; it != last; ++it, ++i) {
        const MyObject& o = **it;
        auto buffer = o.GetStitchBuffer();
        // Read in place: what a read of everything would copy out.
        const CEmbStitch* begin = buffer->BeginStitch();
        const CEmbStitch* end = buffer->EndStitch();
        // A longer buffer is cut at the front, so its last stitches are the ones kept.
        if (size_t(end - begin) > kReadAll)
            begin = end - kReadAll;
        const auto threads = buffer->GetColourBuffer();
        const CEmbThread* colours = threads.second - std::min<ptrdiff_t>(threads.second - threads.first, kReadAll);
        const auto changes = std::count_if(
            begin, end, [](const CEmbStitch& s) { return s.stitchType == EmbStitchType::ColourChange; });
        if (changes > threads.second - colours) {
            // A buffer without a thread for each colour change: the object is left out
            // and sewn again next time.
            o.SetDirty(true);
        } else {
            // Pairs the nth colour change with the nth thread; the count check above keeps k
            // within the threads.
            size_t k = 0;
            for (const CEmbStitch* s = begin; s != end; ++s)
                stream(*s, s->stitchType == EmbStitchType::ColourChange ? &colours[k++] : nullptr);
        }
        // Reports the share done before this object, so four objects give 0, 25, 50 and 75.
        if (params.progress)
            (*params.progress)(unsigned(i * 100 / n));
    }
    // A change at the very end has no stitch after it to release it, so it is sent here.
    if (holding)
        sink(true, heldChange, &heldThread);
}

// The sink keeps a reference, so the design must outlive it. Colour changes take a separate call
// because the thread has to go along with the position.
StitchSink AppendingSink(IEmbSubDesign& design)
{
    return [&design](bool colourChange, const CEmbStitch& s, const CEmbThread* thread) {
        if (colourChange && thread)
            design.AddColourStitch(*thread, s.pt);
        else
            design.AddStitch(s);
    };
}

bool LastIs(const IEmbSubDesign& design, EmbStitchType type)
{
    const auto last = LastStitch(design);
    return last && last->stitchType == type;
}

// Moves the waiting stitches to where the design now ends. Each one takes the position of the
// stitch before it, so they all land on one point; in an empty design the first keeps its own
// position and the rest follow it. Clearing the vector keeps a later flush from adding them twice.
void FlushPendingAtEnd(IEmbSubDesign& design, std::vector<CEmbStitch>& pending)
{
    for (auto& p : pending) {
        if (const auto last = LastStitch(design))
            p.pt = last->pt;
        design.AddStitch(std::move(p));
    }
    pending.clear();
}

PointI Scaled(const PointI& p, const CreateStitchesParams& params)
{
    using QorSoftware::Maths::RoundHalfAwayFromZero;
    return {RoundHalfAwayFromZero(float(p.x) * params.scale.sx), RoundHalfAwayFromZero(float(p.y) * params.scale.sy)};
}

// Builds the finished stitch run in three steps: collect the working objects, refresh their
// buffers, then append buffer after buffer while treating the gap before each. Null objects are
// skipped.
void CreateStitchesFinalImpl(const Objects& objects, const CreateStitchesParams& params, IEmbSubDesign& design)
{
    Objects working;
    std::vector<std::unique_ptr<MyObject>> parts; // this pass's, freed when it ends
    CEmbThread inForce;
    for (const MyObject* o : objects) {
        if (!o)
            continue;
        switch (o->ObjectName()) {
        case ObjectTypes::ColourStitch:
            // Kept up to date so that an area further on is broken apart with the thread it will
            // be sewn in.
            inForce = ThreadOf(*o);
            working.push_back(o);
            break;
        // Jump and tie objects are left out, also among the parts of an area below; the joins are
        // made by the gap and tie steps of this pass instead.
        case ObjectTypes::JumpStitch:
        case ObjectTypes::TieStitch:
            break;
        case ObjectTypes::Area:
            if (const auto* area = dynamic_cast<const IAreaBreakApartView*>(o)) {
                for (auto& part : area->BreakApart(inForce, true, false, 1)) {
                    if (!part || part->ObjectName() == ObjectTypes::TieStitch ||
                        part->ObjectName() == ObjectTypes::JumpStitch)
                        continue;
                    // The raw pointer is taken before the move empties part. It stays valid
                    // because parts owns the object until the function ends, even when that vector
                    // grows.
                    working.push_back(part.get());
                    parts.push_back(std::move(part));
                }
                break;
            }
            working.push_back(o);
            break;
        default:
            working.push_back(o);
        }
    }
    // The null design discards the stream: this call is made for the buffers it refreshes, which
    // the loop below joins in its own way.
    CreateStitches(working, params, nullptr);
    // The design may already hold stitches, so its colours are still tidied when there is nothing
    // to add.
    if (working.empty()) {
        if (params.removeRedundantColours)
            QorSoftware::Qh4::StitchAlgorithms::RemoveRedundantColours(design);
        return;
    }

    const bool autoTies = params.autoTies;
    const int minGap = params.minGap.distance;
    const double tieLength = kTieLength;
    std::vector<CEmbStitch> pending;
    // The position last reached, against which stitches without length are recognised.
    PointI previous{0, 0};
    // Stays true until an object has been written, so no gap is processed before the first one.
    bool firstObject = true;
    bool endsWithColourChange = false;
    std::vector<CEmbStitch> stitches;
    std::vector<CEmbThread> colours;
    for (const MyObject* o : working) {
        auto buffer = o->GetStitchBuffer();
        endsWithColourChange = false;
        const uint32_t count = buffer->GetStitches(nullptr, kReadAll);
        // An object without stitches adds nothing, apart from a stop object, which repeats the
        // last stitch as a stop and is lost if the design is empty. An applique drawing's stitches
        // wait in pending until the gap before the next written object has been processed.
        if (count == 0 || o->ObjectName() == ObjectTypes::AppliqueDrawing) {
            if (o->ObjectName() == ObjectTypes::StopStitch && count == 0) {
                if (const auto last = LastStitch(design)) {
                    CEmbStitch stop(*last);
                    stop.stitchType = EmbStitchType::Stop;
                    design.AddStitch(std::move(stop));
                }
            } else if (o->ObjectName() == ObjectTypes::AppliqueDrawing) {
                ReadBuffer(*buffer, stitches, colours);
                for (auto& s : stitches)
                    pending.push_back(std::move(s));
            }
            continue;
        }
        ReadBuffer(*buffer, stitches, colours);
        if (ColourChangesIn(stitches) > colours.size()) {
            o->SetDirty(true); // no thread for one of its colour changes: left out
            continue;
        }
        // Marks a buffer that sews something and then ends in a colour change; a lone colour
        // change does not count. The closing step after the loop needs this for the last object.
        endsWithColourChange = stitches.size() >= 2 && stitches.back().stitchType == EmbStitchType::ColourChange;
        if (!firstObject) {
            // Two colour changes in a row: the earlier one sewed nothing, so it is taken off and
            // this one takes its place. No gap needs processing between them.
            if (params.removeRedundantColours && LastIs(design, EmbStitchType::ColourChange) && stitches.size() == 1 &&
                stitches.front().stitchType == EmbStitchType::ColourChange) {
                design.PopLastStitch();
            } else {
                optional<CEmbThread> thread;
                if (const size_t n = design.GetColourCount())
                    thread = design.GetColour(n - 1);
                ProcessGapBeforeCurrentObject(design, stitches.front().pt, stitches, colours, std::move(thread),
                                              pending, autoTies, minGap, tieLength);
                // Read again from the design, because the gap processing may have added stitches
                // or removed some.
                const auto last = LastStitch(design);
                previous = last ? last->pt : PointI{0, 0};
            }
        }
        // Comes after the gap and before the object's own stitches, so the waiting stitches sit
        // where the join ended.
        FlushPendingAtEnd(design, pending);
        size_t k = 0;
        for (auto& s : stitches) {
            switch (s.stitchType) {
            case EmbStitchType::Stop:
            case EmbStitchType::Trim:
                previous = s.pt;
                design.AddStitch(std::move(s));
                break;
            case EmbStitchType::Stitch:
                // Drops a stitch that would not move the needle: from (5, 5), the stitches (5, 5),
                // (8, 5), (8, 5) add a single one at (8, 5). Stops and trims are kept even at the
                // same point.
                if (s.pt != previous) {
                    previous = s.pt;
                    design.AddStitch(std::move(s));
                }
                break;
            case EmbStitchType::ColourChange:
                design.AddColourStitch(colours[k++], s.pt);
                previous = s.pt;
                break;
            default:
                design.AddStitch(std::move(s));
            }
        }
        firstObject = false;
        // Catches up after a stitch kind that does not set previous above. If the gap processing
        // left no stitches, the object's last point is used, scaled by the same factors as the
        // stitches.
        if (!stitches.empty())
            previous = stitches.back().pt;
        else if (const PointI* end = o->GetLastPoint(nullptr))
            previous = Scaled(*end, params);
    }

    // A colour change at the end has nothing to sew and is taken off. Tie and trim then follow,
    // unless the last object's own stitches ended in that change.
    if (params.removeRedundantColours && LastIs(design, EmbStitchType::ColourChange)) {
        design.PopLastStitch();
        if (!endsWithColourChange)
            AddTieAndTrim(design, autoTies, tieLength, false);
    } else if (LastIs(design, EmbStitchType::Stop)) {
        // The stop is lifted off and put back, so that the thread is tied and trimmed before the
        // machine stops and the stop remains last.
        CEmbStitch stop = *LastStitch(design);
        design.PopLastStitch();
        AddTieAndTrim(design, autoTies, tieLength, false);
        design.AddStitch(std::move(stop));
    } else {
        AddTieAndTrim(design, autoTies, tieLength, false);
    }
    // Places what an applique drawing at the end of the list left waiting, with no later object to
    // flush it.
    FlushPendingAtEnd(design, pending);
    if (params.removeRedundantColours)
        QorSoftware::Qh4::StitchAlgorithms::RemoveRedundantColours(design);
}

// Lists the group's objects in iteration order as plain pointers, which the group keeps alive. A
// caller that needs shared ownership passes a vector for the wrappers.
Objects GroupMembers(_SGroup_& group, std::vector<std::shared_ptr<MyObjectWrapper>>* wrappers)
{
    Objects objects;
    IterateGroup(group, false, [&](const std::shared_ptr<MyObjectWrapper>& w, _SGroup_*) {
        if (!w)
            return;
        objects.push_back(w->object.get());
        if (wrappers)
            wrappers->push_back(w);
    });
    return objects;
}

// The pointers are valid while the list keeps its entries. Entries without an object are skipped,
// which gives the incremental pass the non-null pointers it needs.
Objects ListObjects(const CShapeList& list)
{
    Objects objects;
    for (const auto& entry : list.entries())
        if (entry && entry->object)
            objects.push_back(entry->object.get());
    return objects;
}

} // namespace

// Without a design the sink does nothing and the call just refreshes the objects' buffers.
void CreateStitches(const Objects& objects, const CreateStitchesParams& params, IEmbSubDesign* design)
{
    const StitchSink sink = design ? AppendingSink(*design) : StitchSink([](bool, const CEmbStitch&, const CEmbThread*) {});
    CreateStitchesI<IEmbSubDesign>(objects.begin(), objects.end(), params, design != nullptr, sink);
}

// Here the design is merely tested for null and the stitches go to the sink. With a null design
// and nothing dirty, the sink is not called at all.
void CreateStitches(const CreateStitchesParams& params, const Objects& objects, IEmbSubDesign* design,
                    const StitchSink& sink)
{
    CreateStitchesI<IEmbSubDesign>(objects.begin(), objects.end(), params, design != nullptr, sink);
}

void CreateStitches(_SGroup_& group, const CreateStitchesParams& params, IEmbSubDesign* design)
{
    const StitchSink sink = design ? AppendingSink(*design) : StitchSink([](bool, const CEmbStitch&, const CEmbThread*) {});
    CreateStitches(params, GroupMembers(group, nullptr), design, sink);
}

void CreateStitchesFinal(const Objects& objects, const CreateStitchesParams& params, IEmbSubDesign& design)
{
    CreateStitchesFinalImpl(objects, params, design);
}

void CreateStitchesFinal(_SGroup_& group, const CreateStitchesParams& params, IEmbSubDesign& design)
{
    std::vector<std::shared_ptr<MyObjectWrapper>> wrappers;
    GroupMembers(group, &wrappers);
    CShapeList list;
    for (auto& w : wrappers)
        list.push_back(std::move(w));
    list.CreateStitchesFinal(params, design);
}

// The inner lambda refers to the caller's invokers, so they must stay in place until DispatchApply
// has run them all.
CreateStitchesParams::Executor MakeGlobalQueueExecutor()
{
    return [](const std::vector<CreateStitchesParams::Invoker>& invokers) {
        QorPlatform::Foundation::DispatchApply(invokers.size(), [&](size_t i) { invokers[i](); });
    };
}

void CShapeList::CreateStitches(const CreateStitchesParams& params, IEmbSubDesign* design)
{
    ShapeListObjects::CreateStitches(ListObjects(*this), params, design);
}

void CShapeList::CreateStitchesFinal(const CreateStitchesParams& params, IEmbSubDesign& design) const
{
    if (IShapeListStitchPass* standIn = GetShapeListStitchPass())
        standIn->CreateStitchesFinal(*this, params, design);
    else
        CreateStitchesFinalImpl(ListObjects(*this), params, design);
}

} // namespace ShapeListObjects

namespace QorSoftware::Qh4::StitchAlgorithms {

// Removes each colour change that another one follows directly, together with its thread, so the
// last of a run stays. Returns whether anything was removed.
bool RemoveRedundantColours(IEmbSubDesign& design)
{
    std::vector<unsigned> stitchIndices, colourIndices;
    bool followingIsColourChange = false;
    // Visits from the last stitch to the first, so the flag tells what follows the current stitch.
    // With changes at 4, 5 and 6, stitch 6 is kept and 5 and 4 are noted, in that order.
    design.VisitStitchesR([&](const CEmbStitch& s, unsigned index, unsigned colour) {
        const bool isColourChange = s.stitchType == EmbStitchType::ColourChange;
        if (isColourChange && followingIsColourChange) {
            stitchIndices.push_back(index);
            colourIndices.push_back(colour);
        }
        followingIsColourChange = isColourChange;
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    // The indices were gathered in falling order, so a removal does not shift those still to come.
    // The colour indices below rely on the same order.
    for (unsigned index : stitchIndices)
        design.RemoveStitchesAt(index, 1);
    if (stitchIndices.empty())
        return false;
    std::vector<CEmbThread> colours;
    GrabColours(design, std::back_inserter(colours));
    for (unsigned c : colourIndices)
        if (c < colours.size())
            colours.erase(colours.begin() + std::ptrdiff_t(c));
    // The count is set to the shortened list before the remaining threads are written back to
    // their new places.
    design.SetColourCount(colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
        design.SetColour(i, std::move(colours[i]));
    return true;
}

} // namespace QorSoftware::Qh4::StitchAlgorithms
