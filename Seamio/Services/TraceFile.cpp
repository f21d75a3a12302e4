/*
 * Queues trace lines from callers and writes them to files later, when the writer's event dispatch
 * runs. Write copies text into one ring under the mutex; WriteIsr copies an unformatted line into
 * a second ring without the mutex and shares its slots with the writer through atomic states. Both
 * kinds end in DoWrite, which picks the target from the record of the line's flag. Open has to
 * come first, because it creates the event slots and lines posted earlier are dropped.
 * AssignTraceFlag may come before or after the Open of its file.
 */
#include "Seamio/Services/TraceFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Seamio/Services/RCObject.h"

TraceFileImpl* gTraceFile = nullptr;
char gBuf[256];

// The writer does not read these values; it uses a flag's address only as the key of its record.
int ACT_CTRL_DEEP_TRACE = 0, ACT_CTRL_TRACE = 0, CUTTER_TRACE = 0, EMB_MOVE_TRACE = 0, EMB_UNIT_TRACE = 0,
    FATAL_TRACE = 0, FEEDER_TRACE = 0, HEM_SEWING_TRACE = 0, KL_TRACE = 0, MMC_DEEP_TRACE = 0, MMC_TRACE = 0,
    MM_TRACE = 0, NEEDLE_TRACE = 0, PFOOT_DEEP_TRACE = 0, PFOOT_MEASURE_TRACE = 1, PFOOT_TRACE = 0, SBUF_TRACE = 0,
    SCP_DEEP_TRACE = 0, SCP_TRACE = 0, SC_PAT_DEEP_TRACE = 0, SC_PAT_TRACE = 0, SENS_DEEP_TRACE = 0, SENS_TRACE = 0,
    SER_DEEP_TRACE = 0, SER_LOG_TRACE = 0, SEW_CTRL_SPEED_LIMITATION_TRACE = 1, SEW_CTRL_TRACE = 0, SM_TRACE = 0,
    SPH_DEEP_TRACE = 0, SPH_TRACE = 0, SPT_TRACE = 0, SP_STITCH_EXPORT_TRACE = 0, TCD_BOARD_TRACE = 0,
    TCD_CCP_TRACE = 0, TCD_DEEP_TRACE = 0, TCD_TRACE = 0, TRUE_TRACE = 1, UT_CTRL_TRACE = 0, UT_TRACE = 0,
    QOR_IMAGE_GEN_TRACE = 0, WIND_CTRL_TRACE = 0;

TraceFileImpl* theTraceFile() { return gTraceFile; }

namespace {
constexpr unsigned short kTraceOpenMode = 0x0101;

// Looks at no more than limit characters, so the text needs no terminating zero within that range.
std::size_t boundedLength(const char* text, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}
} // namespace

TraceFileImpl::TraceFileImpl(OMThread* thread)
    : OMReactive(thread),
      fCharBuffer(new char[kRingSize]()),
      fCharBufferIsr(new char[kRingSize]()),
      fMutex(OMOSFactory::instance()->createOMOSMutex())
{
    // The object constructed last becomes the global one, which is why the destructor clears the
    // pointer only if it still names this object.
    gTraceFile = this;
}

TraceFileImpl::~TraceFileImpl()
{
    // No queued event may outlive the rings it points into.
    cancelEvents();
    if (gTraceFile == this) gTraceFile = nullptr;
    ifcVFileSystem* fs = theVFileSystem();
    // File handles are closed through this list only; the flag records below merely borrow them,
    // so they are deleted without closing anything.
    for (TraceFileInfo* info : fTraceFileInfoList) {
        if (fs && info->GetFile()) fs->CloseFile(info->GetFile());
        delete info;
    }
    fTraceFileInfoList.clear();
    if (fs && fMainTraceFile) fs->CloseFile(fMainTraceFile);
    fMainTraceFile = nullptr;
    for (auto& entry : fTraceFlagInfoList) delete entry.second;
    fTraceFlagInfoList.clear();
    delete[] fEvTraceList;
    delete[] fEvTraceListIsr.load();
    delete[] fCharBuffer;
    delete[] fCharBufferIsr;
    delete fMutex;
}

bool TraceFileImpl::startBehavior() { return OMReactive::startBehavior(); }

// The caller must hold the trace lock, since the ring, both indices and the slot are changed
// without further protection.
void TraceFileImpl::WriteUnlocked(const char* text, int* flagKey)
{
    if (!fEvTraceList || !text) return;
    // A line starts at 3839 at the latest: 255 characters and the zero then end at index 4094,
    // inside the 4096 of the ring, so no line is ever split.
    if (fBufferIndex > kRingLimit) fBufferIndex = 0;
    evTF_Trace& event = fEvTraceList[fEvTraceIndex];
    event.flagKey = flagKey;
    if (++fEvTraceIndex > kEvents - 1) fEvTraceIndex = 0;
    event.textIndex = fBufferIndex;
    // Bounded copy: the ring holds at most 255 characters of a line.
    std::size_t length = boundedLength(text, kMaxLine);
    std::memcpy(fCharBuffer + fBufferIndex, text, length);
    fCharBuffer[fBufferIndex + static_cast<int>(length)] = 0;
    fBufferIndex += static_cast<int>(length) + 1;
    // A slot still waiting carries the newer line instead of being queued twice.
    if (!event.pending.exchange(true)) {
        // If queuing fails, the mark is taken back; otherwise the slot would look queued for good
        // and its later lines would never be posted.
        if (!gen(&event)) event.pending = false;
    }
}

void TraceFileImpl::Write(const char* text, int* flagKey)
{
    Lock();
    WriteUnlocked(text, flagKey);
    Unlock();
}

// Copies the format and the argument values now and leaves the formatting to the writer. The
// arguments end at the first null pointer, so p3 is ignored when p2 is null.
void TraceFileImpl::WriteIsr(const char* format, int* flagKey, int* p1, int* p2, int* p3, int* p4)
{
    // Pairs with the release store in Open, so a non-null list is seen with its slots fully
    // constructed.
    evTF_TraceIsr* list = fEvTraceListIsr.load(std::memory_order_acquire);
    if (!list || !format) return;
    // Take the next slot that the writer is not reading; a waiting one carries the
    // newer line instead of being queued twice.
    evTF_TraceIsr* event = nullptr;
    bool waiting = false;
    for (int tries = 0; tries < kEventsIsr && !event; ++tries) {
        const int index = fEvTraceIndexIsr.load(std::memory_order_relaxed);
        fEvTraceIndexIsr.store(index + 1 > kEventsIsr - 1 ? 0 : index + 1, std::memory_order_relaxed);
        evTF_TraceIsr& slot = list[index];
        int state = evTF_TraceIsr::kFree;
        // On failure, state receives the slot's actual value, which the next branch tests. If the
        // writer takes a queued slot between the two exchanges, the second one fails too and the
        // search moves on.
        if (slot.state.compare_exchange_strong(state, evTF_TraceIsr::kFilling, std::memory_order_acquire)) {
            event = &slot;
        } else if (state == evTF_TraceIsr::kQueued &&
                   slot.state.compare_exchange_strong(state, evTF_TraceIsr::kFilling, std::memory_order_acquire)) {
            event = &slot;
            waiting = true;
        }
    }
    // No slot could be claimed in a full round, so the line is dropped rather than making the
    // poster wait.
    if (!event) return;

    // The characters: the claim is published before them, so a writer that reads one
    // of them also sees that they may be changing.
    const int offset = fBufferIndexIsr.load(std::memory_order_relaxed);
    // A position that never repeats: index 100 in the second lap is 4096 + 100 = 4196.
    const std::uint64_t start = fIsrLapStart + static_cast<std::uint64_t>(offset);
    const std::size_t length = boundedLength(format, kMaxLine);
    fIsrClaimed.store(start + length + 1, std::memory_order_relaxed);
    // Runs up to and including length, so the terminating zero is stored too.
    for (std::size_t k = 0; k <= length; ++k)
        std::atomic_ref<char>(fCharBufferIsr[offset + static_cast<int>(k)])
            .store(k < length ? format[k] : 0, std::memory_order_release);
    fIsrWritten.store(start + length + 1, std::memory_order_release);
    int next = offset + static_cast<int>(length) + 1;
    if (next > kRingLimit) {
        next = 0;
        // Adds a whole lap although the tail of the ring was skipped, so that a position modulo
        // kRingSize is still the ring index.
        fIsrLapStart += kRingSize;
    }
    fBufferIndexIsr.store(next, std::memory_order_relaxed);

    event->flagKey = flagKey;
    event->textIndex = offset;
    event->argCount = 0;
    if (p1) {
        event->argCount = 1;
        event->param1 = *p1;
        if (p2) {
            event->argCount = 2;
            event->param2 = *p2;
            if (p3) {
                event->argCount = 3;
                event->param3 = *p3;
                if (p4) {
                    event->argCount = 4;
                    event->param4 = *p4;
                }
            }
        }
    }

    if (waiting) {
        // The slot is still in the writer's queue, so setting it back to kQueued is enough. The
        // exchange fails if the state has become kMissed; the queue entry is then used up and the
        // slot must be posted again.
        int state = evTF_TraceIsr::kFilling;
        if (event->state.compare_exchange_strong(state, evTF_TraceIsr::kQueued, std::memory_order_release,
                                                 std::memory_order_acquire))
            return;
        // The writer took it from its queue while it was being filled.
    }
    // Must precede gen: the writer may dispatch at once, and finding kFilling it would mark the
    // slot missed and leave it.
    event->state.store(evTF_TraceIsr::kQueued, std::memory_order_release);
    if (!gen(event)) event->state.store(evTF_TraceIsr::kFree, std::memory_order_release);
}

// Called for each event taken from the queue; returns nonzero only for the two trace events and
// only once the root state is entered. The lock is taken again inside DoWrite and DoWriteIsr, so
// the mutex has to be recursive.
int TraceFileImpl::rootState_dispatchEvent(short id)
{
    OMEvent* event = getCurrentEvent();
    if (!event) return 0;
    if (id == evTF_Trace::kId) {
        Lock();
        auto* trace = static_cast<evTF_Trace*>(event);
        // Cleared under the lock, so no Write can refill the slot before its text has been read;
        // from here on the slot may be queued again.
        trace->pending = false;
        if (m_state == 1) DoWrite(fCharBuffer, trace->textIndex, trace->flagKey);
        Unlock();
        return m_state == 1;
    }
    if (id == evTF_TraceIsr::kId) {
        Lock();
        ConsumeIsr(static_cast<evTF_TraceIsr*>(event));
        Unlock();
        return m_state == 1;
    }
    return 0;
}

// The file must not be null. Flushing after each line keeps finished lines from waiting in the
// file's buffer.
void TraceFileImpl::writeLine(ifcVFile* file, const char* line, unsigned int length)
{
    file->Write(reinterpret_cast<unsigned char*>(const_cast<char*>(line)), length);
    file->Flush();
}

// Routes one line. Without a record it goes to the main file; with a record it goes to the
// record's file, and to the main file only if duplication is set. The lock also protects
// fTempBuffer, which all lines share.
void TraceFileImpl::DoWrite(const char* buffer, int offset, int* flagKey)
{
    Lock();
    TraceFlagInfo* record = getTraceFlagInfoList(flagKey);
    // The line and its "\r\n" fit into the 256 characters.
    const char* text = buffer + offset;
    // Leaves room for "\r\n" and the zero: 256 - 3 = 253, so a line of 255 characters loses its
    // last two here.
    std::size_t limit = sizeof fTempBuffer - 3;
    // Only the ring needs this bound; the other buffers passed in are zero-terminated locals.
    if (buffer == fCharBuffer) {
        std::size_t room = static_cast<std::size_t>(kRingSize - offset);
        if (room < limit) limit = room;
    }
    std::size_t length = boundedLength(text, limit);
    std::memcpy(fTempBuffer, text, length);
    fTempBuffer[length] = '\r';
    fTempBuffer[length + 1] = '\n';
    fTempBuffer[length + 2] = 0;
    unsigned int outLength = static_cast<unsigned int>(length + 2);
    bool toMain = true;
    if (record) {
        // A flag assigned to a file that is not open is silent everywhere, including the main file
        // and stdout.
        if (!record->GetFile()) {
            Unlock();
            return;
        }
        writeLine(record->GetFile(), fTempBuffer, outLength);
        toMain = record->GetDuplicateInMainTrace() != 0;
    }
    if (toMain && fMainTraceFile) writeLine(fMainTraceFile, fTempBuffer, outLength);
    if (fTraceToStdOut) std::fwrite(fTempBuffer, 1, outLength, stdout);
    Unlock();
}

// Takes a slot from kQueued to kReading, copies it, frees it and only then writes the line. A slot
// in any state other than kQueued or kFilling is left alone.
void TraceFileImpl::ConsumeIsr(evTF_TraceIsr* event)
{
    int state = event->state.load(std::memory_order_acquire);
    // The weak exchange may fail without cause and reloads state each time, so the loop decides
    // again from the current value.
    for (;;) {
        if (state == evTF_TraceIsr::kQueued) {
            if (event->state.compare_exchange_weak(state, evTF_TraceIsr::kReading, std::memory_order_acquire)) break;
        } else if (state == evTF_TraceIsr::kFilling) {
            // The poster queues it again when it has finished.
            if (event->state.compare_exchange_weak(state, evTF_TraceIsr::kMissed, std::memory_order_acq_rel)) return;
        } else {
            return;
        }
    }
    // A copy of the slot, so the poster may have it back before the file is written.
    evTF_TraceIsr line;
    line.flagKey = event->flagKey;
    line.argCount = event->argCount;
    line.param1 = event->param1;
    line.param2 = event->param2;
    line.param3 = event->param3;
    line.param4 = event->param4;
    char format[kMaxLine + 1];
    bool whole = false;
    for (int tries = 0; tries < kIsrCopyTries && !whole; ++tries) whole = CopyIsrText(*event, format);
    // Freed even when no copy was whole; the line is then dropped, but the slot is not lost.
    event->state.store(evTF_TraceIsr::kFree, std::memory_order_release);
    if (whole && m_state == 1) DoWriteIsr(&line, format);
}

bool TraceFileImpl::CopyIsrText(const evTF_TraceIsr& event, char (&out)[kMaxLine + 1]) const
{
    // Read before the characters, while the claim is read after them: what lies between the two
    // positions is what may have changed meanwhile.
    const std::uint64_t done = fIsrWritten.load(std::memory_order_acquire);
    const int offset = event.textIndex;
    const int room = kRingSize - offset < kMaxLine ? kRingSize - offset : kMaxLine;
    int length = 0;
    while (length < room) {
        const char c = std::atomic_ref<char>(fCharBufferIsr[offset + length]).load(std::memory_order_acquire);
        if (c == 0) break;
        out[length++] = c;
    }
    out[length] = 0;
    // Characters from done up to the claim may have been written during the copy: the
    // copy is whole unless one of them lies where it read.
    const std::uint64_t claimed = fIsrClaimed.load(std::memory_order_acquire);
    if (claimed <= done) return true;
    // A whole lap or more was claimed, so any character may have been overwritten.
    if (claimed - done >= static_cast<std::uint64_t>(kRingSize)) return false;
    const std::uint64_t from = done % kRingSize;
    // May pass the ring end: done at 3900 and a claim 296 further on give 4196, which covers 3900
    // to 4095 and 0 to 99. A text read from index 50 then overlaps through the second half of the
    // test.
    const std::uint64_t to = from + (claimed - done);
    const std::uint64_t readFrom = static_cast<std::uint64_t>(offset);
    const std::uint64_t readTo = readFrom + static_cast<std::uint64_t>(length) + 1;
    const bool overlaps = (from < readTo && readFrom < std::min<std::uint64_t>(to, kRingSize)) ||
                          (to > static_cast<std::uint64_t>(kRingSize) && readFrom < to - kRingSize);
    return !overlaps;
}

void TraceFileImpl::DoWriteIsr(const evTF_TraceIsr* event, const char* format)
{
    Lock();
    // Without arguments the format is written as it stands, so percent signs in it stay literal.
    if (event->argCount == 0) {
        DoWrite(format, 0, event->flagKey);
    } else if (event->argCount >= 1 && event->argCount <= 4) {
        char line[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // The slot holds plain ints, so the format may only use conversions that take an int, and
        // no more of them than arguments were passed.
        switch (event->argCount) {
        case 1: std::snprintf(line, sizeof line, format, event->param1); break;
        case 2: std::snprintf(line, sizeof line, format, event->param1, event->param2); break;
        case 3: std::snprintf(line, sizeof line, format, event->param1, event->param2, event->param3); break;
        default:
            std::snprintf(line, sizeof line, format, event->param1, event->param2, event->param3, event->param4);
            break;
        }
#pragma GCC diagnostic pop
        DoWrite(line, 0, event->flagKey);
    }
    Unlock();
}

// Returns 1 when the file was opened, and 0 without a file system or path, on a failed open, or
// when a main file is already open.
int TraceFileImpl::Open(const char* path, int isMain)
{
    Lock();
    ifcVFileSystem* fs = theVFileSystem();
    if (!fs || !path || (isMain && fMainTraceFile)) {
        Unlock();
        return 0;
    }
    // Created once, on the first call that gets this far, even if opening the file then fails;
    // writers drop their lines until then.
    if (!fEvTraceList) {
        fEvTraceList = new evTF_Trace[kEvents];
        fEvTraceListIsr.store(new evTF_TraceIsr[kEventsIsr], std::memory_order_release);
    }
    int result = 0;
    if (isMain) {
        fMainTraceFileName = path;
        fMainTraceFile = fs->OpenFile(path, kTraceOpenMode);
        result = fMainTraceFile ? 1 : 0;
    } else if (ifcVFile* file = fs->OpenFile(path, kTraceOpenMode)) {
        fTraceFileInfoList.push_back(new TraceFileInfo(file, path));
        // Connects flags that were assigned to this name before the file was opened.
        for (auto& entry : fTraceFlagInfoList) {
            if (entry.second->GetFileName() == path) entry.second->SetFile(file);
        }
        result = 1;
    }
    Unlock();
    return result;
}

// A null or empty name closes the main file; any other name closes the first listed file with
// exactly that name.
void TraceFileImpl::Close(const char* name)
{
    Lock();
    ifcVFileSystem* fs = theVFileSystem();
    if (!name || !*name) {
        if (fMainTraceFile && fs) {
            fs->CloseFile(fMainTraceFile);
            fMainTraceFile = nullptr;
        }
    } else {
        for (auto it = fTraceFileInfoList.begin(); it != fTraceFileInfoList.end(); ++it) {
            if ((*it)->GetFileName() == name) {
                if (fs && (*it)->GetFile()) fs->CloseFile((*it)->GetFile());
                delete *it;
                fTraceFileInfoList.erase(it);
                // The erase has invalidated the iterator, so the loop must not go on.
                break;
            }
        }
        for (auto& entry : fTraceFlagInfoList) {
            // The handle is gone, so these flags fall silent until Open is called again with the
            // same name.
            if (entry.second->GetFileName() == name) entry.second->SetFile(nullptr);
        }
    }
    Unlock();
}

// The first assignment of a flag stands: a second one returns 0 and changes nothing.
int TraceFileImpl::AssignTraceFlag(int* flagKey, const char* fileName, int duplicateInMainTrace)
{
    Lock();
    if (getTraceFlagInfoList(flagKey)) {
        Unlock();
        return 0;
    }
    auto* record = new TraceFlagInfo(duplicateInMainTrace, nullptr, flagKey, fileName ? fileName : "");
    fTraceFlagInfoList.emplace(flagKey, record);
    for (TraceFileInfo* info : fTraceFileInfoList) {
        if (info->GetFileName() == record->GetFileName()) {
            record->SetFile(info->GetFile());
            break;
        }
    }
    Unlock();
    return 1;
}

// Closes and reopens the listed files and then the main file under their stored names. The first
// failure ends the run with 0, and files not yet reached keep their old handles.
int TraceFileImpl::RestartAll()
{
    Lock();
    ifcVFileSystem* fs = theVFileSystem();
    if (!fs) {
        Unlock();
        return 0;
    }
    auto rebind = [this](const OMString& name, ifcVFile* file) {
        for (auto& entry : fTraceFlagInfoList) {
            if (entry.second->GetFileName() == name) entry.second->SetFile(file);
        }
    };
    for (TraceFileInfo* info : fTraceFileInfoList) {
        if (info->GetFile()) fs->CloseFile(info->GetFile());
        ifcVFile* file = fs->OpenFile(info->GetFileName(), kTraceOpenMode);
        info->SetFile(file);
        // Must also run when the open failed: it replaces the closed handle in the flag records
        // with null, so DoWrite cannot use it.
        rebind(info->GetFileName(), file);
        if (!file) {
            Unlock();
            return 0;
        }
    }
    if (fMainTraceFile) {
        fs->CloseFile(fMainTraceFile);
        fMainTraceFile = fs->OpenFile(fMainTraceFileName, kTraceOpenMode);
        if (!fMainTraceFile) {
            Unlock();
            return 0;
        }
    }
    Unlock();
    return 1;
}

// Searches by record, not by key, and only unlinks it; the caller then has to delete the record.
void TraceFileImpl::removeTraceFlagInfoList(TraceFlagInfo* info)
{
    for (auto it = fTraceFlagInfoList.begin(); it != fTraceFlagInfoList.end(); ++it) {
        if (it->second == info) {
            fTraceFlagInfoList.erase(it);
            return;
        }
    }
}

// Null means the flag has no assignment, which DoWrite takes as "main file only".
TraceFlagInfo* TraceFileImpl::getTraceFlagInfoList(int* key) const
{
    auto it = fTraceFlagInfoList.find(key);
    return it == fTraceFlagInfoList.end() ? nullptr : it->second;
}
