#pragma once
// The byte code of a colour block's stitches: two bytes per short move, escape
// sequences (80 xx) for long moves, stops with their text, trims and appliqué
// records. Encoding appends to a caller's vector; decoding calls a reader.
#include "Qh4/IO/chunks/AppliqueRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

class IStitchReader {
public:
    virtual void OnCmdStitch(int16_t x, int16_t y) = 0;
    virtual void OnCmdTrim(int16_t x, int16_t y) = 0;
    virtual void OnCmdStop(int16_t x, int16_t y, std::string text) = 0;
    virtual void OnCmdApplique(int16_t x, int16_t y, const Applique& record) = 0;

protected:
    ~IStitchReader() = default;
};

class StitchReadWrite {
public:
    explicit StitchReadWrite(std::vector<uint8_t>& bytes) : m_bytes(&bytes), m_read(&bytes) {}
    // Decoding only: every write returns false.
    explicit StitchReadWrite(const std::vector<uint8_t>& bytes) : m_read(&bytes) {}

    void Init(int16_t x, int16_t y)
    {
        m_startX = m_x = x;
        m_startY = m_y = y;
    }
    bool WriteStitch(int16_t x, int16_t y)
    {
        // The usual short move inline: two bytes.
        const int16_t dx = int16_t(uint16_t(x) - uint16_t(m_x));
        const int16_t dy = int16_t(uint16_t(y) - uint16_t(m_y));
        if (m_bytes == nullptr || dx < -127 || dx > 127 || dy < -127 || dy > 127)
            return WriteLongStitch(x, y);
        const uint8_t pair[2] = {uint8_t(int8_t(dx)), uint8_t(int8_t(dy))};
        m_bytes->insert(m_bytes->end(), pair, pair + 2);
        m_x = x;
        m_y = y;
        return true;
    }
    bool WriteTrim();
    bool WriteStop(const std::string& text);
    // False, with the vector as it was, when the record's writer refuses it.
    bool WriteApplique(const Applique& record);
    // False at the first truncated or invalid command; the commands before it have
    // been delivered.
    bool ReadStitches(IStitchReader* reader) const;

private:
    bool WriteLongStitch(int16_t x, int16_t y);

    std::vector<uint8_t>* m_bytes = nullptr;
    const std::vector<uint8_t>* m_read = nullptr;
    int16_t m_startX = 0, m_startY = 0;
    int16_t m_x = 0, m_y = 0;
};

} // namespace QorSoftware::libQh4
