#pragma once
// The music device: plays Standard MIDI Files through FluidSynth with the
// General MIDI soundfont Debian installs, out through the desktop's sound
// server. The output is open only from the first play to the close, so
// that music switched off costs nothing. With no sound server the device
// still opens files and reports their length, and stays silent.
#include <QByteArray>
#include <QTimer>
#include <fluidsynth/types.h>
#include <memory>
#include <optional>

#include "options/media_device.h"
#include "options/midi_timing.h"
#include "options/synth_output.h"

namespace velvaro {

class MidiDevice : public MediaDevice {
    Q_OBJECT
public:
    explicit MidiDevice(SynthOutputOpener open_output = open_sound_server, QObject* parent = nullptr);
    ~MidiDevice() override;

    bool open(const QString& file_name) override;
    void play() override;
    void set_from(qint64 ms) override;
    qint64 position() const override;
    qint64 length() const override;
    void close() override;
    bool is_open() const override { return timing_.has_value(); }

    // Whether sound really goes out: false with no sound server, and from
    // a close to the next play.
    bool audible() const { return output_ != nullptr; }

private:
    void start_synth();
    void stop_player();
    void watch_for_end(qint64 remaining_ms);
    void check_end();

    SynthOutputOpener open_output_;
    bool synth_started_ = false;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    // Made after the synthesiser and gone before it: its thread renders from it.
    std::unique_ptr<SynthOutput> output_;

    QByteArray data_;
    std::optional<MidiTiming> timing_;
    qint64 from_ms_ = 0;
    bool finished_ = false;
    // Fires when the piece should end, only while one plays.
    QTimer end_timer_;
};

}  // namespace velvaro
