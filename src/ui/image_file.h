#pragma once

#include <QString>

#include <optional>

class QImage;

namespace kurvo::ui {

// The file name with ".png" added when it has no suffix.
QString withPngSuffix(const QString &fileName);

// Writes the image as a PNG file. The file appears, or replaces the one there, only once it
// is complete: a failure leaves no part of it and any earlier file as it was. The reason when
// it could not be written.
std::optional<QString> writePng(const QImage &image, const QString &fileName);

} // namespace kurvo::ui
