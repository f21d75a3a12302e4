#pragma once
// The cloud service on a loopback HTTPS server for headless tests (whose fixture is the
// harness's): the test authority as the bundle, the cloud request object installed, the
// service host pointed at the server and the secret store left alone. Start() in SetUp,
// Stop() in TearDown.
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/SecretStore.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"
#include "Skeinhub/CloudRequest.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/SessionStore.h"

#include <memory>
#include <string>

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

} // namespace QorTest
