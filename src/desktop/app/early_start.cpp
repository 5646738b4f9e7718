#include "desktop/app/early_start.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace zelvora::desktop {

namespace {

// Qt reads JPEG pictures through a plugin, loaded when the first one is read.
// The system loads one library at a time: were it loaded while the sound
// thread loads SDL's library (some 5 ms), the splash's picture would wait for
// that. The start of a JPEG file makes Qt load the reader.
void loadJpegReader() {
    QByteArray start("\xFF\xD8\xFF\xE0", 4);
    QBuffer buffer(&start);
    buffer.open(QIODevice::ReadOnly);
    QImageReader(&buffer, "jpeg").canRead();
}

}  // namespace

std::future<AudioOpening> beginOpeningSound() {
    loadJpegReader();
    return openAudioDeviceInBackground();
}

}  // namespace zelvora::desktop
