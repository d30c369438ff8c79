#pragma once
#include "app/Printer.hpp"
#include "app/UserDialogs.hpp"

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace wzt::app {

// Answers the window's questions and dialogs from a script and remembers what it was shown.
class ScriptedDialogs : public UserDialogs {
 public:
  std::deque<Answer> answers;
  std::deque<QString> fileNames;  // an empty name cancels the dialog
  QStringList shown;
  QStringList asked;

  Answer AskYesNoCancel(QWidget*, const QString& question) override {
    asked << question;
    Answer answer = answers.empty() ? Answer::Cancel : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  bool AskYesNo(QWidget* parent, const QString& question) override {
    return AskYesNoCancel(parent, question) == Answer::Yes;
  }
  bool AskYesCancel(QWidget* parent, const QString& question) override {
    return AskYesNoCancel(parent, question) == Answer::Yes;
  }
  QStringList warned;  // the questions asked as warnings, also in `asked`
  bool WarnYesCancel(QWidget* parent, const QString& question) override {
    warned << question;
    return AskYesNoCancel(parent, question) == Answer::Yes;
  }
  std::optional<QString> OpenFileName(QWidget*) override { return NextFileName(); }
  std::optional<QString> SaveFileName(QWidget*) override { return NextFileName(); }
  QStringList proposedWorkbooks;  // the names the workbook dialog offered
  std::optional<QString> SaveWorkbookName(QWidget*, const QString& proposed) override {
    proposedWorkbooks << proposed;
    return NextFileName();
  }
  void Show(QWidget*, MessageKind, const QString& text) override { shown << text; }
  std::deque<RecoveryChoice> recoveryChoices;  // none left: kept for later
  QStringList recoveryQuestions;
  RecoveryChoice AskAboutRecoveryCopy(QWidget*, const QString& question) override {
    recoveryQuestions << question;
    RecoveryChoice choice = recoveryChoices.empty() ? RecoveryChoice::KeepForLater : recoveryChoices.front();
    if (!recoveryChoices.empty()) recoveryChoices.pop_front();
    return choice;
  }
  // The print dialog: what it offered each time; with printTo set it is accepted, the print going
  // to that PDF file with the range chosen here, otherwise it is cancelled.
  std::vector<PrintRangeChoice> printDialogs;
  QString printTo;
  PrintRangeChoice::Range chosenRange = PrintRangeChoice::Range::AllPages;
  int chosenFrom = 0;
  int chosenTo = 0;
  bool ChoosePrint(QWidget*, TAdvPrinter& printer, PrintRangeChoice& choice) override {
    printDialogs.push_back(choice);
    if (printTo.isEmpty()) return false;
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    printer.Printer().setOutputFileName(printTo);
    choice.range = chosenRange;
    choice.fromPage = chosenFrom;
    choice.toPage = chosenTo;
    return true;
  }
  std::optional<QDate> picked;
  QDate preset;
  std::optional<QDate> PickDate(QWidget*, QDate presetDate) override {
    preset = presetDate;
    return picked;
  }

 private:
  std::optional<QString> NextFileName() {
    if (fileNames.empty()) return std::nullopt;
    QString name = fileNames.front();
    fileNames.pop_front();
    if (name.isEmpty()) return std::nullopt;
    return name;
  }
};


}  // namespace wzt::app
