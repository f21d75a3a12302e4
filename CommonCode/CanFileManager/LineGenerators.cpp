#include "CanFileManager/LineGenerators.h"

#include <atomic>
#include <mutex>

namespace ShapeListObjects {

namespace {
std::atomic<ILineGenerators*> g_lineGenerators{nullptr};
}

ILineGenerators* GetLineGenerators() { return g_lineGenerators.load(); }
void SetLineGenerators(ILineGenerators* generators) { g_lineGenerators.store(generators); }

} // namespace ShapeListObjects

namespace MotifRun {

namespace {
std::atomic<IMotifRunGenerator*> g_motifGenerator{nullptr};

struct Database {
    std::mutex lock;
    MotifGetterFn lookup;
};
Database& TheDatabase()
{
    static Database db;
    return db;
}
} // namespace

MockMotifGetter& GetTheMockMotifGetter()
{
    static MockMotifGetter getter;
    return getter;
}

void SetMotifDatabaseLookup(MotifGetterFn lookup)
{
    auto& db = TheDatabase();
    std::lock_guard<std::mutex> guard(db.lock);
    db.lookup = std::move(lookup);
}

std::shared_ptr<const IMotif> CSimpleGetMotif::GetMotifByID(const MotifIdentifier& id, bool flag)
{
    if (const auto& mock = GetTheMockMotifGetter().function)
        return mock(id, flag);
    auto& db = TheDatabase();
    std::lock_guard<std::mutex> guard(db.lock);
    return db.lookup ? db.lookup(id, flag) : nullptr;
}

IMotifRunGenerator* GetMotifRunGenerator() { return g_motifGenerator.load(); }
void SetMotifRunGenerator(IMotifRunGenerator* generator) { g_motifGenerator.store(generator); }

} // namespace MotifRun
