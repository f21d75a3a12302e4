/*
 * Expands the identifier list of the header three times: into accessor definitions, into a
 * compile-time count and into the catalogue. Since all three come from one list, they cannot drift
 * apart, and the static_assert stops the build when the declared count differs.
 */
#include "ObjectSummary/SummaryStringIds.h"

namespace QorSoftware::CanFileManager::SummaryText {

// Built on first use under the one-time initialisation of function-local statics.
#define QOR_DEFINE_SUMMARY_STRING_ID(name, english)                                                                    \
    const StringId& sid_##name()                                                                                       \
    {                                                                                                                  \
        static const StringId id(#name, #name);                                                                        \
        return id;                                                                                                     \
    }
// The name serves as both key and fallback, so an untranslated identifier shows up as its own
// name.
QOR_SUMMARY_STRING_IDS(QOR_DEFINE_SUMMARY_STRING_ID)
#undef QOR_DEFINE_SUMMARY_STRING_ID

#define QOR_COUNT_SUMMARY_STRING_ID(name, english) +1
static_assert(0 QOR_SUMMARY_STRING_IDS(QOR_COUNT_SUMMARY_STRING_ID) == kSummaryStringIdCount);
#undef QOR_COUNT_SUMMARY_STRING_ID

// Holds accessor addresses, so building the catalogue creates no StringId; each one appears when
// its accessor is first called.
const std::array<CatalogueEntry, kSummaryStringIdCount>& SummaryStringCatalogue()
{
#define QOR_SUMMARY_CATALOGUE_ENTRY(name, english) CatalogueEntry{&sid_##name, english},
    static const std::array<CatalogueEntry, kSummaryStringIdCount> catalogue = {
        QOR_SUMMARY_STRING_IDS(QOR_SUMMARY_CATALOGUE_ENTRY)};
#undef QOR_SUMMARY_CATALOGUE_ENTRY
    return catalogue;
}

} // namespace QorSoftware::CanFileManager::SummaryText
