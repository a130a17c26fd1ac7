// The Qt layer's Save As dialog and the desktop clipboard.

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>

#include "platform/qt/qt_layer.h"

namespace standin::qt {

namespace {

// Qt's filters read "Name (*.png);;Name (*.svg)"; a name that shows its
// patterns already is taken as it is.
QStringList filterNames(const std::vector<std::pair<std::string, std::string>>& filters) {
  QStringList names;
  for (const auto& [filterName, patterns] : filters) {
    QString n = QString::fromUtf8(filterName.c_str());
    // Qt separates patterns inside the parentheses with spaces and keeps ";;" for between filters:
    // "JPEG" with "*.jpg;*.jpeg" becomes "JPEG (*.jpg *.jpeg)".
    const QString p = QString::fromUtf8(patterns.c_str()).replace(';', ' ');
    if (!n.contains('(')) n += " (" + p + ")";
    names << n;
  }
  return names;
}

}  // namespace

// Returns false, leaving filterIndex and chosen as they were, when there is no Qt application or
// the user cancels. filterIndex counts from 0, both in and out.
bool askOpenFileName(HWND owner, const std::string& title,
                     const std::vector<std::pair<std::string, std::string>>& filters,
                     int& filterIndex, std::string& chosen) {
  if (!application(true)) return false;
  // An owner without widgets gives a null parent, and the dialog then opens as a window of its
  // own.
  QWidget* parent = owner && owner->shown ? owner->shown->frame.data() : nullptr;
  const QStringList names = filterNames(filters);
  QString selected =
      filterIndex >= 0 && filterIndex < names.size() ? names[filterIndex] : QString();
  const QString path = QFileDialog::getOpenFileName(parent, QString::fromUtf8(title.c_str()),
                                                    QString(), names.join(";;"), &selected);
  if (path.isEmpty()) return false;
  // Qt reports the filter by its text, so it is looked up in the same list; no match gives -1,
  // which becomes 0, and of two equal texts the first wins.
  filterIndex = static_cast<int>(std::max<qsizetype>(names.indexOf(selected), 0));
  chosen = path.toLocal8Bit().toStdString();
  return true;
}

// Works as askOpenFileName does, but starts from a proposed name. That name is read in the local
// 8-bit encoding, the one chosen is written in, while title and filters are UTF-8.
bool askSaveFileName(HWND owner, const std::string& title,
                     const std::vector<std::pair<std::string, std::string>>& filters,
                     int& filterIndex, const std::string& name, std::string& chosen) {
  if (!application(true)) return false;
  QWidget* parent = owner && owner->shown ? owner->shown->frame.data() : nullptr;
  const QStringList names = filterNames(filters);
  QString selected =
      filterIndex >= 0 && filterIndex < names.size() ? names[filterIndex] : QString();
  const QString path = QFileDialog::getSaveFileName(parent, QString::fromUtf8(title.c_str()),
                                                    QString::fromLocal8Bit(name.c_str()),
                                                    names.join(";;"), &selected);
  if (path.isEmpty()) return false;
  filterIndex = static_cast<int>(std::max<qsizetype>(names.indexOf(selected), 0));
  chosen = path.toLocal8Bit().toStdString();
  return true;
}

void setClipboardText(const std::string& text) {
  // The clipboard belongs to the Qt application, which must therefore exist first; without one the
  // text is dropped.
  if (!application(true)) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromUtf8(text.c_str()));
}

}  // namespace standin::qt
