#pragma once
// The music device: plays Standard MIDI Files through FluidSynth with the
// General MIDI soundfont Debian installs, out through the desktop's sound
// server. With no sound server the device still opens files and reports
// their length, and stays silent.
#include <QByteArray>
#include <QTimer>
#include <fluidsynth/types.h>
#include <optional>

#include "options/media_device.h"
#include "options/midi_timing.h"


namespace velvaro {

class MidiDevice : public MediaDevice {
    Q_OBJECT
public:
    enum class Output { Speakers, None };
    explicit MidiDevice(Output output = Output::Speakers, QObject* parent = nullptr);
    ~MidiDevice() override;

    bool open(const QString& file_name) override;
    void play() override;
    void set_from(qint64 ms) override;
    qint64 position() const override;
    qint64 length() const override;
    void close() override;
    bool is_open() const override { return timing_.has_value(); }

    // Whether sound really goes out: false with no sound server.
    bool audible() const { return driver_ != nullptr; }

private:
    void start_synth();
    void stop_player();
    void poll_player();

    Output output_;
    bool synth_started_ = false;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    fluid_player_t* player_ = nullptr;

    QByteArray data_;
    std::optional<MidiTiming> timing_;
    qint64 from_ms_ = 0;
    bool finished_ = false;
    // Watches for the end of the piece, only while one plays.
    QTimer poll_;
};

}  // namespace velvaro
