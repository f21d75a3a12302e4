#pragma once
// The library's one error report: to the host's error log when it installed one,
// dropped otherwise. Reporting never changes the reporting operation's result.

class ifcErrorLog {
public:
    virtual ~ifcErrorLog() = default;
    virtual int Log(const char* file, int line, const char* message) = 0;
};

// Set only by the host; the library reads it.
extern ifcErrorLog* gErrorLog;

// 1 when the report reached an error log, else 0.
int LogError(const char* file, int line, const char* message);
