// Reads one recreation record chunk from memory and hands it to a new lettering element,
// or a monogram element for a monogram record, which must refuse a damaged one without
// throwing. A lettering record is pointed at a three-letter test font, so that its tracker
// bytes and stitch properties reach the engine; a monogram record names the large and
// small fonts of the monogram tests, which are installed under the same ids.
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "Monogramming/tests/MonogramFonts.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/IO/Qh4Chunk.h"
#include "Qh4/IO/RecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace QorSoftware;

namespace {

constexpr char kHexFont[] = "0f0f0f0f111122223333444444444447";

// Kept for the whole run; the resource cache is a static that may go first, so it is
// not cleared on the way out.
struct Fonts {
    Fonts()
    {
        FontFixtures::WriteFontItem(folder.path() / "Fonts", "Fuzz", "Fuzz Font", kHexFont, LetteringFonts::AbcFont());
        const std::map<uint32_t, MonogramFonts::Glyph> letters{{'A', MonogramFonts::BoxGlyph(0, -100, 80, 0, "A")},
                                                               {'B', MonogramFonts::BoxGlyph(0, -100, 60, 0, "B")}};
        FontFixtures::WriteFontItem(folder.path() / "Fonts", "Block", "Block Large",
                                    "11111111-1111-1111-1111-111111111111", MonogramFonts::FontBytes(letters, 0, 20, 40));
        FontFixtures::WriteFontItem(folder.path() / "UserFonts", "Mine", "Small Hand",
                                    "22222222-2222-2222-2222-222222222222", MonogramFonts::FontBytes(letters, 0, 8, 10));
        QorTest::InstallSettings({{"SysFontsRootFolder", (folder.path() / "Fonts").wstring()},
                                  {"UsrFontsRootFolder", (folder.path() / "UserFonts").wstring()}});
    }
    QorTest::TempFolder folder{"qor-fuzz-lettering"};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fonts fonts;
    std::shared_ptr<libQh4::RecreationParameters> record;
    try {
        libQh4::BufferStreamRO stream(data, size);
        libQh4::StreamArchiver ar(stream, false);
        auto chunk = libQh4::Qh4Chunk::ReadChunk(ar, typeid(libQh4::RecreationParameters));
        if (!chunk)
            return 0;
        record = chunk->Copy<libQh4::RecreationParameters>();
    } catch (...) {
        return 0; // the chunk reader's own refusals are its fuzzer's concern
    }
    if (!record)
        return 0;
    if (dynamic_cast<Qh4::RecreationParams::CEmbMonogramParam*>(record.get())) {
        EmbroideryEditing::CMonogramElement monogram;
        monogram.SetRecreationParameters(record);
        return 0;
    }
    if (auto* ltrg = dynamic_cast<Qh4::RecreationParams::CEmbLetteringParam*>(record.get()))
        ltrg->FontUUID = kHexFont;
    auto lettering = EmbroideryEditing::CLettering::CreateElement();
    lettering->SetRecreationParameters(record);
    return 0;
}
