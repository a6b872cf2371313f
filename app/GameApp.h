#pragma once
#include "app/Options.h"

#include <filesystem>

namespace engine {
class Engine;
}

namespace lanechase {

// Where content/ is: beside the working directory when run from the repository, else the
// source tree the binary was built from.
std::filesystem::path findContentDir();
std::filesystem::path defaultDataDir();

// Sets up an engine for the options (project, components, store, templates, the scene loader)
// without running it. Throws engine::ContentError for bad content.
void configureEngine(engine::Engine& engine, const Options& options, const std::filesystem::path& contentDir);

// Launches the run on the loaded scene as `--launch` does, the way tap-to-play would: the run
// begun, the menu layer closed and its script stopped. False when the scene has no runner to launch.
bool launchRun(engine::Engine& engine);

// Runs the game as the command line asks; returns the exit status.
int runGame(const Options& options);

} // namespace lanechase
