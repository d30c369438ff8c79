#include "app/QtFormHost.hpp"

#include "app/GridWidget.hpp"
#include "app/QtExtendedGrid.hpp"
#include "core/text/TextCase.hpp"
#include "core/form/FormDescription.hpp"
#include "core/validation/KeyFilters.hpp"
#include "core/form/ListTableAccess.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace wzt::app {
namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// A section header: white bold title on a blue gradient with rounded top corners. Painted by
// hand: a style sheet per header made building the pages several times slower.
class SectionHeader : public QLabel {
 public:
  SectionHeader(const QString& title, QWidget* parent) : QLabel(title, parent) {
    setWordWrap(true);
    setContentsMargins(10, 6, 10, 6);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    gradient.setColorAt(1, QColor(0x5b, 0x8f, 0xd1));
    // Rounded top corners, square bottom ones.
    QPainterPath rounded;
    rounded.addRoundedRect(rect(), 8, 8);
    QPainterPath bottom;
    bottom.addRect(0, height() / 2, width(), height() - height() / 2);
    painter.fillPath(rounded.united(bottom), gradient);
    painter.end();
    QLabel::paintEvent(event);
  }
};

QLabel* MakeSectionHeader(const QString& title, QWidget* parent) { return new SectionHeader(title, parent); }

// Typed characters go through the field's key filter one by one; several characters arriving
// at once (a paste, a drop) are filtered here the same way, and what typing could not have put
// into the field is left out.
void FilterInsertions(QLineEdit* edit, KeyFilter filter) {
  auto before = std::make_shared<QString>();
  QObject::connect(edit, &QLineEdit::textChanged, edit, [before](const QString& text) { *before = text; });
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, filter, before](const QString& text) {
    qsizetype prefix = 0;
    while (prefix < before->size() && prefix < text.size() && (*before)[prefix] == text[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < before->size() - prefix && suffix < text.size() - prefix &&
           (*before)[before->size() - 1 - suffix] == text[text.size() - 1 - suffix])
      ++suffix;
    QString inserted = text.mid(prefix, text.size() - prefix - suffix);
    if (inserted.size() <= 1) return;  // a typed character: its key filter has run
    QString kept = QString::fromStdString(FilterInsertedText(filter, inserted.toStdString()));
    if (kept == inserted) return;
    QApplication::beep();
    edit->setText(text.left(prefix) + kept + text.right(suffix));
    edit->setCursorPosition(static_cast<int>(prefix + kept.size()));
  });
}

QString CaptionOf(const ControlSpec& entry) {
  return ToQt(entry.Caption.empty() ? entry.Name : entry.Caption);
}

// Captions stand in one column of the same width on every page, with their note in smaller
// grey type below.
constexpr int kCaptionWidth = 300;

QLabel* MakeCaption(const QString& caption, const std::string& note) {
  auto* label = new QLabel;
  label->setWordWrap(true);
  label->setFixedWidth(kCaptionWidth);
  if (note.empty()) {
    label->setText(caption);
  } else {
    label->setTextFormat(Qt::RichText);
    label->setText(caption.toHtmlEscaped() + "<br><span style=\"color:#606060; font-size:small\">" +
                   ToQt(note).toHtmlEscaped() + "</span>");
  }
  return label;
}

// Explanations under a section header, one paragraph per line.
QLabel* MakeExplanation(const QString& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setContentsMargins(4, 4, 4, 8);
  QString paragraphs;
  for (const QString& line : text.split('\n')) paragraphs += "<p style=\"margin-bottom:6px\">" + line.toHtmlEscaped() + "</p>";
  label->setText(paragraphs);
  return label;
}

// "patrz "Załączniki"": a link in the desktop's link colour, underlined under the mouse.
class AttachmentLinkLabel : public QLabel {
 public:
  AttachmentLinkLabel(const AttachmentLinkSpec& link, std::function<void(const AttachmentLinkSpec&)>& clicked)
      : QLabel("patrz \"Załączniki\""), link_(link), clicked_(clicked) {
    setObjectName(ToQt(link.Name));
    setCursor(Qt::PointingHandCursor);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
    setPalette(colours);
  }

 protected:
  void enterEvent(QEnterEvent* event) override {
    Underline(true);
    QLabel::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    Underline(false);
    QLabel::leaveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked_) clicked_(link_);
    QLabel::mouseReleaseEvent(event);
  }

 private:
  void Underline(bool on) {
    QFont underlined = font();
    underlined.setUnderline(on);
    setFont(underlined);
  }
  const AttachmentLinkSpec& link_;
  std::function<void(const AttachmentLinkSpec&)>& clicked_;
};

}  // namespace

QtFormHost::QtFormHost(QStackedWidget& notebook) : notebook_(notebook) {}

void QtFormHost::EnsureBuilt() {
  if (built_) return;
  built_ = true;
  for (const PageSpec& page : FormPages())
    if (page.Id != Page::Welcome) BuildPage(page.Id, page.ScrollBox);
}

QtFormHost::~QtFormHost() = default;

void QtFormHost::BuildPage(Page page, const std::string& scrollBox) {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  notebook_.insertWidget(PageIndex(page), area);

  auto box = std::make_unique<QtScrollBoxControl>(*this, scrollBox, area);
  byFoldedName_[FoldAsciiCase(scrollBox)] = box.get();

  // Sections in their order; controls of a section follow its header. Controls that name no
  // known section stand at the top of the page.
  std::vector<std::string> sections{""};
  std::map<std::string, QFormLayout*> formOf;
  for (const SectionSpec& section : FormSections()) {
    if (section.Container != scrollBox) continue;
    sections.push_back(section.Name);
  }
  auto formFor = [&](const std::string& section) {
    auto found = formOf.find(section);
    if (found != formOf.end()) return found->second;
    return formOf[""];
  };
  for (const std::string& name : sections) {
    if (!name.empty()) {
      for (const SectionSpec& section : FormSections())
        if (section.Name == name) {
          QLabel* header = MakeSectionHeader(ToQt(section.Title), content);
          header->setObjectName(ToQt(section.Name));
          column->addWidget(header);
          if (!section.Text.empty()) column->addWidget(MakeExplanation(ToQt(section.Text).trimmed(), content));
        }
    }
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);
    formOf[name] = form;
  }
  for (const ControlSpec& entry : FormControls()) {
    if (entry.Container != scrollBox) continue;
    QWidget* widget = nullptr;
    std::unique_ptr<QtControl> control = MakeControl(entry, widget);
    QFormLayout* form = formFor(entry.Section);
    QWidget* row = entry.DatePicker ? WithDateButton(*control, widget) : widget;
    if (entry.Kind == ControlKind::CheckBox) {
      form->addRow(row);
    } else if (entry.Kind == ControlKind::ExtendedGrid || entry.Kind == ControlKind::StringGrid) {
      // Tables take the whole width of the page, under their caption.
      form->addRow(new QLabel(CaptionOf(entry), content));
      form->addRow(row);
    } else {
      form->addRow(MakeCaption(CaptionOf(entry), entry.Note), row);
    }
    for (const AttachmentLinkSpec& link : AttachmentLinks()) {
      if (link.After != entry.Name) continue;
      QLabel* label = MakeCaption(ToQt(link.RowLabel), "");
      label->setObjectName(ToQt(link.Name + "_Label1"));
      form->addRow(label, new AttachmentLinkLabel(link, AttachmentLinkClicked));
    }
    widgetsByBaseName_[entry.Name] = widget;
    widget->setProperty("baseName", ToQt(entry.Name));
    if (entry.LargeMemo) widget->setProperty("largeMemo", true);
    box->AddChild(std::move(control));
  }
  column->addStretch(1);
  scrollBoxes_.push_back(std::move(box));
}

QWidget* QtFormHost::WithDateButton(QtControl& control, QWidget* field) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field, 1);
  auto* button = new QToolButton(row);
  button->setObjectName(ToQt(control.Name() + "_Btn"));
  button->setText("...");
  button->setToolTip("Wybierz datę z kalendarza");
  layout->addWidget(button);
  control.SetCompanion(button);
  auto* edit = qobject_cast<QLineEdit*>(field);
  if (edit && edit->isReadOnly()) button->setEnabled(false);
  QObject::connect(button, &QToolButton::clicked, button, [this, edit, button] {
    if (DateButtonClicked && edit) DateButtonClicked(edit, button);
  });
  return row;
}

std::unique_ptr<QtControl> QtFormHost::MakeControl(const ControlSpec& entry, QWidget*& widget) {
  std::unique_ptr<QtControl> control;
  switch (entry.Kind) {
    case ControlKind::Edit: {
      auto* edit = new QLineEdit;
      if (entry.MaxLength > 0) edit->setMaxLength(entry.MaxLength);
      if (entry.ReadOnly) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);  // Tab passes over what the program fills in
      }
      FilterInsertions(edit, entry.Filter);
      widget = edit;
      control = std::make_unique<QtLineEditControl>(*this, entry.Name, edit);
      break;
    }
    case ControlKind::Memo: {
      auto* memo = new QPlainTextEdit;
      memo->setTabChangesFocus(true);
      memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      widget = memo;
      control = std::make_unique<QtMemoControl>(*this, entry.Name, memo);
      break;
    }
    case ControlKind::Label: {
      auto* label = new QLabel;
      label->setWordWrap(true);
      widget = label;
      control = std::make_unique<QtLabelControl>(*this, entry.Name, label);
      break;
    }
    case ControlKind::List: {
      auto* box = new QComboBox;
      for (const std::string& item : entry.Items) box->addItem(ToQt(item));
      box->setCurrentIndex(-1);
      widget = box;
      control = std::make_unique<QtListControl>(*this, entry.Name, box);
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(CaptionOf(entry));
      widget = box;
      control = std::make_unique<QtCheckBoxControl>(*this, entry.Name, box);
      break;
    }
    case ControlKind::RadioPanel: {
      auto* panel = new QWidget;
      auto* row = new QHBoxLayout(panel);
      row->setContentsMargins(0, 0, 0, 0);
      auto group = std::make_unique<QtRadioPanelControl>(*this, entry.Name, panel);
      for (const RadioButtonSpec& answer : entry.RadioButtons) {
        auto* button = new QRadioButton(ToQt(answer.Caption).trimmed(), panel);
        button->setProperty("answer", ToQt(answer.Caption));
        row->addWidget(button);
        auto adapter = std::make_unique<QtRadioButtonControl>(*this, answer.Name, button);
        byFoldedName_[FoldAsciiCase(answer.Name)] = adapter.get();
        group->AddChild(std::move(adapter));
      }
      row->addStretch(1);
      widget = panel;
      control = std::move(group);
      break;
    }
    case ControlKind::StringGrid: {
      auto* table = new QTableWidget(1, entry.Columns);
      table->setMinimumHeight(120);
      widget = table;
      control = std::make_unique<QtPlainGridControl>(*this, entry.Name, table);
      break;
    }
    case ControlKind::ExtendedGrid:
      if (IsListTable(entry.Name)) {
        auto* grid = new GridWidget;
        widget = grid;
        control = std::make_unique<QtExtendedGridControl>(*this, entry.Name, grid);
        break;
      }
      [[fallthrough]];
    default: {
      auto* placeholder = new QLabel("Tabela (edycja w przygotowaniu)");
      placeholder->setEnabled(false);
      widget = placeholder;
      control = std::make_unique<QtKeptGridControl>(*this, entry.Name, placeholder);
      break;
    }
  }
  byFoldedName_[FoldAsciiCase(entry.Name)] = control.get();
  return control;
}

FormControl* QtFormHost::FindControl(std::string_view name) {
  EnsureBuilt();
  auto found = byFoldedName_.find(FoldAsciiCase(name));
  return found == byFoldedName_.end() ? nullptr : found->second;
}

std::vector<FormControl*> QtFormHost::Controls() {
  EnsureBuilt();
  return ControlsWithin(scrollBoxes_);
}

std::vector<FormControl*> QtFormHost::TaskContainers() { return FindTaskContainers(*this); }

void QtFormHost::ClearControls() {
  if (!built_) return;  // nothing was filled yet
  for (FormControl* control : Controls()) ClearControl(*control);
}

void QtFormHost::ShowPage(Page page) {
  if (page != Page::Welcome) EnsureBuilt();
  notebook_.setCurrentIndex(PageIndex(page));
}

void QtFormHost::ShowMessage(MessageKind kind, const std::string& text) {
  if (MessageShown) MessageShown(kind, QString::fromStdString(text).replace("\r\n", "\n"));
}

QWidget* QtFormHost::WidgetOf(const std::string& baseName) {
  EnsureBuilt();
  auto found = widgetsByBaseName_.find(baseName);
  return found == widgetsByBaseName_.end() ? nullptr : found->second;
}

void QtFormHost::ControlRenamed(QtControl& control, const std::string& before, const std::string& after) {
  auto found = byFoldedName_.find(FoldAsciiCase(before));
  if (found != byFoldedName_.end() && found->second == &control) byFoldedName_.erase(found);
  byFoldedName_[FoldAsciiCase(after)] = &control;
}

}  // namespace wzt::app
