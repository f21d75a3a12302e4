#pragma once
// The root of the library's objects: the service layer, the composition root,
// the ".sp3" loader, the pattern validator and the stitch-data library.
#include <memory>

class ServiceLayerLibCmp;
class ifcServiceLayerLib;
class SDCreateLibConfig;
class SDF_QORSP3Load;
class SDS_PatternValidate;
class StitchDataLibCfgVarQORSDLib;

extern "C" {
// 0 started; -2 already started; -1 the framework or a component failed to start
// (then nothing of it is left).
__attribute__((visibility("default"))) int InitializeSDLibrary();
__attribute__((visibility("default"))) void TearDownSDLibrary();
}

class QORSDLibCfg {
public:
    QORSDLibCfg();
    virtual ~QORSDLibCfg();
    QORSDLibCfg(const QORSDLibCfg&) = delete;
    QORSDLibCfg& operator=(const QORSDLibCfg&) = delete;

    void DoInitializeStartup();
    void DoConfigureComponents();
    void DoTearDown();

    ServiceLayerLibCmp* getM_pServiceLayer() const { return m_pServiceLayer; }
    void setM_pServiceLayer(ServiceLayerLibCmp* layer) { m_pServiceLayer = layer; }
    const char* getM_strProducedBy() const { return m_strProducedBy; }
    void setM_strProducedBy(const char* text) { m_strProducedBy = text; }
    ifcServiceLayerLib* getItsIfcServiceLayerLib() const { return m_itsIfcServiceLayerLib; }
    void setItsIfcServiceLayerLib(ifcServiceLayerLib* lib) { m_itsIfcServiceLayerLib = lib; }
    SDCreateLibConfig* getItsSDCreateLibConfig() const { return m_itsSDCreateLibConfig.get(); }
    StitchDataLibCfgVarQORSDLib* getItsStitchDataLibCfgVarQORSDLib() const { return m_itsStitchDataLib.get(); }

private:
    ServiceLayerLibCmp* m_pServiceLayer = nullptr;
    const char* m_strProducedBy = "Produced with QOR_SD library";
    ifcServiceLayerLib* m_itsIfcServiceLayerLib = nullptr;
    // Destroyed in reverse: the stitch-data library first, the composition root last.
    std::unique_ptr<SDCreateLibConfig> m_itsSDCreateLibConfig;
    std::unique_ptr<SDF_QORSP3Load> m_itsSDF_QORSP3Load;
    std::unique_ptr<SDS_PatternValidate> m_itsSDS_PatternValidate;
    std::unique_ptr<StitchDataLibCfgVarQORSDLib> m_itsStitchDataLib;
};

// The one library configuration while the library is started, else null.
QORSDLibCfg* SDLibraryRoot();
