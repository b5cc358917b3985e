#pragma once
// The main menu's generic two-button dialog: a heading, an instruction text and a positive and a
// negative button whose captions and actions are set per request. It also owns the main menu's
// cash label. The cash store opens it for its not-available and confirmation messages, the main
// menu for the privacy-policy, rate-us and more-games prompts; other code reaches it through
// `MainMenuPopUp::instance`. The panel, texts and buttons are scene objects set by content.

#include <memory>
#include <string>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// Generic dialog of the main menu and its cash label.
class MainMenuPopUp : public engine::Behaviour {
 public:
  /// Registers the fields, the published instance and the operations.
  static void registerType(engine::TypeBuilder<MainMenuPopUp>& t);

  /// A dialog whose references content sets.
  MainMenuPopUp() = default;
  /// Copies the references and links, not the wiring this dialog added to its buttons.
  MainMenuPopUp(const MainMenuPopUp& other) = default;
  /// The live dialog; a second one removes itself on its first frame.
  static inline engine::Handle<MainMenuPopUp> instance;

  /// Heading line of the dialog.
  engine::Handle<engine::Text> headingText;
  /// Body text of the dialog.
  engine::Handle<engine::Text> instructionText;
  /// The confirming button; its caption is the first text among its children.
  engine::Handle<engine::Button> positiveButton;
  /// The declining button; its caption is found the same way.
  engine::Handle<engine::Button> negativeButton;
  /// The dialog panel; the dialog is open while it is active.
  engine::Handle<engine::GameObject> Dialog;
  /// The main menu's cash label.
  engine::Handle<engine::Text> ScoreText;
  /// Link opened by "Yes" of the privacy-policy prompt.
  std::string privacyPolicyUrl;
  /// Developer page on the app store opened by "Yes" of the more-games prompt without an action.
  std::string developerPageUrl;
  /// The game's page on the app store opened by "Yes" of the rate-us prompt.
  std::string rateUsUrl;

  /// Fills and opens the dialog. An empty `positiveCall` makes "Yes" close the dialog; a given
  /// one does not close it by itself. "No" closes the dialog and then runs `negativeCall` when
  /// given. Renames this behaviour's object to `popUpName`.
  void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveButtonText, const std::string& negativeButtonText,
                       const std::string& instruction, engine::Action positiveCall,
                       engine::Action negativeCall);
  /// Closes the dialog.
  void PositiveButtonCallBack();
  /// Closes the dialog.
  void NegativeButtonCallBack();
  /// Closes the dialog (the negative action of the cash store's prompts).
  void NegativeReward();
  /// Shows the stored cash balance in `ScoreText` as a decimal integer.
  void UpdateText();
  /// Opens the privacy-policy prompt; "Yes" opens `privacyPolicyUrl`.
  void PrivcyPolicy();
  /// Opens the more-games prompt; "Yes" opens `developerPageUrl`.
  void MoreGames();
  /// Opens the more-games prompt; "Yes" runs `positiveCall`.
  void MoreGames(engine::Action positiveCall);
  /// Opens the rate-us prompt; "Yes" opens `rateUsUrl`.
  void Rateus();

 protected:
  /// Closes an open dialog, then publishes this dialog or, when another live one is published,
  /// removes itself. Until the first request both buttons only close the dialog.
  void onFirstFrame() override;

 private:
  /// Deactivates `Dialog` (logged and skipped when it is not set).
  void closeDialog();
  /// An action that closes this dialog while it lives and does nothing after.
  engine::Action closer();
  /// Replaces the listener this dialog wired on `negativeButton`, keeping the scene's own.
  void wireNegative(engine::Action onClick);
  /// Opens a link of a prompt through the platform (logged and skipped when it is empty).
  void openLink(std::string MainMenuPopUp::*link);
  /// Logs once that `field` (or, with `what`, that part of it) is not set, naming the object,
  /// before `step` is skipped.
  template <class M>
  void logMissing(M MainMenuPopUp::*field, const char* step, const char* what = nullptr) {
    const std::string consequence = std::string(step) + " is skipped";
    if (what)
      steps_.logNotSet(*this, std::string(SceneSteps::nameOf(*this, field)) + what, consequence);
    else
      steps_.logNotSet(*this, field, consequence);
  }

  /// The button and id of the one listener this dialog keeps on the negative button.
  /// The listener wired on the negative button; a copy has wired none.
  struct Running {
    engine::Handle<engine::Button> negativeWiredOn;
    engine::Button::ListenerId negativeListener = 0;
  };
  engine::NotCopied<Running> run_;
  SceneSteps steps_{"MainMenuPopUp", {.onObject = true, .quoted = false}};
};

}  // namespace game
