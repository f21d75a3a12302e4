#include "Seamio/PatternModel/StitchDataLib.h"

#include "Seamio/PatternModel/SDLibraryLimits.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcStitchDataLib)

StitchDataLib::StitchDataLib()
{
    m_theStitchDataCfg.embScaleMin = 0.8f;
    m_theStitchDataCfg.embScaleMax = 1.2f;
    m_theStitchDataCfg.maxStitchDataSize = 0x200000;
}

int StitchDataLib::SetConfiguration(STITCH_DATA_CFG_T configuration)
{
    m_theStitchDataCfg = configuration;
    m_isConfigured = 1;
    SD_EMB_SCALE_MIN = configuration.embScaleMin;
    SD_EMB_SCALE_MAX = configuration.embScaleMax;
    SD_FEED_MAX = configuration.feedMax;
    SD_FEED_MIN = configuration.feedMin;
    SD_FEEDER_MAX = static_cast<int>(configuration.feedMax * 1000.0f);
    SD_FEEDER_MIN = static_cast<int>(configuration.feedMin * 1000.0f);
    SD_NEEDLE_RANGE = configuration.needleRange;
    SD_NEEDLE_POS_MAX = static_cast<int>(configuration.needleRange * 500.0f);
    SD_NEEDLE_POS_MIN = -SD_NEEDLE_POS_MAX;
    SD_FEEDER_RESOLUTION = 0.125f;
    SD_NEEDLE_RESOLUTION = 0.125f;
    SD_MAX_SIZE = 500.0f;
    SD_SIDE_FEEDER_MAX = 1000;
    SD_PRODUCED_BY_STR = configuration.producedBy;
    return 1;
}

int StitchDataLibCfgVarQORSDLib::Start() { return m_user ? m_user->Started(m_isConfigured) : 0; }
