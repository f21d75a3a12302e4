#include "Seamio/Interfaces/SDTypes.h"

namespace {
const char* const kTypeNames[] = {
    "SD_TYPE_INVALID", "SD_TYPE_END", "SD_TYPE_ROOT", "SD_TYPE_NORMAL_DESIGN", "SD_TYPE_SEQUENCE",
    "SD_TYPE_COLOUR_BLOCK", "SD_TYPE_PATTERN", "SD_TYPE_SATIN", "SD_TYPE_BUTTONHOLE4", "SD_TYPE_BUTTONHOLE6",
    "SD_TYPE_DARNING", nullptr, nullptr, "SD_TYPE_FIX", "SD_TYPE_STOP", "SD_TYPE_CUT", "SD_TYPE_EMBSEQ",
    "SD_TYPE_FONTCHAR_EMB", "SD_TYPE_FONTCHAR_SEW", "SD_TYPE_EMBTEXT", "SD_TYPE_BARTACK", "SD_TYPE_SEWBUTTON",
    "SD_TYPE_4DIR", "SD_TYPE_APPLIQUE", "SD_TYPE_FREEMOTION", "SD_TYPE_8DIR", "SD_TYPE_STAPLING",
    "SD_TYPE_PARTSATIN", "SD_TYPE_STITCHSEWSEQ", "SD_TYPE_FONT_EMB", "SD_TYPE_FONT_SEW", "SD_TYPE_FIXED_GROUP",
    "SD_TYPE_OUTLINE", "SD_TYPE_DIVIVIRIONPATTERN", "SD_TYPE_PATTERN_DESIGN", "SD_TYPE_COLOUR_BLOCK_W_EFFECT",
    "SD_TYPE_PATTERN_DESIGN_W_EFFECT", "SD_TYPE_BUTTONHOLE7", "SD_TYPE_SHAPE",
};
constexpr unsigned kTypeCount = sizeof kTypeNames / sizeof kTypeNames[0];
} // namespace

const char* SDTypeName(SD_TYPE type)
{
    if (type >= kTypeCount || !kTypeNames[type]) return "?";
    return kTypeNames[type];
}

bool SDTypeIsAssigned(SD_TYPE type) { return type >= 1 && type < kTypeCount && kTypeNames[type] != nullptr; }

bool SDBrandSetAdmits(unsigned int brandSet, int brand)
{
    if (brand == SL_PRODUCT_BRAND_MOLNE) return (brandSet & 0x1u) != 0;
    if (brand == SL_PRODUCT_BRAND_BC) return (brandSet & 0x2u) != 0;
    return false;
}

const char* SDBrandSetText(unsigned int brandSet)
{
    switch (brandSet & 0x3u) {
    case 1: return "Molne,";
    case 2: return "BC,";
    case 3: return "Molne,BC,";
    default: return "";
    }
}

SD_TYPE SDTypeOfCommand(SD_CMD_PATTERN command)
{
    switch (command) {
    case SD_CMD_FIX: return SD_TYPE_FIX;
    case SD_CMD_STOP: return SD_TYPE_STOP;
    case SD_CMD_CUT: return SD_TYPE_CUT;
    default: return SD_TYPE_INVALID;
    }
}

SD_CMD_PATTERN SDCommandOfType(SD_TYPE type)
{
    switch (type) {
    case SD_TYPE_FIX: return SD_CMD_FIX;
    case SD_TYPE_STOP: return SD_CMD_STOP;
    case SD_TYPE_CUT: return SD_CMD_CUT;
    default: return SD_CMD_NONE;
    }
}
