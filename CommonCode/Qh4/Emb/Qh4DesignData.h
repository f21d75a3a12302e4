#pragma once
// A whole design as it is loaded from and saved to the container: the info block,
// optional hoop, background and splitting records, and the sub-designs in sewing
// order (null entries are skipped when saving).
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "Qh4/IO/chunks/SplittingRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {

class Qh4DesignData {
public:
    // Rebuilds the notation from the sub-designs' texts: exactly one notes block and
    // one settings block, each the non-empty texts joined by "\n".
    void CalculateNotation();

    // The process-wide set of hoops whose designs keep their hoop sides when saved;
    // it starts with "BCMolne_240x150_Special_Techniques_Hoop".
    static void AddFlippableHoopID(const std::string& id);
    static void RemoveFlippableHoopID(const std::string& id);
    static bool IsFlippableHoopID(const std::string& id);

    libQh4::Info info;
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    std::shared_ptr<libQh4::Splitting> splitting;
    std::vector<std::shared_ptr<IEmbSubDesign>> subDesigns;
};

// Counts and bounding box of the info block from the sub-designs; the notation is
// left as it is. Bounds are cut to their low 16 bits.
void SetupQh4DesignDataInfoCountsAndBounds(const std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns,
                                           libQh4::Info& info);
// The bounding box alone.
void SetupQh4DesignDataInfoBounds(const std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns, libQh4::Info& info);
// The same from the bounds of each non-null sub-design, measured already (designs:
// whether the list had any entry).
void SetQh4DesignDataInfoBounds(bool designs, const std::vector<CommonTypes::RectI>& bounds, libQh4::Info& info);

} // namespace QorSoftware::Qh4
