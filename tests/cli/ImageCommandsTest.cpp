// list, extract, insert and check on disk images built by the tests. The
// tool runs the same core operations as the maintenance dialog, so each result
// is compared with what the core does in this process for the same request.
#include "CliRunner.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "tests/diskimage/ImageBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries: a file of the game, tactics with a nine-character name and two
// references (and a near miss), a short name, a mixed-case name, a name with
// a tab and the wrong size, the first name again, and a name of twelve.
TImageBuilder GameImage()
{
    TImageBuilder B;
    B.AddEntry("readme", 100, 500);
    B.AddTactics("team1.tac", 200, TacticsBytes(1));
    B.AddTactics("ab.tac", 600, TacticsBytes(2));
    B.AddTactics("Team2.tac", 1000, TacticsBytes(3));
    B.AddEntry("x\tq.tac", 1500, 6079);
    B.AddTactics("team1.tac", 2000, TacticsBytes(4));
    B.AddTactics("longname.tac", 2400, TacticsBytes(5));
    B.PutReference(300000, "[disk1]team1.tac");
    B.PutReference(400000, "[DISK1]TEAM1.TAC");
    B.Put(500000, std::string("[disk1]team1.tacx"));
    B.PutReference(600000, "[disk1]ab.tac");
    return B;
}

// What the core says for an operation: "" when it succeeds.
template <typename F>
std::string CoreMessage(F Operation)
{
    try {
        Operation();
    } catch (const std::exception& E) {
        return ErrorBoxText(E.what());
    }
    return "";
}

} // namespace

TEST(CliImage, ListsTacticsEntriesAndEveryEntry)
{
    TempDir Dir;
    const std::string Image = GameImage().Save(Dir / "disk1.adf");
    TRun R = RunTac({"list", Image});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Out, "TEAM1.TAC\nAB.TAC\nTEAM2.TAC\nX\\x09Q.TAC\nTEAM1.TAC\nLONGNAME.TAC\n");
    R = RunTac({"list", "--all", Image});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Out, "1\treadme\t100\t500\n"
                     "2\tteam1.tac\t200\t6080\n"
                     "3\tab.tac\t600\t6080\n"
                     "4\tTeam2.tac\t1000\t6080\n"
                     "5\tx\\x09q.tac\t1500\t6079\n"
                     "6\tteam1.tac\t2000\t6080\n"
                     "7\tlongname.tac\t2400\t6080\n");
    EXPECT_EQ(ReadBytes(Image), GameImage().Image);
}

TEST(CliImage, UnusableImagesGiveTheWindowsMessages)
{
    TempDir Dir;
    TImageBuilder NoFiles;
    TImageBuilder NoTactics;
    NoTactics.AddEntry("readme", 100, 500);
    TImageBuilder WrongHeader;
    WrongHeader.Put(FatOffset, std::string("disk2.dsk"));
    WrongHeader.AddTactics("team1.tac", 200, TacticsBytes(1));
    TImageBuilder PastTheEnd; // a directory that claims more entries than fit
    PastTheEnd.SetCount(60000);
    struct TCase {
        std::string Name;
        Bytes Image;
        std::string Message; // "%s": the image's path
        bool AllNeedTactics; // list --all lists without tactics entries
    };
    Bytes Short = GameImage().Image;
    Short.pop_back();
    const TCase Cases[] = {
        {"short.adf", Short, "%s is not a valid ADF file of VORN! Disk 1.", false},
        {"header.adf", WrongHeader.Image, "%s is not a valid ADF file of VORN! Disk 1.", false},
        {"empty.adf", NoFiles.Image, "ADF File contains no files!", false},
        {"past.adf", PastTheEnd.Image, "%s: Read beyond end of file.", false},
        {"notactics.adf", NoTactics.Image, "Unable to find any Tactics files in %s.", true},
    };
    for (const TCase& C : Cases) {
        const std::string Path = Dir / C.Name;
        WriteBytes(Path, C.Image);
        const std::string Expected = "vorn-tac: " + FormatMessage(C.Message, Path) + "\n";
        // Extracting looks for the one entry it is asked for.
        const std::string ExtractExpected =
            C.AllNeedTactics ? "vorn-tac: Cannot find Tactics file TEAM1.TAC in ADF File.\n" : Expected;
        for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
                 {"list", Path}, {"list", "--all", Path}, {"check", Path},
                 {"extract", Path, "team1.tac", Dir / "out.tac"}}) {
            const TRun R = RunTac(Args);
            if (C.AllNeedTactics && Args[1] == "--all") {
                EXPECT_EQ(R.Exit, 0) << Describe(R);
                continue;
            }
            // check tells an image it cannot read at all (2) from one with
            // unusable entries (1).
            EXPECT_EQ(R.Exit, Args[0] == "check" ? 2 : 1) << C.Name << " " << Args[0];
            EXPECT_EQ(R.Err, Args[0] == "extract" ? ExtractExpected : Expected) << Args[0];
            EXPECT_EQ(R.Out, "") << Args[0];
        }
        EXPECT_EQ(ReadBytes(Path), C.Image);
    }
    EXPECT_EQ(RunTac({"list", Dir / "missing.adf"}).Err, "vorn-tac: " + (Dir / "missing.adf") + ": File not found.\n");
    EXPECT_FALSE(Exists(Dir / "out.tac"));
}

TEST(CliImage, ExtractWritesTheEntrysBytesAsTheDialogDoes)
{
    TempDir Dir;
    const std::string Image = GameImage().Save(Dir / "disk1.adf");
    // A refusal for a name that is not there names the entries that are,
    // as list prints them (the second TEAM1.TAC is reached by no name).
    const std::string Entries = "; its tactics entries: TEAM1.TAC, AB.TAC, TEAM2.TAC, 'X\\x09Q.TAC', LONGNAME.TAC.";
    struct TCase {
        std::string Entry;
        Bytes Data;          // empty: refused
        std::string Message; // when refused
    };
    const TCase Cases[] = {
        {"team1.tac", TacticsBytes(1), ""}, // the first of two equal names
        {"TEAM2.TAC", TacticsBytes(3), ""},
        {"Ab.Tac", TacticsBytes(2), ""},
        {"longname.tac", TacticsBytes(5), ""},
        {"x\tq.tac", {}, "ADF File X\\x09Q.TAC is an invalid Tactics file."},
        {"nope.tac", {}, "Cannot find Tactics file NOPE.TAC in ADF File" + Entries},
        // Only tactics entries can be chosen, as in the dialog's list.
        {"readme", {}, "Cannot find Tactics file README in ADF File" + Entries},
    };
    for (const TCase& C : Cases) {
        const std::string Target = Dir / "out.tac";
        const TRun R = RunTac({"extract", Image, C.Entry, Target});
        if (C.Data.empty()) {
            EXPECT_EQ(R.Exit, 1) << C.Entry;
            EXPECT_EQ(R.Err, "vorn-tac: " + C.Message + "\n");
            EXPECT_FALSE(Exists(Target));
            continue;
        }
        EXPECT_EQ(R.Exit, 0) << Describe(R);
        EXPECT_EQ(R.Out + R.Err, "");
        EXPECT_EQ(ReadBytes(Target), C.Data) << C.Entry;
        // The core, as the dialog runs it, on the selected (upper-cased) name.
        EXPECT_EQ(CoreMessage([&] { ExtractTactics(Image, AsciiUpperCase(C.Entry), Dir / "core.tac"); }), "");
        EXPECT_EQ(ReadBytes(Dir / "core.tac"), ReadBytes(Target));
        std::remove(Target.c_str());
    }
    EXPECT_EQ(ReadBytes(Image), GameImage().Image);
}

TEST(CliImage, InsertReplacesTheEntryAsTheDialogDoes)
{
    TempDir Dir;
    const Bytes Inserted = TacticsFileBytes(RandomTactics(8));
    WriteBytes(Dir / "mine.tac", Inserted);
    WriteBytes(Dir / "short.tac", Bytes(6000, 1));
    struct TCase {
        std::string Entry, File, Name;
        std::string Message; // "" when it succeeds
        int Exit;
    };
    const TCase Cases[] = {
        {"TEAM1.TAC", "mine.tac", "  MiNe\t", "", 0},
        {"team2.tac", "mine.tac", "a b", "", 0},
        {"longname.tac", "mine.tac", "abcde", "", 0},
        {"team2.tac", "mine.tac", "a.$!/", "", 0}, // punctuation, as the README says
        // One byte a character in the image, as the dialog writes it.
        {"team2.tac", "mine.tac", "\xC3\xA4" "b", "", 0},
        {"team1.tac", "mine.tac", "\xE2\x82\xAC",
         "The name \xE2\x82\xAC cannot be written in VORN!: use letters, digits and Western European characters "
         "only.",
         1},
        {"team1.tac", "mine.tac", "   ", "Please give the Tactics a name that will be used in VORN!", 1},
        // The file is read first, as in the dialog: its fault is reported
        // before the missing name.
        {"team1.tac", "short.tac", "", "%s is not a valid Tactics File.", 1},
        {"team1.tac", "missing.tac", "ab", "%s: File not found.", 1},
        {"ab.tac", "mine.tac", "ab", "Cannot replace AB.TAC in ADF File: its name is shorter than nine characters.", 1},
        {"x\tq.tac", "mine.tac", "ab", "ADF File X\\x09Q.TAC is an invalid Tactics file.", 1},
        {"readme", "mine.tac", "ab", "Cannot find Tactics file README in ADF File.", 1},
        {"nope.tac", "mine.tac", "ab", "Cannot find Tactics file NOPE.TAC in ADF File.", 1},
    };
    for (const TCase& C : Cases) {
        const std::string Image = GameImage().Save(Dir / "disk1.adf");
        const std::string File = Dir / C.File;
        const TRun R = RunTac({"insert", Image, C.Entry, File, C.Name});
        EXPECT_EQ(R.Exit, C.Exit) << C.Entry << " " << C.Name << Describe(R);
        EXPECT_EQ(R.Out, "");
        if (C.Exit != 0) {
            EXPECT_EQ(R.Err, "vorn-tac: " + FormatMessage(C.Message, File) + "\n");
            EXPECT_EQ(ReadBytes(Image), GameImage().Image) << C.Entry;
            continue;
        }
        EXPECT_EQ(R.Err, "");
        // The same insertion by the core, with the dialog's trimmed, lower-cased name.
        const std::string Core = GameImage().Save(Dir / "core.adf");
        EXPECT_EQ(CoreMessage([&] {
                      InsertTactics(Core, AsciiUpperCase(C.Entry), File,
                                    ShortNameToImageText(AsciiLowerCase(Trim(C.Name))));
                  }),
                  "");
        EXPECT_EQ(ReadBytes(Image), ReadBytes(Core)) << C.Entry;
    }

    // What the first case did, byte by byte.
    const std::string Image = GameImage().Save(Dir / "disk1.adf");
    ASSERT_EQ(RunTac({"insert", Image, "team1.tac", Dir / "mine.tac", "MINE"}).Exit, 0);
    Bytes Expected = GameImage().Image;
    std::copy(Inserted.begin(), Inserted.end(), Expected.begin() + 200 * 32);
    const std::string NewName("mine .tac\0", 10);
    std::copy(NewName.begin(), NewName.end(), Expected.begin() + EntryOffsetOf(1));
    for (size_t Offset : {300000, 400000}) {
        const std::string Ref = "[disk1]mine .tac";
        std::copy(Ref.begin(), Ref.end(), Expected.begin() + Offset);
    }
    EXPECT_EQ(ReadBytes(Image), Expected);
}

// The image is never the target of its own entry, also through a link.
TEST(CliImage, ExtractOverTheImageItselfIsRefused)
{
    TempDir Dir;
    const std::string Image = GameImage().Save(Dir / "disk1.adf");
    ASSERT_EQ(symlink(Image.c_str(), (Dir / "link.adf").c_str()), 0);
    for (const std::string& Target : {Image, Dir / "link.adf"}) {
        const TRun R = RunTac({"extract", "-f", Image, "team1.tac", Target});
        EXPECT_EQ(R.Exit, 1) << Target;
        EXPECT_EQ(R.Err, "vorn-tac: " + Target + ": File access denied.\n");
        EXPECT_EQ(ReadBytes(Image), GameImage().Image);
    }
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"disk1.adf", "link.adf"}));
}

TEST(CliImage, InsertIntoAReadOnlyImageChangesNothing)
{
    if (!PermissionsApply())
        GTEST_SKIP() << "file permissions do not apply to this user";
    TempDir Dir;
    const std::string Image = GameImage().Save(Dir / "disk1.adf");
    chmod(Image.c_str(), 0444);
    WriteBytes(Dir / "mine.tac", TacticsBytes(9));
    const TRun R = RunTac({"insert", Image, "team1.tac", Dir / "mine.tac", "mine"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + Image + ": File access denied (Permission denied)\n");
    EXPECT_EQ(ReadBytes(Image), GameImage().Image);
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"disk1.adf", "mine.tac"}));
}

TEST(CliImage, CheckReportsEveryTacticsEntry)
{
    TempDir Dir;
    TImageBuilder Good;
    Good.AddEntry("readme", 100, 500);
    Good.AddTactics("team1.tac", 200, TacticsBytes(1));
    Good.AddTactics("TEAM2.TAC", 400, TacticsBytes(2));
    Good.PutReference(300000, "[disk1]team1.tac");
    Good.PutReference(300100, "[disk1]Team2.Tac");
    Good.PutReference(300200, "[disk1]team2.tac");
    TImageBuilder Outside = Good;
    Outside.AddEntry("far.tac", 28000, 6080); // 28000 * 32 + 6080 > 901120
    struct TCase {
        std::string Name;
        Bytes Image;
        int Exit;
        std::string Entries; // the lines after the first
    };
    const TCase Cases[] = {
        {"good.adf", Good.Image, 0,
         "entry 2 TEAM1.TAC: size 6080, data inside the image, name of 9 characters, 1 reference: ok\n"
         "entry 3 TEAM2.TAC: size 6080, data inside the image, name of 9 characters, 2 references: ok\n"
         "every tactics entry can be extracted and replaced\n"},
        {"outside.adf", Outside.Image, 1,
         "entry 2 TEAM1.TAC: size 6080, data inside the image, name of 9 characters, 1 reference: ok\n"
         "entry 3 TEAM2.TAC: size 6080, data inside the image, name of 9 characters, 2 references: ok\n"
         "entry 4 FAR.TAC: size 6080, data outside the image, name of 7 characters, 0 references: cannot be "
         "extracted or replaced (data reach past the end of the image, name shorter than nine characters)\n"
         "1 of 3 tactics entries cannot be extracted or replaced\n"},
        {"game.adf", GameImage().Image, 1,
         "entry 2 TEAM1.TAC: size 6080, data inside the image, name of 9 characters, 2 references: ok\n"
         "entry 3 AB.TAC: size 6080, data inside the image, name of 6 characters, 1 reference: cannot be "
         "replaced (name shorter than nine characters)\n"
         "entry 4 TEAM2.TAC: size 6080, data inside the image, name of 9 characters, 0 references: ok\n"
         "entry 5 X\\x09Q.TAC: size 6079, data inside the image, name of 7 characters, 0 references: cannot be "
         "extracted or replaced (size is not 6080, name shorter than nine characters)\n"
         // Every operation by name reaches entry 2 instead.
         "entry 6 TEAM1.TAC: size 6080, data inside the image, name of 9 characters, 2 references: cannot be "
         "extracted or replaced (entry 2 has the same name)\n"
         "entry 7 LONGNAME.TAC: size 6080, data inside the image, name of 12 characters, 0 references: ok "
         "(references are padded with zero bytes when replaced)\n"
         "3 of 6 tactics entries cannot be extracted or replaced\n"},
    };
    for (const TCase& C : Cases) {
        const std::string Path = Dir / C.Name;
        WriteBytes(Path, C.Image);
        const TRun R = RunTac({"check", Path});
        EXPECT_EQ(R.Exit, C.Exit) << C.Name << Describe(R);
        const size_t Count = std::count(C.Entries.begin(), C.Entries.end(), '\n') - 1;
        const size_t All = C.Name == "outside.adf" ? 4 : C.Name == "good.adf" ? 3 : 7;
        EXPECT_EQ(R.Out, Path + ": VORN! disk 1 image, " + std::to_string(All) +
                             " directory entries inside the image, " + std::to_string(Count) +
                             " tactics entries\n" + C.Entries);
        EXPECT_EQ(R.Err, "");
        EXPECT_EQ(ReadBytes(Path), C.Image);
    }
}

// check lists the problems the core's refusals see and no others, in text
// and JSON alike: a long name is no problem, and an entry is replaceable
// exactly when it has none.
TEST(CliImage, CheckShowsTheCoresProblemsOnly)
{
    TempDir Dir;
    TImageBuilder B = GameImage();
    B.AddEntry("longer12.tac", 3000, 6079);
    const std::string Image = B.Save(Dir / "disk1.adf");
    TRun R = RunTac({"check", Image});
    EXPECT_EQ(R.Exit, 1) << Describe(R);
    EXPECT_NE(R.Out.find("entry 7 LONGNAME.TAC: size 6080, data inside the image, name of 12 characters, "
                         "0 references: ok (references are padded with zero bytes when replaced)\n"),
              std::string::npos)
        << R.Out;
    EXPECT_NE(R.Out.find("entry 8 LONGER12.TAC: size 6079, data inside the image, name of 12 characters, "
                         "0 references: cannot be extracted or replaced (size is not 6080)\n"),
              std::string::npos)
        << R.Out;
    EXPECT_EQ(R.Out.find("longer than"), std::string::npos) << R.Out;

    R = RunTac({"check", "--json", Image});
    EXPECT_EQ(R.Exit, 1) << Describe(R);
    const QJsonArray Entries =
        QJsonDocument::fromJson(QByteArray::fromStdString(R.Out)).object()["entries"].toArray();
    ASSERT_EQ(Entries.size(), 7);
    const QJsonArray None;
    EXPECT_EQ(Entries[5].toObject()["name"].toString(), "LONGNAME.TAC");
    EXPECT_EQ(Entries[5].toObject()["problems"].toArray(), None);
    EXPECT_EQ(Entries[6].toObject()["problems"].toArray(), QJsonArray{"size is not 6080"});
    for (const QJsonValue& V : Entries) {
        const QJsonObject E = V.toObject();
        EXPECT_EQ(E["replaceable"].toBool(), E["problems"].toArray().isEmpty()) << E["name"].toString().toStdString();
    }
}

// put writes a tactics file over the entry's 6,080 bytes and nothing else:
// the name, the directory and the references stay, whatever the name's length.
TEST(CliImage, PutReplacesOnlyTheEntrysData)
{
    TempDir Dir;
    const Bytes Put = TacticsFileBytes(RandomTactics(14));
    WriteBytes(Dir / "mine.tac", Put);
    WriteBytes(Dir / "short.tac", Bytes(6079, 1));
    WriteBytes(Dir / "long.tac", Bytes(6081, 1));
    struct TCase {
        std::string Entry;
        size_t Start; // where the data go, in units of 32 bytes
    };
    const TCase Written[] = {
        {"team1.tac", 200}, // the first of two equal names
        {"AB.TAC", 600},    // a name the insertion would refuse to rename
        {"team2.tac", 1000},
        {"longname.tac", 2400},
    };
    for (const TCase& C : Written) {
        const std::string Image = GameImage().Save(Dir / "disk1.adf");
        const TRun R = RunTac({"put", Image, C.Entry, Dir / "mine.tac"});
        EXPECT_EQ(R.Exit, 0) << C.Entry << Describe(R);
        EXPECT_EQ(R.Out + R.Err, "");
        Bytes Expected = GameImage().Image;
        std::copy(Put.begin(), Put.end(), Expected.begin() + C.Start * 32);
        EXPECT_EQ(ReadBytes(Image), Expected) << C.Entry;
        // The core, as the editor saves an entry, does the same.
        const std::string Core = GameImage().Save(Dir / "core.adf");
        tTactics FileOrder;
        std::memcpy(&FileOrder, Put.data(), sizeof FileOrder);
        PutTactics(Core, AsciiUpperCase(C.Entry), FileOrder);
        EXPECT_EQ(ReadBytes(Core), Expected) << C.Entry;
    }
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"core.adf", "disk1.adf", "long.tac", "mine.tac", "short.tac"}));
}

TEST(CliImage, PutRefusalsLeaveTheImageAsItWas)
{
    TempDir Dir;
    WriteBytes(Dir / "mine.tac", TacticsBytes(9));
    WriteBytes(Dir / "short.tac", Bytes(6079, 1));
    WriteBytes(Dir / "long.tac", Bytes(6081, 1));
    TImageBuilder Other = GameImage();
    Other.Put(FatOffset, std::string("disk2.dsk\0", 10));
    const std::string OtherImage = Other.Save(Dir / "disk2.adf");
    struct TCase {
        std::vector<std::string> Args; // after "put"; %s is the image, %f the folder
        std::string Err;
        int Exit;
    };
    const TCase Cases[] = {
        {{"%s", "team1.tac", "%f/short.tac"}, "%f/short.tac is not a valid Tactics File.", 1},
        {{"%s", "team1.tac", "%f/long.tac"}, "%f/long.tac is not a valid Tactics File.", 1},
        {{"%s", "team1.tac", "%f/missing.tac"}, "%f/missing.tac: File not found.", 1},
        {{"%s", "nope.tac", "%f/mine.tac"}, "Cannot find Tactics file NOPE.TAC in ADF File.", 1},
        // Only tactics entries can be chosen, as in the dialog's list.
        {{"%s", "readme", "%f/mine.tac"}, "Cannot find Tactics file README in ADF File.", 1},
        // An entry of the wrong size: the insertion's data rule and message.
        {{"%s", "x\\x09q.tac", "%f/mine.tac"}, "ADF File X\\x09Q.TAC is an invalid Tactics file.", 1},
        {{"%f/disk2.adf", "team1.tac", "%f/mine.tac"}, "%f/disk2.adf is not a valid ADF file of VORN! Disk 1.", 1},
        {{"-", "team1.tac", "%f/mine.tac"},
         "put: IMAGE cannot be standard input: the image is changed in place\nusage: vorn-tac put IMAGE ENTRY FILE", 2},
        {{"%s", "team1.tac"}, "", 2},
    };
    for (const TCase& C : Cases) {
        const std::string Image = GameImage().Save(Dir / "disk1.adf");
        std::vector<std::string> Args{"put"};
        for (std::string A : C.Args) {
            if (A == "%s")
                A = Image;
            if (A.rfind("%f", 0) == 0)
                A = Dir.Path() + A.substr(2);
            Args.push_back(A);
        }
        const Bytes Input = TacticsBytes(9); // for "-", which is never read here
        const TRun R = RunTac(Args, std::string(Input.begin(), Input.end()));
        EXPECT_EQ(R.Exit, C.Exit) << Args[1] << " " << Args[2] << Describe(R);
        EXPECT_EQ(R.Out, "");
        if (!C.Err.empty()) {
            std::string Err = C.Err;
            for (size_t At; (At = Err.find("%f")) != std::string::npos;)
                Err.replace(At, 2, Dir.Path());
            EXPECT_EQ(R.Err, "vorn-tac: " + Err + "\n");
        }
        EXPECT_EQ(ReadBytes(Image), GameImage().Image) << Args[2];
        EXPECT_EQ(ReadBytes(OtherImage), Other.Image);
    }
    EXPECT_EQ(ListDir(Dir.Path()),
              (std::vector<std::string>{"disk1.adf", "disk2.adf", "long.tac", "mine.tac", "short.tac"}));
}

TEST(CliImage, PutIntoAReadOnlyImageChangesNothing)
{
    if (!PermissionsApply())
        GTEST_SKIP() << "file permissions do not apply to this user";
    TempDir Dir;
    const std::string Image = GameImage().Save(Dir / "disk1.adf");
    chmod(Image.c_str(), 0444);
    WriteBytes(Dir / "mine.tac", TacticsBytes(9));
    const TRun R = RunTac({"put", Image, "team1.tac", Dir / "mine.tac"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + Image + ": File access denied (Permission denied)\n");
    EXPECT_EQ(ReadBytes(Image), GameImage().Image);
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"disk1.adf", "mine.tac"}));
}
