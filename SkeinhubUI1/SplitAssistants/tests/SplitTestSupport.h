/*
 * Builds the surroundings in which the split tests run. The fixture's constructor gives the shared
 * application its own defaults, then makes a hoop database from the JSON text and installs it as
 * the platform's mock; the destructor takes it out again. CatalogueHoop reads from that same
 * database, so hoops made by a test and hoops looked up through the mock agree. CentredBlock needs
 * no fixture and supplies the stitches to be split.
 */
#pragma once
// What the split assistants' tests share: a program with its own defaults domain, a hoop
// catalogue that holds the multi-position hoops (the shipped one has none), and block
// designs of a given size.
#include "Hoops/HoopDatabase.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <memory>

namespace SplitTest {

// Sizes are in 0.1 mm, so 100 mm is "1000". The three multi-position hoops differ from the others
// by their type.
inline constexpr const char* kHoops = R"({
 "ENTER_SIZE_HOOP": {"nameMm": "Enter size", "nameInch": "Enter size", "type": "EnterSize",
                     "naturalWidth": "1000", "naturalHeight": "1000"},
 "H100": {"nameMm": "100 x 100 mm", "nameInch": "4 x 4 in", "naturalWidth": "1000", "naturalHeight": "1000"},
 "H130": {"nameMm": "130 x 180 mm", "nameInch": "5 x 7 in", "naturalWidth": "1300", "naturalHeight": "1800"},
 "UniLarge3": {"nameMm": "200 x 260 mm", "nameInch": "8 x 10 in", "naturalWidth": "2000", "naturalHeight": "2600"},
 "Side1": {"nameMm": "Side by side", "nameInch": "Side by side", "type": "Multipart",
           "naturalWidth": "1400", "naturalHeight": "2000"},
 "Stack1": {"nameMm": "Stacked", "nameInch": "Stacked", "type": "MultipartMaxi",
            "naturalWidth": "1400", "naturalHeight": "2000"},
 "Stack4": {"nameMm": "Stacked jumbo", "nameInch": "Stacked jumbo", "type": "TurnableMultipart",
            "naturalWidth": "2000", "naturalHeight": "3000"}
})";
inline constexpr const char* kMachines = R"({
 "alpha_one": {"displayName": "Alphamatic", "hoopList": "H100;H130;UniLarge3;Side1;Stack1;Stack4;", "manufacturer": "alpha"}
})";

class Fixture : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    static constexpr const char* kProgramDomain = "com.skeinhub.dirozarida1.splittest";
    Fixture()
    {
        QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain(kProgramDomain);
        catalogue = std::shared_ptr<const QorSoftware::Hoops::IDatabase>(QorSoftware::Hoops::MakeHoopsDb(
            kHoops, R"({"alpha": {"displayName": "Alpha"}})", kMachines, "{}",
            [](const std::string&) { return std::string(); }));
        QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(catalogue);
    }
    // The mock is global and would otherwise stay in place for tests that do not use this fixture.
    ~Fixture() override { QorSoftware::Hoops::MockHoopDatabaseForPlatform::Set(nullptr); }
    QorPlatform::Foundation::UserDefaults& Defaults() { return *QorPlatform::AppKit::Application::Shared()->Defaults(); }
    std::shared_ptr<QORHoopIdentifier> CatalogueHoop(const char* id, bool natural = true) const
    {
        return QORHoopIdentifier::hoopWithIdentifier(id, natural, catalogue.get());
    }

    std::shared_ptr<const QorSoftware::Hoops::IDatabase> catalogue;
};

// Rows of stitches filling width x height (0.1 mm) centred on the origin.
inline std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> CentredBlock(int width, int height, int rowStep = 25)
{
    using namespace QorSoftware::Qh4;
    auto d = std::make_shared<CEmbSubDesign>();
    const int left = -width / 2, top = -height / 2;
    d->AddColourStitch(MakeSoldierBlue(), {left, top});
    for (int y = top; y <= top + height; y += rowStep) {
        d->AddStitch(CEmbStitch({left + width, y}, EmbStitchType::Stitch, true, true));
        d->AddStitch(CEmbStitch({left, y}, EmbStitchType::Stitch, true, true));
    }
    // The last row can stop short of the bottom edge: 780 high in steps of 100 runs from -390 to
    // 310. This stitch at 390 gives the block its full height.
    d->AddStitch(CEmbStitch({left + width, top + height}, EmbStitchType::Stitch, true, true));
    return d;
}

} // namespace SplitTest
