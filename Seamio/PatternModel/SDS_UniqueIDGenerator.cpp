#include "Seamio/PatternModel/SDS_UniqueIDGenerator.h"

SDS_UniqueIDGenerator* SDS_UniqueIDGenerator::Instance()
{
    // Made on first use, thread-safely; lives as long as the process.
    static SDS_UniqueIDGenerator* instance = new SDS_UniqueIDGenerator();
    return instance;
}
