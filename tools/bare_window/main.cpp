// The reference for measuring the game: a bare maximised Qt main window with
// a menu bar and a painted 800 x 600 surface scaled to it, nothing else.
// With VELVARO_REPORT_SHOWN set it prints the wall clock at its first
// paint, as the game does.
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class Painted : public QWidget {
public:
    Painted() : image_(800, 600, QImage::Format_RGB32) {
        image_.fill(QColor(0, 112, 0));
        QPainter p(&image_);
        p.setPen(Qt::white);
        p.drawText(QPointF(370, 300), QStringLiteral("Bare window"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!reported_ && !qEnvironmentVariableIsEmpty("VELVARO_REPORT_SHOWN")) {
            reported_ = true;
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fflush(stdout);
        }
        QPainter p(this);
        p.fillRect(rect(), Qt::blue);
        const double s = std::min(width() / 800.0, height() / 600.0);
        const QRectF target((width() - 800 * s) / 2, (height() - 600 * s) / 2, 800 * s, 600 * s);
        p.drawImage(target, image_);
    }

private:
    QImage image_;
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&File"));
    menu->addAction(QStringLiteral("&Quit"), &app, &QCoreApplication::quit);
    window.setCentralWidget(new Painted);
    window.showMaximized();
    return app.exec();
}
