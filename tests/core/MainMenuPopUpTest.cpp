// The generic dialog: filling and opening, what "Yes" and "No" do with and without actions,
// refilling an open dialog, the prompt presets, the cash label, start-up and missing references.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameConfiguration.h"
#include "core/MainMenuPopUp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/application/Application.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

/// A main-menu dialog as content builds it: panel with heading, instruction and two captioned
/// buttons, plus the cash label.
class MainMenuPopUpTest : public GameTest {
 protected:
  // The application object is shared between tests, so it is reset to forget links opened earlier.
  // The pop-up is added last, once the panel, buttons and label it refers to exist.
  void SetUp() override {
    GameTest::SetUp();
    platform::Application::get().reset();

    engine::GameObject& panel = rt.createObject("Dialog");
    heading = &rt.createObject("Heading", &panel).addComponent<engine::Text>();
    instruction = &rt.createObject("Instruction", &panel).addComponent<engine::Text>();
    yes = &button(panel, "Yes");
    no = &button(panel, "No");
    cash = &rt.createObject("Cash").addComponent<engine::Text>();
    dialog = &panel;

    popUp = &addPopUp("PopUp");
    // Runs the pop-up's start-up, which closes the dialog and wires both buttons to close it. The
    // tests begin from this state.
    rt.runFrame(kFrame);
  }
  void TearDown() override {
    platform::Application::get().reset();
    GameTest::TearDown();
  }

  // The "Label" child carries the text that the button's caption() returns, which is what the
  // tests read and the dialog fills.
  engine::Button& button(engine::GameObject& panel, const char* name) {
    engine::GameObject& object = rt.createObject(name, &panel);
    auto& b = object.addComponent<engine::Button>();
    rt.createObject("Label", &object).addComponent<engine::Text>("Button");
    return b;
  }
  // Each pop-up made here refers to the same panel, texts and buttons, so a second one acts on the
  // dialog of the first.
  MainMenuPopUp& addPopUp(const char* name) {
    auto& p = rt.createObject(name).addComponent<MainMenuPopUp>();
    p.headingText = heading;
    p.instructionText = instruction;
    p.positiveButton = yes;
    p.negativeButton = no;
    p.Dialog = dialog;
    p.ScoreText = cash;
    // The three links differ, so a test can tell from the opened one which field a prompt used.
    p.privacyPolicyUrl = "https://example.org/privacy";
    p.developerPageUrl = "market://dev?id=second";
    p.rateUsUrl = "market://details?id=robots";
    return p;
  }
  bool open() const { return dialog->activeSelf(); }
  std::string caption(engine::Button* b) const { return b->caption()->text(); }
  const std::vector<std::string>& opened() const {
    return platform::Application::get().openedUrls();
  }

  engine::GameObject* dialog = nullptr;
  engine::Text* heading = nullptr;
  engine::Text* instruction = nullptr;
  engine::Button* yes = nullptr;
  engine::Button* no = nullptr;
  engine::Text* cash = nullptr;
  MainMenuPopUp* popUp = nullptr;
};

TEST_F(MainMenuPopUpTest, FillsTextsCaptionsAndNameAndOpens) {
  ASSERT_FALSE(open());

  popUp->SetPopUpDetails("NotAvailable", "Sorry", "Okay", "Cancel", "No video right now", {}, {});

  EXPECT_TRUE(open());
  // The first argument renames the pop-up's own object; the visible heading is the second
  // argument.
  EXPECT_EQ(popUp->gameObject().name(), "NotAvailable");
  EXPECT_EQ(heading->text(), "Sorry");
  EXPECT_EQ(instruction->text(), "No video right now");
  EXPECT_EQ(caption(yes), "Okay");
  EXPECT_EQ(caption(no), "Cancel");
}

struct ClickCase {
  const char* name;
  bool withPositive;
  bool withNegative;
  bool clickYes;
  int positiveRuns;
  int negativeRuns;
  // Whether the dialog is still open after the click.
  bool openAfter;
};
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class MainMenuPopUpClick : public MainMenuPopUpTest,
                           public testing::WithParamInterface<ClickCase> {};

TEST_P(MainMenuPopUpClick, RunsTheWiredActions) {
  const ClickCase& c = GetParam();
  int positives = 0;
  int negatives = 0;
  engine::Action positive = [&] { ++positives; };
  engine::Action negative = [&] { ++negatives; };
  // A null pointer becomes an empty action, which the dialog must take as "nothing to run" for
  // that button.
  popUp->SetPopUpDetails("Ask", "Ask", "Yes", "No", "Sure?", c.withPositive ? positive : nullptr,
                         c.withNegative ? negative : nullptr);

  ASSERT_TRUE((c.clickYes ? yes : no)->click());

  EXPECT_EQ(positives, c.positiveRuns);
  EXPECT_EQ(negatives, c.negativeRuns);
  EXPECT_EQ(open(), c.openAfter);
}

// "Yes" closes the dialog only when it has no action; with one, the action runs and the dialog
// stays open. "No" closes it either way and runs its own action as well. NoCloses passes a
// positive action to show that "No" does not run it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MainMenuPopUpClick,
    testing::Values(ClickCase{"YesWithoutActionCloses", false, false, true, 0, 0, false},
                    ClickCase{"YesWithActionRunsItAndStaysOpen", true, false, true, 1, 0, true},
                    ClickCase{"NoCloses", true, false, false, 0, 0, false},
                    ClickCase{"NoClosesAndRunsItsAction", true, true, false, 0, 1, false}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST_F(MainMenuPopUpTest, SecondRequestReplacesTheActionsOfTheFirst) {
  std::vector<std::string> runs;
  popUp->SetPopUpDetails(
      "One", "One", "Yes", "No", "first", [&] { runs.push_back("yes 1"); },
      [&] { runs.push_back("no 1"); });
  popUp->SetPopUpDetails(
      "Two", "Two", "Yes", "No", "second", [&] { runs.push_back("yes 2"); },
      [&] { runs.push_back("no 2"); });

  yes->click();
  // Exactly one entry: the first request's action was removed, not joined by the second.
  EXPECT_EQ(runs, std::vector<std::string>{"yes 2"});
  EXPECT_TRUE(open()) << "the start-up close wiring of Yes is gone too";

  no->click();
  EXPECT_EQ(runs, (std::vector<std::string>{"yes 2", "no 2"}));
  EXPECT_FALSE(open());
}

TEST_F(MainMenuPopUpTest, SceneWiringOfTheNegativeButtonIsKept) {
  int sceneClicks = 0;
  // Stands for a listener that the scene itself has put on the button, outside the dialog's
  // control.
  no->addListener([&] { ++sceneClicks; });
  popUp->SetPopUpDetails("One", "One", "Yes", "No", "first", {}, {});
  popUp->SetPopUpDetails("Two", "Two", "Yes", "No", "second", {}, {});

  no->click();

  EXPECT_EQ(sceneClicks, 1);
  // Refilling may remove only the listener the dialog added itself. If wirings piled up, start-up
  // and the two requests would leave three of them beside the scene's one; clearing all listeners
  // would lose the scene's.
  EXPECT_EQ(no->listenerCount(), 2u) << "one scene listener and one of the dialog";
}

struct PresetCase {
  const char* name;
  // Calls the preset under test on the fixture's pop-up, so one test body can serve operations
  // with different names and arguments.
  std::function<void(MainMenuPopUp&)> open;
  const char* heading;
  const char* instruction;
  const char* link;  // opened by "Yes"; null when "Yes" runs a given action
};
void PrintTo(const PresetCase& c, std::ostream* os) {
  *os << c.name;
}

class MainMenuPopUpPreset : public MainMenuPopUpTest,
                            public testing::WithParamInterface<PresetCase> {};

TEST_P(MainMenuPopUpPreset, OpensTheNamedPromptAndYesOpensItsLink) {
  const PresetCase& c = GetParam();
  c.open(*popUp);

  EXPECT_TRUE(open());
  // The presets use the heading as the object name too, so both are compared with the same text.
  EXPECT_EQ(popUp->gameObject().name(), c.heading);
  EXPECT_EQ(heading->text(), c.heading);
  EXPECT_EQ(instruction->text(), c.instruction);
  EXPECT_EQ(caption(yes), "Yes");
  EXPECT_EQ(caption(no), "No");

  yes->click();
  // The whole list is compared, so a second link opened by the same click would also fail the
  // test.
  EXPECT_EQ(opened(), std::vector<std::string>{c.link});
  // Opening a link does not close the prompt; the player still has to press "No".
  EXPECT_TRUE(open());
  no->click();
  EXPECT_FALSE(open());
}

// The texts are compared character for character, including their spelling and the leading space
// in the "Rate Us" instruction, so any change to the wording must be made here as well.
INSTANTIATE_TEST_SUITE_P(
    Prompts, MainMenuPopUpPreset,
    testing::Values(
        PresetCase{"PrivcyPolicy", [](MainMenuPopUp& p) { p.PrivcyPolicy(); }, "Privacy Policy",
                   "Do you want to review our Privcy Policy ?", "https://example.org/privacy"},
        PresetCase{"MoreGames", [](MainMenuPopUp& p) { p.MoreGames(); }, "More Games",
                   "Do you want to try more games from our store ?", "market://dev?id=second"},
        PresetCase{"MoreGamesWithAction",
                   [](MainMenuPopUp& p) {
                     // This link ends in "first" while developerPageUrl ends in "second", so the
                     // result shows that the given action took the place of the default one.
                     p.MoreGames(
                         [] { platform::Application::get().openUrl("market://dev?id=first"); });
                   },
                   "More Games", "Do you want to try more games from our store ?",
                   "market://dev?id=first"},
        PresetCase{"Rateus", [](MainMenuPopUp& p) { p.Rateus(); }, "Rate Us",
                   " Share your valuable feedback with us ?", "market://details?id=robots"}),
    [](const testing::TestParamInfo<PresetCase>& info) { return info.param.name; });

TEST_F(MainMenuPopUpTest, PromptWithoutALinkLogsInsteadOfOpening) {
  // The link is cleared before the prompt is opened. The prompt can still be opened and clicked;
  // only the click on "Yes" finds the link missing and logs it.
  popUp->rateUsUrl.clear();
  popUp->Rateus();

  yes->click();

  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(engine::Log::get().contains("rateUsUrl is not set"));
}

struct CashCase {
  const char* name;
  int balance;
  // False leaves the balance entry out of the settings, so the balance field is not used.
  bool stored;
  const char* shown;
};
void PrintTo(const CashCase& c, std::ostream* os) {
  *os << c.name;
}

class MainMenuPopUpCashLabel : public MainMenuPopUpTest,
                               public testing::WithParamInterface<CashCase> {};

TEST_P(MainMenuPopUpCashLabel, ShowsTheStoredBalance) {
  // Writes the stored entry directly, without the credit helper; the label takes up the value when
  // UpdateText is called.
  if (GetParam().stored) rt.settings().setInt("kov_Cashmoor", GetParam().balance);
  popUp->UpdateText();
  EXPECT_EQ(cash->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(UpdateText, MainMenuPopUpCashLabel,
                         testing::Values(CashCase{"FreshInstall", 0, false, "0"},
                                         CashCase{"Balance", 12500, true, "12500"}),
                         [](const testing::TestParamInfo<CashCase>& info) {
                           return info.param.name;
                         });

TEST_F(MainMenuPopUpTest, StartUpClosesTheDialogAndRemovesASecondInstance) {
  EXPECT_EQ(MainMenuPopUp::instance.get(), popUp);
  // The first start-up has already closed the dialog, so it is opened again to make the close by
  // the second pop-up's start-up visible.
  dialog->setActive(true);
  MainMenuPopUp& second = addPopUp("PopUp2");
  // Taken before the frame, because the second component is removed during it and the reference to
  // it must not be used afterwards. The object itself stays and can still be asked for the
  // component.
  engine::GameObject& secondObject = second.gameObject();

  rt.runFrame(kFrame);

  EXPECT_FALSE(open());
  EXPECT_EQ(secondObject.getComponent<MainMenuPopUp>(), nullptr);
  EXPECT_EQ(MainMenuPopUp::instance.get(), popUp);
}

TEST_F(MainMenuPopUpTest, BeforeAnyRequestBothButtonsClose) {
  // This covers the wiring made at start-up, before SetPopUpDetails has replaced any of it. The
  // dialog is opened again for each button, since the previous click closed it.
  for (engine::Button* b : {yes, no}) {
    dialog->setActive(true);
    ASSERT_TRUE(b->click());
    EXPECT_FALSE(open());
  }
}

TEST_F(MainMenuPopUpTest, NewDialogPublishesItselfOnceTheOldOneIsGone) {
  rt.destroy(&popUp->gameObject());
  // Lets the destruction take effect before the next pop-up is added; otherwise the new one could
  // meet a published instance and be removed as a second one.
  rt.runFrame(kFrame);
  MainMenuPopUp& next = addPopUp("PopUp");

  rt.runFrame(kFrame);

  EXPECT_EQ(MainMenuPopUp::instance.get(), &next);
  // Buttons wired by the destroyed dialog stay harmless.
  dialog->setActive(true);
  // The buttons belong to the panel and outlive the destroyed pop-up, so a listener it left behind
  // may still be called here. The click must get past that and close the dialog through the new
  // pop-up.
  EXPECT_TRUE(no->click());
  EXPECT_FALSE(open());
}

TEST_F(MainMenuPopUpTest, MissingDialogIsLoggedAndSkipped) {
  // Only this one reference is taken away; the texts and buttons stay set, so the request must
  // carry on past the missing one.
  popUp->Dialog = nullptr;

  popUp->SetPopUpDetails("Ask", "Heading", "Yes", "No", "Body", {}, {});
  EXPECT_EQ(heading->text(), "Heading") << "the other references are still filled";
  EXPECT_EQ(engine::Log::get().count("Dialog is not set; opening the dialog is skipped"), 1u);

  // The closing path is called directly here, without a button, and logs its own message, so the
  // two counts cannot be mixed up.
  popUp->NegativeReward();
  EXPECT_EQ(engine::Log::get().count("Dialog is not set; closing the dialog is skipped"), 1u);
}

TEST_F(MainMenuPopUpTest, ScriptsCallTheOperationsByName) {
  const engine::TypeInfo* type = engine::TypeRegistry::get().find("MainMenuPopUp");
  ASSERT_NE(type, nullptr);
  const engine::OperationInfo* details = type->operation("SetPopUpDetails");
  // MoreGames takes no action or one, under the one name.
  const engine::OperationInfo* moreGames = type->operation("MoreGames", 1);
  // The second argument of operation() is the number of parameters, which is what tells the two
  // MoreGames entries apart.
  const engine::OperationInfo* moreGamesPlain = type->operation("MoreGames", 0);
  ASSERT_TRUE(details && moreGames && moreGamesPlain);
  ASSERT_EQ(moreGames->params.size(), 1u);
  ASSERT_TRUE(moreGamesPlain->params.empty());
  int runs = 0;
  engine::Value result;

  // The seven values follow the parameter order of SetPopUpDetails: name, heading, both captions,
  // instruction, then the two actions. The final null means that "No" has no action.
  const engine::Value detailArgs[] = {
      "Shop", "Buy?", "Buy", "Later", "100 cash", engine::Value::action([&] { ++runs; }), nullptr};
  // The target is handed over as a pointer to its engine::Component base, not as a MainMenuPopUp
  // pointer.
  ASSERT_TRUE(details->call(static_cast<engine::Component*>(popUp), detailArgs, result).ok());
  yes->click();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(popUp->gameObject().name(), "Shop");

  // Adding 10 instead of 1 shows which action ran: 1 + 10 = 11 means that only the new one did,
  // while the "Shop" action left in place as well would give 12.
  const engine::Value moreArgs[] = {engine::Value::action([&] { runs += 10; })};
  ASSERT_TRUE(moreGames->call(static_cast<engine::Component*>(popUp), moreArgs, result).ok());
  yes->click();
  EXPECT_EQ(runs, 11);

  ASSERT_TRUE(moreGamesPlain->call(static_cast<engine::Component*>(popUp), {}, result).ok());
  EXPECT_EQ(instruction->text(), "Do you want to try more games from our store ?");
  yes->click();
  EXPECT_EQ(runs, 11) << "without an action, Yes opens the developer page";
}

}  // namespace
}  // namespace game
