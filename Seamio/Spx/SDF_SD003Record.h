#pragma once
// The record SD003 of pattern files: an outline pattern's needle start position and
// its outline objects, outlines with their lines and stitch runs in the SDC001
// encoding, each framed by a class header (u16 id, u8 version, u32 size, big-endian).
#include <cstddef>
#include <vector>

#include "Seamio/Spx/SDF_SPxFormat.h"

class ifcSDPattern;
class ifcSDPatternCreate;

// Appends one SD003 record (header and body) of an outline pattern; false, with
// out as it was, for a pattern without outline objects or with a run it cannot store.
bool SDF_SerializeSD003(ifcSDPattern* pattern, std::vector<unsigned char>& out);
// Reads an SD003 body of size bytes into the outline pattern being built; no object
// reaches the pattern unless the whole record reads.
bool SDF_DeserializeSD003(const unsigned char* body, std::size_t size, unsigned char version, ifcSDPatternCreate* pattern);
