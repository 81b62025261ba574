#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

/// A linked GL program of one vertex and one fragment shader, with its uniform locations looked up once.
class GLShaderProgram {
public:
    GLShaderProgram() = default;
    /// Leaves the GL program alone: it may outlive its context, which frees it; call Release while it is current.
    ~GLShaderProgram() = default;
    GLShaderProgram(const GLShaderProgram&) = delete;
    GLShaderProgram& operator=(const GLShaderProgram&) = delete;

    /// Compiles and links the two stages; on failure logs the driver's message under `name` and returns false.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    /// Whether the program linked.
    bool IsValid() const { return _program != 0; }
    /// Makes the program current.
    void Use() const;
    /// Location of a uniform (-1 when the shader has none by that name, which GL treats as a no-op).
    int Uniform(const char* name);
    /// The GL program name.
    unsigned Id() const { return _program; }
    /// Deletes the program (the context must be current).
    void Release();

private:
    unsigned _program = 0;
    std::string _name;
    std::unordered_map<std::string, int> _uniforms;
};

} // namespace eng
