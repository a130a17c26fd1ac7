// The Qt scroll bars of a window. The program keeps the say over the thumb:
// the user's clicks and drags are fed to the core as scroll requests (the
// program gets WM_HSCROLL and WM_VSCROLL), and only SetScrollPos moves the
// thumb once the program has answered (while a drag lasts, the thumb follows
// the pointer).

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qt_layer.h"

namespace {

// The bar whose left button is down (arrow, trough or thumb), if any.
QPointer<QScrollBar> heldBar;

void send(HWND window, int bar, int code, int pos) {
  standin::qt::InsideQtHandler inside;
  standin::feed::scroll(window, bar, code, pos);
}

QScrollBar* barOf(HWND window, int bar) {
  return window->shown ? window->shown->scrollBars[bar].data() : nullptr;
}

// Puts the thumb back where the program's state says.
void restoreThumb(HWND window, int bar, QScrollBar* widget) {
  if (standin::isLiveWindow(window) && barOf(window, bar) == widget)
    widget->setSliderPosition(window->scroll[bar].pos);
}

// Ends a click on an arrow or the trough with SB_ENDSCROLL, as Windows does
// when the button comes up; wheel turns over a bar scroll nothing there, and
// only the left button works a bar (Qt's style would jump the thumb to a
// middle click).
class ScrollBarFilter : public QObject {
 public:
  ScrollBarFilter(HWND window, int bar, QScrollBar* widget)
      : QObject(widget), window_(window), bar_(bar), widget_(widget) {}

  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Wheel:
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return true;
        pressed_ = true;
        heldBar = widget_;
        return false;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return true;
        // A drag's end is told by sliderReleased.
        if (heldBar == widget_) heldBar = nullptr;
        if (pressed_ && !widget_->isSliderDown() && standin::isLiveWindow(window_))
          send(window_, bar_, SB_ENDSCROLL, 0);
        pressed_ = false;
        return false;
      default:
        return false;
    }
  }

 private:
  HWND window_;
  int bar_;
  QScrollBar* widget_;
  bool pressed_ = false;
};

}  // namespace

namespace standin::qt {

bool scrollBarHeld() {
  return heldBar && heldBar->isVisible();
}

void showScrollState(HWND window, int bar) {
  QScrollBar* widget = barOf(window, bar);
  if (!widget) return;
  const ScrollBarState& s = window->scroll[bar];
  widget->setRange(std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
  // A plain Win32 scroll bar has a thumb of one size, whatever its range.
  widget->setPageStep(std::max(1, (widget->maximum() - widget->minimum()) / 10));
  widget->setValue(s.pos);
  widget->setSliderPosition(s.pos);
}

void attachScrollBar(HWND window, int bar, QScrollBar* widget) {
  window->shown->scrollBars[bar] = widget;
  widget->setFocusPolicy(Qt::NoFocus);
  // Its "Scroll here" would move the thumb without a word to the program.
  widget->setContextMenuPolicy(Qt::NoContextMenu);
  widget->setSingleStep(1);
  widget->installEventFilter(new ScrollBarFilter(window, bar, widget));
  showScrollState(window, bar);

  QObject::connect(
      widget, &QAbstractSlider::actionTriggered, widget, [window, bar, widget](int action) {
        if (!isLiveWindow(window)) return;
        int code;
        switch (action) {
          case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
          case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
          case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
          case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
          case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
          case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
          case QAbstractSlider::SliderMove:
            if (widget->isSliderDown()) {
              send(window, bar, SB_THUMBTRACK, widget->sliderPosition());
              return;
            }
            code = SB_THUMBPOSITION;
            break;
          default:
            return;
        }
        // Inside this slot the slider has already moved; what it shows after the
        // slot is what we set here, which the program may have changed.
        send(window, bar, code, code == SB_THUMBPOSITION ? widget->sliderPosition() : 0);
        restoreThumb(window, bar, widget);
      });

  QObject::connect(widget, &QAbstractSlider::sliderReleased, widget, [window, bar, widget] {
    if (!isLiveWindow(window)) return;
    send(window, bar, SB_THUMBPOSITION, widget->sliderPosition());
    if (isLiveWindow(window)) send(window, bar, SB_ENDSCROLL, 0);
    if (isLiveWindow(window) && barOf(window, bar) == widget) {
      widget->setValue(window->scroll[bar].pos);
      widget->setSliderPosition(window->scroll[bar].pos);
    }
  });
}

}  // namespace standin::qt
