/*
 * Walks an embroidery on three levels, designs, then colour blocks, then stitches, using one
 * iterator for each level. The iterator of a lower level is made from the current item above it,
 * so a move on an upper level deletes the iterators below. They are made again when something next
 * asks for them, starting in the direction last remembered. Moving to another design or block can
 * also leave a jump stitch, which waits until GetJumpStitch collects it. User space and the other
 * settings are stored here as well, because the lower iterators are replaced so often.
 */
#include "Seamio/DesignIteration/SDE_EmbroideryIterator.h"

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignElements/SDE_IfcStitchIterator.h"
#include "Seamio/DesignElements/SDE_IfcThreadPortionCalculatorFactory.h"
#include "Seamio/DesignElements/SDE_StitchIteratorColourBlock.h"
#include "Seamio/DesignIteration/SDE_IfcColourBlockIterator.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Shapes/SDE_IfcIteratorRoot.h"

namespace {
const char* const kUnit = "SDE_EmbroideryIterator";
const char* const kIteratorNull = "iterator NULL";
const char* const kStitchIndexOff = "auto stitch index is turned OFF";
constexpr SD_COMMAND kJumpCommand = 128;
} // namespace

SDE_EmbroideryIterator::SDE_EmbroideryIterator(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> mutex, SD_ITERATOR_MODE mode)
    : m_mode(mode), m_mutex(mutex), itsSDE_IfcIteratorRoot(root)
{
    if (itsSDE_IfcIteratorRoot) {
        itsSDE_IfcChildDesignIterator = itsSDE_IfcIteratorRoot->CreateChildDesignIterator(mode);
        itsSDE_IfcBastingDesignIterator = itsSDE_IfcIteratorRoot->CreateBastingDesignIterator(mode);
        // This pointer only selects one of the owned design iterators and owns nothing itself.
        // With a null root it stays null, and the design methods log that and return an empty
        // result.
        itsSDE_IfcDesignIterator = itsSDE_IfcChildDesignIterator;
    }
    // Command 0 stands for no jump waiting.
    m_jumpStitch.setM_command(0);
    if (SDE_IfcThreadPortionCalculatorFactory* factory = SDE_IfcThreadPortionCalculatorFactory::Instance()) {
        itsThreadPortionCalculatorEmb = factory->Create();
        if (itsThreadPortionCalculatorEmb) itsThreadPortionCalculatorEmb->Init();
    }
}

SDE_EmbroideryIterator::~SDE_EmbroideryIterator()
{
    QORGuard guard(modelMutex());
    // The root must stop notifying this object before its parts go. NotifyDelete clears the
    // pointer when the root goes first, so a deleted root is not called here.
    if (itsSDE_IfcIteratorRoot) itsSDE_IfcIteratorRoot->Detach(this);
    itsSDE_IfcIteratorRoot = nullptr;
    // Cleared without delete, since it refers to an object that is owned, and deleted, through
    // another member.
    itsSDE_IfcDesignIterator = nullptr;
    delete itsSDE_IfcChildDesignIterator;
    itsSDE_IfcChildDesignIterator = nullptr;
    delete itsSDE_IfcBastingDesignIterator;
    itsSDE_IfcBastingDesignIterator = nullptr;
    deleteOldColourBlockIterator();
    deleteOldStitchIterator();
    itsThreadPortionCalculatorEmb = nullptr;
}

// Lower levels.

void SDE_EmbroideryIterator::deleteOldColourBlockIterator()
{
    delete itsSDE_IfcColourBlockIterator;
    itsSDE_IfcColourBlockIterator = nullptr;
}

void SDE_EmbroideryIterator::deleteOldStitchIterator()
{
    delete itsSDE_IfcStitchIterator;
    itsSDE_IfcStitchIterator = nullptr;
}

void SDE_EmbroideryIterator::createNewColourBlockIterator()
{
    // NextColourBlock can get here while it already holds this guard, so the lock may be taken
    // twice on one thread.
    QORGuard guard(modelMutex());
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 1298, kIteratorNull);
        return;
    }
    if (!itsSDE_IfcIteratorRoot) return;
    SDE_Design* design = itsSDE_IfcDesignIterator->GetCurrentDesign();
    if (!design) return;
    // The old iterator is dropped only once a current design is known; the early returns above
    // leave it in place.
    deleteOldColourBlockIterator();
    SDE_IfcColourBlockIterator* iterator = design->CreateColourBlockIterator();
    // A new iterator knows nothing of settings made earlier, so they are passed on before anyone
    // uses it. A design may also give no iterator, and the member is then null.
    if (iterator) {
        iterator->SetUserSpace(m_userSpace);
        iterator->SetAutoStitchIndex(m_autoStitchIndex);
    }
    itsSDE_IfcColourBlockIterator = iterator;
}

// Same scheme as for colour blocks, one level down: the current block makes the iterator, and the
// stored settings are applied to it. On an early return the member is left as it was.
void SDE_EmbroideryIterator::createNewStitchIterator()
{
    QORGuard guard(modelMutex());
    if (!itsSDE_IfcColourBlockIterator) {
        LogError(kUnit, 1335, kIteratorNull);
        return;
    }
    if (!itsSDE_IfcIteratorRoot) return;
    SDE_IfcColourBlock* block = itsSDE_IfcColourBlockIterator->GetCurrentColourBlock();
    if (!block) return;
    deleteOldStitchIterator();
    SDE_IfcStitchIterator* iterator = block->CreateStitchIterator();
    if (iterator) {
        iterator->SetUserSpace(m_userSpace);
        iterator->SetThreadPortionCalculation(m_threadPortionCalculation);
        iterator->SetAutoRefresh(m_autoRefresh);
    }
    itsSDE_IfcStitchIterator = iterator;
}

// Makes the block iterator on demand. It starts in the direction remembered from FirstDesign or
// FirstColourBlock, not that of the last NextDesign: after FirstDesign backward, the blocks of
// each following design also start from their last one. The pointer can still be null afterwards,
// so users test it again.
void SDE_EmbroideryIterator::validateColourBlockIterator()
{
    if (!itsSDE_IfcColourBlockIterator) FirstColourBlock(m_colourBlockDirection);
}

void SDE_EmbroideryIterator::validateStitchIterator()
{
    // The block level has to come first: the stitch iterator is made from the current block, and
    // FirstColourBlock would delete a stitch iterator made before it.
    validateColourBlockIterator();
    if (!itsSDE_IfcStitchIterator) FirstStitch(m_stitchDirection);
}

SDE_IfcColourBlock* SDE_EmbroideryIterator::GetCurrentSDE_IfcColourBlock()
{
    validateColourBlockIterator();
    return itsSDE_IfcColourBlockIterator ? itsSDE_IfcColourBlockIterator->GetCurrentColourBlock() : nullptr;
}

// Design level.

int SDE_EmbroideryIterator::bastingHandlingNext(SD_DIRECTION direction)
{
    itsSDE_IfcDesignIterator->Next(direction);
    // The result comes from the done test after the step; what the iterator's own Next returns is
    // not used. The caller must have made sure that there is an iterator.
    return !IsDoneDesign(direction);
}

int SDE_EmbroideryIterator::bastingHandlingIsDone(SD_DIRECTION direction)
{
    if (!itsSDE_IfcChildDesignIterator) {
        LogError(kUnit, 1215, kIteratorNull);
        // Reporting done without an iterator lets a loop over the designs end.
        return 1;
    }
    return itsSDE_IfcChildDesignIterator->IsDone(direction);
}

void SDE_EmbroideryIterator::FirstDesign(SD_DIRECTION direction)
{
    bastingHandlingFirst();
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 126, kIteratorNull);
        return;
    }
    // Remembered for the block and stitch iterators, which are made only when first needed.
    m_colourBlockDirection = direction;
    m_stitchDirection = direction;
    itsSDE_IfcDesignIterator->First(direction);
    // Both belong to the design just left; with the pointers null, the next read builds them for
    // the new one.
    deleteOldColourBlockIterator();
    deleteOldStitchIterator();
    // A jump still waiting from an earlier walk must not show up at the start of this one.
    m_jumpStitch.setM_command(0);
}

int SDE_EmbroideryIterator::IsDoneDesign(SD_DIRECTION direction) { return bastingHandlingIsDone(direction); }

// Steps to the next design and, if automatic jumps are on, prepares the stitch that bridges the
// gap. From a design ending at (100, 40) to one starting at (130, 20) the jump is (30, -20). When
// the step runs out of designs no new jump is set, but the lower iterators are dropped all the
// same.
int SDE_EmbroideryIterator::NextDesign(SD_DIRECTION direction)
{
    QORGuard guard(modelMutex());
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 986, kIteratorNull);
        return 0;
    }
    Coordinate_T<int> end;
    // Has to be read before the step: the same call afterwards describes the new design.
    if (m_autoJumpStitch) end = EndPositionOf(itsSDE_IfcDesignIterator->GetDesignIfc()->GetProperties());
    const int moved = bastingHandlingNext(direction);
    bool jumped = false;
    if (m_autoJumpStitch && moved) {
        const Coordinate_T<int> start = StartPositionOf(itsSDE_IfcDesignIterator->GetDesignIfc()->GetProperties());
        // The subtraction is done unsigned so that extreme coordinates wrap round; signed overflow
        // would be undefined.
        setJump(Coordinate_T<int>(static_cast<int>(static_cast<unsigned int>(start.x) - static_cast<unsigned int>(end.x)),
                                  static_cast<int>(static_cast<unsigned int>(start.y) - static_cast<unsigned int>(end.y))));
        jumped = true;
    }
    deleteOldColourBlockIterator();
    deleteOldStitchIterator();
    // Uses the jump vector, so it can only follow setJump.
    if (jumped && isTPCEnabled()) calculateJumpStitchInfo();
    return moved ? 1 : 0;
}

ifcSDDesign* SDE_EmbroideryIterator::GetCurrentDesign()
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 192, kIteratorNull);
        return nullptr;
    }
    // With the iterators of this folder this is a facade held inside the iterator. The caller must
    // not delete it, and after NextDesign the same pointer shows the new design.
    return itsSDE_IfcDesignIterator->GetDesignIfc();
}

unsigned short SDE_EmbroideryIterator::GetCurrentDesignIndex()
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 209, kIteratorNull);
        return 0;
    }
    return itsSDE_IfcDesignIterator->GetCurrentDesignIndex();
}

// Colour-block level.

void SDE_EmbroideryIterator::FirstColourBlock(SD_DIRECTION direction)
{
    // Both lower levels go, even if no new block iterator can be made; the remembered directions
    // change only when one was made.
    deleteOldColourBlockIterator();
    deleteOldStitchIterator();
    createNewColourBlockIterator();
    if (!itsSDE_IfcColourBlockIterator) return;
    m_colourBlockDirection = direction;
    m_stitchDirection = direction;
    itsSDE_IfcColourBlockIterator->First(direction);
}

int SDE_EmbroideryIterator::IsDoneColourBlock(SD_DIRECTION direction)
{
    validateColourBlockIterator();
    // Asking may itself create the iterator. If none can be made the answer is done, which ends a
    // loop over the blocks.
    return itsSDE_IfcColourBlockIterator ? itsSDE_IfcColourBlockIterator->IsDone(direction) : 1;
}

int SDE_EmbroideryIterator::NextColourBlock(SD_DIRECTION direction)
{
    QORGuard guard(modelMutex());
    // Called only for its side effect of making the block iterator if there is none. The step
    // below therefore leaves the first block, and does not merely arrive at it.
    GetCurrentColourBlock();
    if (!itsSDE_IfcColourBlockIterator) {
        // With no blocks to walk, the waiting jump is wiped completely, both command and vector.
        m_jumpStitch.setM_command(0);
        m_jumpStitch.setM_x(VFIXED());
        m_jumpStitch.setM_y(VFIXED());
        return 0;
    }
    // One facade serves both ends of the jump: it shows the old block before Next and the new one
    // after it, so the end position has to be taken first.
    ifcSDColourBlockCreate* facade = itsSDE_IfcColourBlockIterator->GetColourBlockIfc();
    Coordinate_T<int> end;
    if (m_autoJumpStitch) end = EndPositionOf(facade->GetProperties());
    const bool moved = itsSDE_IfcColourBlockIterator->Next(direction) != 0;
    bool jumped = false;
    if (m_autoJumpStitch && moved) {
        const Coordinate_T<int> start = StartPositionOf(facade->GetProperties());
        Coordinate_T<int> vector(static_cast<int>(static_cast<unsigned int>(start.x) - static_cast<unsigned int>(end.x)),
                                 static_cast<int>(static_cast<unsigned int>(start.y) - static_cast<unsigned int>(end.y)));
        // The vector is brought into user space before it is stored, so GetJumpStitch returns it
        // already transformed.
        m_userSpace.TransformVector(vector);
        setJump(vector);
        jumped = true;
    }
    // The next stitch access starts afresh in the block that is now current.
    deleteOldStitchIterator();
    if (jumped && isTPCEnabled()) calculateJumpStitchInfo();
    return moved ? 1 : 0;
}

ifcSDColourBlock* SDE_EmbroideryIterator::GetCurrentColourBlock()
{
    validateColourBlockIterator();
    return itsSDE_IfcColourBlockIterator ? itsSDE_IfcColourBlockIterator->GetColourBlockIfc() : nullptr;
}

unsigned short SDE_EmbroideryIterator::GetCurrentColourBlockInDesignIndex()
{
    validateColourBlockIterator();
    return itsSDE_IfcColourBlockIterator ? itsSDE_IfcColourBlockIterator->GetCurrentColourBlockInDesignIndex() : 0;
}

int SDE_EmbroideryIterator::IsCurrentColourBlockPartOfPattern()
{
    SDE_IfcColourBlock* block = GetCurrentSDE_IfcColourBlock();
    // With no current block the answer is 0, the same as for a block that is not part of a
    // pattern.
    return block && block->IsPatternColourBlock() ? 1 : 0;
}

// Stitch level.

void SDE_EmbroideryIterator::FirstStitch(SD_DIRECTION direction)
{
    deleteOldStitchIterator();
    createNewStitchIterator();
    // Without a stitch iterator the remembered direction stays as it was, for the next attempt.
    if (!itsSDE_IfcStitchIterator) return;
    m_stitchDirection = direction;
    itsSDE_IfcStitchIterator->First(direction);
}

int SDE_EmbroideryIterator::NextStitch(SD_DIRECTION direction)
{
    // If the iterator is only made here, it stands on the first stitch, and the step below then
    // moves to the second.
    validateStitchIterator();
    return itsSDE_IfcStitchIterator && itsSDE_IfcStitchIterator->NextStitch(direction) ? 1 : 0;
}

int SDE_EmbroideryIterator::IsDoneStitch(SD_DIRECTION direction)
{
    validateStitchIterator();
    return itsSDE_IfcStitchIterator ? (itsSDE_IfcStitchIterator->IsDone(direction) ? 1 : 0) : 1;
}

// When no stitch iterator can be made, the caller's stitch is left unchanged; this holds for the
// other two overloads too, and for the info. A caller that needs to tell the cases apart should
// ask IsDoneStitch first.
void SDE_EmbroideryIterator::GetCurrentStitch(ifcSDStitchXy& stitch)
{
    validateStitchIterator();
    if (itsSDE_IfcStitchIterator) itsSDE_IfcStitchIterator->GetCurrentStitch(stitch);
}

void SDE_EmbroideryIterator::GetCurrentStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info)
{
    validateStitchIterator();
    if (itsSDE_IfcStitchIterator) itsSDE_IfcStitchIterator->GetCurrentStitch(stitch, info);
}

void SDE_EmbroideryIterator::GetCurrentStitch(SD_STITCH_UM& stitch)
{
    validateStitchIterator();
    if (itsSDE_IfcStitchIterator) itsSDE_IfcStitchIterator->GetCurrentStitch(stitch);
}

// Stitch indexes.

unsigned int SDE_EmbroideryIterator::GetCurrentStitchInColourBlockIndex()
{
    // The indexes are only served while counting is on; otherwise the call is logged and 0
    // returned, which alone does not tell the caller that anything went wrong.
    if (!m_autoStitchIndex) {
        LogError(kUnit, 277, kStitchIndexOff);
        return 0;
    }
    validateStitchIterator();
    return itsSDE_IfcStitchIterator ? itsSDE_IfcStitchIterator->GetCurrentStitchIndex() : 0;
}

// Adds the stitches of the blocks already passed to the index within the block: with 120 stitches
// before the block and index 5 inside it, the result is 125.
unsigned int SDE_EmbroideryIterator::GetCurrentStitchInDesignIndex()
{
    if (!m_autoStitchIndex) {
        LogError(kUnit, 300, kStitchIndexOff);
        return 0;
    }
    validateColourBlockIterator();
    const unsigned int before = itsSDE_IfcColourBlockIterator
        ? static_cast<unsigned int>(itsSDE_IfcColourBlockIterator->GetStitchesBeforeCurrent()) : 0u;
    return before + GetCurrentStitchInColourBlockIndex();
}

unsigned int SDE_EmbroideryIterator::GetCurrentStitchInEmbroideryIndex()
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kUnit, 323, kIteratorNull);
        return 0;
    }
    if (!m_autoStitchIndex) {
        LogError(kUnit, 324, kStitchIndexOff);
        return 0;
    }
    // One more level of the same sum: with 300 stitches in the designs before and index 125 in
    // this design, the result is 425.
    return static_cast<unsigned int>(itsSDE_IfcDesignIterator->GetStitchesBeforeCurrent()) + GetCurrentStitchInDesignIndex();
}

// Positions.

Coordinate_T<int> SDE_EmbroideryIterator::GetCurrentStitchPosition(int inUserSpace)
{
    return getCurrentStitchPositionInColourBlock(inUserSpace);
}

Coordinate_T<int> SDE_EmbroideryIterator::getCurrentStitchPositionInColourBlock(int inUserSpace)
{
    validateStitchIterator();
    return itsSDE_IfcStitchIterator ? itsSDE_IfcStitchIterator->GetCurrentStitchPosition(inUserSpace) : Coordinate_T<int>();
}

// Shifts the position within the block by the block's offset: (10, 5) with offset (200, -30) gives
// (210, -25). Without a current block the position is returned unshifted. The sum is unsigned so
// that it wraps and does not overflow.
Coordinate_T<int> SDE_EmbroideryIterator::getCurrentStitchPositionInDesign(int inUserSpace)
{
    Coordinate_T<int> position = getCurrentStitchPositionInColourBlock(inUserSpace);
    validateStitchIterator();
    if (ifcSDColourBlock* block = GetCurrentColourBlock()) {
        const Coordinate_T<int> offset = block->GetOffset();
        position.set(static_cast<int>(static_cast<unsigned int>(position.x) + static_cast<unsigned int>(offset.x)),
                     static_cast<int>(static_cast<unsigned int>(position.y) + static_cast<unsigned int>(offset.y)));
    }
    return position;
}

// Jump stitches.

void SDE_EmbroideryIterator::setJump(Coordinate_T<int> const& vector)
{
    // A command other than 0 is what marks the jump as waiting.
    m_jumpStitch.setM_command(kJumpCommand);
    m_jumpStitch.setM_x(VFIXED(vector.x));
    m_jumpStitch.setM_y(VFIXED(vector.y));
}

// Reading uses the jump up: only the command is cleared, so a second call gives command 0 with the
// same x and y.
void SDE_EmbroideryIterator::GetJumpStitch(ifcSDStitchXy& stitch)
{
    stitch = m_jumpStitch;
    m_jumpStitch.setM_command(0);
}

void SDE_EmbroideryIterator::GetJumpStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info)
{
    stitch = m_jumpStitch;
    // The info is refilled only when a jump is set while isTPCEnabled holds; otherwise this hands
    // out the values of an earlier calculation.
    info = m_jumpStitchInfo;
    m_jumpStitch.setM_command(0);
}

void SDE_EmbroideryIterator::GetJumpStitch(SD_STITCH_UM& stitch)
{
    stitch.x = m_jumpStitch.GetX();
    stitch.y = m_jumpStitch.GetY();
    // The command must be copied before it is cleared below, or the caller would never see the
    // jump.
    stitch.command = m_jumpStitch.GetCommand();
    m_jumpStitch.setM_command(0);
}

// Fills the jump's info from the thread portion calculator. The calculator is used without a null
// test, so callers ask isTPCEnabled first, and setJump must have stored the vector.
void SDE_EmbroideryIterator::calculateJumpStitchInfo()
{
    ThreadPortionCalculatorEmb* calculator = itsThreadPortionCalculatorEmb;
    // Calculator and input are both kept between jumps, so they are emptied to keep stitches of
    // the previous jump out of this result.
    calculator->Reset();
    itsThreadPortionCalculatorInputParams.Reset();
    itsThreadPortionCalculatorInputParams.AddStitch(static_cast<int>(m_jumpStitch.GetX()), static_cast<int>(m_jumpStitch.GetY()));
    itsThreadPortionCalculatorInputParams.AddStitch(0, 0);
    itsThreadPortionCalculatorInputParams.AddStitch(0, 0);
    calculator->Calculate(itsThreadPortionCalculatorInputParams, itsThreadPortionCalculatorOutputParamsEmb);
    ThreadPortionCalculatorOutputParamsEmb const& out = itsThreadPortionCalculatorOutputParamsEmb;
    m_jumpStitchInfo.thread_portion = out.stitch_length_comp;
    m_jumpStitchInfo.stitch_length = out.stitch_length;
    m_jumpStitchInfo.thread_length = out.stitch_length_comp;
    m_jumpStitchInfo.stitch_dir = out.stitch_dir;
    m_jumpStitchInfo.satin_dir = out.satin_dir;
    m_jumpStitchInfo.stitch_type = out.stitch_type;
    m_jumpStitchInfo.fill_space = out.fill_space ? 1 : 0;
}

// Settings.

void SDE_EmbroideryIterator::SetAutoRefresh(int on)
{
    // Stored for stitch iterators made later and passed to the one in use, so the setting takes
    // effect at once and also survives a change of block.
    m_autoRefresh = on;
    if (itsSDE_IfcStitchIterator) itsSDE_IfcStitchIterator->SetAutoRefresh(on);
}

void SDE_EmbroideryIterator::SetAutoStitchIndex(int on)
{
    // Block iterators made later take the value from here. The three index methods test it too,
    // before they use any count.
    m_autoStitchIndex = on;
    if (itsSDE_IfcDesignIterator) itsSDE_IfcDesignIterator->SetAutoStitchIndex(on);
    if (itsSDE_IfcColourBlockIterator) itsSDE_IfcColourBlockIterator->SetAutoStitchIndex(on);
}

void SDE_EmbroideryIterator::SetUserSpace(AffineTransform const& userSpace)
{
    // The stored copy does more than set up later iterators: NextColourBlock also transforms its
    // jump vector with it.
    m_userSpace = userSpace;
    if (itsSDE_IfcDesignIterator) itsSDE_IfcDesignIterator->SetUserSpace(userSpace);
    if (itsSDE_IfcColourBlockIterator) itsSDE_IfcColourBlockIterator->SetUserSpace(userSpace);
    if (itsSDE_IfcStitchIterator) itsSDE_IfcStitchIterator->SetUserSpace(userSpace);
}

// Notifications.

void SDE_EmbroideryIterator::NotifyDelete()
{
    // The root is going away. With a null pointer the destructor skips Detach, and no new block or
    // stitch iterators are made.
    itsSDE_IfcIteratorRoot = nullptr;
    // The design iterator holds its own pointer to the root and would otherwise go on using it.
    if (itsSDE_IfcDesignIterator) itsSDE_IfcDesignIterator->SetIteratorRoot(nullptr);
}

void SDE_EmbroideryIterator::NotifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId)
{
    // Either bit of the mask is enough to go on; changes with neither are ignored, as are all of
    // them while automatic reset is off.
    if (!m_autoReset || !(flags & 0x1800u) || !itsSDE_IfcIteratorRoot) return;
    // Only a change of the root's own node restarts the walk, not one of a design below it. The
    // restart always runs forward, and it drops the lower iterators and any waiting jump.
    if (itsSDE_IfcIteratorRoot->GetBaseNodeId() == nodeId) FirstDesign(SD_DIRECTION_FORWARD);
}
