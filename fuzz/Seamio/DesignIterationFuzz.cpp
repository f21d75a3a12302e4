// Design trees walked by fuzzed sequences of embroidery, design and colour-block
// iterator steps in every mode and direction, go-to operations by stitch index,
// node id and another iterator's place, and calls through the facades the
// iterators hand out: moves, windows, copies, children added, detached and
// deleted and composites merged while other iterators stand in them. Designs are
// found again by node id through the registry, so a deleted one is never touched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/DesignIteration/SDE_IfcColourBlockIterator.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"
#include "Seamio/Interfaces/ifcSDCuttingNeedleTechniqueColourBlock.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

namespace {
// Build checks the first limit against the ids it has recorded. The iterator limit applies to each
// of the three iterator lists separately. The stitch limit is a modulus, so one chunk is made from
// at most 23 moves.
constexpr std::size_t kMaxDesigns = 40;
constexpr std::size_t kMaxIterators = 6;
constexpr int kMaxStitches = 24;

// A colour block's stitches: count moves of the given step.
SD_STITCH_DATA Stitches(QorFuzz::Reader& in)
{
    // All moves of a chunk share one step, from -1280 to 1270 on each axis. Only the command
    // differs from stitch to stitch.
    std::deque<SD_STITCH_UM> moves;
    const int count = in.byte() % kMaxStitches;
    const int dx = static_cast<std::int8_t>(in.byte()) * 10;
    const int dy = static_cast<std::int8_t>(in.byte()) * 10;
    for (int i = 0; i < count; ++i) {
        SD_STITCH_UM s;
        s.x = VFIXED(dx);
        s.y = VFIXED(dy);
        s.command = in.byte() % 16 == 0 ? 128 : 0;
        moves.push_back(s);
    }
    // The caller owns d.data until AddStitchData accepts the chunk. On a refusal the caller must
    // release it with delete[].
    SD_STITCH_DATA d;
    SDC_DesignChunkWriter::Instance()->GenerateFromStitches(moves, SD_DATA_FORMAT_SDC001, d, 1);
    return d;
}

SD_DIRECTION Direction(std::uint8_t b) { return static_cast<SD_DIRECTION>(b % 3); }
SD_ITERATOR_MODE Mode(std::uint8_t b) { return static_cast<SD_ITERATOR_MODE>(b % 4); }

// Holds all that one input creates. The root owns the designs in its tree, the loose list owns its
// composites through raw pointers, and the three iterator lists own their iterators. A design must
// have one owner at a time: whoever moves a composite out of loose also has to drop it from the
// list, or the destructor deletes it twice.
struct Session {
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    // Destroyed last: every iterator below walks it or a design in it.
    std::unique_ptr<SDE_CompositeDesign> root = std::make_unique<SDE_CompositeDesign>(mutex);
    // Free composites, ours until merged into the tree.
    std::vector<SDE_CompositeDesign*> loose;
    // Ids are added here by Build and not taken out when a design is deleted, so an entry may name
    // a design that is gone. The length therefore counts the designs Build has recorded over the
    // whole run, not those alive.
    std::vector<unsigned short> known;
    std::vector<std::unique_ptr<ifcSDEmbroideryIterator>> embroidery;
    std::vector<std::unique_ptr<SDE_IfcDesignIterator>> designs;
    std::vector<std::unique_ptr<SDE_IfcColourBlockIterator>> blocks;

    // The order matters. Iterators can stand in loose composites as well as in the root's tree, so
    // they go before either. The loose composites need an explicit delete because the vector holds
    // plain pointers.
    ~Session()
    {
        // the lower iterators first: they observe designs the tree owns
        blocks.clear();
        designs.clear();
        embroidery.clear();
        for (SDE_CompositeDesign* c : loose) delete c;
        root.reset();
    }
    // Gives the root only while no id is known. Otherwise the id is looked up afresh on each call,
    // and the result can be null when the design has been deleted, so callers test it. With three
    // known ids, b = 7 picks index 1.
    SDE_Design* pick(std::uint8_t b)
    {
        if (known.empty()) return root.get();
        return SDE_NodeDB::Instance()->getDesignFromNodeID(known[b % known.size()]);
    }
    // Falls back to the root when the picked design is gone or is not a composite, so the result
    // can be used without a null test. The static_cast relies on the composite check before it.
    SDE_CompositeDesign* pickComposite(std::uint8_t b)
    {
        SDE_Design* design = pick(b);
        return design && design->GetSDE_IfcCompositeDesign() ? static_cast<SDE_CompositeDesign*>(design) : root.get();
    }
    SDE_CompositeDesign* pickLoose(std::uint8_t b)
    {
        return loose.empty() ? nullptr : loose[b % loose.size()];
    }
    ifcSDEmbroideryIterator* pickEmbroidery(std::uint8_t b)
    {
        return embroidery.empty() ? nullptr : embroidery[b % embroidery.size()].get();
    }
    SDE_IfcDesignIterator* pickDesigns(std::uint8_t b) { return designs.empty() ? nullptr : designs[b % designs.size()].get(); }
    SDE_IfcColourBlockIterator* pickBlocks(std::uint8_t b) { return blocks.empty() ? nullptr : blocks[b % blocks.size()].get(); }
    // Takes the pointer out of the list without deleting the composite. The caller deletes it or
    // has already handed it over.
    void dropLoose(SDE_CompositeDesign* c) { loose.erase(std::remove(loose.begin(), loose.end(), c), loose.end()); }
};

// Builds a design of up to three colour blocks that belongs to no tree yet. The caller owns it
// until an AddChildDesign succeeds.
SDE_NormalDesign* NewNormal(Session& s, QorFuzz::Reader& in)
{
    auto* design = new SDE_NormalDesign(s.mutex);
    for (int i = 0, n = in.byte() % 4; i < n; ++i) {
        ifcSDColourBlock* block = design->CreateColourBlock();
        if (!block) break;
        SD_STITCH_DATA chunk = Stitches(in);
        // An accepted chunk belongs to the block. A refused one is still ours and would leak
        // without this delete.
        if (!block->AddStitchData(chunk, SD_STITCH_DATA_DESIGN)) delete[] chunk.data;
        block->SetOffset(Coordinate_T<int>(static_cast<std::int8_t>(in.byte()) * 100, static_cast<std::int8_t>(in.byte()) * 100));
        auto* create = dynamic_cast<ifcSDColourBlockCreate*>(block);
        // The byte is read before create is tested, so this read happens whether or not the block
        // offers the create interface.
        if (in.byte() % 3 == 0 && create) create->SetCuttingNeedleTechniqueType(static_cast<SD_CUTTING_NEEDLE_TECHNIQUE_TYPE>(in.byte() % 5));
        design->AddColourBlock(block);
    }
    return design;
}

// Makes a composite when b is a multiple of 3 and a normal design otherwise. A composite with odd
// a stays loose; everything else is offered to a parent. With a = 10 and b = 4 a normal design is
// made and goes to a loose composite if there is one, because 10 % 5 is 0.
void Build(Session& s, QorFuzz::Reader& in, std::uint8_t a, std::uint8_t b)
{
    if (s.known.size() >= kMaxDesigns) return;
    ifcSDDesign* made = nullptr;
    if (b % 3 == 0) {
        auto* composite = new SDE_CompositeDesign(s.mutex);
        if (a % 2) {
            s.loose.push_back(composite);
            s.known.push_back(composite->GetNodeId());
            return;
        }
        made = composite;
    } else {
        made = NewNormal(s, in);
    }
    // The id is taken while the design is still ours and is recorded only after the parent has
    // accepted it.
    const unsigned short id = made->GetNodeId();
    // pickLoose is called only when the list is not empty, so parent is not null on either path.
    // Loose composites can gain subtrees this way before they are merged or deleted.
    SDE_CompositeDesign* parent = a % 5 == 0 && !s.loose.empty() ? s.pickLoose(b) : s.pickComposite(a);
    if (!parent->AddChildDesign(made)) {
        delete made;
        return;
    }
    s.known.push_back(id);
}

// Applies one operation to one iterator. a picks the iterator, b gives the direction, and both
// also serve as switches in some cases. Nothing forces a First call before Next or a read, so
// iterators are also used before they are positioned and after they have run out.
void EmbroideryStep(Session& s, QorFuzz::Reader& in, std::uint8_t a, std::uint8_t b)
{
    ifcSDEmbroideryIterator* it = s.pickEmbroidery(a);
    if (!it) return;
    const SD_DIRECTION d = Direction(b);
    ifcSDStitchXy stitch;
    SD_STITCH_UM um;
    switch (in.byte() % 22) {
    case 0: it->FirstDesign(d); break;
    case 1: it->NextDesign(d); break;
    case 2: it->IsDoneDesign(d); break;
    case 3: it->FirstColourBlock(d); break;
    case 4: it->NextColourBlock(d); break;
    case 5: it->IsDoneColourBlock(d); break;
    case 6: it->FirstStitch(d); break;
    case 7: it->NextStitch(d); break;
    case 8: it->IsDoneStitch(d); break;
    case 9: it->GetCurrentStitch(stitch); it->GetCurrentStitch(um); break;
    case 10:
        it->GetCurrentStitchInEmbroideryIndex();
        it->GetCurrentStitchInDesignIndex();
        it->GetCurrentColourBlockInDesignIndex();
        it->GetCurrentDesignIndex();
        break;
    // The indexes may point past the end. A block holding a single chunk was made from at most 23
    // moves, while the index in a block goes up to 39.
    case 11: it->GoToStitchInEmbroidery(in.word() % 400); break;
    case 12: it->GoToStitchInDesign(in.word() % 100); break;
    case 13: it->GoToStitchInColourBlock(in.word() % 40); break;
    case 14: {
        SDE_Design* design = s.pick(in.byte());
        // When the picked design no longer exists, an arbitrary number is used as the id, so ids
        // that match nothing are tried too.
        it->GoToNodeId(design ? design->GetNodeId() : static_cast<unsigned short>(in.word()));
        break;
    }
    // The other iterator can be this one, or one that walks a different design.
    case 15: it->GoToStitch(s.pickEmbroidery(in.byte())); break;
    case 16: {
        AffineTransform t;
        t.Rotate(static_cast<int>(in.byte()));
        t.Scale(1.0f + static_cast<float>(in.byte() % 4), 1.0f);
        it->SetUserSpace(t);
        break;
    }
    case 17: it->SetAutoJumpStitch(b % 2); it->SetAutoReset(a % 2); break;
    case 18: it->SetAutoStitchIndex(b % 2); break;
    case 19: it->GetJumpStitch(stitch); it->GetCurrentStitchPosition(b % 2); break;
    case 20: it->IsCurrentColourBlockPartOfPattern(); break;
    default: it->SetAutoRefresh(a % 2); break;
    }
}

// Calls through the facades of an embroidery iterator or a design iterator.
void FacadeOperation(Session& s, QorFuzz::Reader& in, std::uint8_t a, std::uint8_t b)
{
    ifcSDDesign* facade = nullptr;
    if (a % 2) {
        if (ifcSDEmbroideryIterator* it = s.pickEmbroidery(b)) facade = it->GetCurrentDesign();
    } else if (SDE_IfcDesignIterator* it = s.pickDesigns(b)) {
        facade = it->GetDesignIfc();
    }
    if (!facade) return;
    // Null when the design is not a composite. The cases that add, remove or merge children test
    // it first.
    ifcSDCompositeDesign* composite = facade->GetCompositeDesignIfc();
    switch (in.byte() % 16) {
    case 0: facade->Translate(static_cast<std::int8_t>(in.byte()), static_cast<std::int8_t>(in.byte())); break;
    case 1: facade->Rotate(static_cast<short>(in.byte())); break;
    case 2: facade->CalculateStaticWindow(); facade->GetProperties(); break;
    case 3: facade->Mirror(in.byte() % 2, in.byte() % 2); break;
    case 4: {
        // The first pick only tells whether any design iterator exists, and the second, with a
        // byte of its own, chooses the target. The second cannot be null, because pickDesigns
        // returns null only for an empty list.
        ifcSDDesign* target = s.pickDesigns(in.byte()) ? s.pickDesigns(in.byte())->GetDesignIfc() : s.pick(in.byte());
        facade->CopyTo(target);
        break;
    }
    case 5: delete facade->Clone(); break;
    case 6:
        if (composite) {
            SDE_Design* child = s.pick(in.byte());
            // pick returns the root while no id is known, and the session owns the root, so it
            // must not be deleted here. The child need not belong to this composite, so ids that
            // are not its children are tried as well.
            if (child != s.root.get() && child) composite->DeleteChildDesign(child->GetNodeId());
        }
        break;
    case 7:
        if (composite) {
            SDE_Design* child = s.pick(in.byte());
            // Detaching hands the design to us, so each path below has to place it or delete it.
            // An odd byte deletes it at once; an even one offers it to the root and deletes it
            // only on refusal.
            ifcSDDesign* detached = child ? composite->DetachChildDesign(child->GetNodeId()) : nullptr;
            // back into the tree, or gone
            if (detached && (in.byte() % 2 || !s.root->AddChildDesign(detached))) delete detached;
        }
        break;
    case 8:
        if (composite) {
            // a design handed over through another facade; the tree's root stays ours
            SDE_IfcDesignIterator* other = s.pickDesigns(in.byte());
            // The design comes from another iterator's facade and is not ours, so a refusal calls
            // for no delete, unlike the new design below.
            if (other && other->GetCurrentDesign() != s.root.get()) composite->AddChildDesign(other->GetDesignIfc());
            // This design's id is not put into known, so it does not count towards kMaxDesigns.
            SDE_NormalDesign* added = NewNormal(s, in);
            if (!composite->AddChildDesign(added)) delete added;
        }
        break;
    case 9:
        if (composite) {
            SDE_CompositeDesign* source = s.pickLoose(in.byte());
            if (!source) break;
            // An iterator stands in the source during the merge, so Concatenate has to cope with a
            // source that is being observed. It is released before the source leaves the loose
            // list.
            std::unique_ptr<SDE_IfcDesignIterator> over(source->CreateChildDesignIterator(SD_ITERATOR_MODE_SINGLE));
            over->First(SD_DIRECTION_FORWARD);
            // The source is passed either as the facade from the iterator or as the composite
            // itself, so both kinds of argument reach Concatenate.
            ifcSDCompositeDesign* sourceFacade = in.byte() % 2 ? over->GetDesignIfc()->GetCompositeDesignIfc() : source;
            const int merged = composite->Concatenate(sourceFacade, nullptr);
            over.reset();
            // Only a result of 1 counts as handed over, and the source is then dropped without a
            // delete. After any other result it stays loose, and the session frees it later.
            if (merged == 1) s.dropLoose(source);
        }
        break;
    case 10:
        if (composite) {
            std::list<unsigned short> ids;
            composite->GetChildNodes(ids);
            composite->GetNumInTree();
            // A composite without children is asked about id 0 instead, since front() of an empty
            // list is undefined.
            composite->Contains(ids.empty() ? 0 : ids.front());
        }
        break;
    case 11:
        if (ifcSDNormalDesign* normal = facade->GetNormalDesignIfc()) normal->GetCharacterDesignIfc();
        break;
    case 12: {
        std::list<SD_DESIGN_OPTIONS> options;
        facade->GetUserOptionsContainer(options);
        facade->SetUserOptionsContainer(options);
        break;
    }
    case 13: facade->SetPosition(Coordinate_T<int>(static_cast<std::int8_t>(in.byte()), 0)); break;
    case 14: {
        // The state is captured and put back into the same design at once. We own the memento and
        // release it through DeleteTree, not with a plain delete.
        ifcSDDesignMemento* memento = facade->CreateMemento();
        facade->SetMemento(memento);
        SDE_CompositeDesignMemento::DeleteTree(memento);
        break;
    }
    default: facade->Scale(1.0f + static_cast<float>(in.byte() % 3) / 4.0f, 1.0f); break;
    }
}

// Colour-block iterators and their facades.
void BlockOperation(Session& s, QorFuzz::Reader& in, std::uint8_t a, std::uint8_t b)
{
    if (a % 4 == 0 && s.blocks.size() < kMaxIterators) {
        SDE_Design* design = s.pick(b);
        // The design can be gone and the factory can return null. Neither may enter the list,
        // because the pick functions hand out entries without checking them.
        if (SDE_IfcColourBlockIterator* made = design ? design->CreateColourBlockIterator() : nullptr) s.blocks.emplace_back(made);
        return;
    }
    SDE_IfcColourBlockIterator* it = s.pickBlocks(b);
    if (!it) return;
    const SD_DIRECTION d = Direction(a);
    ifcSDColourBlockCreate* facade = it->GetColourBlockIfc();
    switch (in.byte() % 10) {
    case 0: it->First(d); break;
    case 1: it->Next(d); it->IsDone(d); break;
    case 2: it->GetCurrentColourBlockInDesignIndex(); it->GetStitchesBeforeCurrent(); break;
    case 3: it->GoTo(s.pickBlocks(in.byte())); break;
    // The copy is added first and then the oldest entry is dropped, so the list is back at six at
    // most. The dropped entry can be the iterator just cloned, so it must not be used after this
    // line.
    case 4: s.blocks.emplace_back(it->Clone()); if (s.blocks.size() > kMaxIterators) s.blocks.erase(s.blocks.begin()); break;
    case 5: facade->CalculateStaticWindow(); facade->GetProperties(); break;
    case 6: facade->SetOffset(Coordinate_T<int>(static_cast<std::int8_t>(in.byte()), 0)); break;
    case 7:
        // The technique interface is optional, but the type is set below whether or not it is
        // there.
        if (ifcSDCuttingNeedleTechniqueColourBlock* technique = facade->GetCuttingNeedleTechniqueColourBlockIfc()) {
            SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type = SD_CUTTING_NEEDLE_NONE;
            technique->GetType(type);
        }
        facade->SetCuttingNeedleTechniqueType(static_cast<SD_CUTTING_NEEDLE_TECHNIQUE_TYPE>(in.byte() % 5));
        break;
    case 8: {
        SD_STITCH_DATA chunk = Stitches(in);
        // The same ownership rule as in NewNormal: a refused chunk is still ours to free.
        if (!facade->AddStitchData(chunk, SD_STITCH_DATA_DESIGN)) delete[] chunk.data;
        break;
    }
    default: {
        AffineTransform t;
        t.Scale(1.0f + static_cast<float>(in.byte() % 3), 1.0f);
        it->SetUserSpace(t);
        break;
    }
    }
}
} // namespace

// Each round reads an operation and two parameters, and the chosen operation may read more.
// Building designs and stepping embroidery iterators each have two of the ten codes, so they come
// up more often than the others. The session lives for one input, so designs and iterators do not
// carry over to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // the library's start installs the iterators the designs make
    static const bool started = InitializeSDLibrary() == 0;
    // The static makes the library start once per process, not once per input. Without the
    // iterators it installs, the rest of the run would have nothing to walk, so a failed start
    // aborts.
    if (!started) std::abort();
    QorFuzz::Reader in{data, size};
    Session s;
    while (in.at < in.size) {
        const std::uint8_t op = in.byte() % 10;
        const std::uint8_t a = in.byte();
        const std::uint8_t b = in.byte();
        switch (op) {
        case 0:
        case 1: Build(s, in, a, b); break;
        case 2:
            if (s.embroidery.size() < kMaxIterators) {
                // Two values of a in three walk the whole tree from the root. The others start at
                // any known design, which may be loose, nested or already gone.
                SDE_Design* root = a % 3 ? s.root.get() : s.pick(b);
                if (ifcSDEmbroideryIterator* made = root ? root->CreateEmbroideryIterator(Mode(b)) : nullptr) s.embroidery.emplace_back(made);
            }
            break;
        case 3:
            // plain design iterators walk only the tree's root, which outlives them
            if (s.designs.size() < kMaxIterators) {
                if (SDE_IfcDesignIterator* made = s.root->CreateChildDesignIterator(Mode(b))) s.designs.emplace_back(made);
            }
            break;
        case 4:
        case 5: EmbroideryStep(s, in, a, b); break;
        case 6:
            if (SDE_IfcDesignIterator* it = s.pickDesigns(a)) {
                const SD_DIRECTION d = Direction(b);
                switch (in.byte() % 5) {
                case 0: it->First(d); break;
                case 1: it->Next(d); break;
                case 2: it->GetCurrentDesign(); it->GetCurrentDesignIndex(); it->IsDone(d); break;
                case 3: it->GoTo(s.pickDesigns(in.byte())); break;
                // Clones may exceed the limit by one for a moment before the oldest is dropped,
                // and that can be the iterator it points to.
                default: s.designs.emplace_back(it->Clone()); if (s.designs.size() > kMaxIterators) s.designs.erase(s.designs.begin()); break;
                }
            }
            break;
        case 7: FacadeOperation(s, in, a, b); break;
        case 8: BlockOperation(s, in, a, b); break;
        default:
            // an iterator let go of, or a loose composite with what walks it
            if (a % 3 == 0 && !s.embroidery.empty()) s.embroidery.erase(s.embroidery.begin() + b % s.embroidery.size());
            else if (a % 3 == 1 && !s.blocks.empty()) s.blocks.erase(s.blocks.begin() + b % s.blocks.size());
            else if (SDE_CompositeDesign* c = s.pickLoose(b)) {
                // Reached when a % 3 is 2 or when the list chosen above is empty. The pointer
                // leaves the list before the delete so that neither pickLoose nor the destructor
                // meets it again. The ids stay in known and are looked up again on each pick.
                s.dropLoose(c);
                delete c;
            }
            break;
        }
    }
    return 0;
}
