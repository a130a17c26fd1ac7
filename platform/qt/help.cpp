// The help document opened in the desktop's viewer: xdg-open, with the file
// as its one argument, no shell. Qt's own openUrl counts xdg-open as started
// as the page opened; on a system with no browser xdg-open then fails
// unseen. So it is run here and given a moment: a failure in that time (it
// comes at once) is no viewer, said in a box; still running, it is a
// browser starting, left to run on its own.

#include <QProcess>
#include <QStringList>

#include "platform/qt/qt_layer.h"

namespace standin::qt {

DocumentOpened openDocument(HWND, const std::string& path) {
  if (!application(true)) return DocumentOpened::noDisplay;
  // Without a parent: a browser still starting when the program ends is
  // not killed with it.
  auto* opener = new QProcess;
  opener->setProgram(QStringLiteral("xdg-open"));
  opener->setArguments(QStringList{QString::fromStdString(path)});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  opener->start();
  if (!opener->waitForStarted(3000)) {
    delete opener;
    return DocumentOpened::noViewer;
  }
  if (opener->waitForFinished(1500)) {
    const bool opened =
        opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    delete opener;
    return opened ? DocumentOpened::opened : DocumentOpened::noViewer;
  }
  QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
  return DocumentOpened::opened;
}

}  // namespace standin::qt
