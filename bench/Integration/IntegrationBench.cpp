// The cloud send's costs: a 300 KB VP3 upload body (Base64 inside JSON) with the judging
// of a 200 answer, the send menus rebuilt with five machines (without the pause before
// them), and the VP3 bytes of a design of 100,000 stitches.
#include "SkeinhubUI1/Core/tests/ClipboardFixture.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadManager.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

namespace {

// These are raw file bytes before encoding; Base64 writes four characters for every three bytes,
// so 300,000 bytes come to 400,000 characters in the JSON body.
constexpr std::size_t kUploadBytes = 300'000;
constexpr std::size_t kMenuMachines = 5;
constexpr int kStitches = 100'000;

void BM_UploadBodyAndAnswer(benchmark::State& state)
{
    namespace Upload = QorSoftware::SkeinhubUpload;
    std::vector<std::uint8_t> bytes(kUploadBytes);
    // The cast keeps the low eight bits: i = 0, 1, 2 give 7, 138 and 13 (269 - 256). As 131 is
    // odd, each run of 256 bytes holds every byte value once.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 131 + 7);
    QorSoftware::Skeinhub::UrlRequestResult<std::string> answer;
    answer.httpStatus = 200;
    // The sequence number must stay the 4711 that the loop passes to AddFileBody and
    // HandleResponse, so that the answer judged belongs to the request built.
    answer.value = R"({"result": {"sequence-number": "4711", "operation-status": "0"}})";
    for (auto _ : state) {
        const std::string body = Upload::AddFileBody(4711, bytes);
        benchmark::DoNotOptimize(body.data());
        const auto judged = Upload::HandleResponse(answer, 4711u, Upload::ERequestType::FileArea);
        benchmark::DoNotOptimize(&judged);
    }
    // Throughput counts the raw file bytes, not the longer encoded body.
    state.SetBytesProcessed(std::int64_t(state.iterations() * kUploadBytes));
}
BENCHMARK(BM_UploadBodyAndAnswer)->Unit(benchmark::kMillisecond);

class BenchWatcher final : public QorSoftware::Skeinhub::IDiviviredMachines {
public:
    explicit BenchWatcher(std::vector<QorSoftware::Skeinhub::Machine> list) : m_machines(std::move(list)) {}
    EStatus GetStatus() const override { return EStatus::Divivired; }
    // The list is returned by value, so each call copies the machines, and that copy is part of
    // the time measured.
    std::vector<QorSoftware::Skeinhub::Machine> GetMachines() const override { return m_machines; }
    void SetStatusDidChangeCallback(std::function<void()>) override {}
    void EnqueueCheck(bool) override {}

private:
    std::vector<QorSoftware::Skeinhub::Machine> m_machines;
};

void BM_OpenSendMenuWithFiveMachines(benchmark::State& state)
{
    namespace Send = QorSoftware::SendToMachine;
    using namespace QorPlatform;
    std::vector<QorSoftware::Skeinhub::Machine> machines(kMenuMachines);
    for (std::size_t i = 0; i < machines.size(); ++i) {
        machines[i].name = "Machine " + std::to_string(i);
        machines[i].clientId = "client-" + std::to_string(i);
    }
    Send::ReplaceDiviviredMachinesForTesting(std::make_unique<BenchWatcher>(machines));
    QorSendToSkeinhubMachineHelper::SetMenuPauseForTesting(0);
    auto helper = Foundation::Make<QorSendToSkeinhubMachineHelper>();
    auto menu = Foundation::Make<AppKit::Menu>("Send to Skeinhub");
    menu->AddItem("Send to Skeinhub", Foundation::Sel("dontImplement_QorS2SKH_menuHead:"))->SetTag(state.range(0));
    for (auto _ : state) {
        // The same menu goes in each round, so from the second round on the update starts from
        // whatever the round before left there.
        helper->menuNeedsUpdate(*menu);
        benchmark::DoNotOptimize(menu->Items().size());
    }
    // The pause and the watcher are set outside the helper and would outlast this function, which
    // runs again for the other tag, so both are reset before it returns.
    QorSendToSkeinhubMachineHelper::SetMenuPauseForTesting(Send::kMenuCheckPauseMs);
    Send::ReplaceDiviviredMachinesForTesting(nullptr);
}
// The tool-bar form (1746) and the context form listing the machines (1747).
BENCHMARK(BM_OpenSendMenuWithFiveMachines)
    ->Arg(QorSoftware::SendToMachine::kToolbarSendMenuTag)
    ->Arg(QorSoftware::SendToMachine::kContextSendMenuTag)
    ->Unit(benchmark::kMicrosecond);

void BM_Vp3BytesOfALargeDesign(benchmark::State& state)
{
    const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs{ClipboardFixture::Design(kStitches)};
    for (auto _ : state) {
        const auto bytes = QorSkeinhubUploadSheet::vp3FileBytesFromDesigns(designs);
        if (!bytes)
            state.SkipWithError("no VP3 bytes");
        benchmark::DoNotOptimize(bytes);
    }
    // The rate reported is stitches per second, so the count must be the one the design was made
    // with.
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_Vp3BytesOfALargeDesign)->Unit(benchmark::kMillisecond);

} // namespace
