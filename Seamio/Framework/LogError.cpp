/*
 * Reads the global pointer once, so the tested log is the one called.
 */
#include "Seamio/Framework/LogError.h"

ifcErrorLog* gErrorLog = nullptr;

int LogError(const char* file, int line, const char* message)
{
    ifcErrorLog* log = gErrorLog;
    if (!log) return 0;
    log->Log(file, line, message);
    return 1;
}
