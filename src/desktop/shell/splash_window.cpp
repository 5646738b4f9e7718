/*
 * The splash window: the shared picture dialog with a title, version and release labels, two links
 * and a PLAY button. Return, Enter and Space click PLAY, and Escape asks to close. A close is
 * refused unless the application is quitting. When the window is visible, the refusal emits
 * closedBeforePlay instead, and the owner decides what follows. An event filter on the application
 * sees the Quit request before the closes it causes, so quitting_ is already set when closeEvent
 * runs.
 */
#include "desktop/shell/splash_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "desktop/shell/link_label.h"
#include "desktop/shell/shell_style.h"

namespace zelvora::desktop {

namespace {
// A title bar with no buttons: PLAY is the one way out.
const PictureWindowLayout kSplashLayout{
    "SplashForm",    "About Zelvora...", Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
    QSize(257, 300), "Im_Piccina",       QRect(13, 75, 232, 142)};
}  // namespace

SplashWindow::SplashWindow(const QString& shellPicturesFolder, QWidget* parent)
    : PictureWindow(shellPicturesFolder, kSplashLayout, parent) {
    // Created in stacking order: later controls lie on top.
    addLabel(*this, "La_Title", QStringLiteral("Zelvora (Tolvik) Simulator"), QRect(17, 16, 222, 15),
             {.pixelSize = 12, .bold = true}, kShellWhite, Qt::AlignHCenter | Qt::AlignTop);
    addLabel(*this, "La_Version", QStringLiteral("Version 1.00"), QRect(81, 32, 96, 15),
             {.pixelSize = 12, .bold = true}, kShellWhite, Qt::AlignHCenter | Qt::AlignTop);
    QLabel* released = addLabel(*this, "La_Released", QStringLiteral("Released by Quenmoth on July 30th, 2000"),
                                QRect(8, 52, 241, 14), {.pixelSize = 11}, kShellWhite, Qt::AlignHCenter | Qt::AlignTop);
    // Filling this label's box makes it opaque black over whatever lies beneath it.
    paintBackground(*released, kShellBlack);
    addLink("La_Email", kEmailLink, QRect(18, 244, 222, 15), Link::Email);
    addLink("La_Http", kHttpLink, QRect(30, 222, 198, 15), Link::Http);

    auto* play = new QPushButton(QStringLiteral("- PLAY -"), this);
    play->setObjectName(QStringLiteral("Puls_Play"));
    play->setGeometry(96, 268, 65, 25);
    play->setFont(shellFont({.pixelSize = 11, .bold = true}));
    play->setCursor(Qt::PointingHandCursor);
    // With no focus, the button never takes the keys; they reach this window's keyPressEvent,
    // which clicks it.
    play->setFocusPolicy(Qt::NoFocus);
    play->setAutoDefault(false);
    connect(play, &QPushButton::clicked, this, &SplashWindow::playClicked);
    play_ = play;

    placeCentred();
    // Quitting closes every shown window first, and one that refuses keeps
    // the program running; the quit request arrives before those closes.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // Auto-repeat is ignored, so a held key clicks PLAY only once.
        if (!event->isAutoRepeat()) play_->click();
        event->accept();
        return;
    }
    // Escape works only without modifiers. close() goes through closeEvent, which refuses unless
    // the application is quitting.
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

LinkLabel* SplashWindow::addLink(const char* name, const char* target, const QRect& box, Link link) {
    auto* label = new LinkLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // The label shows the very text that its click hands to the shell.
    label->setText(QString::fromUtf8(target));
    label->setFont(shellFont({.pixelSize = 12, .underline = true}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kShellAqua);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(box);
    // Each label captures its own link, so the signal says which one was clicked.
    connect(label, &LinkLabel::clicked, this, [this, link] { emit linkClicked(link); });
    return label;
}

void SplashWindow::placeCentred() {
    // Before the window is shown, screen() may be null, so the primary screen is used instead;
    // with no screen, the position is left as it is. On a 1920x1080 screen at the origin, the
    // window goes to (831, 390).
    const QScreen* target = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (target == nullptr) return;
    const QRect area = target->geometry();
    const QSize size = kSplashLayout.clientSize;
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the Quit event go on to its normal handling.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) quitting_ = true;
    return false;
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    if (quitting_) {
        event->accept();
        return;
    }
    // The program decides when it ends; the window stays as it is until then.
    event->ignore();
    // Only a visible window emits closedBeforePlay, so a close while it is hidden emits nothing.
    if (isVisible()) emit closedBeforePlay();
}

}  // namespace zelvora::desktop
