/*
 * Checks who is called by an event after listeners are removed, both between runs and in the
 * middle of one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Signal.h"

namespace {

TEST(SignalTest, RemovedListenerIsNoLongerCalledAndTheOthersAre) {
    engine::Signal signal;
    std::string calls;
    signal.addListener([&calls] { calls += 'a'; });
    const engine::Signal::ListenerId b = signal.addListener([&calls] { calls += 'b'; });
    signal.addListener([&calls] { calls += 'c'; });
    signal.removeListener(b);
    signal.removeListener(b);  // a second removal, or an unknown id, changes nothing
    signal.removeListener(999);
    signal.invoke();
    EXPECT_EQ(calls, "ac");
    EXPECT_EQ(signal.listenerCount(), 2u);
}

TEST(SignalTest, ListenerMayRemoveAnotherWhileTheEventRuns) {
    engine::Signal signal;
    std::string calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // run, after the real id is stored; the first run gives "ab", the second "a".
    engine::Signal::ListenerId second = 0;
    signal.addListener([&] {
        calls += 'a';
        signal.removeListener(second);
    });
    second = signal.addListener([&calls] { calls += 'b'; });
    signal.invoke();  // this run already holds its snapshot
    signal.invoke();
    EXPECT_EQ(calls, "aba");
}

}  // namespace
