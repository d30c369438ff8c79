// The task budget page through its widgets: items typed with the keyboard, the totals, shares and
// limits that follow, the summary table, B9 of period 1, and the same numbers from the tool.
#include "app/BalloonHint.hpp"
#include "app/BudgetExportCommand.hpp"
#include "app/CellEditor.hpp"
#include "app/FileCommands.hpp"
#include "app/GridWidget.hpp"
#include "app/MainWindow.hpp"
#include "app/NavigatorItemModel.hpp"
#include "app/PdfText.hpp"
#include "app/ProgressDialog.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScriptedDialogs.hpp"
#include "app/VerificationPage.hpp"
#include "app/WindowTest.hpp"
#include "cli/Commands.hpp"
#include "core/budget/BudgetGrid.hpp"
#include "core/document/Document.hpp"
#include "core/text/StringList.hpp"
#include "core/validation/Amounts.hpp"
#include "support/ZipParts.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <map>
#include <pugixml.hpp>
#include <sstream>

using namespace wzt;
using namespace wzt::app;

namespace {

// Remembers the workbooks it was asked to open; answers as told.
class RecordingOpener : public SpreadsheetOpener {
 public:
  explicit RecordingOpener(bool opens, QStringList& opened) : opens_(opens), opened_(opened) {}
  bool Open(const QString& path) override {
    opened_ << path;
    return opens_;
  }

 private:
  bool opens_;
  QStringList& opened_;
};

// A cell of the written workbook: its text or number as stored, and its formula.
struct WorkbookCell {
  std::string value;
  std::string formula;
};

std::map<std::string, WorkbookCell> ReadWorkbook(const QString& path) {
  std::map<std::string, std::string> parts = testing::ReadZipParts(path.toStdString());
  pugi::xml_document sheet, strings;
  sheet.load_string(parts["xl/worksheets/sheet1.xml"].c_str());
  strings.load_string(parts["xl/sharedStrings.xml"].c_str());
  std::vector<std::string> shared;
  for (pugi::xml_node si : strings.child("sst").children("si")) shared.push_back(si.child("t").text().get());
  std::map<std::string, WorkbookCell> cells;
  for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
    for (pugi::xml_node c : row.children("c")) {
      std::string value = c.child("v").text().get();
      if (std::string(c.attribute("t").value()) == "s") value = shared.at(std::stoul(value));
      cells[c.attribute("r").value()] = {value, c.child("f").text().get()};
    }
  return cells;
}

}  // namespace

class BudgetPageTest : public WindowTest {
  Q_OBJECT

  GridWidget& Grid(const char* baseName) {
    auto* grid = qobject_cast<GridWidget*>(Window().Host().WidgetOf(baseName));
    if (!grid) qFatal("no grid %s", baseName);
    return *grid;
  }
  GridWidget& Costs() { return Grid("BZ5_Grid"); }
  GridWidget& Summary() { return Grid("BZ5_GridSmall"); }
  QString B9(const char* suffix) {
    auto* field = qobject_cast<QLineEdit*>(Window().Host().WidgetOf(std::string("B9_") + suffix));
    if (!field) qFatal("no field B9_%s", suffix);
    return field->text();
  }
  int RowOf(const std::string& number) {
    TStringGridEx& costs = Costs().Grid();
    for (int row = costs.FixedRows(); row < costs.RowCount(); ++row)
      if (costs.Cells(kNumberColumn, row) == number) return row;
    return -1;
  }
  QString Text(GridWidget& grid, int col, int row) { return QString::fromStdString(grid.Grid().GetCell(col, row).GetCellText()); }
  QString CostText(const std::string& number, int col) { return Text(Costs(), col, RowOf(number)); }

  void ShowBudgetOfTask(int task) {
    NavigatorItemModel& items = Window().NavigatorItems();
    const QString caption = QString("Zadanie %1: Budżet zadania").arg(task);
    const QModelIndexList found = items.match(items.index(0, 0), Qt::DisplayRole, caption, -1,
                                              Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
    QCOMPARE(found.size(), 1);
    Window().NavigatorTree().setCurrentIndex(found.front());
    QTRY_COMPARE(Window().Document()->CurrentJob(), task - 1);
    QTRY_VERIFY(Costs().isVisible());
    Window().RefreshNow();
  }
  // A click on the cell, as a person picks it; the editor opens there when it is editable.
  void Click(GridWidget& grid, int col, int row) {
    grid.Grid().GetCell(col, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.CellRect(grid.Grid().GetCell(col, row)).center());
  }
  void Type(const QString& text) {
    for (QChar c : text)
      QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  // An item typed into the row numbered so: its name, then Tab across the calculation and the
  // document to the fund's and the own financial amounts, committed with Enter.
  void TypeItem(const std::string& number, const QString& name, const QString& fund, const QString& ownFinancial = "") {
    Click(Costs(), kCostNameColumn, RowOf(number));
    Type(name);
    // Tab goes through every cell: the calculation, the document, the category's share and the
    // computed total (both read-only) to the fund's amount.
    for (int step = 0; step < 5; ++step) Press(Qt::Key_Tab);
    QCOMPARE(Costs().Grid().Col(), kFundColumn);
    Type(fund);
    Press(Qt::Key_Tab);
    if (!ownFinancial.isEmpty()) Type(ownFinancial);
    Press(Qt::Key_Return);
    Window().RefreshNow();
  }
  // The cell emptied as a person does it: opened, its text deleted, committed.
  void Empty(GridWidget& grid, int col, int row) {
    Click(grid, col, row);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Return);
  }
  // A colour sampled inside the cell, away from its text and frame.
  QColor Painted(GridWidget& grid, int col, int row) {
    const QRect rect = grid.CellRect(grid.Grid().GetCell(col, row));
    return grid.viewport()->grab().toImage().pixelColor(rect.left() + 4, rect.center().y());
  }

 private slots:
  void init() {
    OpenWindow({1280, 900});
    Window().Actions().New->trigger();
  }
  void cleanup() { window_.reset(); }

  // In a window of its first size the page never scrolls sideways: the wide cost table takes the
  // page's width and scrolls inside itself.
  void theBudgetPageFitsTheWindowsWidth() {
    window_->resize(900, 700);
    ShowBudgetOfTask(1);
    auto* page = qobject_cast<QScrollArea*>(Window().MainNotebook().currentWidget());
    QVERIFY(page);
    QTRY_COMPARE(page->widget()->width(), page->viewport()->width());
    QVERIFY(Costs().horizontalScrollBar()->maximum() > 0);
    QVERIFY(Costs().mapTo(page->viewport(), QPoint(Costs().width(), 0)).x() <= page->viewport()->width());
  }

  void aNewTaskShowsTheLaidOutBudget() {
    ShowBudgetOfTask(1);
    TStringGridEx& costs = Costs().Grid();
    QCOMPARE(costs.RowCount(), 44);
    QCOMPARE(CostText("1.", kCostNameColumn), QString("Koszty osobowe administracji i obsługi zadania"));
    QCOMPARE(CostText("11.1", kCostTotalColumn), QString("0,00 zł"));
    QCOMPARE(Text(Summary(), 2, kSummaryTotalRow), QString("0,00 zł"));
    QVERIFY(Costs().height() >= 300);
    // Every category and sub-category name fits the fixed height of its row in the grid's font (a
    // single line may use the row's margins).
    const QFontMetrics metrics(Costs().font());
    for (int row = costs.FixedRows(); row < costs.RowCount(); ++row) {
      const TCell& name = costs.GetCell(kCostNameColumn, row);
      if (!name.Fixed() || name.Row() != row) continue;
      const int room = costs.BlockWidth(name) - 2 * TStringGridEx::kTextMargin;
      const QString text = QString::fromStdString(name.GetCellText());
      const int needed = metrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, text).height();
      const int oneLine = metrics.boundingRect(QRect(0, 0, 1 << 16, 1000), Qt::TextWordWrap, text).height();
      const int margins = needed > oneLine ? 2 * TStringGridEx::kTextMargin : 0;
      QVERIFY2(needed <= costs.RowHeight(row) - margins, name.GetCellText().c_str());
    }
  }

  void itemsTypedMakeTheTotalsSharesAndB9() {
    ShowBudgetOfTask(1);
    TypeItem("1.1.1", "Kierownik", "300", "200");
    QVERIFY2(RowOf("1.1.2") > 0, "an empty item follows a filled one");
    TypeItem("1.1.2", "Księgowa", "200");
    TypeItem("3.1.1", "Warsztaty dla uczestników z dojazdem, wyżywieniem i noclegiem przez trzy dni", "4500");

    QCOMPARE(CostText("1.1.1", kCostTotalColumn), QString("500,00 zł"));
    QCOMPARE(CostText("1.", kCostTotalColumn), QString("700,00 zł"));
    QCOMPARE(CostText("1.1", kFundColumn), QString("500,00 zł"));
    QCOMPARE(CostText("3.", kCostTotalColumn), QString("4 500,00 zł"));
    const int totalRow = RowOf("Razem (całkowite koszty kwalifikowalne zadania)");
    QVERIFY(totalRow > 0);
    QCOMPARE(Text(Costs(), kCostTotalColumn, totalRow), QString("5 200,00 zł"));
    QCOMPARE(Text(Costs(), kFundColumn, totalRow), QString("5 000,00 zł"));
    // A long name wraps and its row grows.
    QVERIFY(Costs().Grid().RowHeight(RowOf("3.1.1")) > Costs().Grid().DefaultRowHeight());

    // 500 of 5 000 is exactly the limit of 10 %: not marked.
    QCOMPARE(CostText("1.", kShareColumn), QString("10 %"));
    QCOMPARE(Costs().Grid().GetCell(kShareColumn, RowOf("1.")).Color(), Costs().Grid().FixedColor());
    QCOMPARE(Text(Summary(), 2, kSummaryEligibleRow), QString("5 200,00 zł"));
    QCOMPARE(B9("LaczneKoszty"), QString("5 200,00 zł"));
    QCOMPARE(B9("WnioskowanaKwota"), QString("5 000,00 zł"));
    QCOMPARE(B9("WkladWlasny2"), QString("200,00 zł"));
    QCOMPARE(B9("WysSrotFinans"), QString("200,00 zł"));
    QCOMPARE(B9("KosztyBiezace"), QString("5 000,00 zł"));
    QCOMPARE(B9("KosztyInwest"), QString("0,00 zł"));

    // One grosz more is above it: the share turns light red on screen.
    Click(Costs(), kFundColumn, RowOf("1.1.2"));
    Type("200,01");
    Press(Qt::Key_Return);
    QCOMPARE(CostText("1.", kShareColumn), QString("10 %"));  // 10,0002 % shows as 10 %, yet it is above
    QCOMPARE(Costs().Grid().GetCell(kShareColumn, RowOf("1.")).Color(), kShareAboveLimitColor);
    const QColor share = Painted(Costs(), kShareColumn, RowOf("1."));
    QVERIFY2(share.red() > 200 && share.green() < 160, qPrintable(share.name()));

    // The non-eligible costs of the summary reach its total and B9's total cost.
    Click(Summary(), 2, kSummaryNonEligibleRow);
    Type("300");
    Press(Qt::Key_Return);
    QCOMPARE(Text(Summary(), 2, kSummaryTotalRow), QString("5 500,01 zł"));
    QCOMPARE(B9("CalkowityKoszt"), QString("5 500,01 zł"));
    QCOMPARE(B9("WkladWlasny"), QString("500,00 zł"));

    // Emptying an item's cells removes its row; the next one takes its number and the totals follow.
    const int rows = Costs().Grid().RowCount();
    const int kierownik = RowOf("1.1.1");
    for (int col : {kCostNameColumn, kFundColumn, kOwnFinancialColumn}) Empty(Costs(), col, kierownik);
    Window().RefreshNow();
    QCOMPARE(Costs().Grid().RowCount(), rows - 1);
    QCOMPARE(CostText("1.1.1", kCostNameColumn), QString("Księgowa"));
    QCOMPARE(CostText("1.", kCostTotalColumn), QString("200,01 zł"));
    QCOMPARE(B9("LaczneKoszty"), QString("4 700,01 zł"));
    QCOMPARE(B9("WysSrotFinans"), QString("0,00 zł"));
    QCOMPARE(Costs().Grid().GetCell(kShareColumn, RowOf("1.")).RowSpan(), 4);  // 1., 1.1, 1.1.1, 1.1.2
  }

  void rowsComeAndGoOnlyThroughTheirCells() {
    ShowBudgetOfTask(1);
    TypeItem("1.1.1", "Kierownik", "300");
    const int rows = Costs().Grid().RowCount();
    Click(Costs(), kCostNameColumn, RowOf("1.1.1"));
    auto& editor = Costs().Editor();
    QVERIFY(editor.IsVisible());
    Press(Qt::Key_End);  // nothing selected, which the window's "Usuń" (Ctrl+Del) would clear
    Press(Qt::Key_Insert);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(editor.Field().text(), QString("Kierownik"));
    Press(Qt::Key_Escape);
    Costs().setFocus();
    Press(Qt::Key_Insert);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(Costs().Grid().RowCount(), rows);
    QCOMPARE(CostText("1.1.1", kCostNameColumn), QString("Kierownik"));
  }

  // A name longer than its cell makes the cell multi-line; its editor then wraps the text, with a
  // vertical scroll bar beside it that covers none of the text.
  void aMultiLineCellsEditorWraps() {
    ShowBudgetOfTask(1);
    const QString name = "Koordynator zadania - umowa o pracę na pół etatu przez dwanaście miesięcy";
    Click(Costs(), kCostNameColumn, RowOf("1.1.1"));
    CellEditor& editor = Costs().Editor();
    QVERIFY(!editor.MultiLine());
    Type(name);
    Press(Qt::Key_Return);
    const TCell& cell = Costs().Grid().GetCell(kCostNameColumn, RowOf("1.1.1"));
    QVERIFY(cell.Multiline());
    for (int reopened = 0; reopened < 2; ++reopened) {
      QVERIFY(editor.MultiLine());
      QCOMPARE(editor.Text(), name);
      CellInplaceMemo& memo = editor.Memo();
      QVERIFY(memo.isVisible() && !editor.Field().isVisible());
      QVERIFY(memo.hasFocus());
      QVERIFY(memo.verticalScrollBar()->isVisible());
      QVERIFY(memo.document()->size().height() > 1);  // wrapped lines
      const QRect block = Costs().CellRect(cell);
      QCOMPARE(editor.geometry().left(), block.left());
      QCOMPARE(editor.width(), block.width() + memo.verticalScrollBar()->width() + 2);
      // Typing goes on where the caret is; the text stays one paragraph.
      Press(Qt::Key_End, Qt::ControlModifier);
      Type(" A");
      Press(Qt::Key_Return);
      QCOMPARE(CostText("1.1.1", kCostNameColumn), name + " A");
      Press(Qt::Key_Down);
      Click(Costs(), kCostNameColumn, RowOf("1.1.1"));
      editor.Memo().selectAll();
      Type(name);
      Press(Qt::Key_Return);
    }
  }

  void moneyCellsRefuseWhatIsNoAmount() {
    ShowBudgetOfTask(1);
    Click(Costs(), kFundColumn, RowOf("2.1.1"));
    auto& editor = Costs().Editor();
    Type("12a,5");  // the letter is dropped
    QCOMPARE(editor.Field().text(), QString("12,5"));
    Type(",7");  // "12,5,7" reaches the cell only through Enter, which refuses it
    Press(Qt::Key_Return);
    QVERIFY(editor.IsVisible());
    auto* balloon = Window().findChild<BalloonTip*>();
    QVERIFY(balloon && balloon->isVisible());
    QCOMPARE(CostText("2.1.1", kFundColumn), QString("0,00 zł"));
    // The refused value keeps the selection where it is.
    Press(Qt::Key_Down);
    QCOMPARE(Costs().Grid().Row(), RowOf("2.1.1"));
    Press(Qt::Key_Escape);
    QCOMPARE(editor.Field().text(), QString("0,00 zł"));
    Type("1234,5");
    Press(Qt::Key_Return);
    QCOMPARE(editor.Field().text(), QString("1 234,50 zł"));
    QCOMPARE(B9("LaczneKoszty"), QString("1 234,50 zł"));
  }

  void theToolPrintsTheNumbersTheWindowShows() {
    ShowBudgetOfTask(1);
    TypeItem("1.1.1", "Kierownik", "300", "200");
    TypeItem("5.2.1", "Komputer", "4000");
    Click(Summary(), 2, kSummaryNonEligibleRow);
    Type("50");
    Press(Qt::Key_Return);
    const QString path = folder_.filePath("budzet.wzt");
    dialogs_->fileNames.push_back(path);
    QVERIFY(Window().Actions().SaveAs->isEnabled());
    Window().Actions().SaveAs->trigger();

    std::ostringstream out, err;
    QCOMPARE(cli::RunWzt({"budzet", path.toStdString(), "1"}, out, err), 0);
    const StringList lines = SplitString('\n', out.str());
    TStringGridEx& costs = Costs().Grid();
    const int dataRows = costs.RowCount() - costs.FixedRows();
    QVERIFY(static_cast<int>(lines.size()) >= dataRows + 1 + 1 + 6);
    for (int row = costs.FixedRows(); row < costs.RowCount(); ++row) {
      const StringList cells = SplitString('\t', lines[static_cast<std::size_t>(row - costs.FixedRows() + 1)]);
      QCOMPARE(static_cast<int>(cells.size()), 6);
      QCOMPARE(cells[0], costs.Cells(kNumberColumn, row));
      int at = 2;
      for (int col : {kCostTotalColumn, kFundColumn, kOwnFinancialColumn, kOwnNonFinancialColumn})
        QCOMPARE(cells[static_cast<std::size_t>(at++)], costs.GetCell(col, row).GetCellText());
    }
    QVERIFY(out.str().find("5.2.1\tKomputer\t4 000,00 zł\t4 000,00 zł\t0,00 zł\t0,00 zł\n") != std::string::npos);
    QVERIFY(out.str().find("3.\tCałkowite koszty zadania (1+2)\t4 550,00 zł\t") != std::string::npos);
    QCOMPARE(std::string(SplitString('\t', lines[lines.size() - 2])[2]), Text(Summary(), 2, kSummaryTotalRow).toStdString());

    // Opened again, the window shows the same budget and finds nothing changed.
    Window().Files().OpenFile(path);
    ShowBudgetOfTask(1);
    QCOMPARE(CostText("5.2.1", kFundColumn), QString("4 000,00 zł"));
    QCOMPARE(B9("CalkowityKoszt"), QString("4 550,00 zł"));
    QVERIFY(!Window().Document()->IsModified());

    // A number that is no task of the file is refused.
    std::ostringstream none, why;
    QCOMPARE(cli::RunWzt({"budzet", path.toStdString(), "2"}, none, why), 2);
    QVERIFY(why.str().find("nie jest numerem zadania") != std::string::npos);
  }

  void eachTaskKeepsItsOwnBudget() {
    ShowBudgetOfTask(1);
    TypeItem("1.1.1", "Kierownik", "300");
    Window().Host().ShowPage(Page::Tasks);
    auto* add = Window().findChild<QWidget*>("Zadania_Dodaj");
    QVERIFY(add && add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    Window().RefreshNow();
    ShowBudgetOfTask(2);
    QCOMPARE(CostText("1.1.1", kCostNameColumn), QString(""));
    TypeItem("1.1.1", "Trener", "1000");
    QCOMPARE(B9("LaczneKoszty"), QString("1 000,00 zł"));
    ShowBudgetOfTask(1);
    QCOMPARE(CostText("1.1.1", kCostNameColumn), QString("Kierownik"));
    QCOMPARE(B9("LaczneKoszty"), QString("300,00 zł"));
  }
  void theExportWritesTheShownBudgetAndOpensIt() {
    ShowBudgetOfTask(1);
    qobject_cast<QLineEdit*>(Window().Host().WidgetOf("B1_TytulZadania"))->setText("Lato nad Wartą");
    TypeItem("1.1.1", "Kierownik", "300", "200");
    TypeItem("5.2.1", "Komputer", "4000");
    dialogs_->fileNames.push_back(folder_.filePath("budzet.wzt"));
    Window().Actions().SaveAs->trigger();
    dialogs_->shown.clear();  // "Dokument zapisany!"
    QStringList opened;
    Window().BudgetExport().UseOpener(std::make_unique<RecordingOpener>(true, opened));
    const QString workbook = folder_.filePath("budżet zadania.xlsx");
    dialogs_->fileNames.push_back(workbook);

    auto* button = Window().findChild<QToolButton*>("ExportBudzetToExcelButton");
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QCOMPARE(button->text(), QString("Eksportuj Budżet do Excela"));
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(dialogs_->proposedWorkbooks, QStringList{folder_.filePath("budzet - budżet zadania 1.xlsx")});
    QCOMPARE(opened, QStringList{workbook});
    QVERIFY2(dialogs_->shown.isEmpty(), qPrintable(dialogs_->shown.join("|")));
    const int steps = Costs().Grid().RowCount() + Summary().Grid().RowCount() + 3;
    QCOMPARE(Window().BudgetExport().LastProgressCounter(), QString("%1 / %1 (100%)").arg(steps));
    QVERIFY(Window().findChildren<TProgressForm*>().isEmpty());

    std::map<std::string, WorkbookCell> cells = ReadWorkbook(workbook);
    QCOMPARE(cells["A1"].value, "Załącznik nr 5 do wniosku: " + folder_.filePath("budzet.wzt").toStdString());
    QCOMPARE(cells["A4"].value, std::string("Zadanie 1: \nzatytułowane: Lato nad Wartą"));
    const std::string totals = "Razem (całkowite koszty kwalifikowalne zadania)";
    int totalsRow = 9;
    while (totalsRow < 80 && cells["A" + std::to_string(totalsRow)].value != totals) ++totalsRow;
    QVERIFY(totalsRow < 80);
    // The numbers the window shows, stored with their formulas.
    const char* columns = "FGHI";
    for (int col = kCostTotalColumn; col <= kOwnNonFinancialColumn; ++col) {
      const WorkbookCell& total = cells[columns[col - kCostTotalColumn] + std::to_string(totalsRow)];
      QVERIFY(total.formula.starts_with("SUM("));
      QCOMPARE(std::stod(total.value), CashTextToFloat(CostText(totals, col).toStdString()));
    }
    QCOMPARE(cells["E9"].formula, "IF(G" + std::to_string(totalsRow) + "=0,0,G9/G" + std::to_string(totalsRow) + ")");
    // The exact share; the page shows it rounded to two decimals.
    QVERIFY(qAbs(std::stod(cells["E9"].value) * 100 - PercentTextToFloat(CostText("1.", kShareColumn).toStdString())) <=
            0.005);
  }

  void theExportSaysWhatWentWrongAndLosesNothing() {
    {
      TMain withoutDocument(std::make_unique<ScriptedDialogs>());
      QVERIFY(!withoutDocument.Actions().ExportBudget->isEnabled());
    }
    ShowBudgetOfTask(1);
    TypeItem("1.1.1", "Kierownik", "300");
    QVERIFY(Window().Actions().ExportBudget->isEnabled());
    QStringList opened;
    Window().BudgetExport().UseOpener(std::make_unique<RecordingOpener>(false, opened));

    // Cancelled: nothing written, nothing opened. A new application proposes the home folder.
    const QStringList before = QDir(folder_.path()).entryList(QDir::Files);
    dialogs_->fileNames.push_back("");
    Window().Actions().ExportBudget->trigger();
    QCOMPARE(dialogs_->proposedWorkbooks, QStringList{QDir::home().filePath("Wniosek - budżet zadania 1.xlsx")});
    QCOMPARE(opened, QStringList{});
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), before);

    // No program opens the workbook: it stays written and the message names it.
    const QString workbook = folder_.filePath("budżet bez programu.xlsx");
    dialogs_->fileNames.push_back(workbook);
    Window().Actions().ExportBudget->trigger();
    QCOMPARE(opened, QStringList{workbook});
    QCOMPARE(dialogs_->shown.size(), 1);
    QVERIFY2(dialogs_->shown.front().contains("„" + workbook + "”") &&
                 dialogs_->shown.front().contains("nie ma programu, który otwiera arkusze"),
             qPrintable(dialogs_->shown.front()));
    QCOMPARE(ReadWorkbook(workbook)["B11"].value, std::string("Kierownik"));

    // A folder that does not exist: the error names the file, nothing is opened.
    const QString unwritable = folder_.filePath("brak/budżet.xlsx");
    dialogs_->fileNames.push_back(unwritable);
    Window().Actions().ExportBudget->trigger();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(dialogs_->shown.size(), 2);
    QCOMPARE(dialogs_->shown.back(), "Nie udało się zapisać pliku „" + unwritable + "”: folder nie istnieje.");
    QStringList expected = before + QStringList{"budżet bez programu.xlsx"};
    expected.sort();
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), expected);

    // The window's own application is never replaced by a workbook, whatever name leads to it.
    const QString application = folder_.filePath("wniosek.wzt");
    dialogs_->fileNames.push_back(application);
    Window().Files().SaveAs();
    const auto bytes = [](const QString& path) {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = bytes(application);
    QVERIFY(!saved.isEmpty());
    QFile::link(application, folder_.filePath("skrot.wzt"));
    for (const QString& name : {application, folder_.filePath("skrot.wzt")}) {
      dialogs_->fileNames.push_back(name);
      Window().Actions().ExportBudget->trigger();
      QVERIFY2(dialogs_->shown.back().contains("to ten sam plik co wniosek"), qPrintable(dialogs_->shown.back()));
      QCOMPARE(bytes(application), saved);
    }
    QCOMPARE(opened.size(), 1);
  }

  // An amount typed into a cell and not yet committed when a command starts from the toolbar, a
  // menu or a button that takes no focus: every command that reads the application takes it.
  void everyCommandTakesTheAmountStillBeingEdited_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("zapis") << "save";
    QTest::newRow("weryfikacja") << "verify";
    QTest::newRow("wydruk próbny") << "print";
    QTest::newRow("eksport") << "export";
  }
  void everyCommandTakesTheAmountStillBeingEdited() {
    QFETCH(QString, command);
    ShowBudgetOfTask(1);
    Click(Costs(), kFundColumn, RowOf("1.1.1"));
    Type("777");
    QCOMPARE(Costs().Editor().Field().text(), QString("777"));
    QVERIFY(!CostText("1.1.1", kFundColumn).startsWith("777"));
    const char* typed = "777,00";

    if (command == "save") {
      const QString path = folder_.filePath("zapisany.wzt");
      dialogs_->fileNames.push_back(path);
      Window().RefreshNow();
      Window().Actions().Save->trigger();
      std::ostringstream out, err;
      QCOMPARE(cli::RunWzt({"budzet", path.toStdString(), "1"}, out, err), 0);
      QVERIFY2(out.str().find("1.1.1\t\t777,00 zł") != std::string::npos, out.str().c_str());
    } else if (command == "verify") {
      emit Window().VerificationView().VerifyClicked();
      const VerificationEntries& entries = Window().VerificationView().Entries();
      QVERIFY(entries.rowCount() > 0);
      for (int row = 0; row < entries.rowCount(); ++row)
        QVERIFY2(!entries.At(row).Text.contains("Budżet dla zadania Nr. 1 nie został wypełniony!"),
                 qPrintable(entries.At(row).Text));
    } else if (command == "print") {
      dialogs_->printTo = folder_.filePath("proba.pdf");
      Window().Actions().TestPrint->trigger();
      const QString text = PdfText(dialogs_->printTo);
      if (text.isEmpty()) QSKIP("poppler-utils (pdftotext) is not installed");
      QVERIFY(text.contains(typed));
    } else {
      QStringList opened;
      Window().BudgetExport().UseOpener(std::make_unique<RecordingOpener>(true, opened));
      const QString workbook = folder_.filePath("budżet.xlsx");
      dialogs_->fileNames.push_back(workbook);
      QTest::mouseClick(Window().findChild<QToolButton*>("ExportBudzetToExcelButton"), Qt::LeftButton);
      QCOMPARE(opened, QStringList{workbook});
      int amounts = 0;
      for (const auto& [at, cell] : ReadWorkbook(workbook)) amounts += cell.value == "777";
      QVERIFY(amounts >= 1);
    }
    QVERIFY(!Costs().Editor().IsVisible());
    QCOMPARE(CostText("1.1.1", kFundColumn), QString(typed) + " zł");
  }

  // A value the cell refuses keeps the command from running; the balloon says why.
  void aRefusedAmountStopsTheCommand() {
    ShowBudgetOfTask(1);
    Click(Costs(), kFundColumn, RowOf("1.1.1"));
    Type("12,5,7");
    QStringList opened;
    Window().BudgetExport().UseOpener(std::make_unique<RecordingOpener>(true, opened));
    dialogs_->fileNames.push_back(folder_.filePath("nie.xlsx"));
    Window().Actions().ExportBudget->trigger();
    QVERIFY(dialogs_->proposedWorkbooks.isEmpty());
    QVERIFY(Costs().Editor().IsVisible());
    auto* balloon = Window().findChild<BalloonTip*>();
    QVERIFY(balloon && balloon->isVisible());
    QVERIFY(!QFile::exists(folder_.filePath("nie.xlsx")));
  }

  // Another task chosen in the navigator (which takes no focus) while an amount is being typed:
  // the amount stays with its own task.
  void anotherTaskChosenWhileAnAmountIsTypedKeepsIt() {
    Window().Host().ShowPage(Page::Tasks);
    auto* add = Window().findChild<QWidget*>("Zadania_Dodaj");
    QVERIFY(add && add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    ShowBudgetOfTask(1);
    Click(Costs(), kFundColumn, RowOf("1.1.1"));
    Type("777");
    ShowBudgetOfTask(2);
    QCOMPARE(CostText("1.1.1", kFundColumn), QString("0,00 zł"));
    ShowBudgetOfTask(1);
    QCOMPARE(CostText("1.1.1", kFundColumn), QString("777,00 zł"));
  }
};

QTEST_MAIN(BudgetPageTest)
#include "BudgetPageTest.moc"
