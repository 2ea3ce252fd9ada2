/*
 * Plays the mixer through a Web Audio script node. WebAudio::open builds the context and node in
 * JavaScript and keeps them in Module.orbkartAudio, the page's single slot. For each block the
 * node calls orbkart_web_audio_fill with the object's address; fill mixes into block_ and returns
 * where the samples are. The node keeps that raw address until close disconnects it, which is why
 * the destructor closes.
 */
#include "engine/platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/services/Log.h"

// The script shifts the returned byte address right by 2 to index HEAPF32, whose elements are four
// bytes wide.
extern "C" EMSCRIPTEN_KEEPALIVE float* orbkart_web_audio_fill(engine::WebAudio* audio, int frames) {
    return audio->fill(frames);
}

// clang-format off
EM_JS(int, orbkart_web_audio_open, (void* audio, int sampleRate, int blockFrames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context({sampleRate: sampleRate});
    } catch (e) {
        return 0;
    }
    const node = context.createScriptProcessor(blockFrames, 0, 1);
    node.onaudioprocess = (event) => {
        const out = event.outputBuffer.getChannelData(0);
        const at = _orbkart_web_audio_fill(audio, out.length) >> 2;
        out.set(HEAPF32.subarray(at, at + out.length));
    };
    node.connect(context.destination);
    // A hidden page is silent; the first touch or key (and showing the page again) resumes.
    const resume = () => {
        if (!document.hidden) context.resume();
    };
    const visibility = () => {
        if (document.hidden) context.suspend(); else resume();
    };
    for (const type of ['pointerdown', 'touchend', 'keydown']) {
        document.addEventListener(type, resume, {capture: true});
    }
    document.addEventListener('visibilitychange', visibility);
    Module.orbkartAudio = {context, node, resume, visibility};
    return 1;
});

EM_JS(void, orbkart_web_audio_close, (), {
    const audio = Module.orbkartAudio;
    if (!audio) return;
    for (const type of ['pointerdown', 'touchend', 'keydown']) {
        // Removal works only with the same function object and capture flag as at registration, so
        // the slot keeps resume.
        document.removeEventListener(type, audio.resume, {capture: true});
    }
    document.removeEventListener('visibilitychange', audio.visibility);
    audio.node.disconnect();
    audio.context.close();
    Module.orbkartAudio = null;
});
// clang-format on

namespace engine {

WebAudio::~WebAudio() {
    close();
}

bool WebAudio::open() {
    // Opening again without this would overwrite the page's slot while the earlier node still
    // called fill.
    close();
    open_ = orbkart_web_audio_open(this, kAudioSampleRate, static_cast<int>(kBlockFrames)) != 0;
    if (!open_) Log::info("No sound: this browser has no Web Audio output");
    return open_;
}

void WebAudio::close() {
    if (open_) orbkart_web_audio_close();
    open_ = false;
}

float* WebAudio::fill(int frames) {
    // A request for 256 frames mixes 256 samples and zeroes the other 768; a negative one counts
    // as 0.
    const std::size_t count =
        std::min(block_.size(), static_cast<std::size_t>(std::max(frames, 0)));
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(count), block_.end(), 0.0f);
    mixer_.mix(block_.data(), count);
    return block_.data();
}

}  // namespace engine
