#pragma once
// Turns the design list into the filmstrip's rows: one per design in sewing order and
// a group row in front of each run of designs of one group.
#include "EmbroideryEditing/Filmstrip/FilmstripItem.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {
class RecreationParameters;
}

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;

inline constexpr FilmstripItemType kFilmstripEmbroideryItem = 1;
inline constexpr FilmstripItemType kFilmstripEmbroideryWithResizeItem = 2;
inline constexpr FilmstripItemType kFilmstripLetteringItem = 3;
inline constexpr FilmstripItemType kFilmstripMonogramItem = 4;
inline constexpr FilmstripItemType kFilmstripSuperDesignItem = 5;
inline constexpr FilmstripItemType kFilmstripDesignObjectItem = 6;
inline constexpr FilmstripItemType kFilmstripCrossStitchItem = 7;
inline constexpr FilmstripItemType kFilmstripFrameItem = 8;
inline constexpr FilmstripItemType kFilmstripFlourishItem = 9;
inline constexpr FilmstripItemType kFilmstripDecorationItem = 10;
inline constexpr FilmstripItemType kFilmstripAlignmentStitchesItem = 11;
inline constexpr FilmstripItemType kFilmstripRibbonItem = 12;
// Designs from the suite's library; the reader itself never gives these kinds.
inline constexpr FilmstripItemType kFilmstripLibraryItem = 13;
inline constexpr FilmstripItemType kFilmstripLibraryWithResizeItem = 14;
inline constexpr FilmstripItemType kFilmstripLibraryRibbonItem = 15;
inline constexpr FilmstripItemType kFilmstripYarnItem = 16;
inline constexpr FilmstripItemType kFilmstripLibraryYarnItem = 17;
inline constexpr FilmstripItemType kFilmstripStringOfBeadsItem = 18;
inline constexpr FilmstripItemType kFilmstripLibraryStringOfBeadsItem = 19;

// The list must outlive the reader; a null list gives no rows. Each read builds a
// fresh row list, which stays usable after the list changes.
std::unique_ptr<IFilmstripDesignReader> MakeFilmstripDesignReader(const CDesignElementList* list);

// The kind of a design from its recreation record and its special sub-design type;
// nothing when neither tells.
optional<FilmstripItemType> DetectEmbroiderySubdesignType(const libQh4::RecreationParameters* record,
                                                          optional<Qh4::EmbSubDesignType> special);

// The icon image name and tooltip the strip shows for a kind; both empty for a value
// it does not know.
struct FilmstripItemLook {
    std::string icon;
    std::string tooltip;
};
FilmstripItemLook FilmstripItemLookOf(FilmstripItemType type);

// Debugging aid: the rows, one line each, with the title as caption, to the log.
void TraceFilmstripItems(const std::vector<IFilmstripDesignReader::Item>& rows, const std::string& title);
std::string FilmstripItemsTraceText(const std::vector<IFilmstripDesignReader::Item>& rows, const std::string& title);

} // namespace QorSoftware::EmbroideryEditing
