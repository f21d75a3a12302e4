#pragma once
// Starting the program that edits a design for the embroidery editor (the stitch
// editor or the digitizer): the installed program, or the one an environment
// variable names, with an argument vector and never through a shell.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::IPC {

struct EditingProgram {
    std::string installedName;    // looked for beside this program, then on $PATH
    std::string locationVariable; // "nil": none; "<existing-instance>": a running one; else a path
    std::vector<std::string> arguments;
};

EditingProgram StitchEditorProgram();
// Edit an existing design (true) or make a new one (false).
EditingProgram DigitizerProgram(bool editExisting);

// The process id of the started (or, when asked, running) program; nothing (with a
// log line) when there is none or it could not start. Returns at once: the session
// asks again every 2 s until the program listens, so nothing waits here.
optional<std::uint32_t> LaunchEditingProgram(const EditingProgram& program);

} // namespace QorSoftware::IPC
