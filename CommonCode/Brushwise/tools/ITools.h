#pragma once
// The tool set of a drawing window as the document's operations see it: an action-tool
// stack over a default tool, tools known by their registered names. The window's tool
// stack implements it; tests use a recording one.
#include "Fundamentals/Optional.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Tools {

class IActionTool {
public:
    virtual ~IActionTool() = default;
};

class IContextMenuTool {
public:
    struct Item {
        std::string title;
        std::string identifier;
        std::function<void()> action;
    };
    virtual ~IContextMenuTool() = default;
    // The tool's own entries, in display order.
    virtual std::vector<Item> GetContextMenuItems() = 0;
};

class ITool {
public:
    virtual ~ITool() = default;
    virtual IContextMenuTool* GetContextMenuTool() { return nullptr; }
};

class ITools {
public:
    virtual ~ITools() = default;
    // The top of the stack; both null when it is empty.
    virtual std::pair<IActionTool*, ITool*> GetActionTool() = 0;
    // The top tool's registered name; with includeDefault false also nothing when that
    // is the default tool's name.
    virtual optional<std::string> CurrentActionToolName(bool includeDefault) = 0;
    virtual optional<std::string> GetDefaultActionToolName() const = 0;
    // False when the stack was empty.
    virtual bool PopActionTool() = 0;
    virtual void SelectActionTool(const std::string& name) = 0;
};

} // namespace QorSoftware::Tools
