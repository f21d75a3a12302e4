/*
 * Builds a marker thread by looking up its texts by kind and adding the caller's colour.
 */
#include "Qh4/Emb/EmbellishmentThread.h"

namespace QorSoftware::Qh4 {

CEmbThread MakeEmbellishmentThread(EmbellishmentThreadType kind, uint8_t red, uint8_t green, uint8_t blue)
{
    struct Texts {
        const char* manufacturer;
        const char* name;
    };
    // Indexed by the enum's value, so the rows must stay in the enum's order: Beads2mm is 2 and
    // picks the third row.
    static constexpr Texts kTexts[] = {
        {"Embellishment Attachment - Ribbon", "Ribbon"},
        {"Embellishment Attachment - Yarn", "Yarn"},
        {"Embellishment Attachment - Beads 2mm", "Beads 2mm"},
        {"Embellishment Attachment - Beads 4mm", "Beads 4mm"},
    };
    const auto index = uint32_t(kind);
    if (index >= std::size(kTexts))
        return MakeEmbThread(128, 128, 128, 40, MaterialType::Rayon, "", "", "");
    return MakeEmbThread(red, green, blue, 40, MaterialType::Rayon, kTexts[index].manufacturer, "",
                         kTexts[index].name);
}

} // namespace QorSoftware::Qh4
