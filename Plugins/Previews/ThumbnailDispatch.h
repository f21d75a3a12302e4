#pragma once
// One thumbnail request: the file's kind by its name, then the route of that kind;
// the outcome goes to exactly one of the two callbacks before the call returns.
#include "Plugins/Previews/ThumbnailContract.h"
#include "Plugins/Previews/ThumbnailLog.h"

#include <string>

namespace QorSoftware::Previews {

void HandleThumbnailRequest(const std::string& path, SizeD maximumSize, SizeD minimumSize, ILogThing& log,
                            const OnOk& onOk, const skeinhubui1::OnError& onError);

} // namespace QorSoftware::Previews
