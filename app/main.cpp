/*
 * Parses the command line and runs the game; a parse error prints the usage and exits with 2.
 */
#include "app/GameApp.h"
#include "app/Options.h"

#include <cstdio>

int main(int argc, char** argv) {
    const lanechase::ParseResult parsed = lanechase::parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lanechase: %s\n%s", parsed.error.c_str(), lanechase::usageText());
        return 2;
    }
    return lanechase::runGame(parsed.options);
}
