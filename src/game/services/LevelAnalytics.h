#pragma once

namespace game {

// The publisher's level analytics: started, completed and failed, with the 1-based level number.
class LevelAnalytics {
public:
    static void Started(int levelNumber);
    static void Completed(int levelNumber);
    static void Failed(int levelNumber);

private:
    static void report(const char* what, int levelNumber);
};

}  // namespace game
