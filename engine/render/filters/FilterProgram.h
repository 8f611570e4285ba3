#pragma once
// A linked GL program of one filter pass, with its uniform locations looked up once.
#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

namespace engine {

class FilterProgram {
public:
    /// Compiles and links; on a compile or link error writes one log line and stays invalid (a pass
    /// with an invalid program draws nothing).
    FilterProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~FilterProgram();
    FilterProgram(const FilterProgram&) = delete;
    FilterProgram& operator=(const FilterProgram&) = delete;

    bool valid() const { return _program != 0; }
    GLuint id() const { return _program; }
    GLint uniform(const char* name);
    GLint positionAttribute() const { return _position; }
    GLint texCoordAttribute() const { return _texCoord; }

private:
    GLuint _program = 0;
    GLint _position = -1, _texCoord = -1;
    std::unordered_map<std::string, GLint> _uniforms;
};

} // namespace engine
