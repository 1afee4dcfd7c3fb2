/*
 * Starts a program as a child through QProcess, feeds it standard input and collects its exit
 * status and both output streams. It also builds tactics sets and their file bytes, and filters
 * stderr, so that tests can compare what the tool wrote with bytes computed in the test. RunTac
 * passes the built tool's path on to RunProgram.
 */
#include "CliRunner.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <random>

TRun RunProgram(const std::string& Program, const std::vector<std::string>& Args, const std::string& Input,
                const std::string& Cwd, bool NoDisplay)
{
    QProcess P;
    QStringList List;
    for (const std::string& A : Args)
        List << QString::fromLocal8Bit(A.c_str());
    if (!Cwd.empty())
        P.setWorkingDirectory(QString::fromLocal8Bit(Cwd.c_str()));
    // Removing these variables, rather than setting them, leaves the child with no display and no
    // platform named.
    if (NoDisplay) {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            Env.remove(QString::fromLatin1(Name));
        P.setProcessEnvironment(Env);
    }
    P.start(QString::fromLocal8Bit(Program.c_str()), List);
    TRun R;
    // A start that takes over 30 s, or a run over 120 s below, returns Exit -1 with empty Out and
    // Err, so a test fails instead of hanging.
    if (!P.waitForStarted(30000))
        return R;
    if (!Input.empty())
        P.write(Input.data(), static_cast<qint64>(Input.size()));
    // Closing stdin even with no Input gives the child end-of-file, so a command reading '-' does
    // not block.
    P.closeWriteChannel();
    if (!P.waitForFinished(120000)) {
        P.kill();
        P.waitForFinished();
        return R;
    }
    // A crash or a kill reports -1, the same as a run that never finished.
    R.Exit = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    R.Out = P.readAllStandardOutput().toStdString();
    R.Err = P.readAllStandardError().toStdString();
    return R;
}

TRun RunTac(const std::vector<std::string>& Args, const std::string& Input, const std::string& Cwd, bool NoDisplay)
{
    return RunProgram(VORN_TAC_PATH, Args, Input, Cwd, NoDisplay);
}

tTactics RandomTactics(unsigned Seed)
{
    std::mt19937 Gen(Seed);
    std::uniform_int_distribution<int> Any(-32768, 32767);
    std::uniform_int_distribution<int> OnPitch(0, 1392);
    tTactics T;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F) {
            const bool Far = (Gen() & 1) != 0;
            // About half the values come from the whole int16 range; the rest lie on the pitch, X
            // as OnPitch % 913 in 0 to 912 (1000 gives 87), Y in 0 to 1392.
            T.At(P, F) = {static_cast<int16_t>(Far ? Any(Gen) : OnPitch(Gen) % 913),
                          static_cast<int16_t>(Far ? Any(Gen) : OnPitch(Gen))};
        }
    T.At(1, 1) = {-32768, 32767};
    T.At(10, 152) = {32767, -32768};
    T.At(5, 77) = {-1, 0};
    return T;
}

Bytes TacticsFileBytes(const tTactics& Tactics)
{
    Bytes B;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F)
            for (int16_t V : {Tactics.At(P, F).X, Tactics.At(P, F).Y}) {
                // High byte first through the unsigned form, X before Y, shirts outer and frames
                // inner: -1 gives FF FF, 300 gives 01 2C.
                B.push_back(static_cast<unsigned char>(static_cast<uint16_t>(V) >> 8));
                B.push_back(static_cast<unsigned char>(static_cast<uint16_t>(V) & 0xFF));
            }
    return B;
}

std::string WithoutWarnings(const std::string& Err)
{
    std::string Rest;
    size_t At = 0;
    while (At < Err.size()) {
        const size_t End = Err.find('\n', At);
        // Each line keeps its newline; a last line without one runs to the end and is kept as
        // well.
        const std::string Line = Err.substr(At, End == std::string::npos ? std::string::npos : End + 1 - At);
        if (Line.rfind("vorn-tac: warning: ", 0) != 0)
            Rest += Line;
        At = End == std::string::npos ? Err.size() : End + 1;
    }
    return Rest;
}

std::string Describe(const TRun& R)
{
    return "exit " + std::to_string(R.Exit) + "\n--- stdout:\n" + R.Out.substr(0, 2000) + "\n--- stderr:\n" +
           R.Err.substr(0, 2000);
}
