// The scale box and the zoom buttons: what the box accepts, typed, pasted, picked or
// stepped, and zooming up to the ends of the range.
#include "window_fixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// QTest runs init before and cleanup after every test function, and again for each data row, so
// each case starts from the fixture's freshly set-up window and leaves nothing behind for the
// next.
class Form1ScaleTest : public QObject, protected kurvo::testing::WindowFixture {
    Q_OBJECT

private slots:
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // The whole table of texts is the scale check's rule; here a rounding and a rejection
    // reach the box, the hint and the focus.
    void acceptsOnlyWholeScalesFromOneToHundred_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("rejected");
        // A decimal is cut to its whole part and accepted, so the box shows "2" and the hint stays
        // up; a letter is refused, the box falls back to the start-up "10", the hint stays hidden
        // and focus leaves for the picture.
        QTest::newRow("2.5") << "2.5"
                             << "2" << false;
        QTest::newRow("letter") << "x"
                                << "10" << true;
    }
    void acceptsOnlyWholeScalesFromOneToHundred()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(bool, rejected);
        newForm();
        // The paste goes to the focused widget, and focus changes come through the event loop, so
        // the test waits for the box to really hold focus before pasting.
        combo()->setFocus();
        QTRY_VERIFY(combo()->hasFocus());
        paste(pasted);
        QCOMPARE(combo()->currentText(), shown);
        // The accepted text is kept twice in the plot state, as text in LastScale and as a number
        // in OldScale; for "2.5" both read 2.
        QCOMPARE(form_->plotState().LastScale, shown);
        QCOMPARE(form_->plotState().OldScale, shown.toShort());
        QCOMPARE(label(QStringLiteral("Label3"))->isVisible(), !rejected);
        // Only a refused text sends focus to the picture, and that move can land after the paste
        // returns, hence the waiting check.
        if (rejected)
            QTRY_VERIFY(picture()->hasFocus());
        QVERIFY(fatalReports_.isEmpty());
    }

    // Each key is checked against the rule as it is typed: "1" and "15" pass and show the hint,
    // while the 0 that would make 150, above 100, is refused at once and moves focus to the
    // picture.
    void typingIsCheckedAtEveryKey()
    {
        newForm();
        combo()->setFocus();
        combo()->lineEdit()->selectAll();
        QTest::keyClick(combo()->lineEdit(), Qt::Key_1);
        QCOMPARE(combo()->currentText(), QStringLiteral("1"));
        QVERIFY(label(QStringLiteral("Label3"))->isVisible());
        QTest::keyClick(combo()->lineEdit(), Qt::Key_5);
        QCOMPARE(combo()->currentText(), QStringLiteral("15"));
        QTest::keyClick(combo()->lineEdit(), Qt::Key_0);
        QCOMPARE(combo()->currentText(), QStringLiteral("15"));
        QTRY_VERIFY(picture()->hasFocus());
        // A decimal mark cannot be typed after a digit.
        combo()->setFocus();
        // Moving the cursor to the end without selecting makes the '.' an append to "15" rather
        // than a replacement of it.
        combo()->lineEdit()->end(false);
        QTest::keyClicks(combo()->lineEdit(), QStringLiteral("."));
        QCOMPARE(combo()->currentText(), QStringLiteral("15"));
    }

    // Index 9 holds "10", the start-up value, so picking it changes nothing and shows no hint;
    // once "20" (index 19) has been picked, going back to "10" is a change and the hint stays
    // visible.
    void pickingTheShownValueShowsNoHint()
    {
        newForm();
        combo()->setCurrentIndex(9);
        // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice,
        // so the test emits it to reach the form's handler.
        emit combo()->activated(9);
        QCOMPARE(combo()->currentText(), QStringLiteral("10"));
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        combo()->setCurrentIndex(19);
        emit combo()->activated(19);
        QVERIFY(label(QStringLiteral("Label3"))->isVisible());
        combo()->setCurrentIndex(9);
        emit combo()->activated(9);
        QVERIFY(label(QStringLiteral("Label3"))->isVisible());
    }

    // The list's current entry is the accepted text, so the arrow keys step from it.
    void arrowKeysStepFromTheAcceptedScale_data()
    {
        QTest::addColumn<QString>("typed"); // typed over the whole text; '\n' is Enter
        QTest::addColumn<QString>("zoom");  // a zoom button pressed before the key, or empty
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        // Down moves to the next entry of the 1 to 100 list and Up to the previous one, so from
        // the start-up "10" they give 11 and 9.
        QTest::newRow("start-up, Down") << ""
                                        << "" << int(Qt::Key_Down) << "11";
        QTest::newRow("start-up, Up") << ""
                                      << "" << int(Qt::Key_Up) << "9";
        QTest::newRow("typed and Enter") << "40\n"
                                         << "" << int(Qt::Key_Down) << "41";
        // "100" is the last entry, so Down leaves it as it is and no text change is counted.
        QTest::newRow("past the last entry") << "100"
                                             << "" << int(Qt::Key_Down) << "100";
        // Typing 1, 5, 0 leaves "15" since the 0 is refused, so Down steps from 15 to 16.
        QTest::newRow("after a rejection") << "150"
                                           << "" << int(Qt::Key_Down) << "16";
        // Zoom In takes 10 to 9, and Down then steps from that new entry to 10.
        QTest::newRow("after a zoom") << ""
                                      << "Command2" << int(Qt::Key_Down) << "10";
    }
    void arrowKeysStepFromTheAcceptedScale()
    {
        QFETCH(QString, typed);
        QFETCH(QString, zoom);
        QFETCH(int, key);
        QFETCH(QString, shown);
        newForm();
        QLineEdit *edit = combo()->lineEdit();
        if (!typed.isEmpty()) {
            combo()->setFocus();
            edit->selectAll();
            for (const QChar c : typed) {
                if (c == u'\n')
                    QTest::keyClick(edit, Qt::Key_Return);
                else
                    QTest::keyClicks(edit, QString(c));
            }
        }
        if (!zoom.isEmpty())
            QTest::mouseClick(control<QToolButton>(zoom), Qt::LeftButton);
        // Whatever came before, the list's current entry must already match the text, or the arrow
        // key would step from a stale entry.
        QCOMPARE(combo()->currentIndex(), combo()->findText(combo()->currentText()));

        // Made after the setup so it counts only the text changes caused by the arrow key.
        const QSignalSpy changes(combo(), &QComboBox::editTextChanged);
        QTest::keyClick(combo(), Qt::Key(key));
        QCOMPARE(combo()->currentText(), shown);
        QCOMPARE(form_->plotState().LastScale, shown);
        QCOMPARE(combo()->currentIndex(), combo()->findText(shown));
        // One change of the text and no second one from following it in the list.
        QCOMPARE(changes.count(), shown == QLatin1String("100") ? 0 : 1);
        QVERIFY(fatalReports_.isEmpty());
    }

    void zoomRedrawsAndStopsAtTheEnds_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("end");
        QTest::newRow("in at 10") << "10"
                                  << "Command2"
                                  << "9";
        QTest::newRow("out at 10") << "10"
                                   << "Command3"
                                   << "11";
        QTest::newRow("in at 1") << "1"
                                 << "Command2"
                                 << "1";
        QTest::newRow("out at 100") << "100"
                                    << "Command3"
                                    << "100";
    }
    void zoomRedrawsAndStopsAtTheEnds()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, end);
        newForm();
        // The start scale is pasted through the same path as in the paste test, so the zoom starts
        // from an accepted value.
        paste(start);
        QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
        QCOMPARE(combo()->currentText(), end);
        // The tenth positive x-axis label carries the scale, so after the zoom it shows the new
        // end value.
        QCOMPARE(label(QStringLiteral("lblMxp(10)"))->text(), end);
        QVERIFY(label(QStringLiteral("Label3"))->isHidden());
        QCOMPARE(label(QStringLiteral("Label1"))->text(), QStringLiteral("Graph(s) Complete, READY..."));
        // At 1 and 100 the button cannot go further; only then does the test expect focus to end
        // on the picture.
        if (start == end)
            QTRY_VERIFY(picture()->hasFocus());
    }
};

QTEST_MAIN(Form1ScaleTest)
#include "form1_scale_test.moc"
