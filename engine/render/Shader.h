#pragma once
#include <string>

namespace engine {

// A linked GLSL program. Needs a current GL context for its whole life.
class ShaderProgram {
public:
    // Throws RenderError with the compiler's log and the program's name on failure.
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return program_; }
    // Location of a uniform, -1 when the program does not use it.
    int uniform(const char* name) const;

private:
    unsigned program_ = 0;
};

} // namespace engine
