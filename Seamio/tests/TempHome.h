/*
 * Points the native file device at a fresh host folder and lets tests look at it from both sides:
 * through fs, and directly on the host with the helper methods. The home folder is set before the
 * factory is created, and TearDown destroys the factory before it takes the home folder away.
 */
#pragma once
// A throw-away home folder for the native device, with the file system started
// over it and drive x mounted; everything is removed again at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "Platform/Foundation/tests/TempFolder.h"
#include "Seamio/Services/VFile_MacOS.h"

class TempHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        VFile_MacOS_FileDevice::SetHomeFolder(home.c_str());
        factory = std::make_unique<VFile_MacOS_Factory>();
        fs = theVFileSystem();
        ASSERT_NE(fs, nullptr);
        ASSERT_EQ(fs->Mount('x', "MacOS:/x"), 0);
    }
    void TearDown() override
    {
        factory.reset();
        VFile_MacOS_FileDevice::SetHomeFolder(nullptr);
    }

    std::string hostPath(const std::string& relative) const { return home + "/" + relative; }
    void writeHostFile(const std::string& relative, const std::string& content) const
    {
        std::ofstream out(hostPath(relative), std::ios::binary);
        out << content;
    }
    std::string readHostFile(const std::string& relative) const
    {
        std::ifstream in(hostPath(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The link itself is looked at, not its target, so a dangling link counts as existing. With
    // the error code passed in, a failed lookup does not throw.
    bool hostExists(const std::string& relative) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(hostPath(relative), ignored));
    }

    QorTest::TempFolder folder{"seamio_home"};
    // Built from folder, so it has to be declared after it.
    std::string home = folder.path().string();
    std::unique_ptr<VFile_MacOS_Factory> factory;
    ifcVFileSystem* fs = nullptr;
};
