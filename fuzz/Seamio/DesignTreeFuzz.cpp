// Design trees built by fuzzed sequences of add, insert, detach, delete,
// duplicate, clone, snapshot, notification and query operations, moves and
// transforms of designs and whole trees, and refreshes of their windows, areas
// and summaries, over designs the entry point owns until a composite takes
// them; normal designs take raw stitch chunks into their colour blocks, which
// are transformed, copied and walked by iterators that outlive them; children
// move between layers and composites merge into one another. Designs are found
// again by node id through the registry, so a deleted one is never touched.
// Pattern designs take normal patterns made of raw chunks and generate their
// stitches from them. Composites make basting from fuzzed polylines at fuzzed
// indices and lay their children along such shapes. Text designs take their
// characters from a font of raw chunks and change their text by fuzzed lists;
// the normal design factory makes appliqué designs on fuzzed shapes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "Seamio/DesignElements/SDE_ColourBlockDesign.h"
#include "Seamio/DesignElements/SDE_CompositeDesignMemento.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/DesignElements/SDE_ColourBlockPattern.h"
#include "Seamio/DesignElements/SDE_PatternDesign.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/tests/DesignTestSupport.h"
#include "Seamio/tests/FontTestSupport.h"
#include "Seamio/tests/ShapeTestSupport.h"
#include "Seamio/DesignElements/SDE_TextDesign.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"

using namespace designtest;

namespace {
// Ids stay in the known list after their designs are deleted, so this limits how many designs one
// input may make in all, not how many are alive at once. Once it is reached, the operations that
// make or copy designs do nothing.
constexpr std::size_t kMaxKnown = 48;
// Iterators are added during the run and none is dropped before the session ends, so later
// attempts to create one are skipped at this count.
constexpr std::size_t kMaxIterators = 8;
constexpr std::size_t kMaxChunk = 48;
constexpr int kMaxBlocks = 64;
// Operation bytes from here on are the layer operations, and from the next on
// the colour-block operations.
constexpr std::uint8_t kLayerOps = 0xE0;
constexpr std::uint8_t kColourBlockOps = 0xF0;

// A chunk of any kind (3: none the factory knows) made of input bytes.
SD_STITCH_DATA RawChunk(QorFuzz::Reader& in)
{
    SD_STITCH_DATA d;
    d.containerType = in.byte() % 4;
    // Adding 1 keeps the resolution in 1 to 100, so it can't be zero.
    d.resolutionX = 1 + in.byte() % 100;
    d.resolutionY = d.resolutionX;
    d.resolutionZ = in.byte() % 3;
    d.size = in.byte() % kMaxChunk;
    // An empty chunk has a null pointer, and delete[] on null does nothing, so callers can free a
    // refused chunk without checking its size.
    d.data = d.size ? new unsigned char[d.size] : nullptr;
    for (unsigned int i = 0; i < d.size; ++i) d.data[i] = in.byte();
    return d;
}

// A raw chunk for a slot of any type; a refused one stays ours.
void GiveChunk(ifcSDColourBlock* block, QorFuzz::Reader& in)
{
    SD_STITCH_DATA chunk = RawChunk(in);
    // A true result means the block now owns the array. Freeing it then would release the memory
    // twice, and not freeing it on false would leak it.
    if (!block->AddStitchData(chunk, static_cast<SD_STITCH_DATA_TYPE>(in.byte() % 3))) delete[] chunk.data;
}

// State of one input. A living design is either in loose, where the session must delete it, or
// inside a composite, which then owns it; known holds ids for finding both kinds again. Members
// are destroyed in reverse order after the destructor body, so the mutex declared first goes last.
struct Session {
    RCPtr<SharedMutex> mutex = SharedMutex::CreateModelMutex();
    SDC_StitchDataContainerFactory containers;
    // Destroyed after the designs: they outlive the blocks they walk.
    std::vector<std::unique_ptr<SDE_StitchIteratorColourBlock>> iterators;
    // Top-level designs, ours to delete.
    std::vector<ifcSDDesign*> loose;
    // Ids are appended and never removed, so an entry may name a design that is already gone. That
    // is why operations ask the registry each time and test the result for null instead of keeping
    // pointers.
    std::vector<unsigned short> known;

    // The body runs before any member is destroyed, which is what lets the iterators outlast the
    // designs. A design that a composite took must have left loose by now, or it would be deleted
    // twice.
    ~Session()
    {
        for (ifcSDDesign* design : loose) delete design;
    }
    // Takes ownership of a parentless design and makes it findable. Null is ignored, so the result
    // of a clone or factory call can be passed straight in. The limit on known designs is not
    // checked here; callers check it before they create anything.
    void keep(ifcSDDesign* design)
    {
        if (!design) return;
        loose.push_back(design);
        known.push_back(design->GetNodeId());
    }
    // Ends the session's ownership without deleting anything. A pointer that is not in the list
    // changes nothing, so this may be called for a design that already was a child. The id stays
    // in known, so the design can still be picked inside its new parent.
    void taken(ifcSDDesign* design) { loose.erase(std::remove(loose.begin(), loose.end(), design), loose.end()); }
    // The byte wraps around the list: with 3 known ids, b = 7 gives index 1. The result is null
    // when the registry no longer has the id, so every caller has to test it.
    SDE_Design* pick(std::uint8_t b)
    {
        if (known.empty()) return nullptr;
        return SDE_NodeDB::Instance()->getDesignFromNodeID(known[b % known.size()]);
    }
    // The static_cast relies on every design that answers the composite query being an
    // SDE_CompositeDesign. Text designs come through here too and are told apart later by a
    // dynamic_cast.
    SDE_CompositeDesign* pickComposite(std::uint8_t b)
    {
        SDE_Design* design = pick(b);
        return design && design->GetSDE_IfcCompositeDesign() ? static_cast<SDE_CompositeDesign*>(design) : nullptr;
    }
    SDE_PatternDesign* pickPattern(std::uint8_t b)
    {
        SDE_Design* design = pick(b);
        return design && design->GetSDE_IfcPatternDesign() ? dynamic_cast<SDE_PatternDesign*>(design) : nullptr;
    }
    SDE_NormalDesign* pickNormal(std::uint8_t b)
    {
        SDE_Design* design = pick(b);
        return design && design->GetSDE_IfcNormalDesign() ? dynamic_cast<SDE_NormalDesign*>(design) : nullptr;
    }
};

// A normal pattern of a raw chunk, or none when the library has no factory.
ifcSDPattern* RawPattern(QorFuzz::Reader& in)
{
    ifcSDNormalPatternFactory* factory = ifcSDNormalPatternFactory::Instance();
    ifcSDNormalPatternCreate* pattern = factory ? factory->Create() : nullptr;
    if (!pattern) return nullptr;
    SD_STITCH_DATA chunk = RawChunk(in);
    // A refused chunk is freed here, but the pattern is still returned, just without that chunk.
    // The caller receives the pattern and must hand it on.
    if (!pattern->AddStitchdata(chunk)) delete[] chunk.data;
    return pattern;
}

// A polyline of up to 8 points, some sharp, some ending a piece, within and
// beyond the fixed-point range.
shapetest::PolylineShape FuzzedShape(QorFuzz::Reader& in)
{
    std::vector<shapetest::ControlPoint> points;
    // The factor is a power of two from 1 to 2048. With a signed byte of -128 to 127, coordinates
    // reach from -262144 to 260096.
    const int scale = 1 << (in.byte() % 12);
    // Between 0 and 8 points, so a shape with no points at all is a normal result.
    for (int i = 0, n = in.byte() % 9; i < n; ++i) {
        // Bits 0 and 2 are passed as they are and bit 1 is inverted: flags = 0 gives false, true,
        // false, and flags = 7 gives true, false, true.
        const std::uint8_t flags = in.byte();
        points.push_back(shapetest::Point(static_cast<std::int8_t>(in.byte()) * scale,
            static_cast<std::int8_t>(in.byte()) * scale, flags & 1, (flags & 2) == 0, (flags & 4) != 0));
    }
    // The second argument runs from 200 to 4100 in steps of 100.
    return shapetest::PolylineShape(points, 200 + 100 * (in.byte() % 40));
}

// Pattern designs made, given patterns, changed, mirrored and walked.
void PatternOperation(Session& s, QorFuzz::Reader& in, std::uint8_t op, std::uint8_t a, std::uint8_t b)
{
    // The caller passes only operations whose remainder by 4 is 2 or 3. So 2 makes a design here,
    // and whatever gets past this branch works on an existing one.
    if (op % 4 == 2) {
        if (s.known.size() >= kMaxKnown) return;
        auto* design = new SDE_PatternDesign(s.mutex);
        // An odd a sets a pattern before the design is kept; an even one leaves the design without
        // any, so the later operations also meet pattern designs that never had one.
        if (a % 2) design->SetPattern(RawPattern(in));
        s.keep(design);
        return;
    }
    SDE_PatternDesign* design = s.pickPattern(a);
    if (!design) return;
    switch (b % 5) {
    case 0:
        // One byte value in four takes the pattern away by passing null; the others replace it
        // with a new raw one.
        design->SetPattern(in.byte() % 4 ? RawPattern(in) : nullptr);
        break;
    case 1:
        design->PatternStatusChanged(in.word());
        break;
    case 2:
        design->PatternMirrorLength();
        break;
    case 3:
        // The iterator goes into the session's list and may be walked after this design is
        // deleted. The stitch data is fetched even when the iterator list is full.
        if (s.iterators.size() < kMaxIterators) s.iterators.emplace_back(design->getItsSDE_ColourBlockPattern()->CreateStitchIterator());
        design->getItsSDE_ColourBlockPattern()->GetStitchdata(SD_STITCH_DATA_COMMON);
        break;
    default: {
        std::list<SD_DESIGN_OPTIONS> options(in.byte() % 3, SD_DESIGN_OPTIONS {1, 0, 1, 0});
        design->SetUserOptionsContainer(options);
        design->GetUserOptionsContainer(options);
        design->CalculateStaticWindow();
        design->GetProperties();
        break;
    }
    }
}

// Layer moves of chosen children and composites merged into one another.
void LayerOperation(Session& s, QorFuzz::Reader& in, std::uint8_t op, std::uint8_t a, std::uint8_t b)
{
    // The low two bits of the operation byte choose: 0 moves layers, 1 merges, and 2 and 3 go to
    // the pattern designs. For example, 0xE5 merges and 0xE6 makes a pattern design.
    if (op % 4 >= 2) {
        PatternOperation(s, in, op, a, b);
        return;
    }
    SDE_CompositeDesign* composite = s.pickComposite(a);
    if (!composite) return;
    if (op % 2) {
        // the source goes when the merge is done, and stays ours when it is refused
        SDE_CompositeDesign* source = s.pickComposite(b);
        // The two composites are picked independently, so the source may be null, the target
        // itself or a child of some other composite. Only a result of 1 takes it off the session's
        // list; on any other result the session must still delete it.
        if (composite->Concatenate(source, nullptr) == 1) s.taken(source);
        return;
    }
    std::vector<unsigned short> ids;
    // Collects up to three ids. They may repeat or belong to designs that are not children of this
    // composite; ids the registry no longer knows are left out.
    for (int i = 0, n = in.byte() % 4; i < n; ++i)
        if (SDE_Design* chosen = s.pick(in.byte())) ids.push_back(chosen->GetNodeId());
    const auto direction = static_cast<SDE_LAYER_DIRECTION>(b % 3);
    // The query has to come before the move, because a successful move changes the order of the
    // children and with it the answer.
    const bool possible = composite->IsMoveChildsLayerPossible(ids, direction);
    // The query and the move must agree: the move returns 0 exactly when the query said it was
    // possible. A disagreement either way stops the process, so it is reported even though nothing
    // crashed.
    if ((composite->MoveChildsLayer(ids, direction) == 0) != possible) __builtin_trap();
}

// Colour-block operations on normal designs and iterators over their blocks.
void ColourBlockOperation(Session& s, QorFuzz::Reader& in, std::uint8_t op, std::uint8_t a, std::uint8_t b)
{
    SDE_NormalDesign* normal = s.pickNormal(a);
    // IsEmpty is asked first because the remainder by the number of blocks needs at least one
    // block. An empty or missing design leaves block null, which the cases below test.
    SDE_ColourBlockDesign* block =
        normal && !normal->IsEmpty() ? normal->getItsColourBlockAt(b % normal->GetNumColourBlocks()) : nullptr;
    // Only bytes from 0xF0 up arrive here, so each case has two of them: 0xF3 and 0xFB both create
    // an iterator.
    switch (op % 8) {
    case 0:
        if (s.known.size() < kMaxKnown) {
            auto* design = new SDE_NormalDesign(s.mutex);
            // The comparison includes the limit, so this makes one to three blocks. Each gets its
            // chunk before it is added to the design.
            for (int i = 0; i <= b % 3; ++i) {
                ifcSDColourBlock* made = design->CreateColourBlock();
                GiveChunk(made, in);
                design->AddColourBlock(made);
            }
            s.keep(design);
        }
        break;
    case 1:
        if (block) GiveChunk(block, in);
        break;
    case 2:
        if (block) {
            AffineTransform t;
            t.Rotate(static_cast<int>(in.byte()));
            // The first factor is 0.5, 1, 1.5 or 2 and the second stays 1, so any value but 1
            // distorts the block, after the rotation has been set up.
            t.Scale(0.5f + static_cast<float>(in.byte() % 4) / 2.0f, 1.0f);
            block->ApplyTransform(t);
            block->SetOffset(Coordinate_T<int>(static_cast<std::int8_t>(in.byte()) * 10, 0));
        }
        break;
    case 3:
        if (block && s.iterators.size() < kMaxIterators) {
            s.iterators.emplace_back(block->CreateStitchIterator());
            s.iterators.back()->UseStitchDataType(static_cast<SD_STITCH_DATA_TYPE>(in.byte() % 3));
        }
        break;
    case 4:
        // walks, reads and jumps of the iterators, whatever became of their blocks
        for (auto& it : s.iterators) {
            // The low bit of b sets one direction for all iterators. With a % 3 equal to 0 they
            // start afresh and with 1 they jump to an index that may lie past the last stitch;
            // with 2 they go on from where an earlier operation left them.
            const SD_DIRECTION direction = static_cast<SD_DIRECTION>(b % 2);
            if (a % 3 == 0) it->First(direction);
            if (a % 3 == 1) it->GoToStitch(in.byte());
            // At most four stitches are read per iterator, and the current one is read before any
            // test that there is one. The position is asked with 0 and 1 in turn.
            for (int step = 0; step < 4; ++step) {
                SD_STITCH_UM stitch;
                it->GetCurrentStitch(stitch);
                it->GetCurrentStitchPosition(step % 2);
                if (!it->NextStitch(direction)) break;
            }
            it->IsDone(direction);
        }
        break;
    case 5:
        if (normal && block) {
            // out and back in, then once more: the second is refused
            normal->RemoveColourBlock(block);
            normal->AddColourBlock(block);
            normal->AddColourBlock(block);
            // By now the block belongs to the first design again, so this offers another design a
            // block that already has an owner.
            if (SDE_NormalDesign* other = s.pickNormal(in.byte()); other && other != normal) other->AddColourBlock(block);
        }
        break;
    case 6:
        if (normal) {
            // a copy appends the blocks to a normal target: bounded, or copies into
            // itself double the blocks each time
            if (SDE_Design* other = s.pick(in.byte())) {
                auto* into = dynamic_cast<SDE_NormalDesign*>(other);
                // The sum is checked before copying: a design of 32 blocks may be copied into
                // itself and reaches 64, while one of 33 would reach 66 and is skipped. Targets
                // that are not normal designs have no such limit.
                if (!into || into->GetNumColourBlocks() + normal->GetNumColourBlocks() <= kMaxBlocks) normal->CopyTo(other);
            }
            std::list<SD_DESIGN_OPTIONS> options(b % 3, SD_DESIGN_OPTIONS {1, 0, 1, 0});
            normal->SetUserOptionsContainer(options);
            normal->Recentre();
        }
        break;
    default:
        // Reached only for a remainder of 7. It refreshes and reads the design, then the chosen
        // block if there is one.
        if (normal) {
            normal->CalculateStaticWindow();
            normal->GetProperties();
            Rect_T<int> area;
            normal->GetCoveredArea(AffineTransform(), area);
            if (block) {
                int length = 0;
                block->GetThreadLength(length);
                block->GetProperties();
            }
        }
        break;
    }
}
} // namespace

// Called by libFuzzer once per input. Each step reads an operation byte and the bytes a and b, and
// the chosen operation may read more. The library starts once per process, while the session is
// new each time and deletes its designs on return, so no design is meant to carry over to the next
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // the library's factories and stitch iterators make patterns that sew
    static const bool started = InitializeSDLibrary() == 0;
    // Without a started library there is nothing useful to run, so the process stops instead of
    // passing over every input silently.
    if (!started) std::abort();
    QorFuzz::Reader in{data, size};
    Session s;
    // The first composite makes sure known is never empty, so even the first operation has a
    // composite to work on.
    s.keep(new TestComposite(s.mutex));
    while (in.at < in.size) {
        const std::uint8_t raw = in.byte();
        const std::uint8_t op = raw % 18;
        const std::uint8_t a = in.byte();
        const std::uint8_t b = in.byte();
        // This range must be tested before the layer range, since every byte from 0xF0 up is also
        // at least 0xE0. Bytes below 0xE0 go on to the switch as their remainder by 18.
        if (raw >= kColourBlockOps) {
            ColourBlockOperation(s, in, raw, a, b);
            continue;
        }
        if (raw >= kLayerOps) {
            LayerOperation(s, in, raw, a, b);
            continue;
        }
        // Both picks may be null, the same design, or a parent and its own child. The cases also
        // use a and b as plain numbers, so those values go together with the designs chosen.
        SDE_CompositeDesign* composite = s.pickComposite(a);
        SDE_Design* design = s.pick(b);
        switch (op) {
        case 0:
            if (s.known.size() < kMaxKnown) {
                auto* leaf = new LeafDesign(s.mutex);
                // The ids come straight from the input, so two leaves can carry the same ones.
                leaf->blocks = {static_cast<unsigned short>(b), static_cast<unsigned short>(a)};
                s.keep(leaf);
            }
            break;
        case 1:
            if (s.known.size() < kMaxKnown) s.keep(new TestComposite(s.mutex));
            break;
        case 2:
            // The child may be null, the composite itself or already placed elsewhere. Only an
            // accepted design leaves the session's list; a refused one keeps its present owner.
            if (composite && composite->AddChildDesign(design)) s.taken(design);
            break;
        case 3:
            if (composite) {
                SDE_Design* other = s.pick(in.byte());
                // A copy is needed because taken() erases from loose while the loop below is
                // running over the list.
                std::vector<ifcSDDesign*> before(s.loose);
                // The same design is passed twice on purpose of position, first and last. The
                // call's result isn't used; instead each design that was loose before is checked
                // for a parent, and those that have one now belong to a composite.
                composite->InsertNewDesigns({design, other, design});
                for (ifcSDDesign* d : before)
                    if (SDE_Design* e = SDE_Design::FromInterface(d); e && e->getItsParentDesign()) s.taken(d);
            }
            break;
        case 4:
            if (composite && design) {
                // The detached design is the session's to delete again. It is pushed directly
                // instead of through keep(), because its id is already in known and would be
                // listed twice.
                if (ifcSDDesign* detached = composite->DetachChildDesign(design->GetNodeId())) s.loose.push_back(detached);
            }
            break;
        case 5:
            if (composite && design) composite->DeleteChildDesign(design->GetNodeId());
            break;
        case 6:
            // Here the copy stays in the tree and only its id comes back, so it goes into known
            // but not into loose. An id of 0 means there is no copy.
            if (composite && design && s.known.size() < kMaxKnown)
                if (unsigned short id = composite->Duplicate(design->GetNodeId())) s.known.push_back(id);
            break;
        case 7:
            // Unlike the operation before, this one hands back the copy itself, which the session
            // then has to own.
            if (composite && design && s.known.size() < kMaxKnown) s.keep(composite->DuplicateChildDesign(design->GetNodeId()));
            break;
        case 8:
            if (design && s.known.size() < kMaxKnown) s.keep(design->Clone());
            break;
        case 9:
            if (design) {
                ifcSDDesignMemento* memento = design->CreateMemento();
                // The memento is first applied to another design, which may be of a different
                // kind, and then to the one it was made from. It remains ours throughout and is
                // freed as a whole tree at the end.
                if (SDE_Design* other = s.pick(in.byte())) other->SetMemento(memento);
                design->SetMemento(memento);
                SDE_CompositeDesignMemento::DeleteTree(memento);
            }
            break;
        case 10:
            if (design) {
                // The silencer lives until the closing brace, so it covers both calls below. The
                // composite may be null or unrelated to the design.
                SDE_DesignNotificationSilencer quiet(composite);
                design->SetPropertiesDirty(in.word(), 0, SDE_NOTIFICATION_SCOPE{in.byte() % 4u});
                design->ColourBlockColourChange();
            }
            break;
        case 11:
            if (composite && design) {
                // A run of queries whose answers aren't checked. The index and mode come from a
                // and b, so they may ask for a child position that doesn't exist or for a design
                // outside this composite.
                std::vector<unsigned short> ids;
                std::list<unsigned short> blocks;
                int found = 0;
                composite->GetNumInTree();
                composite->GetNumDesigns();
                composite->Contains(design->GetNodeId(), static_cast<SD_ITERATOR_MODE>(b % 4));
                composite->GetChildDesign(design->GetNodeId(), static_cast<SD_ITERATOR_MODE>(b % 3));
                composite->GetDesigns(static_cast<SD_ITERATOR_MODE>(a % 3), ids);
                composite->GetColourBlocks(ids);
                composite->GetNodeIdColourBlocks(design->GetNodeId(), blocks, found);
                composite->IsCompositeDesign(design->GetNodeId(), found);
                composite->GetDesignAt(a % 8);
                design->GetColourBlockIndex(a, composite->GetNodeId());
            }
            break;
        case 12:
            // a top-level design deleted by its owner
            if (!s.loose.empty() && s.loose.size() > 1) {
                // Chosen from loose and not from known, so it is certainly ours and not a child.
                // It leaves the list before the delete, or the session would delete it again at
                // the end. At least one loose design is left.
                ifcSDDesign* gone = s.loose[a % s.loose.size()];
                s.taken(gone);
                delete gone;
            }
            break;
        case 14:
            // moves
            if (design) {
                // Distances run from -12800 to 12700. An odd a moves the design by them, and an
                // even one uses them as its new position.
                const int dx = static_cast<std::int8_t>(in.byte()) * 100;
                const int dy = static_cast<std::int8_t>(in.byte()) * 100;
                if (a % 2)
                    design->Translate(dx, dy);
                else
                    design->SetPosition(Coordinate_T<int>(dx, dy));
            }
            break;
        case 15:
            // transforms; scales only within the limits, as the users apply them
            if (design) {
                const std::uint8_t c = in.byte();
                switch (a % 7) {
                case 0:
                    design->Rotate(static_cast<short>(static_cast<std::int8_t>(c) * 15));
                    break;
                case 1: {
                    // Both factors lie between 0.80 and 1.20: c = 60 leaves 19 and gives 0.99.
                    const float sx = 0.8f + static_cast<float>(c % 41) / 100.0f;
                    const float sy = 0.8f + static_cast<float>(b % 41) / 100.0f;
                    // The qualified call asks the base class's own check as well as the one
                    // belonging to the design's type. Both must return 0 before the scale is
                    // applied.
                    if (design->CheckScale(sx, sy) == 0 && design->SDE_Design::CheckScale(sx, sy) == 0) design->Scale(sx, sy);
                    break;
                }
                case 2:
                    design->Mirror(c % 3, b % 3);
                    break;
                case 3:
                    design->SetResizeScale(0.5f + static_cast<float>(c % 4) / 4.0f, 0.5f + static_cast<float>(b % 4) / 4.0f);
                    break;
                case 4: {
                    Window_T<float> window;
                    window.CentreX = static_cast<float>(static_cast<std::int8_t>(c) * 50);
                    window.CentreY = static_cast<float>(static_cast<std::int8_t>(b) * 50);
                    window.Angle = static_cast<std::int16_t>(c);
                    design->SetAlignWindow(window, static_cast<SD_ALIGNMENT_SIDE>(b % 4));
                    break;
                }
                case 5:
                    design->ResetSetUp();
                    break;
                default:
                    // The donor may be of another kind, or the design itself. Its settings and
                    // transform are read first and then given together.
                    if (SDE_Design* other = s.pick(c)) {
                        AffineTransform t;
                        other->GetTransform(t);
                        design->SetSetUp(other->GetSettings(), t);
                    }
                    break;
                }
            }
            break;
        case 16:
            // refreshes: windows, areas and summaries
            if (design) {
                // Two times in three the window is read without being recalculated first, so the
                // reads also run on whatever state earlier operations left.
                if (a % 3 == 0) design->CalculateStaticWindow();
                design->GetStaticWindow();
                design->GetProperties();
                Rect_T<int> area;
                AffineTransform t;
                t.Rotate(static_cast<int>(b));
                design->GetCoveredArea(t, area);
                Window_T<float> window;
                design->GetAlignWindow(window, static_cast<SD_ALIGNMENT_SIDE>(a % 4));
                // The composite is told of a new child window with a default rectangle, even if
                // the design isn't its child.
                if (composite) composite->ChildDesignStaticWindowCalculated(design->GetNodeId(), Rect_T<int>());
            }
            break;
        case 17:
            // basting designs come and go
            if (composite && a % 4 == 0) {
                auto* test = dynamic_cast<TestComposite*>(composite);
                // Only a parentless design that is not a composite may become basting. It leaves
                // the session's list first, since the test composite owns it from then on.
                if (test && design && !design->GetSDE_IfcCompositeDesign() && !design->getItsParentDesign()) {
                    s.taken(design);
                    test->addBasting(design);
                }
                break;
            }
            if (composite && a % 4 == 1) {
                if (b % 2)
                    composite->DeleteBasting(b % 3);
                else
                    composite->DeleteBasting();
                break;
            }
            if (composite && a % 8 == 2) {
                shapetest::PolylineShape shape = FuzzedShape(in);
                AffineTransform t;
                t.Rotate(static_cast<int>(in.byte()));
                t.Translate(static_cast<float>(static_cast<std::int8_t>(in.byte()) * 100), 0.0f);
                const unsigned int index = b < 0xF0 ? b % 4 : 0xFFFFFFF0u + b;
                // One value of b in sixteen passes no shape at all.
                composite->CreateBasting(b % 16 == 15 ? nullptr : &shape, t, index);
                break;
            }
            if (a % 8 == 3) {
                // text designs: made, and their text changed with or without a font
                auto* text = dynamic_cast<SDE_TextDesign*>(composite);
                // The cast also gives null when there was no composite, so both cases create a
                // text design here. Its text can change only when a later operation picks it.
                if (!text) {
                    if (s.known.size() < kMaxKnown) s.keep(new SDE_TextDesign(s.mutex));
                    break;
                }
                // The font asks this function for its characters, and it reads the chunk from the
                // same input, so how much input is used depends on which characters are wanted.
                // Multiples of 5 are refused as not in the font. Character 12 gets a base line
                // from (5, 0) to (1, 3).
                fonttest::CharacterFont font(s.mutex, [&](unsigned short unicode, SDE_CharacterDesign& c) {
                    if (unicode % 5 == 0) return false;
                    ifcSDColourBlock* block = c.CreateColourBlock();
                    GiveChunk(block, in);
                    c.AddColourBlock(block);
                    c.SetBaseLine({Coordinate_T<int>(unicode % 7, 0), Coordinate_T<int>(unicode % 11, 3)});
                    return true;
                });
                std::vector<SD_DESIGN_CHARACTER> list;
                text->GetText(list);
                // Up to five entries are added to the present text. With three entries, e = 7
                // copies the node id of entry 1, so two entries share it, and inserts at 7 % 4 =
                // 3, the end. Adding 1 to the size allows that end position and avoids a remainder
                // by zero on an empty list.
                for (int i = 0, n = in.byte() % 6; i < n; ++i) {
                    const std::uint8_t e = in.byte();
                    SD_DESIGN_CHARACTER c {0, static_cast<unsigned short>(e)};
                    if (e % 3 == 1 && !list.empty()) c.nodeId = list[e % list.size()].nodeId;
                    if (e % 3 == 2) c.nodeId = static_cast<unsigned short>(in.byte());
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(e % (list.size() + 1)), c);
                }
                if (b % 4 == 0) list.resize(list.size() / 2);
                // The list may have lost its second half by now, and with b divisible by 3 there
                // is no font to take new characters from.
                text->SetText(list, b % 3 ? &font : nullptr);
                break;
            }
            if (a % 8 == 7) {
                // appliqué designs on a fuzzed shape
                ifcSDNormalDesignFactory* factory = ifcSDNormalDesignFactory::Instance();
                if (!factory || s.known.size() >= kMaxKnown) break;
                shapetest::PolylineShape shape = FuzzedShape(in);
                AffineTransform t;
                t.Scale(1.0f + (b % 4), 1.0f);
                // A null result is fine here, since keep() ignores it.
                s.keep(factory->Create(&shape, t, nullptr, AffineTransform(), b & 1,
                    static_cast<SD_APPLIQUE_ATTACHEMENT_TYPE>(b % 5)));
                break;
            }
            if (composite && a % 8 == 6) {
                // children laid along a fuzzed shape
                auto* shape = new shapetest::PolylineShape(FuzzedShape(in));
                shape->SetAlignment(static_cast<SD_ALIGNMENT_WIDTH>(b % 5), static_cast<SD_ALIGNMENT_HEIGHT>(b / 5 % 3),
                    static_cast<std::int8_t>(in.byte()) * 10);
                shape->SetAlignmentFixAngle(b & 0x80, static_cast<short>(in.byte()));
                // The old shape must be deleted before the pointer to it is overwritten. Until the
                // next line has run, the composite points at freed memory, so nothing that uses
                // the shape may come between the two.
                delete composite->getItsSDE_IfcEmbroideryShape();
                composite->setItsSDE_IfcEmbroideryShape(shape);
                composite->SetAutoPosition(b & 0x40);
                composite->AlignToShape();
                break;
            }
            // stitches arriving in a leaf
            if (auto* leaf = dynamic_cast<LeafDesign*>(design)) {
                const int x = static_cast<std::int8_t>(in.byte()) * 10;
                const int y = static_cast<std::int8_t>(in.byte()) * 10;
                // The right and lower edges are the corner plus a and b, so the rectangle is never
                // inverted, though it may have no width or height.
                leaf->setStitches(Rect_T<int>(x, y, x + a, y + b), a);
            }
            break;
        default:
            if (composite) {
                // Only a remainder of 13 gets here. The list mixes a raw number, which may match
                // no child, with a real id, or with 0 when no design was picked.
                std::list<unsigned short> ids{static_cast<unsigned short>(a), design ? design->GetNodeId() : static_cast<unsigned short>(0)};
                composite->DeleteChildDesigns(ids);
            }
            break;
        }
    }
    return 0;
}
