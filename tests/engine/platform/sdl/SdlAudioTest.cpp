#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl/SdlAudio.h"
#include "engine/services/Log.h"

namespace {

// Picks SDL's audio driver for one test and puts the caller's choice back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* before = std::getenv("SDL_AUDIODRIVER")) before_ = before;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (before_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", before_.c_str(), 1);
        }
    }

private:
    std::string before_;
};

engine::AudioClip tenthOfASecond() {
    return {std::vector<float>(engine::kAudioSampleRate / 10, 0.2f), 1.0f};
}

// The device pulls from its own thread; the clip has played once the voice is free again.
bool playedOut(const engine::SdlAudio& audio) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.activeVoices() > 0) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlAudioTest, OpensPlaysAndClosesOnTheDummyDriver) {
    const AudioDriver driver("dummy");
    engine::LogRecorder log;
    engine::SdlAudio audio;
    const engine::ClipId clip = audio.addClip(tenthOfASecond());
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(audio.isOpen());
    audio.setHum(90.0f, 0.5f);
    audio.play(clip);
    EXPECT_TRUE(playedOut(audio));
    audio.close();
    EXPECT_FALSE(audio.isOpen());
    // Opens again after a close, as a new session in the same process would.
    ASSERT_TRUE(audio.open());
    audio.play(clip);
    EXPECT_TRUE(playedOut(audio));
    audio.close();
    EXPECT_TRUE(log.lines.empty());
}

TEST(SdlAudioTest, WithoutADeviceItSaysSoOnceAndStaysQuiet) {
    const AudioDriver driver("no-such-driver");
    engine::LogRecorder log;
    engine::SdlAudio audio;
    const engine::ClipId clip = audio.addClip(tenthOfASecond());
    EXPECT_FALSE(audio.open());
    EXPECT_FALSE(audio.isOpen());
    audio.play(clip);
    audio.setHum(90.0f, 0.5f);
    audio.setEnabled(false);
    EXPECT_FALSE(audio.enabled());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Info);
    EXPECT_NE(log.lines[0].text.find("No sound"), std::string::npos);
}

}  // namespace
