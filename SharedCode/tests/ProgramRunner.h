#pragma once
// Runs a built program or a Debian tool as the user would, bounded in time.
#include <string>
#include <vector>

namespace QorSoftware::Services::Testing {

struct RunResult {
    int status = -1; // exit status; 128 + signal when killed
    std::string out;
    std::string err;
};

// `environment` entries are NAME=value, added to the test's own environment. Standard
// input is the file `input`, /dev/null when none is given.
RunResult RunProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
                     int timeoutSeconds = 120, const std::string& input = "");
// Whether a program is on the search path.
bool HaveTool(const std::string& name);

} // namespace QorSoftware::Services::Testing
