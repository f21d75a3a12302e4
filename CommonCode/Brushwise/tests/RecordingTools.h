#pragma once
// A tool set for tests: a stack of tool names over a default, every call recorded in
// order as "current", "default", "pop", "select:<name>".
#include "Brushwise/tools/ITools.h"

#include <string>
#include <vector>

namespace QorSoftware::Brushwise::TestSupport {

class RecordingTools final : public QorSoftware::Tools::ITools {
public:
    explicit RecordingTools(std::vector<std::string> stack = {}, optional<std::string> fallback = {})
        : stack(std::move(stack)), defaultName(std::move(fallback))
    {
    }

    std::pair<QorSoftware::Tools::IActionTool*, QorSoftware::Tools::ITool*> GetActionTool() override
    {
        calls.push_back("action");
        return {actionTool, nullptr};
    }
    optional<std::string> CurrentActionToolName(bool includeDefault) override
    {
        calls.push_back("current");
        if (stack.empty() || (!includeDefault && defaultName && stack.back() == *defaultName))
            return {};
        return stack.back();
    }
    optional<std::string> GetDefaultActionToolName() const override
    {
        calls.push_back("default");
        return defaultName;
    }
    bool PopActionTool() override
    {
        calls.push_back("pop");
        if (stack.empty())
            return false;
        stack.pop_back();
        if (stack.empty() && defaultName)
            stack.push_back(*defaultName);
        return true;
    }
    void SelectActionTool(const std::string& name) override
    {
        calls.push_back("select:" + name);
        stack.push_back(name);
    }

    std::size_t Count(const std::string& call) const
    {
        std::size_t n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    std::vector<std::string> stack;
    optional<std::string> defaultName;
    // What the top of the stack answers as its action tool.
    QorSoftware::Tools::IActionTool* actionTool = nullptr;
    mutable std::vector<std::string> calls;
};

} // namespace QorSoftware::Brushwise::TestSupport
