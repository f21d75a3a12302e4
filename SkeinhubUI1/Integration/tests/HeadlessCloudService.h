#pragma once
// The cloud service on a loopback HTTPS server for headless tests (whose fixture is the
// harness's): the test authority as the bundle, the cloud request object installed, the
// service host pointed at the server and the secret store left alone. Start() in SetUp,
// Stop() in TearDown.
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/SecretStore.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"
#include "Skeinhub/CloudRequest.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/SessionStore.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace QorTest {

struct HeadlessCloudService {
    // False when no certificates could be made (the test skips).
    bool Start()
    {
        if (!certificates.ok())
            return false;
        QorPlatform::Foundation::SetSecretStoreEnabledForTesting(false);
        InstallSettings({{"SysPocoHttpsCertificatesFilePath", QorSoftware::makeWString(certificates.bundle())}});
        server = std::make_unique<LoopbackHttpServer>(certificates.pair("server"));
        QorSoftware::Skeinhub::InstallSkeinhubUrlRequest();
        QorSoftware::Skeinhub::SetCloudServiceHost(server->base("https"));
        return server->running();
    }
    void Stop()
    {
        QorSoftware::Skeinhub::StoreSessionToken("");
        QorSoftware::Skeinhub::SetCloudServiceHost("");
        QorSoftware::Skeinhub::InstallUrlRequestFactory(nullptr);
    }
    const TestCertificates& certificates = SharedTestCertificates();
    std::unique_ptr<LoopbackHttpServer> server;
};

// The file area already holds rose.vp3 (id f-7): adding it is refused as existing, the
// listing names it and the modify step succeeds. Route entries without the enclosing
// braces, so that a test can add its own.
inline std::string FileAreaHoldingRoseRoutes()
{
    const std::string exists = R"({\"result\": {\"sequence-number\": \"{{seq}}\", \"operation-status\": \"7\"}})";
    const std::string listing = R"({\"result\": {\"sequence-number\": \"{{seq}}\", \"operation-status\": \"0\"}, )"
                                R"(\"file-area\": {\"content\": {\"files\": {\"file\": [{\"name\": \"rose.vp3\", \"id\": \"f-7\", \"size\": \"3\"}]}}}})";
    const std::string ok = R"({\"result\": {\"sequence-number\": \"{{seq}}\", \"operation-status\": \"0\"}})";
    return R"("POST /server/rest/filearea/addFile": {"status": 400, "body": ")" + exists +
           R"("}, "POST /server/rest/filearea/getMetaData": {"body": ")" + listing +
           R"("}, "POST /server/rest/filearea/modifyFile": {"body": ")" + ok + R"("})";
}

// Main-queue work and the sender's thread until `done` (about ten seconds at most).
inline void PumpUntil(QorPlatform::AppKit::Headless::Harness& harness, const std::function<bool()>& done)
{
    for (int i = 0; i < 2000 && !done(); ++i) {
        harness.RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    harness.RunUntilIdle();
}

} // namespace QorTest
