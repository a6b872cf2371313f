/*
 * Passes the arguments after the program name to runAuthor.
 */
#include "tools/author/PatchAuthor.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return lanechase::author::runAuthor(std::vector<std::string>(argv + 1, argv + argc));
}
