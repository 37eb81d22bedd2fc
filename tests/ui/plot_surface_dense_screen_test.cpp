// Runs with QT_SCALE_FACTOR=2: two device pixels to a logical pixel.
#include "ui/plot_surface.h"

#include <QTest>

using kurvo::ui::PlotSurface;

class DenseScreenTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheImageAtDeviceResolution()
    {
        PlotSurface surface;
        surface.resize(577, 577);
        surface.Scale(-10, 10, 10, -10);
        QCOMPARE(surface.deviceScale(), 2);
        QCOMPARE(surface.image().size(), QSize(1146, 1146));
        // Mapping stays in logical pixels.
        QCOMPARE(surface.pixelX(10), 573);

        surface.Cls();
        surface.PSet(0, 0, Qt::red);
        const int p = surface.pixelX(0);
        const QImage &image = surface.image();
        // One logical pixel: a 2 x 2 block, nothing around it.
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                QCOMPARE(image.pixelColor(2 * p + dx, 2 * p + dy), QColor(Qt::red));
        QCOMPARE(image.pixelColor(2 * p + 2, 2 * p), QColor(Qt::white));
        QCOMPARE(image.pixelColor(2 * p - 1, 2 * p), QColor(Qt::white));

        // A line is one logical pixel wide and sharp: two device pixels, no blending.
        surface.setForeColor(Qt::blue);
        surface.Line(-5, 5, -5, -5);
        const int x = surface.pixelX(-5);
        QCOMPARE(image.pixelColor(2 * x, 2 * p), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(2 * x + 1, 2 * p), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(2 * x + 2, 2 * p), QColor(Qt::white));
        QCOMPARE(image.pixelColor(2 * x - 1, 2 * p), QColor(Qt::white));
    }
};

QTEST_MAIN(DenseScreenTest)
#include "plot_surface_dense_screen_test.moc"
