#pragma once
// The stitch-data library object: the limits and texts the pattern model works
// with, written into the library-wide values when configured.
#include "Seamio/Interfaces/SDFactoryRegistration.h"

struct STITCH_DATA_CFG_T {
    float embScaleMin = 0.0f;
    float embScaleMax = 0.0f;
    float feedMax = 0.0f; // millimetres
    float feedMin = 0.0f;
    float needleRange = 0.0f;
    unsigned int maxStitchDataSize = 0;
    const char* producedBy = "";
};

class ifcStitchDataLibUser {
public:
    virtual ~ifcStitchDataLibUser() = default;
    // Told when the library starts, with its configured flag.
    virtual int Started(int configured) = 0;
};

class ifcStitchDataLib {
    SEAMIO_FACTORY_REGISTRATION(ifcStitchDataLib)
public:
    virtual STITCH_DATA_CFG_T GetConfiguration() = 0;
    virtual int SetConfiguration(STITCH_DATA_CFG_T configuration) = 0;
    virtual void SetUser(ifcStitchDataLibUser* user) = 0;
    virtual int Start() = 0;
};

class StitchDataLib : public ifcStitchDataLib {
public:
    StitchDataLib();
    STITCH_DATA_CFG_T GetConfiguration() override { return m_theStitchDataCfg; }
    int SetConfiguration(STITCH_DATA_CFG_T configuration) override;
    void SetUser(ifcStitchDataLibUser* user) override { m_user = user; }

protected:
    int m_isConfigured = 0;
    STITCH_DATA_CFG_T m_theStitchDataCfg;
    ifcStitchDataLibUser* m_user = nullptr;
};

class StitchDataLibCfgVarQORSDLib : public StitchDataLib {
public:
    int Start() override;
};
