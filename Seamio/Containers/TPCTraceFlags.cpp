/*
 * Keeps the trace switches as plain global ints and lets callers reach them by name as well. A
 * table pairs each switch's name with its address; the getter searches it and returns that
 * address, and the setter writes through it, so code that tests the global directly sees the new
 * value.
 */
#include "Seamio/Containers/TPCTraceFlags.h"

#include <cstring>

int TPC_TRACE = 0, TPC_01_TRACE = 0, TPC_02_TRACE = 0, TPC_03_TRACE = 0, TPC_04_TRACE = 0, TPC_05_TRACE = 0,
    TPC_06_TRACE = 0, TPC_07_TRACE = 0, TPC_08_TRACE = 0, TPC_09_TRACE = 0, TPC_10_TRACE = 0, TPC_11_TRACE = 0,
    TPC_12_TRACE = 0, TPC_13_TRACE = 0, TPC_14_TRACE = 0, TPC_15_TRACE = 0, TPC_16_TRACE = 0, TPC_17_TRACE = 0,
    TPC_ST_SATIN_TRACE = 0, TPC_ST_STRAIGHT_TRACE = 0, TPC_ST_BEFORE_TURN_TRACE = 0, TPC_ST_AFTER_TURN_TRACE = 0,
    TPC_ST_BEFORE_BEFORE_TURN_TRACE = 0, TPC_ST_AFTER_AFTER_TURN_TRACE = 0;

namespace {
struct FlagName {
    const char* name;
    int* flag;
};
// The lookup knows a switch only through its row here, so a new global needs a row too, or its
// name is treated as unknown. The rows are searched from first to last, and as the names are
// unique their order does not affect the result.
const FlagName kFlags[] = {
    {"TPC_01_TRACE", &TPC_01_TRACE},
    {"TPC_02_TRACE", &TPC_02_TRACE},
    {"TPC_03_TRACE", &TPC_03_TRACE},
    {"TPC_04_TRACE", &TPC_04_TRACE},
    {"TPC_05_TRACE", &TPC_05_TRACE},
    {"TPC_06_TRACE", &TPC_06_TRACE},
    {"TPC_07_TRACE", &TPC_07_TRACE},
    {"TPC_08_TRACE", &TPC_08_TRACE},
    {"TPC_09_TRACE", &TPC_09_TRACE},
    {"TPC_10_TRACE", &TPC_10_TRACE},
    {"TPC_11_TRACE", &TPC_11_TRACE},
    {"TPC_12_TRACE", &TPC_12_TRACE},
    {"TPC_13_TRACE", &TPC_13_TRACE},
    {"TPC_14_TRACE", &TPC_14_TRACE},
    {"TPC_15_TRACE", &TPC_15_TRACE},
    {"TPC_16_TRACE", &TPC_16_TRACE},
    {"TPC_17_TRACE", &TPC_17_TRACE},
    {"TPC_ST_AFTER_AFTER_TURN_TRACE", &TPC_ST_AFTER_AFTER_TURN_TRACE},
    {"TPC_ST_AFTER_TURN_TRACE", &TPC_ST_AFTER_TURN_TRACE},
    {"TPC_ST_BEFORE_BEFORE_TURN_TRACE", &TPC_ST_BEFORE_BEFORE_TURN_TRACE},
    {"TPC_ST_BEFORE_TURN_TRACE", &TPC_ST_BEFORE_TURN_TRACE},
    {"TPC_ST_SATIN_TRACE", &TPC_ST_SATIN_TRACE},
    {"TPC_ST_STRAIGHT_TRACE", &TPC_ST_STRAIGHT_TRACE},
    {"TPC_TRACE", &TPC_TRACE},
};
} // namespace

int* TPC_GetTraceFlag(const char* name)
{
    if (!name) return nullptr;
    for (const FlagName& f : kFlags) {
        if (std::strcmp(f.name, name) == 0) return f.flag;
    }
    return nullptr;
}

int TPC_SetTraceFlag(const char* name, int value)
{
    int* flag = TPC_GetTraceFlag(name);
    if (!flag) return 0;
    *flag = value;
    return 1;
}
