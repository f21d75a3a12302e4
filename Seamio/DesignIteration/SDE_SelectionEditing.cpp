// The edit selection's operations on the tree: grouping, ungrouping,
// concatenation, duplication, deletion, layer moves, resizing, and the thread
// length of selected colour blocks.
#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignIteration/SDE_Selection.h"
#include "Seamio/DesignIteration/SDE_SelectionDesignFacade.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXy.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDThreadColour.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDC_Thread.h"
#include "Seamio/Services/TraceFile.h"
#include "Seamio/Shapes/SDE_IfcResize.h"

namespace {
const char* const kUnit = "SDE_Selection";

// The command of a jump stitch in front of a colour block.
constexpr SD_COMMAND kJumpCommand = static_cast<SD_COMMAND>(128);

// One trace line through the trace writer, its buffer shared under its lock.
void traceLine(std::string const& line, int* tag)
{
    TraceFileImpl* trace = gTraceFile;
    if (!trace) return;
    trace->Lock();
    // A longer line is cut to fit, with one byte kept for the terminator.
    const std::size_t n = std::min(line.size(), sizeof(gBuf) - 1);
    line.copy(gBuf, n);
    gBuf[n] = '\0';
    trace->WriteUnlocked(gBuf, tag);
    trace->Unlock();
}

// Written as "%.2f" would in the C locale, whatever the process's locale.
std::string fixed2(float value)
{
    char buffer[64];
    // The result needs no error check: the largest float takes 39 digits, and with a sign, the
    // point and two decimals that makes 43 characters, well within 64.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

// The offset a repetition moves by when the moved frame stays inside the
// window, all in 64 bits; the shift itself stays a 32-bit move.
bool insideAfter(Rect_T<int> const& frame, long long ax, long long ay, Coordinate_T<int> const& offset,
    Rect_T<int> const& window)
{
    const long long sx = ax + offset.x;
    const long long sy = ay + offset.y;
    // Translate takes ints, so a shift that leaves the int range counts as outside.
    if (sx < INT_MIN || sx > INT_MAX || sy < INT_MIN || sy > INT_MAX) return false;
    // The comparisons are strict, so a frame that touches the window's edge is outside: x2 = 100
    // moved by 50 against window.x2 = 150 fails, since 150 < 150 is false.
    return frame.x2 + sx < window.x2 && frame.y2 + sy < window.y2 && frame.x1 + sx > window.x1 &&
           frame.y1 + sy > window.y1;
}
} // namespace

// Looks at the parent's own list only and does not descend into nested composites. The parent
// pointer is used untested, so callers check it first.
bool SDE_Selection::isDirectChild(unsigned short nodeId) const
{
    for (auto it = itsSDE_CompositeDesign->getItsChildDesign(); it != itsSDE_CompositeDesign->getItsChildDesignEnd(); ++it)
        if ((*it)->GetNodeId() == nodeId) return true;
    return false;
}

// Settles the ownership of designs that nobody holds: each one ends up in the parent or, when the
// parent refuses it, is deleted. The parent must exist.
void SDE_Selection::giveBack(std::vector<ifcSDDesign*> const& designs)
{
    for (ifcSDDesign* design : designs)
        if (!itsSDE_CompositeDesign->AddChildDesign(design)) delete design;
}

// Checks everything that can be checked first, then records the order, then moves the designs one
// by one. Returns 0 with the new group as the whole selection, or 1. A failure before the first
// detach leaves the parent's children as they were; a later one goes through the hand-back at the
// end.
unsigned char SDE_Selection::Group()
{
    ifcSDCompositeDesignFactory* factory = ifcSDCompositeDesignFactory::Instance();
    if (!factory) {
        LogError(kUnit, __LINE__, "Group(): composite factory not obtained, type not supported");
        return 1;
    }
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, "Group(): parent design is deleted");
        return 1;
    }
    if (m_selectedNodes.empty()) {
        LogError(kUnit, __LINE__, "Group(): selection can not be empty");
        return 1;
    }
    // Only the parent's own children can move into the group: a design further
    // down (deep mode) or a basting design stays where it is, so none moves.
    for (unsigned short id : m_selectedNodes)
        if (!isDirectChild(id)) {
            LogError(kUnit, __LINE__, "Group(): design is not a child of the parent");
            return 1;
        }
    ifcSDDesignCreate* created = factory->Create();
    if (!created) {
        LogError(kUnit, __LINE__, "Group(): group composite not created");
        return 1;
    }
    // Owns the group until the parent has accepted it, so every return before that destroys it.
    std::unique_ptr<ifcSDDesign> group(created);
    ifcSDCompositeDesign* composite = group->GetCompositeDesignIfc();
    if (!composite) {
        LogError(kUnit, __LINE__, "Group(): group is not a composite");
        return 1;
    }
    std::unique_ptr<ifcSDEmbroideryIterator> walk(itsSDE_CompositeDesign->CreateEmbroideryIterator(m_mode));
    if (!walk) {
        LogError(kUnit, __LINE__, "Group(): embroidery iterator not created");
        return 1;
    }
    // The order first, in the parent's stitch order, before anything moves: a
    // walk that detached as it went would depend on the parent's notices
    // resetting it, which a silencer held outside defers.
    std::vector<unsigned short> order;
    for (walk->FirstDesign(SD_DIRECTION_FORWARD); !walk->IsDoneDesign(SD_DIRECTION_FORWARD);
         walk->NextDesign(SD_DIRECTION_FORWARD)) {
        ifcSDDesign* current = walk->GetCurrentDesign();
        if (!current) {
            LogError(kUnit, __LINE__, "Group(): design in the parent is missing");
            return 1;
        }
        const unsigned short id = current->GetNodeId();
        // The order comes from the parent, not from the selection: with 9 and 4 selected and a
        // walk over 4, 6, 9, the result is 4, 9. Each id is kept once, because a second detach of
        // the same id would fail the whole move.
        if (Contains(id) && std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    }
    walk.reset();
    // one notice from the parent for the whole move
    std::optional<SDE_DesignNotificationSilencer> silencer(std::in_place, itsSDE_CompositeDesign);
    std::vector<ifcSDDesign*> moved;
    // A difference means that the walk did not meet every entry of the selection, for example
    // three selected and two found. The loop below then moves nothing.
    bool failed = order.size() != m_selectedNodes.size();
    for (std::size_t i = 0; i < order.size() && !failed; ++i) {
        ifcSDDesign* design = itsSDE_CompositeDesign->DetachChildDesign(order[i]);
        if (!design) {
            failed = true;
        } else if (!composite->AddChildDesign(design)) {
            // A refused design has already left the parent and is in no composite, so it is
            // recorded too; otherwise the hand-back below would miss it.
            moved.push_back(design);
            failed = true;
        } else {
            moved.push_back(design);
        }
    }
    if (!failed) {
        // Read now, because the pointer is given up by release() before the id is needed for the
        // selection.
        const unsigned short groupId = group->GetNodeId();
        // The parent gets the plain pointer and release() follows only on success, so a refused
        // group still has exactly one owner.
        if (itsSDE_CompositeDesign->AddChildDesign(group.get())) {
            group.release();
            // Ends the silencing before the selection is set, so that a notice let out here cannot
            // disturb the new selection afterwards.
            silencer.reset();
            DeselectAll();
            SelectNodeId(groupId);
            return 0;
        }
    }
    // nothing is left stranded in a group that the tree does not hold
    LogError(kUnit, __LINE__, "Group(): designs could not be moved into the group");
    std::vector<ifcSDDesign*> back;
    for (ifcSDDesign* design : moved) {
        const unsigned short id = design->GetNodeId();
        // one the group took must leave it first; one it refused is still ours
        if (composite->Contains(id) && !composite->DetachChildDesign(id)) continue;
        back.push_back(design);
    }
    silencer.reset();
    giveBack(back);
    return 1;
}

// Detaches the one selected composite and has the parent take over its contents. Returns 0 when
// the parent accepts them; otherwise it tries to restore the group and its selection, and returns
// 1 even if that works.
unsigned char SDE_Selection::Ungroup()
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, "Ungroup(): parent design is deleted");
        return 1;
    }
    if (m_selectedNodes.size() != 1) {
        LogError(kUnit, __LINE__, "Ungroup(): selection can only contain 1 nodeID");
        return 1;
    }
    // Positions count from 1, so this is the only entry.
    SDE_Design* group = GetDesignAt(1);
    if (!group) {
        LogError(kUnit, __LINE__, "Ungroup(): not able to obtain group composite");
        return 1;
    }
    ifcSDCompositeDesign* composite = group->GetCompositeDesignIfc();
    if (!composite) {
        LogError(kUnit, __LINE__, "Ungroup(): group is not a composite");
        return 1;
    }
    // Kept for the way back, where the group is selected again by its id.
    const unsigned short groupId = group->GetNodeId();
    ifcSDDesign* detached = itsSDE_CompositeDesign->DetachChildDesign(groupId);
    if (!detached) {
        LogError(kUnit, __LINE__, "Ungroup(): group is not a child of the parent");
        return 1;
    }
    // The group's id is no longer in the parent, so it must not remain in the selection that
    // Concatenate is given.
    DeselectAll();
    if (itsSDE_CompositeDesign->Concatenate(composite, this)) return 0;
    // a refused concatenation leaves the group whole and the caller's: it goes back
    LogError(kUnit, __LINE__, "Ungroup(): concatenation refused");
    // Drops whatever the refused call may have selected.
    DeselectAll();
    if (!itsSDE_CompositeDesign->AddChildDesign(detached)) {
        // Neither the parent nor anyone else holds the group at this point.
        delete detached;
        return 1;
    }
    SelectNodeId(groupId);
    return 1;
}

// Adds the other selection's designs to this one. Unlike the operations that return a status byte,
// it returns 1 for success and 0 for failure. An empty other selection succeeds and changes
// nothing.
int SDE_Selection::Concatenate(ifcSDEditSelection* other)
{
    if (other == static_cast<ifcSDEditSelection*>(this)) {
        LogError(kUnit, __LINE__, "Concatenate(): selections are same");
        return 0;
    }
    if (!other) {
        LogError(kUnit, __LINE__, "Concatenate(): selection == NULL");
        return 0;
    }
    if (m_mode != SD_ITERATOR_MODE_FLAT) {
        LogError(kUnit, __LINE__, "Concatenate(): this - mode must be FLAT");
        return 0;
    }
    if (other->GetMode() != SD_ITERATOR_MODE_FLAT) {
        LogError(kUnit, __LINE__, "Concatenate(): other - mode must be FLAT");
        return 0;
    }
    std::unique_ptr<ifcSDEmbroideryIterator> walk(other->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    if (!walk) {
        LogError(kUnit, __LINE__, "Concatenate(): iterator == NULL");
        return 0;
    }
    // A full pass of checks comes before the first change, so a refusal leaves this selection as
    // it was: if the other holds 5 and 8 and only 8 is not selectable, 5 is not added either.
    for (walk->FirstDesign(SD_DIRECTION_FORWARD); !walk->IsDoneDesign(SD_DIRECTION_FORWARD); walk->NextDesign(SD_DIRECTION_FORWARD))
        if (ifcSDDesign* design = walk->GetCurrentDesign(); design && !IsSelectable(design->GetNodeId())) return 0;
    for (walk->FirstDesign(SD_DIRECTION_FORWARD); !walk->IsDoneDesign(SD_DIRECTION_FORWARD); walk->NextDesign(SD_DIRECTION_FORWARD))
        if (ifcSDDesign* design = walk->GetCurrentDesign()) SelectNodeId(design->GetNodeId());
    return 1;
}

// Clones each selected design within the parent and returns a new selection, owned by the caller,
// that holds the clones' ids. A clone id of 0 means that no copy was made; that design is left out
// without a report, so the new selection can be smaller than this one.
ifcSDEditSelection* SDE_Selection::Duplicate()
{
    auto* copy = new SDE_Selection(m_sharedMutex, itsSDE_CompositeDesign, m_mode);
    // it follows the parent like this one, and learns when the parent goes
    if (itsSDE_CompositeDesign) {
        itsSDE_CompositeDesign->AttachInternalObserver(copy);
        for (unsigned short id : m_selectedNodes)
            if (unsigned short cloneId = itsSDE_CompositeDesign->Duplicate(id)) copy->SelectNodeId(cloneId);
    }
    return copy;
}

unsigned char SDE_Selection::Duplicate(unsigned short count, Coordinate_T<int> const& offset)
{
    // The widest window leaves the int range as the practical limit: copies keep stepping by the
    // offset until the shift or a moved edge reaches it.
    return Duplicate(count, offset, Rect_T<int>(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
}

// Makes count copies of the selection, each shifted one offset further, and starts again at shift
// 0 when the next step would leave the window. With a frame from x = 0 to 100, a window from -1 to
// 190, an offset of 40 and y always fitting, the shifts are 40, 80, 0, 40. The clones stay outside
// the tree until all are made and are then inserted in one call. A count of 0 leaves the selection
// empty and returns 0.
unsigned char SDE_Selection::Duplicate(unsigned short count, Coordinate_T<int> const& offset, Rect_T<int> const& window)
{
    if (!itsSDE_CompositeDesign || window.x2 < window.x1 || window.y2 < window.y1) return 1;
    // Taken once, so every repetition is measured from the original position and not from the
    // previous copy.
    const Rect_T<int> frame = itsSDE_SelectionDesignFacade->GetProperties().BoundaryWindow;
    long long ax = 0;
    long long ay = 0;
    std::list<ifcSDDesign*> clones;
    bool outOfIds = false;
    for (unsigned int repetition = 0; repetition < count && !outOfIds; ++repetition) {
        if (insideAfter(frame, ax, ay, offset, window)) {
            ax += offset.x;
            ay += offset.y;
        } else {
            ax = 0;
            ay = 0;
        }
        for (unsigned short id : m_selectedNodes) {
            ifcSDDesign* clone = isDirectChild(id) ? itsSDE_CompositeDesign->DuplicateChildDesign(id) : nullptr;
            if (!clone && isDirectChild(id)) {
                // the node ids are used up: what was made so far is kept
                LogError(kUnit, __LINE__, "Duplicate(): no node id left for a copy");
                // Stops the outer loop as well. The copies already made are still inserted and
                // selected, although the result is 1, so a caller must not take 1 to mean that
                // nothing changed.
                outOfIds = true;
                break;
            }
            // Only an id that is not a direct child gets here. No clone has been inserted yet, so
            // deleting them all undoes the work.
            if (!clone) {
                for (ifcSDDesign* made : clones) delete made;
                return 1;
            }
            clone->Translate(static_cast<int>(ax), static_cast<int>(ay));
            clones.push_back(clone);
        }
    }
    std::vector<unsigned short> ids;
    ids.reserve(clones.size());
    // The ids are collected before the parent receives the clones; the pointers are not used after
    // that.
    for (ifcSDDesign* clone : clones) ids.push_back(clone->GetNodeId());
    itsSDE_CompositeDesign->InsertNewDesigns(clones);
    // Set after the insertion, so it replaces anything the insertion's notices did to the list.
    // The direct assignment is followed by updateSettings so that the settings match it.
    m_selectedNodes = ids;
    updateSettings();
    return outOfIds ? 1 : 0;
}

// Tries every selected id even after one fails, and empties the selection in either case. Returns
// 1 if a deletion was refused.
unsigned char SDE_Selection::DeleteSelected()
{
    QORGuard guard(m_sharedMutex.get() ? m_sharedMutex->GetTheMutex() : nullptr);
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, "parent design is deleted");
        return 1;
    }
    // the deletions' notices change the list under the walk
    const std::vector<unsigned short> ids = m_selectedNodes;
    bool all = true;
    // The parent is tested for each id because a notice may clear the pointer during the loop; the
    // remaining ids are then skipped and do not count as failures.
    for (unsigned short id : ids)
        if (itsSDE_CompositeDesign && !itsSDE_CompositeDesign->DeleteChildDesign(id)) all = false;
    DeselectAll();
    return all ? 0 : 1;
}

int SDE_Selection::IsMoveLayerPossible(SDE_LAYER_DIRECTION direction) const
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, "composite == NULL");
        return 0;
    }
    return itsSDE_CompositeDesign->IsMoveChildsLayerPossible(m_selectedNodes, direction) ? 1 : 0;
}

unsigned char SDE_Selection::MoveLayer(SDE_LAYER_DIRECTION direction)
{
    if (!itsSDE_CompositeDesign) {
        LogError(kUnit, __LINE__, "composite == NULL");
        return 1;
    }
    // Possibility is not tested here first; the parent's own result is passed on as the status.
    return static_cast<unsigned char>(itsSDE_CompositeDesign->MoveChildsLayer(m_selectedNodes, direction));
}

unsigned char SDE_Selection::Resize(ifcSDResizeParameters const& parameters, float factor)
{
    // A missing resizer has its own status, different from the 1 that other operations return.
    if (!itsSDE_IfcResize) return 13;
    return itsSDE_IfcResize->Resize(this, parameters, factor);
}

// Fills the list with one length per selected block, in selection order. There is no status: a
// missing calculator or a wrong mode leaves the caller's list untouched, while a later error
// leaves it empty or cut short. Tracing needs a second walk over the same blocks, because the jump
// stitch is read from an iterator and not from the block.
void SDE_Selection::GetThreadLength(std::list<int>& lengths, int trace)
{
    const AffineTransform identity;
    if (!itsThreadPortionCalculatorEmb) {
        LogError(kUnit, __LINE__, "GetThreadLength(): calculator == NULL");
        return;
    }
    if (m_mode != SD_ITERATOR_MODE_SINGLE) {
        const std::string text = "GetThreadLength(): " + std::to_string(static_cast<int>(m_mode)) + " not supported";
        LogError(kUnit, __LINE__, text.c_str());
        return;
    }
    lengths.clear();
    if (!itsSDE_CompositeDesign) {
        // nothing left to measure: one length of 0 for each selected block
        LogError(kUnit, __LINE__, "GetThreadLength(): parent design is deleted");
        lengths.assign(m_selectedNodes.size(), 0);
        return;
    }
    std::unique_ptr<ifcSDEmbroideryIterator> walk;
    if (trace) {
        walk.reset(CreateEmbroideryIterator(m_mode));
        if (!walk) {
            LogError(kUnit, __LINE__, "GetThreadLength(): iterator == NULL");
            return;
        }
        // Places the walk on the first block, to match the first id of the loop below.
        walk->FirstDesign(SD_DIRECTION_FORWARD);
        walk->FirstColourBlock(SD_DIRECTION_FORWARD);
    }
    for (unsigned short id : m_selectedNodes) {
        SDE_IfcColourBlock* block = itsSDE_CompositeDesign->GetChildColourBlock(id, SD_ITERATOR_MODE_SINGLE);
        if (!block) {
            LogError(kUnit, __LINE__, "GetThreadLength(): colour block == NULL");
            // The lengths stored so far remain, so the list is then shorter than the selection.
            return;
        }
        if (trace) {
            // The clone belongs to this method; its colour is read only while the clone is alive.
            if (std::unique_ptr<ifcSDThread> thread{block->CreateThreadClone()})
                if (ifcSDThreadColour* colour = thread->GetThreadColour(0)) {
                    RGB_T rgb{};
                    colour->GetColour(rgb);
                    traceLine("New colour = " + std::to_string(rgb.red) + ", " + std::to_string(rgb.green) + ", " +
                                  std::to_string(rgb.blue),
                        &trace);
                }
            ifcSDStitchXy jump;
            walk->GetJumpStitch(jump);
            if (jump.GetCommand() == kJumpCommand) {
                // Coordinates are divided by 1000 for the trace, so 12500 is written as 12.50.
                traceLine("x = " + fixed2(static_cast<float>(jump.GetX()) / 1000.0f), &trace);
                traceLine("y = " + fixed2(static_cast<float>(jump.GetY()) / 1000.0f), &trace);
            }
        }
        int feed = 0;
        block->GetThreadFeed(identity, itsThreadPortionCalculatorEmb, feed, trace);
        lengths.push_back(feed);
        if (trace) {
            // Keeps the walk in step with the ids. Once it has passed its last block the loop
            // ends, after the current length has been stored.
            walk->NextColourBlock(SD_DIRECTION_FORWARD);
            if (walk->IsDoneColourBlock(SD_DIRECTION_FORWARD)) break;
        }
    }
}
