#pragma once
// A media device as the game uses it: open a file by name, play from a
// position, read position and length, close, and completion reports. Every
// command on a closed device, or on a missing or unplayable file, does
// nothing and reports no error: the game plays on in silence.
#include <QObject>
#include <QString>

namespace velvaro {

class MediaDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaDevice() override = default;

    // Opens the file; the kind of device follows from its extension. Returns
    // false (and stays closed) when the file is missing or unplayable.
    virtual bool open(const QString& file_name) = 0;
    // Plays from the current position, or from the position given to
    // set_from since the last play; cuts short a sound still playing.
    virtual void play() = 0;
    virtual void set_from(qint64 ms) = 0;
    virtual qint64 position() const = 0;  // ms
    virtual qint64 length() const = 0;    // ms
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // With notify on, done() is emitted on the user-interface thread when a
    // command completes (for play: when the piece reaches its end). Ours holds
    // for the device from then on, not for one command.
    void set_notify(bool on) { notify_ = on; }
    bool notify() const { return notify_; }

signals:
    void done(int code);

private:
    bool notify_ = false;
};

// Stands in where no sound is wanted or no audio device exists.
class SilentDevice : public MediaDevice {
    Q_OBJECT
public:
    using MediaDevice::MediaDevice;
    bool open(const QString&) override { return false; }
    void play() override {}
    void set_from(qint64) override {}
    qint64 position() const override { return 0; }
    qint64 length() const override { return 0; }
    void close() override {}
    bool is_open() const override { return false; }
};

}  // namespace velvaro
