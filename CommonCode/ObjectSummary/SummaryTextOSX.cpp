/*
 * Finds the catalogued English text, swaps in the program's own wording if there is one, and asks
 * the localization layer to translate the outcome. An uncatalogued key skips all of this and shows
 * its fallback.
 */
#include "ObjectSummary/SummaryTextOSX.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ILocalization.h"

namespace QorSoftware::CanFileManager::SummaryText {

namespace {

// The program's English wording where it differs from the base texts; these are also
// the keys of its translations.
struct Wording {
    // Has to match a catalogue key exactly; a row with any other key would have no effect.
    const char* key;
    const char* english; // UTF-8
};
constexpr Wording kProgramWording[] = {
    {"IDS_SUMMARY_ALIGNSTCH_TYPE_POINT", "Alignment Stitch"},
    {"IDS_SUMMARY_AREA_APPLIQUE_1", "Applique - Standard Applique"},
    {"IDS_SUMMARY_AREA_APPLIQUE_2", "Applique - Pre-cut Piece"},
    {"IDS_SUMMARY_AREA_APPLIQUE_3", "Applique - Pre-placed Piece"},
    {"IDS_SUMMARY_AREA_APPLIQUE_4", "Applique - Cut-out"},
    {"IDS_SUMMARY_AREA_CONTSATIN_TITLE", "Continuous Satin"},
    {"IDS_SUMMARY_CURVED_CROSSHATCHFILL_L1_CURVEIN", "Curved Crosshatch - Line1 Curve In"},
    {"IDS_SUMMARY_CURVED_CROSSHATCHFILL_L1_CURVEOUT", "Curved Crosshatch - Line1 Curve Out"},
    {"IDS_SUMMARY_CURVED_CROSSHATCHFILL_L2_CURVEIN", "Curved Crosshatch - Line2 Curve In"},
    {"IDS_SUMMARY_CURVED_CROSSHATCHFILL_L2_CURVEOUT", "Curved Crosshatch - Line2 Curve Out"},
    {"IDS_SUMMARY_FDD_COUNT_MULTI_DENSITIES", "Count of Multi Color Density Values"},
    {"IDS_SUMMARY_FDD_DENSITY_SINGLE", "Single Density"},
    {"IDS_SUMMARY_FDD_SINGLE_DENSITY_VALUES", "Single Color Density Values:"},
};

} // namespace

std::wstring SummaryTextOSX::GetStringImpl(const StringId& id)
{
    const EnglishText* english = Catalogued(id.key);
    if (english == nullptr)
        return ExpandUtf8(id.fallback);
    // A copy, since the shared table entry must not change when the wording is replaced.
    std::string key = english->utf8;
    // Runs before the translation because the replaced wording is what gets looked up:
    // IDS_SUMMARY_AREA_CONTSATIN_TITLE asks for "Continuous Satin", not "Satin Column".
    for (const Wording& w : kProgramWording)
        if (id.key == w.key)
            key = w.english;
    if (const auto translated = Localization::TranslateEnglishText(key))
        return ExpandUtf8(*translated);
    return ExpandUtf8(key);
}

} // namespace QorSoftware::CanFileManager::SummaryText
