// The cloud client: one loopback HTTPS request with a fresh TLS context, reading a list
// of 1,000 machines, and making the message of a 300 kB design.
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"
#include "Skeinhub/CloudRequest.h"
#include "Skeinhub/Machines.h"
#include "Skeinhub/SendToMachine.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::Skeinhub;

// Times one GET against a server in this process. The settings, the server and the request object
// are made once before the loop, so their cost stays out of the figure.
static void BM_LoopbackHttpsRequest(benchmark::State& state)
{
    const auto& certificates = QorTest::SharedTestCertificates();
    if (!certificates.ok()) {
        state.SkipWithError("openssl could not make the certificates");
        return;
    }
    // The trusted bundle and the server's own pair come from the same certificates object. The
    // setting goes in before the request object is made.
    QorTest::InstallSettings({{"SysPocoHttpsCertificatesFilePath", QorSoftware::makeWString(certificates.bundle())}});
    QorTest::LoopbackHttpServer server(certificates.pair("server"));
    if (!server.running()) {
        state.SkipWithError("no loopback server");
        return;
    }
    // The answer is an empty JSON array, two bytes long, so the time goes to the connection and
    // the request rather than to moving a body.
    server.SetRoutes(R"({"*": {"body": "[]"}})");
    const auto request = MakeSkeinhubUrlRequest();
    for (auto _ : state) {
        const auto r = request->Get(server.base("https") + "/server/rest/clients?online=true", {},
                                    ERequestLogging::None);
        if (!r)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(r.value);
    }
}
BENCHMARK(BM_LoopbackHttpsRequest)->Unit(benchmark::kMillisecond);

// Builds one JSON array as text, with a comma before each entry but the first. Names and client
// ids are unique, while product ids repeat every seven entries: entry 8 is "Machine 8" with client
// id c-8 and product id P1.
static std::string MachineListBody()
{
    std::string body = "[";
    for (int i = 0; i < 1000; ++i)
        body += std::string(i ? "," : "") + R"({"timestamp": "2026-12-27T10:00:00Z", "userId": "u-1", "productId": "P)" +
                std::to_string(i % 7) + R"(", "clientUser": "me", "name": "Machine )" + std::to_string(i) +
                R"(", "clientId": "c-)" + std::to_string(i) + R"(", "clientType": "machine", "online": true,
                   "acceptedMessages": [{"id": "load-embedded-design", "parameters": ["hoop-id", "vp3-data-in-base64"]}]})";
    body += "]";
    return body;
}

// Gives a figure for the JSON parse alone, to set beside BM_ReadMachineList, which takes the same
// text.
static void BM_ParseMachineListJson(benchmark::State& state)
{
    const std::string body = MachineListBody();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseJson(body));
}
BENCHMARK(BM_ParseMachineListJson)->Unit(benchmark::kMillisecond);

static void BM_ReadMachineList(benchmark::State& state)
{
    const std::string body = MachineListBody();
    for (auto _ : state) {
        const auto list = ReadMachineListAnswer(body);
        // The size must match the 1,000 entries that MachineListBody writes; without this test, a
        // list that was refused early would pass for a fast read.
        if (list.value.size() != 1000)
            state.SkipWithError("list not read");
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadMachineList)->Unit(benchmark::kMillisecond);

static void BM_MachineMessageOf300kB(benchmark::State& state)
{
    QorTest::ScopedConfigFolder config;
    SendToSkeinhubMachineData data;
    data.machineId = "m";
    data.vp3Data = std::vector<std::uint8_t>(kMaxSendVp3Bytes);
    // The factor 131 is odd, so the low byte takes all 256 values before it repeats (0, 131, 6,
    // 137 and so on) and the payload is not one long run of equal bytes.
    for (std::size_t i = 0; i < data.vp3Data->size(); ++i)
        (*data.vp3Data)[i] = static_cast<std::uint8_t>(i * 131);
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateJsonTransmissionString(data));
    // The rate counts the raw VP3 bytes put in, not the length of the message that comes out.
    state.SetBytesProcessed(state.iterations() * std::int64_t(kMaxSendVp3Bytes));
}
BENCHMARK(BM_MachineMessageOf300kB)->Unit(benchmark::kMillisecond);
