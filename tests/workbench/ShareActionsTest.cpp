// Copy Share Link and Open Link... in the workbench: the link on the
// clipboard holds the tactic on show, and a link's tactic opens as a new
// document through the program's opener; a bad link is refused in the
// error box, opening nothing.
#include "WorkbenchFixture.h"
#include "session/Commands.h"
#include "tactics/ShareLink.h"
#include "widgets/Ui.h"
#include "workbench/ShareActions.h"

#include <QAction>
#include <QClipboard>
#include <QInputDialog>

#include <cstring>

namespace {

class ShareActionsTest : public WorkbenchFixture {
protected:
    void TearDown() override
    {
        SetSharedTacticOpener({});
        SetModalRunner({});
        SetMessageAnswerer({});
        WorkbenchFixture::TearDown();
    }
};

tTactics Native(const std::vector<uint8_t>& FileBytes)
{
    tTactics T;
    std::memcpy(&T, FileBytes.data(), sizeof T);
    ConvertTacticsByteOrder(T);
    return T;
}

} // namespace

TEST_F(ShareActionsTest, CopyShareLinkCopiesTheTacticOnShowAndOpenLinkOpensIt)
{
    Open(InSightTactics(), "Attack.TAC");
    PressF6(true);
    TEditSession& S = Editor->Session();
    S.Nudge(3, 17, -9); // unsaved: the link holds what is on show
    Bench->Action(TCommandId::CopyShareLink)->trigger();
    const std::string Link = FromQ(QGuiApplication::clipboard()->text());
    ASSERT_EQ(Link.compare(0, 5, "#tac="), 0) << Link;
    const TSharedTactic Shared = OpenShareLink(Link);
    EXPECT_TRUE(Native(Shared.FileBytes) == S.Working());
    EXPECT_FALSE(Native(Shared.FileBytes) == InSightTactics());
    EXPECT_EQ(Shared.Name, "attack.tac");

    // Open Link... offers the clipboard's link; OK opens its tactic.
    std::vector<std::pair<tTactics, std::string>> Opened;
    SetSharedTacticOpener([&](const tTactics& T, const std::string& Name) { Opened.emplace_back(T, Name); });
    QString Offered;
    SetModalRunner([&](QDialog& D) {
        auto& Ask = dynamic_cast<QInputDialog&>(D);
        Offered = Ask.textValue();
        return int(QDialog::Accepted);
    });
    Bench->Action(TCommandId::OpenLink)->trigger();
    EXPECT_EQ(FromQ(Offered), Link);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_TRUE(Opened[0].first == S.Working());
    EXPECT_EQ(Opened[0].second, "attack.tac");

    // A link cut short: the error box says why, nothing opens.
    std::vector<QString> Said;
    SetMessageAnswerer([&](const TMessageRequest& R) {
        Said.push_back(R.Text);
        return int(mrOk);
    });
    SetModalRunner([&](QDialog& D) {
        dynamic_cast<QInputDialog&>(D).setTextValue(ToQ(Link.substr(0, 60)));
        return int(QDialog::Accepted);
    });
    Bench->Action(TCommandId::OpenLink)->trigger();
    ASSERT_EQ(Said.size(), 1u);
    EXPECT_TRUE(Said[0].contains(QLatin1String("The link is damaged"))) << FromQ(Said[0]);
    EXPECT_EQ(Opened.size(), 1u);
    // Cancel opens nothing and says nothing.
    SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    Bench->Action(TCommandId::OpenLink)->trigger();
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Said.size(), 1u);
}
