#pragma once
// Steps a user takes in a sheet that saves a file, shared by the programs' scenario tests.
#include "Platform/AppKit/Headless/Harness.h"

#include <cstdint>
#include <string>

namespace QorPlatform::AppKit::Headless {

// A sheet that chooses a kind from a pop-up and saves through a save panel (as export
// dialogs do): the pop-up set by clicking the item with the tag (titles may hold a "/"),
// the save panel answered with the path, the OK button clicked, and whatever asks after
// that answered. Empty on success, else what went wrong.
std::string SaveThroughSheetWithPopUpTag(Harness& harness, Window& sheet, const std::string& popUpIdentifier,
                                         int64_t tag, const std::string& okIdentifier, const std::string& path);

} // namespace QorPlatform::AppKit::Headless
