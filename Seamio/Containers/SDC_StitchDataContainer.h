#pragma once
// One chunk of encoded stitch data, shared through RCPtr and read-only once built.
// Subclasses decode one record of their encoding; everything else (walking both
// ways, locating the n-th stitch, covered area, thread feed, properties) is here.
// A walk keeps its position in the caller's pointer, so walkers may share a chunk.
#include <cstddef>
#include <cstdint>

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Services/RCObject.h"
#include "Seamio/Services/VFIXED.h"

class ifcSDStitchXy;
class ifcSDStitchXyz;
class ThreadPortionCalculatorEmb;

struct SD_STITCH_DATA {
    unsigned int containerType = SD_STITCH_DATA_NONE;
    unsigned char version = 0;
    int resolutionX = 0;
    int resolutionY = 0;
    int resolutionZ = 0;
    unsigned char* data = nullptr;
    unsigned int size = 0;
};

// One stitch in micrometres: relative to the previous one in the writers' input.
struct SD_STITCH_UM {
    VFIXED x;
    VFIXED y;
    VFIXED z;
    SD_COMMAND command = 0;
};

class SDC_StitchDataContainer : public ifcSDPatternProperty, public RCObject {
public:
    // Results of the record decoders.
    static constexpr int kDecodeOk = 0;
    static constexpr int kDecodeMalformed = 4;
    static constexpr int kDecodeEnd = 13;
    static constexpr int kGuardPriority = 101;

    SDC_StitchDataContainer();
    // Takes over the record's buffer (freed with array delete).
    explicit SDC_StitchDataContainer(SD_STITCH_DATA data);
    // A deep copy: its own buffer and the source's properties.
    explicit SDC_StitchDataContainer(const SDC_StitchDataContainer* source);
    SDC_StitchDataContainer(const SDC_StitchDataContainer&) = delete;
    SDC_StitchDataContainer& operator=(const SDC_StitchDataContainer&) = delete;
    ~SDC_StitchDataContainer() override;

    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    virtual SDC_StitchDataContainer* Clone() const = 0;
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) const;
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area, SD_DIRECTION direction) const;
    // Sums the thread portions of the plain stitches into feed; lines go to the
    // trace under traceFlag when it is set. A null calculator leaves feed alone.
    virtual void GetThreadFeed(AffineTransform const& transform, ThreadPortionCalculatorEmb* calculator, int& feed,
        int* traceFlag) const;
    virtual void PostInitialize();
    virtual void SetStartingPosition(int x);
    virtual void getCoveredAreaBwd(AffineTransform const& transform, Rect_T<int>& area) const;
    virtual void getCoveredAreaFwd(AffineTransform const& transform, Rect_T<int>& area) const;
    // Decodes the record at p: forward p is its first byte and moves past it;
    // backward p is just behind it and moves to its first byte. 0, 4 or 13.
    virtual int getStitchCoord(unsigned char*& p, SD_DIRECTION direction, int& isStitch, short& dx, short& dy,
        short& dz, SD_COMMAND& command) const = 0;
    virtual int getStitchCoordFWD(unsigned char*& p, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const = 0;

    SD_STITCH_DATA GetStitchDataInfo() const;

    bool IsDone(const unsigned char* p, SD_DIRECTION direction) const
    {
        return direction == SD_DIRECTION_FORWARD ? isDoneFWD(p) : address(p) < address(m_data);
    }
    bool isDoneFWD(const unsigned char* p) const { return address(p) >= address(m_data) + m_size; }
    bool IsRewinded(const unsigned char* p, SD_DIRECTION direction) const;
    unsigned char* GetFirstStitchData(SD_DIRECTION direction) const;
    // Where a walk in the direction stands once it has left the records (IsDone holds).
    unsigned char* GetDoneStitchData(SD_DIRECTION direction) const
    {
        return direction == SD_DIRECTION_FORWARD ? moved(m_data, m_size) : moved(m_data, -2);
    }
    bool IsFirstStitch(const unsigned char* p, SD_DIRECTION direction) const;
    // True when no stitch was decoded (the walk is over or the record is bad).
    bool GetNextStitch(unsigned char*& p, SD_DIRECTION direction, ifcSDStitchXyz& stitch) const;
    bool GetNextStitch(unsigned char*& p, SD_DIRECTION direction, SD_STITCH_UM& stitch) const;
    bool GetNextStitch(unsigned char*& p, SD_DIRECTION direction, ifcSDStitchXy& stitch) const;
    // GetNextStitch forward, with the 2-byte stitch every encoding shares decoded
    // here: a stitch iterator reads one per stitch.
    bool GetNextStitchForward(unsigned char*& p, SD_STITCH_UM& stitch) const
    {
        std::uintptr_t at = address(p), start = address(m_data);
        if (m_recordDecoder && m_data && at >= start && at + 2 <= start + m_size && p[0] != kEscape) {
            stitch.x = VFIXED(SeamioDetail::mul32(signedByte(p[0]), m_resolutionX));
            stitch.y = VFIXED(SeamioDetail::mul32(signedByte(p[1]), m_resolutionY));
            stitch.z = VFIXED(0);
            stitch.command = 0;
            p += 2;
            return false;
        }
        return GetNextStitch(p, SD_DIRECTION_FORWARD, stitch);
    }
    // The n-th record the filter does not skip (n 0 and 1 both the first) and, in
    // position, where the needle stands before it.
    unsigned char* GoToStitch(bool (*skip)(SD_COMMAND), unsigned int n, SD_STITCH_UM& position) const;
    void updateProperties();

    SDS_PatternProperties* getItsSDS_PatternProperties() const { return itsSDS_PatternProperties; }
    unsigned int getContainerType() const { return m_containerType; }
    unsigned char getVersion() const { return m_version; }
    int getResolutionX() const { return m_resolutionX; }
    int getResolutionY() const { return m_resolutionY; }
    int getResolutionZ() const { return m_resolutionZ; }
    const unsigned char* getData() const { return m_data; }
    unsigned int getSize() const { return m_size; }

protected:
    static std::uintptr_t address(const unsigned char* p) { return reinterpret_cast<std::uintptr_t>(p); }
    // Moves a walk's pointer without forming it by pointer arithmetic, so a pointer
    // before the chunk's start may be held and compared.
    static unsigned char* moved(unsigned char* p, std::ptrdiff_t by)
    {
        return reinterpret_cast<unsigned char*>(address(p) + static_cast<std::uintptr_t>(by));
    }
    // Bytes of the chunk from p to its end; 0 outside it.
    std::size_t bytesAfter(const unsigned char* p) const;
    // Bytes of the chunk before p; 0 outside it.
    std::size_t bytesBefore(const unsigned char* p) const;
    static short signedByte(unsigned char b) { return static_cast<short>(static_cast<signed char>(b)); }
    static short bigEndian16(const unsigned char* p)
    {
        return static_cast<short>(static_cast<unsigned short>((p[0] << 8) | p[1]));
    }
    // The 2-byte stitch every encoding shares: signed x and y steps.
    static void decodeShortStitch(const unsigned char* p, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command)
    {
        isStitch = 1;
        dx = signedByte(p[0]);
        dy = signedByte(p[1]);
        dz = 0;
        command = 0;
    }
    static void decodeCommandRecord(SD_COMMAND value, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command)
    {
        isStitch = 0;
        dx = dy = dz = 0;
        command = value;
    }
    static constexpr unsigned char kEscape = 0x80;

    // A record decoder of an encoding: decodes the record at p, which has available
    // bytes, and answers its length, or 0 when the record is bad or cut short.
    using RecordDecoder = unsigned int (*)(const unsigned char* p, std::size_t available, int& isStitch, short& dx,
        short& dy, short& dz, SD_COMMAND& command);
    // Finds the first byte of the record whose closing pair starts at pair, which has
    // before bytes of the chunk in front of it; null when no record can end there.
    using RecordStartFinder = const unsigned char* (*)(const unsigned char* pair, std::size_t before);

    // The record at p with left bytes of the chunk from there.
    static int decodeAt(RecordDecoder decode, unsigned char*& p, std::size_t left, int& isStitch, short& dx,
        short& dy, short& dz, SD_COMMAND& command)
    {
        // The 2-byte stitch is the same in every encoding and by far the most common.
        if (left >= 2 && p[0] != kEscape) {
            decodeShortStitch(p, isStitch, dx, dy, dz, command);
            p += 2;
            return kDecodeOk;
        }
        unsigned int length = decode(p, left, isStitch, dx, dy, dz, command);
        if (!length) return kDecodeMalformed;
        p += length;
        return kDecodeOk;
    }
    int decodeForward(RecordDecoder decode, unsigned char*& p, int& isStitch, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const;
    // Steps back over one record; on a bad one p stays where it was and 4 is returned.
    int decodeBackward(RecordDecoder decode, RecordStartFinder findStart, unsigned char*& p, int& isStitch, short& dx,
        short& dy, short& dz, SD_COMMAND& command) const;
    int decode(RecordDecoder decode, RecordStartFinder findStart, unsigned char*& p, SD_DIRECTION direction,
        int& isStitch, short& dx, short& dy, short& dz, SD_COMMAND& command) const
    {
        if (direction == SD_DIRECTION_FORWARD) return decodeForward(decode, p, isStitch, dx, dy, dz, command);
        return decodeBackward(decode, findStart, p, isStitch, dx, dy, dz, command);
    }

    // The encoding's record decoder, for the base's own forward walks.
    void setRecordDecoder(RecordDecoder decoder) { m_recordDecoder = decoder; }

    SDS_PatternProperties* newItsSDS_PatternProperties();
    void deleteItsSDS_PatternProperties();
    void initRelations() { newItsSDS_PatternProperties(); }
    void cleanUpRelations() { deleteItsSDS_PatternProperties(); }

private:
    // The next record of a forward walk that started at the chunk's start and has
    // not reached its end: straight through the encoding's decoder when it is known.
    int nextFWD(unsigned char*& p, int& isStitch, short& dx, short& dy, short& dz, SD_COMMAND& command) const
    {
        if (!m_recordDecoder) return getStitchCoordFWD(p, isStitch, dx, dy, dz, command);
        return decodeAt(m_recordDecoder, p, m_size - static_cast<std::size_t>(p - m_data), isStitch, dx, dy, dz,
            command);
    }
    void coveredArea(AffineTransform const& transform, Rect_T<int>& area, SD_DIRECTION direction) const;
    // 1 with the next record's steps, 0 after rewinding to the first, -1 when none was decoded.
    int nextRecord(unsigned char*& p, SD_DIRECTION direction, short& dx, short& dy, short& dz,
        SD_COMMAND& command) const;

    unsigned int m_containerType = SD_STITCH_DATA_NONE;
    unsigned char m_version = 0;
    int m_resolutionX = 0;
    int m_resolutionY = 0;
    int m_resolutionZ = 0;
    unsigned char* m_data = nullptr;
    unsigned int m_size = 0;
    SDS_PatternProperties* itsSDS_PatternProperties = nullptr;
    RecordDecoder m_recordDecoder = nullptr;
};
