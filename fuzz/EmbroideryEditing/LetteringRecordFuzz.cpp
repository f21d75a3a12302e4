// Reads one recreation record chunk from memory and hands it to a new lettering element,
// which must refuse a damaged one without throwing. A lettering record is pointed at a
// three-letter test font, so that its tracker bytes and stitch properties reach the engine.
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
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
        QorTest::InstallSettings({{"SysFontsRootFolder", (folder.path() / "Fonts").wstring()}});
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
    if (auto* ltrg = dynamic_cast<Qh4::RecreationParams::CEmbLetteringParam*>(record.get()))
        ltrg->FontUUID = kHexFont;
    auto lettering = EmbroideryEditing::CLettering::CreateElement();
    lettering->SetRecreationParameters(record);
    return 0;
}
