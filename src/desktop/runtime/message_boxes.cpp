#include "desktop/runtime/message_boxes.h"

#include <QPointer>

#include "core/app/device.h"
#include "desktop/runtime/window_place.h"

namespace zelvora::desktop {

namespace {

QPointer<QWidget>& boxAnchor() {
    static QPointer<QWidget> anchor;
    return anchor;
}

// A box that opens centred on the face while the face is shown, where the
// player looks; elsewhere as any box opens.
class FaceBox final : public QMessageBox {
public:
    FaceBox(Icon icon, const QString& text, QWidget* parent)
        : QMessageBox(icon, kApplicationTitle, text, QMessageBox::Ok, parent) {
        setAttribute(Qt::WA_QuitOnClose, false);
    }

protected:
    void showEvent(QShowEvent* event) override {
        // The base class gives the box its final size first.
        QMessageBox::showEvent(event);
        if (const QWidget* face = boxAnchor(); face != nullptr && face->isVisible()) centreOnFace(*this, *face);
    }
};

}  // namespace

void setBoxAnchor(QWidget* face) { boxAnchor() = face; }

QMessageBox* showNonModalWarning(const QString& text, QWidget* parent) {
    auto* box = new FaceBox(QMessageBox::Warning, text, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

void showModalBox(QMessageBox::Icon icon, const QString& text, QWidget* parent) {
    FaceBox box(icon, text, parent);
    box.exec();
}

}  // namespace zelvora::desktop
