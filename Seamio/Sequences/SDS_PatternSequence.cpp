#include "Seamio/Sequences/SDS_PatternSequence.h"

#include <algorithm>
#include <memory>

#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Sequences/SDS_PatternIterator.h"
#include "Seamio/Sequences/SDS_PatternSelection.h"

namespace {
constexpr const char* kFile = "SDS_PatternSequence";
constexpr unsigned int kSequenceRefresh = 0x60;
constexpr unsigned int kWidthFixedRefresh = 0x11;
SDS_SequenceSewingIteratorMaker gSequenceSewing = nullptr;
SDS_SequenceStitchIteratorMaker gSequenceStitches = nullptr;

template <class List, class T>
void removeFirst(List& list, T const& value)
{
    auto at = std::find(list.begin(), list.end(), value);
    if (at != list.end()) list.erase(at);
}
} // namespace

SDS_PatternSequence::SDS_PatternSequence()
{
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance())
        machine->AttachInternal(static_cast<SDS_IfcMachineSettingsSequenceObserver*>(this));
    installRootWorkSet(new SDS_PatternSequenceWorkSet(0u, nullptr), SD_TYPE_SEQUENCE);
}

SDS_PatternSequence::SDS_PatternSequence(SDS_PatternSequence const* source) : SDS_Pattern(source)
{
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance())
        machine->AttachInternal(static_cast<SDS_IfcMachineSettingsSequenceObserver*>(this));
    if (!source) return;
    QORGuard guard(source->sequenceMutex());
    recommendationsDirty = source->recommendationsDirty;
    for (SDS_SequenceItem* from : source->itsSDS_SequenceItemPos) {
        if (!from) continue;
        auto* item = new SDS_SequenceItem(from);
        itsSDS_SequenceItemPos.push_back(item);
        itsSDS_SequenceItemNode.emplace(item->GetNodeId(), item);
        if (ifcSDPattern* p = item->GetPatternIfc()) p->Attach(static_cast<ifcSDPatternObserver*>(this), SD_PATTERN_OBSERVER_SEQUENCE);
    }
}

SDS_PatternSequence::~SDS_PatternSequence()
{
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance())
        machine->DetachInternal(static_cast<SDS_IfcMachineSettingsSequenceObserver*>(this));
    Clear();
    QORGuard guard(sequenceMutex());
    std::vector<SDS_IfcPatternSequenceObserver*> observers = itsSDS_IfcPatternSequenceObserver;
    for (SDS_IfcPatternSequenceObserver* o : observers) o->NotifyDelete();
    itsSDS_IfcPatternSequenceObserver.clear();
}

// Lookups

SDS_SequenceItem* SDS_PatternSequence::GetItemAt(unsigned int index) const
{
    return index < itsSDS_SequenceItemPos.size() ? itsSDS_SequenceItemPos[index] : nullptr;
}

SDS_SequenceItem* SDS_PatternSequence::GetItemWith(unsigned short nodeId) const
{
    QORGuard guard(sequenceMutex());
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos)
        if (item && item->GetNodeId() == nodeId) return item;
    return nullptr;
}

unsigned int SDS_PatternSequence::GetPositionFor(unsigned short nodeId) const
{
    QORGuard guard(sequenceMutex());
    for (std::size_t i = 0; i < itsSDS_SequenceItemPos.size(); ++i)
        if (itsSDS_SequenceItemPos[i] && itsSDS_SequenceItemPos[i]->GetNodeId() == nodeId) return static_cast<unsigned int>(i);
    return GetNumberOfItems();
}

SDS_PATTERN_SEQUENCE_ITEM SDS_PatternSequence::recordOf(SDS_SequenceItem const* item)
{
    SDS_PATTERN_SEQUENCE_ITEM r;
    r.nodeId = item->GetNodeId();
    if (ifcSDPattern* p = item->GetPatternIfc()) r.sdType = p->GetStaticParameters().sdType;
    else r.sdType = SDTypeOfCommand(item->GetCommandType());
    return r;
}

void SDS_PatternSequence::GetItems(std::vector<SDS_PATTERN_SEQUENCE_ITEM>& items) const
{
    QORGuard guard(sequenceMutex());
    items.reserve(items.size() + itsSDS_SequenceItemPos.size());
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos)
        if (item) items.push_back(recordOf(item));
}

void SDS_PatternSequence::GetItems(std::list<SDS_PATTERN_SEQUENCE_ITEM>& items) const
{
    QORGuard guard(sequenceMutex());
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos)
        if (item) items.push_back(recordOf(item));
}

// Observers

void SDS_PatternSequence::AttachSequenceObserver(SDS_IfcPatternSequenceObserver* observer)
{
    QORGuard guard(sequenceMutex());
    itsSDS_IfcPatternSequenceObserver.push_back(observer);
}

void SDS_PatternSequence::DetachSequenceObserver(SDS_IfcPatternSequenceObserver* observer)
{
    QORGuard guard(sequenceMutex());
    removeFirst(itsSDS_IfcPatternSequenceObserver, observer);
}

void SDS_PatternSequence::tellInsert(unsigned int index, SDS_PATTERN_SEQUENCE_ITEM record)
{
    std::vector<SDS_IfcPatternSequenceObserver*> observers = itsSDS_IfcPatternSequenceObserver;
    for (SDS_IfcPatternSequenceObserver* o : observers) o->NotifyItemInsert(index, record);
}

void SDS_PatternSequence::tellDelete(unsigned int index, unsigned short nodeId)
{
    std::vector<SDS_IfcPatternSequenceObserver*> observers = itsSDS_IfcPatternSequenceObserver;
    for (SDS_IfcPatternSequenceObserver* o : observers) o->NotifyItemDelete(index, nodeId);
}

void SDS_PatternSequence::NotifyPropertyStatusChanged(unsigned int status)
{
    propertiesDirty = 1;
    notifyPropertyStatusChanged(status | SDS_STATUS_ITEM_PROPERTIES);
}

void SDS_PatternSequence::NotifyDelete() { LogError(kFile, 1756, "Pattern in sequence illegaly deleted"); }

// Editing

unsigned int SDS_PatternSequence::indexOf(ifcSDPatternIterator* at)
{
    unsigned int position = at->GetPosition();
    return position == 0 ? 0 : position - 1;
}

bool SDS_PatternSequence::ownedElsewhere(ifcSDPattern* pattern) const
{
    // A pattern has one sequence link: a second owner would delete it twice.
    if (auto* held = dynamic_cast<SDS_Pattern*>(pattern)) return held->getItsIfcSDPatternSequenceObserver() != nullptr;
    return false;
}

void SDS_PatternSequence::addItem(SDS_SequenceItem* item, unsigned int index)
{
    index = std::min<unsigned int>(index, GetNumberOfItems());
    itsSDS_SequenceItemPos.insert(itsSDS_SequenceItemPos.begin() + index, item);
    itsSDS_SequenceItemNode.emplace(item->GetNodeId(), item);
    if (ifcSDPattern* p = item->GetPatternIfc()) p->Attach(static_cast<ifcSDPatternObserver*>(this), SD_PATTERN_OBSERVER_SEQUENCE);
    propertiesDirty = 1;
    recommendationsDirty = 1;
    tellInsert(index, recordOf(item));
    notifyPropertyStatusChanged(SDS_STATUS_ITEM_INSERTED);
}

int SDS_PatternSequence::InsertPattern(ifcSDPattern* pattern, unsigned int index)
{
    QORGuard guard(sequenceMutex());
    if (!pattern) {
        LogError(kFile, 1392, "pattern == NULL");
        return kRefused;
    }
    if (pattern->GetProgrammablePatternIfc()) return kRefused;
    if (pattern == static_cast<ifcSDPattern*>(static_cast<ifcSDPatternCreate*>(this))) return kRefused;
    if (ownedElsewhere(pattern)) return kRefused;
    if (pattern->GetPatternSequenceIfc()) return insertItems(pattern, index);
    auto* item = new SDS_SequenceItem(pattern);
    addItem(item, index);
    return kDone;
}

int SDS_PatternSequence::insertItems(ifcSDPattern* sequence, unsigned int index)
{
    unsigned int target = std::min<unsigned int>(index, GetNumberOfItems());
    int error = kDone;
    if (auto* own = dynamic_cast<SDS_PatternSequence*>(sequence)) {
        // Our own kind is walked item by item; it is never this sequence.
        for (unsigned int i = 0; i < own->GetNumberOfItems() && error == kDone; ++i) {
            SDS_SequenceItem* item = own->GetItemAt(i);
            if (!item) continue;
            if (ifcSDPattern* p = item->GetPatternIfc()) error = InsertPattern(p->Clone(), target);
            else error = InsertCommand(item->GetCommandType(), target);
            ++target;
        }
    } else {
        ifcSDSewingIterator* it = sequence->CreateSewingIterator(0u);
        if (!it) {
            LogError(kFile, 1409, "iterator == NULL");
            return kRefused;
        }
        for (it->FirstItem(SD_DIRECTION_FORWARD); !it->IsDoneItem(SD_DIRECTION_FORWARD) && error == kDone;
             it->NextItem(SD_DIRECTION_FORWARD)) {
            if (ifcSDPattern* p = it->GetCurrentPattern()) {
                error = InsertPattern(p->Clone(), target++);
            } else if (ifcSDCommand* c = it->GetCurrentCommand()) {
                error = InsertCommand(c->GetCommandType(), target++);
            }
        }
        delete it;
    }
    if (error == kDone) delete sequence;
    return error;
}

int SDS_PatternSequence::InsertPattern(ifcSDPattern* pattern, ifcSDPatternIterator* at)
{
    QORGuard guard(sequenceMutex());
    if (!at) {
        LogError(kFile, 1370, "position == NULL");
        return kRefused;
    }
    return InsertPattern(pattern, indexOf(at));
}

int SDS_PatternSequence::InsertCommand(SD_CMD_PATTERN command, unsigned int index)
{
    QORGuard guard(sequenceMutex());
    addItem(new SDS_SequenceItem(command), index);
    return kDone;
}

int SDS_PatternSequence::InsertCommand(SD_CMD_PATTERN command, ifcSDPatternIterator* at)
{
    QORGuard guard(sequenceMutex());
    if (!at) {
        LogError(kFile, 1304, "position == NULL");
        return kRefused;
    }
    return InsertCommand(command, indexOf(at));
}

void SDS_PatternSequence::PushBack(ifcSDPattern* pattern)
{
    QORGuard guard(sequenceMutex());
    InsertPattern(pattern, GetNumberOfItems());
}

void SDS_PatternSequence::PushBack(SD_CMD_PATTERN command)
{
    QORGuard guard(sequenceMutex());
    InsertCommand(command, GetNumberOfItems());
}

void SDS_PatternSequence::removeItsSDS_SequenceItemNode(SDS_SequenceItem* item)
{
    for (auto it = itsSDS_SequenceItemNode.begin(); it != itsSDS_SequenceItemNode.end(); ++it) {
        if (it->second == item) {
            itsSDS_SequenceItemNode.erase(it);
            return;
        }
    }
}

int SDS_PatternSequence::Delete(ifcSDPatternIterator* at)
{
    QORGuard guard(sequenceMutex());
    if (itsSDS_SequenceItemPos.empty() || !at) return kRefused;
    unsigned int position = at->GetPosition();
    if (position == 0 || position > GetNumberOfItems()) return kRefused;
    unsigned int index = position - 1;
    SDS_SequenceItem* item = itsSDS_SequenceItemPos[index];
    if (!item) return kRefused;
    unsigned short nodeId = item->GetNodeId();
    if (ifcSDPattern* p = item->GetPatternIfc()) {
        p->Detach(static_cast<ifcSDPatternObserver*>(this));
        delete p;
    }
    removeItsSDS_SequenceItemNode(item);
    itsSDS_SequenceItemPos.erase(itsSDS_SequenceItemPos.begin() + index);
    delete item;
    propertiesDirty = 1;
    recommendationsDirty = 1;
    tellDelete(index, nodeId);
    notifyPropertyStatusChanged(SDS_STATUS_ITEM_DELETED);
    return kDone;
}

int SDS_PatternSequence::Duplicate(ifcSDPatternIterator* at, unsigned int count)
{
    if (!at) {
        LogError(kFile, 508, "no valid pattern iterator");
        return kRefused;
    }
    ifcSDPattern* pattern = at->GetPatternIfc();
    ifcSDCommand* command = at->GetCommandIfc();
    if (!pattern && !command) {
        LogError(kFile, 513, "no valid item to create iterator from");
        return kRefused;
    }
    SDS_PatternNotificationSilencer batch(this);
    for (unsigned int i = 0; i < count; ++i) {
        if (pattern) {
            ifcSDPattern* clone = pattern->Clone();
            if (!clone) {
                LogError(kFile, 522, "Failed cloning pattern");
                return kRefused;
            }
            if (InsertPattern(clone, at) != kDone) {
                delete clone;
                LogError(kFile, 523, "Failed inserting pattern");
                return kRefused;
            }
        } else if (InsertCommand(command->GetCommandType(), at) != kDone) {
            LogError(kFile, 531, "Failed inserting command");
            return kRefused;
        }
    }
    return kDone;
}

void SDS_PatternSequence::Clear()
{
    std::unique_ptr<ifcSDPatternIterator> it(CreatePatternIterator(SD_PATTERN_ITERATOR_NOT_MULTI_THREADED));
    while (GetNumberOfItems() != 0) {
        it->First(SD_DIRECTION_FORWARD);
        if (Delete(it.get()) != kDone) break;
    }
}

ifcSDPatternSelection* SDS_PatternSequence::CreatePatternSelection() const
{
    return new SDS_PatternSelection(this, static_cast<const SDS_IfcPattern*>(this));
}

SDS_IfcPatternIterator* SDS_PatternSequence::CreateSDS_IfcPatternIterator(unsigned int mode) const
{
    return new SDS_PatternIterator(this, getM_mutex(), mode);
}

SDS_IfcPatternIterator* SDS_PatternSequence::CreateSDS_IfcPatternIteratorSetAt(unsigned int mode, unsigned short nodeId) const
{
    return new SDS_PatternIterator(this, getM_mutex(), mode | SD_PATTERN_ITERATOR_FIXED_POSITION, nodeId);
}

// Walkers

void SDS_InstallSequenceIteratorMakers(SDS_SequenceSewingIteratorMaker sewing, SDS_SequenceStitchIteratorMaker stitches)
{
    gSequenceSewing = sewing;
    gSequenceStitches = stitches;
}

SDS_IfcSewingIterator* SDS_PatternSequence::createSewingIterator(unsigned int mode)
{
    if (!gSequenceSewing) return nullptr;
    SDS_IfcPatternIterator* items = CreateSDS_IfcPatternIterator(0);
    SDS_IfcSewingIterator* sewing = gSequenceSewing(this, items, getM_mutex(), mode);
    if (!sewing) {
        delete items;
        return nullptr;
    }
    // Tapering decoration comes with the sewing iterators' tapering helper.
    unsigned int refresh = kSequenceRefresh;
    if (!GetGeometricProperties().hasCommand11) refresh |= kWidthFixedRefresh;
    sewing->SetAutoRefreshMode(refresh);
    return handleIteratorPrefetchDecoration(mode, sewing);
}

ifcSDStitchIterator* SDS_PatternSequence::CreateStitchIterator(unsigned int mode)
{
    if (!gSequenceStitches) return nullptr;
    SDS_IfcSewingIterator* sewing = CreateSewingIterator(mode);
    if (!sewing) return nullptr;
    ifcSDStitchIterator* stitches = gSequenceStitches(sewing);
    if (!stitches) delete sewing;
    return stitches;
}

// Factories

ifcSDPatternCreate* SDS_PatternSequenceFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDPatternCreate>(new SDS_PatternSequence());
}

ifcSDNormalPatternCreate* SDS_StaplingPatternFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDNormalPatternCreate>(new SDS_NormalPattern(SD_TYPE_STAPLING));
}
