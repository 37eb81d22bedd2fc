/*
 * Builds the copy of the plot for the clipboard, a file or standard output. A raster copy is the
 * plot image with the key painted below it, and a vector copy repaints the plot's shapes and then
 * the key. writePlotCopy hands either result to the image file writer.
 */
#include "app/plot_copy.h"

#include "app/plot_area.h"
#include "ui/plot_legend.h"

#include <QPainter>

namespace ui = kurvo::ui;

namespace {

ui::PlotLegend legendOf(const PlotArea &area, bool legend)
{
    // The key gets the drawn rows only when asked; otherwise it gets an empty row list, at the
    // area's width.
    return ui::PlotLegend(legend ? area.drawnRows() : std::vector<ui::LegendRow>(), area.width());
}

} // namespace

QImage plotCopyImage(PlotArea &area, bool legend)
{
    const QImage plot = area.plotImage();
    const ui::PlotLegend key = legendOf(area, legend);
    // A key of no height needs no new image: the plot image is returned as it is.
    if (key.height() == 0)
        return plot;
    const qreal ratio = plot.devicePixelRatio();
    // The size is in device pixels: a 400×300 plot with a 40-high key at ratio 2 gives 800×680,
    // and the ratio set next lets the painter work in logical units.
    QImage copy(QSize(area.width(), area.height() + key.height()) * ratio, QImage::Format_RGB32);
    copy.setDevicePixelRatio(ratio);
    copy.fill(Qt::white);
    QPainter painter(&copy);
    painter.drawImage(0, 0, plot);
    // The key starts just below the plot's logical height.
    painter.translate(0, area.height());
    key.paint(painter);
    return copy;
}

std::variant<QByteArray, QString> plotCopyBytes(PlotArea &area, bool legend, ui::ImageFormat format)
{
    if (format == ui::ImageFormat::Png)
        return ui::pngBytes(plotCopyImage(area, legend));
    const ui::PlotLegend key = legendOf(area, legend);
    // Vector formats repaint the shapes rather than the raster, on a logical size that includes
    // the key's height.
    return ui::vectorImageBytes(format, QSize(area.width(), area.height() + key.height()), [&](QPainter &painter) {
        area.paintShapes(painter);
        painter.translate(0, area.height());
        key.paint(painter);
    });
}

std::optional<QString> writePlotCopy(PlotArea &area, bool legend, ui::ImageFormat format, const QString &fileName,
                                     kurvo::PipeReader reader)
{
    const std::variant<QByteArray, QString> bytes = plotCopyBytes(area, legend, format);
    // Bytes that could not be made return their reason before any file is opened.
    if (const QString *error = std::get_if<QString>(&bytes))
        return *error;
    return ui::writeImageFile(std::get<QByteArray>(bytes), fileName, reader);
}
