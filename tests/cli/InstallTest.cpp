// cmake --install into a staging folder puts every file in place, and the
// installed tool runs from there.
#include "CliRunner.h"

#include <sys/stat.h>

namespace {

bool IsExecutable(const std::string& Path)
{
    struct stat St;
    return stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode) && (St.st_mode & S_IXUSR) != 0;
}

std::string TextOf(const std::string& Path)
{
    const Bytes B = ReadBytes(Path);
    return std::string(B.begin(), B.end());
}

} // namespace

TEST(CliInstall, InstallsProgramsDesktopEntryIconAndManualPages)
{
    TempDir Stage;
    const std::string Prefix = Stage / "usr";
    const TRun Install = RunProgram(VORN_CMAKE_COMMAND, {"--install", VORN_BINARY_DIR, "--prefix", Prefix});
    ASSERT_EQ(Install.Exit, 0) << Describe(Install);

    std::vector<std::string> Programs{"bin/vorn-tac"};
#ifdef VORN_HAVE_EDITOR
    Programs.push_back("bin/vorn-ed");
#endif
    for (const std::string& P : Programs)
        EXPECT_TRUE(IsExecutable(Prefix + "/" + P)) << P;
    for (const char* F : {"share/applications/vorn-ed.desktop", "share/mime/packages/vorn-ed.xml",
                          "share/icons/hicolor/scalable/apps/vorn-ed.svg",
                          "share/icons/hicolor/48x48/apps/vorn-ed.png",
                          "share/icons/hicolor/256x256/apps/vorn-ed.png", "share/icons/hicolor/16x16/apps/vorn-ed.png",
                          "share/metainfo/org.vorn_tactics.editor.metainfo.xml", "share/man/man1/vorn-ed.1",
                          "share/man/man1/vorn-tac.1"})
        EXPECT_TRUE(Exists(Prefix + "/" + F)) << F;

    const std::string Desktop = TextOf(Prefix + "/share/applications/vorn-ed.desktop");
    for (const char* Line : {"Exec=vorn-ed %f\n", "Icon=vorn-ed\n",
                             "MimeType=application/x-vorn-tactics;application/x-amiga-disk-format;\n"})
        EXPECT_NE(Desktop.find(Line), std::string::npos) << Line;
    // The tactics type is ours; the disk image's type is the system's own, so
    // the desktop entry names it but our MIME data does not declare it again.
    const std::string Mime = TextOf(Prefix + "/share/mime/packages/vorn-ed.xml");
    EXPECT_NE(Mime.find("<glob pattern=\"*.tac\"/>"), std::string::npos);
    EXPECT_EQ(Mime.find("type=\"application/x-amiga-disk-format\""), std::string::npos);

    // The installed tool runs on its own, without a display.
    const std::string Tool = Prefix + "/bin/vorn-tac";
    TRun R = RunProgram(Tool, {"--version"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Out, std::string("vorn-tac ") + VORN_PROJECT_VERSION + "\n");
    R = RunProgram(Tool, {"new", Stage / "a.tac"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    R = RunProgram(Tool, {"render", Stage / "a.tac", "-o", Stage / "a.png"}, "", "", /*NoDisplay=*/true);
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_TRUE(Exists(Stage / "a.png"));
}
