#pragma once
// The card-sound device: one short wave file through Qt Multimedia. Each
// play starts the sound from its beginning, cutting short the one before.
// Between sounds it holds no stream in the desktop's mixer.
#include <QString>
#include <QUrl>

#include "options/media_device.h"

class QSoundEffect;

namespace velvaro {

class WaveDevice : public MediaDevice {
    Q_OBJECT
public:
    using MediaDevice::MediaDevice;
    ~WaveDevice() override;

    bool open(const QString& file_name) override;
    void play() override;
    void set_from(qint64) override {}  // every play starts at the beginning
    // The card sound is only ever played whole, so no position is kept.
    qint64 position() const override { return 0; }
    qint64 length() const override { return 0; }
    void close() override;
    bool is_open() const override { return loaded_ != nullptr; }

private:
    void sound_ended(QSoundEffect* sound);

    QUrl source_;
    // Never plays: it keeps the decoded sound in Qt's cache, so that each
    // play's own effect finds it ready at once.
    QSoundEffect* loaded_ = nullptr;
    // The sound that plays now, made for this one play and gone once it ends.
    QSoundEffect* playing_ = nullptr;
};

}  // namespace velvaro
