/*
 * Rewrites a font file without its unused bytes and measures how large their share is. Saving a
 * glyph or a picture appends, and what it replaces stays behind. CompressFontDatabase copies the
 * reachable glyphs and pictures into a font in memory, reads the result back and then replaces the
 * file; CalculateRedundantSpace looks for check words that neither the letter map nor the header
 * points to.
 */
#include "FontDataManager/FontBitmaps.h"
#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontFileImpl.h"

#include "CanFileManager/ShapeList.h"
#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <algorithm>
#include <array>
#include <set>

namespace QorSoftware {

namespace {

// The redundant-space scan reads this much at a time; each piece starts 3 bytes before
// the end of the previous one so that a check word split between pieces is found.
constexpr std::size_t kScanPiece = 8192;
constexpr std::size_t kCheckWordSize = 4;

// Leaves out offset, which belongs to the block a picture was read from and may differ between
// equal sets.
bool SamePictures(const FdbBmpSet& a, const FdbBmpSet& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FdbBmp& x, const FdbBmp& y) {
        return x.code == y.code && x.width == y.width && x.height == y.height && x.pixels == y.pixels;
    });
}

// The quad points at this object's own lists, so use it where it is declared: a copy would still
// point into the first one.
struct ScratchQuad {
    ShapeListObjects::CShapeList lists[4];
    CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
};

} // namespace

bool CFontDatabase::CompressFontDatabase(const std::wstring& path, QorPlatform::Foundation::SaveFileCalls* calls)
{
    std::vector<uint8_t> bytes;
    try {
        CFontDatabase source;
        source.OpenFontDatabase(path, true);
        CFontDatabase target;
        target.CreateFontDatabaseInMemory();
        // The source's header as read, so a font of the older form keeps its name,
        // sizes, guides and number of lists; the offsets are the target's own.
        target.header = source.header;
        target.header.letterMapOffset = 0;
        target.header.oldBitmapOffsets.fill(0);
        target.header.bitmapBlockOffset = 0;
        target.header.reserved.fill(0);

        // The first call counts and the second fills. Both must pass the same true, which also
        // takes the private codes along.
        std::vector<uint32_t> codes(source.GetAvailableChars(true, nullptr));
        source.GetAvailableChars(true, codes.data());
        for (uint32_t code : codes) {
            ScratchQuad q;
            if (!source.LoadGlyph(q.quad, code) || !target.SaveGlyph(q.quad, code))
                return false;
        }
        FdbBmpSet kept;
        if (source.header.bitmapBlockOffset != 0) {
            ReadBitmaps(source, kept, {});
        } else if (!source.CollectOldTypeBitmaps(kept)) {
            return false; // older per-letter pictures move into the block rather than being lost
        }
        WriteBitmaps(target, target.header, kept);
        // Closed before the save below replaces the file at the same path.
        source.CloseFontDatabase();

        // Detach first writes the letter map and the header into the memory storage, so the buffer
        // is a complete font.
        auto storage = target.Detach();
        auto* memory = dynamic_cast<FontFileImpl_Mem*>(storage.get());
        if (!memory || memory->GetBuffer().empty())
            return false;
        bytes = std::move(memory->GetBuffer());

        // The proof: the new bytes read back with every glyph and the same pictures.
        CFontDatabase check;
        try {
            check.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
        } catch (...) {
            return false;
        }
        for (uint32_t code : codes) {
            ScratchQuad q;
            if (!check.LoadGlyph(q.quad, code))
                return false;
        }
        // Stays empty when the new font has no block, which matches an empty kept and nothing
        // else.
        FdbBmpSet read;
        if (check.header.bitmapBlockOffset != 0)
            ReadBitmaps(check, read, {});
        if (!SamePictures(read, kept))
            return false;
    } catch (const Exception&) {
        return false;
    }
    // The file at path is first touched here; the failure returns above leave it as it was.
    QorPlatform::Foundation::SaveTransaction save(calls);
    return save.Stage(WidePathToUtf8(path), std::span<const uint8_t>(bytes)) && save.Commit();
}

// A percentage, or -1 for an empty file or a failure. A stretch runs from one check word to the
// next, and data without its own, such as a letter map, counts with the stretch before it. With
// length 1000, check words at 400, 600 and 800 and nothing pointing to 600, 200 bytes are dead and
// the result is 20.
float CFontDatabase::CalculateRedundantSpace(const std::wstring& path)
{
    try {
        CFontDatabase db;
        db.OpenFontDatabase(path, true);
        FontFileImpl& storage = *db.GetStorage();
        const uint64_t length = storage.GetLength();
        if (length == 0)
            return -1;
        std::vector<uint64_t> starts;
        std::array<uint8_t, kScanPiece> piece;
        for (uint64_t base = 0;;) {
            storage.SetPos(base);
            const std::size_t n = storage.Read(piece.data(), piece.size());
            if (n < kCheckWordSize)
                break;
            for (std::size_t i = 0; i + kCheckWordSize <= n; ++i)
                if (piece[i] == 0xAA && piece[i + 1] == 0xAA && piece[i + 2] == 0xAA && piece[i + 3] == 0xAA)
                    starts.push_back(base + i);
            // A full piece advances by 8192 - 3 = 8189. n is at least 4 here, so the step is at
            // least 1 and the loop comes to an end.
            base += n - (kCheckWordSize - 1);
        }
        // Closes the last stretch.
        starts.push_back(length);

        std::set<uint64_t> live;
        for (const auto& entry : db.GetLetterMap().entries)
            live.insert(entry.second);
        // Once there is a block the older offsets are not followed, so their pictures count as
        // dead.
        if (db.header.bitmapBlockOffset != 0)
            live.insert(db.header.bitmapBlockOffset);
        else
            for (uint32_t offset : db.header.oldBitmapOffsets)
                if (offset != 0)
                    live.insert(offset);

        uint64_t dead = 0;
        for (std::size_t i = 0; i + 1 < starts.size(); ++i)
            if (live.count(starts[i]) == 0)
                dead += starts[i + 1] - starts[i];
        return float(double(dead) * 100.0 / double(length));
    } catch (...) {
        return -1;
    }
}

} // namespace QorSoftware
