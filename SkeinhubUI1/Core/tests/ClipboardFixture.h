/*
 * Everything is built from fixed text and from arithmetic on the stitch index, so a process can
 * work out what another one copied without exchanging anything but the clipboard.
 */
#pragma once
// What the clipboard tests and their second process copy: a small hoop catalogue and
// designs of given stitch counts, made the same way in both.
#include "Hoops/HoopDatabase.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <memory>
#include <string>

namespace ClipboardFixture {

// Width and height differ on purpose of the checks: a turned hoop can be told from a natural one
// by its size.
inline constexpr const char* kHoops = R"({
 "UniLarge2": {"nameMm": "130 x 180 mm", "nameInch": "5 x 7 in", "naturalWidth": "1300", "naturalHeight": "1800"}
})";
inline constexpr const char* kManufacturers = R"({"alpha": {"displayName": "Alpha"}})";
inline constexpr const char* kMachines =
    R"({"alpha_one": {"displayName": "Alphamatic", "hoopList": "UniLarge2;", "manufacturer": "alpha"}})";

inline std::shared_ptr<const QorSoftware::Hoops::IDatabase> MakeCatalogue()
{
    return std::shared_ptr<const QorSoftware::Hoops::IDatabase>(QorSoftware::Hoops::MakeHoopsDb(
        kHoops, kManufacturers, kMachines, "{}", [](const std::string&) { return std::string(); }));
}

inline std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> Design(int stitches, uint8_t red = 200)
{
    using namespace QorSoftware;
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeEmbThread(red, 10, 20, 40, Qh4::MaterialType::Rayon, "maker", "1001", "Red"), {0, 0},
                       true, true);
    // Starts at 1 because the colour stitch above is already stitch 0, so the count comes out as
    // asked. Positions wrap separately: index 1 gives 7,13 and index 72 gives 4,136 (504 % 500,
    // 936 % 400).
    for (int i = 1; i < stitches; ++i)
        d->AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{(i * 7) % 500, (i * 13) % 400}, Qh4::EmbStitchType::Stitch,
                                     true, true));
    return d;
}

} // namespace ClipboardFixture
