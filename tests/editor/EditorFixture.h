// The editor on a real file in a temporary folder, shown on the offscreen
// platform and driven with real mouse and key events.
#pragma once

// Pointer events travel through the window system layer, as a real pointer's
// do: the implicit grab, double clicks and moves outside the view included.
#define QTEST_QPA_MOUSE_HANDLING

#include "editor/Editor.h"
#include "support/TestSupport.h"
#include "tactics/Common.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

inline tPitchPoint Pt(int X, int Y)
{
    return {static_cast<int16_t>(X), static_cast<int16_t>(Y)};
}

// Every position distinct and far outside the view, so that no press reaches
// a player unless a test puts one in sight.
inline tTactics OffViewTactics()
{
    tTactics T;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(P, F) = Pt(-6000 + P * 300 + F, -6000 - F);
    return T;
}

// The centre spot (456, 696) as the view shows it.
inline const QPoint Centre{127, 183};

// Every frame has player 1 on the centre spot; the rest are out of sight.
inline tTactics CentreTactics()
{
    tTactics T = OffViewTactics();
    for (int F = 1; F <= FrameCount; ++F)
        T.At(1, F) = Pt(456, 696);
    return T;
}

// The file's bytes for a set: big-endian words, player-major.
inline Bytes FileImage(const tTactics& T)
{
    Bytes B;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F)
            for (int16_t V : {T.At(P, F).X, T.At(P, F).Y}) {
                const uint16_t W = static_cast<uint16_t>(V);
                B.push_back(static_cast<unsigned char>(W >> 8));
                B.push_back(static_cast<unsigned char>(W & 0xFF));
            }
    return B;
}

class EditorTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // No button stays down for the next test.
        if (Editor && Editor->isVisible())
            for (Qt::MouseButton B : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (QGuiApplication::mouseButtons() & B)
                    QTest::mouseRelease(Editor->pbxRender, B, {}, QPoint(1, 1));
        Editor.reset();
    }

    void Open(const tTactics& T, const std::string& Name = "Attack.TAC")
    {
        File = Dir / Name;
        Original = T;
        WriteBytes(File, FileImage(T));
        Editor = std::make_unique<tfrmEditor>(nullptr, File);
        Editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        Editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
    }

    // A pointer click on a row of the state list.
    void ChooseState(int Row)
    {
        QListWidget* L = Editor->lstState;
        QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(L->item(Row)).center());
    }

    void Press(QPoint P, Qt::MouseButton B = Qt::LeftButton, Qt::KeyboardModifiers M = {})
    {
        QTest::mousePress(Editor->pbxRender, B, M, P);
    }
    void Move(QPoint P) { QTest::mouseMove(Editor->pbxRender, P); }
    void Release(QPoint P, Qt::MouseButton B = Qt::LeftButton) { QTest::mouseRelease(Editor->pbxRender, B, {}, P); }
    void Drag(QPoint From, const std::vector<QPoint>& Path)
    {
        Press(From);
        for (QPoint P : Path)
            Move(P);
        Release(Path.empty() ? From : Path.back());
    }
    void Click(QPushButton* B) { QTest::mouseClick(B, Qt::LeftButton); }

    tPitchPoint Working(int Player) const { return Editor->FWorking.At(Player, Editor->FFrame); }

    // Paste, Save, Restore enabled, in that order.
    std::vector<bool> Buttons() const
    {
        return {Editor->btnPaste->isEnabled(), Editor->btnSave->isEnabled(), Editor->btnRestore->isEnabled()};
    }

    TempDir Dir;
    std::string File;
    tTactics Original;
    std::unique_ptr<tfrmEditor> Editor;
};
