#pragma once
// The click tools that put a machine command at the stitch nearest the click, edit a
// stop's message or delete a command: each turns a mouse press into one document call,
// which asks the user for details, records the undo step and changes the design.
#include "Apps/Modify/Tools/BaseToolWithCP.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Modify {

inline constexpr int32_t kToolInsertColour = 8506;
inline constexpr int32_t kToolInsertStop = 8507;
inline constexpr int32_t kToolEditStop = 8508;
inline constexpr int32_t kToolInsertTrim = 8509;
inline constexpr int32_t kToolDeleteCommand = 8510;
inline constexpr int32_t kToolInsertTieOn = 8512;
inline constexpr int32_t kToolInsertTieOff = 8513;
// Hit tolerances in device pixels.
inline constexpr double kInsertCommandTolerance = 8;
inline constexpr double kEditCommandTolerance = 12;

// What tells one command tool from another.
struct CommandToolBehaviour {
    enum class Call { Colour, Stop, EditStop, Trim, DeleteCommand, TieOn, TieOff };
    const char* name;
    const char* cursor; // null: the tool leaves the cursor alone
    bool drawsMarkers, colours, trims, appliques;
    Call call;
    double tolerance;
    bool beepsOnMiss;
};

class CommandTool : public BaseToolWithCP {
    QOR_OBJECT(Modify::CommandTool, BaseToolWithCP)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<CommandTool>& c);
    virtual const CommandToolBehaviour& behaviour() const = 0;
    std::string toolName() const { return behaviour().name; }
    void assignTool() override;
    void resignTool() override;
    void mouseDown(const QorPlatform::AppKit::Event& e);
    void onSetCursor(const QorPlatform::AppKit::Event& e);
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context);
};

class InsertColourTool : public CommandTool {
    QOR_OBJECT(Modify::InsertColourTool, CommandTool)
public:
    const CommandToolBehaviour& behaviour() const override;
};
class InsertStopTool : public CommandTool {
    QOR_OBJECT(Modify::InsertStopTool, CommandTool)
public:
    const CommandToolBehaviour& behaviour() const override;
};
class InsertTrimTool : public CommandTool {
    QOR_OBJECT(Modify::InsertTrimTool, CommandTool)
public:
    const CommandToolBehaviour& behaviour() const override;
};
class DeleteCommandTool : public CommandTool {
    QOR_OBJECT(Modify::DeleteCommandTool, CommandTool)
public:
    const CommandToolBehaviour& behaviour() const override;
};
class InsertTieOnTool : public CommandTool {
    QOR_OBJECT(Modify::InsertTieOnTool, CommandTool)
public:
    const CommandToolBehaviour& behaviour() const override;
};
class InsertTieOffTool : public CommandTool {
    QOR_OBJECT(Modify::InsertTieOffTool, CommandTool)
public:
    const CommandToolBehaviour& behaviour() const override;
};

// Also shows the numbered messages of the stops under the resting pointer as the
// view's tool tip.
class EditStopTool : public CommandTool {
    QOR_OBJECT(Modify::EditStopTool, CommandTool)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<EditStopTool>& c);
    const CommandToolBehaviour& behaviour() const override;
    void assignTool() override;
    void mouseMoved(const QorPlatform::AppKit::Event& e);
    const std::vector<uint32_t>& stops() const { return _stops; }

private:
    std::vector<uint32_t> _stops;
};

} // namespace Modify
