/*
 * Logs checkpoints in a short form when the used and given names agree, and with both names when
 * they differ.
 */
#include "SkeinhubUI1/Core/UndoCheckpoints.h"

#include "Platform/Foundation/Log.h"

namespace QorSoftware::ObjC {

void LogCheckpoint(const std::string& name, const std::string& given)
{
    if (name == given)
        QorPlatform::Foundation::Log("checkpoint - %s", name.c_str());
    else
        QorPlatform::Foundation::Log("checkpoint - %s (%s)", name.c_str(), given.c_str());
}

} // namespace QorSoftware::ObjC
