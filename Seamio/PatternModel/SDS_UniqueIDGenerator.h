#pragma once
// The process-wide pool of node ids of patterns, sequences and sequence items:
// 1 .. 65535, returned ids handed out again first, 0 when none is left.
#include "Seamio/Services/UniqueId.h"

class SDS_UniqueIDGenerator {
public:
    static SDS_UniqueIDGenerator* Instance();
    UniqueId* getItsUniqueId() const { return itsUniqueId; }
    ~SDS_UniqueIDGenerator() { delete itsUniqueId; }
    SDS_UniqueIDGenerator(const SDS_UniqueIDGenerator&) = delete;
    SDS_UniqueIDGenerator& operator=(const SDS_UniqueIDGenerator&) = delete;

private:
    SDS_UniqueIDGenerator() : itsUniqueId(new UniqueId(0, 65535)) {}
    UniqueId* itsUniqueId;
};
