#include "options/synth_output.h"

#include <fluidsynth.h>

namespace velvaro {
namespace {

// FluidSynth's default period is 64 frames: the driver thread and the sound
// server then wake about 700 times a second, which costs a fifth of a core
// for a piece that takes 1 % to render, and the server still runs dry
// (a gap, heard as a click) over a hundred times a second. The largest
// period FluidSynth takes, 8192 frames (186 ms at 44.1 kHz), wakes them a
// few times a second and never runs dry; 4096 costs a third more. The delay
// it adds before a piece starts goes unheard (stopping closes the output at
// once), and the MIDI player schedules its events by the sample, so a long
// period does not blur their timing.
constexpr int period_frames = 8192;
// The PulseAudio driver asks the server for one period of buffered sound;
// other drivers would keep this many periods.
constexpr int periods = 2;

class SoundServerOutput : public SynthOutput {
public:
    explicit SoundServerOutput(fluid_audio_driver_t* driver) : driver_(driver) {}
    ~SoundServerOutput() override { delete_fluid_audio_driver(driver_); }  // joins the driver's thread
    SoundServerOutput(const SoundServerOutput&) = delete;
    SoundServerOutput& operator=(const SoundServerOutput&) = delete;

private:
    fluid_audio_driver_t* driver_;
};

}  // namespace

std::unique_ptr<SynthOutput> open_sound_server(fluid_settings_t* settings, fluid_synth_t* synth) {
    if (!settings || !synth) return nullptr;
    // Through the desktop's sound server (PipeWire speaks its protocol too),
    // never straight to the sound card, which it could hold for itself.
    fluid_settings_setstr(settings, "audio.driver", "pulseaudio");
    fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "music");
    fluid_settings_setint(settings, "audio.period-size", period_frames);
    fluid_settings_setint(settings, "audio.periods", periods);
    fluid_audio_driver_t* driver = new_fluid_audio_driver(settings, synth);
    if (!driver) return nullptr;
    return std::make_unique<SoundServerOutput>(driver);
}

}  // namespace velvaro
