#pragma once
// A named recursive mutex for the suite's process-wide singletons.
#include <memory>

namespace QorSoftware {

class CriticalSection {
public:
    // The name is not copied: pass a literal.
    explicit CriticalSection(const char* name);
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter();
    void leave();
    // Enters only when no other thread holds the section.
    bool try_enter();
    const char* name() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};

} // namespace QorSoftware
