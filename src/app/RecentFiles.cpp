/*
 * Keeps the list of recently used files in the user's native settings under one key, and shows it
 * twice: as a menu and as a panel of buttons. Every change goes through Store, which writes the
 * list, syncs it and emits Changed. The panel rebuilds on Changed and whenever it is shown, while
 * the menu rebuilds each time it is about to open. Neither view keeps its own copy of the list;
 * each rebuild reads it afresh. Choosing an entry in either view only emits OpenRequested on the
 * shared RecentFiles object.
 */
#include "app/RecentFiles.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace wzt::app {
namespace {

constexpr const char* kSettingsKey = "OstatnioUzywanePliki";

// A fresh settings object for the same organisation and application on each call lets Files and
// Store share one store without a member.
QSettings UserSettings() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "wzt-generator", "wzt-generator"); }

}  // namespace

RecentFiles::RecentFiles(QObject* parent) : QObject(parent) {}

QStringList RecentFiles::Files() const { return UserSettings().value(kSettingsKey).toStringList(); }

void RecentFiles::Store(const QStringList& files) {
  QSettings settings = UserSettings();
  settings.setValue(kSettingsKey, files);
  // sync flushes the list to storage now rather than at some later point.
  settings.sync();
  emit Changed();
}

void RecentFiles::Add(const QString& path) {
  // Blank or whitespace-only paths never enter the list.
  if (path.trimmed().isEmpty()) return;
  // With the absolute path, two spellings of one file make one entry. Removing it before
  // prepending keeps each path once and moves a reopened file to the top, so [a, b, c] with b
  // added becomes [b, a, c].
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = Files();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kCapacity) files.removeLast();
  Store(files);
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  // removeAll returns how many entries went, so the list is stored and Changed emitted only when
  // something was removed. The path is compared as given, not made absolute as in Add.
  if (files.removeAll(path) > 0) Store(files);
}

void RecentFiles::RemoveMissing() {
  QStringList files = Files();
  // Stored only when at least one missing file was dropped.
  if (files.removeIf([](const QString& file) { return !Exists(file); }) > 0) Store(files);
}

void RecentFiles::Clear() { Store({}); }

bool RecentFiles::Exists(const QString& path) { return QFileInfo(path).isFile(); }

QString RecentFiles::Caption(const QString& path) {
  const QFileInfo file(path);
  // The two spaces are part of the text, so "/data/a.wzt" becomes "a.wzt  (/data)", with native
  // separators in the folder.
  return file.fileName() + "  (" + QDir::toNativeSeparators(file.absolutePath()) + ")";
}

// ---- Menu --------------------------------------------------------------------------------------

RecentFilesMenu::RecentFilesMenu(RecentFiles& files, QWidget* parent)
    : QMenu("Ostatnio &używane", parent), files_(files) {
  setObjectName("RecentFilesMenu");
  setToolTipsVisible(true);
  // Built when opened, so that a file deleted meanwhile shows greyed.
  connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::Rebuild);
  Rebuild();
}

void RecentFilesMenu::Rebuild() {
  clear();
  const QStringList files = files_.Files();
  // The empty list gets a disabled placeholder; the loop then adds nothing, and "clear" stays
  // disabled.
  if (files.isEmpty()) addAction("(lista jest pusta)")->setEnabled(false);
  bool anyMissing = false;
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    // Entries get the accelerators &1, &2… from their position. Ampersands in the caption are
    // doubled so they show as text instead of marking a shortcut.
    QAction* entry = addAction(QString("&%1 %2").arg(i + 1).arg(RecentFiles::Caption(file).replace('&', "&&")));
    const bool exists = RecentFiles::Exists(file);
    anyMissing = anyMissing || !exists;
    entry->setEnabled(exists);
    entry->setToolTip(exists ? file : "Plik nie istnieje: " + file);
    // file is captured by value, so the entry opens the path it showed; the signal is emitted on
    // the shared list object.
    connect(entry, &QAction::triggered, &files_, [this, file] { emit files_.OpenRequested(file); });
  }
  addSeparator();
  QAction* removeMissing = addAction("Usuń z listy &nieistniejące pliki");
  removeMissing->setObjectName("RemoveMissingRecentFiles");
  // Enabled only if the loop met a missing file.
  removeMissing->setEnabled(anyMissing);
  connect(removeMissing, &QAction::triggered, &files_, &RecentFiles::RemoveMissing);
  QAction* clearAll = addAction("&Wyczyść listę");
  clearAll->setObjectName("ClearRecentFiles");
  clearAll->setEnabled(!files.isEmpty());
  connect(clearAll, &QAction::triggered, &files_, &RecentFiles::Clear);
}

// ---- Welcome page ------------------------------------------------------------------------------

RecentFilesPanel::RecentFilesPanel(RecentFiles& files, QWidget* parent) : QWidget(parent), files_(files) {
  setObjectName("RecentFilesPanel");
  rows_ = new QVBoxLayout(this);
  rows_->setSpacing(2);
  connect(&files_, &RecentFiles::Changed, this, &RecentFilesPanel::Rebuild);
  Rebuild();
}

void RecentFilesPanel::showEvent(QShowEvent* event) {
  Rebuild();
  QWidget::showEvent(event);
}

void RecentFilesPanel::Rebuild() {
  // takeAt(0) until null empties the layout, the title included.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    // A button may be the one clicked that led here: it goes once its click is over.
    if (QWidget* row = item->widget()) {
      // Hidden at once, because deleteLater waits for the event loop.
      row->hide();
      row->deleteLater();
    }
    delete item;
  }
  const QStringList files = files_.Files();
  // With the early return, an empty list leaves the panel hidden and without a title.
  setVisible(!files.isEmpty());
  if (files.isEmpty()) return;
  auto* title = new QLabel("<b>Ostatnio używane wnioski:</b>", this);
  rows_->addWidget(title);
  bool anyMissing = false;
  for (const QString& file : files) {
    auto* entry = new QPushButton(RecentFiles::Caption(file).replace('&', "&&"), this);
    entry->setFlat(true);
    entry->setStyleSheet("text-align: left; padding: 2px 6px;");
    const bool exists = RecentFiles::Exists(file);
    anyMissing = anyMissing || !exists;
    entry->setEnabled(exists);
    entry->setToolTip(exists ? file : "Plik nie istnieje: " + file);
    // The pointing cursor is set only on entries that can be clicked.
    if (exists) entry->setCursor(Qt::PointingHandCursor);
    connect(entry, &QPushButton::clicked, &files_, [this, file] { emit files_.OpenRequested(file); });
    rows_->addWidget(entry);
  }
  // Unlike the menu, which shows this command disabled, the panel adds it only when some file is
  // missing.
  if (anyMissing) {
    auto* removeMissing = new QPushButton("Usuń z listy nieistniejące pliki", this);
    removeMissing->setObjectName("RemoveMissingRecentFiles");
    connect(removeMissing, &QPushButton::clicked, &files_, &RecentFiles::RemoveMissing);
    rows_->addWidget(removeMissing, 0, Qt::AlignLeft);
  }
}

}  // namespace wzt::app
