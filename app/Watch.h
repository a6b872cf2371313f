#pragma once
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace lanechase {

// --watch: one JSON object a frame with the value of each spec (null when missing).
class Watch {
public:
    explicit Watch(std::vector<std::string> specs) : specs_(std::move(specs)) {}
    bool empty() const { return specs_.empty(); }
    std::string sample(long frame, engine::Engine& engine) const;
    static nlohmann::json value(const std::string& spec, engine::Engine& engine);

private:
    std::vector<std::string> specs_;
};

} // namespace lanechase
