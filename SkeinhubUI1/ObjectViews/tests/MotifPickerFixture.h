#pragma once
// System and user motif databases written through the project's database code, with
// categories at the edges of the groups (498, 499, 500, 5000, 5499), served to the
// process-wide motif cache; and a parent window for the sheets.
#include "MotifManager/tests/MotifDatabaseFixture.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"

#include <clocale>
#include <string>

namespace MotifPickerFixture {

// Three motifs of different proportions: a wave, a tall zigzag and a flat run.
inline MotifTest::Row Motif(int id, int category, const std::string& name, int width, int height, int runLength)
{
    MotifTest::Row r;
    r.id = id;
    r.category = category;
    r.categoryName = name;
    r.width = width;
    r.height = height;
    r.minWidth = 20;
    r.maxWidth = 300;
    r.minHeight = 10;
    r.maxHeight = 200;
    r.runLength = runLength;
    r.order = id;
    return r;
}

class Sheet : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    Sheet()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        MotifTest::Row pointless = Motif(581, 498, "Borders", 50, 50, 30);
        pointless.points.clear();
        MotifTest::AddRows(folder.wpath("system_mtf.sqlite"), "System",
                           {Motif(575, 498, "Borders", 80, 40, 35), Motif(576, 498, "Borders", 40, 80, 25),
                            Motif(580, 499, "Edges", 60, 30, 20), Motif(600, 500, "Waves", 60, 60, 45), pointless});
        MotifTest::AddRows(folder.wpath("user.sqlite"), "User",
                           {Motif(1, 5000, "My Motifs", 100, 50, 40), Motif(2, 5000, "My Motifs", 30, 30, 30),
                            Motif(3, 5499, "Spare", 70, 35, 50)});
        UseDatabases();
        parent = QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(
            QorPlatform::Foundation::MakeRect(50, 50, 760, 600));
        parent->MakeKeyAndOrderFront();
    }
    ~Sheet() override
    {
        QorTest::InstallSettings({});
        Refresh();
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    void UseDatabases()
    {
        QorTest::InstallSettings(
            {{"SystemMotifsDb", folder.wpath("system_mtf.sqlite")}, {"UserMotifsDb", folder.wpath("user.sqlite")}});
        Refresh();
    }
    static void Refresh()
    {
        MotifRun::CMultiMotifDbLock lock;
        lock.get()->ForceRefresh();
    }
    std::string userDb() const { return folder.path("user.sqlite"); }

    QorTest::ScratchFolder folder;
    std::shared_ptr<QorPlatform::AppKit::Window> parent;
    long code = -1;

private:
    std::string m_locale;
};

} // namespace MotifPickerFixture
