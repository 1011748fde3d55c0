#include "options/wave_device.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace velvaro {

bool WaveDevice::open(const QString& file_name) {
    close();
    if (!QFileInfo(file_name).isFile()) return false;
    // Made only when needed: it looks for the sound output as it is made.
    effect_ = new QSoundEffect(this);
    effect_->setSource(QUrl::fromLocalFile(file_name));
    effect_->setVolume(0.8f);
    return true;
}

void WaveDevice::play() {
    if (!effect_) return;
    effect_->stop();
    effect_->play();
}

void WaveDevice::close() {
    delete effect_;
    effect_ = nullptr;
}

}  // namespace velvaro
