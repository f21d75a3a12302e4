// Edit selections driven by fuzzed operation sequences: selections of every mode
// (and a few past them) over a tree of normal designs and composites, selecting
// and deselecting fuzzed ids, their facades moved, scaled, rotated and mirrored,
// grouped, ungrouped, concatenated, duplicated, deleted and moved between
// layers, walked by their iterators, the parent's notices faked, and the tree
// itself deleted under them. Every operation either works or is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <list>
#include <memory>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignIteration/SDE_IfcColourBlockIterator.h"
#include "Seamio/DesignIteration/SDE_Selection.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDResizeParameters.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

namespace {
constexpr std::size_t kMaxSelections = 5;
// Duplicates stop adding designs beyond this many in the tree.
constexpr unsigned int kMaxTree = 300;
// One budget for a whole walk, shared by its nested loops, so that it ends even if an iterator
// never reports that it is done.
constexpr int kMaxSteps = 64;

// Encodes 0 to 15 identical stitches through the library's own writer, so the chunks are well
// formed, unlike ones made from raw bytes. The caller owns the data and must free it if a block
// refuses it.
SD_STITCH_DATA Stitches(QorFuzz::Reader& in)
{
    std::deque<SD_STITCH_UM> moves;
    const int count = in.byte() % 16;
    const int dx = static_cast<std::int8_t>(in.byte()) * 10;
    const int dy = static_cast<std::int8_t>(in.byte()) * 10;
    for (int i = 0; i < count; ++i) {
        SD_STITCH_UM s;
        s.x = VFIXED(dx);
        s.y = VFIXED(dy);
        s.command = 0;
        moves.push_back(s);
    }
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(moves, SD_DATA_FORMAT_SDC001, d, 1);
    return d;
}

// Returns a parentless design with up to three blocks, which the caller must place or delete. A
// chunk the block refuses is freed, and the block is added without it.
SDE_NormalDesign* NewNormal(RCPtr<SharedMutex> const& mutex, QorFuzz::Reader& in)
{
    auto* design = new SDE_NormalDesign(mutex);
    for (int i = 0, n = 1 + in.byte() % 3; i < n; ++i) {
        ifcSDColourBlock* block = design->CreateColourBlock();
        if (!block) break;
        SD_STITCH_DATA chunk = Stitches(in);
        if (!block->AddStitchData(chunk, SD_STITCH_DATA_DESIGN)) delete[] chunk.data;
        design->AddColourBlock(block);
    }
    design->SetPosition(Coordinate_T<int>(static_cast<std::int16_t>(in.word()), static_cast<std::int16_t>(in.word())));
    return design;
}

// State of one input: the session owns the root, and through it the tree, and the selections made
// over it. The ids in known are never removed, so some may belong to designs already deleted.
struct Session {
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    std::unique_ptr<SDE_CompositeDesign> root = std::make_unique<SDE_CompositeDesign>(mutex);
    std::vector<std::unique_ptr<ifcSDEditSelection>> selections;
    std::vector<unsigned short> known;

    // An odd number of known ids deletes the tree first, an even one the selections, so the input
    // decides which has to cope without the other. The last reset does nothing if the tree is
    // already gone.
    ~Session()
    {
        // selections may outlive the tree, and the tree the selections
        if (known.size() % 2) root.reset();
        selections.clear();
        root.reset();
    }
    // The static_cast relies on every stored selection being an SDE_Selection; they come from
    // CreateEditSelection and Duplicate. Null means there are none.
    SDE_Selection* pick(std::uint8_t b)
    {
        return selections.empty() ? nullptr : static_cast<SDE_Selection*>(selections[b % selections.size()].get());
    }
    unsigned short id(QorFuzz::Reader& in)
    {
        const std::uint8_t b = in.byte();
        // Multiples of 5 give an arbitrary number that may match nothing. Otherwise the same byte
        // is the index: with 5 known ids, 12 picks entry 2.
        if (known.empty() || b % 5 == 0) return static_cast<unsigned short>(in.word());
        return known[b % known.size()];
    }
    // Takes ownership in every case: a selection beyond the limit is deleted at once, and null is
    // harmless.
    void add(ifcSDEditSelection* selection)
    {
        if (selection && selections.size() < kMaxSelections)
            selections.emplace_back(selection);
        else
            delete selection;
    }
};

// Adds one design to the tree. A first byte divisible by 4 looks for a composite deeper in the
// tree, and one divisible by 3 makes a composite instead of a normal design, so 12 nests one
// composite in another.
void Build(Session& s, QorFuzz::Reader& in)
{
    if (!s.root) return;
    const std::uint8_t what = in.byte();
    SDE_CompositeDesign* into = s.root.get();
    if (what % 4 == 0) {
        // into a composite found again by its id, when it still lives in the tree
        SDE_Design* found = s.known.empty() ? nullptr : SDE_NodeDB::Instance()->getDesignFromNodeID(s.known[in.byte() % s.known.size()]);
        // A deleted or non-composite design leaves the root as the target.
        if (found && found->GetSDE_IfcCompositeDesign()) into = static_cast<SDE_CompositeDesign*>(found);
    }
    SDE_Design* design = what % 3 == 0 ? static_cast<SDE_Design*>(new SDE_CompositeDesign(s.mutex))
                                       : static_cast<SDE_Design*>(NewNormal(s.mutex, in));
    // The id is read before the design is handed over, so recording it needs no further access to
    // the design.
    const unsigned short id = design->GetNodeId();
    if (into->AddChildDesign(design))
        s.known.push_back(id);
    else
        delete design;
    for (SDE_Design* d = design; what % 3 == 0 && d && in.byte() % 2; ) {
        SDE_NormalDesign* child = NewNormal(s.mutex, in);
        const unsigned short childId = child->GetNodeId();
        if (static_cast<SDE_CompositeDesign*>(d)->AddChildDesign(child)) s.known.push_back(childId); else delete child;
        if (SDE_NodeDB::Instance()->getDesignFromNodeID(id) != design) break;
    }
}

// Takes ownership of the iterator and deletes it after the walk. It goes forwards or backwards
// through designs, their colour blocks and their stitches.
void Walk(ifcSDEmbroideryIterator* it, QorFuzz::Reader& in)
{
    if (!it) return;
    const SD_DIRECTION direction = static_cast<SD_DIRECTION>(in.byte() % 2);
    int steps = 0;
    // All three loops count into the same variable, so once the limit is reached inside a block,
    // the outer loops stop as well.
    for (it->FirstDesign(direction); !it->IsDoneDesign(direction) && steps < kMaxSteps; it->NextDesign(direction), ++steps)
        for (it->FirstColourBlock(direction); !it->IsDoneColourBlock(direction) && steps < kMaxSteps; it->NextColourBlock(direction), ++steps)
            for (it->FirstStitch(direction); !it->IsDoneStitch(direction) && steps < kMaxSteps; it->NextStitch(direction)) ++steps;
    delete it;
}

// Performs one operation on a selection that may hold deleted designs or have lost its tree. Cases
// that need the root test it first; remainders 22 and 23 add to the tree instead.
void Operate(Session& s, SDE_Selection& sel, QorFuzz::Reader& in)
{
    const std::uint8_t op = in.byte() % 24;
    switch (op) {
    case 0: sel.SelectNodeId(s.id(in)); break;
    case 1: sel.DeselectNodeId(s.id(in)); break;
    case 2: {
        std::list<unsigned short> ids;
        for (int i = 0, n = in.byte() % 5; i < n; ++i) ids.push_back(s.id(in));
        if (in.byte() % 2) sel.SelectNodes(ids); else sel.DeselectNodes(ids);
        break;
    }
    case 3: sel.SelectAll(); break;
    case 4: sel.DeselectAll(); break;
    case 5: sel.SelectFirst(static_cast<SD_DIRECTION>(in.byte() % 3)); break;
    case 6: sel.Group(); break;
    case 7: sel.Ungroup(); break;
    case 8: if (SDE_Selection* other = s.pick(in.byte())) sel.Concatenate(other); break;
    // The size is checked before copying, so a single duplicate may still carry the tree past the
    // limit. With the tree gone there is nothing to measure and the call is made anyway.
    case 9: if (!s.root || s.root->GetNumInTree() < kMaxTree) s.add(sel.Duplicate()); break;
    case 10: {
        const unsigned short count = in.byte() % 4;
        const Coordinate_T<int> offset(static_cast<int>(in.word()), static_cast<int>(in.word()));
        // The count and offset have already been read, so those bytes are used up even when the
        // duplicate is skipped.
        if (s.root && s.root->GetNumInTree() >= kMaxTree) break;
        if (in.byte() % 2) {
            sel.Duplicate(count, offset);
        } else {
            const Rect_T<int> window(static_cast<int>(in.word()), static_cast<int>(in.word()), static_cast<int>(in.word()),
                static_cast<int>(in.word()));
            sel.Duplicate(count, offset, window);
        }
        break;
    }
    case 11: sel.DeleteSelected(); break;
    case 12: {
        const SDE_LAYER_DIRECTION direction = static_cast<SDE_LAYER_DIRECTION>(in.byte() % 2);
        if (in.byte() % 2) sel.MoveLayer(direction); else sel.IsMoveLayerPossible(direction);
        break;
    }
    case 13: {
        ifcSDResizeParameters parameters;
        sel.Resize(parameters, 1.5f);
        std::list<int> lengths;
        sel.GetThreadLength(lengths, in.byte() % 2);
        break;
    }
    case 14:
    case 15: {
        // The frame belongs to the selection and is not deleted here. Changes made to it stand for
        // changes to everything selected.
        ifcSDDesign* frame = sel.GetBaseDesign();
        switch (in.byte() % 7) {
        case 0: frame->Translate(static_cast<std::int16_t>(in.word()), static_cast<std::int16_t>(in.word())); break;
        case 1: frame->Rotate(static_cast<short>(in.word())); break;
        // Each factor runs from 0.5 to 2.25 in steps of 0.25, and no check is asked for first.
        case 2: frame->Scale(0.5f + static_cast<float>(in.byte() % 8) / 4.0f, 0.5f + static_cast<float>(in.byte() % 8) / 4.0f); break;
        case 3: frame->Mirror(in.byte() % 3, in.byte() % 3); break;
        case 4: frame->SetPosition(Coordinate_T<int>(static_cast<std::int16_t>(in.word()), static_cast<std::int16_t>(in.word()))); break;
        case 5: frame->CalculateStaticWindow(); break;
        default: {
            Rect_T<int> area;
            frame->GetCoveredArea(AffineTransform(), area);
            frame->GetProperties();
            frame->CheckScale(2.0f, 2.0f);
            break;
        }
        }
        break;
    }
    case 16: Walk(sel.CreateEmbroideryIterator(static_cast<SD_ITERATOR_MODE>(in.byte() % 4)), in); break;
    case 17: {
        // The iterator is ours, and the unique_ptr frees it when the case ends.
        std::unique_ptr<SDE_IfcColourBlockIterator> it(sel.GetBaseDesign()->CreateColourBlockIterator());
        const SD_DIRECTION direction = static_cast<SD_DIRECTION>(in.byte() % 2);
        int steps = 0;
        for (it->First(direction); !it->IsDone(direction) && steps < kMaxSteps; it->Next(direction), ++steps) it->GetCurrentColourBlock();
        break;
    }
    case 18: {
        // the parent's notices, as a parent sends them and as it never would
        static const unsigned int kFlags[] = {0x800, 0x1000, 0x1800, 0x100, 0x80, 0x20000, 0x2000047F, 0};
        // The remainder by 8 must match the number of entries in kFlags. The id may be known,
        // deleted or made up.
        static_cast<SDE_IfcDesignObserver&>(sel).NotifyPropertyStatusChanged(kFlags[in.byte() % 8], s.id(in));
        break;
    }
    case 19: sel.SetAutomaticAddingNewNodes(static_cast<int>(in.byte() % 2)); break;
    case 20: {
        std::list<unsigned short> blocks;
        sel.GetNodeIdColourBlocks(s.id(in), blocks);
        sel.GetTotalNumberNodes();
        sel.GetRootNumberInTree();
        sel.HasBasting();
        sel.Contains(s.id(in));
        break;
    }
    case 21:
        // The silencer needs a living root and stays in scope during the call, so this is the
        // grouping of case 6 under different conditions.
        if (s.root) {
            SDE_DesignNotificationSilencer silencer(s.root.get());
            sel.Group();
        }
        break;
    default: Build(s, in); break;
    }
}
} // namespace

// Called by libFuzzer once per input. Up to 11 designs are built first, so selections usually have
// something to hold; then each byte either changes the set of selections or the tree, or runs one
// operation on a chosen selection.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) std::abort();
    QorFuzz::Reader in{data, size};
    Session s;
    for (int i = 0, n = in.byte() % 12; i < n; ++i) Build(s, in);
    while (in.at < in.size) {
        // Remainders 4 to 7 all reach the default, so half of the byte values operate on a
        // selection.
        const std::uint8_t op = in.byte() % 8;
        switch (op) {
        case 0:
            if (s.root) s.add(s.root->CreateEditSelection(static_cast<SD_ITERATOR_MODE>(in.byte() % 4)));
            break;
        case 1: {
            const std::uint8_t b = in.byte();
            // Erasing deletes the selection and moves the later ones down, so the same byte may
            // pick a different one afterwards.
            if (!s.selections.empty()) s.selections.erase(s.selections.begin() + b % s.selections.size());
            break;
        }
        // Nothing creates a new root, so once it is gone building and new selections over it stop
        // for the rest of the input, while the remaining selections are still operated on.
        case 2:
            // the tree goes while the selections stay, now and then
            if (in.byte() == 0xA5) s.root.reset();
            break;
        case 3: Build(s, in); break;
        default:
            if (SDE_Selection* sel = s.pick(in.byte())) Operate(s, *sel, in);
            break;
        }
    }
    return 0;
}
