// A raised frame drawn over whatever lies beneath it: a highlight rectangle
// with a shadow rectangle one pixel down and right, as a bevel of shape
// "frame" and style "raised" draws it.
#pragma once

#include <QColor>
#include <QWidget>

namespace zelvora::desktop {

class RaisedFrame : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kHighlight{255, 255, 255};
    static inline const QColor kShadow{128, 128, 128};

    explicit RaisedFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zelvora::desktop
