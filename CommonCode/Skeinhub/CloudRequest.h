#pragma once
// The cloud client's implementation of the request object (Hoops/UrlRequest.h): one
// self-contained HTTP/1.0 exchange per call over the platform's client, with the
// certificate bundle of the setting "SysPocoHttpsCertificatesFilePath", a time-out,
// answers bounded in size, secrets refused over plain HTTP, and the verbose log of
// "Qor_SkeinhubVerboseLogging".
#include "Hoops/UrlRequest.h"

#include <chrono>
#include <cstddef>

namespace QorSoftware::Skeinhub {

// Cloud answers are small; larger ones are refused as failures.
inline constexpr std::size_t kMaxCloudAnswerBytes = 16u << 20;
inline constexpr std::chrono::milliseconds kDefaultCloudTimeout = std::chrono::seconds(30);

// Makes MakeUrlRequest hand out the cloud client's request object.
void InstallSkeinhubUrlRequest();
std::unique_ptr<IUrlRequest> MakeSkeinhubUrlRequest();

// Connection, send and receive time-out of every request made afterwards.
void SetCloudRequestTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds CloudRequestTimeout();

// The environment variable read once: on when it exists and begins with "1".
bool VerboseLogging();
// Tests turn the log on or off after the first reading.
void SetVerboseLoggingForTesting(bool on);

} // namespace QorSoftware::Skeinhub
