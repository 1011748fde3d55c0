#pragma once
// The card-sound device: one short wave file through Qt Multimedia. Each
// play starts the sound from its beginning, cutting short the one before.
#include <QString>

#include "options/media_device.h"

class QSoundEffect;

namespace velvaro {

class WaveDevice : public MediaDevice {
    Q_OBJECT
public:
    using MediaDevice::MediaDevice;

    bool open(const QString& file_name) override;
    void play() override;
    void set_from(qint64) override {}  // every play starts at the beginning
    // The card sound is only ever played whole, so no position is kept.
    qint64 position() const override { return 0; }
    qint64 length() const override { return 0; }
    void close() override;
    bool is_open() const override { return effect_ != nullptr; }

private:
    QSoundEffect* effect_ = nullptr;
};

}  // namespace velvaro
