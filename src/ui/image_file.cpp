/*
 * Turns plot pictures into file bytes and writes them to disk or a device. pngBytes and
 * vectorImageBytes render into an in-memory buffer and return either the bytes or an error text.
 * writeImageFile then sends those bytes along the route writeTargetOf picks for the path: it
 * refuses the path with a reason, writes straight to a device or pipe, or replaces the file
 * through QSaveFile. The file name's suffix decides the format.
 */
#include "ui/image_file.h"

#include "ui/message_box.h"

#include <QBuffer>
#include <QFile>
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
    // Case is ignored, so "plot.SVG" gives Svg. An empty suffix counts as PNG, matching
    // withPngSuffix.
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

std::variant<QByteArray, QString> pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer targets the in-memory buffer, so a failure is only reported through errorString()
    // and nothing reaches a file.
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return writer.errorString();
    return bytes;
}

std::variant<QByteArray, QString> vectorImageBytes(ImageFormat format, QSize size,
                                                   const std::function<void(QPainter &)> &paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The picture is written as the painter ends, before the generator or writer goes.
        QSvgGenerator svg;
        // Optional because QPdfWriter takes its device in the constructor and is only wanted for
        // PDF output.
        std::optional<QPdfWriter> pdf;
        QPainter painter;
        bool started = false;
        if (format == ImageFormat::Svg) {
            svg.setOutputDevice(&buffer);
            // At 96 per inch one painter unit is one pixel of the SVG's size and view box.
            svg.setResolution(96);
            svg.setSize(size);
            svg.setViewBox(QRect(QPoint(0, 0), size));
            svg.setTitle(kAppTitle);
            started = painter.begin(&svg);
        } else {
            pdf.emplace(&buffer);
            pdf->setCreator(kAppTitle);
            pdf->setTitle(kAppTitle);
            // At 72 per inch one painter unit is one point, so a size of 800 x 600 gives an 800 x
            // 600 point page with no margins.
            pdf->setResolution(72);
            pdf->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                           QPageLayout::Portrait, QMarginsF()));
            started = painter.begin(&*pdf);
        }
        // Returning here still destroys the painter and the devices as the scope ends.
        if (!started)
            return QStringLiteral("The image could not be started.");
        paint(painter);
        painter.end();
    }
    return bytes;
}

std::optional<QString> writeImageFile(const QByteArray &bytes, const QString &fileName, PipeReader reader)
{
    // The target is worked out from the path in local file-system encoding.
    const WriteTarget target = writeTargetOf(QFile::encodeName(fileName).toStdString());
    switch (target.way) {
    case WriteWay::Refused: return QString::fromLocal8Bit(target.reason.c_str());
    case WriteWay::Straight: {
        const std::optional<std::string> failure = writeStraight(target.path, reader, [&](std::FILE *out) {
            return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out)
                == static_cast<std::size_t>(bytes.size());
        });
        if (!failure)
            return std::nullopt;
        // An empty failure text gets a message of its own; any other text is passed on as local
        // 8-bit text.
        return failure->empty() ? QStringLiteral("The image could not be written in whole.")
                                : QString::fromLocal8Bit(failure->c_str());
    }
    case WriteWay::Replace: break;
    }
    // The file the links lead to, not left to QSaveFile, so that a link stays a link.
    QSaveFile file(QFile::decodeName(target.path.c_str()));
    // Without commit() the temporary file goes when `file` does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace kurvo::ui
