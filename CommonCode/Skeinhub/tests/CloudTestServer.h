#pragma once
// The fixture of the cloud client's tests.
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SecretStore.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"
#include "Skeinhub/CloudRequest.h"
#include "Skeinhub/IdentityService.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace QorTest {

using namespace QorSoftware::Skeinhub;

// The desktop's secret store is left alone by every test of the program; the keyring
// test turns it on for its own throw-away store.
struct SecretStoreOff : ::testing::Environment {
    void SetUp() override { QorPlatform::Foundation::SetSecretStoreEnabledForTesting(false); }
};
inline ::testing::Environment* const kSecretStoreOff = ::testing::AddGlobalTestEnvironment(new SecretStoreOff);

// Polls the condition for up to five seconds.
template <class F>
bool WaitFor(F done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// The text as a JSON string, for route tables.
inline std::string JsonQuoted(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return "\"" + escaped + "\"";
}

// The route table of one scripted answer ("GET /path", status, body) for SetRoutes.
inline std::string OneRoute(const std::string& route, int status, const std::string& body)
{
    return "{\"" + route + "\": {\"status\": " + std::to_string(status) + ", \"body\": " + JsonQuoted(body) + "}}";
}

// A loopback HTTPS server with the test authority as the bundle, the cloud request
// object installed, a temporary config folder, and every log line kept.
struct CloudServer : ::testing::Test {
    QorTest::ScopedConfigFolder config;
    const QorTest::TestCertificates* certificates = &QorTest::SharedTestCertificates();
    std::unique_ptr<QorTest::LoopbackHttpServer> server;
    std::mutex linesLock;
    std::vector<std::string> lines;
    void SetUp() override
    {
        if (!certificates->ok())
            GTEST_SKIP() << "openssl could not make the test certificates";
        QorTest::InstallSettings({{"SysPocoHttpsCertificatesFilePath", QorSoftware::makeWString(certificates->bundle())}});
        server = std::make_unique<QorTest::LoopbackHttpServer>(certificates->pair("server"));
        ASSERT_TRUE(server->running());
        SetCloudRequestTimeout(std::chrono::seconds(10));
        QorPlatform::Foundation::SetLogSinkForTesting([this](const std::string& line) {
            std::lock_guard lock(linesLock);
            lines.push_back(line);
        });
        SetVerboseLoggingForTesting(true);
        InstallSkeinhubUrlRequest();
    }
    void TearDown() override
    {
        InstallUrlRequestFactory(nullptr);
        SetVerboseLoggingForTesting(false);
        QorPlatform::Foundation::SetLogSinkForTesting({});
        SetCloudRequestTimeout(kDefaultCloudTimeout);
    }
    std::string url(const std::string& path) const { return server->base("https") + path; }
    std::string allLines()
    {
        std::lock_guard lock(linesLock);
        std::string all;
        for (const auto& l : lines)
            all += l;
        return all;
    }
};

// The same with the identity and REST services' hosts pointing at the server.
struct IdentityServer : CloudServer {
    void SetUp() override
    {
        CloudServer::SetUp();
        if (!IsSkipped()) {
            SetIdentityServiceHosts(server->base("https"), server->base("https"));
            SetCloudServiceHost(server->base("https"));
        }
    }
    void TearDown() override
    {
        SetIdentityServiceHosts("", "");
        SetCloudServiceHost("");
        CloudServer::TearDown();
    }
};

} // namespace QorTest
