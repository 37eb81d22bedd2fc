// The keyboard, the pointer and accessibility: the focus after a drawing, access keys,
// the co-ordinates read-out and the controls' accessible names.
#include "window_fixture.h"

#include "settings/frm_options.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class Form1KeyboardTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // The controls frame is disabled while a drawing runs; afterwards the keyboard goes on
    // from the control it started on. A zoom past either end is a rejected scale, which puts
    // the focus on the plot, where it stays.
    void theKeyboardGoesOnAfterADrawing()
    {
        newForm();
        setRows({{0, "x"}});
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        auto space = [] {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key_Space);
        };

        auto *command1 = control<QPushButton>(QStringLiteral("Command1"));
        command1->setFocus();
        space();
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        QCOMPARE(QApplication::focusWidget(), command1);
        paste("5");
        space();
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(label(QStringLiteral("lblMxp(10)"))->text(), QStringLiteral("5"));

        auto *command2 = control<QToolButton>(QStringLiteral("Command2"));
        command2->setFocus();
        space();
        space();
        QCOMPARE(combo()->currentText(), QStringLiteral("3"));
        QCOMPARE(QApplication::focusWidget(), command2);

        paste("1");
        space();
        QCOMPARE(combo()->currentText(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), picture());

        // Applying a new accuracy disables the frame for a moment, too.
        auto *command4 = control<QPushButton>(QStringLiteral("Command4"));
        command4->setFocus();
        QTimer::singleShot(0, [] {
            auto *dialog = kurvo::settings::frmOptions::instance();
            QTRY_VERIFY(dialog && dialog->isVisible());
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        });
        space();
        // The window's own focused control, which has the focus when the window is active again.
        QCOMPARE(form_->focusWidget(), command4);
    }

    void accessKeysWork()
    {
        newForm();
        setRows({{0, "x"}});
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QTest::keyClick(form_.get(), Qt::Key_G, Qt::AltModifier);
        // An access key presses the button for a moment before it clicks.
        QTRY_COMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
    }

    void readOutFollowsThePointer()
    {
        newForm();
        QWidget *canvas = picture()->canvas();
        const QPoint place(picture()->pixelX(2.5), picture()->pixelY(-5));
        QTest::mouseMove(canvas, place);
        const QString expected =
            QStringLiteral("Co-ordinates: (%1, %2)")
                .arg(QString::number(picture()->userX(place.x()), 'f', 4).remove(QRegularExpression("\\.?0+$")),
                     QString::number(picture()->userY(place.y()), 'f', 4).remove(QRegularExpression("\\.?0+$")));
        // The status line, the window's background and the frame's own background reset it.
        const QList<QPair<QWidget *, QPoint>> resets = {{label(QStringLiteral("Label1")), QPoint(50, 5)},
                                                        {form_.get(), QPoint(588, 300)},
                                                        {frame(), QPoint(100, 250)}};
        for (const auto &[over, at] : resets) {
            QTest::mouseMove(canvas, place);
            QTRY_COMPARE(label(QStringLiteral("Label2"))->text(), expected);
            QTest::mouseMove(over, at);
            QTRY_COMPARE(label(QStringLiteral("Label2"))->text(),
                         QStringLiteral("Co-ordinates: ----------------------"));
        }
    }

    void everyControlHasAnAccessibleName()
    {
        newForm();
        const QMap<QString, QString> names = {
            {"Picture1", "Plot area"},          {"Text1(0)", "Expression 1"},
            {"Check1(0)", "Draw expression 1"}, {"Text1(7)", "Expression 8"},
            {"Check1(7)", "Draw expression 8"}, {"Command1", "DRAW GRAPH(S)"},
            {"Command4", "ACCURACY/ SPEED"},    {"Command2", "Zoom In"},
            {"Command3", "Zoom Out"},           {"Picture2", "About Kurvo"},
        };
        for (auto it = names.begin(); it != names.end(); ++it) {
            QAccessibleInterface *item = QAccessible::queryAccessibleInterface(control<QWidget>(it.key()));
            QVERIFY2(item, qPrintable(it.key()));
            QCOMPARE(item->text(QAccessible::Name), it.value());
        }
        // The scale box is named by its label and by its text field.
        QCOMPARE(QAccessible::queryAccessibleInterface(combo()->lineEdit())->text(QAccessible::Name),
                 QStringLiteral("Scale"));
        QCOMPARE(label(QStringLiteral("Label6"))->buddy(), combo());
    }
};

QTEST_MAIN(Form1KeyboardTest)
#include "form1_keyboard_test.moc"
