/*
 * Shows boxes under the program's title: a non-modal warning returned while still open, or a modal
 * box that blocks until closed.
 */
#include "desktop/app/message_boxes.h"

#include "core/app/device.h"

namespace zelvora::desktop {

QMessageBox* showNonModalWarning(const QString& text, QWidget* parent) {
    auto* box = new QMessageBox(QMessageBox::Warning, kApplicationTitle, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Closing it, even as the last window, does not quit the application.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

void showModalBox(QMessageBox::Icon icon, const QString& text, QWidget* parent) {
    QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.exec();
}

}  // namespace zelvora::desktop
