// The entry point, the main window's life and the message loop.

#include <new>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/lesson.h"
#include "app/marks.h"
#include "app/open_curve.h"
#include "app/program.h"
#include "app/program_context.h"
#include "curve/curve_params.h"
#include "curve/random_walk.h"
#include "render/canvas.h"
#include "ribbon/ribbon_core.h"
#include "state/program_state.h"
const char mainWindowClass[] = "Spirelle";
const char mainWindowCaption[] = "Spirelle, Ver 1.2, Feb 23, 2001";

namespace {

const char menuName[] = "SpirelleMenu";

LRESULT onCreate(HWND window) {
  // canvas stays null until create returns: a bitmap failure inside it sends
  // WM_DESTROY, which must find nothing to release yet.
  Canvas* made = new (std::nothrow) Canvas;
  if (made) {
    made->create(window);
    made->afterPanels = drawFrameArrows;
    program().window.canvas = made;
  }
  applyCurveType(program(), CurveType::Pseudobaseball);

  program().window.hScrollRange =
      GetSystemMetrics(SM_CXFULLSCREEN) - GetSystemMetrics(SM_CXVSCROLL) + 1;
  program().window.vScrollRange = GetSystemMetrics(SM_CYFULLSCREEN) -
                                  GetSystemMetrics(SM_CYHSCROLL) - GetSystemMetrics(SM_CYMENU) + 1;
  SetScrollRange(window, SB_HORZ, -(program().window.hScrollRange / 2),
                 program().window.hScrollRange / 2, FALSE);
  SetScrollRange(window, SB_VERT, -(program().window.vScrollRange / 2),
                 program().window.vScrollRange / 2, FALSE);
  program().window.hScrollPos = 0;
  program().window.vScrollPos = 0;
  SetScrollPos(window, SB_HORZ, 0, TRUE);
  SetScrollPos(window, SB_VERT, 0, TRUE);

  seedRandom();
  DragAcceptFiles(window, TRUE);  // a sample file dropped on the window opens
  return 0;
}

// Also runs when the program itself sends WM_DESTROY after an allocation
// failure; the window may then still exist.
LRESULT onDestroy() {
  // The graphs' window goes with the main window.
  closeCurvatureWindow();
  if (program().window.canvas) {
    program().window.canvas->destroy();
    delete program().window.canvas;
    program().window.canvas = nullptr;
  }
  PostQuitMessage(0);
  return 0;
}

LRESULT onSize(HWND window, LPARAM lParam) {
  HDC dc = GetDC(window);
  program().view.viewer.resize(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), LOWORD(lParam),
                HIWORD(lParam));
  fittedViewCanvasChanged();
  program().frame.redrawPending = true;
  ReleaseDC(window, dc);
  return 0;
}

LRESULT onPaint(HWND window, WPARAM wParam, LPARAM lParam) {
  if (!program().window.canvas) return DefWindowProcA(window, WM_PAINT, wParam, lParam);
  program().window.canvas->paint();
  return 0;
}

}  // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return onCreate(window);
    case WM_DESTROY:
      return onDestroy();
    case WM_SIZE:
      return onSize(window, lParam);
    case WM_PAINT:
      return onPaint(window, wParam, lParam);
    case WM_COMMAND:
      onCommand(window, LOWORD(wParam));
      return 0;
    case WM_CHAR:
      onChar(window, wParam);
      return 0;
    case WM_KEYDOWN:
      if (onKeyDown(window, wParam)) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_KEY_FROM_GRAPHS:
      return onKeyDown(window, wParam) ? 1 : 0;
    case WM_SHOW_MARKS:
      showCommandMarks(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      onMouseButton(message);
      return 0;
    case WM_MOUSEWHEEL:
      onMouseWheel(wParam);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      onMiddleButton(window, message, lParam);
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      program().window.middleDragging = false;
      return 0;
    case WM_HSCROLL:
      onScroll(window, SB_HORZ, wParam);
      return 0;
    case WM_VSCROLL:
      onScroll(window, SB_VERT, wParam);
      return 0;
    case WM_DROPFILES:
      openDroppedCurveFile(window, reinterpret_cast<HDROP>(wParam));
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void registerMainWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = procedure;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
  wc.lpszMenuName = menuName;
  wc.lpszClassName = mainWindowClass;
  RegisterClassA(&wc);
}

HWND createMainWindow(HINSTANCE instance, int showMode) {
  HMENU menu = LoadMenuA(instance, menuName);
  HWND window = CreateWindowA(
      mainWindowClass, mainWindowCaption, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu, instance, nullptr);
  if (!window) return nullptr;
  ShowWindow(window, showMode);
  UpdateWindow(window);
  return window;
}

int runMessageLoop(HWND window) {
  MSG msg;
  // The previous pass ran a frame step: the next one waits for the display's
  // next refresh, so that frames follow one another at the display's rate
  // and none is drawn that the screen would never show. The first step after
  // a wait for input goes at once.
  bool paced = false;
  for (;;) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (frameStepHasWork()) {
        // A message that comes first is handled first; the wait goes on
        // after it, for the same refresh.
        if (paced && !waitForDisplayRefresh()) continue;
        frameStep(window);
        paced = true;
      } else {
        // Nothing moves and nothing is to be drawn: sleep until a message
        // comes instead of spinning, and let the time asleep count as no
        // more than a frame.
        WaitMessage();
        restartFrameTimer();
        paced = false;
      }
      continue;
    }
    if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

namespace {

int runWindow(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showMode) {
  if (answerCommandLine(commandLine)) return 0;
  if (!previousInstance) registerMainWindowClass(instance);
  HWND window = createMainWindow(instance, showMode);
  if (!window) {
    // Without a window nothing could ever end the loop.
    MessageBoxA(nullptr, "The main window could not be created.", mainWindowClass,
                MB_OK | MB_ICONWARNING);
    return 1;
  }
  useCommandLine(window, commandLine);
  return runMessageLoop(window);
}

}  // namespace

int runProgram(Program& context, HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
               int showMode) {
  const CurrentProgram current(context);
  // What the context still holds when the program ends goes with it: the
  // Canvas a failed bitmap left (the window was gone before it was kept),
  // and the last ribbon.
  struct Releases {
    Program& context;
    ~Releases() {
      if (Canvas* canvas = context.window.canvas) {
        canvas->destroy();
        delete canvas;
        context.window.canvas = nullptr;
      }
      releaseRibbon(context.built);
    }
  } releases{context};
  try {
    return runWindow(instance, previousInstance, commandLine, showMode);
  } catch (const std::bad_alloc&) {
    // Every large block is checked before it is had; this is a small one
    // the system refused all the same.
    MessageBoxA(nullptr, "Failure in Memory Allocation! Spirelle could not obtain the memory it "
                "needed and has to end.", "Memory Problems!", MB_OK | MB_ICONWARNING);
    return 1;
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showMode) {
  // Everything the program knows, for as long as it runs.
  Program context;
  return runProgram(context, instance, previousInstance, commandLine, showMode);
}
