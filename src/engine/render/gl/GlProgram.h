#pragma once

#include <string>
#include <string_view>

namespace engine {

// A linked vertex + fragment shader pair. The sources are bodies without a #version line: the
// header matching the context (desktop 3.3 core or ES 3.0) is put in front. Compile and link
// errors are logged with the program's name, and leave the program invalid.
class GlProgram {
public:
    GlProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return id_ != 0; }
    void use() const;
    // -1 (which GL ignores) when the program has no such uniform.
    int uniform(const char* name) const;

private:
    unsigned compile(unsigned stage, std::string_view body) const;

    std::string name_;
    unsigned id_ = 0;
};

}  // namespace engine
