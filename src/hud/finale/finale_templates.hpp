// The screens of the finale, built from data: the machine in the cellar, the two ending pages and the credits.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/math/vector.hpp"

#include <string>
#include <vector>

namespace velmora {

class DataNode;

struct FinaleLooks {
    float GlyphsPerSecond = 34.f;
    float ButtonShowDelay = 4.f;
    float PanelAppearDelay = 0.2f;
    float AllowedSkipTimeDelay = 1.5f;
    std::vector<float> ReelShowDelays{0.7f, 0.7f, 0.7f};
    float BadEndingEyeShutDuration = 5.f;
    float GoodEndingEyeShutDuration = 2.f;
    float GoodEndingEyeShutDelay = 1.f;
    float CreditsShowDelay = 1.f;
    float TvCloseDuration = 0.5f;
    float SymbolAppearSoundDelay = 0.3f;
    std::vector<SpriteRef> RandomSymbols;
    // The bad ending's three main cells, left to right.
    std::vector<SpriteRef> SymbolsToShow;
    float BadEndingPageSeconds = 3.f;
    float LastMessageFadeDelay = 2.5f;
    float LastMessageFadeDuration = 1.f;
    // Canvas pixels a second; the handler turns it into its share of the list.
    float CreditsScrollPixelsPerSecond = 90.f;
    float CreditsScrollStartDelay = 1.f;
    float CreditsDestroyDelay = 2.f;
    float CreditsSkipHoldTime = 2.f;
    // The stars behind the credits: a tile repeated across the screen, its size in canvas pixels, and its drift in
    // tiles a second.
    SpriteRef CreditsStars;
    float CreditsStarsTileSize = 512.f;
    Vec2 CreditsStarsDrift;
    std::string MachineMusic;
    std::string CreditsMusic;
    VELMORA_RECORD(GlyphsPerSecond, ButtonShowDelay, PanelAppearDelay, AllowedSkipTimeDelay, ReelShowDelays,
                   BadEndingEyeShutDuration, GoodEndingEyeShutDuration, GoodEndingEyeShutDelay, CreditsShowDelay,
                   TvCloseDuration, SymbolAppearSoundDelay, RandomSymbols, SymbolsToShow, BadEndingPageSeconds,
                   LastMessageFadeDelay, LastMessageFadeDuration, CreditsScrollPixelsPerSecond, CreditsScrollStartDelay,
                   CreditsDestroyDelay, CreditsSkipHoldTime, CreditsStars, CreditsStarsTileSize, CreditsStarsDrift,
                   MachineMusic, CreditsMusic)
    void Validate(const DataNode& node) const;
};

// Registers "EndGameMachine", "BadEndAnimationPanel", "GoodEndAnimationPanel" and "CreditsPanel".
void RegisterFinaleTemplates(Assets& assets);

} // namespace velmora
