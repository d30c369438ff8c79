// Printing from the window as a person does it: the questions before a final print in each state
// of the verification, the print dialog's range, the PDF it writes, and the preview page with its
// page navigation, zoom steps and closing.
#include "app/FileCommands.hpp"
#include "app/MainWindow.hpp"
#include "app/PdfText.hpp"
#include "app/PrintCommand.hpp"
#include "app/PrintPreviewPage.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScriptedDialogs.hpp"
#include "app/WindowTest.hpp"
#include "print/PageTexts.hpp"
#include "app/VerificationPage.hpp"
#include "core/document/Document.hpp"
#include "core/document/FileLock.hpp"
#include "core/view/PreviewZoom.hpp"
#include "cli/Commands.hpp"
#include "core/validation/Dates.hpp"
#include "support/DistinctApplication.hpp"
#include "support/FilledApplication.hpp"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

namespace {

// The question asked before a final print of an application that has never been verified; tests
// compare the asked list against it exactly, so a change to the program's wording must be made
// here as well.
const QString kNotVerified =
    "Plik Wniosku nie został jeszcze zweryfikowany!\n\nAby możliwy był wydruk Wniosku, musi on najpierw przejść "
    "bezbłędnie procedurę Weryfikacji.\n\nCzy chcesz teraz przejść do Weryfikacji?";
// Shown as a message, not asked, for a final or a test print while the verification is running.
const QString kBeingVerified = "Plik Wniosku jest właśnie weryfikowany!\nProszę poczekać z wydrukiem do końca Weryfikacji!";
// The question asked before a final print once a verification has run and found errors; it differs
// from the unverified question by its wording and its closing exclamation mark.
const QString kVerifiedWithErrors =
    "Plik Wniosku nie został jeszcze poprawnie zweryfikowany!\n\nAby możliwy był wydruk Wniosku, musi on najpierw "
    "przejść bezbłędnie procedurę Weryfikacji!\n\nCzy chcesz teraz przejść do Weryfikacji?";
// Asked before a final print of a verified application that has been modified since it was last
// saved; answering No still lets the print go on.
const QString kUnsaved =
    "Plik Wniosku nie został jeszcze zapisany od czasu ostatniej modyfikacji!\n\nZapisana, elekronicza wersja "
    "Wniosku musi mieć takią samą sumę kontrolną jak wydruk. Dlatego zalecane jest zapisanie pliku Wniosku przed "
    "wydrukiem.\n\nCzy chcesz teraz zapisać plik Wniosku?";

// Each page's text without white space and without the day it was printed.
QStringList PdfPageTexts(const QString& path) {
  // Runs pdftotext with its output sent to standard output; if the program cannot start or does
  // not finish within 20 seconds, the list is empty, and callers take that as poppler missing and
  // skip.
  QProcess process;
  process.start("pdftotext", {"-enc", "UTF-8", path, "-"});
  if (!process.waitForFinished(20000)) return {};
  QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split('\f');
  // pdftotext ends each page with a form feed, so splitting leaves an empty last piece, which is
  // dropped to make the list one entry per page.
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.pop_back();
  // The print date is removed before all white space is stripped, so the date is matched as
  // FormatDate writes it; otherwise a window print and a tool print made on different days, or
  // laid out with different spacing, would not compare equal.
  const QString today = QString::fromStdString(FormatDate(Today()));
  for (QString& page : pages) page = page.remove(today).remove(QRegularExpression("\\s"));
  return pages;
}

// With -meta, pdfinfo prints the document's XMP metadata; tests search it for the PDF/A marker and
// for field entries; empty when pdfinfo cannot run.
QString PdfInfo(const QString& path) {
  QProcess process;
  process.start("pdfinfo", {"-meta", path});
  if (!process.waitForFinished(20000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from the "Pages:" line of pdfinfo; returns -1 when pdfinfo cannot run or
// prints no such line. Example: "Pages:          2" gives the text after the six characters of the
// label, its first line trimmed, which is 2.
int PdfPages(const QString& path) {
  QProcess process;
  process.start("pdfinfo", {path});
  if (!process.waitForFinished(20000)) return -1;
  const QString info = QString::fromUtf8(process.readAllStandardOutput());
  const qsizetype at = info.indexOf("Pages:");
  return at < 0 ? -1 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

}  // namespace

// Uses the window, scripted dialogs and temporary folder that WindowTest provides; each test
// starts from the fresh window that init builds.
class PrintingTest : public WindowTest {
  Q_OBJECT

  PrintPreviewPage& Preview() { return Window().Preview(); }
  // Fails the test if the command is disabled, so a test triggers only what the window offers a
  // person at that moment.
  void Trigger(QAction* WindowActions::*action) {
    QAction* command = Window().Actions().*action;
    QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
    command->trigger();
  }
  // Sends each character to the named field itself rather than to whichever widget has focus, so
  // typing does not depend on focus changes happening in time.
  void Type(const char* field, const QString& text) {
    QWidget* widget = Window().Host().WidgetOf(field);
    widget->setFocus();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // Asks the preview whether it is visible only after a stacked widget exists under the central
  // widget; otherwise it answers false.
  bool PreviewShown() { return Window().centralWidget()->findChild<QStackedWidget*>() ? Preview().isVisible() : false; }

 private slots:
  // Each test begins with a new, empty application and one refresh pass, so the enabled state of
  // every command matches that document.
  void init() {
    OpenWindow();
    Window().Actions().New->trigger();
    Window().RefreshNow();
  }
  void cleanup() { window_.reset(); }

  void withoutADocumentNothingPrints() {
    // A document is created in the old window first; the replacement window built next starts with
    // none.
    Window().Files().New();  // a document first, then none
    // Assigning the new window destroys the previous one, and the new window gets its own scripted
    // dialogs.
    window_ = std::make_unique<TMain>(std::make_unique<ScriptedDialogs>());
    window_->RefreshNow();
    for (QAction* command : {Window().Actions().Print, Window().Actions().TestPrint, Window().Actions().Preview})
      QVERIFY(!command->isEnabled());
  }

  // The steps build on each other: the Yes answer runs a verification of the empty application,
  // which fails, and that failed state is what the second step prints from.
  void aFinalPrintAsksAccordingToTheVerification() {
    // Not verified: the question leads to the verification on Yes.
    dialogs_->answers = {Answer::No};
    Trigger(&WindowActions::Print);
    QCOMPARE(dialogs_->asked, QStringList{kNotVerified});
    QVERIFY(dialogs_->printDialogs.empty());
    dialogs_->answers = {Answer::Yes};
    Trigger(&WindowActions::Print);
    // Answering Yes switches the notebook to the verification page instead of opening a print
    // dialog.
    QCOMPARE(Window().MainNotebook().currentIndex(), PageIndex(wzt::Page::Verification));
    QCOMPARE(Window().VerificationView().Status(), VerificationStatus::Failed);

    // Verified with errors: another question, nothing printed on No.
    dialogs_->asked.clear();
    dialogs_->answers = {Answer::No};
    Trigger(&WindowActions::Print);
    QCOMPARE(dialogs_->asked, QStringList{kVerifiedWithErrors});
    QVERIFY(dialogs_->printDialogs.empty());

    // Being verified: an error for any print, no question.
    dialogs_->asked.clear();
    // The status is set to Running directly, and both commands are triggered without the enabled
    // check; each shows the waiting message once and asks nothing.
    Window().VerificationView().SetStatus(VerificationStatus::Running);
    for (QAction* command : {Window().Actions().Print, Window().Actions().TestPrint}) command->trigger();
    QCOMPARE(dialogs_->shown, (QStringList{kBeingVerified, kBeingVerified}));
    QVERIFY(dialogs_->asked.isEmpty());
    QVERIFY(dialogs_->printDialogs.empty());
  }

  // Typing marks the document modified while the forced Passed status lets the final print
  // through, which leads to the save question.
  void aVerifiedChangedApplicationOffersToSaveAndPrintsEitherWay() {
    Type("A1_PelnaNazwa", "Fundacja Przykładowa");
    Window().VerificationView().SetStatus(VerificationStatus::Passed);
    dialogs_->answers = {Answer::No};
    dialogs_->printTo = folder_.filePath("wydruk.pdf");
    Trigger(&WindowActions::Print);
    QCOMPARE(dialogs_->asked, QStringList{kUnsaved});
    QCOMPARE(dialogs_->printDialogs.size(), std::size_t(1));
    // A final print is always the whole application.
    QVERIFY(!dialogs_->printDialogs[0].rangeAllowed);
    QVERIFY(!dialogs_->printDialogs[0].currentPageAllowed);
    QVERIFY(QFile::exists(dialogs_->printTo));
    // The window takes input again.
    QVERIFY(Window().Actions().New->isEnabled());
    QVERIFY(Window().MainNotebook().isEnabled());
    // Checks made before this point still count when pdftotext is missing and the rest is skipped.
    const QString text = PdfText(dialogs_->printTo);
    if (text.isEmpty()) QSKIP("poppler-utils (pdftotext) is not installed");
    // The footer must carry the checksum of the document in memory, because the document was not
    // saved before printing.
    const QString checksum = QString::fromStdString(Window().Document()->GetCRC());
    QVERIFY2(text.contains("Suma kontrolna: " + checksum), qPrintable(text.left(300)));
    QVERIFY(text.contains("Fundacja Przykładowa"));
  }

  // Saving happens in its own scope, so the filled application is destroyed before the window
  // opens the file.
  void aVerificationWithoutErrorsSavesAndPrints() {
    const QString path = folder_.filePath("wypelniony.wzt");
    {
      wzt::testing::FilledApplication filled(1);
      filled.document.SaveAs(path.toStdString());
    }
    Window().Files().OpenFile(path);
    dialogs_->shown.clear();
    dialogs_->asked.clear();
    dialogs_->answers = {Answer::Yes};
    dialogs_->printTo = folder_.filePath("po-weryfikacji.pdf");
    Trigger(&WindowActions::Verify);
    // Runs the started verification to its end, so its status and the question that follows it can
    // be checked right away.
    Window().RunVerification();
    QCOMPARE(Window().VerificationView().Status(), VerificationStatus::Passed);
    QCOMPARE(dialogs_->asked,
             QStringList{"Plik Wniosku został poprawnie zweryfikowany!\n\nCzy chcesz go teraz zapisać i wydrukować?"});
    QCOMPARE(dialogs_->printDialogs.size(), std::size_t(1));
    QVERIFY(QFile::exists(dialogs_->printTo));
    const QString text = PdfText(dialogs_->printTo);
    if (text.isEmpty()) QSKIP("poppler-utils (pdftotext) is not installed");
    // After a Yes, the application is saved before it is printed, so the footer matches the saved
    // checksum.
    QVERIFY(text.contains("Suma kontrolna: " + QString::fromStdString(Window().Document()->SavedCRC())));
  }

  // The window prints an application into a file through the print dialog's PDF printer exactly
  // as the tool does: the same pages with the same texts, the same archival file; the preview
  // shows as many pages as print.
  void theWindowPrintsToAFileWhatTheToolPrints() {
    const QString path = folder_.filePath("rozne.wzt");
    {
      wzt::testing::DistinctApplication filled;
      // An empty refused list means every distinct value was accepted into the document.
      QVERIFY(filled.refused.empty());
      filled.document.SaveAs(path.toStdString());
    }
    Window().Files().OpenFile(path);
    dialogs_->printTo = folder_.filePath("z-okna.pdf");
    Trigger(&WindowActions::TestPrint);
    const QString fromTool = folder_.filePath("z-narzedzia.pdf");
    std::ostringstream out, err;
    // The tool's "--proba" option makes it a test print, like the window's TestPrint.
    QCOMPARE(cli::RunWzt({"drukuj", path.toStdString(), fromTool.toStdString(), "--proba"}, out, err), 0);

    const QStringList windowPages = PdfPageTexts(dialogs_->printTo);
    if (windowPages.isEmpty()) QSKIP("poppler-utils (pdftotext) is not installed");
    const QStringList toolPages = PdfPageTexts(fromTool);
    // Pages are compared one by one, after the date and white space are removed, so a difference
    // is reported on the page where it occurs.
    QCOMPARE(windowPages.size(), toolPages.size());
    for (qsizetype i = 0; i < windowPages.size(); ++i) QCOMPARE(windowPages[i], toolPages[i]);
    // White space has been stripped, so the phrase is searched for with no spaces in it.
    QVERIFY(windowPages.join("").contains("Podzadanieharmonogramu2.3"));

    const QString info = PdfInfo(dialogs_->printTo);
    // The pdfaid:part="1" entry in the XMP metadata marks the file as PDF/A-1.
    QVERIFY2(info.contains("pdfaid:part=\"1\""), qPrintable(info));
    QVERIFY(info.contains("<rdf:li>A1_PelnaNazwa z0 w"));

    Trigger(&WindowActions::Preview);
    // The preview must hold as many pages as the printed file.
    QCOMPARE(Preview().Manager()->PageCount(), static_cast<int>(windowPages.size()));
  }

  // The dialog is offered 9999 as its last page and as its default end; choosing pages 2 to 3 must
  // give a two-page file whose footer reads PRÓBA instead of a checksum.
  void aTestPrintAsksNothingAndOffersAPageRange() {
    dialogs_->printTo = folder_.filePath("proba.pdf");
    dialogs_->chosenRange = PrintRangeChoice::Range::PageRange;
    dialogs_->chosenFrom = 2;
    dialogs_->chosenTo = 3;
    Trigger(&WindowActions::TestPrint);
    QVERIFY(dialogs_->asked.isEmpty());
    QCOMPARE(dialogs_->printDialogs.size(), std::size_t(1));
    const PrintRangeChoice& offered = dialogs_->printDialogs[0];
    QVERIFY(offered.rangeAllowed && !offered.currentPageAllowed);
    QCOMPARE(offered.maxPage, 9999);
    QCOMPARE(offered.toPage, 9999);
    const int pages = PdfPages(dialogs_->printTo);
    if (pages < 0) QSKIP("poppler-utils (pdfinfo) is not installed");
    QCOMPARE(pages, 2);
    QVERIFY(PdfText(dialogs_->printTo).contains("Suma kontrolna: PRÓBA"));
  }

  void thePreviewOpensOnTheFirstPageAtAHundredPerCent() {
    Trigger(&WindowActions::Preview);
    QVERIFY(Preview().isVisible());
    QVERIFY(Preview().Manager());
    const int count = Preview().Manager()->PageCount();
    QVERIFY(count > 5);
    QCOMPARE(Preview().ZoomIndex(), kHundredPercentIndex);
    QCOMPARE(Preview().InfoText(), QString("Strona 1 z %1").arg(count));
    // A preview is no print of the file: its footer carries no checksum.
    QVERIFY(print::testing::PageText(Preview().Manager()->Pages(0)).contains("Suma kontrolna: --------"));
    QVERIFY(!Preview().Actions().PrevPage->isEnabled());
    QVERIFY(Preview().Actions().NextPage->isEnabled());
    QVERIFY(Preview().Actions().Zoom100->isChecked());
    // The entry form's commands wait while the preview is shown.
    QVERIFY(!Window().Actions().Open->isEnabled());

    Preview().Actions().NextPage->trigger();
    QCOMPARE(Preview().InfoText(), QString("Strona 2 z %1").arg(count));
    Preview().Actions().LastPage->trigger();
    QCOMPARE(Preview().CurrentPage(), count - 1);
    QVERIFY(!Preview().Actions().NextPage->isEnabled());
    QVERIFY(!Preview().Actions().LastPage->isEnabled());

    // Opened again: the first page at 100 % once more.
    Preview().SetZoomIndex(kLastStepIndex);
    Trigger(&WindowActions::Preview);
    QCOMPARE(Preview().CurrentPage(), 0);
    QCOMPARE(Preview().ZoomIndex(), kHundredPercentIndex);

    Preview().Actions().Close->trigger();
    QVERIFY(!Preview().isVisible());
    // Closing the preview releases its page manager.
    QVERIFY(!Preview().Manager());
    QVERIFY(Window().Actions().Open->isEnabled());
  }

  void zoomStepsStopAtTheEndsAndAFitModeSnapsFirst() {
    Trigger(&WindowActions::Preview);
    Preview().SetZoomIndex(kLastStepIndex);
    QVERIFY(!Preview().Actions().ZoomPlus->isEnabled());
    Preview().ZoomIn();
    QCOMPARE(Preview().ZoomIndex(), kLastStepIndex);
    Preview().SetZoomIndex(kFirstStepIndex);
    QVERIFY(!Preview().Actions().ZoomMinus->isEnabled());
    Preview().ZoomOut();
    QCOMPARE(Preview().ZoomIndex(), kFirstStepIndex);

    // The whole-page fit mode has its own index; the zoom it computes lies between the step values
    // checked next.
    Preview().Actions().ZoomPage->trigger();
    QCOMPARE(Preview().ZoomIndex(), kWholePageIndex);
    QVERIFY(Preview().Actions().ZoomPage->isChecked());
    const int wholePage = Preview().View().Zoom();
    QVERIFY(wholePage > 2500 && wholePage < 10000);
    Preview().Actions().ZoomPlus->trigger();
    // From a fit mode, Zoom plus first snaps to the step nearest the fitted zoom, then moves one
    // step up.
    QCOMPARE(Preview().ZoomIndex(), NearestStepIndex(wholePage) + 1);

    // Ctrl with the wheel turned away zooms in, towards the user out; without Ctrl it scrolls.
    const int before = Preview().ZoomIndex();
    QWidget* view = Preview().View().viewport();
    const QPointF at(20, 20);
    // An angle delta of +120 is one wheel notch turned away from the user; with Ctrl held it zooms
    // in by one step.
    QWheelEvent away(at, view->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &away);
    QCOMPARE(Preview().ZoomIndex(), before + 1);
    QWheelEvent towards(at, view->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &towards);
    QCOMPARE(Preview().ZoomIndex(), before);
  }

  // Two Next page presses show the third page, and a current-page print of it must be a single
  // page whose footer reads page 3.
  void aTestPrintFromThePreviewPrintsThePageShown() {
    Trigger(&WindowActions::Preview);
    Preview().Actions().NextPage->trigger();
    Preview().Actions().NextPage->trigger();
    dialogs_->printTo = folder_.filePath("strona.pdf");
    dialogs_->chosenRange = PrintRangeChoice::Range::CurrentPage;
    Trigger(&WindowActions::TestPrint);
    const PrintRangeChoice& offered = dialogs_->printDialogs.at(0);
    QVERIFY(offered.currentPageAllowed);
    // From the preview, the dialog offers the preview's real page count instead of 9999.
    QCOMPARE(offered.maxPage, Preview().Manager()->PageCount());
    const int pages = PdfPages(dialogs_->printTo);
    if (pages < 0) QSKIP("poppler-utils (pdfinfo) is not installed");
    QCOMPARE(pages, 1);
    QVERIFY(PdfText(dialogs_->printTo).contains(QString("Strona 3 z %1").arg(Preview().Manager()->PageCount())));
  }

  // A print to a PDF file never replaces the application open in the window, nor another one a
  // program holds open; an earlier PDF is replaced whole, without a temporary file left beside it.
  void aPrintToAFileNeverReplacesAnApplication() {
    // Returns an empty array when the file cannot be opened, so a comparison against saved bytes
    // fails instead of stopping the test.
    const auto bytes = [](const QString& path) {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString application = folder_.filePath("wniosek.wzt");
    dialogs_->fileNames.push_back(application);
    // SaveAs takes the queued file name from the scripted dialogs.
    Window().Files().SaveAs();
    const QString other = folder_.filePath("inny.wzt");
    QVERIFY(QFile::copy(application, other));
    // The copy is held under a file lock, the way another running program holds an application
    // open.
    const FileLock held = FileLock::Acquire(other.toStdString());
    QVERIFY(held.Held());
    const QByteArray saved = bytes(application);
    // A symbolic link to the open application must be refused as the same file.
    QFile::link(application, folder_.filePath("skrot.wzt"));

    const struct {
      QString target;
      QString phrase;
    } refused[] = {
        {application, "to ten sam plik co wniosek"},
        {folder_.filePath("skrot.wzt"), "to ten sam plik co wniosek"},
        {other, "to wniosek otwarty w tym programie"},
    };
    // Each refused target must produce exactly one message naming the reason and the target path
    // in Polish quotation marks.
    for (const auto& c : refused) {
      dialogs_->shown.clear();
      dialogs_->printTo = c.target;
      Trigger(&WindowActions::TestPrint);
      QCOMPARE(dialogs_->shown.size(), 1);
      QVERIFY2(dialogs_->shown.front().contains(c.phrase) && dialogs_->shown.front().contains("„" + c.target + "”"),
               qPrintable(dialogs_->shown.front()));
    }
    // Neither application may change by a single byte after the refused prints.
    QCOMPARE(bytes(application), saved);
    QCOMPARE(bytes(other), saved);

    const QString pdf = folder_.filePath("wydruk.pdf");
    QFile earlier(pdf);
    // An earlier file with non-PDF content stands at the target, so a replaced file can be told
    // from a kept one.
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("poprzedni") > 0);
    earlier.close();
    // The listing includes hidden files, so a temporary file left beside the PDF would change it.
    const QStringList before = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
    dialogs_->shown.clear();
    dialogs_->printTo = pdf;
    Trigger(&WindowActions::TestPrint);
    QVERIFY2(dialogs_->shown.isEmpty(), qPrintable(dialogs_->shown.join("\n")));
    QVERIFY(bytes(pdf).startsWith("%PDF-"));
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), before);
  }
};

// QTEST_MAIN builds the application object and runs the private slots; the included moc file is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
