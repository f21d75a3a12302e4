/*
 * Presents a sequence command as a single stitch without movement. The kind given at construction
 * decides the stitch command and the dynamic flags, while stitchIndex tells whether the walk
 * stands before, on or after the stitch; stepping changes nothing else.
 */
#include "Seamio/StitchIterators/SDS_StitchIteratorCommand.h"

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Framework/LogError.h"

RTMId SDS_StitchIteratorCommand::s_rtmClass {-1};

bool IsACommandToSkipInGoTo(SD_COMMAND command)
{
    switch (command) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 11:
    case 12:
    case 128: return true;
    default: return false;
    }
}

SDS_StitchIteratorCommand::SDS_StitchIteratorCommand(SD_CMD_PATTERN kind) : commandKind(kind)
{
    RTMRegister(s_rtmClass, "SDS_StitchIteratorCommand", {});
}

SDS_StitchIteratorCommand::SDS_StitchIteratorCommand(SDS_StitchIteratorCommand const* source)
{
    // A null source leaves the defaults, a fix command standing on its stitch.
    if (!source) {
        LogError("SDS_StitchIteratorCommand", __LINE__, "src == NULL");
        return;
    }
    commandKind = source->commandKind;
    stitchIndex = source->stitchIndex;
}

SD_COMMAND SDS_StitchIteratorCommand::stitchCommand() const
{
    if (commandKind == SD_CMD_STOP) return 2;
    if (commandKind == SD_CMD_FIX) return 1;
    return 4;
}

SD_DYNAMIC_PROPERTIES SDS_StitchIteratorCommand::GetDynamicProperties() const
{
    SD_DYNAMIC_PROPERTIES d;
    // A fix sets neither flag.
    if (commandKind == SD_CMD_STOP) d.hasCommand2 = 1;
    else if (commandKind == SD_CMD_CUT) d.hasCommand4 = 1;
    return d;
}

void SDS_StitchIteratorCommand::GetCurrentStitch(ifcSDStitchXyz& stitch) const
{
    stitch = ifcSDStitchXyz();
    stitch.setM_command(stitchCommand());
}

void SDS_StitchIteratorCommand::GetCurrentStitch(SD_STITCH_UM& stitch) const
{
    stitch = SD_STITCH_UM();
    stitch.command = stitchCommand();
}

bool SDS_StitchIteratorCommand::FastNextStitch(SD_DIRECTION direction)
{
    // The index stays within 0 to 2, so a step back from 2 returns to the stitch. The result is
    // true even at the ends; IsDone tells whether a stitch is there.
    if (direction == SD_DIRECTION_FORWARD) {
        if (stitchIndex <= 1) ++stitchIndex;
    } else if (direction == SD_DIRECTION_BACKWARD) {
        if (stitchIndex != 0) --stitchIndex;
    }
    return true;
}
