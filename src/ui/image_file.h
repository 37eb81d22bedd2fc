#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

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

// Each writer below makes the file appear, or replace the one there, only once it is
// complete: a failure leaves no part of it and any earlier file as it was. The reason when
// it could not be written.

// Writes the image as a PNG file.
std::optional<QString> writePng(const QImage &image, const QString &fileName);

// Writes a picture of `size` pixels as an SVG or PDF file: `paint` paints it, one unit a
// pixel, with its texts as text. An SVG is `size` pixels at 96 to the inch; a PDF has one
// page of `size` points.
std::optional<QString> writeVectorImage(ImageFormat format, QSize size, const std::function<void(QPainter &)> &paint,
                                        const QString &fileName);

} // namespace kurvo::ui
