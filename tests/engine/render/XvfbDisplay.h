#pragma once

#include <sys/types.h>

#include <string>

namespace engine::testing {

// Lets a test open real windows: keeps $DISPLAY when it is set, otherwise runs a private Xvfb
// server on a free display number and points $DISPLAY at it until destroyed.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool available() const { return error_.empty(); }
    // Why no display is available.
    const std::string& error() const { return error_; }

private:
    void start();
    void stop();

    pid_t server_ = -1;
    std::string error_;
};

}  // namespace engine::testing
