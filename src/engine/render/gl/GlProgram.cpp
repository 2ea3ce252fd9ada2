/*
 * Builds a GL program from two shader bodies and keeps its handle only if both stages compile and
 * link. Failures are logged during construction and leave the handle at zero, which the other
 * methods accept, so callers check validity instead of catching an error.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/render/gl/GlApi.h"

#include "engine/services/Log.h"

namespace engine {

namespace {

// The version line must come first in a shader. ES also gets a default float precision, which its
// fragment stage lacks.
const char* versionHeader() {
    return gl_api::desktopGl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\n";
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text;
}

}  // namespace

// Both stages are compiled before either result is checked, so one run logs the errors of both.
GlProgram::GlProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody)
    : name_(std::move(name)) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexBody);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentBody);
    if (vertex && fragment) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked) {
            id_ = program;
        } else {
            // The log is read before the program is deleted, as it goes with it.
            Log::error("Shader program '" + name_ + "' failed to link: " + programLog(program));
            glDeleteProgram(program);
        }
    }
    // A linked program keeps its attached shaders alive until it is deleted itself, so these calls
    // only give up our handles. A failed stage is 0, which GL ignores.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

// Returns the shader handle, owned by the caller, or 0 after logging the failure and deleting the
// shader.
unsigned GlProgram::compile(unsigned stage, std::string_view body) const {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {versionHeader(), body.data()};
    // The header is null-terminated, which -1 tells GL; the body is a view that need not be, so
    // its length is passed.
    const GLint lengths[] = {-1, static_cast<GLint>(body.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    Log::error("Shader program '" + name_ + "': the " + stageName +
               " shader failed to compile: " + shaderLog(shader));
    glDeleteShader(shader);
    return 0;
}

void GlProgram::use() const {
    glUseProgram(id_);
}

int GlProgram::uniform(const char* name) const {
    // Asking GL about program 0 would raise an error, so an invalid program answers as if the
    // uniform were absent.
    return valid() ? glGetUniformLocation(id_, name) : -1;
}

}  // namespace engine
