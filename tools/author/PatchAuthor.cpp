/*
 * Brings the computed values in patch template files up to date. Each file is held twice: as
 * ordered JSON, which is edited and written back, and as a loaded object tree, on which the curve
 * is computed; a child's index found in the JSON addresses the same child in the tree. Fresh
 * values collect in a list of updates pointing into the JSON, are compared with what is stored,
 * and are applied only in write mode. A fault on the way returns before the original file is
 * replaced. The command-line function turns the results per file into printed lines and an exit
 * status.
 */
#include "tools/author/PatchAuthor.h"
#include "app/GameApp.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/ContentError.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/SceneFile.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/GameComponents.h"
#include "game/track/PathLineDrawerCS.h"
#include "tools/author/JsonLayout.h"
#include "tools/author/RoadMesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace lanechase::author {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;
using Status = TemplateResult::Status;

namespace {

constexpr int kGroundLayer = 9;
constexpr float kPatchLength = 3000; // every centre line ends 3000 further along x than it starts
// The messages in contractFault spell out this limit and the length as plain text, so a change to
// either number has to be made there too.
constexpr float kMaxStartX = 100;    // ... and starts below this x
constexpr float kEndTolerance = 0.01f;

// Accepts two file shapes: a single "object", or an "objects" array with exactly one entry. The
// pointer leads into `doc`, so edits through it change the document that is written back. Null
// makes authorFile report the file as no patch.
ojson* rootObject(ojson& doc) {
    if (!doc.is_object()) return nullptr;
    if (doc.contains("object") && doc["object"].is_object()) return &doc["object"];
    // The entry's own type is not tested here; contains() is false on anything but an object, so
    // childrenNamed then finds nothing in it.
    if (doc.contains("objects") && doc["objects"].is_array() && doc["objects"].size() == 1)
        return &doc["objects"][0];
    return nullptr;
}

ojson* componentOf(ojson& object, std::string_view type) {
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (ojson& c : object["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// Returns positions rather than pointers, because the same index is also passed to
// GameObject::child() to reach the loaded twin. Entries that are not objects are skipped but still
// counted, so the positions remain those of the file.
std::vector<std::size_t> childrenNamed(const ojson& object,
                                       const std::function<bool(const std::string&)>& match) {
    std::vector<std::size_t> found;
    if (!object.contains("children") || !object["children"].is_array()) return found;
    const ojson& children = object["children"];
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].is_object() && match(children[i].value("name", ""))) found.push_back(i);
    return found;
}

// Exactly two digits are required so that string order equals number order: "CP_09" sorts before
// "CP_10", while "CP_7" or "CP_100" would break that and are refused. The casts are needed because
// isdigit is undefined for negative char values.
bool isCheckpointName(const std::string& name) {
    return name.size() == 5 && name.compare(0, 3, "CP_") == 0 &&
           std::isdigit(static_cast<unsigned char>(name[3])) &&
           std::isdigit(static_cast<unsigned char>(name[4])) && name != "CP_00";
}

// Checkpoints named "CP_01".."CP_99", each name once: the string sort then follows the road.
std::string checkpointFault(const engine::GameObject& group) {
    std::vector<std::string> names;
    for (const auto& c : group.children()) {
        if (!isCheckpointName(c->name()))
            return "the checkpoint group's child \"" + c->name() + "\" is not named CP_01 .. CP_99";
        names.push_back(c->name());
    }
    std::sort(names.begin(), names.end());
    // Finds equal names only because the sort has put them side by side: CP_02, CP_01, CP_02
    // becomes CP_01, CP_02, CP_02.
    const auto twin = std::adjacent_find(names.begin(), names.end());
    if (twin != names.end()) return "two checkpoints are named \"" + *twin + "\"";
    return {};
}

// Takes the second and the second to last table entries as the ends of the centre line. The table
// needs at least two entries, since span indexing is unchecked; authorFile calls this only after
// SetCPValues() has returned Done. A line from x = 40 to x = 3040 at equal z passes.
std::string contractFault(std::span<const glm::vec3> table) {
    const glm::vec3 first = table[1];
    const glm::vec3 last = table[table.size() - 2];
    char text[200];
    if (first.x < 0 || first.x >= kMaxStartX) {
        std::snprintf(text, sizeof text, "the centre line starts at x = %g; it must start at 0 <= x < 100",
                      static_cast<double>(first.x));
        return text;
    }
    if (std::fabs(last.x - first.x - kPatchLength) > kEndTolerance ||
        std::fabs(last.z - first.z) > kEndTolerance) {
        std::snprintf(
            text, sizeof text,
            "the centre line runs from (%g, %g) to (%g, %g); it must end 3000 further along x at the "
            "same z",
            static_cast<double>(first.x), static_cast<double>(first.z), static_cast<double>(last.x),
            static_cast<double>(last.z));
        return text;
    }
    return {};
}

// Walks the whole tree below `o` and adds one x range per tagged box. A tagged object without a
// BoxCollider adds nothing, but its children are still searched. Ranges may overlap and come in
// tree order; roadPieces copes with both.
void collectDigGaps(const engine::GameObject& o, std::vector<RoadGap>& gaps) {
    if (o.compareTag("dig"))
        if (const auto* box = o.getComponent<engine::BoxCollider>()) {
            float lo = INFINITY, hi = -INFINITY;
            // All eight corners are transformed because a turned box reaches further than its size
            // says: 10 by 10 seen from above, turned 45 degrees, it spans about 14.1 in x. The
            // bits of `corner` pick the signs, so 5 (binary 101) means +x, -y, +z.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                     (corner & 4) ? 0.5f : -0.5f);
                const float x = o.transform().transformPoint(box->center + sign * box->size).x;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            gaps.push_back({lo, hi});
        }
    for (const auto& c : o.children()) collectDigGaps(*c, gaps);
}

// Three decimals, computed in double so the JSON shows 12.346 and not the long tail of a widened
// float. The error of at most about 0.0005 is far below kPointTolerance, so rounding alone never
// makes a value stale.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// Mesh and surface points are rounded; the control-point table is stored unrounded through
// jsonFloat.
ojson pointsJson(std::span<const glm::vec3> points, bool round) {
    ojson a = ojson::array();
    for (const glm::vec3& p : points) {
        if (round)
            a.push_back(ojson::array({rounded(p.x), rounded(p.y), rounded(p.z)}));
        else
            a.push_back(
                ojson::array({engine::jsonFloat(p.x), engine::jsonFloat(p.y), engine::jsonFloat(p.z)}));
    }
    return a;
}

// Equal but for numbers, which may differ by the tolerance (a fresh run on another build may
// round the last digit differently).
bool jsonNear(const ojson& a, const ojson& b) {
    // Numbers are compared before types, because the parser reads 3 as unsigned while a fresh int
    // is stored as signed, and the type test would call them different. Triangle indices pass
    // through here too; they differ by at least 1, so the tolerance cannot hide a change.
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <= PatchAuthor::kPointTolerance;
    // Equal sizes are what allow the loops below to step through both values together.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonNear(a[i], b[i])) return false;
        return true;
    }
    // ordered_json keeps keys in file order, so two objects with the same keys in another order
    // count as different.
    if (a.is_object()) {
        auto ia = a.begin();
        for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !jsonNear(ia.value(), ib.value())) return false;
        return true;
    }
    return a == b;
}

// One authored value: where it goes and what a fresh run makes of it.
struct Update {
    // Points into the parsed document and owns nothing, so the target must stay in place until all
    // updates are applied. Replacing Road's "children" is fine for that: the collider and the
    // drawer are in component lists outside it.
    ojson* object;
    std::string key;
    ojson value;
    std::string label; // named when stale

    // A missing key counts as stale. Asking contains() first also matters because operator[] on
    // this mutable object would insert a null for an absent key.
    bool current() const { return object->contains(key) && jsonNear((*object)[key], value); }
};

bool isSurfaceName(const std::string& name) {
    return name.rfind("Surface_", 0) == 0;
}

// The road of a patch: the ground collider of "Road" along the fresh curve, cut open under every
// "dig" box, and the drawn surface as children "Surface_01".. of "Road", one per piece, each a copy
// of the first with its centre line filled in.
std::string roadUpdates(ojson& roadJson, const engine::GameObject& roadObject,
                        const engine::GameObject& patch, std::span<const glm::vec3> table,
                        std::vector<Update>& updates) {
    ojson* collider = componentOf(roadJson, "MeshCollider");
    if (!collider) return "the child \"Road\" has no MeshCollider";
    if (roadObject.layer() != kGroundLayer) return "the child \"Road\" must be on the ground layer 9";
    std::vector<RoadGap> gaps;
    collectDigGaps(patch, gaps);
    // The cut is made in patch coordinates, where the gap ranges were measured. Only then do the
    // points move into Road's local space, in which the collider and surface data are stored.
    std::vector<std::vector<glm::vec3>> pieces = roadPieces(table, gaps);
    for (auto& piece : pieces)
        for (glm::vec3& p : piece) p = roadObject.transform().inverseTransformPoint(p);
    // The points are local by now, so the half width counts in Road's own units.
    const RoadMesh mesh = roadSurface(pieces, PatchAuthor::kRoadHalfWidth);
    updates.push_back({collider, "vertices", pointsJson(mesh.vertices, true), "Road vertices"});
    updates.push_back({collider, "triangles", mesh.triangles, "Road triangles"});

    const auto surfaces = childrenNamed(roadJson, isSurfaceName);
    // Without a drawn surface only the collider is authored; that is not a fault.
    if (surfaces.empty()) return {};
    const ojson model = roadJson["children"][surfaces.front()];
    const engine::GameObject& modelObject = roadObject.child(static_cast<int>(surfaces.front()));
    // The surface's points are written in Road's space, so an offset, turn or scale of its own
    // would draw the road away from its collider.
    if (modelObject.transform().localPosition() != glm::vec3(0) ||
        modelObject.transform().localRotation() != glm::quat(1, 0, 0, 0) ||
        modelObject.transform().localScale() != glm::vec3(1))
        return "the road surface \"" + modelObject.name() + "\" must sit at the Road's origin, unturned";
    ojson children = ojson::array();
    const ojson& old = roadJson["children"];
    for (std::size_t i = 0; i < old.size(); ++i) {
        // All pieces go where the first old surface stood; the other old surfaces are dropped and
        // the remaining children keep their order. With three pieces, A, Surface_01, B, Surface_02
        // becomes A, Surface_01, Surface_02, Surface_03, B.
        if (i == surfaces.front()) {
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                ojson surface = model;
                char name[32];
                std::snprintf(name, sizeof name, "Surface_%02zu", k + 1);
                surface["name"] = name;
                ojson* filter = componentOf(surface, "MeshFilter");
                if (!filter) return "the road surface \"" + modelObject.name() + "\" has no MeshFilter";
                (*filter)["mesh"]["kind"] = "Road";
                (*filter)["mesh"]["points"] = pointsJson(pieces[k], true);
                (*filter)["mesh"]["halfWidth"] = PatchAuthor::kRoadHalfWidth;
                // `filter` points into `surface`, so the move has to come after the last write
                // through it.
                children.push_back(std::move(surface));
            }
        }
        if (!isSurfaceName(old[i].value("name", ""))) children.push_back(old[i]);
    }
    // The child list is one single value: one differing surface makes all of it stale and replaces
    // it whole.
    updates.push_back({&roadJson, "children", std::move(children), "Road surfaces"});
    return {};
}

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : ", ") + p;
    return s;
}

TemplateResult result(std::string name, Status status, std::string message = {}) {
    return TemplateResult{std::move(name), status, std::move(message)};
}

} // namespace

PatchAuthor::PatchAuthor(const fs::path& contentDir) {
    engine_.log().setSink(nullptr);
    engine_.project() = engine::Project::load(contentDir / "project.json");
    engine::registerEngineComponents(engine_.registry());
    registerGameComponents(engine_.registry());
    const fs::path templates = contentDir / "templates";
    // The lambda holds `this` and its own copy of the folder path. The PatchAuthor must therefore
    // stay at its address for as long as engine_ keeps the loader.
    engine_.templates().setLoader(
        [this, templates](std::string_view name) -> std::unique_ptr<engine::GameObject> {
            const fs::path file = templates / (std::string(name) + ".json");
            if (!fs::exists(file)) return nullptr;
            return engine::SceneFile(engine_).loadTemplate(file);
        });
}

// Works in stages that each may return early: parse, find the checkpoint group, load the objects,
// run the authoring, compare, store. Check mode ends after the comparison, so both modes judge a
// file by the same values.
TemplateResult PatchAuthor::authorFile(const fs::path& file, Mode mode) {
    const std::string name = file.stem().string();
    ojson doc;
    {
        // The block closes the input before the file is replaced further down; Windows can refuse
        // to replace a file that is still open.
        std::ifstream in(file);
        if (!in) return result(name, Status::Error, "cannot be opened");
        try {
            doc = ojson::parse(in);
        } catch (const ojson::parse_error& e) {
            return result(name, Status::Error, std::string("is not valid JSON (") + e.what() + ")");
        }
    }
    ojson* root = rootObject(doc);
    if (!root) return result(name, Status::NotAPatch);
    const auto groups =
        childrenNamed(*root, [](const std::string& n) { return n.find("CheckPoints") != std::string::npos; });
    if (groups.empty()) return result(name, Status::NotAPatch);
    if (groups.size() > 1)
        return result(name, Status::Error,
                      "a patch needs exactly one child whose name contains \"CheckPoints\"");
    ojson& groupJson = (*root)["children"][groups.front()];
    ojson* drawerJson = componentOf(groupJson, PathLineDrawerCS::kTypeName);
    if (!drawerJson)
        return result(name, Status::Error,
                      "the checkpoint group \"" + groupJson.value("name", "") + "\" has no PathLineDrawerCS");

    std::unique_ptr<engine::GameObject> patch;
    try {
        // Reads the file a second time, now as live objects. These are only computed on; what gets
        // written is `doc`.
        patch = engine::SceneFile(engine_).loadTemplate(file);
    } catch (const engine::ContentError& e) {
        return result(name, Status::Error, e.what());
    }
    // Curve positions and dig boxes are compared as patch coordinates, which an offset or turn of
    // the root would shift.
    const engine::Transform& rootTransform = patch->transform();
    if (rootTransform.localPosition() != glm::vec3(0) ||
        rootTransform.localRotation() != glm::quat(1, 0, 0, 0))
        return result(name, Status::Error, "the template's root must sit at the origin, unrotated");

    engine::GameObject& group = patch->child(static_cast<int>(groups.front()));
    // The names are checked before the run, as road order rests on them.
    if (std::string fault = checkpointFault(group); !fault.empty()) return result(name, Status::Error, fault);
    // Used without a null test: the JSON check above has already found this component on the same
    // child.
    auto* drawer = group.getComponent<PathLineDrawerCS>();
    const PathLineDrawerCS::Authoring run = drawer->SetCPValues();
    if (run != PathLineDrawerCS::Authoring::Done) return result(name, Status::Error, authoringText(run));
    if (std::string fault = contractFault(drawer->Parameterized_CPPositions); !fault.empty())
        return result(name, Status::Error, fault);

    std::vector<Update> updates;
    updates.push_back({drawerJson, "Parameterized_CPPositions",
                       pointsJson(drawer->Parameterized_CPPositions, false), "Parameterized_CPPositions"});
    updates.push_back({drawerJson, "fPathLength", engine::jsonFloat(drawer->fPathLength), "fPathLength"});
    // Only direct children count, and of several the first is taken. A patch without a "Road"
    // still gets its curve stored.
    const auto roads = childrenNamed(*root, [](const std::string& n) { return n == "Road"; });
    if (!roads.empty()) {
        const std::string fault =
            roadUpdates((*root)["children"][roads.front()], patch->child(static_cast<int>(roads.front())),
                        *patch, drawer->Parameterized_CPPositions, updates);
        if (!fault.empty()) return result(name, Status::Error, fault);
    }

    std::vector<std::string> stale;
    for (const Update& u : updates)
        if (!u.current()) stale.push_back(u.label);
    // Returning here leaves a current file untouched, timestamp included.
    if (stale.empty()) return result(name, Status::UpToDate);
    if (mode == Mode::Check)
        return result(name, Status::Stale, joined(stale) + " differ from a fresh authoring run");
    // Only what changed is stored, so the file's diff shows just that.
    for (Update& u : updates)
        if (!u.current()) (*u.object)[u.key] = std::move(u.value);
    // The text goes to a neighbour first, such as a.json.tmp, so a failed write leaves the
    // original whole. The same folder lets the rename replace it without crossing file systems,
    // and a leftover is ignored by authorFolder because its extension is .tmp.
    const fs::path temp = fs::path(file).concat(".tmp");
    {
        // Binary mode keeps line ends as "\n" on Windows too, so a rewrite does not change every
        // line.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << layoutJson(doc);
        if (!out) return result(name, Status::Error, "cannot be written");
    }
    std::error_code ec;
    // The error_code overload turns a failure into a result instead of an exception, so the folder
    // run goes on.
    fs::rename(temp, file, ec);
    if (ec) return result(name, Status::Error, "cannot be replaced: " + ec.message());
    return result(name, Status::Written, joined(stale));
}

// The list is complete before the first file is authored, because writing adds and renames entries
// in the folder being read. It is sorted since directory order is unspecified. Subfolders are not
// entered.
std::vector<TemplateResult> PatchAuthor::authorFolder(const fs::path& folder, Mode mode) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<TemplateResult> results;
    for (const fs::path& f : files) results.push_back(authorFile(f, mode));
    return results;
}

int runAuthor(const std::vector<std::string>& args) {
    Mode mode = Mode::Write;
    fs::path templates;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--check") {
            mode = Mode::Check;
        } else if (args[i] == "--templates" && i + 1 < args.size()) {
            templates = args[++i];
        } else if (args[i] == "--help" || args[i] == "-h") {
            std::puts(
                "usage: lanechase-author [--check] [--templates DIR]\n"
                "  Runs the authoring of every patch template's curve and road and stores the results\n"
                "  in the template files. --check only compares and exits 1 naming every stale template.");
            return 0;
        } else {
            std::fprintf(stderr, "lanechase-author: unknown argument \"%s\" (try --help)\n", args[i].c_str());
            return 2;
        }
    }
    // Needed even when --templates is given, because project.json and nested templates are read
    // from here.
    const fs::path content = findContentDir();
    if (templates.empty()) templates = content / "templates";
    if (!fs::is_directory(templates)) {
        std::fprintf(stderr, "lanechase-author: no template folder at %s\n", templates.string().c_str());
        return 2;
    }
    std::vector<TemplateResult> results;
    // Catches content errors outside a single template's load, such as from the project file;
    // authorFile turns those of a template into results.
    try {
        PatchAuthor author(content);
        results = author.authorFolder(templates, mode);
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "lanechase-author: %s\n", e.what());
        return 1;
    }
    int patches = 0, failed = 0;
    for (const TemplateResult& r : results) {
        // Up-to-date patches are counted but print nothing. With five files, of which one is no
        // patch, one is written and one fails, the last line says 4 patch templates and 1 failed,
        // and the status is 1.
        if (r.status != Status::NotAPatch) ++patches;
        switch (r.status) {
        case Status::Written:
            std::printf("wrote %s (%s)\n", r.name.c_str(), r.message.c_str());
            break;
        case Status::Stale:
            std::printf("stale: %s: %s\n", r.name.c_str(), r.message.c_str());
            ++failed;
            break;
        case Status::Error:
            std::printf("error: %s: %s\n", r.name.c_str(), r.message.c_str());
            ++failed;
            break;
        case Status::NotAPatch:
        case Status::UpToDate:
            break;
        }
    }
    std::printf("%d patch templates, %d stale or failed\n", patches, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace lanechase::author
