#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace wzt {
class TDocument;
struct RecoveryCopy;
}

namespace wzt::app {

class QtFormHost;
class UserDialogs;

// The file commands of the window: a new application, opening one, saving it, saving it under
// another name, and the question about unsaved changes before the open application goes. They
// own the document; the window assembles them with its actions, through its CommandGate, which
// commits the cell being edited first.
class FileCommands : public QObject {
  Q_OBJECT
 public:
  FileCommands(QWidget& window, UserDialogs& dialogs, QtFormHost& host);
  ~FileCommands();

  TDocument* Document() const { return document_.get(); }

  void New();
  // "Nowy wniosek na podstawie...": a new application with the values of an earlier file chosen
  // in the dialog (core/carryover); the values it did not take are listed afterwards.
  void NewFromEarlier();
  void Open();
  // Opens a file as Open does once the file is chosen.
  void OpenFile(const QString& path);
  // Opens a file chosen without the dialog (the recent files): the unsaved changes are asked
  // about first, as Open does.
  void OpenChosen(const QString& path);
  // The application of a recovery copy in place of the open one; false (after telling why) when
  // it cannot be restored.
  bool Restore(const RecoveryCopy& copy);
  bool Save();
  void SaveAs();
  // Before the window closes: false when the user keeps it open (or a save failed).
  bool MayClose();
  // Whether the open application's file cannot be saved where it is (a read-only file or
  // folder): saving then offers another name. Known since it was opened or last saved.
  bool ReadOnlyThere() const { return readOnlyThere_; }

  // Whether the editing page is shown: the commands that replace the document wait otherwise.
  std::function<bool()> EditingShown;
 signals:
  // The open application is about to go (a new one or another file follows).
  void DocumentClosing();
  // A document was created and its first page shown: the pages get their sizes.
  void DocumentShown();
  // A command ended: the window refreshes its title and commands.
  void Done();
  // A file was opened, or the application written to a file (its name given).
  void Opened(const QString& path);
  void Saved(const QString& path);

 private:
  bool SaveChangesFirst(const QString& question);
  void CloseDocument();
  void CreateDocument(const std::string& fileName);
  bool CreateDocumentWith(const std::function<std::unique_ptr<TDocument>()>& make);
  // "Zapisz wniosek jako...": asks for a name and saves there; false when cancelled or failed.
  bool SaveUnderChosenName();
  bool OnEditingPage() const { return !EditingShown || EditingShown(); }
  void LookWhetherWritable();
  void Notify();
  void NotifySaved();

  QWidget& window_;
  UserDialogs& dialogs_;
  QtFormHost& host_;
  std::unique_ptr<TDocument> document_;
  bool readOnlyThere_ = false;
};

}  // namespace wzt::app
