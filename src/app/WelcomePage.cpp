/*
 * Builds the start page as a column: the logo, the two large buttons between equal stretches, and
 * a panel of rights labels at the bottom. Each picture and rights text is a LinkLabel holding an
 * address from the configuration; a left click only emits the page's LinkActivated with that
 * address and the label, leaving the opening to whoever listens. ShowBelowButtons later adds
 * panels to the buttons' column.
 */
#include "app/WelcomePage.hpp"

#include "core/document/Configuration.hpp"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The pictures are compiled into the static window library; its resources must be registered.
static void RegisterPictures() { Q_INIT_RESOURCE(pictures); }

namespace wzt::app {
namespace {

// Reads the configuration value under the given key and turns the std::string into a QString.
QString Address(const char* item) { return QString::fromStdString(ConfigValue(item)); }

// A picture or text that opens a web page when clicked; a text of the rights panel turns to the
// desktop's link colour while the mouse is over it.
class LinkLabel : public QLabel {
 public:
  // The address is also the tooltip; page is whose signal the label emits, and lightsUp is set
  // only for the rights texts.
  LinkLabel(QString address, WelcomePage* page, bool lightsUp = false)
      : address_(std::move(address)), page_(page), lightsUp_(lightsUp) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(address_);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Other buttons do nothing; the release, not the press, counts as the click.
    if (event->button() == Qt::LeftButton) emit page_->LinkActivated(address_, this);
  }
  void enterEvent(QEnterEvent* event) override {
    LightUp(true);
    QLabel::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    LightUp(false);
    QLabel::leaveEvent(event);
  }

 private:
  // Both colours come from the parent's palette (the rights panel, once the row layout has taken
  // the label), since the label's own palette already holds the link colour after entering.
  void LightUp(bool on) {
    if (!lightsUp_) return;
    QPalette colours = palette();
    const QPalette& panel = parentWidget()->palette();
    colours.setColor(QPalette::WindowText, on ? panel.color(QPalette::Link) : panel.color(QPalette::WindowText));
    setPalette(colours);
  }
  QString address_;
  WelcomePage* page_;
  bool lightsUp_;
};

QPushButton* BigButton(QAction* action, QWidget* parent) {
  // Drops the menu's mnemonic marks, so "&Nowy wniosek" shows as "Nowy wniosek".
  auto* button = new QPushButton(action->text().remove('&'), parent);
  button->setMinimumSize(260, 56);
  QFont font = button->font();
  // The caption grows by 1.4, e.g. 10 pt to 14 pt.
  font.setPointSizeF(font.pointSizeF() * 1.4);
  font.setBold(true);
  button->setFont(font);
  button->setToolTip(action->toolTip());
  // The button triggers the action itself, so button and menu run the same command and its
  // enabling.
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

}  // namespace

WelcomePage::WelcomePage(QAction* newApplication, QAction* openApplication, QWidget* parent) : QWidget(parent) {
  RegisterPictures();
  setObjectName("DorvaLogo");
  auto* column = new QVBoxLayout(this);

  auto* logo = new LinkLabel(Address("AdresFunduszu"), this);
  logo->setObjectName("LogoImage");
  logo->setPixmap(QPixmap(":/pictures/logo.jpg"));
  logo->setAlignment(Qt::AlignCenter);
  column->addWidget(logo);
  // This stretch and the one after the buttons both have factor 1, so the free height splits
  // evenly and the buttons sit midway.
  column->addStretch(1);

  // Kept so that ShowBelowButtons can add under the buttons after construction.
  auto* buttons = buttons_ = new QVBoxLayout;
  buttons->setSpacing(16);
  buttons->addWidget(BigButton(newApplication, this), 0, Qt::AlignHCenter);
  buttons->addWidget(BigButton(openApplication, this), 0, Qt::AlignHCenter);
  column->addLayout(buttons);
  column->addStretch(1);

  auto* rights = new QWidget(this);
  rights->setObjectName("RightsPanel");
  auto* row = new QHBoxLayout(rights);
  auto* notice = new LinkLabel(Address("AdresFunduszu"), this, true);
  notice->setObjectName("DORVALabel");
  notice->setText(QString("Fundusz DORVA - konkurs nr %1\nWszelkie prawa zastrzeżone.\n%2")
                      .arg(QString::fromStdString(ConfigValue("NumerKonkursu")), Address("AdresFunduszu")));
  row->addWidget(notice);
  // Pushes the producer's label and picture to the right edge.
  row->addStretch(1);
  auto* producer = new LinkLabel(Address("AdresProducenta"), this, true);
  producer->setObjectName("BRVLabel");
  producer->setText("Program przygotował:\n" + Address("AdresProducenta"));
  producer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(producer);
  auto* producerPicture = new LinkLabel(Address("AdresProducenta"), this);
  producerPicture->setObjectName("BRVImage");
  producerPicture->setPixmap(QPixmap(":/pictures/producer.jpg"));
  row->addWidget(producerPicture);
  column->addWidget(rights);
}

// Appended after what the column already holds; the layout makes the page the panel's parent.
void WelcomePage::ShowBelowButtons(QWidget* panel) { buttons_->addWidget(panel, 0, Qt::AlignHCenter); }

}  // namespace wzt::app
