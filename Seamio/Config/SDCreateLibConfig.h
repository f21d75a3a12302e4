/*
 * Declares the owner of the library's components, each held by a unique_ptr member. The order of
 * those members is part of the design, since it decides the order of destruction. Other code gets
 * plain pointers to the file manager and the SPx loader and saver; the remaining components have
 * no getter and are only kept alive here.
 */
#pragma once
// The composition root: creates every component of the library in its fixed
// order (the file manager first, so the loaders and savers find it) and
// destroys them in the reverse order.
#include <memory>

// Forward declarations are enough for unique_ptr members as long as the constructor and destructor
// are defined where the types are complete. This keeps the component headers out of every file
// that includes this one.
class SDE_ThreadFactory;
class SDF_Storage;
class SDS_MachineSettings;
class SDS_4DirPatternFactory;
class SDS_BartackPatternFactory;
class SDS_ButtonHole4PatternFactory;
class SDS_ButtonHole6PatternFactory;
class SDS_ButtonHole7PatternFactory;
class SDS_DivivirionPatternFactory;
class SDS_DarningPatternFactory;
class SDS_NormalPatternFactory;
class SDS_OutlinePatternFactory;
class SDS_SewButtonPatternFactory;
class SDE_BastingDesignFactory;
class SDE_EmbroideryShapeFactory;
class SDE_CharacterDesignFactory;
class SDE_CompositeDesignFactory;
class SDE_NormalDesignFactory;
class SDE_TextDesignFactory;
class SDE_PatternDesignFactory;
class SDF_SPxSave;
class SDF_SPxLoad;
class SDF_QORVP3Load;
class SDF_QORVP3Save;
class SDF_QOR3PCSoftwareFileFixerActive;
class SDC_StitchDataContainerFactory;
class SDS_StaplingPatternFactory;
class SDS_PatternSequenceFactory;
class SDS_FontCharacterPatternFactory;
class SDF_QORSFxLoad;
class SDF_QORSFxSave;
class SDF_QORSewFontFactory;
class SDF_QOREmbFontFactory;
class SDF_QORZK3Load;
class SDF_QORZK3Save;
class SDF_XMLSave;
class SDF_XMLLoad;

// QORSDLibCfg makes its one object of this class before its other components and destroys it after
// them, so the file manager outlives the ".sp3" loader, the pattern validator and the stitch-data
// library.
class SDCreateLibConfig {
public:
    SDCreateLibConfig();
    // Must not be defaulted in this header: deleting the members needs their complete types.
    ~SDCreateLibConfig();
    // With copying deleted and no move declared, the object and its components have a single owner
    // for their whole life.
    SDCreateLibConfig(const SDCreateLibConfig&) = delete;
    SDCreateLibConfig& operator=(const SDCreateLibConfig&) = delete;

    // The getters lend their pointers: the caller must not delete them or use them after the
    // library is torn down. Once the constructor has finished they are not null, because
    // make_unique throws when it cannot create an object.
    SDF_Storage* getItsSDF_Storage() const { return m_storage.get(); }
    SDF_SPxLoad* getItsSDF_SPxLoad() const { return m_spxLoad.get(); }
    SDF_SPxSave* getItsSDF_SPxSave() const { return m_spxSave.get(); }

private:
    // Members are destroyed in the reverse order of their declaration.
    std::unique_ptr<SDF_Storage> m_storage;
    // Declared after the file manager, like all members below, so it is destroyed while the file
    // manager still exists.
    std::unique_ptr<SDS_MachineSettings> m_machineSettings;
    std::unique_ptr<SDS_4DirPatternFactory> m_fourDirFactory;
    std::unique_ptr<SDS_BartackPatternFactory> m_bartackFactory;
    std::unique_ptr<SDS_ButtonHole4PatternFactory> m_buttonHole4Factory;
    std::unique_ptr<SDS_ButtonHole6PatternFactory> m_buttonHole6Factory;
    std::unique_ptr<SDS_ButtonHole7PatternFactory> m_buttonHole7Factory;
    std::unique_ptr<SDS_DivivirionPatternFactory> m_divivirionFactory;
    std::unique_ptr<SDS_DarningPatternFactory> m_darningFactory;
    std::unique_ptr<SDS_NormalPatternFactory> m_normalFactory;
    std::unique_ptr<SDS_OutlinePatternFactory> m_outlineFactory;
    std::unique_ptr<SDS_SewButtonPatternFactory> m_sewButtonFactory;
    std::unique_ptr<SDE_BastingDesignFactory> m_bastingDesignFactory;
    // The loader is declared after the saver and is therefore destroyed before it.
    std::unique_ptr<SDF_SPxSave> m_spxSave;
    std::unique_ptr<SDF_SPxLoad> m_spxLoad;
    std::unique_ptr<SDC_StitchDataContainerFactory> m_containerFactory;
    std::unique_ptr<SDS_StaplingPatternFactory> m_staplingFactory;
    std::unique_ptr<SDS_PatternSequenceFactory> m_sequenceFactory;
    std::unique_ptr<SDF_QORSFxLoad> m_sewFontLoad;
    std::unique_ptr<SDF_QORSFxSave> m_sewFontSave;
    std::unique_ptr<SDF_QORSewFontFactory> m_sewFontFactory;
    std::unique_ptr<SDS_FontCharacterPatternFactory> m_fontCharacterFactory;
    std::unique_ptr<SDE_CharacterDesignFactory> m_characterDesignFactory;
    std::unique_ptr<SDE_CompositeDesignFactory> m_compositeDesignFactory;
    std::unique_ptr<SDE_NormalDesignFactory> m_normalDesignFactory;
    std::unique_ptr<SDE_PatternDesignFactory> m_patternDesignFactory;
    std::unique_ptr<SDE_TextDesignFactory> m_textDesignFactory;
    std::unique_ptr<SDE_ThreadFactory> m_threadFactory;
    std::unique_ptr<SDF_QORZK3Load> m_zk3Load;
    std::unique_ptr<SDF_QORVP3Load> m_vp3Load;
    std::unique_ptr<SDF_QOR3PCSoftwareFileFixerActive> m_pcSoftwareFileFixer;
    std::unique_ptr<SDF_QORZK3Save> m_zk3Save;
    std::unique_ptr<SDF_QORVP3Save> m_vp3Save;
    std::unique_ptr<SDF_QOREmbFontFactory> m_embroideryFontFactory;
    std::unique_ptr<SDF_XMLSave> m_xmlSave;
    std::unique_ptr<SDF_XMLLoad> m_xmlLoad;
    // A component added after this one must also be created last in the constructor, and would
    // then be the first destroyed.
    std::unique_ptr<SDE_EmbroideryShapeFactory> m_embroideryShapeFactory;
};
