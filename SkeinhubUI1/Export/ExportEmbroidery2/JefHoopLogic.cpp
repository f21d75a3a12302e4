/*
 * Looks a hoop id up among the catalogue's Janome and Daltro machines, then tests the design's
 * rectangle against the hoop's natural size, first as it stands and then with width and height
 * exchanged. DetermineJefHoopAtStartup gives a choice with both design flags off, and
 * DetermineJefHoopOrientation works them out for a given rectangle. When the hoop cannot be found,
 * the first returns the caller's last choice and the second a copy switched to automatic.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/JefHoopLogic.h"

#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <climits>
#include <cmath>

namespace QorSoftware::ExportEmbroideryOSX {

namespace {

constexpr const char* kJanome = "janome";
constexpr const char* kDaltro = "daltro";

struct Found {
    Hoops::Hoop hoop;
    std::string machineId;
};

// The first hoop record of the id listed by a Janome, then a Daltro machine (a Daltro
// one only with a file version), among machines of the given id or, without one, any.
std::optional<Found> SearchHoop(const Hoops::IDatabase& db, const std::string& hoopId,
                                const std::optional<std::string>& onlyMachine)
{
    for (const char* maker : {kJanome, kDaltro})
        for (const Hoops::Machine& machine : db.GetMachines(std::string(maker))) {
            if (onlyMachine && machine.identifier != *onlyMachine)
                continue;
            for (const std::string& listed : machine.hoopList) {
                if (listed != hoopId)
                    continue;
                for (const Hoops::Hoop& hoop : db.GetHoops({listed}))
                    if (std::string_view(maker) != kDaltro || hoop.fileVerPesJef)
                        return Found{hoop, machine.identifier};
            }
        }
    return std::nullopt;
}

// Drops the fraction, so 199.9 gives 199. Negative, NaN and infinite sizes give 0, and larger ones
// are held at the uint32_t maximum, because converting a double outside the range is undefined.
uint32_t Truncated(float v)
{
    const double d = std::trunc(double(v));
    return d > 0 && std::isfinite(d) ? uint32_t(std::min(d, double(UINT32_MAX))) : 0u;
}

} // namespace

bool EmbroideryFitsImpl(const RectI& rect, const Hoops::HoopRef& hoop, bool natural)
{
    const bool referenceNatural = hoop.orientation == Hoops::HoopOrientation::Natural;
    // The extents as the test asks: exchanged when the test and the reference differ.
    const bool exchange = natural != referenceNatural;
    const int64_t X = exchange ? hoop.height : hoop.width, Y = exchange ? hoop.width : hoop.height;
    // The rectangle's coordinates count from the hoop's centre, so each edge is held to half an
    // extent, limits included. A natural hoop of 200 by 140 allows -100 to 100 across and -70 to
    // 70 down; the rotated test swaps the two. A design from 95 to 105 fails there although it is
    // only 10 wide. An odd extent loses its half unit: 141 gives 70.
    const int64_t halfX = X / 2, halfY = Y / 2;
    const auto within = [](int64_t v, int64_t half) { return -half <= v && v <= half; };
    return within(rect.left, halfX) && within(rect.right, halfX) && within(rect.top, halfY) && within(rect.bottom, halfY);
}

bool EmbroideryFitsInNatural(const RectI& rect, const Hoops::HoopRef& hoop) { return EmbroideryFitsImpl(rect, hoop, true); }
bool EmbroideryFitsInRotated(const RectI& rect, const Hoops::HoopRef& hoop) { return EmbroideryFitsImpl(rect, hoop, false); }

JefHoopInformation DetermineJefHoopOrientation(const JefHoopInformation& info, const RectI& rect, bool inputNatural)
{
    if (info.automatic)
        return info;
    const auto db = Hoops::UserInterfaceHoopCatalogue();
    // The search goes by hoop id alone; the machineId in info is neither checked nor changed.
    const auto found = db ? SearchHoop(*db, info.hoopId, std::nullopt) : std::nullopt;
    JefHoopInformation out = info;
    if (!found) {
        out.automatic = true;
        return out;
    }
    Hoops::HoopRef ref;
    ref.id = found->hoop.id;
    ref.orientation = Hoops::HoopOrientation::Natural;
    ref.width = Truncated(found->hoop.naturalWidth);
    ref.height = Truncated(found->hoop.naturalHeight);
    // Cleared before the tests, so a design that fits neither way reports false; orientation and
    // designNeedsRotate90 then keep the caller's values.
    out.designFits = false;
    if (info.hoopId == kJanomeHoopD_Giga) {
        // This hoop is never turned: the design turns instead, untested.
        out.orientation = EJanomeHoopOrientation::Natural;
        out.designNeedsRotate90 = !inputNatural;
    } else if (EmbroideryFitsInNatural(rect, ref)) {
        out.orientation = EJanomeHoopOrientation::Natural;
        out.designFits = true;
        out.designNeedsRotate90 = false;
    } else if (EmbroideryFitsInRotated(rect, ref)) {
        out.orientation = EJanomeHoopOrientation::Rotated;
        out.designFits = true;
        out.designNeedsRotate90 = false;
    }
    return out;
}

JefHoopInformation DetermineJefHoopAtStartup(const std::optional<std::string>& hoopId,
                                             const std::optional<std::string>& machineId,
                                             EJanomeHoopOrientation orientation, const JefHoopInformation& last)
{
    if (!hoopId || !machineId)
        return last;
    const auto db = Hoops::UserInterfaceHoopCatalogue();
    if (!db)
        return last;
    // The hoop is sought on the given machine first and then on any. The result names the machine
    // it was found on, which may differ from the one asked for.
    auto found = SearchHoop(*db, *hoopId, machineId);
    if (!found)
        found = SearchHoop(*db, *hoopId, std::nullopt);
    if (!found || !found->hoop.hoopIdPesJef)
        return last;
    return JefHoopInformation(false, found->hoop.id, found->machineId, orientation, false, false);
}

} // namespace QorSoftware::ExportEmbroideryOSX
