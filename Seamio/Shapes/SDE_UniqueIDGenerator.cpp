#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"

#include <mutex>

namespace {
// Guards the pool's life and its count of ids out; the pool guards its ids.
std::mutex& lifetime()
{
    static std::mutex m;
    return m;
}
} // namespace

SDE_UniqueIDGenerator* SDE_UniqueIDGenerator::s_theInstance = nullptr;

SDE_UniqueIDGenerator::SDE_UniqueIDGenerator() : itsUniqueId(new UniqueId(0, kMaxId)) {}

SDE_UniqueIDGenerator::~SDE_UniqueIDGenerator() { delete itsUniqueId; }

UniqueId* SDE_UniqueIDGenerator::Instance()
{
    std::lock_guard<std::mutex> lock(lifetime());
    if (!s_theInstance) s_theInstance = new SDE_UniqueIDGenerator();
    return s_theInstance->itsUniqueId;
}

void SDE_UniqueIDGenerator::TearDown()
{
    std::lock_guard<std::mutex> lock(lifetime());
    if (!s_theInstance) return;
    if (s_theInstance->m_out != 0) {
        s_theInstance->m_ending = true;
        return;
    }
    delete s_theInstance;
    s_theInstance = nullptr;
}

unsigned short SDE_UniqueIDGenerator::Take()
{
    std::lock_guard<std::mutex> lock(lifetime());
    if (!s_theInstance) s_theInstance = new SDE_UniqueIDGenerator();
    const unsigned short id = s_theInstance->itsUniqueId->GetUnique();
    if (id != 0) ++s_theInstance->m_out;
    return id;
}

void SDE_UniqueIDGenerator::Return(unsigned short id)
{
    std::lock_guard<std::mutex> lock(lifetime());
    if (!s_theInstance || id == 0 || s_theInstance->m_out == 0) return;
    s_theInstance->itsUniqueId->DeleteUnique(id);
    if (--s_theInstance->m_out == 0 && s_theInstance->m_ending) {
        delete s_theInstance;
        s_theInstance = nullptr;
    }
}

unsigned int SDE_UniqueIDGenerator::IdsOut()
{
    std::lock_guard<std::mutex> lock(lifetime());
    return s_theInstance ? s_theInstance->m_out : 0;
}
