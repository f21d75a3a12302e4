#pragma once
// The process-wide pool of design-node ids, 1 to 65535. A node gives its id
// back when it goes, so ids stay unique among the living nodes; with every id
// out the pool answers 0 and no node can be made. The pool outlives a tear-down
// asked for while ids are out: it ends when the last one comes back.
#include "Seamio/Services/UniqueId.h"

class SDE_UniqueIDGenerator {
public:
    static constexpr unsigned short kMaxId = 65535;

    // The pool, made on first use.
    static UniqueId* Instance();
    static void TearDown();
    // An id for a new node, 0 when every id is out.
    static unsigned short Take();
    // Gives back an id that Take handed out.
    static void Return(unsigned short id);
    // The ids handed out and not given back.
    static unsigned int IdsOut();

    virtual ~SDE_UniqueIDGenerator();
    SDE_UniqueIDGenerator(const SDE_UniqueIDGenerator&) = delete;
    SDE_UniqueIDGenerator& operator=(const SDE_UniqueIDGenerator&) = delete;

private:
    SDE_UniqueIDGenerator();
    UniqueId* itsUniqueId;
    unsigned int m_out = 0;
    bool m_ending = false;
    static SDE_UniqueIDGenerator* s_theInstance;
};
