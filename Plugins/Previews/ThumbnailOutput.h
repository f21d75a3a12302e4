#pragma once
// The thumbnailer program around the dispatch: arguments, caps, the PNG written in
// place of the output only when whole, and the developer switch that also writes the
// property page and picture into a private folder.
#include <string>

namespace QorSoftware::Previews {

// Largest thumbnail side accepted; the freedesktop sizes end at 1024.
constexpr int kMaxThumbnailSize = 2048;

// The exit status is 0 or the thumbnail error code (2 for bad arguments).
int ThumbnailerMain(int argc, char** argv);

// Whether an environment switch is on (its value begins with 1).
bool SwitchIsOn(const char* name);
// $XDG_RUNTIME_DIR when it is a private folder of ours, else a new private folder
// under the temporary folder; empty when neither can be had.
std::string PrivateDebugFolder();

} // namespace QorSoftware::Previews
