#include "Fundamentals/CriticalSection.h"

#include <pthread.h>

namespace QorSoftware {

struct CriticalSection::Record {
    pthread_mutex_t mutex;
    const char* name;
};

CriticalSection::CriticalSection(const char* name)
    : m_record(std::make_unique<Record>())
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_record->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    m_record->name = name;
}

CriticalSection::~CriticalSection() { pthread_mutex_destroy(&m_record->mutex); }

void CriticalSection::enter() { pthread_mutex_lock(&m_record->mutex); }

void CriticalSection::leave() { pthread_mutex_unlock(&m_record->mutex); }

bool CriticalSection::try_enter() { return pthread_mutex_trylock(&m_record->mutex) == 0; }

const char* CriticalSection::name() const { return m_record->name; }

} // namespace QorSoftware
