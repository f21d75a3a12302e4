#pragma once
// A thread-safe pool of 16-bit ids: recycle mode hands out 1 .. max and reuses
// returned ids oldest first; wrap mode counts 0 .. max round and round.
#include <list>

#include "Seamio/Framework/OMOSMutex.h"

class UniqueId {
public:
    UniqueId(int overflow, unsigned short maxVal);
    UniqueId(int overflow, unsigned short maxVal, int priority);
    ~UniqueId();
    UniqueId(const UniqueId&) = delete;
    UniqueId& operator=(const UniqueId&) = delete;

    // 0 when a recycle-mode pool is exhausted.
    unsigned short GetUnique();
    void DeleteUnique(unsigned short id);
    unsigned short GetMin() const;
    unsigned short GetMax() const { return m_maxVal; }

    unsigned short getM_maxVal() const { return m_maxVal; }
    void setM_maxVal(unsigned short v) { m_maxVal = v; }
    unsigned short getM_minVal() const { return m_minVal; }
    void setM_minVal(unsigned short v) { m_minVal = v; }
    int getM_overflow() const { return m_overflow; }
    void setM_overflow(int v) { m_overflow = v; }
    OMOSMutex* getM_pMutex() const { return m_pMutex; }
    void setM_pMutex(OMOSMutex* m) { m_pMutex = m; }
    unsigned short getM_uniqueValue() const { return m_uniqueValue; }
    void setM_uniqueValue(unsigned short v) { m_uniqueValue = v; }
    std::list<unsigned short> getM_recycle() const;
    void setM_recycle(const std::list<unsigned short>& ids);

private:
    unsigned short m_maxVal;
    unsigned short m_minVal = 0;
    int m_overflow;
    OMOSMutex* m_pMutex;
    std::list<unsigned short> m_recycle;
    unsigned short m_uniqueValue = 0;
};
