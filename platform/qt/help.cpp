// The help document opened in the desktop's viewer: xdg-open underneath,
// with the file as its one argument, no shell.

#include <QDesktopServices>
#include <QUrl>

#include "platform/qt/qt_layer.h"

namespace standin::qt {

DocumentOpened openDocument(HWND, const std::string& path) {
  if (!application(true)) return DocumentOpened::noDisplay;
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  return QDesktopServices::openUrl(url) ? DocumentOpened::opened : DocumentOpened::noViewer;
}

}  // namespace standin::qt
