/*
 * Starts and ends the library as a whole. InitializeSDLibrary brings up the framework, builds the
 * root object, starts and configures the service layer, installs the iterator makers and only then
 * publishes the root. TearDownSDLibrary undoes this and clears the started flag, so the library
 * can be started again.
 */
#include "Seamio/Config/QORSDLibCfg.h"

#include <cstdlib>
#include <mutex>

#include "Seamio/Config/SDCreateLibConfig.h"
#include "Seamio/PatternModel/StitchDataLib.h"
#include "Seamio/Framework/OMReactive.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "Seamio/Qor3/SDF_QORSP3Load.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"

namespace {
// Set only after a complete start, so a failed one can be repeated.
bool gOXFInited = false;
QORSDLibCfg* gRootObject = nullptr;

// The one place the iterator makers of the pattern kinds are installed and
// removed again; the sequence and prefetch makers join SDS_InstallIterators.
void installIteratorMakers() { SDS_InstallIterators(); }
// Also called after a failed start that never reached the installation.
void uninstallIteratorMakers() { SDS_UninstallIterators(); }

// The framework's main thread is ended and joined before the process exits,
// also when the host never tears the library down.
void endFrameworkAtExit() { OXF::end(); }
} // namespace

// Still null while the components are being built and configured, so their constructors cannot
// reach the library through it.
QORSDLibCfg* SDLibraryRoot() { return gRootObject; }

QORSDLibCfg::QORSDLibCfg()
{
    // The composition root goes first because it makes the file manager, which has to exist before
    // the ".sp3" loader.
    m_itsSDCreateLibConfig = std::make_unique<SDCreateLibConfig>();
    m_itsSDF_QORSP3Load = std::make_unique<SDF_QORSP3Load>();
    m_itsSDS_PatternValidate = std::make_unique<SDS_PatternValidate>();
    m_itsStitchDataLib = std::make_unique<StitchDataLibCfgVarQORSDLib>();
}

QORSDLibCfg::~QORSDLibCfg()
{
    m_itsStitchDataLib.reset();
    m_itsSDS_PatternValidate.reset();
    m_itsSDF_QORSP3Load.reset();
    m_itsSDCreateLibConfig.reset();
    m_itsIfcServiceLayerLib = nullptr;
    // Does nothing when TearDownSDLibrary has already ended the service layer; after a failed
    // start this call is the one that ends it.
    DoTearDown();
}

void QORSDLibCfg::DoInitializeStartup()
{
    m_pServiceLayer = new ServiceLayerLibCmp();
    m_itsIfcServiceLayerLib = ifcServiceLayerLib::Instance();
}

void QORSDLibCfg::DoConfigureComponents()
{
    // Reading the configuration, changing it and writing it back keeps the fields not named here.
    // Without a service layer this part is skipped, and the stitch-data library is still
    // configured.
    if (m_itsIfcServiceLayerLib) {
        SERVICE_LAYER_CFG_T cfg = m_itsIfcServiceLayerLib->GetConfiguration();
        cfg.text = "";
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
        for (const char*& t : cfg.texts) t = "";
        m_itsIfcServiceLayerLib->SetConfiguration(cfg);
    }
    STITCH_DATA_CFG_T data = m_itsStitchDataLib->GetConfiguration();
    data.embScaleMin = 0.8f;
    data.embScaleMax = 1.2f;
    data.feedMax = 6.0f;
    data.feedMin = -4.5f;
    // These limits match the service layer's at a scale of 1000: the needle runs from -4500 to
    // 4500, a span of 9000 against 9.0 here, and feederMaxPos is 6000 against a feedMax of 6.0.
    // Change such pairs together.
    data.needleRange = 9.0f;
    data.maxStitchDataSize = 0x200000;
    data.producedBy = m_strProducedBy;
    m_itsStitchDataLib->SetConfiguration(data);
}

void QORSDLibCfg::DoTearDown()
{
    // The pointer doubles as the mark that the service layer is running, which makes a second call
    // harmless.
    if (!m_pServiceLayer) return;
    delete m_pServiceLayer;
    m_pServiceLayer = nullptr;
    ifcServiceLayerLib::TearDown();
}

extern "C" int InitializeSDLibrary()
{
    if (gOXFInited) return -2;
    bool framework = false;
    // Started only once every component exists: a failure undoes what was built.
    try {
        if (!OXF::initialize(100, 100, 6423)) return -1;
        framework = true;
        static std::once_flag atExit;
        // Registered once per process, however often the library is started, so OXF::end can run
        // at exit after a tear-down has already called it.
        std::call_once(atExit, [] { std::atexit(endFrameworkAtExit); });
        auto root = std::make_unique<QORSDLibCfg>();
        root->DoInitializeStartup();
        root->DoConfigureComponents();
        installIteratorMakers();
        // The last step that builds anything: until here the unique_ptr destroys the root if
        // something throws.
        gRootObject = root.release();
    } catch (...) {
        uninstallIteratorMakers();
        if (framework) OXF::end();
        return -1;
    }
    gOXFInited = true;
    OXF::start(true);
    return 0;
}

extern "C" void TearDownSDLibrary()
{
    if (gRootObject) {
        uninstallIteratorMakers();
        // The service layer ends before the components do, so their destructors cannot count on
        // it.
        gRootObject->DoTearDown();
        delete gRootObject;
    }
    gRootObject = nullptr;
    gOXFInited = false;
    OXF::end();
}
