/*
 * Builds the library's components one after another and holds them until the library ends. The
 * constructor first installs the design iterators' makers, then fills each member in the order the
 * header declares them. That shared order makes destruction the exact reverse of creation. The
 * destructor ends the node registry and id pool before the members go. The component headers are
 * included here because making and deleting the objects needs their complete types.
 */
#include "Seamio/Config/SDCreateLibConfig.h"

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/DesignElements/SDE_BastingDesignFactory.h"
#include "Seamio/DesignElements/SDE_CharacterDesignFactory.h"
#include "Seamio/DesignElements/SDE_CompositeDesignFactory.h"
#include "Seamio/DesignElements/SDE_NormalDesignFactory.h"
#include "Seamio/DesignElements/SDE_PatternDesignFactory.h"
#include "Seamio/DesignElements/SDE_TextDesignFactory.h"
#include "Seamio/DesignElements/SDE_ThreadFactory.h"
#include "Seamio/DesignIteration/SDE_DesignIterationMakers.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_4DirPattern.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"
#include "Seamio/PatternModel/SDS_SewButtonPattern.h"
#include "Seamio/Qor3/SDF_QOR3PCSoftwareFileFixerActive.h"
#include "Seamio/Qor3/SDF_QOREmbroideryFont.h"
#include "Seamio/Qor3/SDF_QORVP3Load.h"
#include "Seamio/Qor3/SDF_QORVP3Save.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/Shapes/SDE_NodeDB.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFactory.h"
#include "Seamio/Shapes/SDE_UniqueIDGenerator.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Spx/SDF_SPxLoad.h"
#include "Seamio/Spx/SDF_SPxSave.h"
#include "Seamio/Qor3/SDF_QORSFxLoad.h"
#include "Seamio/Qor3/SDF_QORSFxSave.h"
#include "Seamio/Qor3/SDF_QORSewFont.h"
#include "Seamio/Qor3/SDF_QORZK3Load.h"
#include "Seamio/Qor3/SDF_QORZK3Save.h"
#include "Seamio/Storage/SDF_Storage.h"
#include "Seamio/Xml/SDF_XMLLoad.h"
#include "Seamio/Xml/SDF_XMLSave.h"

// Runs inside the constructor of QORSDLibCfg, before the service layer is started and while
// SDLibraryRoot still returns null, so no component made here may need either one in its own
// constructor. If a component throws, the members already filled are destroyed in reverse order
// and the exception makes InitializeSDLibrary return -1.
SDCreateLibConfig::SDCreateLibConfig()
{
    // Designs make their iterators through the makers installed here.
    SDE_InstallDesignIteration();
    // Has to stay ahead of every loader and saver below, which look for the file manager.
    m_storage = std::make_unique<SDF_Storage>();
    m_machineSettings = std::make_unique<SDS_MachineSettings>();
    // From here on the statements follow the declarations in the header line by line. A new
    // component needs the same place in both lists; moved in only one of them, it would no longer
    // be destroyed in the reverse order of its creation.
    m_fourDirFactory = std::make_unique<SDS_4DirPatternFactory>();
    m_bartackFactory = std::make_unique<SDS_BartackPatternFactory>();
    m_buttonHole4Factory = std::make_unique<SDS_ButtonHole4PatternFactory>();
    m_buttonHole6Factory = std::make_unique<SDS_ButtonHole6PatternFactory>();
    m_buttonHole7Factory = std::make_unique<SDS_ButtonHole7PatternFactory>();
    m_divivirionFactory = std::make_unique<SDS_DivivirionPatternFactory>();
    m_darningFactory = std::make_unique<SDS_DarningPatternFactory>();
    m_normalFactory = std::make_unique<SDS_NormalPatternFactory>();
    m_outlineFactory = std::make_unique<SDS_OutlinePatternFactory>();
    m_sewButtonFactory = std::make_unique<SDS_SewButtonPatternFactory>();
    m_bastingDesignFactory = std::make_unique<SDE_BastingDesignFactory>();
    // For SPx and XML the saver is made before the loader; for the sewing fonts, ZK3 and VP3 the
    // loader comes first. Whichever of a pair is made later is destroyed earlier.
    m_spxSave = std::make_unique<SDF_SPxSave>();
    m_spxLoad = std::make_unique<SDF_SPxLoad>();
    m_containerFactory = std::make_unique<SDC_StitchDataContainerFactory>();
    m_staplingFactory = std::make_unique<SDS_StaplingPatternFactory>();
    m_sequenceFactory = std::make_unique<SDS_PatternSequenceFactory>();
    m_sewFontLoad = std::make_unique<SDF_QORSFxLoad>();
    m_sewFontSave = std::make_unique<SDF_QORSFxSave>();
    m_sewFontFactory = std::make_unique<SDF_QORSewFontFactory>();
    m_fontCharacterFactory = std::make_unique<SDS_FontCharacterPatternFactory>();
    m_characterDesignFactory = std::make_unique<SDE_CharacterDesignFactory>();
    m_compositeDesignFactory = std::make_unique<SDE_CompositeDesignFactory>();
    m_normalDesignFactory = std::make_unique<SDE_NormalDesignFactory>();
    m_patternDesignFactory = std::make_unique<SDE_PatternDesignFactory>();
    m_textDesignFactory = std::make_unique<SDE_TextDesignFactory>();
    m_threadFactory = std::make_unique<SDE_ThreadFactory>();
    m_zk3Load = std::make_unique<SDF_QORZK3Load>();
    m_vp3Load = std::make_unique<SDF_QORVP3Load>();
    m_pcSoftwareFileFixer = std::make_unique<SDF_QOR3PCSoftwareFileFixerActive>();
    m_zk3Save = std::make_unique<SDF_QORZK3Save>();
    m_vp3Save = std::make_unique<SDF_QORVP3Save>();
    m_embroideryFontFactory = std::make_unique<SDF_QOREmbFontFactory>();
    m_xmlSave = std::make_unique<SDF_XMLSave>();
    m_xmlLoad = std::make_unique<SDF_XMLLoad>();
    // Created last, so it is the first member destroyed.
    m_embroideryShapeFactory = std::make_unique<SDE_EmbroideryShapeFactory>();
}

// The design-node registry and id pool first (each ends with its last node),
// then the members in the reverse order of the table, the file manager last.
SDCreateLibConfig::~SDCreateLibConfig()
{
    // A destructor's body runs before its members are destroyed, so both calls happen while the
    // factories and the file manager still exist. In a normal tear-down the service layer has
    // already ended by now.
    SDE_NodeDB::TearDown();
    SDE_UniqueIDGenerator::TearDown();
}
