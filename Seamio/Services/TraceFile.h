#pragma once
// The library's diagnostic trace: lines from any thread are copied into fixed rings
// and written to trace files on the writer's framework thread. A line goes where
// its flag's assignment says: a file of its own, the main trace file, or both.
#include <atomic>
#include <cstdint>
#include <list>
#include <map>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Framework/OMReactive.h"
#include "Seamio/Framework/OMString.h"
#include "Seamio/Services/ifcVFileSystem.h"

class evTF_Trace : public OMEvent {
public:
    static constexpr short kId = 25601;
    evTF_Trace() : OMEvent(kId, false) {}
    bool isTypeOf(short id) const override { return id == kId; }
    int textIndex = 0;
    int* flagKey = nullptr;
    std::atomic<bool> pending {false};
};

class evTF_TraceIsr : public OMEvent {
public:
    static constexpr short kId = 25602;
    // Who has the slot: the fields below belong to the poster while it fills the slot
    // and to the writer while it reads it, never to both.
    enum State : int {
        kFree,    // not queued
        kFilling, // the poster writes it
        kQueued,  // waiting in the writer's queue
        kReading, // the writer copies it out
        kMissed,  // the writer found it being filled: the poster queues it again
    };
    evTF_TraceIsr() : OMEvent(kId, false) {}
    bool isTypeOf(short id) const override { return id == kId; }
    int textIndex = 0;
    int* flagKey = nullptr;
    int argCount = 0;
    int param1 = 0;
    int param2 = 0;
    int param3 = 0;
    int param4 = 0;
    std::atomic<int> state {kFree};
};

class TraceFileInfo {
public:
    TraceFileInfo(ifcVFile* file, const OMString& name) : fFile(file), fFileName(name) {}
    virtual ~TraceFileInfo() = default;
    ifcVFile* GetFile() const { return fFile; }
    void SetFile(ifcVFile* file) { fFile = file; }
    OMString GetFileName() const { return fFileName; }
    ifcVFile* getFFile() const { return fFile; }
    void setFFile(ifcVFile* file) { fFile = file; }
    OMString getFFileName() const { return fFileName; }
    void setFFileName(const OMString& name) { fFileName = name; }

private:
    ifcVFile* fFile;
    OMString fFileName;
};

class TraceFlagInfo {
public:
    TraceFlagInfo(int duplicateInMainTrace, ifcVFile* file, int* flagKey, const OMString& outputFileName)
        : fDuplicateInMainTrace(duplicateInMainTrace), fFile(file), fFlagKey(flagKey), fOutputFileName(outputFileName)
    {
    }
    virtual ~TraceFlagInfo() = default;
    int GetDuplicateInMainTrace() const { return fDuplicateInMainTrace; }
    ifcVFile* GetFile() const { return fFile; }
    int SetFile(ifcVFile* file)
    {
        fFile = file;
        return 1;
    }
    OMString GetFileName() const { return fOutputFileName; }
    int getFDuplicateInMainTrace() const { return fDuplicateInMainTrace; }
    void setFDuplicateInMainTrace(int v) { fDuplicateInMainTrace = v; }
    ifcVFile* getFFile() const { return fFile; }
    void setFFile(ifcVFile* file) { fFile = file; }
    int* getFFlagKey() const { return fFlagKey; }
    void setFFlagKey(int* key) { fFlagKey = key; }
    OMString getFOutputFileName() const { return fOutputFileName; }
    void setFOutputFileName(const OMString& name) { fOutputFileName = name; }

private:
    int fDuplicateInMainTrace;
    ifcVFile* fFile;
    int* fFlagKey;
    OMString fOutputFileName;
};

class TraceFileImpl : public OMReactive {
public:
    static constexpr int kRingSize = 4096;
    static constexpr int kRingLimit = 3839; // a line of 255 characters and its zero fit above it
    static constexpr int kMaxLine = 255;
    static constexpr int kEvents = 500;
    static constexpr int kEventsIsr = 250;
    // Copies of an interrupt line that a poster overwrote meanwhile before it is dropped.
    static constexpr int kIsrCopyTries = 3;

    // The thread that serves the writer's event queue; null for the framework's main thread.
    explicit TraceFileImpl(OMThread* thread = nullptr);
    ~TraceFileImpl() override;

    bool startBehavior() override;

    void Lock() { fMutex->lock(); }
    void Unlock() { fMutex->unlock(); }
    // Texts longer than 255 characters are cut.
    void WriteUnlocked(const char* text, int* flagKey);
    void Write(const char* text, int* flagKey);
    // Takes no lock and formats nothing; one poster at a time.
    void WriteIsr(const char* format, int* flagKey, int* p1, int* p2, int* p3, int* p4);

    int Open(const char* path, int isMain);
    void Close(const char* name);
    int AssignTraceFlag(int* flagKey, const char* fileName, int duplicateInMainTrace);
    int RestartAll();
    void EnableTraceToStdOut(int on) { fTraceToStdOut = on; }

    void addTraceFileInfoList(TraceFileInfo* info) { fTraceFileInfoList.push_back(info); }
    void removeTraceFileInfoList(TraceFileInfo* info) { fTraceFileInfoList.remove(info); }
    void clearTraceFileInfoList() { fTraceFileInfoList.clear(); }
    std::list<TraceFileInfo*>::const_iterator getTraceFileInfoList() const { return fTraceFileInfoList.begin(); }
    std::list<TraceFileInfo*>::const_iterator getTraceFileInfoListEnd() const { return fTraceFileInfoList.end(); }
    void addTraceFlagInfoList(int* key, TraceFlagInfo* info) { fTraceFlagInfoList.emplace(key, info); }
    void removeTraceFlagInfoList(int* key) { fTraceFlagInfoList.erase(key); }
    void removeTraceFlagInfoList(TraceFlagInfo* info);
    void clearTraceFlagInfoList() { fTraceFlagInfoList.clear(); }
    TraceFlagInfo* getTraceFlagInfoList(int* key) const;
    std::map<int*, TraceFlagInfo*>::const_iterator getTraceFlagInfoList() const { return fTraceFlagInfoList.begin(); }
    std::map<int*, TraceFlagInfo*>::const_iterator getTraceFlagInfoListEnd() const { return fTraceFlagInfoList.end(); }

    ifcVFile* getMainTraceFile() const { return fMainTraceFile; }
    void setMainTraceFile(ifcVFile* file) { fMainTraceFile = file; }
    ifcVFileSystem* getVFileSystem() const { return fVFileSystem; }
    void setVFileSystem(ifcVFileSystem* fs) { fVFileSystem = fs; }
    OMString getFMainTraceFileName() const { return fMainTraceFileName; }
    void setFMainTraceFileName(const OMString& name) { fMainTraceFileName = name; }
    int getFBufferIndex() const { return fBufferIndex; }
    int getFEvTraceIndex() const { return fEvTraceIndex; }
    int getFTraceToStdOut() const { return fTraceToStdOut; }

protected:
    void rootState_entDef() override { m_state = 1; }
    int rootState_dispatchEvent(short id) override;

private:
    void DoWrite(const char* buffer, int offset, int* flagKey);
    // The line of a slot copied out, with its format.
    void DoWriteIsr(const evTF_TraceIsr* event, const char* format);
    // The writer's side of an interrupt slot: copies it out and frees it.
    void ConsumeIsr(evTF_TraceIsr* event);
    // Copies the format of a slot out of the interrupt ring; false when the poster
    // wrote over it during the copy.
    bool CopyIsrText(const evTF_TraceIsr& event, char (&out)[kMaxLine + 1]) const;
    static void writeLine(ifcVFile* file, const char* line, unsigned int length);

    int fBufferIndex = 0;
    // The interrupt ring's indices and characters are shared with the writer without a
    // lock: atomics, and the positions below tell it which characters the poster may
    // be writing while it copies.
    std::atomic<int> fBufferIndexIsr {0};
    char* fCharBuffer;
    char* fCharBufferIsr;
    int fEvTraceIndex = 0;
    std::atomic<int> fEvTraceIndexIsr {0};
    evTF_Trace* fEvTraceList = nullptr;
    std::atomic<evTF_TraceIsr*> fEvTraceListIsr {nullptr};
    // Positions in the interrupt ring counted over every lap (lap * kRingSize + index).
    std::uint64_t fIsrLapStart = 0;              // the poster's own: where this lap starts
    std::atomic<std::uint64_t> fIsrClaimed {0};  // end of the characters the poster has begun to write
    std::atomic<std::uint64_t> fIsrWritten {0};  // end of the characters it has finished
    OMString fMainTraceFileName;
    OMOSMutex* fMutex;
    char fTempBuffer[256] = {};
    int fTraceToStdOut = 0;
    ifcVFile* fMainTraceFile = nullptr;
    std::list<TraceFileInfo*> fTraceFileInfoList;
    std::map<int*, TraceFlagInfo*> fTraceFlagInfoList;
    ifcVFileSystem* fVFileSystem = nullptr;
    int m_state = 0;
};

extern TraceFileImpl* gTraceFile;
// Where writers format a line while they hold the trace lock.
extern char gBuf[256];
TraceFileImpl* theTraceFile();

extern int ACT_CTRL_DEEP_TRACE, ACT_CTRL_TRACE, CUTTER_TRACE, EMB_MOVE_TRACE, EMB_UNIT_TRACE, FATAL_TRACE,
    FEEDER_TRACE, HEM_SEWING_TRACE, KL_TRACE, MMC_DEEP_TRACE, MMC_TRACE, MM_TRACE, NEEDLE_TRACE, PFOOT_DEEP_TRACE,
    PFOOT_MEASURE_TRACE, PFOOT_TRACE, SBUF_TRACE, SCP_DEEP_TRACE, SCP_TRACE, SC_PAT_DEEP_TRACE, SC_PAT_TRACE,
    SENS_DEEP_TRACE, SENS_TRACE, SER_DEEP_TRACE, SER_LOG_TRACE, SEW_CTRL_SPEED_LIMITATION_TRACE, SEW_CTRL_TRACE,
    SM_TRACE, SPH_DEEP_TRACE, SPH_TRACE, SPT_TRACE, SP_STITCH_EXPORT_TRACE, TCD_BOARD_TRACE, TCD_CCP_TRACE,
    TCD_DEEP_TRACE, TCD_TRACE, TRUE_TRACE, UT_CTRL_TRACE, UT_TRACE, QOR_IMAGE_GEN_TRACE, WIND_CTRL_TRACE;
