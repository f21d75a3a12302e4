#pragma once

namespace QorSoftware::Services {

// The whole qor-convert program: parses the command line, converts, returns the exit status.
int ConvertMain(int argc, char** argv);

} // namespace QorSoftware::Services
