#pragma once
// What the quilt block tests share: a headless program with a defaults domain of its own
// in the harness's fresh config folder, so that every test starts as a fresh user.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/UserDefaults.h"


namespace QuiltBlockTest {

class Fixture : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    static constexpr const char* kProgramDomain = "com.skeinhub.dirozarida1.quiltblocktest";
    Fixture()
    {
        QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain(kProgramDomain);
    }
    QorPlatform::Foundation::UserDefaults& Defaults() { return *QorPlatform::AppKit::Application::Shared()->Defaults(); }
};

} // namespace QuiltBlockTest
