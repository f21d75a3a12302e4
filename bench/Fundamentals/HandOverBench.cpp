// The machine hand-over and the edit-session messages carry whole designs: a 5 MB
// record must read in well under 10 ms, a 10 MB session message decode with its
// check value in under 20 ms, and a 5 MB envelope verify in under 10 ms.
#include "Fundamentals/IPC/CopyDataIPC.h"
#include "Fundamentals/IPC/GenericIPCMessage.h"
#include "Fundamentals/serializing/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace QorSoftware;

// Three forms of carrying a design between processes are timed on the reading side only: a
// serialized key-value record, a session message with its hash, and an envelope sealed with a key.
// Each benchmark builds its input once from Pattern's repeatable bytes, then decodes the same
// buffer on every pass. The rates count the encoded size, so the bytes that each format adds
// around the payload are included.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    // The factor 131 is odd, so 256 bytes in a row take all 256 values, and the shifted term moves
    // the sequence by one every 512 bytes. Byte 2 is 262 cut to 6, and byte 512 is 1 where byte 0
    // is 0.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
    return bytes;
}

void BM_DeserializeHandOverRecord(benchmark::State& state)
{
    KeyValueStore::Container c;
    // Bytes, text, a floating-point number and an integer, so that the reader meets different
    // value types and not just the one large block.
    c["vp3-data"] = Pattern(5u << 20);
    c["hoop-id"] = std::string("hoop-260x160");
    c["hoop-width"] = 260.0;
    c["target-pid"] = std::int64_t(4242);
    const auto record = KeyValueStore::Serialize(c, KeyValueStore::SerializeVersion::Version1);
    for (auto _ : state) {
        // A new container for each pass, so nothing is left over from the last one. Its release is
        // part of the measured time.
        KeyValueStore::Container back;
        KeyValueStore::Deserialize(record, back);
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}
BENCHMARK(BM_DeserializeHandOverRecord)->Unit(benchmark::kMillisecond);

void BM_DecodeSessionMessage(benchmark::State& state)
{
    IPC::GenericIPCMessage<IPC::BwdEditName> m;
    m.name = IPC::BwdEditName::kName;
    m.subName = "EditorSendFileBytesUpdate";
    m.instigatorPid = 100;
    m.editorPid = 200;
    m.payload = Pattern(10u << 20);
    // Taken after the fields are filled; changing a field it covers later would leave the stored
    // value out of date.
    m.hash = m.CalculateHash();
    const auto bytes = IPC::FormInstigatorEditorMessage(m);
    for (auto _ : state) {
        auto record = IPC::ParseInstigatorEditorMessage<IPC::BwdEditName>(bytes);
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSessionMessage)->Unit(benchmark::kMillisecond);

void BM_VerifyHandOverEnvelope(benchmark::State& state)
{
    // A writable array, because mkdtemp puts the name it chose in place of the X characters.
    char folder[] = "/tmp/qor-bench-key-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The same object seals and verifies, so both sides use the one key file in the new folder.
    const auto envelope = MakeCopyDataIPC(std::string(folder) + "/hand-over.key");
    if (!envelope) {
        state.SkipWithError("no key");
        return;
    }
    const auto sealed = envelope->FormVerifiedData(Pattern(5u << 20));
    for (auto _ : state) {
        auto data = envelope->ExtractVerifiedData(sealed);
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sealed.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_VerifyHandOverEnvelope)->Unit(benchmark::kMillisecond);

} // namespace
