/*
 * Keeps the identifiers of the summary texts in one X-macro list, from which the accessor
 * declarations here and the definitions, count and catalogue in the source file are generated. To
 * add a text, add one X line and raise kSummaryStringIdCount by one; nothing else is written by
 * hand. Every line of the list but the last must end in a backslash, and comments between entries
 * must use the block form, because a line comment ending in a backslash would swallow the entry
 * after it. A name used twice fails to compile, since its accessor would be defined twice.
 */
#pragma once
// The identifiers of the titles, labels and option values of object summaries, and
// their English texts. A text source looks a text up by the identifier's key; one that
// knows no text for it shows the fallback, which for these identifiers is the
// identifier's own name.
#include <array>
#include <string>

namespace QorSoftware::CanFileManager::SummaryText {

// A value type that owns both its strings, so it may be copied freely and does not depend on the
// lifetime of the characters it was made from. Text sources take it by const reference and look at
// the key first; the fallback matters only when the key is not in the catalogue. An identifier
// made elsewhere with a key of its own is therefore allowed, and is shown by its fallback.
struct StringId {
    // Has to be spelled out because the two-argument constructor suppresses the implicit one. It
    // leaves both strings empty, so two identifiers made this way compare equal. The other
    // constructor copies from C strings and must not be given null, which std::string does not
    // accept.
    StringId() = default;
    StringId(const char* keyText, const char* fallbackText) : key(keyText), fallback(fallbackText) {}

    // For the identifiers listed below this is the name as written in the list, for example
    // "IDS_SUMMARY_GENERIC_DENSITY". It is also the lookup key in the table of English texts and
    // in the table of program wordings, so renaming an entry means renaming it in the wording
    // table too, or its special wording silently stops applying.
    std::string key;      // UTF-8; compared byte for byte, case included
    // Shown as it stands, after widening from UTF-8, by the two text sources SummaryTextBase and
    // SummaryTextOSX when the key is not catalogued. For a listed identifier those two find the
    // English text first and do not get this far; there the fallback equals the key, so a source
    // that lacks the text shows a name that is easy to trace.
    std::string fallback; // UTF-8; takes no part in comparisons

    // Two identifiers with the same key are the same text even when their fallbacks differ:
    // StringId("A", "x") equals StringId("A", "y"). Code that hashes identifiers must likewise use
    // the key alone, or equal ones could land in different buckets.
    friend bool operator==(const StringId& a, const StringId& b) { return a.key == b.key; }
};

// Every summary identifier with its English text, in catalogue order (UTF-8).
#define QOR_SUMMARY_STRING_IDS(X) \
    /* Shared labels and values */ \
    X(IDS_SUMMARY_GENERIC_DENSITY, "Density") \
    X(IDS_SUMMARY_GENERIC_MOTIF_GROUP, "Group") \
    X(IDS_SUMMARY_GENERIC_MOTIF_CATEGORY, "Category") \
    X(IDS_SUMMARY_GENERIC_MOTIF_PATTERN, "Pattern") \
    X(IDS_SUMMARY_GENERIC_PATTERN, "Pattern") \
    X(IDS_SUMMARY_GENERIC_UNDERLAY, "Underlay") \
    X(IDS_SUMMARY_GENERIC_COMPENSATION, "Compensation") \
    X(IDS_SUMMARY_GENERIC_WIDTH, "Width") \
    X(IDS_SUMMARY_GENERIC_YN_YES, "yes") \
    X(IDS_SUMMARY_GENERIC_YN_NO, "no") \
    X(IDS_SUMMARY_GENERIC_NORMAL_TITLE, "Stitch") \
    X(IDS_SUMMARY_GENERIC_STITCH_LENGTH, "Stitch Length") \
    X(IDS_SUMMARY_GENERIC_HEIGHT, "Height") \
    X(IDS_SUMMARY_GENERIC_REVERSE, "Reverse") \
    X(IDS_SUMMARY_GENERIC_MIRROR, "Mirror") \
    X(IDS_SUMMARY_GENERIC_STITCHTYPE, "Stitch Type") \
    X(IDS_SUMMARY_GENERIC_RUNNING, "Running") \
    X(IDS_SUMMARY_GENERIC_TRIPLE, "Triple") \
    X(IDS_SUMMARY_GENERIC_ZIGZAG_UNDERLAY, "Zigzag Underlay") \
    X(IDS_SUMMARY_GENERIC_EDGEWALK_UNDERLAY, "Edge Walk Underlay") \
    X(IDS_SUMMARY_GENERIC_METHOD, "Method") \
    X(IDS_SUMMARY_GENERIC_MIN_GAP_SIZE, "Minimum Gap Size") \
    X(IDS_SUMMARY_GENERIC_NUMBER_OF_BARS, "Number of Bars") \
    X(IDS_SUMMARY_GENERIC_NUMBER_OF_MOTIFS, "Number of Motifs") \
    X(IDS_SUMMARY_GENERIC_PROPORTIONAL, "Proportional") \
    X(IDS_SUMMARY_GENERIC_MOTIF, "Motif") \
    X(IDS_SUMMARY_GENERIC_MOTIFFILL_CENTER_MOT12, "Center Motifs 1 and 2") \
    X(IDS_SUMMARY_GENERIC_MOTIFFILL_GAP_VERTICAL, "Gap Vertical %") \
    X(IDS_SUMMARY_GENERIC_MOTIFFILL_GAP_HORIZONTAL, "Gap Horizontal %") \
    X(IDS_SUMMARY_GENERIC_MOTIFFILL_OFFSET_VERTICAL, "Offset Vertical %") \
    X(IDS_SUMMARY_GENERIC_MOTIFFILL_OFFSET_HORIZONTAL, "Offset Horizontal %") \
    X(IDS_SUMMARY_GENERIC_MOTIFFILL_ANGLE, "Angle") \
    X(IDS_SUMMARY_GENERIC_SPACING_GAP, "Gap") \
    X(IDS_SUMMARY_GENERIC_DOUBLE, "Double") \
    X(IDS_SUMMARY_GENERIC_TYPE, "Type") \
    X(IDS_SUMMARY_GENERIC_VADADADERFILL_TITLE, "VadadAder Fill") \
    X(IDS_SUMMARY_GENERIC_FEATHERSATINONESIDE_TITLE, "Feather One Side") \
    X(IDS_SUMMARY_GENERIC_FEATHERSATIN_TITLE, "Feather Satin") \
    X(IDS_SUMMARY_GENERIC_SATINRING_TITLE, "Satin Ring") \
    X(IDS_SUMMARY_GENERIC_SIDE, "Side") \
    /* Line and column objects */ \
    X(IDS_SUMMARY_SATINLINE_TITLE, "Satin Line") \
    X(IDS_SUMMARY_RUN_TITLE, "Running Stitch") \
    X(IDS_SUMMARY_RUN_CUTWORK_TYPE, "Cutwork Type") \
    X(IDS_SUMMARY_RUN_CUTWORK_TYPE_0, "Cross-Cutting Using 2 Needles") \
    X(IDS_SUMMARY_RUN_CUTWORK_TYPE_1, "Precise Cutting Using 4 Needles") \
    X(IDS_SUMMARY_RUN_CUTWORK_LEAVE_TABS, "Leave Tabs Attached") \
    X(IDS_SUMMARY_RUN_CUTWORK_DISTANCE_BETWEEN_TABS, "Distance Between Tabs") \
    X(IDS_SUMMARY_DOUBLE_TITLE, "Double Stitch") \
    X(IDS_SUMMARY_DOUBLEZZR_TITLE, "Double Stitch with Zig-zag Return") \
    X(IDS_SUMMARY_TRIPLE_TITLE, "Triple Stitch") \
    X(IDS_SUMMARY_MOTIFLINE_TITLE, "Motif Line") \
    X(IDS_SUMMARY_MOTIFLINE_MINGAP, "Minimum Gap") \
    X(IDS_SUMMARY_MOTIFLINE_FITTOLINE, "Fit To Line") \
    X(IDS_SUMMARY_MOTIFLINE_KERNING, "Kerning") \
    X(IDS_SUMMARY_CIRCLESTITCH_TITLE, "Running Ring") \
    X(IDS_SUMMARY_COLUMNSTITCH_TITLE, "Straight Satin") \
    X(IDS_SUMMARY_CURVEDCOLUMN_TITLE, "Curved Satin") \
    /* Area objects */ \
    X(IDS_SUMMARY_AREA_TITLE, "Area") \
    X(IDS_SUMMARY_AREA_APPLIQUE, "Appliqué") \
    X(IDS_SUMMARY_AREA_APPLIQUE_0, "None") \
    X(IDS_SUMMARY_AREA_APPLIQUE_1, "Standard Appliqué") \
    X(IDS_SUMMARY_AREA_APPLIQUE_2, "Pre-cut Piece") \
    X(IDS_SUMMARY_AREA_APPLIQUE_3, "Pre-placed Piece") \
    X(IDS_SUMMARY_AREA_APPLIQUE_4, "Cut-out") \
    X(IDS_SUMMARY_AREA_LINE_IS_DIFFERENT_COLOR, "Line Is Different Color") \
    X(IDS_SUMMARY_AREA_LINE_EQUALS, "Line=") \
    X(IDS_SUMMARY_AREA_CONTSATIN_TITLE, "Satin Column") \
    X(IDS_SUMMARY_AREA_CONTSATIN_PATTERN_NUMBER, "Pattern Number") \
    X(IDS_SUMMARY_AREA_FEATHEREDSATIN_TITLE, "Feathered Satin") \
    X(IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE, "Feather Type") \
    X(IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_0, "Both Sides") \
    X(IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_1, "Side 1") \
    X(IDS_SUMMARY_AREA_FEATHEREDSATIN_FEATHERTYPE_2, "Side 2") \
    X(IDS_SUMMARY_AREA_RICHELIEU_TITLE, "Richelieu Bars") \
    X(IDS_SUMMARY_AREA_RICHELIEU_INC_ADD_FIRST_LAST, "Include Additional First and Last Bar") \
    X(IDS_SUMMARY_AREA_RICHELIEU_EDGEWALK, "Edge walk") \
    X(IDS_SUMMARY_AREA_RICHELIEU_CENTER_ZIGZAG, "Center link with zigzag return") \
    X(IDS_SUMMARY_AREA_RICHELIEU_WEB_DOUBLE_ZIGZAG, "Web double with zigzag return") \
    X(IDS_SUMMARY_AREA_TAPEREDMOTIFS_TITLE, "Tapered Motifs") \
    X(IDS_SUMMARY_TAPEREDMOTIFS_STITCHES_TYPE, "Stitches Type") \
    X(IDS_SUMMARY_SATINAREA_TITLE, "Satin Area") \
    /* Pattern fill, fill density and motif fill */ \
    X(IDS_SUMMARY_FDD_DENSITY_SINGLE, "Standard Density") \
    X(IDS_SUMMARY_FDD_COUNT_MULTI_DENSITIES, "Multicolor Gradient: Density Markers") \
    X(IDS_SUMMARY_FDD_SINGLE_DENSITY_VALUES, "Single Color Gradient:") \
    X(IDS_SUMMARY_FILL_TITLE, "Pattern Fill") \
    X(IDS_SUMMARY_FILL_ANGLE, "Angle") \
    X(IDS_SUMMARY_FILL_UNDERLAY_NONE, "None") \
    X(IDS_SUMMARY_FILL_UNDERLAY_LO, "Low") \
    X(IDS_SUMMARY_FILL_UNDERLAY_MED, "Medium") \
    X(IDS_SUMMARY_FILL_UNDERLAY_HI, "High") \
    X(IDS_SUMMARY_MOTIFFILL_TITLE, "Motif Fill") \
    /* Speciality fills */ \
    X(IDS_SUMMARY_STIPPLEFILL_TITLE, "VudidUzovuzi Fill") \
    X(IDS_SUMMARY_SPECIALITYFILL_STYLE, "Style") \
    X(IDS_SUMMARY_SPECIALITYFILL_STYLE_STRAIGHT, "Straight") \
    X(IDS_SUMMARY_SPECIALITYFILL_STYLE_CURVED, "Curved") \
    X(IDS_SUMMARY_RADIALFILL_TITLE, "Radial Fill") \
    X(IDS_SUMMARY_SPIRALFILL_TITLE, "Spiral Fill") \
    X(IDS_SUMMARY_SHAPEFILL_TITLE, "Shape Fill") \
    X(IDS_SUMMARY_SPECIALITYFILL_SHAPE, "Shape") \
    X(IDS_SUMMARY_CONTOURFILL_TITLE, "Contour Fill") \
    /* Crosshatch fills */ \
    X(IDS_SUMMARY_CROSSHATCHFILL_TITLE, "Crosshatch Fill") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STYLE, "Style") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STYLE_SQUARE, "Square") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STYLE_DIAMOND, "Diamond") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STYLE_PARALLEL, "Parallel") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STYLE_ENTER_ANGLES, "Enter Angles") \
    X(IDS_SUMMARY_CROSSHATCHFILL_ANGLE, "Angle") \
    X(IDS_SUMMARY_CROSSHATCHFILL_ANGLE1, "Angle1") \
    X(IDS_SUMMARY_CROSSHATCHFILL_ANGLE2, "Angle2") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_RUN, "Running Stitch") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_DOUBLE, "Double Stitch") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_DOUBLE_ZZR, "Double Zigzag") \
    X(IDS_SUMMARY_CROSSHATCHFILL_STITCHTYPE_TRIPLE, "Triple Stitch") \
    X(IDS_SUMMARY_CROSSHATCHFILL_ZIGZAG_WIDTH, "Zigzag Width") \
    X(IDS_SUMMARY_CURVED_CROSSHATCHFILL_TITLE, "Curved Crosshatch Fill") \
    X(IDS_SUMMARY_CURVED_CROSSHATCHFILL_L1_CURVEIN, "Line1 Curve In") \
    X(IDS_SUMMARY_CURVED_CROSSHATCHFILL_L1_CURVEOUT, "Line1 Curve Out") \
    X(IDS_SUMMARY_CURVED_CROSSHATCHFILL_L2_CURVEIN, "Line2 Curve In") \
    X(IDS_SUMMARY_CURVED_CROSSHATCHFILL_L2_CURVEOUT, "Line2 Curve Out") \
    /* Echo fill; the three style values are digits */ \
    X(IDS_SUMMARY_ECHOFILL_TITLE, "Echo Fill") \
    X(IDS_SUMMARY_ECHOFILL_COUNT, "Echo Lines") \
    X(IDS_SUMMARY_ECHOFILL_STYLE, "Style") \
    X(IDS_SUMMARY_ECHOFILL_STYLE_CIRCLE, "1") \
    X(IDS_SUMMARY_ECHOFILL_STYLE_SQUARE, "2") \
    X(IDS_SUMMARY_ECHOFILL_STYLE_DIAMOND, "3") \
    X(IDS_SUMMARY_ECHOFILL_DIRECTION, "Echo Area") \
    X(IDS_SUMMARY_ECHOFILL_INTERNAL_UNLIMITED, "Internal Fill") \
    X(IDS_SUMMARY_ECHOFILL_DIRECTION_INTERNAL, "Internal Lines") \
    X(IDS_SUMMARY_ECHOFILL_DIRECTION_EXTERNAL, "External Lines") \
    X(IDS_SUMMARY_ECHOFILL_DIRECTION_EXTERNAL_AND_INTERNAL, "External and Internal Lines") \
    X(IDS_SUMMARY_ECHOFILL_STITCHTYPE_RUN, "Running Stitch") \
    X(IDS_SUMMARY_ECHOFILL_STITCHTYPE_DOUBLE, "Double Stitch") \
    X(IDS_SUMMARY_ECHOFILL_STITCHTYPE_TRIPLE, "Triple Stitch") \
    /* Tie and alignment stitches */ \
    X(IDS_SUMMARY_TIESTITCH_TITLE, "Tie Stitch") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_FIGFOUR, "Figure Four") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_LEFT, "Straight Left") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_RIGHT, "Straight Right") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_UP, "Straight Up") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DOWN, "Straight Down") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_UL, "Straight Upper Left") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_UR, "Straight Upper Right") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DL, "Straight Down Left") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_STRAIGHT_DR, "Straight Down Right") \
    X(IDS_SUMMARY_TIESTITCH_TYPE_AUTO, "Auto") \
    X(IDS_SUMMARY_ALIGNSTCH_TITLE, "Alignment Stitch") \
    X(IDS_SUMMARY_ALIGNSTCH_TYPE_CROSS, "Cross") \
    X(IDS_SUMMARY_ALIGNSTCH_TYPE_TOPLEFT, "Top Left") \
    X(IDS_SUMMARY_ALIGNSTCH_TYPE_TOPRIGHT, "Top Right") \
    X(IDS_SUMMARY_ALIGNSTCH_TYPE_BOTTOMLEFT, "Bottom Left") \
    X(IDS_SUMMARY_ALIGNSTCH_TYPE_BOTTOMRIGHT, "Bottom Right") \
    X(IDS_SUMMARY_ALIGNSTCH_TYPE_POINT, "Point")

// Must equal the number of X lines above; the source file counts them as 0 +1 +1 and so on and
// compares the sum with this constant. It also sizes the catalogue array. If it were larger than
// the list, the last array elements would be filled with null accessors, which the loop that
// builds the English table would then call; the static_assert turns that into a build error.
// Adding one entry to the present list means changing 151 to 152.
inline constexpr int kSummaryStringIdCount = 151;

// One accessor per identifier: sid_<identifier>() gives the one object of the process.
#define QOR_DECLARE_SUMMARY_STRING_ID(name, english) const StringId& sid_##name();
// The entry IDS_SUMMARY_GENERIC_DENSITY, for example, becomes sid_IDS_SUMMARY_GENERIC_DENSITY().
// Functions are used in place of global objects so that an identifier asked for during the
// start-up of another source file is already constructed, whatever the order in which the files
// are initialised. The returned reference refers to a static object, so callers may keep it
// without copying.
QOR_SUMMARY_STRING_IDS(QOR_DECLARE_SUMMARY_STRING_ID)
#undef QOR_DECLARE_SUMMARY_STRING_ID

struct CatalogueEntry {
    // A pointer to the accessor, not to the identifier; call it to get the StringId, as in
    // entry.accessor().key. That call creates the identifier if nobody has asked for it before.
    const StringId& (*accessor)();
    // Points to a string literal, so it lives as long as the program and is not freed. Different
    // identifiers may share a text: "Angle" belongs to the pattern, motif and crosshatch fills
    // alike. A source that translates by English text, as SummaryTextOSX does, therefore gives
    // them all the same translation unless it first replaces the wording of one. Some texts, such
    // as "Appliqué", are not pure ASCII, so widen them as UTF-8 and not byte by byte.
    const char* english; // UTF-8
};
// The catalogue through the accessors, in catalogue order.
const std::array<CatalogueEntry, kSummaryStringIdCount>& SummaryStringCatalogue();

} // namespace QorSoftware::CanFileManager::SummaryText
