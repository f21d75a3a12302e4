#pragma once
// The switches of the thread-portion calculators' trace, all off at start.

extern int TPC_TRACE, TPC_01_TRACE, TPC_02_TRACE, TPC_03_TRACE, TPC_04_TRACE, TPC_05_TRACE, TPC_06_TRACE,
    TPC_07_TRACE, TPC_08_TRACE, TPC_09_TRACE, TPC_10_TRACE, TPC_11_TRACE, TPC_12_TRACE, TPC_13_TRACE, TPC_14_TRACE,
    TPC_15_TRACE, TPC_16_TRACE, TPC_17_TRACE, TPC_ST_SATIN_TRACE, TPC_ST_STRAIGHT_TRACE, TPC_ST_BEFORE_TURN_TRACE,
    TPC_ST_AFTER_TURN_TRACE, TPC_ST_BEFORE_BEFORE_TURN_TRACE, TPC_ST_AFTER_AFTER_TURN_TRACE;

// The flag of that exact name; null for a null or unknown name.
int* TPC_GetTraceFlag(const char* name);
// 1 when the flag exists and was set, else 0.
int TPC_SetTraceFlag(const char* name, int value);
