// What every screen offers: the help card (Help now), the settings panel (from the title and the
// pause overlay) and the sound captions. A card holds the story still while it is open, as the
// pause does, and lets it go when closed unless the story was paused already.
#include <string>

#include "frame/game_manager.hpp"

namespace ss {

namespace {

// The text with "{key}" replaced by the setting's value.
std::string Filled(std::string text, std::string_view key, std::string_view value) {
  std::string marker = "{";
  marker.append(key).append("}");
  for (size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

}  // namespace

// The emergency number is a setting of the scene, so another country's number needs no change
// of code; the UK's by default.
std::string_view GameManager::EmergencyNumber() const {
  return GetEngine().SettingOr("emergencyNumber", "999");
}

void GameManager::PrepareHelpAndSettings() {
  if (!HelpCard) return;  // a scene without the shared help card
  const Engine& engine = GetEngine();
  const std::pair<std::string_view, std::string_view> numbers[] = {
      {"emergencyNumber", EmergencyNumber()},
      {"nonEmergencyNumber", engine.SettingOr("nonEmergencyNumber", "111")}};
  for (Caption* text : {HelpCard_Emergency, HelpCard_NotSure}) {
    std::string filled = text->text;
    for (auto [key, value] : numbers) filled = Filled(std::move(filled), key, value);
    SetText(*text, filled);
  }
  const SoundsManager::Names& names = SoundsManager::SourceNames();
  for (size_t i = 0; i < names.size(); ++i)
    soundCaptions_[i] = engine.SettingOr(std::string("soundCaptions.").append(names[i]), "");
}

// ---- holding the story under a card

void GameManager::HoldStory(bool& held) {
  held = !StoryHeld();
  if (!held) return;
  GetEngine().SetTimeScale(0);
  SM->PauseUnPauseSound(true);
}

void GameManager::ReleaseStory(bool& held) {
  if (!held) return;
  held = false;
  if (PauseOverlay->ActiveSelf()) return;  // paused meanwhile: the pause's own resume lets go
  GetEngine().SetTimeScale(StoryTimeScale());
  SM->PauseUnPauseSound(false);
}

bool GameManager::CardOpen() const {
  return (HelpCard && HelpCard->ActiveSelf()) || (SettingsPanel && SettingsPanel->ActiveSelf());
}

// ---- the help card

void GameManager::OpenHelp() {
  if (HelpCard->ActiveSelf()) return;
  HoldStory(helpHeld_);
  Show(HelpCard);
}

void GameManager::CloseHelp() {
  if (!HelpCard->ActiveSelf()) return;
  Hide(HelpCard);
  ReleaseStory(helpHeld_);
}

// ---- the settings panel

void GameManager::OpenSettings() {
  if (SettingsPanel->ActiveSelf()) return;
  HoldStory(settingsHeld_);
  const Preferences& p = GetEngine().Prefs();
  Settings_ReducedMotion->toggle->SetIsOnWithoutNotify(p.reducedMotion);
  Settings_SoundCaptions->toggle->SetIsOnWithoutNotify(p.soundCaptions);
  ShowChosenSpeed();
  Show(SettingsPanel);
}

void GameManager::CloseSettings() {
  if (!SettingsPanel->ActiveSelf()) return;
  Hide(SettingsPanel);
  ReleaseStory(settingsHeld_);
}

void GameManager::SetReducedMotion(bool on) { GetEngine().SetReducedMotion(on); }

void GameManager::SetSoundCaptions(bool on) { GetEngine().SetSoundCaptions(on); }

void GameManager::ChooseStorySpeed(int choice) {
  if (choice < 0 || choice >= static_cast<int>(std::size(kStorySpeeds))) {
    GetEngine().Log("ChooseStorySpeed: no speed ", choice);
    return;
  }
  GetEngine().SetStorySpeed(kStorySpeeds[choice]);
  ShowChosenSpeed();
}

void GameManager::ShowChosenSpeed() {
  const float speed = GetEngine().Prefs().storySpeed;
  for (size_t i = 0; i < Settings_SpeedMarks.size() && i < std::size(kStorySpeeds); ++i)
    Settings_SpeedMarks[i]->SetActive(kStorySpeeds[i] == speed);
}

// ---- sound captions

// The caption of the sound that started last among those heard now, shown while it plays; with
// the setting off, or nothing heard that has a caption, the box goes.
void GameManager::UpdateSoundCaption() {
  if (!SoundCaptionBox) return;
  int shown = -1;
  if (GetEngine().Prefs().soundCaptions) {
    const auto sources = SM->Sources();
    double latest = -1;
    for (size_t i = 0; i < sources.size(); ++i)
      if (!soundCaptions_[i].empty() && sources[i]->Sounding() &&
          sources[i]->PlayedAt() >= latest) {
        latest = sources[i]->PlayedAt();
        shown = static_cast<int>(i);
      }
  }
  if (shown == captionShown_) return;
  captionShown_ = shown;
  if (shown >= 0) SetText(*SoundCaptionText, soundCaptions_[static_cast<size_t>(shown)]);
  SoundCaptionBox->SetActive(shown >= 0);
}

}  // namespace ss
