// A small window about the author: a banner and five lines. It has no
// behaviour of its own; its close box hides it and says so.
#pragma once

#include "desktop/shell/picture_window.h"

namespace zelvora::desktop {

struct AboutLine {
    const char* captionName;  // "La_Name1"
    const char* caption;
    const char* valueName;  // "La_Name2"
    const char* value;
    int top;
    int captionWidth;  // at least; 0: as wide as its text
    int valueLeft;
};

inline constexpr int kAboutValueRight = 261;
inline constexpr int kAboutCaptionLeft = 13;
inline constexpr int kAboutLineHeight = 14;

inline constexpr AboutLine kAboutLines[] = {
    {"La_Name1", "My real name:", "La_Name2", "Tessa Quillbrook", 104, 67, 152},
    {"La_Place1", "My birthplace:", "La_Place2", "Brackenholt, UK", 128, 81, 160},
    {"La_Date1", "My birth date:", "La_Date2", "9 April 1974", 152, 89, 160},
    {"La_Occupation1", "My current occupation:", "La_Occupation2", "Gadget repairer", 176, 120, 136},
    {"La_Hobby1", "My hobby:", "La_Hobby2", "Kite flying", 200, 0, 168},
};

// A dialog with a close box only; the banner spans the top.
inline const PictureWindowLayout kAboutLayout{
    "AboutForm", "About the author...", Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, QSize(275, 224),
    "Im_Foto",   QRect(9, 9, 252, 84)};

class AboutWindow : public PictureWindow {
    Q_OBJECT
public:
    // Shows "Im_Foto.jpg" from the folder of the shell pictures as its
    // banner; throws std::runtime_error naming the file when it cannot be loaded.
    explicit AboutWindow(const QString& shellPicturesFolder, QWidget* parent = nullptr);

    // Shows the window where it stands and brings it to the front.
    void showAndRaise();

signals:
    // The user closed the window with its close box; it is hidden already.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window as its close box does; other keys go nowhere,
    // and the face never sees them.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zelvora::desktop
