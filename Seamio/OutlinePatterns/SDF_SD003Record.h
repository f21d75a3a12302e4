#pragma once
// The record SD003 of pattern files: an outline pattern's needle start position and
// its outline objects, outlines with their lines and stitch runs in the SDC001
// encoding, each framed by a class header (u16 id, u8 version, u32 size, big-endian).
#include <cstddef>
#include <vector>

class ifcSDPattern;
class ifcSDPatternCreate;

constexpr unsigned short SDF_SPX_CLASS_ID_SDC001 = 0x0201;
constexpr unsigned short SDF_SPX_CLASS_ID_SDC003 = 0x0203;
constexpr unsigned short SDF_SPX_CLASS_ID_SD003 = 0x0303;
constexpr unsigned char SDF_SPX_VERSION_SDC001 = 1;
constexpr unsigned char SDF_SPX_VERSION_SDC003 = 1;
constexpr unsigned char SDF_SPX_VERSION_SD003 = 1;
constexpr std::size_t SDF_SPX_CLASS_HEADER_SIZE = 7;
// Stitch runs of this size or more are refused.
constexpr unsigned int SDF_SPX_MAX_STITCH_DATA_SIZE = 2097152;

// Appends one SD003 record (header and body) of an outline pattern; false, with
// out as it was, for a pattern without outline objects or with a run it cannot store.
bool SDF_SerializeSD003(ifcSDPattern* pattern, std::vector<unsigned char>& out);
// Reads an SD003 body of size bytes into the outline pattern being built; no object
// reaches the pattern unless the whole record reads.
bool SDF_DeserializeSD003(const unsigned char* body, std::size_t size, unsigned char version, ifcSDPatternCreate* pattern);
