#pragma once

#include "ui/image_file.h"

#include <QImage>
#include <QString>

#include <optional>
#include <variant>

class PlotArea;

// The plot as Copy Plot, Save Plot As... and the command line's export give it: the plot
// image, with the key of the last drawing's rows below it when asked (the window's plot
// itself never shows the key).
QImage plotCopyImage(PlotArea &area, bool legend);

// The copy as the bytes of a file of the format: a PNG of plotCopyImage, or an SVG or PDF
// of the same picture with its lines, points and texts as shapes. The reason when it could
// not be made.
std::variant<QByteArray, QString> plotCopyBytes(PlotArea &area, bool legend, kurvo::ui::ImageFormat format);

// Writes the copy as a file of the format, as writeImageFile does. The reason when it could
// not be written.
std::optional<QString> writePlotCopy(PlotArea &area, bool legend, kurvo::ui::ImageFormat format,
                                     const QString &fileName,
                                     kurvo::PipeReader reader = kurvo::PipeReader::MustBeThere);
