#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A bad scene, template or resource: names the file, the place in it and what is wrong.
// The game reports it and exits with status 3.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string where, const std::string& what)
        : std::runtime_error(file + (where.empty() ? "" : ": " + where) + ": " + what),
          file_(std::move(file)), where_(std::move(where)) {}
    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }

private:
    std::string file_;
    std::string where_;
};

} // namespace engine
