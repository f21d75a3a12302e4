#pragma once
// The one question every picker asks before it changes or deletes something.
#include <string>

namespace QorSoftware {

// An OK/Cancel alert in the program's language: true when the user chose OK.
bool ConfirmOKCancel(const std::string& message, const std::string& informativeText = {});

} // namespace QorSoftware
