#pragma once
// Base of the record parsers of the pattern files: the class-record framing,
// the skip over record parts a newer version wrote, the dispatcher of the
// sub-classes, the two parser factories, and the sub-class records the pattern
// classes share (user settings, optional parameters, stitch data, the fabric
// table). Every reader takes a record's body whole from the file and reads only
// within it.
#include <cstdint>
#include <list>
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/PatternModel/SDPatternRecords.h"

class SDByteReader;
class ifcVFile;
class ifcSDPattern;
class ifcSDPatternCreate;
class ifcSDDesign;

class SDF_SPxParser {
public:
    // Makes the parser of one pattern class; installed by the pattern-class parsers.
    using Maker = SDF_SPxParser* (*)(std::uint16_t classId, std::uint8_t version);
    // Reads the body of one sub-class record of the given version and size.
    using ClassReader = bool (*)(SDF_SPxParser& parser, ifcVFile* file, std::uint8_t version, std::uint32_t size,
                                 ifcSDPatternCreate* pattern);

    // The version-1 body the user-settings classes share.
    struct SDF_SPX_US001_V1 {
        std::uint32_t maxNumberOfRepetitions = 0;
        std::int32_t needleStartPos = 0;
        std::int32_t startOffsetY = 0;
        std::uint8_t taperingBeginShape = 0;
        std::uint8_t taperingEndShape = 0;
        std::uint8_t taperingBeginAngle = 0;
        std::uint8_t taperingEndAngle = 0;
        std::int8_t threadTension = 0;
        std::uint32_t length = 0;
        std::uint32_t width = 0;
        std::uint8_t widthBaseline = 0;
        std::uint8_t lengthMirrored = 0;
        std::uint8_t widthMirrored = 0;
        std::int8_t lengthBalance = 0;
        std::int8_t widthBalance = 0;
    };
    // One dimension of the scale settings: N steps between N + 1 bounds.
    struct SDF_SPX_SCALING_PARAMETERS {
        std::uint32_t minimum = 0;
        std::uint32_t defaultValue = 0;
        std::uint32_t maximum = 0;
        std::vector<std::uint32_t> bounds;
        std::vector<std::uint32_t> steps;
    };
    // The version-1 body the optional-parameter classes share.
    struct SDF_SPX_OP001_V1 {
        std::uint8_t lockAllowed = 0;
        std::uint16_t maxSpeed = 0;
        std::uint8_t needlePositioningAllowed = 0;
        std::uint8_t glidePlate = 0;
        std::uint8_t presserFoot = 0;
        std::uint8_t topFeeder = 0;
        std::uint8_t stabilizer = 0;
        std::uint8_t wingNeedle = 0;
        std::uint8_t lockBegin = 0;
        std::uint8_t lockEnd = 0;
        std::uint32_t numberOfRepetitions = 0;
        std::uint8_t threadTension = 0;
        std::int8_t lengthBalance = 0;
        std::int32_t startOffsetY = 0;
        std::uint8_t taperingBeginShape = 0;
        std::uint8_t taperingEndShape = 0;
        std::uint8_t taperingBeginAngle = 0;
        std::uint8_t taperingEndAngle = 0;
        std::int8_t widthBalance = 0;
        std::uint8_t widthBaseline = 0;
        SDF_SPX_SCALING_PARAMETERS length;
        SDF_SPX_SCALING_PARAMETERS width;
    };
    // One part as the part-pattern record stores it.
    struct SDF_SPX_PARTINFO_PARAMETERS {
        std::uint16_t stitchDataNo = 0;
        std::int32_t startPositionX = 0;
        std::uint8_t positionAndDirection = 0;
        std::uint8_t scaleEnableX = 0;
        std::uint8_t scaleEnableY = 0;
        std::uint8_t repeatableMode = 0;
        std::uint16_t associatedPart = 0;
        std::uint16_t numbersOfRepetitions = 0;
    };
    struct SDF_SPX_SD002_V1 {
        std::vector<SDF_SPX_PARTINFO_PARAMETERS> parts;
        // The n-th chunk has stitch-data number n; the buffers are not owned.
        std::vector<SD_STITCH_DATA> chunks;
    };
    // An outline pattern's needle start position and objects.
    struct SDF_SPX_SD003_V1 {
        std::int32_t startPositionX = 0;
        std::list<SD_OUTLINE_DATA> objects;
    };
    // A fabric's records by class (0: the default selection's); also the table's summary.
    struct SDF_SPX_LUT_DATA {
        std::uint32_t fabricId = 0;
        std::uint32_t userSettingsIndex = 0;
        std::uint32_t optionalParametersIndex = 0;
        std::uint32_t stitchDataIndex = 0;
        bool operator==(const SDF_SPX_LUT_DATA&) const = default;
    };
    enum SDF_SPX_PRESSERFOOT_TYPE : std::uint8_t {};

    SDF_SPxParser() = default;
    SDF_SPxParser(std::uint16_t classId, std::uint8_t version) : m_classId(classId), m_version(version) {}
    virtual ~SDF_SPxParser() = default;
    SDF_SPxParser(const SDF_SPxParser&) = delete;
    SDF_SPxParser& operator=(const SDF_SPxParser&) = delete;

    virtual bool Deserialize(ifcVFile* file, ifcSDPattern*& pattern);
    virtual bool Deserialize(ifcVFile* file, ifcSDDesign*& design);
    virtual bool Serialize(ifcVFile* file, ifcSDPattern* pattern);
    virtual bool Serialize(ifcVFile* file, ifcSDDesign* design);

    std::uint16_t getClassId() const { return m_classId; }
    std::uint8_t getVersion() const { return m_version; }

    // The position of the size field, or 0 when the header was not written.
    static std::uint32_t serializeDataHeader(ifcVFile* file, std::uint16_t classId, std::uint8_t version);
    // Patches the size field at the position with the length of the body after it.
    static bool updateSerializedDataHeader(ifcVFile* file, std::uint32_t sizePosition);
    // False when the file ended inside the header.
    static bool deserializeDataHeader(ifcVFile* file, std::uint16_t& classId, std::uint8_t& version,
                                      std::uint32_t& size, std::uint32_t& consumed);
    // Moves forward to the end of a record whose reader consumed less than its
    // size; never beyond the end of the file.
    static void handleVersionSizeDifference(ifcVFile* file, int recordSize, int consumed);
    // The count before a class and its header: false unless the count and the
    // class id (and the version, when one is expected) are the ones expected.
    static bool deserializeClassHeader(ifcVFile* file, std::uint8_t count, bool readCount, bool exactCount,
                                       std::uint16_t expectedClassId, std::uint8_t expectedVersion,
                                       std::uint8_t& version, std::uint32_t& size);
    bool deserializeClass(ifcVFile* file, std::uint8_t count, bool readCount, bool exactCount,
                          std::uint16_t expectedClassId, std::uint8_t expectedVersion, ifcSDPatternCreate* pattern);

    // Fabric kinds and presser feet between the pattern model and the files.
    static std::uint32_t fabric2Id(SD_FABRIC fabric) { return static_cast<std::uint32_t>(fabric + 1); }
    static SD_FABRIC id2Fabric(std::uint32_t id) { return static_cast<SD_FABRIC>(id) - 1; }
    static SD_P_FOOT_TYPE getSDPresserfoot(SDF_SPX_PRESSERFOOT_TYPE code);
    static SDF_SPX_PRESSERFOOT_TYPE getSPxPresserfoot(SD_P_FOOT_TYPE foot);

    // User-settings classes. The readers get the body after the header the
    // dispatcher read; a body shorter than its version needs fails the record,
    // bytes of a newer version after it are passed over.
    bool serializeUS001(ifcSDPattern* pattern, ifcVFile* file);
    bool serializeUS002(ifcSDPattern* pattern, ifcVFile* file);
    bool serializeUS003(ifcSDPattern* pattern, ifcVFile* file);
    bool deserializeUS001(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    bool deserializeUS002(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    bool deserializeUS003(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    static bool setUS001(ifcSDPattern* pattern, SDF_SPX_US001_V1& record);

    // Optional-parameter classes.
    bool serializeOP001(ifcSDPattern* pattern, ifcVFile* file);
    bool serializeOP002(ifcSDPattern* pattern, ifcVFile* file);
    bool serializeOP003(ifcSDPattern* pattern, ifcVFile* file);
    bool deserializeOP001(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    bool deserializeOP002(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    bool deserializeOP003(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    // False, with nothing taken, for a pattern whose scale settings are not in micrometres.
    static bool setOP001(ifcSDPattern* pattern, SDF_SPX_OP001_V1& record);
    static bool setPattern(SDF_SPX_OP001_V1 const& record, ifcSDPatternCreate* pattern);
    // False for a step count the scale settings cannot hold or a short body.
    static bool deserializeOP001v01(SDByteReader& reader, SDF_SPX_OP001_V1& record);

    // Stitch-data classes.
    bool serializeSD001(ifcSDPattern* pattern, SD_STITCH_DATA const& data, ifcVFile* file);
    bool deserializeSD001(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    bool serializeSD002(ifcSDPattern* pattern, ifcVFile* file);
    bool deserializeSD002(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);
    // False for a pattern that is not a part pattern, or a stitch-data number or
    // associated part above partNumberMax: the file's fields hold 8 bits, the
    // XML form's text the record's 16.
    static bool setSD002(ifcSDPattern* pattern, SDF_SPX_SD002_V1& record, unsigned int partNumberMax = 0xFF);
    // Hands parts and chunks over; the chunks the pattern took are cleared from the record.
    static bool setPattern(SDF_SPX_SD002_V1& record, ifcSDPatternCreate* pattern);
    static bool deserializePARTINFOPARAMETERS(SDByteReader& reader, SDF_SPX_PARTINFO_PARAMETERS& part);
    // False for a pattern that is not an outline pattern.
    static bool setSD003(ifcSDPattern* pattern, SDF_SPX_SD003_V1& record);
    // Hands the objects over in order, then the needle start position; the
    // objects the pattern took leave the record (a stitch object's bytes with
    // them), so what remains is the caller's.
    static bool setPattern(SDF_SPX_SD003_V1& record, ifcSDPatternCreate* pattern);
    bool serializeSD003(ifcSDPattern* pattern, ifcVFile* file);
    bool deserializeSD003(ifcVFile* file, std::uint8_t version, std::uint32_t size, ifcSDPatternCreate* pattern);

    // The look-up table of the fabrics' records.
    static SDF_SPX_LUT_DATA createLUT(ifcSDPattern* pattern, std::vector<SDF_SPX_LUT_DATA>& table);
    static bool serializeLUT001(std::vector<SDF_SPX_LUT_DATA> const& table, ifcVFile* file);
    static bool deserializeLut(ifcVFile* file, std::uint8_t count, bool readCount, bool exactCount,
                               std::uint16_t expectedClassId, std::uint8_t expectedVersion, ifcSDPatternCreate* pattern,
                               std::vector<SDF_SPX_LUT_DATA>& table);
    // False for a count beyond the record or a fabric id outside the fabrics.
    static bool deserializeLUT001(ifcVFile* file, std::uint8_t version, std::uint32_t size,
                                  std::vector<SDF_SPX_LUT_DATA>& table);

    // The body of a record of the given size, all of it from the file; false,
    // with nothing allocated, when the file holds fewer bytes.
    static bool readRecordBody(ifcVFile* file, std::uint32_t size, std::vector<unsigned char>& body);
    static bool writeBytes(ifcVFile* file, std::vector<unsigned char> const& bytes);

    // The reading factory (class id and version from the file) and the writing
    // factory (SD type of the pattern); null when no parser serves it.
    static SDF_SPxParser* CreateParser(std::uint16_t classId, std::uint8_t version);
    static SDF_SPxParser* CreateParser(std::uint16_t sdType);
    // The pattern class a pattern of this SD type is written as, or 0.
    static std::uint16_t ClassIdForSDType(std::uint16_t sdType);

    // Replaces the maker of a pattern class (tests put stand-ins in); returns the one it replaced.
    static Maker InstallParserMaker(std::uint16_t classId, Maker maker);
    static void InstallClassReader(std::uint16_t classId, ClassReader reader);

private:
    std::uint16_t m_classId = 0;
    std::uint8_t m_version = 0;
};
