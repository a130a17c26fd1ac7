// The Qt widgets that show a stand-in window: a top-level frame with the
// caption, the menu bar, the client area and the scroll bars. What the user
// does to them is fed to the stand-in's core, which makes Win32 messages of it.

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_testing.h"

namespace {

// Win32's virtual key for a Qt key (US layout for the punctuation keys).
WPARAM virtualKey(const QKeyEvent& e) {
  const int key = e.key();
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk:
        return VK_MULTIPLY;
      case Qt::Key_Plus:
        return VK_ADD;
      case Qt::Key_Minus:
        return VK_SUBTRACT;
      case Qt::Key_Slash:
        return VK_DIVIDE;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return VK_DECIMAL;
      case Qt::Key_Enter:
        return VK_RETURN;
      default:
        break;
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return VK_OEM_PLUS;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return VK_OEM_MINUS;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return VK_OEM_2;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return VK_OEM_PERIOD;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return VK_OEM_COMMA;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return VK_OEM_1;
    default:
      return 0;
  }
}

// The typed text as UTF-8, the program's encoding: a character beyond ASCII
// comes as the bytes of its sequence, one WM_CHAR each (the program's keys
// are all ASCII).
std::string typedUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

LPARAM keyFlags(const QKeyEvent& e, bool release) {
  LPARAM flags = 1 | static_cast<LPARAM>((e.nativeScanCode() & 0xFF) << 16);
  if (e.modifiers() & Qt::AltModifier) flags |= 1 << 29;
  if (release)
    flags |= static_cast<LPARAM>(3u << 30);
  else if (e.isAutoRepeat())
    flags |= 1 << 30;
  return flags;
}

WPARAM mouseKeyState(const QMouseEvent& e) {
  WPARAM state = 0;
  if (e.buttons() & Qt::LeftButton) state |= MK_LBUTTON;
  if (e.buttons() & Qt::RightButton) state |= MK_RBUTTON;
  if (e.buttons() & Qt::MiddleButton) state |= MK_MBUTTON;
  if (e.modifiers() & Qt::ShiftModifier) state |= MK_SHIFT;
  if (e.modifiers() & Qt::ControlModifier) state |= MK_CONTROL;
  return state;
}

// The program sees device pixels, as a Windows program that says it is
// DPI-aware does: with a scale factor of 2 its client area has twice the
// pixels each way, drawn one to one on the screen's own pixels, while Qt
// lays the widgets out in its logical units.
qreal scaleOf(const QWidget* widget) {
  const qreal r = widget ? widget->devicePixelRatioF() : 1.0;
  return r > 0 ? r : 1.0;
}

qreal screenScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal r = screen ? screen->devicePixelRatio() : 1.0;
  return r > 0 ? r : 1.0;
}

int toDevice(double logical, qreal scale) {
  return qRound(logical * scale);
}

// The logical rectangle that covers a rectangle of device pixels.
QRect toLogical(const QRect& device, qreal scale) {
  const int left = static_cast<int>(std::floor(device.left() / scale));
  const int top = static_cast<int>(std::floor(device.top() / scale));
  const int right = static_cast<int>(std::ceil((device.left() + device.width()) / scale));
  const int bottom = static_cast<int>(std::ceil((device.top() + device.height()) / scale));
  return QRect(left, top, right - left, bottom - top);
}

class ClientArea : public QWidget {
 public:
  ClientArea(HWND window, QWidget* parent) : QWidget(parent), window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
    setFocusPolicy(Qt::StrongFocus);
    presentTimer.setSingleShot(true);
    connect(&presentTimer, &QTimer::timeout, this, [this] { presentNow(); });
  }

  HWND window;
  QRegion ownUpdates;  // shown because the program drew, not because Qt lost them

  // The program drew into `area`. It may draw a thousand frames a second,
  // the screen shows one per refresh: what it drew goes to the screen at
  // most once a refresh, the latest pixels each time, as a compositor does.
  void present(const QRect& area) {
    pending += area;
    if (presentTimer.isActive()) return;
    const int interval = refreshInterval();
    const qint64 since = sincePresent.isValid() ? sincePresent.elapsed() : interval;
    if (since >= interval)
      presentNow();
    else
      presentTimer.start(static_cast<int>(interval - since));
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!standin::isLiveWindow(window)) return;
    const QRegion exposed = e->region() - ownUpdates;
    ownUpdates = QRegion();
    const qreal scale = scaleOf(this);
    if (!exposed.isEmpty()) {
      const QRect r = exposed.boundingRect();
      standin::feed::exposed(window, RECT{toDevice(r.left(), scale), toDevice(r.top(), scale),
                                          toDevice(r.left() + r.width(), scale),
                                          toDevice(r.top() + r.height(), scale)});
    }
    QPainter p(this);
    p.setClipRegion(e->region());
    p.fillRect(rect(), Qt::white);
    standin::Surface& surface = window->client;
    if (surface.empty()) return;
    // The core's pixels, shown where they are (no copy), one to one on the
    // screen's pixels.
    QImage shown(reinterpret_cast<const uchar*>(surface.bits()), surface.width(), surface.height(),
                 surface.stride() * 4, QImage::Format_RGB32);
    shown.setDevicePixelRatio(scale);
    const QRectF source(0, 0, window->clientWidth, window->clientHeight);
    p.drawImage(QRectF(0, 0, source.width() / scale, source.height() / scale), shown, source);
  }

  void resizeEvent(QResizeEvent*) override {
    if (!standin::isLiveWindow(window)) return;
    const QWidget* frame = window->shown ? window->shown->frame.data() : nullptr;
    standin::qt::InsideQtHandler inside;
    const qreal scale = scaleOf(this);
    standin::feed::clientResized(window, toDevice(width(), scale), toDevice(height(), scale),
                                 frame && frame->isMaximized());
  }

  // Tab is the program's key, as in a Win32 window, not Qt's focus chain.
  bool focusNextPrevChild(bool) override { return false; }

  void mousePressEvent(QMouseEvent* e) override { mouse(*e, true); }
  void mouseReleaseEvent(QMouseEvent* e) override { mouse(*e, false); }
  // Without mouse tracking Qt reports moves only while a button is held,
  // and keeps reporting them outside the widget until it comes up: a drag.
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPointF at = e->position();
    const qreal scale = scaleOf(this);
    standin::feed::mouse(window, WM_MOUSEMOVE, mouseKeyState(*e), toDevice(at.x(), scale),
                         toDevice(at.y(), scale));
  }
  void wheelEvent(QWheelEvent* e) override {
    // Qt counts in eighths of a degree, 120 a notch, as Windows does.
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    WPARAM keys = 0;
    if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    const QPointF at = e->globalPosition();
    const qreal scale = scaleOf(this);
    standin::feed::wheel(window, delta, keys, toDevice(at.x(), scale), toDevice(at.y(), scale));
  }

 private:
  QRegion pending;  // drawn by the program, not yet handed to Qt
  QTimer presentTimer;
  QElapsedTimer sincePresent;

  void presentNow() {
    if (pending.isEmpty()) return;
    const qreal scale = scaleOf(this);
    QRegion logical;
    for (const QRect& r : pending) logical += toLogical(r, scale);
    ownUpdates += logical;
    update(logical);
    pending = QRegion();
    sincePresent.start();
  }

  // Milliseconds between two refreshes of the widget's screen.
  int refreshInterval() const {
    const QScreen* s = screen();
    const double rate = s ? s->refreshRate() : 0.0;
    return rate >= 30.0 && rate <= 500.0 ? static_cast<int>(1000.0 / rate) : 16;
  }

  void mouse(const QMouseEvent& e, bool press) {
    UINT message;
    switch (e.button()) {
      case Qt::LeftButton:
        message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
      case Qt::RightButton:
        message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
      case Qt::MiddleButton:
        message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
      default:
        return;
    }
    const QPointF at = e.position();
    const qreal scale = scaleOf(this);
    standin::feed::mouse(window, message, mouseKeyState(e), toDevice(at.x(), scale),
                         toDevice(at.y(), scale));
  }
};

class Frame : public QWidget {
 public:
  explicit Frame(HWND window) : window(window) { setAcceptDrops(true); }

  HWND window;
  QMenuBar* menuBar = nullptr;
  // SetWindowPos is placing the frame: the core holds the place and size it
  // asked for, as Win32 answers them at once.
  bool placing = false;

  // F10 enters the menu bar as on Windows; Qt's menu bar offers that on a
  // lone Alt press and release, so give it one.
  void enterMenuBar() {
    if (!menuBar) return;
    synthesising_ = true;
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &over);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
    synthesising_ = false;
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (!standin::isLiveWindow(window)) return;
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool f10 = e->key() == Qt::Key_F10;
    if (f10 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
      enterMenuBar();
      return;
    }
    const UINT message = alt || f10 || e->key() == Qt::Key_Alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // As on Windows, Ctrl with a key that would type a printable character
    // types nothing (Ctrl+Plus is a command, not a '+').
    const QString text = e->text();
    const bool control = (e->modifiers() & Qt::ControlModifier) && !alt;
    const bool printable = !text.isEmpty() && text.at(0).unicode() >= 0x20;
    standin::feed::key(window, message, virtualKey(*e), keyFlags(*e, false),
                       control && printable ? std::string() : typedUtf8(text));
  }

  bool focusNextPrevChild(bool) override { return false; }

  void keyReleaseEvent(QKeyEvent* e) override {
    // A held key repeats its WM_KEYDOWN only; X11's releases between are not real.
    if (synthesising_ || e->isAutoRepeat() || !standin::isLiveWindow(window)) return;
    const bool alt = e->modifiers() & Qt::AltModifier;
    const UINT message =
        alt || e->key() == Qt::Key_Alt || e->key() == Qt::Key_F10 ? WM_SYSKEYUP : WM_KEYUP;
    standin::feed::key(window, message, virtualKey(*e), keyFlags(*e, true), {});
  }

  // A frame forced past its largest size (by a window manager that ignores
  // the hint, or with none) goes back to it at once, before Qt grows its
  // backing store to what no screen shows.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    const QSize most = maximumSize();
    if (width() > most.width() || height() > most.height()) resize(size().boundedTo(most));
    frameChanged();
  }

  // Where the frame is, for GetWindowRect: moved by the user or placed by
  // a window manager.
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    frameChanged();
  }
  void frameChanged() {
    if (placing || !standin::isLiveWindow(window) || !isVisible()) return;
    const QRect r = frameGeometry();
    const qreal scale = scaleOf(this);
    standin::feed::frameMoved(window, toDevice(r.x(), scale), toDevice(r.y(), scale),
                              toDevice(r.width(), scale), toDevice(r.height(), scale));
  }

  // Files dropped anywhere on the window, once the program has said it
  // takes them (DragAcceptFiles): WM_DROPFILES with their paths. An address
  // that is not a local file is passed as it is, for the program to refuse.
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (standin::isLiveWindow(window) && window->acceptsFiles && e->mimeData()->hasUrls())
      e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    if (!standin::isLiveWindow(window) || !e->mimeData()->hasUrls()) return;
    std::vector<std::string> paths;
    for (const QUrl& url : e->mimeData()->urls()) {
      const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
      paths.push_back(path.toLocal8Bit().toStdString());
    }
    e->acceptProposedAction();
    standin::feed::filesDropped(window, paths);
  }

  // The close box asks; the program's WM_CLOSE handling decides.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    standin::feed::closeRequest(window);
  }

 private:
  bool synthesising_ = false;
};

Frame* frameOf(HWND window) {
  return window && window->shown ? static_cast<Frame*>(window->shown->frame.data()) : nullptr;
}

ClientArea* clientOf(HWND window) {
  return window && window->shown ? static_cast<ClientArea*>(window->shown->client.data()) : nullptr;
}

// Makes the widgets of a window on its first showing.
void createWidgets(HWND window) {
  if (window->shown || !standin::qt::application(true)) return;
  auto* frame = new Frame(window);
  frame->setWindowTitle(QString::fromUtf8(window->caption.c_str()));
  auto* layout = new QGridLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (window->menu) {
    frame->menuBar = standin::qt::createMenuBar(window, frame);
    layout->setMenuBar(frame->menuBar);
  }
  auto* client = new ClientArea(window, frame);
  layout->addWidget(client, 0, 0);
  frame->setFocusProxy(client);
  window->shown = new standin::ShownWindow{frame, client, {}};
  if (window->style & WS_VSCROLL) {
    auto* bar = new QScrollBar(Qt::Vertical, frame);
    layout->addWidget(bar, 0, 1);
    standin::qt::attachScrollBar(window, SB_VERT, bar);
  }
  if (window->style & WS_HSCROLL) {
    auto* bar = new QScrollBar(Qt::Horizontal, frame);
    layout->addWidget(bar, 1, 0);
    standin::qt::attachScrollBar(window, SB_HORZ, bar);
  }
  // As Windows limits a frame the user resizes to the screen's size: a frame
  // forced larger would only make Qt keep a backing store for what no screen
  // shows (a 32000 x 32000 window took gigabytes).
  // The core's sizes and places are in device pixels, Qt's in its units.
  const qreal scale = screenScale();
  const auto logical = [scale](int device) { return static_cast<int>(device / scale); };
  frame->setMaximumSize(std::max(logical(GetSystemMetrics(SM_CXSCREEN)), 1),
                        std::max(logical(GetSystemMetrics(SM_CYSCREEN)), 1));
  frame->resize(std::max(logical(window->width), 1), std::max(logical(window->height), 1));
  if (window->x != CW_USEDEFAULT || window->defaultPlace)
    frame->move(logical(window->x), logical(window->y));
}

}  // namespace

namespace standin::qt {

void showWidgets(HWND window, int showMode) {
  if (showMode != SW_HIDE) createWidgets(window);
  QWidget* w = frameOf(window);
  if (!w) return;
  switch (showMode) {
    case SW_HIDE:
      w->hide();
      break;
    case SW_SHOWMAXIMIZED:
      w->showMaximized();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      w->showMinimized();
      break;
    default:
      w->showNormal();
      break;
  }
}

void forgetWidgets(HWND window) {
  if (!window || !window->shown) return;
  Frame* frame = frameOf(window);
  if (ClientArea* client = clientOf(window)) client->window = nullptr;
  delete window->shown;
  window->shown = nullptr;
  if (!frame) return;
  frame->window = nullptr;
  frame->hide();
  // Perhaps called from one of the frame's own event handlers.
  frame->deleteLater();
}

void placeFrame(HWND window, bool raise) {
  Frame* frame = window && window->shown ? frameOf(window) : nullptr;
  if (!frame) return;
  // As createWidgets places it: the core's device pixels in Qt's units.
  const qreal scale = screenScale();
  const auto logical = [scale](int device) { return static_cast<int>(device / scale); };
  // Without a caption the frame covers the screen: Qt's full screen.
  if (!(window->style & WS_CAPTION)) {
    frame->showFullScreen();
    if (raise) frame->raise();
    return;
  }
  if (frame->isFullScreen()) frame->showNormal();
  frame->placing = true;
  frame->move(logical(window->x), logical(window->y));
  frame->resize(std::max(logical(window->width), 1), std::max(logical(window->height), 1));
  frame->placing = false;
  if (raise) frame->raise();
}

void fitClientWidget(HWND window, const RECT& area) {
  ClientArea* client = clientOf(window);
  if (!client) return;
  client->present(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
}

}  // namespace standin::qt

namespace standin {

QWidget* windowWidget(HWND window) {
  return IsWindow(window) ? frameOf(window) : nullptr;
}

QWidget* clientWidget(HWND window) {
  return IsWindow(window) ? clientOf(window) : nullptr;
}

void enterMenuBar(HWND window) {
  if (Frame* frame = IsWindow(window) ? frameOf(window) : nullptr) frame->enterMenuBar();
}

bool showFrame(HWND window, int showMode) {
  Frame* frame = IsWindow(window) ? frameOf(window) : nullptr;
  if (!frame) return false;
  if (showMode == SW_SHOWMAXIMIZED)
    frame->showMaximized();
  else if (showMode == SW_SHOWMINIMIZED || showMode == SW_MINIMIZE)
    frame->showMinimized();
  else
    frame->showNormal();
  return true;
}

bool resizeFrame(HWND window, int width, int height) {
  Frame* frame = IsWindow(window) ? frameOf(window) : nullptr;
  if (!frame) return false;
  frame->showNormal();
  frame->resize(width, height);
  return true;
}

bool forceFrameSize(HWND window, int width, int height) {
  Frame* frame = IsWindow(window) ? frameOf(window) : nullptr;
  if (!frame || !frame->windowHandle()) return false;
  frame->showNormal();
  frame->windowHandle()->resize(width, height);
  return true;
}

}  // namespace standin
