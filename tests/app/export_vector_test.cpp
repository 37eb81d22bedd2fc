// `kurvo --export` to SVG and PDF beside the PNG of the same drawing, and the key of
// --legend: the SVG parses and renders with the rows' points where the PNG has them and the
// axis numbers as text, the PDF is one page of the plot's size, both stay small at the
// densest drawing; an unknown suffix writes nothing.
#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using kurvo::testing::ProgramRun;
using kurvo::testing::runKurvo;

namespace {

// The densest drawing: eight rows at scale 100, step 0.001.
const QStringList kDenseRows = {"Sin(x)",          "x * x / 100",      "Cos(x) * 50",     "x",
                                "Sqr(Abs(x)) * 5", "Exp(x / 30) * 10", "Sin(x / 7) * 80", "x ^ 3 / 10000"};
// The rows' points' colours.
const QList<QRgb> kRowColours = {qRgb(0, 0, 0),     qRgb(0, 0, 255),   qRgb(0, 192, 0),     qRgb(255, 0, 0),
                                 qRgb(192, 0, 192), qRgb(192, 192, 0), qRgb(128, 128, 255), qRgb(0, 255, 255)};

QImage rendered(const QString &svgFile, const QSize &size)
{
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The texts of the SVG's <text> elements.
QStringList svgTexts(const QString &svgFile)
{
    QFile file(svgFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText();
    return xml.hasError() ? QStringList{QStringLiteral("XML error: ") + xml.errorString()} : texts;
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ExportVectorTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }

    void vectorImagesShowWhatThePngShows()
    {
        for (const char *name : {"dense.png", "dense.svg", "dense.PDF"}) {
            const ProgramRun run = runKurvo(
                QStringList{"--export", path(name), "--scale", "100", "--accuracy", "3", "--"} << kDenseRows);
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.err.isEmpty(), run.err.constData());
        }
        const QImage png = QImage(path("dense.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(png.size(), QSize(577, 577));

        // The rows' colours at the same pixels: only text over a point may differ.
        const QImage svg = rendered(path("dense.svg"), png.size());
        QVERIFY(!svg.isNull());
        for (const QRgb colour : kRowColours) {
            int inPng = 0, inBoth = 0, inSvg = 0;
            for (int y = 0; y < png.height(); ++y)
                for (int x = 0; x < png.width(); ++x) {
                    const bool a = png.pixel(x, y) == colour, b = svg.pixel(x, y) == colour;
                    inPng += a;
                    inSvg += b;
                    inBoth += a && b;
                }
            QVERIFY2(inPng > 300, qPrintable(QString::number(colour, 16)));
            QVERIFY2(inBoth >= inPng * 0.95 && inSvg <= inPng * 1.01,
                     qPrintable(QStringLiteral("%1: %2 in the PNG, %3 in the SVG, %4 in both")
                                    .arg(QString::number(colour, 16))
                                    .arg(inPng)
                                    .arg(inSvg)
                                    .arg(inBoth)));
        }
        // The frame's lines too.
        QCOMPARE(svg.pixel(300, 288), png.pixel(300, 288));
        QCOMPARE(svg.pixel(288, 100), png.pixel(288, 100));

        // The 40 axis numbers as text.
        QStringList numbers = svgTexts(path("dense.svg"));
        QCOMPARE(numbers.size(), 40);
        for (int n = 10; n <= 100; n += 10)
            for (const QString &caption : {QString::number(n), QString::number(-n)})
                QVERIFY2(numbers.contains(caption), qPrintable(caption));

        // One page of the plot's size.
        const QByteArray pdf = contents(path("dense.PDF"));
        QVERIFY(pdf.startsWith("%PDF-"));
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        QCOMPARE(QString::fromLatin1(pdf).count(page), 1);
        static const QRegularExpression mediaBox(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
        const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
        QVERIFY(box.hasMatch());
        QCOMPARE(box.captured(1).toDouble(), 577.0);
        QCOMPARE(box.captured(2).toDouble(), 577.0);

        // Both titled with the program's name; the PDF's in UTF-16.
        QVERIFY(contents(path("dense.svg")).contains("<title>Kurvo</title>"));
        QVERIFY(pdf.contains(QByteArray("/Title (\xfe\xff\0K\0u\0r\0v\0o)", 21)));

        // Small enough to hand on.
        QVERIFY2(QFileInfo(path("dense.svg")).size() < 2'000'000,
                 qPrintable(QString::number(QFileInfo(path("dense.svg")).size())));
        QVERIFY2(pdf.size() < 1'000'000, qPrintable(QString::number(pdf.size())));
    }

    // The key below the plot: each drawn row's swatch and text, a failed row marked, the rows
    // after it left out, a long text elided.
    void legendAddsTheKeyOfTheDrawnRows()
    {
        const QString longText = QStringLiteral("x / 5 + ") + QString(QStringLiteral("Sin(x) / 100 + ")).repeated(12)
            + QStringLiteral("1");
        const QStringList rows = {"x * x", "", longText, "Sqr(x)", "2 * x"};
        ProgramRun run = runKurvo(QStringList{"--export", path("plain.png"), "--accuracy", "1", "--"} << rows);
        QCOMPARE(run.exitCode, 1);
        for (const char *name : {"key.png", "key.svg", "key.pdf"}) {
            run = runKurvo(QStringList{"--export", path(name), "--legend", "--accuracy", "1", "--"} << rows);
            QCOMPARE(run.exitCode, 1);
        }
        const QImage plain(path("plain.png"));
        const QImage key = QImage(path("key.png")).convertToFormat(QImage::Format_RGB32);
        // Three drawn rows with text: rows 1, 3 and 4 (the failing one).
        QCOMPARE(key.size(), QSize(577, 577 + 8 + 3 * 17 + 8));
        QCOMPARE(key.copy(0, 0, 577, 577), plain.convertToFormat(QImage::Format_RGB32));
        QMap<QRgb, int> swatches;
        for (int y = 577; y < key.height(); ++y)
            for (int x = 0; x < 60; ++x)
                ++swatches[key.pixel(x, y)];
        for (const int row : {0, 2, 3})
            QVERIFY2(swatches.value(kRowColours[row]) >= 100, qPrintable(QString::number(row)));
        for (const int row : {1, 4})
            QCOMPARE(swatches.value(kRowColours[row]), 0);

        const QStringList texts = svgTexts(path("key.svg"));
        QCOMPARE(texts.mid(40), QStringList({"1", "x * x", "3", texts.value(43), "4", "Sqr(x) (failed)"}));
        QVERIFY2(texts.value(43).startsWith("x / 5 + Sin(x)") && texts.value(43).contains(QChar(0x2026))
                     && texts.value(43).endsWith("/ 100 + 1"),
                 qPrintable(texts.value(43)));
        static const QRegularExpression mediaBox(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
        QCOMPARE(mediaBox.match(QString::fromLatin1(contents(path("key.pdf")))).captured(2).toDouble(),
                 double(key.height()));
    }

    // Only .png, .svg and .pdf, in any case; a name without a suffix is a PNG. Anything else
    // is refused before drawing, and nothing is written.
    void theSuffixChoosesTheFormat()
    {
        const ProgramRun bmp = runKurvo({"--export", path("plot.bmp"), "x"});
        QCOMPARE(bmp.exitCode, 2);
        QCOMPARE(bmp.err,
                 QByteArray("kurvo: --export writes .png, .svg or .pdf files, not '") + path("plot.bmp").toUtf8()
                     + "'\nTry 'kurvo --help' for more information.\n");
        QVERIFY(!QFile::exists(path("plot.bmp")));

        QCOMPARE(runKurvo({"--export", path("bare"), "--accuracy", "1", "x"}).exitCode, 0);
        QCOMPARE(QImage(path("bare")).size(), QSize(577, 577));
        QCOMPARE(runKurvo({"--export", path("upper.SvG"), "--accuracy", "1", "x"}).exitCode, 0);
        QVERIFY(QSvgRenderer(path("upper.SvG")).isValid());

        const QString nowhere = path("no such folder/a.svg");
        const ProgramRun unwritable = runKurvo({"--export", nowhere, "x"});
        QCOMPARE(unwritable.exitCode, 3);
        QCOMPARE(QString::fromUtf8(unwritable.err),
                 "kurvo: could not write " + nowhere + ": No such file or directory\n");
        QCOMPARE(runKurvo({"--legend", "x"}).exitCode, 2);
        QCOMPARE(runKurvo({"--export", path("v.png"), "--legend=yes", "x"}).exitCode, 2);
    }
};

QTEST_MAIN(ExportVectorTest)
#include "export_vector_test.moc"
