#pragma once
// Where the music synthesiser's sound goes. The music device opens an output
// when a piece starts and closes it when the music is switched off, so that a
// game without music holds no stream in the desktop's mixer and wakes no
// thread to render silence.
#include <fluidsynth/types.h>
#include <functional>
#include <memory>

namespace velvaro {

// An open output pulls sound from the synthesiser on a thread of its own
// until it is destroyed.
class SynthOutput {
public:
    virtual ~SynthOutput() = default;
};

// Opens an output for the synthesiser, or gives null when there is nowhere
// to send the sound (no sound server).
using SynthOutputOpener = std::function<std::unique_ptr<SynthOutput>(fluid_settings_t*, fluid_synth_t*)>;

// The desktop's sound server, through FluidSynth's PulseAudio driver.
std::unique_ptr<SynthOutput> open_sound_server(fluid_settings_t* settings, fluid_synth_t* synth);

// Nowhere: pieces open and keep their length, and nothing plays them.
inline std::unique_ptr<SynthOutput> open_no_output(fluid_settings_t*, fluid_synth_t*) { return nullptr; }

}  // namespace velvaro
