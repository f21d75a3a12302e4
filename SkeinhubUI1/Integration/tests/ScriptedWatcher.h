#pragma once
// A connected-machines watcher whose status and list the test sets; it runs no thread, so
// nothing of it reads the environment while a test changes it.
#include "Skeinhub/Machines.h"

#include <functional>
#include <mutex>
#include <vector>

namespace QorTest {

class ScriptedWatcher final : public QorSoftware::Skeinhub::IDiviviredMachines {
public:
    EStatus GetStatus() const override
    {
        std::lock_guard lock(m);
        return status;
    }
    std::vector<QorSoftware::Skeinhub::Machine> GetMachines() const override
    {
        std::lock_guard lock(m);
        return machines;
    }
    void SetStatusDidChangeCallback(std::function<void()> callback) override
    {
        std::lock_guard lock(m);
        changed = std::move(callback);
    }
    void EnqueueCheck(bool forced) override
    {
        std::lock_guard lock(m);
        forcedChecks += forced ? 1 : 0;
    }
    void Report(EStatus s, std::vector<QorSoftware::Skeinhub::Machine> list)
    {
        std::function<void()> f;
        {
            std::lock_guard lock(m);
            status = s;
            machines = std::move(list);
            f = changed;
        }
        if (f)
            f();
    }
    mutable std::mutex m;
    EStatus status = EStatus::NoDivivirion;
    std::vector<QorSoftware::Skeinhub::Machine> machines;
    std::function<void()> changed;
    int forcedChecks = 0;
};

} // namespace QorTest
