// The editor fixture with its workbench: F6 opens it, and its settings go to
// a folder of the test's own (XDG_CONFIG_HOME and HOME point there, and are
// put back afterwards).
#pragma once

#include "editor/EditorFixture.h"
#include "workbench/PitchCanvas.h"
#include "workbench/Workbench.h"

#include <QPointer>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Every player of every frame in sight on the pitch and apart from the others.
inline tTactics InSightTactics()
{
    tTactics T;
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P)
            T.At(P, F) = Pt(80 + (P - 1) * 80 + F % 5, 750 + (P % 2) * 200 + F % 7);
    return T;
}

class WorkbenchFixture : public EditorTest {
protected:
    void SetUp() override
    {
        for (const char* Name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* V = std::getenv(Name);
            Saved.emplace_back(Name, V ? std::optional<std::string>(V) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
        setenv("HOME", (Dir / "home").c_str(), 1);
    }
    void TearDown() override
    {
        // A button a failed test left down would hold the next test's pointer.
        for (Qt::MouseButton B : {Qt::LeftButton, Qt::RightButton})
            if (Bench && (QGuiApplication::mouseButtons() & B))
                QTest::mouseRelease(Bench->Pitch->viewport(), B, {}, QPoint(1, 1));
        EditorTest::TearDown();
        for (const auto& [Name, Value] : Saved)
            Value ? setenv(Name, Value->c_str(), 1) : unsetenv(Name);
    }

    // F6 in the editor: the workbench shown (at Size when one is given), and
    // made the active window when Activate says so.
    void PressF6(bool Activate, QSize Size = {})
    {
        Editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
        QTest::keyClick(Editor.get(), Qt::Key_F6);
        Bench = Editor->FWorkbench;
        ASSERT_TRUE(Bench);
        if (Size.isValid())
            Bench->resize(Size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Bench.data()));
        if (Activate) {
            Bench->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Bench.data()));
        }
    }

    QPointer<TWorkbench> Bench;
    std::vector<std::pair<const char*, std::optional<std::string>>> Saved;
};
