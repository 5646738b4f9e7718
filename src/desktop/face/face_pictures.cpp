#include "desktop/face/face_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "desktop/store/bounded_file.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace zelvora::desktop {

namespace {
QString describeKind(PictureKind kind) {
    switch (kind) {
    case PictureKind::Jpeg: return "a JPEG picture";
    case PictureKind::TwoColour: return "a two-colour (1 bit per pixel) bitmap";
    case PictureKind::FullColour: return "a full-colour (24 bits per pixel) bitmap";
    default: return "a picture";
    }
}

// A path as messages show it: in the platform's own form, in double quotes.
QString quotedPath(const QString& path) { return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'); }

// The largest picture file taken: the largest set's face is a few megabytes.
constexpr std::size_t kLargestPictureFile = 64u << 20;

// The JPEG decoder makes up the rest of a cut file (grey) and only says so on
// standard error. Its entropy-coded data never holds the end-of-image marker
// (0xFF bytes in it are stuffed), so a whole file has one after its last
// start-of-scan marker.
bool jpegIsComplete(const QString& path) {
    const store::BoundedFile file = store::readBoundedFile(path, kLargestPictureFile);
    return file.bytes.lastIndexOf("\xFF\xD9") > file.bytes.lastIndexOf("\xFF\xDA");
}

// What a picture file holds, as far as the face's rules for it go.
struct PictureFacts {
    QByteArray format;
    QSize size;
    int depth = 0;
    bool alpha = false;
};

// Opens a picture file for its reader: without blocking, and only when it
// is a regular file of a picture's size.
void openPicture(const QString& path, QFile& file) {
    const store::BoundedFile opened = store::openBoundedFile(path, kLargestPictureFile, file);
    if (opened.outcome != store::BoundedFile::Outcome::Read)
        throw PictureError(("Cannot load the picture " + quotedPath(path) + ": " + opened.reason).toStdString());
}

// The reader's own words, where they tell something: it has none for a
// file cut inside its header, and only "Unable to read image data" for one
// whose data it cannot decode.
[[noreturn]] void cannotLoad(const QString& path, const QImageReader& reader) {
    const bool vague = reader.error() == QImageReader::UnknownError ||
                       reader.error() == QImageReader::InvalidDataError || reader.errorString().isEmpty();
    const QString reason = vague ? QStringLiteral("the file is damaged or is no picture") : reader.errorString();
    throw PictureError(("Cannot load the picture " + quotedPath(path) + ": " + reason).toStdString());
}

// Throws the PictureError a picture with these facts calls for, if any.
void requireFit(const QString& path, const ControlInfo& control, int scale, const PictureFacts& facts) {
    const bool formatFits = control.picture == PictureKind::TwoColour    ? facts.depth == 1
                            : control.picture == PictureKind::FullColour ? facts.depth >= 24 && !facts.alpha
                                                                         : facts.format == "jpeg";
    if (facts.format == "jpeg" && !jpegIsComplete(path))
        throw PictureError(
            ("Cannot load the picture " + quotedPath(path) + ": the file is damaged or incomplete").toStdString());
    if (!formatFits)
        throw PictureError(
            ("Cannot use the picture " + quotedPath(path) + ": it must be " + describeKind(control.picture))
                .toStdString());
    if (facts.size != QSize(control.width * scale, control.height * scale))
        throw PictureError(QString("Cannot use the picture %1: it is %2 x %3 pixels, it must be %4 x %5")
                               .arg(quotedPath(path))
                               .arg(facts.size.width())
                               .arg(facts.size.height())
                               .arg(control.width * scale)
                               .arg(control.height * scale)
                               .toStdString());
}

QImage readPicture(const QString& path, const ControlInfo& control, int scale) {
    QFile file;
    openPicture(path, file);
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull()) cannotLoad(path, reader);
    // The reader takes "@2x" in a name for a pixel ratio; the face places its pictures itself.
    image.setDevicePixelRatio(1.0);
    requireFit(path, control, scale, {format, image.size(), image.depth(), image.hasAlphaChannel()});
    return image;
}

// The same rules from the file's header alone, without decoding it.
void checkPicture(const QString& path, const ControlInfo& control, int scale) {
    QFile file;
    openPicture(path, file);
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    const QImage::Format imageFormat = reader.imageFormat();
    if (format.isEmpty() || !size.isValid() || imageFormat == QImage::Format_Invalid) cannotLoad(path, reader);
    const QPixelFormat pixels = QImage::toPixelFormat(imageFormat);
    requireFit(path, control, scale,
               {format, size, pixels.bitsPerPixel(), pixels.alphaUsage() == QPixelFormat::UsesAlpha});
}
}  // namespace

namespace {
// Which drawing rules a picture is drawn by: its own control's, its copies'
// and, for the digits, the readout positions' (which are transparent).
struct DrawnBy {
    bool opaque = false;
    bool transparent = false;
};

std::array<DrawnBy, kControlCount> drawingRulesOfEachPicture() {
    std::array<DrawnBy, kControlCount> rules{};
    auto drawnBy = [&](ControlId owner, bool transparent) {
        DrawnBy& rule = rules[static_cast<size_t>(index(owner))];
        (transparent ? rule.transparent : rule.opaque) = true;
    };
    for (const ControlInfo& control : kControls) {
        if (control.ownsPicture()) drawnBy(control.id, control.transparent);
        if (control.picture == PictureKind::Copy) drawnBy(control.copyOf, control.transparent);
    }
    for (int digit = index(ControlId::Im_Num0); digit <= index(ControlId::Im_Num9); ++digit)
        drawnBy(static_cast<ControlId>(digit), true);
    return rules;
}
}  // namespace

FacePictures FacePictures::load(const QString& folder, int scale) {
    static const std::array<DrawnBy, kControlCount> rules = drawingRulesOfEachPicture();
    FacePictures pictures;
    pictures.scale_ = scale;
    for (const ControlInfo& control : kControls) {
        if (!control.ownsPicture()) continue;
        QImage image = readPicture(folder + "/" + facePictureFile(control.id, scale), control, scale);
        const DrawnBy& rule = rules[static_cast<size_t>(index(control.id))];
        Prepared& prepared = pictures.pictures_[static_cast<size_t>(index(control.id))];
        // Only the rules a picture is drawn by are prepared: the face itself is never transparent.
        if (rule.transparent) prepared.transparent = leaveOutColour(image, control.picture);
        // The opaque form takes the decoded picture over, which converts the
        // face's own picture in place instead of copying a megabyte at start.
        if (rule.opaque) prepared.opaque = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return pictures;
}

void FacePictures::check(const QString& folder, int scale) {
    for (const ControlInfo& control : kControls)
        if (control.ownsPicture()) checkPicture(folder + "/" + facePictureFile(control.id, scale), control, scale);
}

const QImage& FacePictures::drawn(ControlId owner, bool transparent) const {
    const Prepared& prepared = pictures_[static_cast<size_t>(index(owner))];
    return transparent ? prepared.transparent : prepared.opaque;
}

const FacePictures& FacePictureSets::forScale(int scale) {
    // The set read ahead is only touched once its reading has ended; get()
    // passes on its PictureError.
    if (readingAhead_.valid()) readingAhead_.get();
    return load(scale);
}

void FacePictureSets::check(int scale) {
    waitForReadingAhead();
    firstUsable(scale, [this](int s) {
        if (!sets_[index(s)]) FacePictures::check(folder_, s);
    });
}

void FacePictureSets::readAhead(int scale, std::function<void()> whenRead) {
    waitForReadingAhead();
    readingAhead_ = std::async(std::launch::async, [this, scale, whenRead = std::move(whenRead)] {
        // Told in any case; a PictureError goes on to whoever next asks for a set.
        try {
            load(scale);
        } catch (...) {
            if (whenRead) whenRead();
            throw;
        }
        if (whenRead) whenRead();
    });
}

const FacePictures& FacePictureSets::load(int scale) {
    const int usable = firstUsable(scale, [this](int s) {
        if (!sets_[index(s)]) sets_[index(s)] = FacePictures::load(folder_, s);
    });
    return *sets_[index(usable)];
}

int FacePictureSets::firstUsable(int scale, const std::function<void(int)>& attempt) {
    scale = std::clamp(scale, kSmallestPictureScale, kLargestPictureScale);
    for (int s = scale; s >= kSmallestPictureScale; --s) {
        if (unreadable_[index(s)]) continue;
        try {
            attempt(s);
            return s;
        } catch (const PictureError& error) {
            if (s == kSmallestPictureScale) throw;
            unreadable_[index(s)] = true;
            std::cerr << "zelvora: " << error.what() << "; the face is drawn from the " << s - 1 << "x pictures"
                      << std::endl;
        }
    }
    throw PictureError("no face pictures");  // not reached: the 1x set either passes or throws
}

}  // namespace zelvora::desktop
