#pragma once
#include <stdexcept>

namespace engine {

// A shader failed to build or a GPU resource could not be made; the message says which and why.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
