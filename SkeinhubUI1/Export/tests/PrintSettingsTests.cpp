/*
 * Checks that print options are kept per owner and passed on to later owners, and that the print
 * panel's accessory view edits them in the job's dictionary. Reading fills a job dictionary from
 * the owner's store, which is first seeded from the user defaults or, without them, from the
 * built-in table. Storing updates the owner's store and the user defaults together, so the latest
 * stored options seed the next owner. The accessory test at the end uses the headless platform and
 * needs no stored settings.
 */
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"

#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using QorPlatform::Foundation::UserDefaults;
using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueDictionary;

class PrintSettingsTest : public ::testing::Test {
protected:
    // The environment must point at the test folder before UserDefaults is created, or the test
    // could touch the real user's settings. The process id keeps parallel runs in separate
    // folders.
    PrintSettingsTest()
        : root(fs::temp_directory_path() / ("qor-print-settings-" + std::to_string(getpid()))),
          config("XDG_CONFIG_HOME", root.string())
    {
        fs::create_directories(root);
        defaults = std::make_unique<UserDefaults>("com.skeinhub.test.printing");
    }
    ~PrintSettingsTest() override { fs::remove_all(root); }
    // The callback captures this and looks up the pointer when called, so the settings must not
    // outlive the fixture.
    PrintSettings Make() { return PrintSettings([this] { return defaults.get(); }); }

    // Declared before config because members are initialised in declaration order and config is
    // built from this path.
    fs::path root;
    ScopedEnv config;
    std::unique_ptr<UserDefaults> defaults;
};

TEST_F(PrintSettingsTest, ANewOwnerStartsFromTheTwentyFourDefaults)
{
    const auto& keys = PrintSettings::Keys();
    ASSERT_EQ(keys.size(), 24u);
    EXPECT_STREQ(keys.front().first, "qorPrintingScaleDesign");
    EXPECT_STREQ(keys.back().first, "qorPrintingGridSize");
    PrintSettings settings = Make();
    const auto document = std::make_shared<int>(1);
    // The extra key shows that reading adds to the dictionary instead of replacing it: 24 options
    // and this one make the 25 checked below.
    ValueDictionary job{{"unrelated", Value(7)}};
    settings.readSettingsForObject(document, job);
    EXPECT_EQ(job.size(), 25u);
    for (const auto& [key, value] : keys)
        EXPECT_EQ(job.at(key), value) << key;
    EXPECT_EQ(job.at("qorPrintingScaleDesign").AsInteger(), 100);
    EXPECT_EQ(job.at("qorPrintingFadeLevel").AsInteger(), 50);
    EXPECT_FALSE(job.at("qorPrintingDesignFlipped").AsBool());
    EXPECT_EQ(job.at("unrelated").AsInteger(), 7);
}

TEST_F(PrintSettingsTest, TheLastStoredOptionsStartTheNextOwnerWhileEachKeepsItsOwn)
{
    PrintSettings settings = Make();
    // Owners are told apart by object identity; the integers they hold play no part.
    const auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    ValueDictionary jobA;
    settings.readSettingsForObject(a, jobA);
    jobA["qorPrintingGridDesign"] = Value(false);
    jobA["qorPrintingScaleDesign"] = Value(50);
    settings.storeSettingsForObject(a, jobA);

    ValueDictionary jobB;
    settings.readSettingsForObject(b, jobB);
    // Owner b has stored nothing yet. It sees a's values because storing for a also wrote them to
    // the user defaults.
    EXPECT_FALSE(jobB.at("qorPrintingGridDesign").AsBool());
    EXPECT_EQ(jobB.at("qorPrintingScaleDesign").AsInteger(), 50);
    jobB["qorPrintingScaleDesign"] = Value(200);
    settings.storeSettingsForObject(b, jobB);

    ValueDictionary again;
    settings.readSettingsForObject(a, again);
    // An existing store is not seeded again, so b's 200 does not reach a, which keeps 50.
    EXPECT_EQ(again.at("qorPrintingScaleDesign").AsInteger(), 50);
    // The next launch starts from the last stored values.
    UserDefaults relaunched("com.skeinhub.test.printing");
    // A second UserDefaults object on the same name stands for the next launch. The grid value is
    // still a's choice, carried along because b read it and stored it back.
    EXPECT_EQ(relaunched.ObjectForKey("qorPrintingScaleDesign").AsInteger(), 200);
    EXPECT_FALSE(relaunched.ObjectForKey("qorPrintingGridDesign").AsBool());
}

TEST_F(PrintSettingsTest, OnlyTheKeysASourceHoldsAreStoredAndAStoreGoesWithItsOwner)
{
    PrintSettings settings = Make();
    auto a = std::make_shared<int>(1);
    // Storing works without a read first: the owner's store is created, then overwritten with the
    // keys that the source and the option table share. The remaining options keep their defaults,
    // as qorPrintingDesignNotes shows.
    settings.storeSettingsForObject(a, {{"qorPrintingNotes", Value(false)}, {"qorPrintingGridSize", Value(250)}});
    const ValueDictionary store = settings.getStoreForObject(a);
    EXPECT_EQ(store.at("qorPrintingGridSize").AsInteger(), 250);
    EXPECT_TRUE(store.at("qorPrintingDesignNotes").AsBool());
    EXPECT_EQ(store.count("qorPrintingNotes"), 0u); // not an option
    EXPECT_TRUE(defaults->ObjectForKey("qorPrintingNotes").IsNil());

    // An owner made after the first has gone starts afresh, from the defaults.
    settings.storeSettingsForObject(a, {{"qorPrintingGridSize", Value(300)}});
    // Written behind the settings' back so that the two sources differ: a's own store holds 300,
    // the defaults now 120.
    defaults->SetObject("qorPrintingGridSize", Value(120));
    // The next allocation may reuse the address just freed, so a store found by bare address could
    // hand the new owner the old 300.
    a.reset();
    const auto next = std::make_shared<int>(3);
    EXPECT_EQ(settings.getStoreForObject(next).at("qorPrintingGridSize").AsInteger(), 120);
}

TEST_F(PrintSettingsTest, WithoutUserDefaultsOwnersStartFromTheTableAndStoresStayInMemory)
{
    // The callback may return null. Seeding then comes from the table and storing reaches the
    // owner's store alone.
    PrintSettings settings([] { return static_cast<UserDefaults*>(nullptr); });
    const auto a = std::make_shared<int>(1);
    settings.storeSettingsForObject(a, {{"qorPrintingGridSize", Value(40)}});
    ValueDictionary job;
    settings.readSettingsForObject(a, job);
    EXPECT_EQ(job.at("qorPrintingGridSize").AsInteger(), 40);
    EXPECT_EQ(job.at("qorPrintingUnitsMetric").AsInteger(), 1);
}

TEST_F(PrintSettingsTest, OwnersOnSeveralThreadsEachGetTheirOwnStore)
{
    PrintSettings settings = Make();
    std::vector<std::shared_ptr<int>> owners;
    for (int i = 0; i < 8; ++i)
        owners.push_back(std::make_shared<int>(i));
    std::vector<std::thread> threads;
    // The index is captured by value because the loop variable changes while the threads run; the
    // owners are captured by reference and the vector no longer grows.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                settings.storeSettingsForObject(owners[i], {{"qorPrintingFadeLevel", Value(i)}});
                ValueDictionary job;
                settings.readSettingsForObject(owners[i], job);
                // Other threads keep overwriting the shared last value, so reading back i shows
                // that the owner's own store was used.
                EXPECT_EQ(job.at("qorPrintingFadeLevel").AsInteger(), i);
            }
        });
    for (auto& t : threads)
        t.join();
}

} // namespace

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PrintInfo.h"
#include "SkeinhubUI1/Export/Printing/PrintAccessoryVC.h"

namespace {

using PrintAccessory = QorPlatform::AppKit::Headless::HeadlessTest;

TEST_F(PrintAccessory, EveryOptionOfTheJobRedoesThePreviewAndEachVariantHasItsControls)
{
    auto plain = QorPlatform::Foundation::Make<PrintAccessoryVC>();
    // The key paths lead through the represented object into its dictionary, one per option, so
    // changing an option there redoes the preview.
    const auto paths = plain->KeyPathsForValuesAffectingPreview();
    EXPECT_EQ(paths.size(), 24u);
    EXPECT_EQ(paths.count("representedObject.dictionary.qorPrintingScaleDesign"), 1u);
    EXPECT_EQ(paths.count("representedObject.dictionary.qorPrintingGridSize"), 1u);
    EXPECT_TRUE(plain->LocalizedSummaryItems().empty());
    EXPECT_FALSE(plain->disableExportOptions());

    // Says which of the two optional controls a variant should have; the grid control is expected
    // in all three.
    struct Case {
        std::shared_ptr<PrintAccessoryVC> vc;
        bool overview, allDesigns;
    };
    const Case cases[] = {{plain, false, false},
                          {PrintAccessoryVC::initWithOverview(), true, false},
                          {PrintAccessoryVC::initWithAllDesigns(), false, true}};
    for (const Case& c : cases) {
        auto view = c.vc->GetView();
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->ViewWithIdentifier("qorPrintingGridDesign"), nullptr);
        EXPECT_EQ(view->ViewWithIdentifier("qorPrintingOverview") != nullptr, c.overview);
        EXPECT_EQ(view->ViewWithIdentifier("qorPrintingAllDesigns") != nullptr, c.allDesigns);
    }

    // A control's change reaches the job's dictionary and its observers; a key path on the
    // accessory itself is set plainly.
    auto info = QorPlatform::Foundation::Make<QorPlatform::AppKit::PrintInfo>();
    plain->SetRepresentedObject(Value(std::static_pointer_cast<QorPlatform::Foundation::Object>(info)));
    int dictionaryChanges = 0;
    auto token = QorPlatform::Foundation::Observe(info, "dictionary", QorPlatform::Foundation::kObserveNew,
                                                  [&](const QorPlatform::Foundation::ObservedChange&) { ++dictionaryChanges; });
    // The path goes through the represented object, so the write must land in info's own
    // dictionary, not in a copy, and notify its observers once.
    plain->SetValueForKeyPath(Value(false), "representedObject.dictionary.qorPrintingGridDesign");
    EXPECT_FALSE(info->Dictionary().at("qorPrintingGridDesign").AsBool());
    EXPECT_EQ(dictionaryChanges, 1);
    // This path names a property of the accessory itself, so the job's dictionary is untouched and
    // the count stays at 1.
    plain->SetValueForKeyPath(Value(true), "disableExportOptions");
    EXPECT_TRUE(plain->disableExportOptions());
    EXPECT_EQ(dictionaryChanges, 1);
    // The export-options control follows it.
    auto exportBox = plain->GetView()->ViewWithIdentifier("qorPrintingExportOptions");
    ASSERT_NE(exportBox, nullptr);
    // The view already existed when the property changed, so the control has to follow later
    // changes, not just the value at creation.
    EXPECT_FALSE(exportBox->ValueForKey("enabled").AsBool());
}

} // namespace
