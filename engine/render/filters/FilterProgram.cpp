/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting GL program. The
 * program id is stored only after a successful link, so a failure at any step leaves it 0, which
 * valid, uniform and the destructor test for. Building and destroying both need the GL context to
 * be current.
 */
#include "engine/render/filters/FilterProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine {

namespace {

GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The log length can be 0, so one zeroed byte is kept to make data() a valid empty string.
        std::vector<char> info(std::max(1, length));
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        log(std::string("Filter shader failed to compile: ") + info.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

FilterProgram::FilterProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute bindings take effect at link time, so they must come before glLinkProgram.
    // FilterRenderer::runPass feeds the quad to these same fixed slots, 0 and 1.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> info(std::max(1, length));
        glGetProgramInfoLog(program, length, nullptr, info.data());
        log(std::string("Filter program failed to link: ") + info.data());
        glDeleteProgram(program);
        return;
    }
    _program = program;
    _position = 0;
    _texCoord = 1;
}

FilterProgram::~FilterProgram() {
    if (_program) glDeleteProgram(_program);
}

GLint FilterProgram::uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    // GL also answers −1 for a name the linked program does not use, and glUniform calls ignore
    // that location. The −1 is stored like any other answer, so the name is not looked up again.
    GLint location = _program ? glGetUniformLocation(_program, name) : -1;
    _uniforms.emplace(name, location);
    return location;
}

} // namespace engine
