/*
 * Builds the window's form pages from the form description and serves them to the document as
 * FormControls. Building is lazy: EnsureBuilt runs on the first lookup, on a request for the
 * controls, or when a page other than the welcome page is shown. It builds every other page once,
 * as a scroll area in the stacked widget. Each page gets section headers, explanations and one
 * QFormLayout per section, and each control's factory output is placed in the matching layout.
 * Built controls are indexed under their folded name for FindControl and under their base name for
 * WidgetOf. Signals report built pages and controls, links that are clicked, and messages.
 */
#include "app/QtFormHost.hpp"
#include "print/QtText.hpp"

#include "app/BudgetPage.hpp"
#include "app/ControlFactories.hpp"
#include "app/GroupedRows.hpp"
#include "app/WrappedLabel.hpp"
#include "app/accessibility/Accessibility.hpp"
#include "app/accessibility/ProgramColours.hpp"
#include "core/document/Configuration.hpp"
#include "core/text/TextCase.hpp"
#include "core/form/FormDescription.hpp"
#include "core/refresh/AttachmentLinkDestination.hpp"

#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

namespace wzt::app {
namespace {


// A section header: white bold title on a blue gradient with rounded top corners. Painted by
// hand: a style sheet per header made building the pages several times slower.
class SectionHeader : public WrappedLabel {
 public:
  // The white text comes from the palette's WindowText role, which the label draws with.
  SectionHeader(const QString& title, QWidget* parent) : WrappedLabel(title, parent) {
    setContentsMargins(10, 6, 10, 6);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
  }

 protected:
  // The background is painted first and QLabel's own painting runs afterwards, so the text lies on
  // top.
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, ToColour(kHeaderGradientStart));
    gradient.setColorAt(1, ToColour(kHeaderGradientEnd));
    // Rounded top corners, square bottom ones.
    QPainterPath rounded;
    rounded.addRoundedRect(rect(), 8, 8);
    QPainterPath bottom;
    // Joining a plain lower half to the rounded rectangle squares the bottom corners: for a
    // 40-pixel header, the rectangle from y 20 to 40 covers them.
    bottom.addRect(0, height() / 2, width(), height() - height() / 2);
    painter.fillPath(rounded.united(bottom), gradient);
    // The painter is ended before QLabel paints the same widget, because a paint device takes only
    // one active painter at a time.
    painter.end();
    QLabel::paintEvent(event);
  }
};

QLabel* MakeSectionHeader(const QString& title, QWidget* parent) {
  auto* header = new SectionHeader(title, parent);
  MarkAsHeading(*header);
  return header;
}

// Captions stand in one column of the same width on every page, with their note in smaller
// grey type below.
constexpr int kCaptionWidth = 300;

void SetCaption(QLabel& label, const QString& caption, const std::string& note) {
  // Without a note the caption is plain text, so characters like < show as typed. With a note it
  // becomes rich text: both parts are HTML-escaped and the note is set small, in NoteColour, after
  // a line break.
  if (note.empty()) {
    label.setTextFormat(Qt::PlainText);
    label.setText(caption);
  } else {
    label.setTextFormat(Qt::RichText);
    label.setText(caption.toHtmlEscaped() + "<br><span style=\"color:" + NoteColour(label.palette()).name() +
                  "; font-size:small\">" + ToQt(note).toHtmlEscaped() + "</span>");
  }
}

QLabel* MakeCaption(const QString& caption, const std::string& note) {
  auto* label = new WrappedLabel;
  label->setFixedWidth(kCaptionWidth);
  SetCaption(*label, caption, note);
  return label;
}

// Explanations under a section header, one paragraph per line.
QLabel* MakeExplanation(const QString& text, QWidget* parent) {
  auto* label = new WrappedLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setContentsMargins(4, 4, 4, 8);
  QString paragraphs;
  // Each line becomes an escaped paragraph with a small gap below: "A\nB" gives two paragraphs,
  // and an empty line gives an empty one.
  for (const QString& line : text.split('\n')) paragraphs += "<p style=\"margin-bottom:6px\">" + line.toHtmlEscaped() + "</p>";
  label->setText(paragraphs);
  return label;
}

// "patrz "Załączniki"": a link in the desktop's link colour, underlined under the mouse.
class AttachmentLinkLabel : public QLabel {
 public:
  AttachmentLinkLabel(const AttachmentLinkSpec& link, std::function<void()> clicked)
      : QLabel("patrz \"Załączniki\""), clicked_(std::move(clicked)) {
    setObjectName(ToQt(link.Name));
    setCursor(Qt::PointingHandCursor);
    QPalette colours = palette();
    // The label draws its text in WindowText, so that role takes the palette's Link colour.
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
    // A click counts only when the button is released over the label, so a press dragged off it
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_();
    QLabel::mouseReleaseEvent(event);
  }

 private:
  void Underline(bool on) {
    QFont underlined = font();
    underlined.setUnderline(on);
    setFont(underlined);
  }
  std::function<void()> clicked_;
};

// The competition's own texts above its tables, from the configuration: the table, the label and
// the configuration item.
struct DescriptionAbove {
  const char* Table;
  const char* Label;
  const char* Item;
};
// For each grid named here, its description label is added to the same form just before the grid's
// row.
constexpr DescriptionAbove kDescriptionsAbove[] = {
    {"AZ4_Grid", "AZ4_DescriptionLabel", "AZ4_Description"},
    {"BZ5_Grid", "BZ5_DescriptionLabel", "BZ5_Description"},
};

QLabel* MakeDescription(const DescriptionAbove& description) {
  // CR LF breaks from the configuration become plain line breaks for the label.
  auto* label = new WrappedLabel(ToQt(ConfigValue(description.Item)).replace("\r\n", "\n"));
  label->setObjectName(description.Label);
  label->setContentsMargins(0, 4, 0, 4);
  return label;
}

// The remarks beside the task name: italic, all three underlined while the mouse is over any of
// them, each opening the competition's announcement.
class RemarkLinks : public QWidget {
 public:
  // All three labels share one hover handler, so entering any of them underlines all three.
  RemarkLinks(QtFormHost& host) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(0);
    const std::pair<const char*, const char*> remarks[] = {
        {"Label41", "Uwaga! Nazwę zadania wybiera się z listy zadań wskazanych w ogłoszeniu o konkursie."},
        {"Label1", "Opis każdego z zadań i warunki jego realizacji podaje ogłoszenie o konkursie"},
        {"Label378", "(kliknij, aby otworzyć ogłoszenie o konkursie)."},
    };
    const QString address = ToQt(ConfigValue("AdresOgloszenia"));
    for (const auto& [name, text] : remarks) {
      // Every click reports the same announcement address, read once from the configuration, with
      // the clicked label as the source.
      auto* label = new LinkText(text, [this, &host, address](QWidget* source) {
        emit host.LinkActivated(address, source);
      }, [this](bool over) { Underline(over); });
      label->setObjectName(name);
      label->setToolTip(address);
      column->addWidget(label);
      labels_ << label;
    }
    // Sets the italic font at once, before any hover happens.
    Underline(false);
  }

 private:
  class LinkText : public WrappedLabel {
   public:
    LinkText(const QString& text, std::function<void(QWidget*)> clicked, std::function<void(bool)> hovered)
        : WrappedLabel(text), clicked_(std::move(clicked)), hovered_(std::move(hovered)) {
      setCursor(Qt::PointingHandCursor);
    }

   protected:
    void enterEvent(QEnterEvent* event) override {
      hovered_(true);
      QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
      hovered_(false);
      QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
      if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clicked_(this);
      QLabel::mouseReleaseEvent(event);
    }

   private:
    std::function<void(QWidget*)> clicked_;
    std::function<void(bool)> hovered_;
  };

  // Italic is set again together with the underline, because setFont replaces the whole font.
  void Underline(bool on) {
    for (QLabel* label : labels_) {
      QFont font = label->font();
      font.setItalic(true);
      font.setUnderline(on);
      label->setFont(font);
    }
  }
  QList<QLabel*> labels_;
};

// A control's row on its page, with its caption where its kind wants it.
void PlaceRow(QFormLayout& form, RowPlacement placement, const ControlSpec& entry, QWidget* row) {
  // Alone spans the whole row. UnderCaption puts a plain caption on its own row above.
  // BesideCaption uses the fixed-width caption named after the control plus "_Label".
  switch (placement) {
    case RowPlacement::Alone:
      return form.addRow(row);
    case RowPlacement::UnderCaption:
      form.addRow(new QLabel(CaptionOf(entry)));
      return form.addRow(row);
    case RowPlacement::BesideCaption: {
      QLabel* caption = MakeCaption(CaptionOf(entry), entry.Note);
      caption->setObjectName(ToQt(entry.Name + "_Label"));
      return form.addRow(caption, row);
    }
  }
}

}  // namespace

QtFormHost::QtFormHost(QStackedWidget& notebook) : notebook_(notebook) {}

void QtFormHost::EnsureBuilt() {
  // built_ is set before any page is built, so EnsureBuilt calls made during building, for example
  // from the emitted signals, return at once instead of starting again.
  if (built_) return;
  built_ = true;
  for (const PageSpec& page : FormPages())
    if (page.Id != Page::Welcome) BuildPage(page.Id, page.ScrollBox);
  emit PagesBuilt();
}

QtFormHost::~QtFormHost() = default;

void QtFormHost::BuildPage(Page page, const std::string& scrollBox) {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  area->setFocusPolicy(Qt::NoFocus);  // Tab goes from field to field, never to the page itself
  NamePage(*area, scrollBox);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  notebook_.insertWidget(PageIndex(page), area);

  auto box = std::make_unique<QtScrollBoxControl>(*this, scrollBox, area);
  // The scroll box itself is indexed, so FindControl also finds the page by its name.
  byFoldedName_[FoldAsciiCase(scrollBox)] = box.get();

  // Sections in their order; controls of a section follow its header. Controls that name no
  // known section stand at the top of the page.
  std::vector<std::string> sections{""};
  // Maps each section name to its form layout. The empty name is the form at the top of the page,
  // created first.
  std::map<std::string, QFormLayout*> formOf;
  for (const SectionSpec& section : FormSections()) {
    if (section.Container != scrollBox) continue;
    sections.push_back(section.Name);
  }
  // A section with no form on this page falls back to the top form. formOf[""] exists because ""
  // is first in sections.
  auto formFor = [&](const std::string& section) {
    auto found = formOf.find(section);
    if (found != formOf.end()) return found->second;
    return formOf[""];
  };
  for (const std::string& name : sections) {
    if (!name.empty()) {
      // The header and the optional explanation are found by matching the section name across all
      // sections.
      for (const SectionSpec& section : FormSections())
        if (section.Name == name) {
          QLabel* header = MakeSectionHeader(ToQt(section.Title), content);
          header->setObjectName(ToQt(section.Name));
          column->addWidget(header);
          if (!section.Text.empty()) column->addWidget(MakeExplanation(ToQt(section.Text).trimmed(), content));
        }
    }
    auto* form = new QFormLayout;
    // A field too wide for the space beside its caption moves to the line below it.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);
    formOf[name] = form;
  }
  GroupedRows groups;
  // Controls of this page are handled in the order of FormControls(): each is built by its kind's
  // factory, described, placed in its section's form, indexed and handed to the scroll box.
  for (const ControlSpec& entry : FormControls()) {
    if (entry.Container != scrollBox) continue;
    const ControlFactory& factory = FactoryFor(entry);
    BuiltControl built = factory.Build(entry, *this);
    QWidget* widget = built.Control->Widget();
    DescribeControl(*widget, *built.Row, entry, Reports);
    QFormLayout* form = formFor(entry.Section);
    for (const DescriptionAbove& description : kDescriptionsAbove)
      if (entry.Name == description.Table) form->addRow(MakeDescription(description));
    // Rows that belong to a group are placed by the group. Only rows it does not take use the
    // factory's placement.
    if (!groups.Place(entry, built.Row, *form)) PlaceRow(*form, factory.Placement, entry, built.Row);
    // The remarks go directly after the task name's row.
    if (entry.Name == "B1_NazwaZadania") form->addRow(new RemarkLinks(*this));
    for (const AttachmentLinkSpec& link : AttachmentLinks())
      if (link.Row == entry.Name) AddLink(*form, built.Row, link);
    // Base names stay as built, while byFoldedName_ follows renames.
    widgetsByBaseName_[entry.Name] = widget;
    widget->setProperty("baseName", ToQt(entry.Name));
    // Indexing happens before ownership moves into the box. Moving the unique_ptr does not move
    // the control, so the indexed pointers stay valid while the box lives.
    Register(*built.Control);
    box->AddChild(std::move(built.Control));
    emit ControlBuilt(entry, built.Row);
  }
  // The stretch at the end keeps rows at the top of a page taller than its content.
  column->addStretch(1);
  scrollBoxes_.push_back(std::move(box));
  emit PageBuilt(page, area);
}

// The link stands after the answers of its row; the row's caption says what the competition asks
// for, and a row whose attachment the competition does not ask for stays disabled.
void QtFormHost::AddLink(QFormLayout& form, QWidget* row, const AttachmentLinkSpec& link) {
  // The destination supplies the caption text, its note and whether the row can be used.
  const LinkDestination destination = DestinationOf(link);
  if (auto* caption = qobject_cast<QLabel*>(form.labelForField(row))) {
    caption->setObjectName(ToQt(link.CaptionName));
    SetCaption(*caption, ToQt(destination.RowLabel), destination.Note);
    caption->setEnabled(destination.Available);
  }
  auto* answers = qobject_cast<QBoxLayout*>(row->layout());
  // The link is inserted at count() - 1, before the last item of the row's box layout.
  answers->insertWidget(answers->count() - 1, new AttachmentLinkLabel(link, [this, &link] { emit AttachmentLinkClicked(link); }));
  row->setEnabled(destination.Available);
}

void QtFormHost::Register(QtControl& control) {
  // Children are indexed as well, so a radio button is found by its own name.
  byFoldedName_[FoldAsciiCase(control.Name())] = &control;
  for (const auto& child : control.OwnChildren()) Register(*child);
}

FormControl* QtFormHost::FindControl(std::string_view name) {
  EnsureBuilt();
  // The lookup uses the same FoldAsciiCase key as Register. An unknown name gives null.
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
  // Showing the welcome page does not build the other pages.
  if (page != Page::Welcome) EnsureBuilt();
  notebook_.setCurrentIndex(PageIndex(page));
}

void QtFormHost::RebuildBudgetGrid() {
  // Both budget calls do nothing while no budget page is set.
  if (Budget) Budget->Tables().Rebuild();
}

void QtFormHost::TaskShown(int taskNumber) {
  if (Budget) Budget->Tables().ShowTask(taskNumber);
}

void QtFormHost::ShowMessage(MessageKind kind, const std::string& text) {
  // CR LF becomes a plain line break before the text reaches the window.
  emit MessageShown(kind, QString::fromStdString(text).replace("\r\n", "\n"));
}

QWidget* QtFormHost::WidgetOf(const std::string& baseName) {
  EnsureBuilt();
  auto found = widgetsByBaseName_.find(baseName);
  // Null when no control was built under that base name.
  return found == widgetsByBaseName_.end() ? nullptr : found->second;
}

void QtFormHost::ControlRenamed(QtControl& control, const std::string& before, const std::string& after) {
  auto found = byFoldedName_.find(FoldAsciiCase(before));
  // The old entry is removed only while it still points at this control, so another control now
  // holding that name keeps it. The new name then overwrites any entry already there.
  if (found != byFoldedName_.end() && found->second == &control) byFoldedName_.erase(found);
  byFoldedName_[FoldAsciiCase(after)] = &control;
}

}  // namespace wzt::app
