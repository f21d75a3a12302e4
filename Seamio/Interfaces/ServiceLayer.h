#pragma once
// The library's picture of the sewing machine: brand, model and the ranges and
// steps of needle, feeder and side motion, written once at start-up into the
// hardware information; and the hooks a host may fill.
#include "Seamio/Interfaces/SDTypes.h"

class VFile_MacOS_Factory;

struct SERVICE_LAYER_CFG_T {
    const char* text = nullptr;
    unsigned short number = 0;
    int needleMaxPos = 0;
    int needleMinPos = 0;
    int needleResolution = 0;
    int feederMaxPos = 0;
    int feederMinPos = 0;
    int feederResolution = 0;
    int sideMotionMaxPos = 0;
    int sideMotionMinPos = 0;
    float sideMotionResolution = 0.0f;
    // The service layer's own numbering: 1 is brand 2, 2 is brand 1, others brand 3.
    unsigned short productBrand = 0;
    unsigned short productModel = 0;
    unsigned char threadPortionCalculation = 0;
    const char* texts[4] = {nullptr, nullptr, nullptr, nullptr};
};

class ifcServiceLayerLibUser {
public:
    virtual ~ifcServiceLayerLibUser() = default;
    virtual void Started(int started) = 0;
};

class ifcSerialSlaveVersionUser {
public:
    virtual ~ifcSerialSlaveVersionUser() = default;
    virtual void VersionRetrieved(unsigned short a, unsigned short b) = 0;
};

class ifcServiceLayerLib {
public:
    // The last one constructed is the instance; destroying it clears the slot.
    ifcServiceLayerLib();
    virtual ~ifcServiceLayerLib();
    ifcServiceLayerLib(const ifcServiceLayerLib&) = delete;
    ifcServiceLayerLib& operator=(const ifcServiceLayerLib&) = delete;
    virtual SERVICE_LAYER_CFG_T GetConfiguration() = 0;
    virtual int SetConfiguration(SERVICE_LAYER_CFG_T configuration) = 0;
    virtual void SetUser(ifcServiceLayerLibUser* user) = 0;
    virtual void Start() = 0;

    static ifcServiceLayerLib* Instance() { return theInstance; }
    static ifcServiceLayerLib* getTheInstance() { return theInstance; }
    static void setTheInstance(ifcServiceLayerLib* instance) { theInstance = instance; }
    // Deletes the instance, when there is one, and clears the slot.
    static void TearDown();

private:
    static ifcServiceLayerLib* theInstance;
};

class ServiceLayerLib : public ifcServiceLayerLib, public ifcSerialSlaveVersionUser {
public:
    ServiceLayerLib() = default;
    ~ServiceLayerLib() override { cleanUpRelations(); }
    SERVICE_LAYER_CFG_T GetConfiguration() override { return m_theServiceLayerCfg; }
    int SetConfiguration(SERVICE_LAYER_CFG_T configuration) override;
    void SetUser(ifcServiceLayerLibUser* user) override { itsUser = user; }
    void Start() override {}
    void VersionRetrieved(unsigned short a, unsigned short b) override { notifyStarted(a != 0 || b != 0 ? 1 : 0); }

    int getM_isConfigured() const { return m_isConfigured; }
    void setM_isConfigured(int v) { m_isConfigured = v; }
    SERVICE_LAYER_CFG_T getM_theServiceLayerCfg() const { return m_theServiceLayerCfg; }
    void setM_theServiceLayerCfg(SERVICE_LAYER_CFG_T cfg) { m_theServiceLayerCfg = cfg; }
    ifcServiceLayerLibUser* getItsIfcServiceLayerLibUser() const { return itsUser; }
    void setItsIfcServiceLayerLibUser(ifcServiceLayerLibUser* user) { itsUser = user; }

protected:
    void notifyStarted(int started)
    {
        if (itsUser) itsUser->Started(started);
    }
    void cleanUpRelations() { itsUser = nullptr; }

    int m_isConfigured = 0;
    SERVICE_LAYER_CFG_T m_theServiceLayerCfg;
    ifcServiceLayerLibUser* itsUser = nullptr;
};

class ifcHWInfo {
public:
    virtual ~ifcHWInfo() = default;
    virtual int GetFeederMaxPos(int& v) const = 0;
    virtual int GetFeederMinPos(int& v) const = 0;
    virtual int GetFeederRange(int& v) const = 0;
    virtual int GetFeederResolution(int& v) const = 0;
    virtual unsigned int GetHardwareNo() const = 0;
    virtual int GetNeedleMaxPos(int& v) const = 0;
    virtual int GetNeedleMinPos(int& v) const = 0;
    virtual int GetNeedleRange(int& v) const = 0;
    virtual int GetNeedleResolution(int& v) const = 0;
    virtual SL_PRODUCT_BRAND GetProductBrand() const = 0;
    virtual void GetProductInformation(unsigned short& brand, unsigned short& model, unsigned short& major,
        unsigned short& minor) = 0;
    virtual unsigned int GetSerialNo() const = 0;
    virtual int GetSideMotionMaxPos(int& v) const = 0;
    virtual int GetSideMotionMinPos(int& v) const = 0;
    virtual int GetSideMotionRange(int& v) const = 0;
    virtual int GetSideMotionResolution(int& v) const = 0;
    virtual int GetSideMotionResolution(float& v) const = 0;
    virtual int SetHardwareNo(unsigned int n) = 0;
    virtual int SetSerialNo(unsigned int n) = 0;
};

class HWInfoBaseImpl : public ifcHWInfo {
public:
    int GetFeederMaxPos(int& v) const override { v = m_MaxFeederPos; return m_Configured; }
    int GetFeederMinPos(int& v) const override { v = m_MinFeederPos; return m_Configured; }
    int GetFeederRange(int& v) const override { v = m_MaxFeederPos - m_MinFeederPos; return m_Configured; }
    int GetFeederResolution(int& v) const override { v = m_FeederResolution; return m_Configured; }
    int GetNeedleMaxPos(int& v) const override { v = m_MaxNeedlePos; return m_Configured; }
    int GetNeedleMinPos(int& v) const override { v = m_MinNeedlePos; return m_Configured; }
    int GetNeedleRange(int& v) const override { v = m_MaxNeedlePos - m_MinNeedlePos; return m_Configured; }
    int GetNeedleResolution(int& v) const override { v = m_NeedleResolution; return m_Configured; }
    SL_PRODUCT_BRAND GetProductBrand() const override { return m_ConfiguredBrand; }
    int GetSideMotionMaxPos(int& v) const override { v = m_MaxSideMotionPos; return m_Configured; }
    int GetSideMotionMinPos(int& v) const override { v = m_MinSideMotionPos; return m_Configured; }
    int GetSideMotionRange(int& v) const override { v = m_MaxSideMotionPos - m_MinSideMotionPos; return m_Configured; }
    int GetSideMotionResolution(int& v) const override { v = m_SideMotionResolution; return m_Configured; }
    int GetSideMotionResolution(float& v) const override { v = m_SideMotionResolutionSP; return m_Configured; }
    // Always 1.
    int SetHWInfo(SERVICE_LAYER_CFG_T configuration);

    int getM_Configured() const { return m_Configured; }
    SL_PRODUCT_BRAND getM_ConfiguredBrand() const { return m_ConfiguredBrand; }

protected:
    int m_Configured = 0;
    SL_PRODUCT_BRAND m_ConfiguredBrand = static_cast<SL_PRODUCT_BRAND>(0);
    int m_FeederResolution = 0;
    int m_MaxFeederPos = 0;
    int m_MaxNeedlePos = 0;
    int m_MaxSideMotionPos = 0;
    int m_MinFeederPos = 0;
    int m_MinNeedlePos = 0;
    int m_MinSideMotionPos = 0;
    int m_NeedleResolution = 0;
    int m_SideMotionResolution = 0;
    float m_SideMotionResolutionSP = 0.0f;
};

class HWInfo_WIN32 : public HWInfoBaseImpl {
public:
    // Becomes gHWInfo; the destructor clears it again.
    HWInfo_WIN32();
    ~HWInfo_WIN32() override;
    HWInfo_WIN32(const HWInfo_WIN32&) = delete;
    HWInfo_WIN32& operator=(const HWInfo_WIN32&) = delete;

    unsigned int GetHardwareNo() const override { return hardwareNumber; }
    int SetHardwareNo(unsigned int n) override { hardwareNumber = n; return 1; }
    unsigned int GetSerialNo() const override { return serialNumber; }
    int SetSerialNo(unsigned int n) override { serialNumber = n; return 1; }
    // Brand and model come from the service layer's configuration on the first call.
    void GetProductInformation(unsigned short& brand, unsigned short& model, unsigned short& major,
        unsigned short& minor) override;

private:
    unsigned int hardwareNumber = 1111111;
    unsigned short m_brand = 0;
    bool m_isInitialized = false;
    unsigned short m_major = 2;
    unsigned short m_minor = 3;
    unsigned short m_model = 1;
    unsigned int serialNumber = 2232576;
};

class CommonCfgCommon {
public:
    virtual ~CommonCfgCommon() = default;
};
class TypesCfgCommon {
public:
    virtual ~TypesCfgCommon() = default;
};
class UtilitiesCfgCommon {
public:
    virtual ~UtilitiesCfgCommon() = default;
};
class TypesCfgMacOS : public TypesCfgCommon {};
class UtilitiesCfgMacOS : public UtilitiesCfgCommon {};

// Owns the hardware information and the native file-device factory.
class CommonCfgMinimalMacOS : public CommonCfgCommon {
public:
    CommonCfgMinimalMacOS() { initRelations(); }
    ~CommonCfgMinimalMacOS() override { cleanUpRelations(); }
    CommonCfgMinimalMacOS(const CommonCfgMinimalMacOS&) = delete;
    CommonCfgMinimalMacOS& operator=(const CommonCfgMinimalMacOS&) = delete;
    HWInfo_WIN32* getItsHWInfo_WIN32() const { return itsHWInfo; }
    VFile_MacOS_Factory* getItsVFile_MacOS_Factory() const { return itsFactory; }

protected:
    void initRelations();
    // The file-device factory goes first: it ends the native device.
    void cleanUpRelations();

private:
    HWInfo_WIN32* itsHWInfo = nullptr;
    VFile_MacOS_Factory* itsFactory = nullptr;
};

class QORServiceLayerLibMacOSCfg : public ServiceLayerLib, public CommonCfgMinimalMacOS, public TypesCfgMacOS,
                                   public UtilitiesCfgMacOS {
public:
    QORServiceLayerLibMacOSCfg() = default;
    // Also configures the hardware information.
    int SetConfiguration(SERVICE_LAYER_CFG_T configuration) override;
    void Start() override { notifyStarted(m_isConfigured); }
};

// Creates the service layer, reached through ifcServiceLayerLib::Instance().
class ServiceLayerLibCmp {
public:
    ServiceLayerLibCmp();
    virtual ~ServiceLayerLibCmp() = default;
};

// A stopwatch of the host's clock, read in the host's unit.
class TStopWatch {
public:
    virtual ~TStopWatch() = default;
    virtual void Start() = 0;
    virtual unsigned int GetTime() const = 0;
};

// Installed by a host that wants the iterators' run-time figures timed.
class ifcStopWatchFactory {
public:
    virtual ~ifcStopWatchFactory() = default;
    // A new stopwatch owned by the caller.
    virtual TStopWatch* CreateStopWatch() = 0;
};

class ifcImageGenerator;

extern ifcHWInfo* gHWInfo;
extern ifcStopWatchFactory* gStopWatchFactory;
extern ifcImageGenerator* gIfcImageGenerator;
ifcHWInfo* theHWInfo();
ifcStopWatchFactory* theStopWatchFactory();
ifcImageGenerator* theImageGenerator();
// The machine supports thread-portion calculation (false without a service layer).
bool SDThreadPortionCalculationSupported();
