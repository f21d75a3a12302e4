#pragma once
// What the quilt block tests share: a headless program with a defaults domain of its own
// in the harness's fresh config folder, so that every test starts as a fresh user.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include "Databases/BorderDatabase.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/BorderShapeItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace QuiltBlockTest {

class Fixture : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    static constexpr const char* kProgramDomain = "com.skeinhub.dirozarida1.quiltblocktest";
    Fixture()
    {
        QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain(kProgramDomain);
    }
    QorPlatform::Foundation::UserDefaults& Defaults() { return *QorPlatform::AppKit::Application::Shared()->Defaults(); }
    // The window as a PNG in the test's folder, checked by pngcheck where it is installed.
    void Snapshot(QorPlatform::AppKit::Window& window, const std::string& name)
    {
        const auto path = (std::filesystem::path(harness.ConfigFolder()) / name).string();
        ASSERT_TRUE(harness.WriteSnapshotPng(window, path));
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
        }
    }
};

// Colour blocks of `stitches` stitches each, in a 30 x 20 mm box.
inline std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> BlocksDesign(int blocks, int stitches)
{
    using QorSoftware::Qh4::CEmbStitch;
    auto d = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    for (int b = 0; b < blocks; ++b) {
        d->AddColourStitch(QorSoftware::Qh4::MakeSoldierBlue(), {0, 0});
        for (int i = 1; i < stitches; ++i)
            d->AddStitch(CEmbStitch({(i * 7) % 300, (i * 3) % 200}, QorSoftware::Qh4::EmbStitchType::Stitch, false, true));
    }
    return d;
}

// The border-shape file of the gallery tests, written once per process and named in the
// settings before the gallery's list first loads (it loads once): eight boxes, the
// seventh (index 6) 40 x 20 mm, the others square; then a single point (index 8), which
// cannot be scaled.
inline void InstallBorderShapes()
{
    using QorSoftware::Databases::CBorderDatabase;
    static QorTest::ScratchFolder* folder = [] {
        CBorderDatabase db;
        for (int i = 0; i < 8; ++i) {
            const int w = i == 6 ? 400 : 100 + 10 * i, h = i == 6 ? 200 : w;
            auto shape = std::make_shared<QorSoftware::Databases::CBorderShape>();
            shape->m_points = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
            shape->m_corners.assign(shape->m_points.size(), 1);
            db.AddShape(shape);
        }
        auto point = std::make_shared<QorSoftware::Databases::CBorderShape>();
        point->m_points = {{5, 5}};
        point->m_corners = {1};
        db.AddShape(point);
        QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> ar;
        db.Save(ar, QorSoftware::Databases::kBorderVersion0300);
        const auto bytes = ar.GetBytes();
        auto* f = new QorTest::ScratchFolder;
        f->write("BorderShapes.bdr", std::string(bytes.begin(), bytes.end()));
        return f;
    }();
    QorTest::InstallSettings({{"BorderShapes", folder->wpath("BorderShapes.bdr")}});
}

// Boxes added to the border-shape catalogue for a test and removed at its end.
class AddedBorderShapes {
public:
    AddedBorderShapes()
    {
        QorSoftware::Databases::CBorderDatabase::Lock lock;
        m_firstAdded = unsigned(lock.get().GetCount());
    }
    ~AddedBorderShapes()
    {
        QorSoftware::Databases::CBorderDatabase::Lock lock;
        while (lock.get().GetCount() > m_firstAdded)
            lock.get().RemoveAt(lock.get().GetCount() - 1);
    }
    AddedBorderShapes(const AddedBorderShapes&) = delete;
    AddedBorderShapes& operator=(const AddedBorderShapes&) = delete;
    // A closed box of corners, (0, 0) to (w, h); the index it got.
    unsigned AddBox(int w, int h)
    {
        auto shape = std::make_shared<QorSoftware::Databases::CBorderShape>();
        shape->m_points = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
        shape->m_corners.assign(shape->m_points.size(), 1);
        QorSoftware::Databases::CBorderDatabase::Lock lock;
        lock.get().AddShape(shape);
        return unsigned(lock.get().GetCount() - 1);
    }
    // The gallery's shapes that the catalogue lacks are added to it, so that both list
    // the same shapes at the same indexes whichever loaded first.
    void MatchGallery()
    {
        const auto gallery = SharedShapeList(false);
        QorSoftware::Databases::CBorderDatabase::Lock lock;
        while (lock.get().GetCount() < gallery->GetCount())
            lock.get().AddShape(gallery->GetItem(uint32_t(lock.get().GetCount())));
    }

private:
    unsigned m_firstAdded = 0;
};

} // namespace QuiltBlockTest
