// The fields as their factories build them, without the main window: each guards what is typed,
// pasted or dropped into it and checks itself when left, reporting to whoever listens.
#include "app/QtFormHost.hpp"
#include "core/form/FormDescription.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

using namespace wzt;
using namespace wzt::app;

class FieldGuardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QStackedWidget> notebook_;
  std::unique_ptr<QtFormHost> host_;
  QStringList hints_;
  QStringList failures_;
  bool checking_ = true;
  bool hintShown_ = false;

  QLineEdit* Field(const char* name) {
    auto* edit = qobject_cast<QLineEdit*>(host_->WidgetOf(name));
    if (!edit) qFatal("no field %s", name);
    return edit;
  }
  void Type(QWidget* field, const QString& text) {
    field->setFocus();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  void Leave(QLineEdit* field) {
    Field(field == Field("A1_Ulica") ? "A1_Miejscowosc" : "A1_Ulica")->setFocus();
    QApplication::processEvents();
  }

 private slots:
  void init() {
    notebook_ = std::make_unique<QStackedWidget>();
    notebook_->addWidget(new QWidget);  // the welcome page
    host_ = std::make_unique<QtFormHost>(*notebook_);
    connect(&host_->Reports, &FieldReports::Hint, this, [this](QWidget* field, const BalloonHint& hint) {
      hints_ << field->objectName() + ": " + QString::fromStdString(hint.title) + ": " +
                    QString::fromStdString(hint.text);
    });
    connect(&host_->Reports, &FieldReports::CheckFailed, this, [this](QWidget* field, const QString& message) {
      failures_ << field->objectName() + ": " + message;
    });
    host_->Reports.Checking = [this] { return checking_; };
    host_->Reports.HintShownAt = [this](QWidget*) { return hintShown_; };
    host_->ShowPage(Page::PartA);
    notebook_->resize(900, 700);
    notebook_->show();
    notebook_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(notebook_.get()));
    hints_.clear();
    failures_.clear();
    checking_ = true;
    hintShown_ = false;
  }
  void cleanup() {
    notebook_.reset();
    host_.reset();
  }

  void everyEntryGetsAControlOfItsKind() {
    for (const ControlSpec& entry : FormControls()) {
      FormControl* control = host_->FindControl(entry.Name);
      QVERIFY2(control, entry.Name.c_str());
      QVERIFY2(control->Kind() == entry.Kind, entry.Name.c_str());
      for (const RadioButtonSpec& answer : entry.RadioButtons) QVERIFY2(host_->FindControl(answer.Name), answer.Name.c_str());
    }
  }

  void pastedAndDroppedTextGoesThroughTheFilter() {
    QLineEdit* nip = Field("A5_NIP");
    QApplication::clipboard()->setText("NIP: 123-456-32-18");
    nip->setFocus();
    nip->paste();
    QCOMPARE(nip->text(), QString(" 123-456-32-18"));  // the letters and the colon stay out
    nip->clear();
    QMimeData dropped;
    dropped.setText("12a34b");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(nip)->event(&drop);  // straight to the field: no drag is under way
    QCOMPARE(nip->text(), QString("1234"));
    nip->setText("1a2");  // what the program writes is not the user's input
    QCOMPARE(nip->text(), QString("1a2"));
  }

  void aRefusedKeyLeavesTheTextAndReportsItsHint() {
    QLineEdit* number = Field("A4_IdDorva");
    Type(number, "1x");
    QCOMPARE(number->text(), QString("1"));
    QCOMPARE(hints_.size(), 1);
    QVERIFY2(hints_.front().startsWith("A4_IdDorva: "), qPrintable(hints_.front()));
  }

  void leavingAFieldChecksItAndReportsAFailure() {
    QLineEdit* nip = Field("A5_NIP");
    Type(nip, "123-456-32-19");
    Leave(nip);
    QCOMPARE(nip->text(), QString("123-456-32-19"));  // the text stays as typed
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.front().startsWith("A5_NIP: To nie jest prawidłowy NIP!\n"), qPrintable(failures_.front()));

    QLineEdit* amount = Field("A4_Kwota");
    Type(amount, "1234,5");
    Leave(amount);
    QCOMPARE(amount->text(), QString("1 234,50 zł"));  // a valid amount is reformatted, not reported
    QCOMPARE(failures_.size(), 1);
  }

  void nothingIsCheckedWhileNoApplicationIsOpen() {
    checking_ = false;
    QLineEdit* amount = Field("A4_Kwota");
    Type(amount, "1234,5");
    Leave(amount);
    QCOMPARE(amount->text(), QString("1234,5"));
    QVERIFY(failures_.isEmpty());
  }

  // A memo runs the same filter as a single-line field for what is typed, pasted and dropped:
  // what the file cannot store never gets in.
  void memosFilterTypedPastedAndDroppedText() {
    auto* memo = qobject_cast<QPlainTextEdit*>(host_->WidgetOf("A1_PelnaNazwa"));
    QVERIFY(memo);
    Type(memo, QString::fromUtf8("Aβ"));
    QCOMPARE(memo->toPlainText(), QString("A"));
    QCOMPARE(hints_.size(), 1);
    QVERIFY2(hints_.front().startsWith("A1_PelnaNazwa: Wskazówka"), qPrintable(hints_.front()));
    QTest::keyClick(memo, Qt::Key_Return);  // a new line passes
    QApplication::clipboard()->setText(QString::fromUtf8("Łódź→Gdańsk"));
    memo->paste();
    QCOMPARE(memo->toPlainText(), QString::fromUtf8("A\nŁódźGdańsk"));
    QMimeData dropped;
    dropped.setText(QString::fromUtf8(" ∞ok"));
    memo->moveCursor(QTextCursor::End);
    const QPoint end = memo->cursorRect().center();
    QDragEnterEvent enter(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &drop);
    QCOMPARE(memo->toPlainText(), QString::fromUtf8("A\nŁódźGdańsk ok"));
  }

  // Enter in a money field writes the amount in the money format at once and is consumed.
  void enterWritesTheAmountAtOnce() {
    QLineEdit* amount = Field("A4_Kwota");
    Type(amount, "1234,5");
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(amount->text(), QString("1 234,50 zł"));
    QVERIFY(amount->hasFocus());
    amount->clear();
    QTest::keyClick(amount, Qt::Key_Enter);  // an empty field lets Enter pass
    QCOMPARE(amount->text(), QString());
    QVERIFY(failures_.isEmpty());
  }

  // A date typed off its pattern points at the pattern, once while the hint is shown.
  void aDateOffItsPatternShowsThePattern() {
    QLineEdit* date = Field("A5_DataRejestru");
    Type(date, "2009-1");
    QVERIFY(hints_.isEmpty());
    date->clear();
    Type(date, "20091");  // the fifth character must be "-"
    QCOMPARE(hints_, QStringList{"A5_DataRejestru: Wskazówka: prawidłowy format Daty to \"RRRR-MM-DD\""});
    hintShown_ = true;
    Type(date, "2");
    QCOMPARE(hints_.size(), 1);
  }

  void fieldsTheProgramFillsInAreNotGuarded() {
    QLineEdit* sum = Field("A9_TotalPrzyznana");
    QVERIFY(sum->isReadOnly());
    sum->setFocus();
    Leave(sum);
    QVERIFY(failures_.isEmpty());
    QVERIFY(hints_.isEmpty());
  }
};

QTEST_MAIN(FieldGuardTest)
#include "FieldGuardTest.moc"
