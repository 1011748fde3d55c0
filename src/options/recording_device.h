#pragma once
// A media device that plays nothing and records the commands it receives,
// for tests of the code that drives the music and the card sound.
#include <QFileInfo>
#include <QStringList>

#include "options/media_device.h"

namespace velvaro {

class RecordingDevice : public MediaDevice {
public:
    using MediaDevice::MediaDevice;

    // "open <file>", "play", "from <ms>", "close", in the order received.
    QStringList commands;
    // Files that do not exist fail to open, as on a real device.
    bool needs_existing_file = false;
    qint64 piece_length = 60000;
    qint64 at = 0;

    bool open(const QString& file_name) override {
        commands << QStringLiteral("open ") + file_name;
        open_ = !needs_existing_file || QFileInfo(file_name).isFile();
        at = 0;
        return open_;
    }
    void play() override { commands << QStringLiteral("play"); }
    void set_from(qint64 ms) override {
        commands << QStringLiteral("from %1").arg(ms);
        if (open_) at = ms;
    }
    qint64 position() const override { return open_ ? at : 0; }
    qint64 length() const override { return open_ ? piece_length : 0; }
    void close() override {
        commands << QStringLiteral("close");
        open_ = false;
    }
    bool is_open() const override { return open_; }

    // The piece reaches the given point and, with notify on, reports it.
    void report_at(qint64 ms) {
        at = ms;
        if (notify()) emit done(1);
    }

private:
    bool open_ = false;
};

}  // namespace velvaro
