#pragma once
// The instigator's side of having Brushwise edit a BWD picture while a sheet waits:
// Brushwise started as a new instance for the session, the sheet driven by the session's
// state, every edited version handed back numbered from 0, and the caller's helper that
// shows the sheet, runs the session and ends both together.
#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"
#include "Platform/Foundation/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Alert;
class Window;
} // namespace QorPlatform::AppKit
class EditFileInSheet;

namespace QorMac {

inline constexpr const char* kBrushwiseProgram = "qor-brushwise";
inline constexpr const char* kBrushwiseDesktopId = "com.skeinhub.dirozarida1.brushwise";
inline constexpr const char* kEmbroideryErrorDomain = "com.skeinhub.dirozarida1.embroidery.error";
inline constexpr long kFailedToStartBrushwiseCode = 1501;
inline constexpr const char* kFailedToStartBrushwise = "Failed to start Brushwise.";
inline constexpr const char* kOpeningBrushwise = "Opening Brushwise";
inline constexpr const char* kEditingInBrushwise = "Editing in Brushwise";

// The error of a start that finds no Brushwise: its description is the alert's message.
__attribute__((visibility("default"))) QorPlatform::Foundation::Error BrushwiseNotFoundError();
// An alert that shows the error: the description, and the recovery suggestion when it has one.
__attribute__((visibility("default"))) std::shared_ptr<QorPlatform::AppKit::Alert>
AlertForError(const QorPlatform::Foundation::Error& error, const std::string& description);

struct EditBwdInBrushwiseOptions {
    std::vector<uint8_t> bwdBytes;
    std::weak_ptr<EditFileInSheet> sheet;
    std::function<void(std::vector<uint8_t>, uint32_t)> onBytesReceived;
    // Where Brushwise is; nothing: the suite's program, else the desktop id's.
    std::optional<std::string> editorApplicationURL;
    std::function<void(const std::shared_ptr<QorPlatform::AppKit::Alert>&)> presentAlert;
};

// A session that has not started yet.
__attribute__((visibility("default"))) std::shared_ptr<QorSoftware::IPC::CEditBwdInBrushwiseSession>
MakeEditBwdInBrushwiseSession(EditBwdInBrushwiseOptions options);

// How a window has a picture edited: the sheet on the window, the session behind it;
// onChange gets each edited version (from any thread), onEnd runs on the main queue once
// the sheet has ended. False when Brushwise could not be started (the alert was shown on
// the window; onEnd is not called).
__attribute__((visibility("default"))) bool
EditBwdInSheet(const std::vector<uint8_t>& bwd, const std::shared_ptr<QorPlatform::AppKit::Window>& window,
               const std::string& helpIdentifier, std::function<void(std::vector<uint8_t>, uint32_t)> onChange,
               std::function<void()> onEnd);

} // namespace QorMac
