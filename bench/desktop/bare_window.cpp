// The yardstick of the desktop benchmarks: a bare Qt Widgets window of our
// own, with none of the program's work. It shows one picture, and with
// --blink repaints a small rectangle on a plain 500 ms Qt timer, recording
// in the trace (ZELVORA_TRACE) how far each tick came from its 500 ms grid,
// as the program does for its own.
//
//   zelvora-bench-bare PICTURE [--blink]

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "desktop/runtime/trace.h"

namespace {

constexpr int kPeriodMs = 500;

class BareWindow : public QLabel {
public:
    BareWindow(const QPixmap& picture, bool blink) {
        setWindowTitle(QStringLiteral("Bare window"));
        setPixmap(picture);
        setFixedSize(picture.size());
        if (!blink) return;
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        clock_.start();
        timer_.start(kPeriodMs);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(kSpot, lit_ ? Qt::black : Qt::white);
    }

private:
    static constexpr QRect kSpot{10, 10, 8, 8};

    void tick() {
        // Qt keeps a periodic timer on the grid of its start.
        const std::int64_t elapsed = clock_.nsecsElapsed();
        const std::int64_t due = (elapsed + kPeriodNanos / 2) / kPeriodNanos * kPeriodNanos;
        zelvora::desktop::trace::record("tick", due / 1'000'000, elapsed - due);
        lit_ = !lit_;
        repaint(kSpot);
    }

    static constexpr std::int64_t kPeriodNanos = std::int64_t{kPeriodMs} * 1'000'000;
    QElapsedTimer clock_;
    QTimer timer_;
    bool lit_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    zelvora::desktop::trace::openFromEnvironment();
    zelvora::desktop::trace::record("main");
    QApplication app(argc, argv);
    zelvora::desktop::trace::record("application");
    if (argc < 2) {
        std::fprintf(stderr, "usage: zelvora-bench-bare PICTURE [--blink]\n");
        return 2;
    }
    const QPixmap picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "zelvora-bench-bare: cannot read %s\n", argv[1]);
        return 1;
    }
    BareWindow window(picture, argc > 2 && std::strcmp(argv[2], "--blink") == 0);
    window.show();
    return QApplication::exec();
}
