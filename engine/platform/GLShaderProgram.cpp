/*
 * Compiles a vertex and a fragment stage, links them and keeps the program only if every step
 * succeeds. Build stores the program last, so after a failure the object holds 0 and Uniform
 * answers -1. Uniform fills a table of locations on demand; Release empties it along with the
 * program, and Build calls Release first, so no location outlives the program it came from.
 */
#include "platform/GLShaderProgram.h"

#include <vector>

#include "core/Log.h"
#include "platform/GLHeaders.h"

namespace eng {

namespace {

GLuint CompileStage(GLenum stage, const char* source, std::string_view programName) {
    GLuint shader = glCreateShader(stage);
    // The sources carry no version line: the platform's header comes first.
    const char* parts[2] = {GLSLHeader(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. At least one zeroed byte is kept, so
    // log.data() is a valid string even when the driver has no message.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::Error(Format("GLBackend: the {0} shader of '{1}' does not compile: {2}",
                      stage == GL_VERTEX_SHADER ? "vertex" : "fragment", programName, log.data()));
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool GLShaderProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    Release();
    _name = name;
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Both stages have been tried by now, so one call logs the errors of both; a stage that did
    // compile is deleted here.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them when the program
    // is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error(Format("GLBackend: the shader '{0}' does not link: {1}", name, log.data()));
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

void GLShaderProgram::Use() const {
    glUseProgram(_program);
}

int GLShaderProgram::Uniform(const char* name) {
    if (!_program) return -1;
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    int location = glGetUniformLocation(_program, name);
    // A missing name is stored as -1 too, so GL is asked once per name.
    _uniforms.emplace(name, location);
    return location;
}

void GLShaderProgram::Release() {
    if (_program) glDeleteProgram(_program);
    _program = 0;
    _uniforms.clear();
}

} // namespace eng
