#pragma once
#include <QString>

class QWidget;

namespace wzt::app {

// The program's message boxes: four kinds with Polish captions and Polish buttons.
void ShowInformation(QWidget* parent, const QString& text);
void ShowWarning(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);
// A box with the text only and "OK", as for "Dokument zapisany!".
void ShowPlain(QWidget* parent, const QString& text);

enum class Answer { Yes, No, Cancel };
// "Potwierdź" with "&Tak", "&Nie" and "Anuluj"; Cancel is the default button.
Answer AskYesNoCancel(QWidget* parent, const QString& text);
// "Potwierdź" with "&Tak" and "&Nie".
bool AskYesNo(QWidget* parent, const QString& text);
// "Potwierdź" with "&Tak" and "Anuluj"; Escape cancels.
bool AskYesCancel(QWidget* parent, const QString& text);
// The same question as a warning: "Ostrzeżenie" with its icon, "&Tak" and "Anuluj".
bool WarnYesCancel(QWidget* parent, const QString& text);

// Texts of the core keep CR LF line breaks; a box shows plain ones.
QString FromCoreText(const std::string& text);

}  // namespace wzt::app
