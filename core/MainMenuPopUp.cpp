/*
 * Runs one reusable two-button dialog on scene objects that may be absent. Each prompt method
 * hands fixed texts and an action to `SetPopUpDetails`, which rewires the buttons, fills the
 * labels and only then activates the panel. The negative button goes through `wireNegative`, which
 * keeps the button and listener id in `run_` so that the next request can remove exactly that
 * listener. Requests belong after `onFirstFrame`, since that closes the panel and resets the
 * negative action. Actions built here hold a handle to the dialog rather than a bare pointer.
 */
#include "core/MainMenuPopUp.h"

#include <string>
#include <utility>

#include "core/GameConfiguration.h"
#include "engine/Runtime.h"
#include "platform/application/Application.h"

namespace game {

namespace {

constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
constexpr const char* kPrivacyPolicy = "Privacy Policy";
constexpr const char* kPrivacyPolicyText = "Do you want to review our Privcy Policy ?";
constexpr const char* kMoreGames = "More Games";
constexpr const char* kMoreGamesText = "Do you want to try more games from our store ?";
constexpr const char* kRateUs = "Rate Us";
constexpr const char* kRateUsText = " Share your valuable feedback with us ?";

}  // namespace

// The panel is closed before the duplicate check, so a second dialog hides its own panel even
// though it then destroys itself. The early return leaves `instance` on the first dialog and adds
// no listeners for the duplicate.
void MainMenuPopUp::onFirstFrame() {
  if (!Dialog)
    logMissing(&MainMenuPopUp::Dialog, "closing the dialog at start-up");
  else if (Dialog->activeSelf())
    Dialog->setActive(false);

  if (instance && instance.get() != this) {
    runtime().destroy(this);
    return;
  }
  instance = this;
  if (positiveButton) positiveButton->addListener(closer());
  wireNegative({});
}

// Each reference is checked on its own, so one missing text or button costs only its own step and
// the dialog still opens. The panel is activated last, when texts and actions already belong to
// this request.
void MainMenuPopUp::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                    const std::string& positiveButtonText,
                                    const std::string& negativeButtonText,
                                    const std::string& instruction, engine::Action positiveCall,
                                    engine::Action negativeCall) {
  // Clears what earlier requests and `onFirstFrame` added; otherwise one click would also run the
  // actions of earlier prompts.
  if (positiveButton) positiveButton->removeAllListeners();
  gameObject().setName(popUpName);

  if (headingText)
    headingText->setText(heading);
  else
    logMissing(&MainMenuPopUp::headingText, "setting the heading");
  if (instructionText)
    instructionText->setText(instruction);
  else
    logMissing(&MainMenuPopUp::instructionText, "setting the instruction");

  if (!positiveButton) {
    logMissing(&MainMenuPopUp::positiveButton, "wiring the positive button");
  } else {
    if (engine::Text* caption = positiveButton->caption())
      caption->setText(positiveButtonText);
    else
      logMissing(&MainMenuPopUp::positiveButton, "setting the positive caption", "'s caption");
    // `closer()` is only the fallback: with an action given, such as the link of the rate-us
    // prompt, the panel stays open after the click unless that action closes it.
    positiveButton->addListener(positiveCall ? std::move(positiveCall) : closer());
  }

  if (!negativeButton) {
    logMissing(&MainMenuPopUp::negativeButton, "wiring the negative button");
  } else {
    if (engine::Text* caption = negativeButton->caption())
      caption->setText(negativeButtonText);
    else
      logMissing(&MainMenuPopUp::negativeButton, "setting the negative caption", "'s caption");
    wireNegative(std::move(negativeCall));
  }

  if (Dialog)
    Dialog->setActive(true);
  else
    logMissing(&MainMenuPopUp::Dialog, "opening the dialog");
}

void MainMenuPopUp::PositiveButtonCallBack() {
  closeDialog();
}

void MainMenuPopUp::NegativeButtonCallBack() {
  closeDialog();
}

void MainMenuPopUp::NegativeReward() {
  closeDialog();
}

void MainMenuPopUp::UpdateText() {
  if (!ScoreText) {
    logMissing(&MainMenuPopUp::ScoreText, "showing the cash balance");
    return;
  }
  ScoreText->setText(
      std::to_string(GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey)));
}

void MainMenuPopUp::PrivcyPolicy() {
  engine::Handle<MainMenuPopUp> self = this;
  SetPopUpDetails(kPrivacyPolicy, kPrivacyPolicy, kYes, kNo, kPrivacyPolicyText,
                  [self] {
                    if (MainMenuPopUp* p = self.get())
                      p->openLink(&MainMenuPopUp::privacyPolicyUrl);
                  },
                  {});
}

void MainMenuPopUp::MoreGames() {
  engine::Handle<MainMenuPopUp> self = this;
  MoreGames([self] {
    if (MainMenuPopUp* p = self.get()) p->openLink(&MainMenuPopUp::developerPageUrl);
  });
}

// An empty `positiveCall` passes through, and then "Yes" just closes the dialog.
void MainMenuPopUp::MoreGames(engine::Action positiveCall) {
  SetPopUpDetails(kMoreGames, kMoreGames, kYes, kNo, kMoreGamesText, std::move(positiveCall), {});
}

void MainMenuPopUp::Rateus() {
  engine::Handle<MainMenuPopUp> self = this;
  SetPopUpDetails(kRateUs, kRateUs, kYes, kNo, kRateUsText,
                  [self] {
                    if (MainMenuPopUp* p = self.get()) p->openLink(&MainMenuPopUp::rateUsUrl);
                  },
                  {});
}

void MainMenuPopUp::closeDialog() {
  if (Dialog)
    Dialog->setActive(false);
  else
    logMissing(&MainMenuPopUp::Dialog, "closing the dialog");
}

engine::Action MainMenuPopUp::closer() {
  // The buttons may outlive this behaviour; a handle keeps a late click harmless.
  engine::Handle<MainMenuPopUp> self = this;
  return [self] {
    if (MainMenuPopUp* p = self.get()) p->closeDialog();
  };
}

// The old listener is removed from the button it was added to, which matters when `negativeButton`
// has been pointed at another button since. Without the removal, declining one prompt would also
// run the negative actions of earlier ones.
void MainMenuPopUp::wireNegative(engine::Action onClick) {
  if (!negativeButton) return;
  if (engine::Button* old = run_->negativeWiredOn.get())
    old->removeListener(run_->negativeListener);
  engine::Action close = closer();
  run_->negativeWiredOn = negativeButton;
  run_->negativeListener =
      negativeButton->addListener([close = std::move(close), onClick = std::move(onClick)] {
        // Closing comes first, so an action that activates the panel again is not undone.
        close();
        if (onClick) onClick();
      });
}

// Taking the member rather than its text lets the log name the empty field. The link is read at
// click time, so a URL changed while the prompt is open is the one used.
void MainMenuPopUp::openLink(std::string MainMenuPopUp::*link) {
  const std::string& url = this->*link;
  if (url.empty()) {
    logMissing(link, "opening the link");
    return;
  }
  platform::Application::get().openUrl(url);
}

void MainMenuPopUp::registerType(engine::TypeBuilder<MainMenuPopUp>& t) {
  t.field("headingText", &MainMenuPopUp::headingText);
  t.field("instructionText", &MainMenuPopUp::instructionText);
  t.field("positiveButton", &MainMenuPopUp::positiveButton);
  t.field("negativeButton", &MainMenuPopUp::negativeButton);
  t.field("Dialog", &MainMenuPopUp::Dialog);
  t.field("ScoreText", &MainMenuPopUp::ScoreText);
  t.field("privacyPolicyUrl", &MainMenuPopUp::privacyPolicyUrl);
  t.field("developerPageUrl", &MainMenuPopUp::developerPageUrl);
  t.field("rateUsUrl", &MainMenuPopUp::rateUsUrl);
  t.staticField("instance", &MainMenuPopUp::instance);
  t.published(&MainMenuPopUp::instance);
  t.operation("SetPopUpDetails", &MainMenuPopUp::SetPopUpDetails);
  t.operation("PositiveButtonCallBack", &MainMenuPopUp::PositiveButtonCallBack);
  t.operation("NegativeButtonCallBack", &MainMenuPopUp::NegativeButtonCallBack);
  t.operation("NegativeReward", &MainMenuPopUp::NegativeReward);
  t.operation("UpdateText", &MainMenuPopUp::UpdateText);
  t.operation("PrivcyPolicy", &MainMenuPopUp::PrivcyPolicy);
  // The registry has one operation per name: the form with an action goes under its own name.
  t.operation("MoreGames", static_cast<void (MainMenuPopUp::*)()>(&MainMenuPopUp::MoreGames));
  t.operation("MoreGames",
              static_cast<void (MainMenuPopUp::*)(engine::Action)>(&MainMenuPopUp::MoreGames));
  t.operation("Rateus", &MainMenuPopUp::Rateus);
}

}  // namespace game
