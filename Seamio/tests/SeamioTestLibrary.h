/*
 * Ties the library's global objects to the lifetime of one C++ object, so a test gets a configured
 * library by declaring it and a clean-up by leaving the scope. The service layer comes up and is
 * configured before the settings and factories are built on it. Tests reach the factories directly
 * through the public members, for example library.normal->Create().
 */
#pragma once
// The library's objects made as its start-up makes them (service layer and
// hardware information with the fixed machine configuration, machine settings,
// stitch-data container factory; with patterns, the pattern factories) and
// destroyed again in reverse.
#include <memory>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_4DirPattern.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/PatternModel/SDS_SewButtonPattern.h"
#include "Seamio/Interfaces/ServiceLayer.h"

class SeamioTestLibrary {
public:
    // With false, the ten pattern factory pointers stay null, so a test that creates patterns
    // through them has to pass true.
    explicit SeamioTestLibrary(bool withPatternFactories = false)
    {
        component = std::make_unique<ServiceLayerLibCmp>();
        // Reads the whole configuration, changes some fields and writes it back, so fields not
        // named here keep their values.
        SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
        cfg.text = "";
        // The reference to the pointer is needed to change the array itself. String literals live
        // for the whole program, so the pointers stay valid after the constructor returns.
        for (const char*& t : cfg.texts) t = "";
        // The limits are whole multiples of the resolutions: 4500 / 125 = 36, 6000 / 125 = 48, and
        // 1000 / 55.555557 is 18 up to rounding.
        cfg.needleMaxPos = 4500;
        cfg.needleMinPos = -4500;
        cfg.needleResolution = 125;
        cfg.feederMaxPos = 6000;
        cfg.feederMinPos = -6000;
        cfg.feederResolution = 125;
        cfg.sideMotionMaxPos = 1000;
        cfg.sideMotionMinPos = 0;
        cfg.sideMotionResolution = 55.555557f;
        cfg.productBrand = 2;
        cfg.productModel = 1;
        cfg.threadPortionCalculation = 0;
        ifcServiceLayerLib::Instance()->SetConfiguration(cfg);
        machineSettings = std::make_unique<SDS_MachineSettings>();
        containerFactory = std::make_unique<SDC_StitchDataContainerFactory>();
        if (withPatternFactories) {
            normal = std::make_unique<SDS_NormalPatternFactory>();
            divivirion = std::make_unique<SDS_DivivirionPatternFactory>();
            fourDir = std::make_unique<SDS_4DirPatternFactory>();
            bartack = std::make_unique<SDS_BartackPatternFactory>();
            darning = std::make_unique<SDS_DarningPatternFactory>();
            sewButton = std::make_unique<SDS_SewButtonPatternFactory>();
            buttonHole4 = std::make_unique<SDS_ButtonHole4PatternFactory>();
            buttonHole6 = std::make_unique<SDS_ButtonHole6PatternFactory>();
            buttonHole7 = std::make_unique<SDS_ButtonHole7PatternFactory>();
            outline = std::make_unique<SDS_OutlinePatternFactory>();
        }
    }
    // Members would be destroyed in this order anyway, but only after the body, and so after
    // TearDown. The explicit resets put them before it. Resetting a null pointer does nothing, so
    // this also serves a library without pattern factories.
    ~SeamioTestLibrary()
    {
        outline.reset();
        buttonHole7.reset();
        buttonHole6.reset();
        buttonHole4.reset();
        sewButton.reset();
        darning.reset();
        bartack.reset();
        fourDir.reset();
        divivirion.reset();
        normal.reset();
        containerFactory.reset();
        machineSettings.reset();
        component.reset();
        ifcServiceLayerLib::TearDown();
    }
    // Deleting the copies also suppresses the implicit moves, so one object stays in charge of the
    // teardown.
    SeamioTestLibrary(const SeamioTestLibrary&) = delete;
    SeamioTestLibrary& operator=(const SeamioTestLibrary&) = delete;

    // Keep the declarations in construction order: if a step of the constructor throws, the
    // destructor body does not run and the members built so far are destroyed in reverse of this
    // order.
    std::unique_ptr<ServiceLayerLibCmp> component;
    std::unique_ptr<SDS_MachineSettings> machineSettings;
    std::unique_ptr<SDC_StitchDataContainerFactory> containerFactory;
    std::unique_ptr<SDS_NormalPatternFactory> normal;
    std::unique_ptr<SDS_DivivirionPatternFactory> divivirion;
    std::unique_ptr<SDS_4DirPatternFactory> fourDir;
    std::unique_ptr<SDS_BartackPatternFactory> bartack;
    std::unique_ptr<SDS_DarningPatternFactory> darning;
    std::unique_ptr<SDS_SewButtonPatternFactory> sewButton;
    std::unique_ptr<SDS_ButtonHole4PatternFactory> buttonHole4;
    std::unique_ptr<SDS_ButtonHole6PatternFactory> buttonHole6;
    std::unique_ptr<SDS_ButtonHole7PatternFactory> buttonHole7;
    std::unique_ptr<SDS_OutlinePatternFactory> outline;
};
