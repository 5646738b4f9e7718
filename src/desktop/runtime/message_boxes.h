// The program's own message boxes. None of them ends the program when it is
// closed, whatever other windows are up: before PLAY the splash is the only
// other window, and it does not count as one that the program ends with.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zelvora::desktop {

// The window the boxes open centred on while it is shown (the face); nullptr
// for none. The boxes keep to that window's screen.
void setBoxAnchor(QWidget* face);

// A small warning that the program runs on behind; it deletes itself when closed.
QMessageBox* showNonModalWarning(const QString& text, QWidget* parent = nullptr);

// A box the program waits on, with the given icon and an OK button.
void showModalBox(QMessageBox::Icon icon, const QString& text, QWidget* parent = nullptr);

}  // namespace zelvora::desktop
