/*
 * Picks the hoop, machine and PES version for a design by testing its rectangle against candidate
 * hoops, upright first and a quarter turn later where turning is allowed. Each trial fills a
 * complete result, so the callers only choose between finished trials. A hoop picked from the
 * catalogue goes through FindListedHoop and FromMatch; a plain size goes through
 * DeterminePesHoopForUserHoopImpl. When nothing fits, the upright trial is returned with
 * designFits false, so callers must check that flag.
 */
#include "SkeinhubUI1/Export/ExportEmbroidery2/PesHoopLogic.h"

#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <climits>
#include <cmath>

namespace QorSoftware::ExportEmbroideryOSX {

namespace {

// The order is a preference: FindListedHoop stops at its first match, so within one pass a Brother
// machine wins over a Baby Lock one.
constexpr const char* kPesManufacturers[] = {"brother", "babylock"};
constexpr const char* kIndustrial = "industrial";

std::shared_ptr<const Hoops::IDatabase> Catalogue() { return Hoops::UserInterfaceHoopCatalogue(); }

// Half a side, truncated toward zero, as 64 bits: a side may be any int32.
bool Within(int64_t v, int64_t half) { return -half <= v && v <= half; }

// Turning swaps the sides before the test and stores them swapped: 1000 x 1800 turned gives
// userHoopSize 1800 x 1000 with hoopShownRotated set. hoopIsRotated90 and both hoop ids keep their
// defaults, which tells this result from that of a coded hoop.
DeterminePesHoopResult SizeOnlyTrial(const RectI& rect, int32_t w, int32_t h, const std::string& machine, bool turned)
{
    DeterminePesHoopResult r;
    const int32_t W = turned ? h : w, H = turned ? w : h;
    r.pesVersion = kPesVersionOfFreeSizeHoops;
    r.designFits = TestFit(rect, W, H);
    r.hoopShownRotated = turned;
    r.machineId = machine;
    r.machineIsIndustrialNotHome = MachineIsIndustrialNotHome(machine);
    r.userHoopSize = std::make_pair(W, H);
    return r;
}

DeterminePesHoopResult CodedTrial(const RectI& rect, bool inputNatural, const Hoops::Hoop& hoop,
                                  const std::string& machine, bool turned)
{
    DeterminePesHoopResult r;
    int32_t W = RoundCatalogueSize(hoop.naturalWidth), H = RoundCatalogueSize(hoop.naturalHeight);
    // A hoop that has a code but no file version yields version 0.
    r.pesVersion = hoop.fileVerPesJef ? int32_t(*hoop.fileVerPesJef) : 0;
    bool exchange;
    if (hoop.id == kBrotherPR1000Hoop350) {
        // This hoop is never turned on the machine: the design turns instead.
        r.hoopIsRotated90 = false;
        // Untouched, the sides are exchanged only when the design is not in its natural
        // orientation. A 2000 x 3500 hoop is then tested as 3500 x 2000, and designNeedsRotate90
        // records that the design has to turn.
        exchange = inputNatural == turned;
        r.designNeedsRotate90 = exchange;
    } else {
        r.hoopIsRotated90 = turned;
        r.designNeedsRotate90 = false;
        exchange = turned;
    }
    if (exchange)
        std::swap(W, H);
    r.designFits = TestFit(rect, W, H);
    r.pesHoopId = hoop.id;
    r.catalogueHoopId = hoop.id;
    r.machineId = machine;
    r.machineIsIndustrialNotHome = MachineIsIndustrialNotHome(machine);
    return r;
}

// A catalogue hoop without a PES code is written as a free size, so pesHoopId stays empty and only
// catalogueHoopId remembers which hoop it was.
DeterminePesHoopResult UncodedTrial(const RectI& rect, const Hoops::Hoop& hoop, const std::string& machine, bool turned)
{
    DeterminePesHoopResult r = SizeOnlyTrial(rect, RoundCatalogueSize(hoop.naturalWidth),
                                             RoundCatalogueSize(hoop.naturalHeight), machine, turned);
    r.catalogueHoopId = hoop.id;
    return r;
}

// The machine is the one found, which differs from the requested one when only the second pass
// matched.
struct Match {
    Hoops::Hoop hoop;
    std::string machineId;
};

// The first machine of Brother, then Baby Lock, listing the hoop: first among the
// machines with the given id, then among all.
std::optional<Match> FindListedHoop(const Hoops::IDatabase& db, const std::string& hoopId, const std::string& machineId)
{
    for (const bool sameMachineOnly : {true, false})
        for (const char* maker : kPesManufacturers)
            for (const Hoops::Machine& machine : db.GetMachines(std::string(maker))) {
                if (sameMachineOnly && machine.identifier != machineId)
                    continue;
                for (const std::string& listed : machine.hoopList) {
                    if (listed != hoopId)
                        continue;
                    // A listed id for which the catalogue returns no hoop does not end the search;
                    // the next machine may still give one.
                    const auto hoops = db.GetHoops({listed});
                    if (!hoops.empty())
                        return Match{hoops.front(), machine.identifier};
                }
            }
    return std::nullopt;
}

DeterminePesHoopResult FromMatch(const RectI& rect, bool inputNatural, const Match& m)
{
    // The presence of a PES code decides between the coded and the free-size form. In both, the
    // turned trial is returned only if it fits, so a design too large either way is reported
    // against the upright hoop.
    if (m.hoop.hoopIdPesJef) {
        DeterminePesHoopResult untouched = CodedTrial(rect, inputNatural, m.hoop, m.machineId, false);
        if (untouched.designFits || m.hoop.id == kBrotherPR1000Hoop350)
            return untouched;
        DeterminePesHoopResult turned = CodedTrial(rect, inputNatural, m.hoop, m.machineId, true);
        return turned.designFits ? turned : untouched;
    }
    DeterminePesHoopResult untouched = UncodedTrial(rect, m.hoop, m.machineId, false);
    if (untouched.designFits)
        return untouched;
    DeterminePesHoopResult turned = UncodedTrial(rect, m.hoop, m.machineId, true);
    return turned.designFits ? turned : untouched;
}

} // namespace

int32_t RoundCatalogueSize(float value)
{
    // Non-finite values and the limits are dealt with before the cast, because converting a double
    // outside the int32 range is undefined. 2.5 becomes trunc(3.0) = 3, and -2.5 becomes
    // -trunc(3.0) = -3.
    const double f = double(value);
    if (!std::isfinite(f))
        return 0;
    const double r = f > 0 ? std::trunc(f + 0.5) : -std::trunc(0.5 - f);
    return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : int32_t(r);
}

bool TestFit(const RectI& rect, int32_t width, int32_t height)
{
    // The rectangle is measured from the hoop's centre. A width of 1001 has a half of 500, so a
    // right edge of 500 fits and 501 does not; a size of -2 or less fits nothing.
    const int64_t halfW = int64_t(width) / 2, halfH = int64_t(height) / 2;
    return Within(rect.left, halfW) && Within(rect.top, halfH) && Within(rect.right, halfW) && Within(rect.bottom, halfH);
}

// The first machine with the id decides. An unknown id, a machine without a type and an absent
// catalogue all count as not industrial.
bool MachineIsIndustrialNotHome(const std::string& machineId)
{
    const auto db = Catalogue();
    if (!db)
        return false;
    for (const char* maker : kPesManufacturers)
        for (const Hoops::Machine& machine : db->GetMachines(std::string(maker)))
            if (machine.identifier == machineId)
                return machine.brotherMachineType && *machine.brotherMachineType == kIndustrial;
    return false;
}

DeterminePesHoopResult DeterminePesHoopForUserHoopImpl(const RectI& rect, int32_t width, int32_t height,
                                                       const std::string& machineId, bool tryRotation)
{
    DeterminePesHoopResult untouched = SizeOnlyTrial(rect, width, height, machineId, false);
    if (!tryRotation || untouched.designFits)
        return untouched;
    DeterminePesHoopResult turned = SizeOnlyTrial(rect, width, height, machineId, true);
    return turned.designFits ? turned : untouched;
}

DeterminePesHoopResult DeterminePesHoopForUserHoop(const RectI& rect, bool, int32_t width, int32_t height,
                                                   const std::string& machineId)
{
    return DeterminePesHoopForUserHoopImpl(rect, width, height, machineId, false);
}

DeterminePesHoopResult DeterminePesHoopForNoHoop(const RectI& rect, bool, const BrotherLastGoodHoop& last)
{
    return DeterminePesHoopForUserHoopImpl(rect, last.userHoopWidth, last.userHoopHeight, last.machineId, true);
}

DeterminePesHoopResult DeterminePesHoopForChangeHoop(const RectI& rect, bool inputNatural, const std::string& hoopId,
                                                     const std::string& machineId, const BrotherLastGoodHoop& last)
{
    const auto db = Catalogue();
    if (db) {
        if (const auto m = FindListedHoop(*db, hoopId, machineId))
            return FromMatch(rect, inputNatural, *m);
    }
    // The requested hoop was not found, so the last hoop stands in. A size-only one is paired with
    // the machine requested now, whereas the fallbacks below use the last machine.
    if (last.isUserHoop)
        return DeterminePesHoopForUserHoopImpl(rect, last.userHoopWidth, last.userHoopHeight, machineId, true);
    if (db) {
        if (const auto m = FindListedHoop(*db, last.hoopId, last.machineId))
            return FromMatch(rect, inputNatural, *m);
    }
    // Reached when the last catalogue hoop cannot be found either, or there is no catalogue; the
    // stored size still gives a usable answer.
    return DeterminePesHoopForUserHoopImpl(rect, last.userHoopWidth, last.userHoopHeight, last.machineId, true);
}

} // namespace QorSoftware::ExportEmbroideryOSX
