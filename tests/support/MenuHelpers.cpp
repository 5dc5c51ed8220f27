/*
 * Drives the real game to its menu and lets tests set the server clock and read the reveal card as
 * text.
 */
#include "support/MenuHelpers.h"

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"
#include "menu/MenuManager.h"
#include "menu/RevealCard.h"
#include "profile/DateText.h"
#include "profile/TimeManager.h"
#include "scenes/Game.h"

namespace deepfin::testing {

engine::DateTime At(int y, int m, int d, int h, int mi, int s) {
  using namespace std::chrono;
  // The date must be one StartOfDay accepts, as its result is dereferenced unchecked. The time is
  // plain addition, so hour 25 gives 01:00 on the next day.
  return *DateText::StartOfDay(y, m, d) + hours{h} + minutes{mi} + seconds{s};
}

MenuManager* StartOnTheMenu(engine::Engine& e) {
  // A non-empty result from StartGame counts as a failed start.
  if (!StartGame(e, {}).empty()) return nullptr;
  // Gives up after 200 frames, 4 s of engine time.
  for (int i = 0; i < 200 && !MenuManager::instance; ++i) e.Step(0.02f);
  if (!MenuManager::instance) return nullptr;
  for (int i = 0; i < 2; ++i) e.Step(0.02f);
  return MenuManager::instance.get();
}

void AnnounceServerTime(engine::DateTime when) {
  TimeManager* clock = TimeManager::Instance();
  if (!clock) return;
  // Both fields are set before the event fires, so listeners read the new time.
  clock->serverTime = when;
  clock->dateReceived = true;
  TimeManager::OnDateReceived->Invoke();
}

std::string RevealShown() {
  RevealCard* card = RevealCard::instance.get();
  if (!card || !card->shown() || !card->panel->activeInHierarchy()) return {};
  std::string out;
  auto add = [&out](const engine::Ref<engine::Text>& t) {
    if (!t || !t->gameObject().activeInHierarchy()) return;
    if (!out.empty()) out += " | ";
    out += t->text;
  };
  add(card->titleTxt);
  add(card->nameTxt);
  add(card->rarityTxt);
  add(card->noteTxt);
  // Added even when no button is shown, so such a text ends in " |".
  out += " |";
  if (card->wearBtn && card->wearBtn->activeInHierarchy()) out += " Wear";
  if (card->okBtn && card->okBtn->activeInHierarchy()) out += " OK";
  return out;
}

}  // namespace deepfin::testing
