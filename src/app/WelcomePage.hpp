#pragma once
#include <QWidget>

class QAction;
class QVBoxLayout;

namespace wzt::app {

// Page 0: the fund's logo, the two large buttons for a new or an existing application, and the
// rights notice with the producer's label. The pictures and rights labels open web pages.
class WelcomePage : public QWidget {
  Q_OBJECT
 public:
  // The commands of the large buttons, in their order.
  explicit WelcomePage(const QList<QAction*>& commands, QWidget* parent = nullptr);
  // A panel in the middle column, under the two buttons.
  void ShowBelowButtons(QWidget* panel);

 signals:
  void LinkActivated(const QString& address, QWidget* source);

 private:
  QVBoxLayout* buttons_ = nullptr;
};

}  // namespace wzt::app
