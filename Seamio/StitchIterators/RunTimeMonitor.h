#pragma once
// The iterators' profiler: classes register a caller name and function names,
// public operations open a Caller scope and internal steps a Function scope. The
// monitor counts finished scopes per function with the smallest and largest tick
// count, and while active logs every finished function scope with its caller.
// Ticks come from gRTMSectorCounter, which a host may advance; times from a
// stopwatch of the host's factory, when one is installed.
#include <atomic>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Seamio/Framework/OMString.h"

class TStopWatch;

// Read at the start and end of every scope; the library never advances it.
extern volatile unsigned int gRTMSectorCounter;

class RunTimeMonitor {
public:
    struct tStat {
        unsigned int functionId = 0;
        unsigned int count = 0;
        unsigned int minCount = 0xFFFFFFFFu;
        unsigned int maxCount = 0;
    };
    struct tLog {
        const void* callerObject = nullptr;
        unsigned int startCount = 0;
        unsigned int elapsedCount = 0;
        int depth = 0;
        unsigned int startTime = 0;
        unsigned int elapsedTime = 0;
        unsigned int callerClass = 0;
        unsigned int callerFunction = 0;
        unsigned int functionId = 0;
    };

    // Outside every caller scope a function scope counts nothing: it then costs
    // two loads, as the iterators open them for every stitch.
    class Function {
    public:
        explicit Function(unsigned int functionId) : functionId(functionId), monitor(RunTimeMonitor::underCaller())
        {
            if (monitor) enter();
        }
        ~Function()
        {
            if (monitor) leave();
        }
        Function(const Function&) = delete;
        Function& operator=(const Function&) = delete;

    private:
        void enter();
        void leave();
        unsigned int functionId;
        RunTimeMonitor* monitor;
        // Set by enter only.
        unsigned int startCount;
        unsigned int startTime;
    };

    class Caller {
    public:
        Caller(const void* object, unsigned int callerClass, unsigned int callerFunction);
        ~Caller();
        Caller(const Caller&) = delete;
        Caller& operator=(const Caller&) = delete;

    private:
        unsigned int callerClass;
        unsigned int callerFunction;
        const void* object;
    };

    static constexpr unsigned int kNoCaller = 0xFFFFFFFFu;
    static constexpr std::size_t kLogReserve = 1024;
    static constexpr std::size_t kStatReserve = 128;
    // The log stops growing here; ClearLog makes room again.
    static constexpr std::size_t kLogLimit = 65536;

    // Made on first use; safe from any thread.
    static RunTimeMonitor* Instance();
    // The monitor while a caller scope is open, else null.
    static RunTimeMonitor* underCaller()
    {
        RunTimeMonitor* m = s_theInstance.load(std::memory_order_acquire);
        return m && m->callerFunction.load(std::memory_order_relaxed) != kNoCaller ? m : nullptr;
    }
    static void TearDown();

    RunTimeMonitor();
    ~RunTimeMonitor();
    RunTimeMonitor(const RunTimeMonitor&) = delete;
    RunTimeMonitor& operator=(const RunTimeMonitor&) = delete;

    void Activate(bool on);
    unsigned int RegisterCaller(const char* name);
    unsigned int RegisterFunction(const char* name);
    void GetCallers(std::vector<OMString>& out) const;
    void GetFunctions(std::vector<OMString>& out) const;
    void GetStat(std::vector<tStat>& out) const;
    void GetLog(std::vector<tLog>& out) const;
    void ClearStat();
    void ClearLog();

    unsigned int FunctionEnter();
    void FunctionLeave(tLog record);
    void CallerEnter(const void* object, unsigned int callerClass, unsigned int callerFunction);
    void CallerLeave(const void* object, unsigned int callerClass, unsigned int callerFunction);

    TStopWatch* getItsTStopWatch() const { return itsTStopWatch; }
    void setItsTStopWatch(TStopWatch* watch) { itsTStopWatch = watch; }
    void cleanUpRelations() { itsTStopWatch = nullptr; }

private:
    // A short spin lock: the scopes are entered by every iterator operation.
    class Guard {
    public:
        explicit Guard(const RunTimeMonitor* m) : flag(m->busy)
        {
            while (flag.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Guard() { flag.clear(std::memory_order_release); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::atomic_flag& flag;
    };

    void initLog() { log.reserve(kLogReserve); }
    void initStat();
    void initTimer();
    unsigned int readWatch() const;
    void count(unsigned int id, unsigned int elapsed);

    mutable std::atomic_flag busy = ATOMIC_FLAG_INIT;
    bool active = false;
    std::vector<OMString> callers;
    std::vector<OMString> functions;
    std::vector<tLog> log;
    std::vector<tStat> stats;
    const void* callerObject = nullptr;
    unsigned int callerStartCount = 0;
    unsigned int callerElapsedCount = 0;
    int depth = 0;
    unsigned int callerClass = kNoCaller;
    // Read without the lock by scopes outside any caller, which then do nothing.
    std::atomic<unsigned int> callerFunction {kNoCaller};
    std::atomic<bool> hasWatch {false};
    TStopWatch* itsTStopWatch = nullptr;

    static std::atomic<RunTimeMonitor*> s_theInstance;
};

// Registration of a profiled class: its caller id and function ids, -1 until the
// first constructor registers them (once, whichever thread constructs first).
using RTMId = std::atomic<int>;
void RTMRegister(RTMId& rtmClass, const char* className, std::initializer_list<std::pair<RTMId*, const char*>> functions);
inline unsigned int RTMIdOf(const RTMId& id) { return static_cast<unsigned int>(id.load(std::memory_order_relaxed)); }
