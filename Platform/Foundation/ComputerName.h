#pragma once
// The name of this computer as the user sees it: the pretty host name that
// systemd-hostnamed keeps (asked over the system bus, bounded in time), else the
// host name. Nothing when neither is known.
#include <optional>
#include <string>

namespace QorPlatform::Foundation {

std::optional<std::string> LocalizedComputerName();

} // namespace QorPlatform::Foundation
