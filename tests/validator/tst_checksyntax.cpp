/*
 * Checks how a validator's messages are joined into one text and when the check command shows them
 * in a message box. The command runs against the fake libraries through a real parser. A modal box
 * would block the test, so a timer-driven helper finds it, notes its properties and dismisses it;
 * the test then compares those notes. The helper must exist before the command is called.
 */
#include "CheckSyntax.h"
#include "FakeLibraries.h"
#include "VerbParser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Answers every modal box that opens while it lives: notes what the box showed and
// presses its OK button (or rejects it, so a wrong box cannot hang the test).
class BoxAnswerer : public QObject
{
public:
    // Holds copies, because the box may be gone by the time the test looks at them.
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        qsizetype buttonCount = 0;
        QWidget* parent = nullptr;
    };

    BoxAnswerer()
    {
        // A modal box runs its own event loop, in which this timer keeps firing; that is how
        // answer() gets its turn while the command is still waiting for the box.
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, &BoxAnswerer::answer);
        FTimer.start();
    }

    QList<Seen> seen;

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Some other modal window is closed without a note, so a row that expects a box fails on
        // the count instead of hanging.
        if (!box) {
            modal->close();
            return;
        }
        // Noted before the click, since the click ends the box.
        seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                     box->buttons().size(), box->parentWidget()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer FTimer;
};

} // namespace

class TestCheckSyntax : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void command_data();
    void command();
};

void TestCheckSyntax::text_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("text");

    QTest::addRow("no messages") << QStringList{} << QString();
    QTest::addRow("one message, no separator") << QStringList{"x"} << "x";
    // The separator is LF and then CR, the reverse of the usual Windows line end, and stands only
    // between messages.
    QTest::addRow("LF then CR between messages") << QStringList{"a", "b", "c"} << "a\n\rb\n\rc";
    QTest::addRow("empty message keeps both separators")
        << QStringList{"a", "", "c"} << "a\n\r\n\rc";
}

void TestCheckSyntax::text()
{
    QFETCH(QStringList, messages);
    QFETCH(QString, text);
    QCOMPARE(CheckSyntaxText(messages), text);
}

void TestCheckSyntax::command_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<QString>("text");

    QStringList allSlots;
    for (int i = 0; i < 10; ++i)
        allSlots << QStringLiteral("m%1").arg(i);

    QTest::addRow("no messages: no box") << "no_messages" << false << QString();
    QTest::addRow("one message")
        << "one_message" << true << QString::fromUtf8("Regel 2: \xc3\xa9\xc3\xa9n fout");
    QTest::addRow("three messages") << "three_messages" << true << "a\n\rb\n\rc";
    QTest::addRow("null slot within the count") << "null_slot" << true << "a\n\r\n\rc";
    QTest::addRow("texts beyond the count not shown") << "beyond_count" << true << "first\n\rsecond";
    // The result decides about the box, not the number of messages: -3 comes without texts and
    // still opens one, while 0 opens none.
    QTest::addRow("negative result: empty box") << "negative" << true << QString();
    QTest::addRow("result above the slot count") << "twenty_five" << true << allSlots.join("\n\r");
    QTest::addRow("exception: no box") << "throws" << false << QString();
    QTest::addRow("no entry: no box") << "no_entry" << false << QString();
    QTest::addRow("not a library: no box") << "not_a_library" << false << QString();
    QTest::addRow("no library: no box") << "missing" << false << QString();
}

// Each command is run twice: nothing from one run may change the next.
void TestCheckSyntax::command()
{
    QFETCH(QString, library);
    QFETCH(bool, boxShown);
    QFETCH(QString, text);

    QWidget owner;
    TVerbParser parser(fakeLibrary(library.toLatin1().constData()));
    const QList<QByteArray> lines{"player:tell(\"hi\");", "", "return 1;"};

    for (int run = 0; run < 2; ++run) {
        // A new answerer for each run, so that seen starts empty and the count below covers this
        // run alone.
        BoxAnswerer answerer;
        CheckSyntax(&owner, parser, lines);

        if (!boxShown) {
            QVERIFY(answerer.seen.isEmpty());
            continue;
        }
        // Guards first() below as well, which needs a list that is not empty.
        QCOMPARE(answerer.seen.size(), 1);
        const BoxAnswerer::Seen& box = answerer.seen.first();
        QCOMPARE(box.title, QStringLiteral("Code bevat fouten"));
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.buttonCount, 1);
        QCOMPARE(box.parent, &owner);
    }
}

// Widgets and message boxes need a full QApplication, which this macro creates.
QTEST_MAIN(TestCheckSyntax)
#include "tst_checksyntax.moc"
