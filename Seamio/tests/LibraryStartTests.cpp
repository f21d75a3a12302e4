// Starting, stopping and starting the library again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "Seamio/Xml/SDF_XMLLoad.h"
#include "Seamio/Xml/SDF_XMLSave.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/PatternModel/StitchDataLib.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/Framework/OMReactive.h"
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDEmbFontFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/Interfaces/ifcSDBastingDesignFactory.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignFactory.h"
#include "Seamio/Interfaces/ifcSDColourEffectFactory.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Interfaces/ifcSDTextDesignFactory.h"
#include "Seamio/Interfaces/ifcSDThreadFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Shapes/SDE_IfcResizeFactory.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"
#include "Seamio/Storage/SDF_Storage.h"

namespace {
// Save then load a pattern through the file manager; a pattern without
// stitches cannot be written.
void useTheFileManager()
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_NE(manager, nullptr);
    std::unique_ptr<ifcSDNormalPatternCreate> pattern(ifcSDNormalPatternFactory::Instance()->Create());
    MemoryFile empty;
    // The pattern has no stitches yet. The save is refused with a status, and the reason is left
    // in the manager's error code.
    EXPECT_EQ(manager->SavePattern(&empty, ".spx", pattern.get()), SD_STATUS_NOT_IMPL);
    EXPECT_EQ(manager->GetErrorCode(), 4);
    SD_STITCH_DATA data;
    data.containerType = SD_STITCH_DATA_SDC001;
    data.resolutionX = data.resolutionY = data.resolutionZ = 100;
    data.size = 2;
    // Two bytes make up the smallest data used here, just enough for the pattern to count as
    // having stitches.
    data.data = new unsigned char[2]{0x05, 0xFB};
    ASSERT_TRUE(pattern->AddStitchdata(data));
    MemoryFile file;
    EXPECT_EQ(manager->SavePattern(&file, ".spx", pattern.get()), 0);
    file.Seek(0, 1);
    std::unique_ptr<ifcSDPattern> back(manager->LoadPattern(&file, ".spx"));
    EXPECT_NE(back, nullptr);
    // The 4 left by the refused save is gone: a successful operation resets the error code.
    EXPECT_EQ(manager->GetErrorCode(), 0);
    MemoryFile font;
    // An empty file cannot hold a design: the result is null, and the error code differs from that
    // of the refused save.
    EXPECT_EQ(manager->LoadDesign(&font, ".zk3"), nullptr);
    EXPECT_EQ(manager->GetErrorCode(), 2);
}
} // namespace

TEST(LibraryStart, StartsOnceWithItsConfiguration)
{
    ASSERT_EQ(InitializeSDLibrary(), 0);
    // Starting a running library is refused with its own code, -2, and the objects of the first
    // start stay usable, as the lines below show.
    EXPECT_EQ(InitializeSDLibrary(), -2);
    ASSERT_NE(ifcSDFileManager::Instance(), nullptr);
    ASSERT_NE(ifcSDNormalPatternFactory::Instance(), nullptr);
    ASSERT_NE(ifcStitchDataLib::Instance(), nullptr);
    // Taken by value, so the checks work on a snapshot.
    const STITCH_DATA_CFG_T cfg = ifcStitchDataLib::Instance()->GetConfiguration();
    EXPECT_FLOAT_EQ(cfg.embScaleMin, 0.8f);
    EXPECT_FLOAT_EQ(cfg.embScaleMax, 1.2f);
    EXPECT_FLOAT_EQ(cfg.feedMax, 6.0f);
    EXPECT_FLOAT_EQ(cfg.feedMin, -4.5f);
    EXPECT_FLOAT_EQ(cfg.needleRange, 9.0f);
    EXPECT_EQ(cfg.maxStitchDataSize, 0x200000u);
    EXPECT_STREQ(cfg.producedBy, "Produced with QOR_SD library");
    EXPECT_STREQ(SD_PRODUCED_BY_STR, "Produced with QOR_SD library");
    // The same limits in units a thousand times finer: 6.0 becomes 6000 and -4.5 becomes -4500.
    EXPECT_EQ(SD_FEEDER_MAX, 6000);
    EXPECT_EQ(SD_FEEDER_MIN, -4500);
    // The needle range of 9.0 is split evenly around the centre, 4500 to each side.
    EXPECT_EQ(SD_NEEDLE_POS_MAX, 4500);
    EXPECT_EQ(SD_NEEDLE_POS_MIN, -4500);

    std::unique_ptr<ifcSDNormalPatternCreate> pattern(ifcSDNormalPatternFactory::Instance()->Create());
    EXPECT_EQ(pattern->GetBrand(), SL_PRODUCT_BRAND_MOLNE);

    // The handler lists are not part of the public interface, so the test needs the concrete
    // class.
    auto* storage = dynamic_cast<SDF_Storage*>(ifcSDFileManager::Instance());
    ASSERT_NE(storage, nullptr);
    std::vector<std::string> loaders;
    for (SDF_ExtensionLoad* loader : storage->getItsSDF_ExtensionLoad())
        for (const char* e : {".spx", ".sfx", ".zk3", ".vp3", ".xml", ".sp3"})
            if (loader->Handles(e)) loaders.push_back(e);
    // The outer loop runs over the loaders, so equality pins their order of registration as well.
    // It also shows that no extension on the list is claimed by two loaders, since a second claim
    // would add an entry.
    EXPECT_EQ(loaders, (std::vector<std::string>{".spx", ".sfx", ".zk3", ".vp3", ".xml", ".sp3"}));
    std::vector<std::string> savers;
    for (SDF_ExtensionSave* saver : storage->getItsSDF_ExtensionSave())
        for (const char* e : {".spx", ".sfx", ".zk3", ".vp3", ".xml"})
            if (saver->Handles(e)) savers.push_back(e);
    // The savers stand in the same order. The loop does not try .sp3 on them, so this says nothing
    // about saving that format.
    EXPECT_EQ(savers, (std::vector<std::string>{".spx", ".sfx", ".zk3", ".vp3", ".xml"}));
    // the pattern documents' own loader and saver
    EXPECT_NE(dynamic_cast<SDF_XMLLoad*>(storage->getExtensionHandlerLoad(".xml")), nullptr);
    // An extension match alone would not tell which class answers, so the handler found by lookup
    // is checked by type.
    EXPECT_NE(dynamic_cast<SDF_XMLSave*>(storage->getExtensionHandlerSave(".xml")), nullptr);
    // the thread factory design builders take their threads from
    ASSERT_NE(ifcSDThreadFactory::Instance(), nullptr);
    std::unique_ptr<ifcSDThread> thread(ifcSDThreadFactory::Instance()->Create());
    // A new thread starts without colours.
    EXPECT_EQ(thread->GetNumberOfColours(), 0);
    // the design factories of basting, characters, texts and normal designs
    EXPECT_NE(ifcSDBastingDesignFactory::Instance(), nullptr);
    EXPECT_NE(ifcSDCharacterDesignFactory::Instance(), nullptr);
    EXPECT_NE(ifcSDTextDesignFactory::Instance(), nullptr);
    EXPECT_NE(ifcSDNormalDesignFactory::Instance(), nullptr);
    // and the embroidery fonts' factory
    EXPECT_NE(ifcSDEmbFontFactory::Instance(), nullptr);
    // designs make their iterators
    SDE_IteratorMakers const& makers = SDE_GetIteratorMakers();
    // These makers are function pointers filled in at start-up; a null one would mean that designs
    // cannot build that iterator.
    EXPECT_NE(makers.designIterator, nullptr);
    EXPECT_NE(makers.colourBlockIterator, nullptr);
    EXPECT_NE(makers.embroideryIterator, nullptr);
    EXPECT_NE(makers.singleDesignIterator, nullptr);
    EXPECT_NE(makers.singleColourBlockIterator, nullptr);
    // and their edit selections; no resize handlers or colour effects are made here
    EXPECT_NE(makers.editSelection, nullptr);
    // Checked while the library is running, so null here means that start-up does not register
    // this factory.
    EXPECT_EQ(SDE_IfcResizeFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDColourEffectFactory::Instance(), nullptr);
    // Released while the library that made it is still up.
    pattern.reset();
    TearDownSDLibrary();
    // Teardown must empty the factory slots, or a later caller would be handed a pointer to a
    // destroyed factory.
    EXPECT_EQ(ifcSDThreadFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDBastingDesignFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDCharacterDesignFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDTextDesignFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDNormalDesignFactory::Instance(), nullptr);
    EXPECT_EQ(ifcSDEmbFontFactory::Instance(), nullptr);
}

// Goes through two complete lives of the library in one process and does real work in both. State
// left over from the first life would surface in the second as a refused start or a failing save.
TEST(LibraryStart, StopsAndStartsAgainHandingOutNoDestroyedObject)
{
    TearDownSDLibrary(); // before any start: nothing but the flags
    ASSERT_EQ(InitializeSDLibrary(), 0);
    useTheFileManager();
    TearDownSDLibrary();
    EXPECT_EQ(ifcSDFileManager::Instance(), nullptr);
    EXPECT_EQ(ifcSDNormalPatternFactory::Instance(), nullptr);
    EXPECT_EQ(ifcStitchDataLib::Instance(), nullptr);
    // The root goes too, so nothing is left from which old objects could be reached.
    EXPECT_EQ(SDLibraryRoot(), nullptr);
    ASSERT_EQ(InitializeSDLibrary(), 0);
    // Repeats the whole save and load, because non-null instances alone would not prove that the
    // second start wired them up.
    useTheFileManager();
    TearDownSDLibrary();
}

// Uses a local library object, independent of the running one, to follow the value that Start()
// passes to its user and returns.
TEST(LibraryStart, StitchDataLibraryTellsItsUser)
{
    struct User : ifcStitchDataLibUser {
        // Adding 10 tells the user's answer apart from the library's own 0 or 1.
        int Started(int configured) override { return 10 + configured; }
    } user;
    StitchDataLibCfgVarQORSDLib lib;
    // Without a user there is nobody to ask, and the result is 0.
    EXPECT_EQ(lib.Start(), 0);
    lib.SetUser(&user);
    // The user is told 0, not configured, and answers 10 + 0.
    EXPECT_EQ(lib.Start(), 10);
    STITCH_DATA_CFG_T cfg = lib.GetConfiguration();
    // The scale limits and the maximum size are already set before any configuration; the feed and
    // needle limits are filled in below.
    EXPECT_FLOAT_EQ(cfg.embScaleMin, 0.8f);
    EXPECT_EQ(cfg.maxStitchDataSize, 0x200000u);
    cfg.feedMax = 6.0f;
    cfg.feedMin = -4.5f;
    cfg.needleRange = 9.0f;
    EXPECT_EQ(lib.SetConfiguration(cfg), 1);
    // After an accepted configuration the user is told 1, so the answer becomes 10 + 1.
    EXPECT_EQ(lib.Start(), 11);
    // Clears the global text pointer, so that later tests do not see a value left by this local
    // library.
    SD_PRODUCED_BY_STR = nullptr;
}

// Occupies the framework first, so the library's own start-up finds it taken and has to give up
// before building anything.
TEST(LibraryStart, AFrameworkThatFailsToStartBuildsNothing)
{
    ASSERT_TRUE(OXF::initialize()); // taken by someone else
    // -1 stands for the framework failure and is distinct from the -2 of a library that is already
    // running.
    EXPECT_EQ(InitializeSDLibrary(), -1);
    EXPECT_EQ(ifcSDFileManager::Instance(), nullptr);
    EXPECT_EQ(SDLibraryRoot(), nullptr);
    // The test took the framework, so it must also release it; the library could not start
    // otherwise.
    OXF::end();
    ASSERT_EQ(InitializeSDLibrary(), 0); // and the flag was not set
    TearDownSDLibrary();
}
