#pragma once

#include "common/write_target.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QImage;
class QPainter;

namespace kurvo::ui {

// The kinds of image a plot is saved as, chosen by the file name's suffix.
enum class ImageFormat { Png, Svg, Pdf };

// The format a file name's suffix asks for, in any case: .png, .svg or .pdf; no suffix is
// PNG. None for any other suffix.
std::optional<ImageFormat> imageFormatOf(const QString &fileName);

// Why a name with another suffix is refused.
QString imageSuffixRule();

// The file name with ".png" added when it has no suffix.
QString withPngSuffix(const QString &fileName);

// The image as the bytes of a PNG file, or the reason it could not be made.
std::variant<QByteArray, QString> pngBytes(const QImage &image);

// A picture of `size` pixels as the bytes of an SVG or PDF file, or the reason it could not
// be made: `paint` paints it, one unit a pixel, with its texts as text. An SVG is `size`
// pixels at 96 to the inch; a PDF has one page of `size` points.
std::variant<QByteArray, QString> vectorImageBytes(ImageFormat format, QSize size,
                                                   const std::function<void(QPainter &)> &paint);

// Writes an image file's bytes as the path asks (writeTargetOf): a regular file appears, or
// replaces the one there through any links, only once it is complete, so a failure leaves
// no part of it and any earlier file as it was; a device or named pipe takes the bytes as
// they are; anything else is refused. The reason when it could not be written.
std::optional<QString> writeImageFile(const QByteArray &bytes, const QString &fileName, PipeReader reader);

} // namespace kurvo::ui
