#include "options/midi_device.h"

#include <QFile>
#include <QFileInfo>
#include <fluidsynth.h>
#include <algorithm>
#include <chrono>

namespace velvaro {
namespace {

// A music file is a few kilobytes; a bigger one is not music of ours.
constexpr qint64 largest_midi_file = 16 * 1024 * 1024;
// The end timer fires when the piece should end by the clock; the player,
// paced by the sound output, can be a little behind, and is looked at again
// this often until it is through.
constexpr qint64 end_recheck_ms = 20;

const char* const soundfonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

void quiet(int, const char*, void*) {}

void silence_fluidsynth_log() {
    static const bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quiet, nullptr);
        return true;
    }();
    (void)done;
}

}  // namespace

MidiDevice::MidiDevice(SynthOutputOpener open_output, QObject* parent)
    : MediaDevice(parent), open_output_(std::move(open_output)) {
    // A coarse timer may fire 5 % late: seconds of silence before a repeat.
    end_timer_.setTimerType(Qt::PreciseTimer);
    end_timer_.setSingleShot(true);
    connect(&end_timer_, &QTimer::timeout, this, &MidiDevice::check_end);
}

MidiDevice::~MidiDevice() {
    output_.reset();  // its thread renders from the synthesiser
    stop_player();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

// The synthesiser is made once, at the first opening, so that a game with
// no music never loads the soundfont.
void MidiDevice::start_synth() {
    if (synth_started_) return;
    synth_started_ = true;
    silence_fluidsynth_log();
    settings_ = new_fluid_settings();
    if (!settings_) return;
    fluid_settings_setnum(settings_, "synth.gain", 0.6);
    fluid_settings_setint(settings_, "player.reset-synth", 1);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return;
    for (const char* font : soundfonts) {
        if (QFileInfo::exists(QString::fromLatin1(font)) && fluid_synth_sfload(synth_, font, 1) != FLUID_FAILED) break;
    }
}

bool MidiDevice::open(const QString& file_name) {
    close();
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largest_midi_file) return false;
    QByteArray data = file.readAll();
    auto timing = MidiTiming::parse(
        std::span(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<std::size_t>(data.size())));
    if (!timing) return false;
    start_synth();
    data_ = std::move(data);
    timing_ = timing;
    from_ms_ = 0;
    finished_ = false;
    return true;
}

void MidiDevice::play() {
    if (!timing_ || !synth_) return;
    stop_player();
    // Opened at the first play after a close; a repeat keeps the output
    // running, so the piece starts again without a gap.
    if (!output_) output_ = open_output_(settings_, synth_);
    player_ = new_fluid_player(synth_);
    if (!player_) return;
    if (fluid_player_add_mem(player_, data_.constData(), static_cast<std::size_t>(data_.size())) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK) {
        stop_player();
        return;
    }
    if (from_ms_ > 0) fluid_player_seek(player_, static_cast<int>(timing_->tick_at_ms(from_ms_)));
    finished_ = false;
    watch_for_end(timing_->length_ms() - from_ms_);
    from_ms_ = 0;
}

void MidiDevice::set_from(qint64 ms) {
    if (!timing_) return;
    from_ms_ = std::clamp<qint64>(ms, 0, timing_->length_ms());
}

qint64 MidiDevice::position() const {
    if (!timing_) return 0;
    if (finished_) return timing_->length_ms();
    if (!player_) return from_ms_;
    const int tick = fluid_player_get_current_tick(player_);
    return std::clamp<qint64>(timing_->ms_at_tick(tick), 0, timing_->length_ms());
}

qint64 MidiDevice::length() const { return timing_ ? timing_->length_ms() : 0; }

// Switching the music off closes the output too: nothing is left in the
// mixer, and no thread renders silence.
void MidiDevice::close() {
    output_.reset();
    stop_player();
    timing_.reset();
    data_.clear();
    from_ms_ = 0;
    finished_ = false;
}

void MidiDevice::stop_player() {
    end_timer_.stop();
    if (!player_) return;
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
    if (synth_) fluid_synth_all_sounds_off(synth_, -1);
}

// Without an output nothing drives the player, so nothing can end.
void MidiDevice::watch_for_end(qint64 remaining_ms) {
    if (!output_) return;
    end_timer_.start(std::chrono::milliseconds(std::max(remaining_ms, end_recheck_ms)));
}

// The piece ends when the player passes the file's last tick. FluidSynth
// reports itself done only seconds later, after letting the voices die
// away, which would leave a gap each time the music repeats.
void MidiDevice::check_end() {
    if (!player_ || !timing_) return;
    if (fluid_player_get_status(player_) != FLUID_PLAYER_DONE &&
        fluid_player_get_current_tick(player_) < timing_->total_ticks()) {
        watch_for_end(timing_->length_ms() - position());
        return;
    }
    finished_ = true;
    if (notify()) emit done(1);
}

}  // namespace velvaro
