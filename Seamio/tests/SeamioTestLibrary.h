#pragma once
// The library's objects made as its start-up makes them (service layer and
// hardware information with the fixed machine configuration, machine settings,
// stitch-data container factory) and destroyed again in reverse.
#include <memory>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/Services/ServiceLayer.h"

class SeamioTestLibrary {
public:
    SeamioTestLibrary()
    {
        component = std::make_unique<ServiceLayerLibCmp>();
        SERVICE_LAYER_CFG_T cfg = ifcServiceLayerLib::Instance()->GetConfiguration();
        cfg.text = "";
        for (const char*& t : cfg.texts) t = "";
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
    }
    ~SeamioTestLibrary()
    {
        containerFactory.reset();
        machineSettings.reset();
        component.reset();
        ifcServiceLayerLib::TearDown();
    }
    SeamioTestLibrary(const SeamioTestLibrary&) = delete;
    SeamioTestLibrary& operator=(const SeamioTestLibrary&) = delete;

    std::unique_ptr<ServiceLayerLibCmp> component;
    std::unique_ptr<SDS_MachineSettings> machineSettings;
    std::unique_ptr<SDC_StitchDataContainerFactory> containerFactory;
};
