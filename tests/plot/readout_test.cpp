#include "plot/readout.h"

#include <QLocale>
#include <QTest>

class ReadoutTest : public QObject {
    Q_OBJECT

private slots:
    void showsCoordinatesWithFourDecimalsAtMost_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("fractions") << 2.5f << -0.125f << "(2#5, -0#125)";
        QTest::newRow("whole numbers") << 3.0f << -10.0f << "(3, -10)";
        QTest::newRow("tie to even down") << 0.03125f << 0.09375f << "(0#0312, 0#0938)";
        QTest::newRow("rounds to zero") << -0.00004f << 0.0f << "(0, 0)";
        QTest::newRow("outside the plot") << 123.45678f << -1000.0f << "(123#4568, -1000)";
    }
    void showsCoordinatesWithFourDecimalsAtMost()
    {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QString, text);
        const QString separator = QLocale::system().decimalPoint();
        QCOMPARE(kurvo::plot::readoutText(x, y), QStringLiteral("Co-ordinates: ") + text.replace('#', separator));
    }

    void resetTextHasTwentyTwoDashes()
    {
        QCOMPARE(kurvo::plot::readoutResetText(), QStringLiteral("Co-ordinates: ") + QString(22, '-'));
    }
};

QTEST_MAIN(ReadoutTest)
#include "readout_test.moc"
