/*
 * Checks PIN entry at two levels: a PinRequest driven directly by digits and editing keys, and
 * PinDialog's two questions, awaited while a PinScript plays the user. In the direct tests the
 * test itself calls submit() once four digits are in. The dialog tests wait at most five seconds,
 * then compare the answer with the expected one and the recorded titles with the prompts that
 * should have opened.
 */
#include "ui/controls/pin_dialog.h"

#include "state/app_state.h"
#include "support/pin_script.h"
#include "support/wait_for.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets the optional travel through the test table as a QVariant. It has to stand at global scope,
// ahead of its use in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestPinDialog : public QObject
{
    Q_OBJECT

private slots:
    void fourDigitsSubmitOnceFifthIgnored()
    {
        // The empty last argument means there is no check function, so any four digits are
        // accepted and pin() hands them out afterwards.
        PinRequest request(u"New PIN"_qs, u"Choose a 4-digit PIN."_qs, {});
        QSignalSpy due(&request, &PinRequest::submitDue);
        QSignalSpy finished(&request, &PinRequest::finished);
        for (int digit : {1, 2, 3, 4, 5})
            request.enterDigit(digit);
        // The 5 is dropped: it neither pushes out the 1 nor raises submitDue again.
        QCOMPARE(request.length(), 4);
        QCOMPARE(due.count(), 1);
        request.submit();
        request.submit();
        QCOMPARE(finished.count(), 1);
        QVERIFY(request.accepted());
        QCOMPARE(request.pin(), QStringLiteral("1234"));
    }

    void wrongPinClearsAndNextDigitHidesTheMessage()
    {
        int checks = 0;
        // The check accepts only 8746 and counts its calls, so the test can tell that one submit()
        // asks exactly once.
        PinRequest request(u"Enter PIN"_qs, QString(), [&](const QString &pin) { ++checks; return pin == u"8746"; });
        for (int digit : {1, 1, 1, 1})
            request.enterDigit(digit);
        request.submit();
        QCOMPARE(checks, 1);
        QVERIFY(request.isOpen());
        QCOMPARE(request.length(), 0);
        QCOMPARE(request.error(), QStringLiteral("Wrong PIN. Try again."));
        // This key both hides the message and counts as the first digit of the new try: 8, then 7,
        // 4, 6 gives 8746.
        request.enterDigit(8);
        QCOMPARE(request.error(), QString());
        for (int digit : {7, 4, 6})
            request.enterDigit(digit);
        request.submit();
        QVERIFY(!request.isOpen());
        QVERIFY(request.accepted());
        QCOMPARE(request.pin(), QString()); // a checked PIN is not handed out
    }

    void editingKeys()
    {
        PinRequest request(u"Enter PIN"_qs, QString(), {});
        QSignalSpy length(&request, &PinRequest::lengthChanged);
        // Keys that change nothing must not emit lengthChanged.
        request.backspace(); // nothing to delete
        request.clear();
        QCOMPARE(length.count(), 0);
        request.enterDigit(3);
        request.enterDigit(9);
        request.backspace();
        QCOMPARE(request.length(), 1);
        request.submit(); // fewer than four digits: not submitted
        QVERIFY(request.isOpen());
        request.clear();
        QCOMPARE(request.length(), 0);
        request.cancel();
        QVERIFY(!request.isOpen());
        QVERIFY(!request.accepted());
    }

    void askPin_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("verifyOnly");
        QTest::addColumn<bool>("result");
        // The state after the call, kept apart from the answer: verifyOnly returns true for the
        // right PIN yet leaves the adult lock closed.
        QTest::addColumn<bool>("unlocked");
        // The test sets no PIN, so 8746 is what a fresh AppState in an empty folder accepts.
        QTest::newRow("right PIN unlocks") << QStringList{"8746"} << false << true << true;
        QTest::newRow("verify only answers") << QStringList{"8746"} << true << true << false;
        QTest::newRow("wrong PIN then cancel") << QStringList{"1234"} << false << false << false;
        QTest::newRow("cancelled") << QStringList{"cancel"} << false << false << false;
    }
    void askPin()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, verifyOnly);
        QFETCH(bool, result);
        QFETCH(bool, unlocked);
        QTemporaryDir dir;
        AppState state(dir.path());
        waitFor(state.tryAutoLogin(), 5000);
        // Made before askPin() so that it is in place when the prompt opens.
        PinScript script(entries);
        const bool ok = waitFor(PinDialog::instance().askPin(state, u"\"Adult\" is locked by parental control."_qs,
                                                             u"Enter PIN"_qs, verifyOnly),
                                5000);
        QCOMPARE(ok, result);
        QCOMPARE(state.parental().adultUnlocked(), unlocked);
        QCOMPARE(script.titles, QStringList{"Enter PIN"});
    }

    void askNewPin_data()
    {
        QTest::addColumn<QStringList>("entries");
        // Three outcomes share this type: the PIN when both entries agree, an empty string when
        // they differ, and no value when either prompt is cancelled.
        QTest::addColumn<std::optional<QString>>("result");
        QTest::addColumn<int>("asked");
        QTest::newRow("same twice") << QStringList{"1357", "1357"} << std::optional<QString>(u"1357"_qs) << 2;
        QTest::newRow("mismatch") << QStringList{"1357", "1358"} << std::optional<QString>(QString()) << 2;
        QTest::newRow("first cancelled") << QStringList{"cancel"} << std::optional<QString>() << 1;
        QTest::newRow("second cancelled") << QStringList{"1357", "cancel"} << std::optional<QString>() << 2;
    }
    void askNewPin()
    {
        QFETCH(QStringList, entries);
        QFETCH(std::optional<QString>, result);
        QFETCH(int, asked);
        PinScript script(entries);
        QObject context;
        const std::optional<QString> pin = waitFor(PinDialog::instance().askNewPin(&context), 5000);
        QCOMPARE(pin, result);
        // asked cuts the expected list: 1 leaves only "New PIN", as a cancelled first prompt must
        // not lead to a second; 2 keeps both in order. The outer parentheses stop the macro from
        // splitting at the comma.
        QCOMPARE(script.titles, (QStringList{"New PIN", "Confirm PIN"}.mid(0, asked)));
    }
};

QTEST_MAIN(TestPinDialog)
#include "test_pin_dialog.moc"
