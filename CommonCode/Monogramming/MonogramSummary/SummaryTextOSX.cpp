/*
 * Supplies the words and templates of the monogram notes. One macro list pairs each identifier
 * with its English text and is expanded twice, into the accessor functions and into a lookup
 * table. GetString searches that table, has the localization layer translate the English text it
 * finds, and hands identifiers that are not in the table to the base class.
 */
#include "Monogramming/MonogramSummary/SummaryTextOSX.h"

#include "Fundamentals/TextConversions.h"
#include "Localization/ILocalization.h"

namespace QorSoftware::Lettering::Monogramming {

// QorFormatString fills the numbered places, so a translation may reorder them but must keep each
// number's meaning. The doubled "%%" leaves one percent sign: "Width %1%%" with 95 reads "Width
// 95%".
#define QOR_NOTES_STRING_IDS(X)                                                                                       \
    X(IDS_NOTES_LETTER_SMALL, "S")                                                                                     \
    X(IDS_NOTES_LETTER_FULL, "F")                                                                                      \
    X(IDS_NOTES_LETTERING, "Monogram: %1 (%2) %3, %4")                                                                 \
    X(IDS_NOTES_SPACING, "Spacing(%1): %2")                                                                            \
    X(IDS_NOTES_BORDER, "Border Margin: %1, Round Corners %2, Individual Letter Border %3")                            \
    X(IDS_NOTES_STATUS_ON, "On")                                                                                       \
    X(IDS_NOTES_STATUS_OFF, "Off")                                                                                     \
    X(IDS_NOTES_FONT, "Font: %1, %2")                                                                                  \
    X(IDS_NOTES_FONT_SIZE, "Size %1")                                                                                  \
    X(IDS_NOTES_FONT_WIDTH, "Width %1%%")

// The local static is built on the first call, so an identifier does not depend on the
// initialization order of other source files.
#define QOR_DEFINE_NOTES_STRING_ID(name, english)                                                                      \
    const StringId& sid_##name()                                                                                       \
    {                                                                                                                  \
        static const StringId id(#name, #name);                                                                        \
        return id;                                                                                                     \
    }
QOR_NOTES_STRING_IDS(QOR_DEFINE_NOTES_STRING_ID)
#undef QOR_DEFINE_NOTES_STRING_ID

namespace {
struct NotesEntry {
    // Holding the accessor's address instead of a StringId lets the table be constexpr.
    const StringId& (*accessor)();
    const char* english;
};
#define QOR_NOTES_ENTRY(name, english) NotesEntry{&sid_##name, english},
constexpr NotesEntry kNotes[] = {QOR_NOTES_STRING_IDS(QOR_NOTES_ENTRY)};
#undef QOR_NOTES_ENTRY
} // namespace

std::wstring SummaryTextOSX::GetString(const StringId& id)
{
    for (const NotesEntry& entry : kNotes) {
        if (entry.accessor() == id) {
            // The English text itself is the key for the translation, so rewording it in the list
            // also changes what is looked up.
            if (const auto translated = Localization::TranslateEnglishText(entry.english))
                return ExpandUtf8(*translated);
            return ExpandUtf8(entry.english); // untranslated: the English text
        }
    }
    return GetStringImpl(id);
}

} // namespace QorSoftware::Lettering::Monogramming
