/*
 * Turns the print plan's form descriptions into print units for the manager, and indexes the
 * application's XML tree by element id so they can read it. BuildPrintForms adds the header, the
 * footer and then every form in order. AddForm makes one FormFiller per form and task, and one
 * UnitState per block unit. Each placement of a block unit calls FormFiller::Fill, which rebuilds
 * the unit's rows. Long texts and tables keep their progress in the UnitState and set the repeat
 * flag until all is placed, so one unit can span pages.
 */
#include "print/PrintForms.hpp"
#include "print/QtText.hpp"

#include "core/refresh/TaskChoices.hpp"

#include "core/document/Configuration.hpp"
#include "core/form/FormControl.hpp"
#include "core/form/FormDescription.hpp"
#include "core/text/CharSets.hpp"
#include "core/text/Format.hpp"
#include "core/text/TextCase.hpp"
#include "core/xml/TaskNumbering.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "print/GridUnit.hpp"
#include "print/PrintFormDescription.hpp"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

namespace wzt::print {
namespace {

// The caption's share of the width in caption-and-value rows; a ticked sub-task is indented by the
// same share.
constexpr double kCaptionShare = 0.38;
constexpr double kBoxLeftShare = 0.55;  // a box stands in the rest of the width, at the right

using Cells = std::vector<std::string>;

// The rows of a table still to print, and whether the next one carries the column header.
struct PendingRows {
  // Rows not yet placed, front first; each placement pops one.
  std::deque<Cells> rows;
  Cells summary;  // a row that belongs to the repeated header (the whole project's months)
  // Set once the rows are loaded, and reset after the last row so that a later fill loads them
  // afresh.
  bool started = false;
  // Set for the first row, and again whenever a row does not fit the rest of the page.
  bool showHeader = false;
};

// What one unit remembers between its placements.
struct UnitState {
  bool placing = false;  // placed before and asked to be placed again
  std::deque<std::string> pendingLines;
  // The first pending paragraph broken into lines once, and how many of them are placed.
  QStringList wrappedLines;
  // How many of wrappedLines are placed; 0 means the paragraph is not started yet, and it returns
  // to 0 when the paragraph is done.
  qsizetype placedLines = 0;
  PendingRows table;
};

// A caption cell of captionShare of the width beside a value cell that carries the value's source.
TextRow CaptionAndValue(const std::string& caption, const std::string& value, const TextSource& source,
                        double captionShare = kCaptionShare) {
  return TextRow({BlockCell{ToQt(caption), TextStyle::Caption, captionShare},
                  BlockCell{ToQt(value), TextStyle::Value, 0, true, Qt::AlignLeft, source}});
}

// The months of the project's schedule from the competition: the first year's, then the next
// year's when the competition has them.
struct ScheduleMonths {
  QStringList names;
  std::vector<std::pair<int, int>> years;  // each year and how many of the months are its
  int Count() const { return static_cast<int>(names.size()); }
};

// Example: a first-year list "a,b,c" with no second-year item gives three names and one pair
// (first year, 3). Empty entries between commas are skipped. A second list appends the following
// year with its own count.
ScheduleMonths ReadScheduleMonths() {
  ScheduleMonths months;
  const int firstYear = ConfigItem("AZ4_PierwszyRok").AsInteger();
  const auto addYear = [&months](int year, const std::string& names) {
    const QStringList ofYear = ToQt(names).split(',', Qt::SkipEmptyParts);
    months.names += ofYear;
    months.years.emplace_back(year, static_cast<int>(ofYear.size()));
  };
  addYear(firstYear, ConfigValue("AZ4_Rok1_Miesiace"));
  if (Configuration().HasItem("AZ4_Rok2_Miesiace")) addYear(firstYear + 1, ConfigValue("AZ4_Rok2_Miesiace"));
  return months;
}

// Fills the units of one form for one task (or for the whole application).
class FormFiller {
 public:
  // task is 0-based, or negative for the whole application.
  FormFiller(const PrintDocument& document, int task) : document_(document), task_(task) {}

  // The id of a control's element: per-task names carry the task number when the document has
  // such an element.
  std::string Id(const std::string& name) const {
    // Names are kept as they are for the whole application and for names without a task number.
    // Example: for task 1, the second task, number 2 is inserted, falling back to the plain name
    // when the document has no element so numbered.
    if (task_ < 0 || !IsTaskNumberedId(name)) return name;
    std::string numbered = InsertTaskNumber(name, task_ + 1);
    return document_.NodeExists(numbered) ? numbered : name;
  }
  std::string Value(const std::string& name) const { return document_.GetText(Id(name)); }
  int Task() const { return task_; }
  TextSource SourceOf(const std::string& name, const std::string& caption) const {
    // The source records the caption, the plain control name and the 1-based task number.
    return {caption, name, task_ + 1};
  }

  // Only the first placement starts the unit (page title, page break); a repeated one continues.
  // Rows are rebuilt from scratch, so every item adds its rows again on each placement, and
  // state.placing follows the repeat flag as the items leave it.
  void Fill(const PrintUnitSpec& described, UnitState& state, BlockUnit& unit, PrintContext& context, bool& repeat) {
    if (!state.placing) StartUnit(described, context);
    unit.Rows().clear();
    for (const PrintItem& item : described.Items) AddItem(item, state, unit, context, repeat);
    state.placing = repeat;
  }

 private:
  // A page title, when given, is set before any break. NewPageButForFirstTask breaks only for
  // tasks after the first; task 0 and the whole application (-1) flow on.
  void StartUnit(const PrintUnitSpec& described, PrintContext& context) const {
    if (!described.PageTitle.empty()) context.SetPageTitle(described.PageTitle);
    switch (described.Start) {
      case UnitStart::Flow:
        return;
      case UnitStart::NewPageButForFirstTask:
        if (task_ > 0) context.StartNewPage(context.CurrentOrientation());
        return;
      case UnitStart::NewPage:
        return context.StartNewPage(context.CurrentOrientation());
      case UnitStart::NewPortraitPage:
        return context.StartNewPage(PageOrientation::Portrait);
      case UnitStart::NewLandscapePage:
        return context.StartNewPage(PageOrientation::Landscape);
    }
  }

  // A Field's own text overrides the caption; otherwise the control's trimmed caption is used, or
  // the bare name for a control without a spec.
  static std::string CaptionOf(const PrintItem& item) {
    if (item.Kind == PrintItemKind::Field && !item.Text.empty()) return item.Text;
    const ControlSpec* entry = FindControlSpec(item.Name);
    return entry ? std::string(TrimmedEditText(entry->Caption)) : item.Name;
  }

  // Memo controls print their caption on one row and the value below it; all other kinds print
  // side by side.
  static bool Stacked(const std::string& name) {
    const ControlSpec* entry = FindControlSpec(name);
    return entry && entry->Kind == ControlKind::Memo;
  }

  void AddItem(const PrintItem& item, UnitState& state, BlockUnit& unit, PrintContext& context, bool& repeat) {
    std::vector<TextRow>& rows = unit.Rows();
    switch (item.Kind) {
      case PrintItemKind::Title:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(item.Text), TextStyle::Title, 0, false, Qt::AlignHCenter}});
        return;
      case PrintItemKind::Heading:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(item.Text), TextStyle::Heading}});
        return;
      case PrintItemKind::Text:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(item.Text), TextStyle::Body}});
        return;
      case PrintItemKind::Note:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(item.Text), TextStyle::Note}});
        return;
      case PrintItemKind::Box:
        rows.emplace_back(std::vector<BlockCell>{{QString(), TextStyle::Body, kBoxLeftShare}, {ToQt(item.Text), TextStyle::Body, 0, true}});
        return;
      case PrintItemKind::Rule:
        rows.emplace_back(std::vector<BlockCell>{{QString(), TextStyle::Rule}});
        return;
      case PrintItemKind::Caption:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(CaptionOf(item)), TextStyle::Caption}});
        return;
      case PrintItemKind::Field:
        // A caption share set on the item gives a side-by-side row at that share, even for a memo
        // control.
        if (item.CaptionShare > 0) {
          rows.push_back(CaptionAndValue(CaptionOf(item), Value(item.Name), SourceOf(item.Name, CaptionOf(item)),
                                         item.CaptionShare));
          return;
        }
        return AddField(rows, CaptionOf(item), Value(item.Name), Stacked(item.Name), SourceOf(item.Name, CaptionOf(item)));
      case PrintItemKind::Fixed:
        return AddField(rows, CaptionOf(item), item.Text, false, {});
      case PrintItemKind::SubTask:
        return AddSubTask(rows, item.Name);
      case PrintItemKind::Sentence:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(SentenceText(item)), TextStyle::Body}});
        return;
      case PrintItemKind::Wording:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(WordingText(item)), TextStyle::Body}});
        return;
      case PrintItemKind::TaskNumber:
        rows.emplace_back(std::vector<BlockCell>{
            {ToQt(FormatText(item.Text, {task_ + 1, document_.TaskCount()})), TextStyle::Title, 0, false, Qt::AlignHCenter}});
        return;
      case PrintItemKind::TaskCount:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(FormatText(item.Text, {document_.TaskCount()})), TextStyle::Heading}});
        return;
      case PrintItemKind::Config:
        rows.emplace_back(std::vector<BlockCell>{{ToQt(item.Text + ConfigValue(item.Name)), TextStyle::Body}});
        return;
      case PrintItemKind::HeaderRow:
        rows.push_back(HeaderRow(item.Names));
        return;
      case PrintItemKind::ValueRow:
        return AddValueRow(rows, item);
      case PrintItemKind::VatSignature:
        return AddVatSignature(rows, item.Name);
      case PrintItemKind::LongText:
        return AddLongText(unit, item.Name, state, context, repeat);
      case PrintItemKind::Table:
        return AddTableRow(unit, item, state.table, context, repeat);
      case PrintItemKind::ProjectSchedule:
        return AddScheduleRow(unit, state.table, context, repeat);
      case PrintItemKind::Budget:
      // Units that start with a budget item never come here, since AddForm gives them a grid unit;
      // a budget item later in a unit adds nothing.
      case PrintItemKind::BudgetSummary:
        return;  // printed by grid units
    }
  }

  static void AddField(std::vector<TextRow>& rows, const std::string& caption, const std::string& value, bool stacked,
                       const TextSource& source) {
    if (!stacked) {
      rows.push_back(CaptionAndValue(caption, value, source));
      return;
    }
    rows.emplace_back(std::vector<BlockCell>{{ToQt(caption), TextStyle::Caption}});
    rows.emplace_back(std::vector<BlockCell>{{ToQt(value), TextStyle::Value, 0, true, Qt::AlignLeft, source}});
  }

  void AddSubTask(std::vector<TextRow>& rows, const std::string& name) const {
    // GetNode throws EPrintError when the element is missing.
    const pugi::xml_node node = document_.GetNode(Id(name));
    if (!node.attribute("checked")) return;  // an unticked sub-task takes no room
    rows.emplace_back(std::vector<BlockCell>{{QString(), TextStyle::Caption, kCaptionShare},
                                             {ToQt("– " + GetNodeValue(node)), TextStyle::Body}});
  }

  // The text with each "%s" replaced by the next control's value.
  std::string SentenceText(const PrintItem& item) const {
    std::string text = item.Text;
    std::size_t at = 0;
    for (const std::string& name : item.Names) {
      // The search resumes after the inserted value, so a value that itself contains "%s" is not
      // replaced. Names beyond the last placeholder are ignored, and placeholders beyond the last
      // name stay as they are.
      at = text.find("%s", at);
      if (at == std::string::npos) break;
      const std::string value = Value(name);
      text.replace(at, 2, value);
      at += value.size();
    }
    return text;
  }

  // The statement's words by the answer: the positive ones unless "Nie", the negative ones
  // unless "Tak", both with " / " between them for any other answer.
  std::string WordingText(const PrintItem& item) const {
    // The text splits on '|' into a lead, the positive words, the negative words and a tail, and a
    // missing part counts as empty. Example: "A|B|C|D" gives "ABD" for Tak, "ACD" for Nie and "AB
    // / CD" for any other answer, case ignored.
    const QStringList parts = ToQt(item.Text).split('|');
    const std::string answer = Value(item.Name);
    const bool yes = SameTextIgnoringCase(answer, "Tak");
    const bool no = SameTextIgnoringCase(answer, "Nie");
    QString text = parts.value(0);
    if (!no) text += parts.value(1);
    if (!yes && !no) text += QStringLiteral(" / ");
    if (!yes) text += parts.value(2);
    return (text + parts.value(3)).toStdString();
  }

  static TextRow HeaderRow(const std::vector<std::string>& headers) {
    std::vector<BlockCell> cells;
    // The first column takes 0.3 of the width, as the first cell of AddValueRow does.
    for (std::size_t i = 0; i < headers.size(); ++i)
      cells.push_back({ToQt(headers[i]), TextStyle::TableHeader, i == 0 ? 0.3 : 0, true, Qt::AlignHCenter});
    return TextRow(std::move(cells));
  }

  void AddValueRow(std::vector<TextRow>& rows, const PrintItem& item) const {
    std::vector<BlockCell> cells = {{ToQt(item.Text), TextStyle::TableCell, 0.3, true}};
    // An empty name leaves a blank cell, so a row can skip a column.
    for (const std::string& name : item.Names)
      cells.push_back({name.empty() ? QString() : ToQt(Value(name)), TextStyle::TableCell, 0, true, Qt::AlignHCenter});
    rows.emplace_back(std::move(cells));
  }

  void AddVatSignature(std::vector<TextRow>& rows, const std::string& box) const {
    const int task = task_ + 1;
    // A ticked box prints a dotted line for place and date and a fixed note, instead of the
    // filled-in place, date and signature.
    if (document_.GetNode(Id(box)).attribute("checked")) {
      rows.emplace_back(std::vector<BlockCell>{{QStringLiteral("................................ dnia ................................"),
                                                TextStyle::Body}});
      rows.emplace_back(std::vector<BlockCell>{
          {QStringLiteral("(Nie dotyczy, Wnioskodawca nie jest podatnikiem podatku VAT))"), TextStyle::Value, 0, true,
           Qt::AlignHCenter}});
      return;
    }
    // The place and date elements are named with the 1-based task number directly, without Id's
    // fallback, so GetText throws when they are missing.
    rows.emplace_back(std::vector<BlockCell>{
        {ToQt(FormatText("%s dnia %s ", {document_.GetText(FormatText("B12_%d_Miejscowosc2", {task})),
                                      document_.GetText(FormatText("B12_%d_Data2", {task}))})),
         TextStyle::Body}});
    const std::string caption = std::string(TrimmedEditText(FindControlSpec("B12_Podpis2")->Caption));
    AddField(rows, caption, Value("B12_Podpis2"), false, SourceOf("B12_Podpis2", caption));
  }

  // A long text, one paragraph (or as much of it as fits the rest of the page) per placement.
  void AddLongText(BlockUnit& unit, const std::string& name, UnitState& state, PrintContext& context, bool& repeat) {
    // The value is read only when no paragraphs are pending, so later placements go on with the
    // same paragraphs. CRLF becomes LF before splitting, and an empty value prints kNotApplicable
    // once.
    if (state.pendingLines.empty()) {
      const QString value = ToQt(Value(name)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
      if (value.isEmpty())
        state.pendingLines.push_back(kNotApplicable);
      else
        for (const QString& line : value.split('\n')) state.pendingLines.push_back(line.toStdString());
    }
    const QFont font = StyleFont(TextStyle::Body);
    const int lineHeight = static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing()));
    // A paragraph is broken into lines once however many pages it takes.
    if (state.placedLines == 0) state.wrappedLines = WrapLines(font, ToQt(state.pendingLines.front()), unit.Width());
    // Whole lines left on the page below the rows this unit already holds, with 2 more units
    // spare. Example: 300 remaining, unit height 40 and line height 20 give (300-40-2)/20 = 12.
    int fitting = (context.RemainingHeight() - unit.Height() - 2) / lineHeight;
    // The page is broken only when it is not empty. On a fresh page at least one line is placed
    // anyway, so every placement moves forward.
    if (fitting < 1 && context.RemainingHeight() < context.ContentHeight()) {
      // Not even the first line fits: the paragraph goes on at the top of the next page.
      context.StartNewPage(context.CurrentOrientation());
      fitting = (context.RemainingHeight() - unit.Height() - 2) / lineHeight;
    }
    fitting = std::max(fitting, 1);
    const qsizetype left = state.wrappedLines.size() - state.placedLines;
    QString text;
    // A paragraph that fits whole on its first placement goes unbroken and the cell wraps it;
    // otherwise a slice of the wrapped lines is joined with breaks. Example: 10 wrapped lines with
    // 4 fitting per page go out as 4, 4 and 2, placedLines reaching 4, 8 and 12.
    if (state.placedLines == 0 && left <= fitting) {
      text = ToQt(state.pendingLines.front());
    } else {
      // The lines as they were broken, each a line of its own again.
      text = state.wrappedLines.mid(state.placedLines, fitting).join('\n');
      state.placedLines += fitting;
    }
    // placedLines of 0 here means the whole paragraph went out at once.
    if (state.placedLines == 0 || state.placedLines >= state.wrappedLines.size()) {
      state.pendingLines.pop_front();
      state.placedLines = 0;
    }
    unit.Rows().emplace_back(std::vector<BlockCell>{{text, TextStyle::Body}});
    repeat = !state.pendingLines.empty();
  }

  // The rows of a list table, cell texts in stored order.
  std::vector<Cells> StoredRows(const std::string& name) const {
    std::vector<Cells> rows;
    // Rows are the tr children of the element's table child, and cells are their td children; a tr
    // with no td is skipped. GetNode throws when the element is missing.
    for (pugi::xml_node tr : document_.GetNode(Id(name)).child("table").children("tr")) {
      Cells cells;
      for (pugi::xml_node td : tr.children("td")) cells.push_back(GetNodeValue(td));
      if (!cells.empty()) rows.push_back(std::move(cells));
    }
    return rows;
  }

  std::deque<Cells> PrintedRows(const PrintItem& item) const {
    std::deque<Cells> printed;
    std::vector<Cells> stored = StoredRows(item.Name);
    // Only trimmed rows with exactly one cell per column and some non-blank text are printed. When
    // none qualify, one row with kNotApplicable in every column stands in their place.
    if (item.OnlyFilledRows) {
      for (Cells& row : stored) {
        for (std::string& cell : row) cell = TrimmedEditText(cell);
        std::string joined;
        for (const std::string& cell : row) joined += cell;
        if (row.size() == item.Columns.size() && !joined.empty()) printed.push_back(row);
      }
      if (printed.empty()) printed.push_back(Cells(item.Columns.size(), kNotApplicable));
      return printed;
    }
    printed.assign(stored.begin(), stored.end());
    // Otherwise every stored row prints except the last one, which is left out unless it is the
    // only row.
    if (printed.size() > 1) printed.pop_back();
    // A table never edited has no rows at all: it prints as the one empty row it would keep.
    if (printed.empty()) printed.push_back(Cells(item.Columns.size()));
    return printed;
  }

  // Places the next pending row; the header goes above the first row and above the first row
  // of every further page.
  static void PlaceRow(BlockUnit& unit, PendingRows& table, std::vector<TextRow> header, TextRow row,
                       PrintContext& context, bool& repeat) {
    // A row taller than the rest of the page brings the header back above it.
    if (context.RemainingHeight() < row.Height(unit.Width())) table.showHeader = true;
    if (table.showHeader)
      for (TextRow& headerRow : header) unit.Rows().push_back(std::move(headerRow));
    // Rows after this one print without the header until one fails to fit again.
    table.showHeader = false;
    unit.Rows().push_back(std::move(row));
    table.rows.pop_front();
    repeat = !table.rows.empty();
    // Clearing started lets a later fill of the unit load the rows again.
    if (!repeat) table.started = false;
  }

  void AddTableRow(BlockUnit& unit, const PrintItem& item, PendingRows& table, PrintContext& context, bool& repeat) const {
    if (!table.started) {
      table.rows = PrintedRows(item);
      table.started = true;
      table.showHeader = true;
    }
    int shares = 0;
    // Column widths are the shares divided by their sum. Example: shares 1, 2 and 1 give 0.25, 0.5
    // and 0.25 of the width.
    for (const TableColumn& column : item.Columns) shares += column.Share;
    std::vector<BlockCell> header;
    std::vector<BlockCell> cells;
    const Cells& row = table.rows.front();
    const TextSource source = SourceOf(item.Name, CaptionOf(item));
    for (const TableColumn& column : item.Columns) {
      const double share = static_cast<double>(column.Share) / shares;
      header.push_back({ToQt(column.Header), TextStyle::TableHeader, share, true, Qt::AlignHCenter});
      // A column index past the row's cells prints an empty cell.
      const std::string text = column.Column < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(column.Column)] : "";
      cells.push_back({ToQt(text), TextStyle::TableCell, share, true, Qt::AlignLeft, source});
    }
    std::vector<TextRow> headerRows;
    headerRows.emplace_back(std::move(header));
    PlaceRow(unit, table, std::move(headerRows), TextRow(std::move(cells)), context, repeat);
  }

  // The project's schedule: each task with its sub-tasks, a mark in every month they plan; the
  // whole project's row marks every month planned anywhere.
  std::deque<Cells> ScheduleRows(const ScheduleMonths& months, Cells& project) const {
    std::deque<Cells> rows;
    const int monthCount = months.Count();
    // project holds the label and then one cell per month, fills as sub-tasks mark months, and
    // becomes the header's summary row.
    project.assign(1 + static_cast<std::size_t>(monthCount), std::string());
    // Schedules of 16 or more months get the shorter label.
    project[0] = monthCount < 16 ? "Czas trwania całego projektu:" : "Cały projekt:";
    // Tasks are numbered from 1 for as long as the name element with that number exists, so the
    // first gap ends the list.
    for (int n = 1; document_.NodeExists(FormatText("B1_%d_NazwaZadania", {n})); ++n) {
      Cells taskRow(project.size());
      taskRow[0] = FormatText("%d.   %s, zatytułowane: \"%s\"", {n, document_.GetText(FormatText("B1_%d_NazwaZadania", {n})),
                                                                   document_.GetText(FormatText("B1_%d_TytulZadania", {n}))});
      std::vector<Cells> subTasks;
      int k = 0;
      // Sub-tasks are the element children of the task's sub-job node, which must exist because
      // GetNode throws otherwise; text and other nodes are skipped.
      for (pugi::xml_node child : document_.GetNode(FormatText("B_%d_AZ4_SubJobs", {n})).children()) {
        if (child.type() != pugi::node_element) continue;
        Cells subTask(project.size());
        subTask[0] = FormatText("%d.%d   %s", {n, ++k, GetNodeValue(child)});
        // An attribute m1, m2 and so on marks month h by being present, whatever its value. The
        // mark goes into the sub-task's row, its task's row and the project row, so a task row
        // only shows its sub-tasks' months.
        for (int h = 1; h <= monthCount; ++h)
          if (child.attribute(FormatText("m%d", {h}).c_str()))
            subTask[static_cast<std::size_t>(h)] = taskRow[static_cast<std::size_t>(h)] =
                project[static_cast<std::size_t>(h)] = "X";
        subTasks.push_back(std::move(subTask));
      }
      rows.push_back(std::move(taskRow));
      rows.insert(rows.end(), subTasks.begin(), subTasks.end());
    }
    // With no tasks, a single placeholder cell prints, and AddScheduleRow pads it to the full
    // width.
    if (rows.empty()) rows.push_back(Cells{"(Brak danych!)"});
    return rows;
  }

  // The schedule's header: the years over their months, the months, and the whole project's row.
  static std::vector<TextRow> ScheduleHeader(const ScheduleMonths& months, const Cells& project, double nameShare,
                                             double monthShare) {
    std::vector<BlockCell> years = {{QStringLiteral("Rok"), TextStyle::TableHeader, nameShare, true, Qt::AlignRight}};
    // Each year cell spans its months. Example: 12 months at (1-0.34)/12 = 0.055 each give a year
    // of 8 months 0.44 of the width.
    for (const auto& [year, count] : months.years)
      years.push_back({QString::number(year), TextStyle::TableHeader, monthShare * count, true, Qt::AlignHCenter});
    std::vector<BlockCell> monthNames = {{QStringLiteral("Miesiąc"), TextStyle::TableHeader, nameShare, true, Qt::AlignRight}};
    for (const QString& month : months.names)
      monthNames.push_back({month, TextStyle::TableCell, monthShare, true, Qt::AlignHCenter});
    std::vector<TextRow> header;
    header.emplace_back(std::move(years));
    header.emplace_back(std::move(monthNames));
    // The project row belongs to the header, so it repeats with the header on each page.
    header.push_back(ScheduleRow(project, nameShare, monthShare, TextStyle::TableHeader));
    return header;
  }

  static TextRow ScheduleRow(const Cells& row, double nameShare, double monthShare, TextStyle nameStyle) {
    std::vector<BlockCell> cells;
    for (std::size_t i = 0; i < row.size(); ++i)
      cells.push_back({ToQt(row[i]), i == 0 ? nameStyle : TextStyle::TableCell, i == 0 ? nameShare : monthShare, true,
                       i == 0 ? Qt::AlignLeft : Qt::AlignHCenter});
    return TextRow(std::move(cells));
  }

  void AddScheduleRow(BlockUnit& unit, PendingRows& table, PrintContext& context, bool& repeat) const {
    // The months are read again on every placement, and their count decides every width.
    const ScheduleMonths months = ReadScheduleMonths();
    if (!table.started) {
      table.rows = ScheduleRows(months, table.summary);
      table.started = true;
      table.showHeader = true;
    }
    const double nameShare = 0.34;
    // std::max keeps a schedule with no months from dividing by zero.
    const double monthShare = (1 - nameShare) / std::max(1, months.Count());
    // The copy is padded so that each row has one cell per column.
    Cells row = table.rows.front();
    row.resize(table.summary.size());
    PlaceRow(unit, table, ScheduleHeader(months, table.summary, nameShare, monthShare),
             ScheduleRow(row, nameShare, monthShare, TextStyle::TableCell), context, repeat);
  }

  const PrintDocument& document_;
  int task_;
};

std::unique_ptr<PrintUnit> GridUnitFor(const PrintItem& item, const PrintDocument& document, const FormFiller& filler) {
  const std::string id = filler.Id(item.Name);
  const bool costs = item.Kind == PrintItemKind::Budget;
  // id is captured by value and document by reference, so the document must outlive the unit's
  // loading.
  auto load = [&document, id, costs](TStringGridEx& grid) {
    document.ReadTable(id, grid);
    // The cost table's header of column numbers and its first column get room for the print font.
    if (costs && grid.RowCount() > 1) {
      grid.SetRowHeight(1, grid.RowHeight(1) + 7);
      grid.SetColWidth(0, grid.ColWidth(0) + 10);
    }
  };
  const ControlSpec* entry = FindControlSpec(item.Name);
  // Grid units are always landscape.
  return std::make_unique<GridUnit>(id, load, PageOrientation::Landscape, !costs,
                                    TextSource{entry ? entry->Caption : std::string(), item.Name, filler.Task() + 1});
}

void AddForm(TPrintManager& manager, const PrintDocument& document, const PrintFormSpec& form, int task) {
  // One filler, shared by all units of this form, holds the task. Each block unit gets its own
  // UnitState, which its closure keeps alive between placements.
  auto filler = std::make_shared<FormFiller>(document, task);
  // The whole application counts as one period, and units described for a later period than the
  // task plans are left out.
  const int periods = task >= 0 ? document.PeriodsOfTask(task) : 1;
  for (const PrintUnitSpec& described : form.Units) {
    if (described.Period > periods) continue;
    // A unit's first item decides its kind, so every unit needs at least one item.
    const PrintItem& first = described.Items.front();
    if (first.Kind == PrintItemKind::Budget || first.Kind == PrintItemKind::BudgetSummary) {
      manager.AddPrintUnit(GridUnitFor(first, document, *filler));
      continue;
    }
    auto state = std::make_shared<UnitState>();
    manager.AddPrintUnit(std::make_unique<BlockUnit>(
        described.Name, [filler, state, &described](BlockUnit& unit, PrintContext& context, bool& repeat) {
          filler->Fill(described, *state, unit, context, repeat);
        }));
  }
}

void AddForms(TPrintManager& manager, const PrintDocument& document, const std::vector<PrintFormSpec>& forms, int task) {
  for (const PrintFormSpec& form : forms) AddForm(manager, document, form, task);
}

QString PageOfPages(const PrintContext& context) {
  return ToQt(FormatText(" Strona %d z %d ", {context.PageNumber(), context.PageCount()}));
}

std::unique_ptr<PrintUnit> Header(const PrintDocument& document) {
  // The date and page cells take 0.22 each. The page title is elided to the middle cell's 0.56 of
  // the width so that it stays on one line.
  return std::make_unique<BlockUnit>("Header", [&document](BlockUnit& unit, PrintContext& context, bool&) {
    const QFont font = StyleFont(TextStyle::Caption);
    const int titleWidth = static_cast<int>(unit.Width() * 0.56);
    const QString title = QFontMetricsF(font).elidedText(ToQt(context.PageTitle()), Qt::ElideRight, titleWidth);
    unit.Rows() = {TextRow({{ToQt(" " + document.Date() + " "), TextStyle::Caption, 0.22},
                            {title, TextStyle::Caption, 0.56, false, Qt::AlignHCenter},
                            {PageOfPages(context), TextStyle::Caption, 0.22, false, Qt::AlignRight}}),
                   TextRow({{QString(), TextStyle::Rule}})};
  });
}

std::unique_ptr<PrintUnit> Footer(const PrintDocument& document) {
  return std::make_unique<BlockUnit>("Footer", [&document](BlockUnit& unit, PrintContext& context, bool&) {
    // The rule goes above a line with the date and footerChecksum (a checksum or a test print's
    // mark) at 0.7, and the page count at 0.3.
    const std::string checksum = FormatText(" Suma kontrolna: %s ", {document.FooterChecksum()});
    unit.Rows() = {TextRow({{QString(), TextStyle::Rule}}),
                   TextRow({{ToQt(document.Date() + checksum), TextStyle::Caption, 0.7},
                            {PageOfPages(context), TextStyle::Caption, 0.3, false, Qt::AlignRight}})};
  });
}

}  // namespace

PrintDocument::PrintDocument(const pugi::xml_document& doc, int taskCount, std::string date, std::string footerChecksum,
                             FormHost* form)
    : form_(form), taskCount_(taskCount), date_(std::move(date)), footerChecksum_(std::move(footerChecksum)) {
  // Walks the whole tree in document order without recursion: down to the first child, otherwise
  // up to the nearest ancestor with a next sibling, ending once it climbs past the document node.
  // Only elements with an id attribute are indexed, and for a repeated id emplace keeps the first
  // one.
  for (pugi::xml_node node = doc.first_child(); node;) {
    if (node.type() == pugi::node_element)
      if (pugi::xml_attribute id = node.attribute("id")) index_.emplace(id.value(), node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
}

bool PrintDocument::NodeExists(std::string_view id) const { return index_.count(std::string(id)) > 0; }

pugi::xml_node PrintDocument::GetNode(std::string_view id) const {
  auto found = index_.find(std::string(id));
  // A missing id throws instead of returning an empty node.
  if (found == index_.end()) throw EPrintError(FormatText("Printing >> Node \"%s\" not found!", {std::string(id)}));
  return found->second;
}

std::string PrintDocument::GetText(std::string_view id) const { return GetNodeValue(GetNode(id)); }

const TStringGridEx* PrintDocument::FormTable(std::string_view id) const {
  // Any missing link (no form, no such control or no extended grid) gives nullptr, and ReadTable
  // then reads the tree.
  FormControl* control = form_ ? form_->FindControl(id) : nullptr;
  ExtendedGridAccess* table = control ? control->ExtendedGrid() : nullptr;
  return table ? table->Model() : nullptr;
}

void PrintDocument::ReadTable(std::string_view id, TStringGridEx& grid) const {
  // GetNode comes first, so a missing element throws even when the form keeps a model.
  const pugi::xml_node holder = GetNode(id);
  if (const TStringGridEx* model = FormTable(id))
    grid.CopyTableFrom(*model);
  else
    grid.LoadFromXHtml(holder);
}

int PrintDocument::PeriodsOfTask(int task) const {
  const std::string id = FormatText("B1_%d_IleLat", {task + 1});
  // A missing period element passes an empty choice to the configuration's rule.
  const std::string chosen = NodeExists(id) ? GetText(id) : std::string();
  return PlannedPeriods(Configuration(), PeriodChoiceIndex(Configuration(), chosen));
}

void BuildPrintForms(TPrintManager& manager, const PrintDocument& document) {
  const PrintFormPlan& plan = PrintForms();
  // The applicant's full name may take several lines; the metadata holds it on one.
  const std::string applicant =
      document.NodeExists("A1_PelnaNazwa") ? ToQt(document.GetText("A1_PelnaNazwa")).simplified().toStdString() : "";
  // Without the full-name element, the applicant is empty in both fields.
  manager.SetDocumentInfo({"Wniosek WZT – " + applicant, applicant});
  manager.SetHeader(Header(document));
  manager.SetFooter(Footer(document));
  // The forms before the tasks print once, then each task's forms task by task, then the forms
  // after the tasks once, and last each task's attachments; -1 stands for the whole application.
  AddForms(manager, document, plan.BeforeTasks, -1);
  for (int task = 0; task < document.TaskCount(); ++task) AddForms(manager, document, plan.PerTask, task);
  AddForms(manager, document, plan.AfterTasks, -1);
  for (int task = 0; task < document.TaskCount(); ++task) AddForms(manager, document, plan.TaskAttachments, task);
}

}  // namespace wzt::print
