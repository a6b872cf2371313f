#pragma once

// Creation and tick order of the game's components: lower runs first. The run state controller
// chooses the interface variant before anyone asks for it; on "Player" the checkpoint path is
// ready before the patch randomizer lays the first patches, which are laid before the element
// generator builds its pools and fills the start patch.
namespace lanechase::order {
inline constexpr int kRunState = -100;   // InGameScriptCS
inline constexpr int kCheckpoints = -90; // CheckPointsMainCS
inline constexpr int kPatches = -80;     // PatchesRandomizerCS
inline constexpr int kElements = -70;    // ElementsGeneratorCS
inline constexpr int kDefault = 0;       // everything else
} // namespace lanechase::order
