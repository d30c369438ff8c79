/*
 * Drives the progress dialog with a manual clock. Before any step it checks the dialog's title,
 * size and counter, with an unknown time left. After one step three seconds in, it checks the bar,
 * the counter with its percentage, the estimated time and a replaced text. Finally it checks that
 * neither close() nor Escape hides the dialog.
 */
#include "app/ProgressDialog.hpp"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QTest>

using namespace wzt;
using namespace wzt::app;
using namespace std::chrono_literals;

class ProgressDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void showsStepsAndTheTimeLeftAndCannotBeClosed() {
    QMainWindow owner;
    owner.resize(800, 600);
    owner.show();
    ManualClock clock;
    TProgressForm progress(&owner, 4, "Proszę czekać...", clock);
    progress.show();
    QCOMPARE(progress.windowTitle(), QString("Proszę czekać"));
    QCOMPARE(progress.size(), QSize(277, 88));
    QCOMPARE(progress.CounterText(), QString("0 / 4 (0%)"));
    QCOMPARE(progress.TimeText(), QString("Przewidywany czas do zakończenia: ??"));

    // One of four steps took 3 s, so three steps are left at 3 s each, and the expected estimate
    // is 3 × 3 = 9 s.
    clock.Advance(3s);
    progress.Step();
    QCOMPARE(progress.Position(), 1);
    QCOMPARE(progress.findChild<QProgressBar*>()->value(), 1);
    QCOMPARE(progress.CounterText(), QString("1 / 4 (25%)"));
    QCOMPARE(progress.TimeText(), QString("Przewidywany czas do zakończenia: 9 Sek."));
    progress.SetText("Przygotowanie stron wydruku...");
    QCOMPARE(progress.Text(), QString("Przygotowanie stron wydruku..."));

    QVERIFY(!progress.close());
    QTest::keyClick(&progress, Qt::Key_Escape);
    QVERIFY(progress.isVisible());
  }
};

QTEST_MAIN(ProgressDialogTest)
#include "ProgressDialogTest.moc"
