// Writes Kurvo's window icon as PNG files for the desktop's hicolor icon theme:
//   kurvo_export_icons OUTPUT_FOLDER NAME SIZE...
// makes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png for each size. The pictures come from the
// program's own drawing (kurvo::ui::windowIconPixmap), so the installed icon is the one the window shows.
#include "ui/look.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

int usage()
{
    std::fputs("usage: kurvo_export_icons OUTPUT_FOLDER NAME SIZE...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return usage();
    // Drawing needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nor a session: Qt looks into the session's runtime folder as it starts and would warn
    // in the build's output that there is none; a private one for this run.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    QGuiApplication app(argc, argv);

    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 16 || size > 1024)
            return usage();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        const QImage image = kurvo::ui::windowIconPixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (!QDir().mkpath(dir) || image.size() != QSize(size, size) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "kurvo_export_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
