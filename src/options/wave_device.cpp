#include "options/wave_device.h"

#include <QFileInfo>
#include <QSoundEffect>

namespace velvaro {

namespace {
constexpr float card_sound_volume = 0.8f;
}

WaveDevice::~WaveDevice() { close(); }

bool WaveDevice::open(const QString& file_name) {
    close();
    if (!QFileInfo(file_name).isFile()) return false;
    source_ = QUrl::fromLocalFile(file_name);
    // Made only when needed: it looks for the sound output as it is made.
    loaded_ = new QSoundEffect(this);
    loaded_->setSource(source_);
    return true;
}

// Qt 6.4's sound effect, played again on its own output, now and then keeps
// that output's stream open, silent and running, after the sound (and
// sometimes does not play at all). A fresh effect for each play, thrown away
// when its sound ends, leaves nothing running between sounds; its output
// closes with it.
void WaveDevice::play() {
    if (!loaded_) return;
    delete playing_;  // cut short
    playing_ = new QSoundEffect(this);
    QSoundEffect* sound = playing_;
    connect(sound, &QSoundEffect::playingChanged, this, [this, sound] {
        if (!sound->isPlaying()) sound_ended(sound);
    });
    sound->setVolume(card_sound_volume);
    sound->setSource(source_);
    sound->play();
}

// Reported from inside the effect's own output, so it goes a moment later.
void WaveDevice::sound_ended(QSoundEffect* sound) {
    if (playing_ != sound) return;
    playing_ = nullptr;
    sound->deleteLater();
}

void WaveDevice::close() {
    delete playing_;
    playing_ = nullptr;
    delete loaded_;
    loaded_ = nullptr;
    source_.clear();
}

}  // namespace velvaro
