#pragma once
// Counts the nested record reads and writes of one kind over the calls of one
// load or save on this thread, so a crafted file cannot run the stack out.
template <class Tag, int Limit>
class SDF_NestingGuard {
public:
    SDF_NestingGuard() { ++depth(); }
    ~SDF_NestingGuard() { --depth(); }
    SDF_NestingGuard(const SDF_NestingGuard&) = delete;
    SDF_NestingGuard& operator=(const SDF_NestingGuard&) = delete;
    bool tooDeep() const { return depth() > Limit; }

private:
    static int& depth()
    {
        thread_local int d = 0;
        return d;
    }
};
