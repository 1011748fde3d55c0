// The real music device, with no sound output: every piece the build made
// opens through FluidSynth and lasts over a minute; the tempo map is honoured.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "options/midi_device.h"
#include "options/midi_timing.h"
#include "options/options.h"
#include "options/recording_device.h"
#include "options/wave_device.h"

namespace velvaro {
namespace {

class Pieces : public ::testing::TestWithParam<const char*> {};

TEST_P(Pieces, OpensAndLastsAMinuteOrMore) {
    MidiDevice device(open_no_output);
    const QString file = QStringLiteral(VELVARO_PROGRAM_DIR "/music/%1.MID").arg(QLatin1String(GetParam()));
    ASSERT_TRUE(device.open(file)) << file.toStdString();
    EXPECT_GE(device.length(), 60'000);
    EXPECT_LE(device.length(), 180'000);
    device.set_from(0);
    device.play();
    EXPECT_EQ(device.position(), 0);  // with no sound output nothing moves the piece on
    device.close();
    EXPECT_FALSE(device.is_open());
    EXPECT_EQ(device.length(), 0);
}

INSTANTIATE_TEST_SUITE_P(Music, Pieces, ::testing::ValuesIn(music_captions.begin() + 1, music_captions.end()));

TEST(MidiDevice, MissingOrUnplayableFilesLeaveItClosedAndQuiet) {
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.MID"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("MThd this is not music");
    junk.close();
    MidiDevice device(open_no_output);
    for (const QString& file : {dir.filePath("none.MID"), junk.fileName()}) {
        EXPECT_FALSE(device.open(file));
        device.play();
        EXPECT_FALSE(device.is_open());
        EXPECT_EQ(device.position(), 0);
    }
}

// Stands for an output the device holds open, as the mixer would show a stream.
struct CountedOutput : SynthOutput {
    explicit CountedOutput(int& open) : open_(open) { ++open_; }
    ~CountedOutput() override { --open_; }
    int& open_;
};

// Music > None closes the sound output with the piece: nothing is left in
// the mixer and no thread renders silence. Music chosen again opens it
// again; a piece that repeats keeps the output it has.
TEST(MidiDevice, NoneClosesTheSoundOutputAndMusicOpensItAgain) {
    int open = 0;
    int opened = 0;
    {
        MidiDevice music_device([&](fluid_settings_t*, fluid_synth_t*) {
            ++opened;
            return std::make_unique<CountedOutput>(open);
        });
        RecordingDevice card_sound_device;
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::link(QStringLiteral(VELVARO_PROGRAM_DIR "/music"), dir.filePath("music")));
        Options options(dir.path(), &music_device, &card_sound_device);
        options.load();  // no settings file: no music
        ASSERT_TRUE(music_device.open(options.music_file(1)));
        EXPECT_EQ(open, 0) << "an opened piece that does not play needs no output";

        options.choose_music(2);
        EXPECT_EQ(open, 1);
        EXPECT_TRUE(music_device.audible());
        music_device.set_from(0);
        music_device.play();
        EXPECT_EQ(opened, 1) << "a repeat opened a second output";

        options.choose_music(0);
        EXPECT_EQ(open, 0);
        EXPECT_FALSE(music_device.audible());

        options.choose_music(3);
        EXPECT_EQ(open, 1);
        EXPECT_EQ(opened, 2);
    }
    EXPECT_EQ(open, 0) << "the output outlived the device";
}

TEST(WaveDevice, MissingCardSoundLeavesItClosed) {
    WaveDevice device;
    EXPECT_FALSE(device.open(QStringLiteral("/nonexistent/carta.wav")));
    device.play();
    EXPECT_FALSE(device.is_open());
}

// One quarter at 120 a minute, then one at 240 a minute, at 480 ticks a quarter.
TEST(MidiTiming, FollowsTempoChanges) {
    const unsigned char file[] = {
        'M',  'T',  'h', 'd', 0,    0,    0,    6,    0,    0,    0,    1,    0x01, 0xE0, 'M',
        'T',  'r',  'k', 0,   0,    0,    28,   0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 500000 us a quarter
        0x00, 0x90, 60,  100, 0x83, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,              // after 480 ticks: 250000 us
        0x00, 0x80, 60,  0,   0x83, 0x60, 0xFF, 0x2F, 0x00};
    const auto timing = MidiTiming::parse(file);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->total_ticks(), 960);
    EXPECT_EQ(timing->length_ms(), 750);
    EXPECT_EQ(timing->tick_at_ms(625), 720);
    EXPECT_FALSE(MidiTiming::parse(std::span(file, sizeof file - 3)));  // cut short
}

}  // namespace
}  // namespace velvaro
