// The fields as their factories build them, without the main window: each guards what is typed,
// pasted or dropped into it and checks itself when left, reporting to whoever listens.
#include "app/QtFormHost.hpp"
#include "core/form/FormDescription.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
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

  QLineEdit* Field(const char* name) {
    auto* edit = qobject_cast<QLineEdit*>(host_->WidgetOf(name));
    if (!edit) qFatal("no field %s", name);
    return edit;
  }
  void Type(QLineEdit* field, const QString& text) {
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
    host_->Reports.Hint = [this](QWidget* field, const BalloonHint& hint) {
      hints_ << field->objectName() + ": " + QString::fromStdString(hint.title);
    };
    host_->Reports.CheckFailed = [this](QWidget* field, const QString& message) {
      failures_ << field->objectName() + ": " + message;
    };
    host_->Reports.Checking = [this] { return checking_; };
    host_->ShowPage(Page::PartA);
    notebook_->resize(900, 700);
    notebook_->show();
    notebook_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(notebook_.get()));
    hints_.clear();
    failures_.clear();
    checking_ = true;
  }
  void cleanup() {
    host_->Reports = {};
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
