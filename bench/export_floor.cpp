// The export benchmark's yardstick: the least a Qt program does to draw what `kurvo --export`
// draws and write it as a PNG. A white image of 577 pixels square, red axes, blue ticks, the
// 40 axis numbers in Tahoma's bold, and each row sampled from the right edge to the left
// with the standard library's functions, one pixel a sample inside the plot, in the export's
// row colours; then the PNG as QImageWriter writes it. No widget, no evaluator, one thread.
//
// usage: export_floor FILE densest|one-row
//   densest: the eight rows of the drawing benchmark at scale 100, step 0.001;
//   one-row: x at scale 10, step 0.001.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Function = double (*)(double);

const Function kDensest[] = {
    [](double x) { return std::sin(x); },
    [](double x) { return x * x; },
    [](double x) { return 2 * x; },
    [](double x) { return std::sqrt(std::fabs(x)); },
    [](double x) { return std::exp(-x * x) * 10; },
    [](double x) { return 1 / x; },
    [](double x) { return std::cos(x) * x; },
    [](double x) { return std::pow(x, 3) / 100; },
};
const Function kOneRow[] = {[](double x) { return x; }};

const QRgb kRowColours[] = {qRgb(0, 0, 0),     qRgb(0, 0, 255),   qRgb(0, 128, 0),   qRgb(255, 0, 0),
                            qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(0, 128, 255), qRgb(0, 255, 255)};

constexpr int kSize = 577;

// The labels' font: Tahoma from Wine's fonts when the system has no Tahoma of its own.
QFont labelFont()
{
    QString family = QStringLiteral("Tahoma");
    const char *file = "/usr/share/wine/fonts/tahomabd.ttf";
    if (QFile::exists(QString::fromLatin1(file))) {
        const QStringList families = QFontDatabase::applicationFontFamilies(
            QFontDatabase::addApplicationFont(QString::fromLatin1(file)));
        if (!families.isEmpty())
            family = families.first();
    }
    QFont font(family);
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

void drawFrame(QImage &image, int scale)
{
    const double perUnit = kSize / (2.0 * scale);
    const int middle = kSize / 2;
    QPainter painter(&image);
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(middle, 0, middle, kSize - 1);
    painter.drawLine(0, middle, kSize - 1, middle);
    painter.setPen(QColor(0, 0, 255));
    const int tick = std::max(1, static_cast<int>(std::lround(perUnit * scale / 100)));
    for (int k = -10; k <= 10; ++k) {
        const int place = static_cast<int>(std::lround(middle + k * perUnit * scale / 10));
        painter.drawLine(place, middle - tick, place, middle + tick);
        painter.drawLine(middle - tick, place, middle + tick, place);
    }
    painter.setFont(labelFont());
    painter.setPen(QColor(0x80, 0, 0));
    for (int k = -10; k <= 10; ++k) {
        if (k == 0)
            continue;
        const QString caption = QString::number(k * scale / 10);
        const int place = static_cast<int>(std::lround(middle + k * perUnit * scale / 10));
        painter.drawText(QRect(place, middle + 4, 30, 17), Qt::AlignLeft | Qt::AlignTop, caption);
        painter.drawText(QRect(middle + 4, kSize - 1 - place, 30, 17), Qt::AlignLeft | Qt::AlignTop, caption);
    }
}

// Each row from x = scale down to -scale in steps of 0.001, x by repeated subtraction.
void drawRows(QImage &image, const Function *rows, std::size_t count, int scale)
{
    auto *pixels = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const double perUnit = kSize / (2.0 * scale);
    for (std::size_t r = 0; r < count; ++r) {
        double x = scale;
        for (long long step = 0; step <= 2000LL * scale; ++step, x -= 0.001) {
            const double y = rows[r](x);
            if (!(y >= -scale && y <= scale))
                continue;
            const auto px = static_cast<float>((x + scale) * perUnit + 0.5);
            const auto py = static_cast<float>((scale - y) * perUnit + 0.5);
            if (px >= 0 && px < kSize && py >= 0 && py < kSize)
                pixels[static_cast<qsizetype>(py) * stride + static_cast<qsizetype>(px)] = kRowColours[r];
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3 || (std::strcmp(argv[2], "densest") != 0 && std::strcmp(argv[2], "one-row") != 0)) {
        std::fprintf(stderr, "usage: export_floor FILE densest|one-row\n");
        return 2;
    }
    const bool densest = std::strcmp(argv[2], "densest") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const int scale = densest ? 100 : 10;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    drawFrame(image, scale);
    if (densest)
        drawRows(image, kDensest, std::size(kDensest), scale);
    else
        drawRows(image, kOneRow, std::size(kOneRow), scale);

    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "png");
    if (!writer.write(image)) {
        std::fprintf(stderr, "export_floor: %s\n", writer.errorString().toLocal8Bit().constData());
        return 3;
    }
    return 0;
}
