#pragma once
// Speaks Italian for as long as it lives: the catalogue the build compiled
// into translations/ beside the test executable, installed as the program
// installs it. Posted LanguageChange events reach the windows on the next
// turn of the event loop.
#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace velvaro {

class ItalianTexts {
public:
    ItalianTexts() {
        const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
        loaded_ = translator_.load(QStringLiteral("velvaro_it"), folder);
        EXPECT_TRUE(loaded_) << "no velvaro_it.qm in " << folder.toStdString();
        if (loaded_) QCoreApplication::installTranslator(&translator_);
    }
    ~ItalianTexts() {
        if (loaded_) QCoreApplication::removeTranslator(&translator_);
    }
    ItalianTexts(const ItalianTexts&) = delete;
    ItalianTexts& operator=(const ItalianTexts&) = delete;

private:
    QTranslator translator_;
    bool loaded_ = false;
};

}  // namespace velvaro
