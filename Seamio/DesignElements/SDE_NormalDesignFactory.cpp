/*
 * Turns sewing patterns into designs whose colour blocks hold the generated stitches. A pattern
 * can be sewn on its own, taken from a pattern design together with its set-up, thread and colour
 * effect, or laid along a shape as the cover of an appliqué. Stitches travel as a list of relative
 * moves, which gets fix stitches at both ends, is written into a data chunk and is then handed to
 * a block. The placing of patterns in windows works through the member m_stitchBlock, so such
 * calls on one factory share state.
 */
#include "Seamio/DesignElements/SDE_NormalDesignFactory.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Seamio/DesignElements/SDE_AppliqueDesign.h"
#include "Seamio/DesignElements/SDE_BastingHelper.h"
#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/Interfaces/ifcSDColourEffect.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDSewingIterator.h"
#include "Seamio/Interfaces/ifcSDTaperingPattern.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Services/MathUtil.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Containers/ifcImageGenerator.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"
#include "Seamio/Shapes/SDE_IfcPatternDesign.h"

namespace {
// Every mode of the sewing iterator but 0x10 and 0x20.
constexpr unsigned int kSewingModes = 0xFFFFFFCF;
constexpr SD_COMMAND kTrim = 3;
constexpr unsigned int kWindowTrimFlag = 2;

// Tapering counts only with a shape from 1 to 3 and a non-zero angle; shape 2 with angle 0 is off,
// and its length is then ignored.
bool taperingOn(SD_TAPERING_SHAPE_TYPE shape, unsigned short angle)
{
    return shape >= 1 && shape <= 3 && angle != 0;
}

bool realMove(SD_STITCH_UM const& s) { return s.x != VFIX_0 || s.y != VFIX_0; }

// The fix stitch of 500 µm along the move, and its way back.
void fixPair(SD_STITCH_UM const& along, SD_STITCH_UM& forth, SD_STITCH_UM& back)
{
    // The move is scaled to the fix length by dividing by its own length, so it must not be zero;
    // callers pick it with realMove. A move of (0, 1000) has d = 1000 and f = 0.5, which gives (0,
    // 500) forth and (0, -500) back.
    VFIXED d;
    MathUtil::Distance(along.x, along.y, d);
    const VFIXED f = VFIXED(SDE_NormalDesignFactory::kFixLength) / d;
    forth = SD_STITCH_UM();
    forth.x = f * along.x;
    forth.y = f * along.y;
    back = SD_STITCH_UM();
    back.x = -forth.x;
    back.y = -forth.y;
}

SDE_BastingHelper::Configuration_T placementLine()
{
    SDE_BastingHelper::Configuration_T c;
    c.stitchLength = VFIXED(2500);
    c.startStitchLength = VFIXED(1500);
    c.cornerMergeLength = VFIXED(1000);
    c.tieOffLength = VFIXED(1000);
    c.minSharpDistance = VFIXED(0);
    c.zigZagWidth = VFIXED(0);
    c.startStitchCount = 3;
    c.startStitchRepeat = 2;
    c.bastingCut = false;
    c.tripleStitch = false;
    c.cutAtEnd = true;
    return c;
}

// Holds a raw stitch array until someone else takes it over: unless taken is set, the destructor
// frees it, which covers the early returns.
struct ChunkGuard {
    SD_STITCH_DATA data;
    bool taken = false;
    ~ChunkGuard()
    {
        if (!taken) delete[] data.data;
    }
};
} // namespace

ifcSDDesignCreate* SDE_NormalDesignFactory::Create()
{
    return SDE_Factory::Complete(new SDE_NormalDesign(m_theSharedMutex));
}

ifcSDDesignCreate* SDE_NormalDesignFactory::Create(ifcSDPattern const* pattern) { return create(pattern); }

// Adds two fix pairs at each end, taking their direction from the nearest real move. Each group of
// four sums to zero, so the design's own stitches keep their positions. A list without a real move
// is left unchanged.
void SDE_NormalDesignFactory::insertFixFirstAndLastIfNeeded(StitchList& stitches) const
{
    auto first = std::find_if(stitches.begin(), stitches.end(), realMove);
    if (first == stitches.end()) return;
    SD_STITCH_UM a, b;
    fixPair(*first, a, b);
    stitches.insert(stitches.begin(), {a, b, a, b});
    // The search from the back still meets an original move before the pairs put in at the front,
    // since at least one real move exists. The closing pairs begin with the way back, so they run
    // over the line just sewn.
    auto last = std::find_if(stitches.rbegin(), stitches.rend(), realMove);
    fixPair(*last, a, b);
    stitches.insert(stitches.end(), {b, a, b, a});
}

// Appends the pattern's stitches to the list, which is not cleared first, and returns false before
// adding any when a requirement is missing. Tapering is set on the iterator before the stitch
// source is built from it.
bool SDE_NormalDesignFactory::getStitchesFromPattern(ifcSDPattern const* constPattern, StitchList& stitches) const
{
    ifcImageGenerator* generator = theImageGenerator();
    if (!constPattern || !generator) return false;
    // The pattern is read only; its interface names these queries without const.
    auto* pattern = const_cast<ifcSDPattern*>(constPattern);
    ifcSDTaperingPattern* tapering = pattern->GetTaperingPatternIfc();
    if (!tapering) return false;
    unsigned long long repetitions = pattern->GetUserSettings().maxNumberOfRepetitions;
    // A setting of 0 repetitions means the count is worked out from the tapering lengths further
    // down; 1 stands in until then.
    const bool automatic = repetitions == 0;
    if (automatic) repetitions = 1;
    if (repetitions > kMaxRepetitions) return false;
    const SD_GEOMETRIC_PROPERTIES G = pattern->GetGeometricProperties();
    // A pattern that does not advance has no repetition to count.
    if (automatic && G.endY <= 0) return false;
    std::unique_ptr<ifcSDSewingIterator> iterator(pattern->CreateSewingIterator(kSewingModes));
    if (!iterator) return false;
    unsigned long long taperingLength = 0;
    SD_TAPERING_SHAPE_TYPE shape = static_cast<SD_TAPERING_SHAPE_TYPE>(0);
    unsigned short angle = 0;
    unsigned int length = 0;
    tapering->GetTaperingBeginSettings(shape, angle, length);
    if (taperingOn(shape, angle)) {
        iterator->TaperingBeginActivate();
        taperingLength += length;
    }
    tapering->GetTaperingEndSettings(shape, angle, length);
    if (taperingOn(shape, angle)) {
        iterator->TaperingEndActivateEndOfRep(static_cast<unsigned int>(repetitions));
        taperingLength += length;
    }
    if (automatic) {
        // enough repetitions to hold both tapering lengths
        const unsigned long long span = static_cast<unsigned long long>(G.endY);
        // Rounds up by integer division: with a span of 1000 and tapering of 1500 in total, 2499 /
        // 1000 gives 2. Without tapering the quotient is 0, and max raises it to 1.
        repetitions = std::max<unsigned long long>(1, (span + taperingLength - 1) / span);
        if (repetitions > kMaxRepetitions) return false;
    }
    ifcImageStitchSource* source =
        generator->CreateStitchSource(iterator.get(), static_cast<unsigned short>(repetitions), 0);
    if (!source) return false;
    for (int step = 0; step < 3; ++step) source->Prepare(step, 0);
    while (!source->IsDone()) {
        SD_STITCH_UM s;
        source->GetCurrentStitch(s);
        // Flips y; the conversion of a pattern design relies on this and scales its set-up by -1
        // in y to match.
        s.y = -s.y;
        stitches.push_back(s);
        source->Next();
    }
    return true;
}

// Takes over the array in data whatever the outcome: the guard frees it on failure until the block
// has accepted it. The block joins the design first, so after a later failure it stays there, and
// callers discard the whole design.
bool SDE_NormalDesignFactory::insertColourBlockWithStitchData(SD_STITCH_DATA data, SDE_NormalDesign* design,
    Coordinate_T<int>* offset)
{
    ChunkGuard chunk {data};
    ifcSDThreadFactory* threads = ifcSDThreadFactory::Instance();
    if (!design || !threads) return false;
    ifcSDColourBlock* made = design->CreateColourBlock();
    if (!made) return false;
    design->AddColourBlock(made);
    if (!made->AddStitchData(data, SD_STITCH_DATA_COMMON)) return false;
    chunk.taken = true;
    std::unique_ptr<ifcSDThread> thread(threads->Create());
    if (!thread) return false;
    thread->DeleteAllThreadColours();
    thread->AddThreadColour();
    made->SetThread(thread.get());
    if (offset) {
        made->SetOffset(*offset);
    } else {
        // Without a given offset the block is centred on the origin, using the boundary read after
        // the stitches went in. Bounds of 0 to 200 in x and -100 to 500 in y give an offset of
        // (-100, -200).
        const Rect_T<int> b = made->GetProperties().BoundaryWindow;
        made->SetOffset(Coordinate_T<int>(-((b.x1 + b.x2) / 2), -((b.y1 + b.y2) / 2)));
    }
    return true;
}

SDE_NormalDesign* SDE_NormalDesignFactory::create(ifcSDPattern const* pattern)
{
    SDC_DesignChunkWriter* writer = SDC_DesignChunkWriter::Instance();
    if (!pattern || !writer) return nullptr;
    StitchList stitches;
    if (!getStitchesFromPattern(pattern, stitches)) return nullptr;
    insertFixFirstAndLastIfNeeded(stitches);
    SD_STITCH_DATA chunk;
    writer->GenerateFromStitches(stitches, SD_DATA_FORMAT_S001, chunk);
    SDE_NormalDesign* design = SDE_Factory::Complete(new SDE_NormalDesign(m_theSharedMutex));
    if (!design) {
        // No guard holds the chunk yet, so it is freed by hand; once it is passed on below, only
        // the design is left to delete.
        delete[] chunk.data;
        return nullptr;
    }
    if (!insertColourBlockWithStitchData(chunk, design, nullptr)) {
        delete design;
        return nullptr;
    }
    return design;
}

// Builds the stitches from the source's pattern first, then lays the source's set-up, colour
// effect and thread over the new design. Returns null for a source that is not a pattern design.
ifcSDDesignCreate* SDE_NormalDesignFactory::Create(ifcSDDesign const* constSource)
{
    if (!constSource) return nullptr;
    // Copying and cloning read the source only.
    auto* source = const_cast<ifcSDDesign*>(constSource);
    ifcSDPatternDesign* patternDesign = source->GetPatternDesignIfc();
    if (!patternDesign) return nullptr;
    // The library's own pattern designs hand their pattern out directly; the
    // public face is asked of any other.
    SDE_Design* element = SDE_Design::FromInterface(source);
    SDE_IfcPatternDesign* own = element ? element->GetSDE_IfcPatternDesign() : nullptr;
    SDE_NormalDesign* design = create(own ? own->GetPattern() : patternDesign->GetPatternIfc());
    if (!design) return nullptr;
    if (design->GetNumColourBlocks() == 0) {
        delete design;
        return nullptr;
    }
    SDE_ColourBlockDesign* block = design->getItsColourBlockAt(0);
    source->CopyTo(design);
    if (patternDesign->HasColourEffect()) {
        std::unique_ptr<ifcSDColourEffect> effect(patternDesign->CreateColourEffectClone());
        block->SetColourEffect(effect.get());
    }
    if (std::unique_ptr<ifcSDThread> thread(patternDesign->CreateThreadClone()); thread) block->SetThread(thread.get());
    // The pattern's stitches run the other way in y; the set-up copied from the
    // source acts after the flip.
    AffineTransform setUp = design->GetSetUpTransform();
    setUp.Scale(1.0f, -1.0f);
    design->SetSetUp(design->GetSettings(), setUp);
    design->Mirror(1, 0);
    design->Mirror(1, 0);
    return design;
}

// Repeats the transformed pattern once per window and joins the copies into one list of relative
// moves. The first entry is the move from the origin to the first copy's start, which the caller
// takes off and uses as the block's offset.
void SDE_NormalDesignFactory::getStitchesFromWindows(ifcSDPattern const* pattern, AffineTransform const& transform,
    std::list<Window_T<float>> const& windows, StitchList& result)
{
    result.clear();
    StitchList P;
    getStitchesFromPattern(pattern, P);
    m_stitchBlock.SetStitches(P);
    m_stitchBlock.ApplyTransform(transform);
    m_stitchBlock.GetStitches(P);
    SD_STITCH_UM held;
    Coordinate_T<int> end(0, 0);
    SD_STITCH_UM trim;
    trim.command = kTrim;
    for (Window_T<float> const& window : windows) {
        AffineTransform W;
        W.Translate(window.CentreX, window.CentreY);
        // The pattern advances along y while the window's Width holds that advance, hence the
        // quarter turn. The cast drops the fraction of the angle first: 30.7 becomes 120.
        W.Rotate(static_cast<int>(window.Angle) + 90);
        // The block keeps its start position between passes, so it is reset before each copy is
        // placed; otherwise the last window's position would carry over.
        m_stitchBlock.SetStartPosition(Coordinate_T<int>(0, 0));
        m_stitchBlock.SetStitches(P);
        m_stitchBlock.ApplyTransform(W);
        Coordinate_T<int> start;
        m_stitchBlock.GetStartPosition(start);
        // the held-back last move of the window before, reaching this one's start
        held.x += VFIXED(start.x - end.x);
        held.y += VFIXED(start.y - end.y);
        result.push_back(held);
        StitchList moved;
        m_stitchBlock.GetStitches(moved);
        result.insert(result.end(), moved.begin(), moved.end());
        // The push of the held move above means the list has a last element here even if the
        // pattern gave no stitches.
        held = result.back();
        result.pop_back();
        m_stitchBlock.GetEndPosition(end);
        // Goes in after the last move was held back, so the trim comes ahead of the move that
        // leads to the next window.
        if (window.Flags & kWindowTrimFlag) result.push_back(trim);
    }
}

// Builds an appliqué design with up to three blocks, added in sewing order: placement line,
// attachment, pattern cover. The design stays in a unique_ptr until the end, so an early return
// deletes it with its blocks, and on success the caller receives ownership.
ifcSDDesignCreate* SDE_NormalDesignFactory::Create(ifcSDEmbroideryShape const* shape,
    AffineTransform const& shapeTransform, ifcSDPattern const* pattern, AffineTransform const& patternTransform,
    bool placementLineWanted, SD_APPLIQUE_ATTACHEMENT_TYPE const& attachment)
{
    SDC_DesignChunkWriter* writer = SDC_DesignChunkWriter::Instance();
    SDE_BastingHelper* helper = SDE_BastingHelper::Instance();
    if (!shape || !writer || !helper) return nullptr;
    // The caller's shape stays as it was: the design is built on a copy.
    std::unique_ptr<ifcSDEmbroideryShape> work(shape->Clone());
    if (!work) return nullptr;
    work->Transform(shapeTransform);
    unsigned int L = 0;
    work->GetLineLength(L);
    if (L == 0) return nullptr;
    work->SetAlignmentHeight(SD_ALIGNMENT_HEIGHT_BOTTOM);
    std::unique_ptr<SDE_AppliqueDesign> design(SDE_Factory::Complete(new SDE_AppliqueDesign(m_theSharedMutex)));
    if (!design) return nullptr;

    SDE_BastingHelper::Configuration_T c = placementLine();
    ChunkGuard placement;
    // Made even when no placement line is wanted, because the running attachment copies it; an
    // unused array is freed by the guard.
    if (!helper->CreateStitchData(work.get(), c, placement.data)) return nullptr;
    ifcSDEmbroideryShape::ControlPoint_T first;
    work->GetControlPointAt(0, first);
    Coordinate_T<int> at(first.x, first.y);

    ChunkGuard attach;
    bool attached = true;
    switch (attachment) {
    case SD_APPLIQUE_ATTACHEMENT_RUNNING:
        attach.data = placement.data;
        // Each block takes over its own array, so the bytes are duplicated instead of sharing the
        // pointer between two owners.
        attach.data.data = new unsigned char[placement.data.size ? placement.data.size : 1];
        if (placement.data.size) std::memcpy(attach.data.data, placement.data.data, placement.data.size);
        break;
    case SD_APPLIQUE_ATTACHEMENT_TRIPLE:
        c.tripleStitch = true;
        if (!helper->CreateStitchData(work.get(), c, attach.data)) return nullptr;
        break;
    case SD_APPLIQUE_ATTACHEMENT_ZIGZAG:
        // Halves the stitch length on the raw fixed-point value, 2500 to 1250. The placement line
        // has already been generated and keeps the full length.
        c.stitchLength = VFIXED::fromRaw(c.stitchLength.raw() >> 1);
        c.zigZagWidth = VFIXED(0.2f);
        if (!helper->CreateStitchData(work.get(), c, attach.data)) return nullptr;
        break;
    default:
        attached = false;
        break;
    }
    if (placementLineWanted) {
        // Set before the call because the callee frees the array itself on failure; leaving it
        // unset would free the array twice.
        placement.taken = true;
        if (!insertColourBlockWithStitchData(placement.data, design.get(), &at)) return nullptr;
    }
    if (attached) {
        attach.taken = true;
        if (!insertColourBlockWithStitchData(attach.data, design.get(), &at)) return nullptr;
    }

    bool covered = false;
    if (pattern) {
        const SD_GEOMETRIC_PROPERTIES G = pattern->GetGeometricProperties();
        Coordinate_T<int> span(0, G.endY);
        patternTransform.TransformVector(span);
        const int M = span.y;
        // A repetition that does not advance along the line, or runs back, makes none.
        const unsigned long long N = M > 0 ? (static_cast<unsigned long long>(L) + M / 2) / M : 0;
        if (N > kMaxRepetitions) return nullptr;
        auto* aligner = dynamic_cast<SDE_IfcEmbroideryShape*>(work.get());
        if (N > 0 && aligner) {
            std::list<Window_T<float>> windows(static_cast<std::size_t>(N));
            for (Window_T<float>& w : windows) {
                // Height is the pattern's extent across the line and Width its advance along it;
                // Align works from these sizes before the windows' centres and angles are read.
                w.Height = static_cast<float>(G.maxX - G.minX);
                w.Width = static_cast<float>(M);
            }
            aligner->Align(false, windows);
            StitchList cover;
            getStitchesFromWindows(pattern, patternTransform, windows, cover);
            if (!cover.empty()) {
                Coordinate_T<int> start(static_cast<int>(cover.front().x), static_cast<int>(cover.front().y));
                // The leading move now lives in the offset, so it must go before the fix stitches
                // are added; otherwise they would take their direction from it and the offset
                // would count twice.
                cover.pop_front();
                insertFixFirstAndLastIfNeeded(cover);
                SD_STITCH_DATA chunk;
                writer->GenerateFromStitches(cover, SD_DATA_FORMAT_S001, chunk);
                if (!insertColourBlockWithStitchData(chunk, design.get(), &start)) return nullptr;
                covered = true;
            }
        }
    }
    // Comes last because covered is true only once a cover block has really been added, not merely
    // because a pattern was passed.
    design->SetType(placementLineWanted, attachment, covered);
    return design.release();
}
