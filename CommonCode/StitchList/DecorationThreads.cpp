/*
 * Recognises decoration threads by comparing their text fields exactly, and rewrites a newer
 * ribbon record into the texts the ribbon test accepts. Colours and weights play no part in the
 * recognition.
 */
#include "StitchList/DecorationThreads.h"

#include <cstring>

namespace QorSoftware::Qh4 {

namespace {
// The field must hold exactly `text` followed by its terminating zero.
template <size_t N>
bool FieldIs(const char (&field)[N], const char* text)
{
    // Comparing n + 1 bytes includes the terminator, so a longer text with the same beginning does
    // not match. The n < N test keeps the comparison inside the field.
    const size_t n = std::strlen(text);
    return n < N && std::memcmp(field, text, n + 1) == 0;
}

template <size_t N>
void SetField(char (&field)[N], const char* text)
{
    // Copying at most N - 1 bytes over a cleared field keeps its last byte zero.
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}
} // namespace

bool IsRibbon(const ColourData& colour)
{
    return FieldIs(colour.manufacturer, "Ribbon Attachment") && FieldIs(colour.name, "Ribbon Attachment");
}

bool IsYarn(const ColourData& colour)
{
    return FieldIs(colour.manufacturer, "Embellishment Attachment - Yarn") && FieldIs(colour.name, "Yarn");
}

bool IsStringOfBeads(const ColourData& colour)
{
    return (FieldIs(colour.manufacturer, "Embellishment Attachment - Beads 2mm") && FieldIs(colour.name, "Beads 2mm")) ||
           (FieldIs(colour.manufacturer, "Embellishment Attachment - Beads 4mm") && FieldIs(colour.name, "Beads 4mm"));
}

ColourData ConvertEmbellishmentThreadForLegacy(const ColourData& colour)
{
    // The field may be full and unterminated.
    const char* ribbon = "Embellishment Attachment - Ribbon";
    // Only the manufacturer decides. Its length must be exactly 33, so a full field of 40 bytes is
    // returned unchanged.
    if (strnlen(colour.manufacturer, sizeof colour.manufacturer) != std::strlen(ribbon) ||
        std::memcmp(colour.manufacturer, ribbon, std::strlen(ribbon)) != 0)
        return colour;
    ColourData c;
    c.colourCount = 0; // zero-filled: the defaults are those of a new thread
    c.materialType = 0;
    c.weightIndex = 0;
    c.lengths[0] = 0;
    c.colourCount = 1;
    // Only the first colour survives, with its top byte cleared.
    c.colours[0] = colour.colours[0] & 0x00FFFFFF;
    c.lengths[0] = 1;
    c.materialType = 8;
    c.weightIndex = 5;
    SetField(c.code, "Ribbon");
    SetField(c.name, "Ribbon Attachment");
    SetField(c.manufacturer, "Ribbon Attachment");
    return c;
}

} // namespace QorSoftware::Qh4
