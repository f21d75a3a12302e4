#pragma once
// Kind numbers, machine brands and the small enumerations shared by the public
// interfaces and the file formats, with the records other parts of the library
// define and the interfaces pass along.

// The SD type of an object; 11 and 12 are unassigned.
typedef unsigned short SD_TYPE;
enum : unsigned short {
    SD_TYPE_INVALID = 0,
    SD_TYPE_END = 1,
    SD_TYPE_ROOT = 2,
    SD_TYPE_NORMAL_DESIGN = 3,
    SD_TYPE_SEQUENCE = 4,
    SD_TYPE_COLOUR_BLOCK = 5,
    SD_TYPE_PATTERN = 6,
    SD_TYPE_SATIN = 7,
    SD_TYPE_BUTTONHOLE4 = 8,
    SD_TYPE_BUTTONHOLE6 = 9,
    SD_TYPE_DARNING = 10,
    SD_TYPE_FIX = 13,
    SD_TYPE_STOP = 14,
    SD_TYPE_CUT = 15,
    SD_TYPE_EMBSEQ = 16,
    SD_TYPE_FONTCHAR_EMB = 17,
    SD_TYPE_FONTCHAR_SEW = 18,
    SD_TYPE_EMBTEXT = 19,
    SD_TYPE_BARTACK = 20,
    SD_TYPE_SEWBUTTON = 21,
    SD_TYPE_4DIR = 22,
    SD_TYPE_APPLIQUE = 23,
    SD_TYPE_FREEMOTION = 24,
    SD_TYPE_8DIR = 25,
    SD_TYPE_STAPLING = 26,
    SD_TYPE_PARTSATIN = 27,
    SD_TYPE_STITCHSEWSEQ = 28,
    SD_TYPE_FONT_EMB = 29,
    SD_TYPE_FONT_SEW = 30,
    SD_TYPE_FIXED_GROUP = 31,
    SD_TYPE_OUTLINE = 32,
    SD_TYPE_DIVIVIRIONPATTERN = 33,
    SD_TYPE_PATTERN_DESIGN = 34,
    SD_TYPE_COLOUR_BLOCK_W_EFFECT = 35,
    SD_TYPE_PATTERN_DESIGN_W_EFFECT = 36,
    SD_TYPE_BUTTONHOLE7 = 37,
    SD_TYPE_SHAPE = 38,
};
// The enumerator name of an SD type; "?" for a number without one.
const char* SDTypeName(SD_TYPE type);
// True for the numbers that name a kind of object (1 .. 38 without 11 and 12).
bool SDTypeIsAssigned(SD_TYPE type);

enum SL_PRODUCT_BRAND : int { SL_PRODUCT_BRAND_MOLNE = 1, SL_PRODUCT_BRAND_BC = 2 };
// Allowed-brands sets: bit 0x1 admits brand 1, bit 0x2 brand 2.
bool SDBrandSetAdmits(unsigned int brandSet, int brand);
// "Molne," and "BC," for the bits that are set.
const char* SDBrandSetText(unsigned int brandSet);

enum SD_DIRECTION : int { SD_DIRECTION_FORWARD = 0, SD_DIRECTION_BACKWARD = 1 };
enum SD_ITERATOR_MODE : int { SD_ITERATOR_MODE_FLAT = 0, SD_ITERATOR_MODE_DEEP = 1, SD_ITERATOR_MODE_SINGLE = 2 };

enum SD_CMD_PATTERN : int { SD_CMD_FIX = 0, SD_CMD_STOP = 1, SD_CMD_CUT = 2, SD_CMD_NONE = 3 };
// The SD type of a command item made from a command kind; 0 for any other value.
SD_TYPE SDTypeOfCommand(SD_CMD_PATTERN command);
// The command kind of an item's SD type; 3 when it is not a command.
SD_CMD_PATTERN SDCommandOfType(SD_TYPE type);

// -1 selects the fabric-independent settings; fabric f the settings under key f + 1.
typedef int SD_FABRIC;
inline int SDFabricKey(SD_FABRIC fabric) { return fabric + 1; }

enum SD_PATTERN_OBSERVER_TYPE : int { SD_PATTERN_OBSERVER_NORMAL = 0, SD_PATTERN_OBSERVER_SEQUENCE = 1 };
enum SD_BALANCE_MODE : int { SD_BALANCE_MODE_NONE = 0, SD_BALANCE_MODE_1 = 1, SD_BALANCE_MODE_2 = 2 };
enum SD_STITCH_DATA_TYPE : int {
    SD_STITCH_DATA_COMMON = 0,
    SD_STITCH_DATA_DESIGN = 1,
    SD_STITCH_DATA_SDC001 = 2,
    SD_STITCH_DATA_NONE = 255,
};
enum SD_CUTTING_NEEDLE_TECHNIQUE_TYPE : int {
    SD_CUTTING_NEEDLE_0 = 0,
    SD_CUTTING_NEEDLE_45 = 1,
    SD_CUTTING_NEEDLE_90 = 2,
    SD_CUTTING_NEEDLE_135 = 3,
    SD_CUTTING_NEEDLE_NONE = 4,
};
// The command carried with every stitch; 0 is a plain stitch.
typedef int SD_COMMAND;

// Records and enumerations defined with the parts of the library that own them.
struct SD_SETTING;
struct SD_SCALE_SETTINGS;
struct SD_PATTERN_STATIC_PARAMETERS;
struct SD_SEW_RECOMMENDATIONS;
struct SD_GEOMETRIC_PROPERTIES;
struct SD_DYNAMIC_PROPERTIES;
struct SD_STITCH_DATA;
struct SD_PART_DATA;
struct SD_PART_STITCH_DATA;
struct SD_OUTLINE_DATA;
struct SD_OUTLINE_STITCH_DATA;
struct SD_OUTLINE_OBJECT_DATA;
struct SD_FONT_CHARACTER_PARAMETERS;
struct SD_FONT_CHARACTER_BASELINE;
struct SD_DESIGN_CHARACTER;
struct SD_DESIGN_SETTING;
struct SD_DESIGN_PROPERTIES;
struct SD_DESIGN_OPTIONS;
struct SD_SHAPE;
struct SD_STITCH_UM;
struct SD_STITCH_INFO;
struct SD_RELATIVE_PROPERTIES;
struct RGB_T;
enum SD_TAPERING_SHAPE_TYPE : int;
enum SD_ALIGNMENT_WIDTH : int;
enum SD_ALIGNMENT_HEIGHT : int;
enum SD_ALIGNMENT_SIDE : int;
enum SD_APPLIQUE_ATTACHEMENT_TYPE : int;
enum SDE_LAYER_DIRECTION : int;
