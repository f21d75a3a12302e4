#include "Seamio/Services/TraceFile.h"

#include <cstdio>
#include <cstring>

#include "Seamio/Services/RCObject.h"

TraceFileImpl* gTraceFile = nullptr;
char gBuf[256];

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
    gTraceFile = this;
}

TraceFileImpl::~TraceFileImpl()
{
    // No queued event may outlive the rings it points into.
    cancelEvents();
    if (gTraceFile == this) gTraceFile = nullptr;
    ifcVFileSystem* fs = theVFileSystem();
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
    delete[] fEvTraceListIsr;
    delete[] fCharBuffer;
    delete[] fCharBufferIsr;
    delete fMutex;
}

bool TraceFileImpl::startBehavior() { return OMReactive::startBehavior(); }

void TraceFileImpl::WriteUnlocked(const char* text, int* flagKey)
{
    if (!fEvTraceList || !text) return;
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
        if (!gen(&event)) event.pending = false;
    }
}

void TraceFileImpl::Write(const char* text, int* flagKey)
{
    Lock();
    WriteUnlocked(text, flagKey);
    Unlock();
}

void TraceFileImpl::WriteIsr(const char* format, int* flagKey, int* p1, int* p2, int* p3, int* p4)
{
    if (!fEvTraceListIsr || !format) return;
    evTF_TraceIsr& event = fEvTraceListIsr[fEvTraceIndexIsr];
    event.flagKey = flagKey;
    if (++fEvTraceIndexIsr > kEventsIsr - 1) fEvTraceIndexIsr = 0;
    event.argCount = 0;
    event.textIndex = fBufferIndexIsr;
    std::size_t length = boundedLength(format, kMaxLine);
    std::memcpy(fCharBufferIsr + fBufferIndexIsr, format, length);
    fCharBufferIsr[fBufferIndexIsr + static_cast<int>(length)] = 0;
    fBufferIndexIsr += static_cast<int>(length) + 1;
    if (fBufferIndexIsr > kRingLimit) fBufferIndexIsr = 0;
    if (p1) {
        event.argCount = 1;
        event.param1 = *p1;
        if (p2) {
            event.argCount = 2;
            event.param2 = *p2;
            if (p3) {
                event.argCount = 3;
                event.param3 = *p3;
                if (p4) {
                    event.argCount = 4;
                    event.param4 = *p4;
                }
            }
        }
    }
    if (!event.pending.exchange(true)) {
        if (!gen(&event)) event.pending = false;
    }
}

int TraceFileImpl::rootState_dispatchEvent(short id)
{
    OMEvent* event = getCurrentEvent();
    if (!event) return 0;
    if (id == evTF_Trace::kId) {
        Lock();
        auto* trace = static_cast<evTF_Trace*>(event);
        trace->pending = false;
        if (m_state == 1) DoWrite(fCharBuffer, trace->textIndex, trace->flagKey);
        Unlock();
        return m_state == 1;
    }
    if (id == evTF_TraceIsr::kId) {
        Lock();
        auto* trace = static_cast<evTF_TraceIsr*>(event);
        trace->pending = false;
        if (m_state == 1) DoWriteIsr(trace);
        Unlock();
        return m_state == 1;
    }
    return 0;
}

void TraceFileImpl::writeLine(ifcVFile* file, const char* line, unsigned int length)
{
    file->Write(reinterpret_cast<unsigned char*>(const_cast<char*>(line)), length);
    file->Flush();
}

void TraceFileImpl::DoWrite(const char* buffer, int offset, int* flagKey)
{
    Lock();
    TraceFlagInfo* record = getTraceFlagInfoList(flagKey);
    // The line and its "\r\n" fit into the 256 characters.
    const char* text = buffer + offset;
    std::size_t limit = sizeof fTempBuffer - 3;
    if (buffer == fCharBuffer || buffer == fCharBufferIsr) {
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

void TraceFileImpl::DoWriteIsr(evTF_TraceIsr* event)
{
    Lock();
    if (event->argCount == 0) {
        DoWrite(fCharBufferIsr, event->textIndex, event->flagKey);
    } else if (event->argCount >= 1 && event->argCount <= 4) {
        char format[256];
        std::size_t room = static_cast<std::size_t>(kRingSize - event->textIndex);
        std::size_t length = boundedLength(fCharBufferIsr + event->textIndex, room < 255 ? room : 255);
        std::memcpy(format, fCharBufferIsr + event->textIndex, length);
        format[length] = 0;
        char line[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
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

int TraceFileImpl::Open(const char* path, int isMain)
{
    Lock();
    ifcVFileSystem* fs = theVFileSystem();
    if (!fs || !path || (isMain && fMainTraceFile)) {
        Unlock();
        return 0;
    }
    if (!fEvTraceList) {
        fEvTraceList = new evTF_Trace[kEvents];
        fEvTraceListIsr = new evTF_TraceIsr[kEventsIsr];
    }
    int result = 0;
    if (isMain) {
        fMainTraceFileName = path;
        fMainTraceFile = fs->OpenFile(path, kTraceOpenMode);
        result = fMainTraceFile ? 1 : 0;
    } else if (ifcVFile* file = fs->OpenFile(path, kTraceOpenMode)) {
        fTraceFileInfoList.push_back(new TraceFileInfo(file, path));
        for (auto& entry : fTraceFlagInfoList) {
            if (entry.second->GetFileName() == path) entry.second->SetFile(file);
        }
        result = 1;
    }
    Unlock();
    return result;
}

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
                break;
            }
        }
        for (auto& entry : fTraceFlagInfoList) {
            if (entry.second->GetFileName() == name) entry.second->SetFile(nullptr);
        }
    }
    Unlock();
}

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

void TraceFileImpl::removeTraceFlagInfoList(TraceFlagInfo* info)
{
    for (auto it = fTraceFlagInfoList.begin(); it != fTraceFlagInfoList.end(); ++it) {
        if (it->second == info) {
            fTraceFlagInfoList.erase(it);
            return;
        }
    }
}

TraceFlagInfo* TraceFileImpl::getTraceFlagInfoList(int* key) const
{
    auto it = fTraceFlagInfoList.find(key);
    return it == fTraceFlagInfoList.end() ? nullptr : it->second;
}
