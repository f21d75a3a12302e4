/*
 * Hands out 16-bit ids under a mutex in one of two modes. With overflow set, the counter runs from
 * the minimum to the maximum and starts over; otherwise returned ids are reused first and the
 * counter stops at the maximum.
 */
#include "Seamio/Services/UniqueId.h"

#include "Seamio/Services/RCObject.h"

UniqueId::UniqueId(int overflow, unsigned short maxVal)
    : m_maxVal(maxVal), m_overflow(overflow), m_pMutex(OMOSFactory::instance()->createOMOSMutex())
{
    m_uniqueValue = m_minVal;
}

UniqueId::UniqueId(int overflow, unsigned short maxVal, int priority)
    : m_maxVal(maxVal), m_overflow(overflow), m_pMutex(OMOSFactory::instance()->createOMOSMutex(priority))
{
    m_uniqueValue = m_minVal;
}

UniqueId::~UniqueId() { delete m_pMutex; }

unsigned short UniqueId::GetUnique()
{
    QORGuard guard(m_pMutex);
    if (m_overflow) {
        if (m_uniqueValue > m_maxVal) m_uniqueValue = m_minVal;
        unsigned short id = m_uniqueValue;
        m_uniqueValue = static_cast<unsigned short>(m_uniqueValue + 1);
        return id;
    }
    if (!m_recycle.empty()) {
        // The id returned longest ago is reused first.
        unsigned short id = m_recycle.front();
        m_recycle.pop_front();
        return id;
    }
    // Counts up before returning, so the minimum itself is not issued; with a maximum of 5, a
    // counter at 4 gives 5, and the next call gives 0 for "none left".
    if (m_uniqueValue < m_maxVal) {
        m_uniqueValue = static_cast<unsigned short>(m_uniqueValue + 1);
        return m_uniqueValue;
    }
    return 0;
}

// Return an id only once, or two callers may later receive it.
void UniqueId::DeleteUnique(unsigned short id)
{
    QORGuard guard(m_pMutex);
    m_recycle.push_back(id);
}

unsigned short UniqueId::GetMin() const
{
    return m_overflow ? m_minVal : static_cast<unsigned short>(m_minVal + 1);
}

std::list<unsigned short> UniqueId::getM_recycle() const
{
    QORGuard guard(m_pMutex);
    return m_recycle;
}

void UniqueId::setM_recycle(const std::list<unsigned short>& ids)
{
    QORGuard guard(m_pMutex);
    m_recycle = ids;
}
