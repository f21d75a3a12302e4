#include "Seamio/Interfaces/ServiceLayer.h"

#include <memory>

#include "Seamio/Services/VFile_MacOS.h"

ifcHWInfo* gHWInfo = nullptr;
ifcStopWatchFactory* gStopWatchFactory = nullptr;
ifcImageGenerator* gIfcImageGenerator = nullptr;

ifcHWInfo* theHWInfo() { return gHWInfo; }
ifcStopWatchFactory* theStopWatchFactory() { return gStopWatchFactory; }
ifcImageGenerator* theImageGenerator() { return gIfcImageGenerator; }

bool SDThreadPortionCalculationSupported()
{
    ifcServiceLayerLib* layer = ifcServiceLayerLib::Instance();
    return layer && layer->GetConfiguration().threadPortionCalculation != 0;
}

ifcServiceLayerLib* ifcServiceLayerLib::theInstance = nullptr;

ifcServiceLayerLib::ifcServiceLayerLib() { theInstance = this; }

ifcServiceLayerLib::~ifcServiceLayerLib()
{
    if (theInstance == this) theInstance = nullptr;
}

void ifcServiceLayerLib::TearDown()
{
    ifcServiceLayerLib* instance = theInstance;
    theInstance = nullptr;
    delete instance;
}

int ServiceLayerLib::SetConfiguration(SERVICE_LAYER_CFG_T configuration)
{
    m_theServiceLayerCfg = configuration;
    m_isConfigured = 1;
    return 1;
}

int HWInfoBaseImpl::SetHWInfo(SERVICE_LAYER_CFG_T c)
{
    m_MaxNeedlePos = c.needleMaxPos;
    m_MinNeedlePos = c.needleMinPos;
    m_NeedleResolution = c.needleResolution;
    m_MaxFeederPos = c.feederMaxPos;
    m_MinFeederPos = c.feederMinPos;
    m_FeederResolution = c.feederResolution;
    m_MaxSideMotionPos = c.sideMotionMaxPos;
    m_MinSideMotionPos = c.sideMotionMinPos;
    m_SideMotionResolutionSP = c.sideMotionResolution;
    m_SideMotionResolution = static_cast<int>(c.sideMotionResolution);
    if (c.productBrand == 1) m_ConfiguredBrand = SL_PRODUCT_BRAND_BC;
    else if (c.productBrand == 2) m_ConfiguredBrand = SL_PRODUCT_BRAND_MOLNE;
    else m_ConfiguredBrand = static_cast<SL_PRODUCT_BRAND>(3);
    m_Configured = 1;
    return 1;
}

HWInfo_WIN32::HWInfo_WIN32() { gHWInfo = this; }

HWInfo_WIN32::~HWInfo_WIN32()
{
    if (gHWInfo == this) gHWInfo = nullptr;
}

void HWInfo_WIN32::GetProductInformation(unsigned short& brand, unsigned short& model, unsigned short& major,
    unsigned short& minor)
{
    if (!m_isInitialized) {
        if (ifcServiceLayerLib* layer = ifcServiceLayerLib::Instance()) {
            SERVICE_LAYER_CFG_T cfg = layer->GetConfiguration();
            m_brand = cfg.productBrand;
            m_model = cfg.productModel;
            m_isInitialized = true;
        }
    }
    brand = m_brand;
    model = m_model;
    major = m_major;
    minor = m_minor;
}

void CommonCfgMinimalMacOS::initRelations()
{
    // Both or neither: a failure of the second leaves no first behind.
    auto info = std::make_unique<HWInfo_WIN32>();
    auto factory = std::make_unique<VFile_MacOS_Factory>();
    itsHWInfo = info.release();
    itsFactory = factory.release();
}

void CommonCfgMinimalMacOS::cleanUpRelations()
{
    delete itsFactory;
    itsFactory = nullptr;
    delete itsHWInfo;
    itsHWInfo = nullptr;
}

int QORServiceLayerLibMacOSCfg::SetConfiguration(SERVICE_LAYER_CFG_T configuration)
{
    int result = ServiceLayerLib::SetConfiguration(configuration);
    if (HWInfo_WIN32* info = getItsHWInfo_WIN32()) info->SetHWInfo(m_theServiceLayerCfg);
    return result;
}

ServiceLayerLibCmp::ServiceLayerLibCmp() { new QORServiceLayerLibMacOSCfg(); }
