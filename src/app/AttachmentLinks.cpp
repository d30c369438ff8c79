/*
 * Opens the page behind an attachment link that the form host reports as clicked. Open needs an
 * open document and a destination marked available, then asks a yes/no question. On yes it shows
 * the target page, scrolls it with no control name and selects the navigator node that leads to
 * that page.
 */
#include "app/AttachmentLinks.hpp"

#include "app/FileCommands.hpp"
#include "app/PageLayout.hpp"
#include "app/QtFormHost.hpp"
#include "app/UserDialogs.hpp"
#include "core/document/Document.hpp"
#include "core/form/Navigator.hpp"
#include "core/refresh/AttachmentLinkDestination.hpp"
#include "core/text/Format.hpp"

#include <QStackedWidget>

namespace wzt::app {

AttachmentLinks::AttachmentLinks(QWidget& window, QStackedWidget& notebook, QtFormHost& host, FileCommands& files,
                                 UserDialogs& dialogs)
    : QObject(&window), window_(window), notebook_(notebook), host_(host), files_(files), dialogs_(dialogs) {
  connect(&host, &QtFormHost::AttachmentLinkClicked, this, &AttachmentLinks::Open);
}

void AttachmentLinks::Open(const AttachmentLinkSpec& link) {
  TDocument* document = files_.Document();
  const LinkDestination destination = DestinationOf(link);
  if (!document || !destination.Available) return;
  const std::string question =
      FormatText("Chy chcesz teraz przejść do edycji załącznika \"%s\"?", {destination.RowLabel});
  if (!dialogs_.AskYesNo(&window_, QString::fromStdString(question))) return;
  host_.ShowPage(destination.Target);
  ScrollShownPage(notebook_, "");
  // BZ4 and BZ5 are looked up for the document's current job; every other page is looked up with
  // -1 as the task.
  const bool taskAttachment = destination.Target == Page::BZ4 || destination.Target == Page::BZ5;
  const int task = taskAttachment ? document->CurrentJob() : -1;
  // When no node leads to the page, the page is still shown and the navigator's selection stays as
  // it was.
  if (NavigatorNode* node = host_.Navigator().NodeLeadingTo(destination.Target, task))
    host_.Navigator().Select(node, true);
}

}  // namespace wzt::app
