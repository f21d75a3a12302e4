// Putting an embroidery iterator on a stitch by index, on a node, or where
// another iterator of the same root stands. Whole designs and colour blocks are
// skipped by their stitch counts; only the last step reaches the stitch level.
#include <algorithm>

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignElements/SDE_IfcStitchIterator.h"
#include "Seamio/DesignIteration/SDE_EmbroideryIterator.h"
#include "Seamio/DesignIteration/SDE_IfcColourBlockIterator.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Shapes/SDE_IfcIteratorRoot.h"

namespace {
const char* const kUnit = "SDE_EmbroideryIterator";

// The walk over one level's units (designs or colour blocks) that both go-to
// operations share: the units' iterator, the current unit's size and the
// count of stitches before it.
struct UnitLevel {
    virtual ~UnitLevel() = default;
    virtual bool hasUnit() = 0;
    virtual unsigned int size() = 0;
    virtual int before() = 0;
    virtual int isDone(SD_DIRECTION direction) = 0;
    virtual void next(SD_DIRECTION direction) = 0;
};

// Steps of the go-to scheme; answers the 1-based index of the first stitch of
// the unit that holds n (n within the bound), and whether the unit changed.
// restart runs when there is no current unit.
template <class Restart>
unsigned int PlaceOnUnit(UnitLevel& level, unsigned int n, bool& moved, Restart&& restart)
{
    unsigned int base = 1;
    moved = false;
    if (level.hasUnit()) {
        const unsigned int before = static_cast<unsigned int>(level.before());
        const unsigned int size = level.size();
        if (n - 1 < before) {
            while (!level.isDone(SD_DIRECTION_BACKWARD)) {
                base = static_cast<unsigned int>(level.before()) + 1;
                if (static_cast<int>(n - base) >= 0) break;
                level.next(SD_DIRECTION_BACKWARD);
            }
            moved = true;
            return base;
        }
        base = before + 1;
        if (n - 1 < before + size) return base;
    } else {
        restart();
    }
    while (!level.isDone(SD_DIRECTION_FORWARD)) {
        if (!level.hasUnit()) break;
        const unsigned int size = level.size();
        if (n - base < size) break;
        base += size;
        level.next(SD_DIRECTION_FORWARD);
    }
    moved = true;
    return base;
}
} // namespace

int SDE_EmbroideryIterator::GoToStitchInEmbroidery(unsigned int index)
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 741, "iterator NULL");
        return 0;
    }
    if (index == 0) return 0;
    // The sizes read on the way update the designs' cached properties: the
    // model stays locked for the whole move.
    QORGuard guard(modelMutex());
    if (itsSDE_IfcIteratorRoot) index = std::min(index, itsSDE_IfcIteratorRoot->GetNumberOfStitches());
    if (index == 0) return 0;

    struct Designs : UnitLevel {
        SDE_IfcDesignIterator* it;
        explicit Designs(SDE_IfcDesignIterator* i) : it(i) {}
        bool hasUnit() override { return it->GetCurrentDesign() != nullptr; }
        unsigned int size() override
        {
            SDE_Design* d = it->GetCurrentDesign();
            return d ? d->GetProperties().NumberOfStitches : 0;
        }
        int before() override { return it->GetStitchesBeforeCurrent(); }
        int isDone(SD_DIRECTION d) override { return it->IsDone(d); }
        void next(SD_DIRECTION d) override { it->Next(d); }
    } designs(itsSDE_IfcDesignIterator);

    const bool hadUnit = designs.hasUnit();
    bool moved = false;
    const unsigned int base = PlaceOnUnit(designs, index, moved, [&] { itsSDE_IfcDesignIterator->First(SD_DIRECTION_FORWARD); });
    if (moved || !hadUnit) FirstColourBlock(m_colourBlockDirection);
    const int reached = GoToStitchInDesign(index - base + 1);
    return static_cast<int>(base + static_cast<unsigned int>(reached) - 1);
}

int SDE_EmbroideryIterator::GoToStitchInDesign(unsigned int index)
{
    if (index == 0) return 0;
    QORGuard guard(modelMutex());
    if (ifcSDDesign* design = GetCurrentDesign()) index = std::min(index, design->GetProperties().NumberOfStitches);
    if (index == 0) return 0;

    struct Blocks : UnitLevel {
        SDE_EmbroideryIterator* self;
        explicit Blocks(SDE_EmbroideryIterator* s) : self(s) {}
        SDE_IfcColourBlockIterator* it() const { return self->itsSDE_IfcColourBlockIterator; }
        bool hasUnit() override { return it() && it()->GetCurrentColourBlock(); }
        unsigned int size() override
        {
            SDE_IfcColourBlock* b = it() ? it()->GetCurrentColourBlock() : nullptr;
            return b ? b->GetProperties().NumberOfStitches : 0;
        }
        int before() override { return it() ? it()->GetStitchesBeforeCurrent() : 0; }
        int isDone(SD_DIRECTION d) override { return it() ? it()->IsDone(d) : 1; }
        void next(SD_DIRECTION d) override
        {
            if (it()) it()->Next(d);
        }
    } blocks(this);

    bool moved = false;
    const unsigned int base = PlaceOnUnit(blocks, index, moved, [&] {
        FirstColourBlock(m_colourBlockDirection);
        if (itsSDE_IfcColourBlockIterator) itsSDE_IfcColourBlockIterator->First(SD_DIRECTION_FORWARD);
    });
    if (moved) deleteOldStitchIterator();
    const int reached = GoToStitchInColourBlock(index - base + 1);
    return static_cast<int>(base + static_cast<unsigned int>(reached) - 1);
}

int SDE_EmbroideryIterator::GoToStitchInColourBlock(unsigned int index)
{
    ifcSDColourBlock* block = GetCurrentColourBlock();
    if (index == 0) return 0;
    if (block) index = std::min(index, block->GetProperties().NumberOfStitches);
    validateStitchIterator();
    return itsSDE_IfcStitchIterator ? static_cast<int>(itsSDE_IfcStitchIterator->GoToStitch(index)) : 0;
}

int SDE_EmbroideryIterator::GoToNodeId(unsigned short nodeId)
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 419, "design iterator NULL");
        return 1;
    }
    if (!itsSDE_IfcIteratorRoot) return 1;
    if (nodeId == itsSDE_IfcIteratorRoot->GetBaseNodeId()) {
        FirstDesign(SD_DIRECTION_FORWARD);
        return 0;
    }
    bastingHandlingFirst();
    itsSDE_IfcDesignIterator->First(SD_DIRECTION_FORWARD);
    while (!IsDoneDesign(SD_DIRECTION_FORWARD)) {
        if (ifcSDDesign* design = GetCurrentDesign()) {
            deleteOldStitchIterator();
            deleteOldColourBlockIterator();
            if (design->GetNodeId() == nodeId) return 0;
            if (design->Contains(nodeId, SD_ITERATOR_MODE_SINGLE)) {
                FirstColourBlock(SD_DIRECTION_FORWARD);
                if (SDE_IfcColourBlockIterator* blocks = itsSDE_IfcColourBlockIterator) {
                    for (blocks->First(SD_DIRECTION_FORWARD); !blocks->IsDone(SD_DIRECTION_FORWARD); blocks->Next(SD_DIRECTION_FORWARD)) {
                        SDE_IfcColourBlock* block = blocks->GetCurrentColourBlock();
                        if (block && block->GetNodeId() == nodeId) return 0;
                    }
                }
            }
        }
        itsSDE_IfcDesignIterator->Next(SD_DIRECTION_FORWARD);
    }
    return 1;
}

unsigned char SDE_EmbroideryIterator::GoToStitch(ifcSDEmbroideryIterator const* other)
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 502, "design iterator NULL");
        return 1;
    }
    if (!itsSDE_IfcIteratorRoot) {
        LogError(kUnit, 503, "iterator root NULL");
        return 1;
    }
    auto const* source = dynamic_cast<SDE_EmbroideryIterator const*>(other);
    if (!source) return 1;
    if (source->itsSDE_IfcIteratorRoot != itsSDE_IfcIteratorRoot) {
        LogError(kUnit, 504, "iterator root not same");
        return 1;
    }
    m_colourBlockDirection = source->m_colourBlockDirection;
    m_stitchDirection = source->m_stitchDirection;
    m_jumpStitch.setM_x(source->m_jumpStitch.GetX());
    m_jumpStitch.setM_y(source->m_jumpStitch.GetY());
    m_jumpStitch.setM_command(source->m_jumpStitch.GetCommand());
    m_userSpace = source->m_userSpace;
    if (!source->itsSDE_IfcDesignIterator) return 1;
    if (unsigned char status = itsSDE_IfcDesignIterator->GoTo(source->itsSDE_IfcDesignIterator)) return status;
    deleteOldColourBlockIterator();
    if (source->itsSDE_IfcColourBlockIterator) itsSDE_IfcColourBlockIterator = source->itsSDE_IfcColourBlockIterator->Clone();
    deleteOldStitchIterator();
    if (source->itsSDE_IfcStitchIterator) itsSDE_IfcStitchIterator = source->itsSDE_IfcStitchIterator->Clone();
    return 0;
}
