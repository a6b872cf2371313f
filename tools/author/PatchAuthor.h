#pragma once
#include "engine/core/Engine.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lanechase::author {

enum class Mode {
    Write, // store fresh values in templates that need them
    Check, // only compare: a template whose stored values differ is stale
};

struct TemplateResult {
    enum class Status {
        NotAPatch, // no child whose name contains "CheckPoints": not a patch template
        UpToDate,
        Written,
        Stale,
        Error, // broken template or failed authoring run; nothing was written
    };
    std::string name; // the template's name (its file name without ".json")
    Status status = Status::NotAPatch;
    std::string message;
};

// The offline authoring run of the patch templates: for each template with a "CheckPoints" child
// carrying a PathLineDrawerCS it runs SetCPValues(), regenerates the road's ground collider (the
// direct child "Road", cut open under every "dig"-tagged box) along the fresh curve, and stores
// Parameterized_CPPositions, fPathLength and the road's vertices and triangles in the file.
// Nothing else in the file changes.
class PatchAuthor {
public:
    static constexpr float kRoadHalfWidth = 30;     // the rider's lanes lie 20 either side; plus shoulders
    static constexpr float kPointTolerance = 0.05f; // stored values this close to a fresh run are current

    // contentDir holds project.json (layers, tags) and templates/ (nested templates).
    explicit PatchAuthor(const std::filesystem::path& contentDir);

    TemplateResult authorFile(const std::filesystem::path& file, Mode mode);
    // Every *.json in the folder, by name.
    std::vector<TemplateResult> authorFolder(const std::filesystem::path& folder, Mode mode);

private:
    engine::Engine engine_;
};

// The command line: lanechase-author [--check] [--templates DIR]. Prints one line per template that
// was written, is stale or failed; returns 0 when all is well, 1 for stale or failed templates, 2 for
// a bad command line.
int runAuthor(const std::vector<std::string>& args);

} // namespace lanechase::author
