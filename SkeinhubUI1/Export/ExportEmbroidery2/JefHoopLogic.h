#pragma once
// Which hoop a JEF file names for a Janome (or the maker's Daltro) machine, whether it is
// used natural or turned, whether the design turns instead, and the hoop the JEF page
// starts with. Read from the process-wide hoop catalogue at each call; no state.
#include "Databases/HoopCatalogue.h"
#include "Fundamentals/CommonTypes.h"

#include <optional>
#include <string>

namespace QorSoftware::ExportEmbroideryOSX {

using CommonTypes::RectI;

enum class EJanomeHoopOrientation { Natural = 0, Rotated = 1 };

struct JefHoopInformation {
    JefHoopInformation() = default;
    JefHoopInformation(bool automatic_, std::string hoopId_, std::string machineId_, EJanomeHoopOrientation orientation_,
                       bool designFits_, bool designNeedsRotate90_)
        : automatic(automatic_), hoopId(std::move(hoopId_)), machineId(std::move(machineId_)), orientation(orientation_),
          designFits(designFits_), designNeedsRotate90(designNeedsRotate90_)
    {
    }
    bool automatic = true;
    std::string hoopId;
    std::string machineId;
    EJanomeHoopOrientation orientation = EJanomeHoopOrientation::Natural;
    bool designFits = false;
    bool designNeedsRotate90 = false;
    friend bool operator==(const JefHoopInformation&, const JefHoopInformation&) = default;
};

// The hoop whose design is turned instead of the hoop.
inline constexpr const char* kJanomeHoopD_Giga = "Janome_Giga_Hoop_220";

bool EmbroideryFitsInNatural(const RectI& designRect, const Hoops::HoopRef& hoop);
bool EmbroideryFitsInRotated(const RectI& designRect, const Hoops::HoopRef& hoop);
bool EmbroideryFitsImpl(const RectI& designRect, const Hoops::HoopRef& hoop, bool natural);

JefHoopInformation DetermineJefHoopOrientation(const JefHoopInformation& info, const RectI& designRect,
                                               bool inputDesignIsInNaturalOrientation);
JefHoopInformation DetermineJefHoopAtStartup(const std::optional<std::string>& hoopId,
                                             const std::optional<std::string>& machineId,
                                             EJanomeHoopOrientation orientation, const JefHoopInformation& last);

} // namespace QorSoftware::ExportEmbroideryOSX
