/*
 * Keeps one process-wide profile of named functions, fed by scope objects. A Caller scope opens
 * the measurement, Function scopes inside it raise and lower the depth, and finished scopes land
 * in the statistics slot whose index is their function id. RTMRegister hands out these ids
 * beforehand. The spin lock around the data is not re-entrant, so a method holding it may call the
 * unlocked helpers initLog, initStat, readWatch and count, but no method that takes the lock
 * itself.
 */
#include "Seamio/StitchIterators/RunTimeMonitor.h"

#include <mutex>

#include "Seamio/Interfaces/ServiceLayer.h"

volatile unsigned int gRTMSectorCounter = 0;

std::atomic<RunTimeMonitor*> RunTimeMonitor::s_theInstance {nullptr};

namespace {
std::mutex& instanceMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

RunTimeMonitor* RunTimeMonitor::Instance()
{
    // This acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished monitor. The second look under the mutex keeps two first callers from
    // making two.
    RunTimeMonitor* m = s_theInstance.load(std::memory_order_acquire);
    if (m) return m;
    std::lock_guard<std::mutex> lock(instanceMutex());
    m = s_theInstance.load(std::memory_order_relaxed);
    if (!m) {
        m = new RunTimeMonitor();
        s_theInstance.store(m, std::memory_order_release);
    }
    return m;
}

void RunTimeMonitor::TearDown()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete s_theInstance.exchange(nullptr);
}

void RTMRegister(RTMId& rtmClass, const char* className, std::initializer_list<std::pair<RTMId*, const char*>> functions)
{
    if (rtmClass.load(std::memory_order_acquire) != -1) return;
    static std::mutex registering;
    std::lock_guard<std::mutex> lock(registering);
    if (rtmClass.load(std::memory_order_relaxed) != -1) return;
    RunTimeMonitor* m = RunTimeMonitor::Instance();
    for (const auto& f : functions) f.first->store(static_cast<int>(m->RegisterFunction(f.second)));
    // The class id is stored last, with release: a thread that finds it set in the first check can
    // rely on the function ids. Stored earlier, it would let a second thread run with ids still at
    // -1.
    rtmClass.store(static_cast<int>(m->RegisterCaller(className)), std::memory_order_release);
}

RunTimeMonitor::RunTimeMonitor()
{
    initLog();
    initStat();
    initTimer();
}

RunTimeMonitor::~RunTimeMonitor()
{
    delete itsTStopWatch;
    cleanUpRelations();
}

void RunTimeMonitor::initStat()
{
    stats.reserve(kStatReserve);
    // One slot per registered function, so ids handed out before ClearStat still index the right
    // entry afterwards.
    for (std::size_t i = 0; i < functions.size(); ++i) {
        tStat s;
        s.functionId = static_cast<unsigned int>(i);
        stats.push_back(s);
    }
}

void RunTimeMonitor::initTimer()
{
    if (ifcStopWatchFactory* factory = theStopWatchFactory()) {
        itsTStopWatch = factory->CreateStopWatch();
        if (itsTStopWatch) itsTStopWatch->Start();
        hasWatch = itsTStopWatch != nullptr;
    }
}

unsigned int RunTimeMonitor::readWatch() const { return itsTStopWatch ? itsTStopWatch->GetTime() : 0; }

void RunTimeMonitor::Activate(bool on)
{
    Guard g(this);
    active = on;
}

// Unlike function names, equal caller names are not merged; each call gives a new id.
unsigned int RunTimeMonitor::RegisterCaller(const char* name)
{
    Guard g(this);
    callers.emplace_back(name);
    return static_cast<unsigned int>(callers.size() - 1);
}

// A known name gets its old id back, so classes sharing a function name share its statistics. A
// new name extends functions and stats together, which keeps id and index equal.
unsigned int RunTimeMonitor::RegisterFunction(const char* name)
{
    Guard g(this);
    OMString n(name);
    for (std::size_t i = 0; i < functions.size(); ++i)
        if (functions[i].str() == n.str()) return static_cast<unsigned int>(i);
    functions.push_back(n);
    tStat s;
    s.functionId = static_cast<unsigned int>(functions.size() - 1);
    stats.push_back(s);
    return s.functionId;
}

void RunTimeMonitor::GetCallers(std::vector<OMString>& out) const
{
    Guard g(this);
    out = callers;
}

void RunTimeMonitor::GetFunctions(std::vector<OMString>& out) const
{
    Guard g(this);
    out = functions;
}

void RunTimeMonitor::GetStat(std::vector<tStat>& out) const
{
    Guard g(this);
    out = stats;
}

void RunTimeMonitor::GetLog(std::vector<tLog>& out) const
{
    Guard g(this);
    out = log;
}

void RunTimeMonitor::ClearStat()
{
    Guard g(this);
    stats.clear();
    initStat();
}

void RunTimeMonitor::ClearLog()
{
    Guard g(this);
    log.clear();
    initLog();
}

void RunTimeMonitor::count(unsigned int id, unsigned int elapsed)
{
    if (id >= stats.size()) return;
    tStat& s = stats[id];
    ++s.count;
    // The minimum starts at the largest unsigned value, so the first scope sets it: elapsed 5,
    // then 3, leaves count 2, minimum 3 and maximum 5.
    if (elapsed < s.minCount) s.minCount = elapsed;
    if (elapsed > s.maxCount) s.maxCount = elapsed;
}

unsigned int RunTimeMonitor::FunctionEnter()
{
    if (callerFunction.load(std::memory_order_relaxed) == kNoCaller && !hasWatch.load(std::memory_order_relaxed)) return 0;
    Guard g(this);
    if (callerFunction != kNoCaller) ++depth;
    return readWatch();
}

void RunTimeMonitor::FunctionLeave(tLog record)
{
    if (callerFunction.load(std::memory_order_relaxed) == kNoCaller) return;
    Guard g(this);
    // Asked again under the lock, since the caller scope may have closed after the first check.
    if (callerFunction == kNoCaller) return;
    count(record.functionId, record.elapsedCount);
    if (active && log.size() < kLogLimit) {
        if (itsTStopWatch) record.elapsedTime = itsTStopWatch->GetTime() - record.startTime;
        record.callerObject = callerObject;
        record.callerClass = callerClass;
        record.callerFunction = callerFunction;
        // Taken before the decrement, so a function directly under the caller has depth 1 and one
        // nested in it 2. The inner record comes first in the log because its scope ends first.
        record.depth = depth;
        log.push_back(record);
    }
    --depth;
}

void RunTimeMonitor::CallerEnter(const void* object, unsigned int cls, unsigned int function)
{
    Guard g(this);
    // The outermost caller keeps the measurement when one public operation calls another.
    if (callerFunction != kNoCaller) return;
    callerObject = object;
    callerClass = cls;
    callerFunction = function;
    depth = 0;
    callerStartCount = gRTMSectorCounter;
}

void RunTimeMonitor::CallerLeave(const void*, unsigned int cls, unsigned int function)
{
    Guard g(this);
    // A nested caller with other ids stops here and leaves the outer scope open.
    if (callerClass != cls || callerFunction != function) return;
    callerElapsedCount = gRTMSectorCounter - callerStartCount;
    count(function, callerElapsedCount);
    callerFunction = kNoCaller;
    depth = 0;
}

void RunTimeMonitor::Function::enter()
{
    startCount = gRTMSectorCounter;
    startTime = monitor->FunctionEnter();
}

void RunTimeMonitor::Function::leave()
{
    tLog record;
    record.functionId = functionId;
    record.startCount = startCount;
    record.startTime = startTime;
    // Unsigned subtraction survives one wrap of the counter: from 0xFFFFFFFE to 3 gives 5.
    record.elapsedCount = gRTMSectorCounter - startCount;
    monitor->FunctionLeave(record);
}

RunTimeMonitor::Caller::Caller(const void* o, unsigned int cls, unsigned int function)
    : callerClass(cls), callerFunction(function), object(o)
{
    RunTimeMonitor::Instance()->CallerEnter(object, callerClass, callerFunction);
}

RunTimeMonitor::Caller::~Caller() { RunTimeMonitor::Instance()->CallerLeave(object, callerClass, callerFunction); }
