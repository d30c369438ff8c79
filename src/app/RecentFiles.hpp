#pragma once
#include <QMenu>
#include <QObject>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace wzt::app {

// The applications last opened or saved, newest first, kept in the user's settings so that the
// next run offers them again. A file that no longer exists stays listed until it is removed.
class RecentFiles : public QObject {
  Q_OBJECT
 public:
  static constexpr int kCapacity = 8;

  explicit RecentFiles(QObject* parent = nullptr);

  QStringList Files() const;
  // The file goes to the top of the list (once); the oldest beyond the capacity go.
  void Add(const QString& path);
  void Remove(const QString& path);
  void RemoveMissing();
  void Clear();
  static bool Exists(const QString& path);
  // "wniosek.wzt (/home/ola/wnioski)": the name first, the folder after it.
  static QString Caption(const QString& path);

 signals:
  void Changed();
  // The user chose a file of the list.
  void OpenRequested(const QString& path);

 private:
  void Store(const QStringList& files);
};

// The list as a submenu of "Plik": a missing file greyed, with commands to remove the missing
// files or the whole list.
class RecentFilesMenu : public QMenu {
  Q_OBJECT
 public:
  RecentFilesMenu(RecentFiles& files, QWidget* parent);

 private:
  void Rebuild();

  RecentFiles& files_;
};

// The same list on the welcome page, under its two buttons; hidden while the list is empty.
class RecentFilesPanel : public QWidget {
  Q_OBJECT
 public:
  RecentFilesPanel(RecentFiles& files, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Rebuild();

  RecentFiles& files_;
  QVBoxLayout* rows_ = nullptr;
};

}  // namespace wzt::app
