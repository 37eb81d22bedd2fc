#include "ui/image_file.h"

#include "ui/message_box.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace kurvo::ui {

std::optional<ImageFormat> imageFormatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix.isEmpty() || suffix == QLatin1String("png"))
        return ImageFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ImageFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return ImageFormat::Pdf;
    return std::nullopt;
}

QString imageSuffixRule()
{
    return QStringLiteral("A plot is saved as a PNG, SVG or PDF image: the name ends in .png, .svg or .pdf.");
}

QString withPngSuffix(const QString &fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".png") : fileName;
}

std::optional<QString> writePng(const QImage &image, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Without commit() the temporary file goes when `file` does.
    QImageWriter writer(&file, "png");
    if (!writer.write(image))
        return file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> writeVectorImage(ImageFormat format, QSize size, const std::function<void(QPainter &)> &paint,
                                        const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // The picture is written as the painter ends, before the generator or writer goes.
        QSvgGenerator svg;
        std::optional<QPdfWriter> pdf;
        QPainter painter;
        bool started = false;
        if (format == ImageFormat::Svg) {
            svg.setOutputDevice(&file);
            svg.setResolution(96);
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            svg.setTitle(kAppTitle);
            started = painter.begin(&svg);
        } else {
            pdf.emplace(&file);
            pdf->setCreator(kAppTitle);
            pdf->setResolution(72);
            pdf->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                           QPageLayout::Portrait, QMarginsF()));
            started = painter.begin(&*pdf);
        }
        if (!started)
            return file.error() != QFileDevice::NoError ? file.errorString()
                                                        : QStringLiteral("The image could not be started.");
        paint(painter);
        painter.end();
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace kurvo::ui
