#pragma once
// The nearest-thread lookup over the thread data, as its users (the colour-tone code of
// the stitch optimisation) see it. The thread lookup implements it and the engine
// set-up installs the factory that MakeThreadLookupForPlatform calls; until then there
// is no lookup.
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace QorSoftware::Data {

class IThreadLookup {
public:
    virtual ~IThreadLookup() = default;
    // Among the threads whose manufacturer text equals `manufacturer` exactly, writes
    // the one nearest to the colour into `thread` and answers true; false, with
    // `thread` untouched, when there is no thread of that name.
    virtual bool GetNearestThread(uint8_t red, uint8_t green, uint8_t blue, std::string manufacturer,
                                  Qh4::CEmbThread& thread) = 0;
    // The thread of the same range nearest to the thread's first colour; empty for a
    // thread without colours or a range without threads.
    virtual optional<Qh4::CEmbThread> GetNearestThread(const Qh4::CEmbThread& thread);
};

using ThreadDatabasePaths = std::pair<std::wstring, std::wstring>;
using ThreadLookupFactory = std::function<std::unique_ptr<IThreadLookup>(const optional<ThreadDatabasePaths>&)>;

void SetThreadLookupFactory(ThreadLookupFactory factory);
// A new lookup over the given databases, or the installed system and user ones; null
// while no factory is installed.
std::unique_ptr<IThreadLookup> MakeThreadLookupForPlatform(const optional<ThreadDatabasePaths>& paths = nullopt);

} // namespace QorSoftware::Data
