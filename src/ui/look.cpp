/*
 * Supplies the decimal separator, a font with fallbacks, and artwork for the user interface. The
 * decimal separator comes from the system locale. The font family is looked up once per process.
 * The window icon, banner and zoom pictures are painted with QPainter instead of being loaded from
 * files. The icon's three curves come from one lambda that samples a function of t and draws it as
 * a path.
 */
#include "ui/look.h"

#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kurvo::ui {

QString userDecimalSeparator()
{
    return QLocale::system().decimalPoint();
}

std::string userDecimalSeparatorUtf8()
{
    // toStdString() encodes the text as UTF-8.
    return userDecimalSeparator().toStdString();
}

namespace {

// The family to ask for: Tahoma when the desktop has it, else the Tahoma-compatible
// font of Debian's fonts-wine (installed but not registered with fontconfig).
QString tahomaFamily()
{
    // The static is set up once, so the font database is searched and font files are registered
    // only on the first call.
    static const QString family = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
            return QStringLiteral("Tahoma");
        QString loaded;
        // Both files are registered even after the first yields a family, so the bold face is
        // available too. The family of the first file found is used.
        for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
            if (!QFile::exists(QString::fromLatin1(file)))
                continue;
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (loaded.isEmpty() && !families.isEmpty())
                loaded = families.first();
        }
        // When neither the installed family nor the loadable files are present, a common sans
        // family is asked for instead.
        return loaded.isEmpty() ? QStringLiteral("DejaVu Sans") : loaded;
    }();
    return family;
}

} // namespace

QPixmap windowIconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    auto curve = [&](const QColor &color, auto f) {
        QPainterPath path;
        // Each curve has 65 points from t = 0 to 1, and y is flipped so that f = 0 is at the
        // bottom. At size 32 the red curve starts at (0, 28.8) because f(0) = 0.1.
        for (int i = 0; i <= 64; ++i) {
            const double t = i / 64.0;
            const QPointF point(t * s, s * (1 - f(t)));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        // The pen width scales with the size: 2 px at 32 and 3 px at 48.
        p.setPen(QPen(color, s / 16.0));
        p.drawPath(path);
    };
    curve(QColor(0xFF, 0x00, 0x00), [](double t) { return 0.1 + 0.8 * t * t; });
    curve(QColor(0x40, 0x60, 0xFF), [](double t) { return 0.9 - 0.8 * t; });
    // 6.2832 is close to two pi, so the magenta curve runs one full sine wave across the icon.
    curve(QColor(0xFF, 0x00, 0xFF), [](double t) { return 0.5 + 0.35 * std::sin(t * 6.2832); });
    return pixmap;
}

namespace {

QPixmap zoomPixmap(bool plus)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(QColor(0x80, 0x80, 0x00));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The handle is drawn first, so the filled lens disc covers its inner end.
    p.setPen(QPen(QColor(0x40, 0x20, 0x00), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25, 25), QPointF(35, 35));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0xE0, 0xF0, 0xFF));
    p.drawEllipse(QPointF(17, 17), 12, 12);
    p.setPen(QPen(QColor(0xFF, 0x00, 0x00), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(11, 17), QPointF(23, 17));
    // Both bars are centred on the lens centre (17, 17); the vertical one only turns the minus
    // into a plus.
    if (plus)
        p.drawLine(QPointF(17, 11), QPointF(17, 23));
    return pixmap;
}

} // namespace

QFont tahoma(double pointSize, bool bold)
{
    QFont font(tahomaFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QIcon windowIcon()
{
    QIcon icon;
    // Two sizes let QIcon pick the closer one when it needs another size.
    icon.addPixmap(windowIconPixmap(32));
    icon.addPixmap(windowIconPixmap(48));
    return icon;
}

QPixmap bannerPixmap()
{
    QPixmap pixmap(150, 40);
    pixmap.fill(QColor(0x00, 0x00, 0x80));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font = tahoma(18, true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(0xFF, 0x00, 0x00));
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Kurvo"));
    return pixmap;
}

QPixmap zoomInPixmap()
{
    return zoomPixmap(true);
}

QPixmap zoomOutPixmap()
{
    return zoomPixmap(false);
}

} // namespace kurvo::ui
