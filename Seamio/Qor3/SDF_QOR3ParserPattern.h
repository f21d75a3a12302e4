#pragma once
// A stitch pattern as a container record: the current fabric's settings and
// recommendations, the thread, scale limits and fixed parameters, the user's
// changed size and one block of stitch data. Any pattern is written through the
// pattern interface; a reader rebuilds a normal pattern whose SD type is the
// class id.
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"

class ifcSDPatternCreate;

class SDF_QOR3ParserPattern : public SDF_QOR3Parser {
public:
    struct SDF_QOR3_FABRIC_DEPENDENT {
        SD_FABRIC fabric = 1;
        // 1-based indexes of the records of this fabric
        std::uint8_t fabricIndependentIndex = 1;
        std::uint8_t stitchDataIndex = 1;
        SD_SETTING settings;
        SD_SEW_RECOMMENDATIONS recommendations;
    };
    struct SDF_QOR3_FABRIC_INDEPENDENT {
        SDF_QOR3_THREAD_INFO thread;
        SD_SCALE_SETTINGS scaleSettings;
        SD_SEW_RECOMMENDATIONS recommendations;
        SD_SETTING settings;
        SD_PATTERN_STATIC_PARAMETERS staticParameters;
    };
    // What the settings stages chose: the 1-based records of fabric 1 (255 for
    // none) and whether a sew-scale record set the user's size.
    struct SDF_QOR3_SELECTION {
        std::uint8_t fabricIndependentIndex = 255;
        std::uint8_t stitchDataIndex = 255;
        bool sewScaleApplied = false;
        // whether a record of fabric 1 was there, and how many fabric-independent records
        bool fabricFound = false;
        std::uint8_t fabricIndependentCount = 0;
    };
    struct SDF_QOR3_SEWSCALE {
        float widthRatio = 0.0f;
        float lengthRatio = 0.0f;
        std::int32_t scaledNeedleStart = 0;
    };

    // Every scale byte of the record is a fraction of this.
    static constexpr std::uint8_t s_cSewScaleDenom = 200;

    SDF_QOR3ParserPattern() : SDF_QOR3Parser(SD_TYPE_PATTERN) {}
    explicit SDF_QOR3ParserPattern(std::uint16_t classId) : SDF_QOR3Parser(classId) {}
    ~SDF_QOR3ParserPattern() override = default;

    using SDF_QOR3Parser::Deserialize;
    using SDF_QOR3Parser::Serialize;
    // The new pattern joins the list before its record is read: the list owns it also when the read fails.
    bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns) override;
    // A new pattern design holding the pattern; on failure nothing is left and the slot is unchanged.
    bool Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool Serialize(ifcVFile* file, ifcSDPattern* pattern) override;
    // The header of this class's stitch-data block: six bytes follow the size.
    bool deserializeStitchData(ifcVFile* file, std::uint8_t version, SD_STITCH_DATA& data) override;

    // Argument n in bit n.
    virtual std::uint8_t compBools(int b0, int b1, int b2, int b3, int b4, int b5, int b6, int b7);
    virtual SD_FABRIC convertFabric(std::uint8_t byte);
    virtual std::uint8_t convertFabric(SD_FABRIC fabric);
    virtual std::uint8_t convertPresserFoot(SD_P_FOOT_TYPE foot);
    virtual SD_P_FOOT_TYPE convertPresserFoot(std::uint8_t byte);
    virtual bool deserialize(ifcVFile* file, std::uint8_t version, SDF_QOR3_FABRIC_DEPENDENT& record);
    virtual bool deserialize(ifcVFile* file, std::uint8_t version, SDF_QOR3_FABRIC_INDEPENDENT& record);
    virtual bool deserializeFabricDep(ifcVFile* file, std::uint8_t version, SD_FABRIC fabric,
                                      SDF_QOR3_FABRIC_DEPENDENT& record, ifcSDPatternCreate* pattern);
    // Without a pattern the record is read and dropped.
    virtual bool deserializeFabricIndep(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern);
    virtual bool deserializeSewScale(ifcVFile* file, std::uint8_t version, SDF_QOR3_SEWSCALE& record);
    virtual bool serializeFabricDep(ifcVFile* file, const SDF_QOR3_FABRIC_DEPENDENT& record,
                                    const SD_SCALE_SETTINGS& scale, int lengthMirrorable, int widthMirrorable);
    virtual bool serializeFabricIndep(ifcVFile* file, const SDF_QOR3_FABRIC_INDEPENDENT& record, int xResolution);
    virtual bool serializeSewScale(ifcVFile* file, const SDF_QOR3_SEWSCALE& record);
    virtual bool serializeStitchData(ifcVFile* file, ifcSDPattern* pattern);
    // Fields up to the payload; false for a resolution the bytes cannot carry.
    virtual bool serializeStitchDataBase(ifcVFile* file, const SD_STITCH_DATA& data);
    virtual bool serializestitchCoord(ifcVFile* file);
    virtual bool writeFloat(ifcVFile* file, float value);
    virtual void getStitchData(ifcSDPattern* pattern, SD_STITCH_DATA& data);
    bool readFloat(ifcVFile* file, float& value);

    // The scale byte of a default against its maximum.
    static std::uint8_t scaleByte(unsigned int value, unsigned int maximum);

protected:
    // Fabric-dependent and fabric-independent records, extra pair and sew scale,
    // which every pattern record opens with.
    bool readSettingsStages(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern,
                            SDF_QOR3_SELECTION& selection);
    // The needle start of the selected set is stored in its units; the user's settings stay.
    static void scaleNeedleStart(ifcSDPatternCreate* pattern, int resolutionX);
    // The stitch-data sets that end a pattern record, the selected one added to
    // the pattern; sets tells how many there were and selectedRead whether the
    // selected one was among them. Without sets optional a record of none fails.
    bool readStitchDataSets(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern,
                            const SDF_QOR3_SELECTION& selection, bool setsOptional, unsigned& sets, bool& selectedRead);
    // The fields a class puts between the record's frame and the pattern body; none here.
    virtual bool serializeClassFields(ifcVFile* file, ifcSDPattern* pattern);

private:
    bool readPattern(ifcVFile* file, std::uint8_t version, ifcSDPatternCreate* pattern);
    // The pattern and design factories' products; the caller owns them.
    static ifcSDPatternCreate* createPattern(std::uint16_t sdType);
};

// The plain stitch pattern.
class SDF_QOR3ParserC006 : public SDF_QOR3ParserPattern {
public:
    SDF_QOR3ParserC006() : SDF_QOR3ParserPattern(SD_TYPE_PATTERN) {}
};
// Free-motion patterns.
class SDF_QOR3ParserC024 : public SDF_QOR3ParserPattern {
public:
    SDF_QOR3ParserC024() : SDF_QOR3ParserPattern(SD_TYPE_FREEMOTION) {}
};
// Stapling patterns.
class SDF_QOR3ParserC026 : public SDF_QOR3ParserPattern {
public:
    SDF_QOR3ParserC026() : SDF_QOR3ParserPattern(SD_TYPE_STAPLING) {}
};
