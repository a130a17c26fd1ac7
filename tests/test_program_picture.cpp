// File > Save Picture... and File > Copy View as Command: the saved files,
// and the copied command, run, drawing exactly what the window shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/build_ribbon.h"
#include "app/command_line.h"
#include "app/menu_ids.h"
#include "app/program.h"
#include "app/view_command.h"
#include "curve/curve_params.h"
#include "platform/testing.h"
#include "state/program_state.h"
#include "support/png_image.h"
#include "test_program_support.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Picture : public testing::Test {
 protected:
  void SetUp() override {
    useOneSecondFakeClock();
    dir = std::filesystem::temp_directory_path() /
          ("spirelle-picture-" + std::to_string(::getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    window = startProgram();
    ASSERT_NE(window, nullptr);
    frameStep(window);  // the first build and frame
  }
  void TearDown() override {
    resetProgram();
    std::filesystem::remove_all(dir);
  }

  void saveAs(const std::string& path) {
    standin::setSaveFileHandler([path](const std::string&, const std::string&) { return path; });
    command(window, IDM_SAVE_PICTURE);
  }

  // Chooses Copy View as Command, lets the frame step copy it, and runs what
  // it put on the clipboard through a shell in `dir`, with the renderer of
  // this build. The picture it wrote; a null image when it failed.
  standin::Image runCopiedCommand() {
    command(window, IDM_COPY_VIEW_COMMAND);
    frameStep(window);
    const std::string text = standin::clipboardText();
    const std::string renderer = viewCommandWords(window)[0];
    EXPECT_EQ(text.rfind(renderer + " ", 0), 0u) << text;
    const std::string line = "cd '" + dir.string() + "' && " + SPIRELLE_RENDER +
                             text.substr(renderer.size()) + " 2>renderer.err";
    EXPECT_EQ(std::system(line.c_str()), 0) << line << "\n" << slurp(dir / "renderer.err");
    return testsupport::readPng((dir / "spirelle-view.png").string());
  }

  std::filesystem::path dir;
  HWND window = nullptr;
};

// The command draws the window's picture pixel for pixel after keys, clicks,
// the wheel, a middle drag, scroll bars and tumbling steps, for the types,
// the user's formulas, two colours, fast shading and the light below.
TEST_F(Picture, TheCopiedCommandDrawsWhatTheWindowShows) {
  const struct {
    const char* what;
    void (*input)(HWND);
  } cases[] = {
      {"start-up", [](HWND) {}},
      {"keys, clicks, wheel, drag",
       [](HWND w) {
         for (char key : {'W', 'K', 'N', '+', '*', 'L'}) typeKey(w, key);
         SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
         SendMessageA(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
         SendMessageA(w, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 100));
         SendMessageA(w, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(137, 81));
         SendMessageA(w, WM_MBUTTONUP, 0, MAKELPARAM(137, 81));
       }},
      {"Random", [](HWND w) { typeKey(w, '6'); }},
      {"Vortex, two colours, fast, light below, scrolled",
       [](HWND w) {
         typeKey(w, '3');
         command(w, IDM_TWO_COLOR);
         typeKey(w, 'o');
         typeKey(w, 'u');
         command(w, IDM_X_ROTATE);
         SendMessageA(w, WM_HSCROLL, SB_PAGERIGHT, 0);
         SendMessageA(w, WM_VSCROLL, SB_LINEUP, 0);
       }},
      {"the user's formulas",
       [](HWND) {
         ProgramOptions o;
         std::string problem;
         ASSERT_TRUE(parseProgramOptions({"--kappa", "2 + sin(3*s)", "--tau", "s/4 - 1"}, o,
                                         problem))
             << problem;
         applyProgramOptions(o);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window = startProgram();
    frameStep(window);
    c.input(window);
    for (int i = 0; i < 3; ++i) frameStep(window);  // tumbling, 0.1 s each
    const standin::Image drawn = runCopiedCommand();
    const standin::Image shown = standin::clientImage(window);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.width, shown.width);
    EXPECT_EQ(drawn.height, shown.height);
    EXPECT_TRUE(drawn == shown);

    // The spirelle command opens a window on the same picture.
    std::vector<std::string> words = programViewCommandWords(window);
    ASSERT_GT(words.size(), 1u);
    for (const char* rendererOnly : {"--size", "--screen", "--dpi", "--output"})
      EXPECT_EQ(std::count(words.begin(), words.end(), rendererOnly), 0) << rendererOnly;
    words.erase(words.begin());
    resetProgram();
    window = startProgram();
    standin::clearMessageBoxes();
    useCommandLine(window, joinCommandLine(words).c_str());
    EXPECT_TRUE(standin::messageBoxes().empty()) << joinCommandLine(words);
    rebuildAndDraw(window, canvas);
    EXPECT_TRUE(standin::clientImage(window) == shown) << joinCommandLine(words);
  }
}

// A command taken while a change waits for its frame describes that frame:
// the copy comes after it is drawn.
TEST_F(Picture, TheCommandWaitsForThePendingFrame) {
  command(window, IDM_TUMBLE);
  frameStep(window);
  const std::string before = standin::clipboardText();
  typeKey(window, 'W');
  command(window, IDM_COPY_VIEW_COMMAND);
  EXPECT_EQ(standin::clipboardText(), before);  // nothing yet: the frame comes first
  EXPECT_TRUE(frameStepHasWork());
  const standin::Image drawn = runCopiedCommand();
  EXPECT_NE(standin::clipboardText(), before);
  EXPECT_TRUE(drawn == standin::clientImage(window));
  EXPECT_FALSE(frameStepHasWork());
}

TEST_F(Picture, SavePictureWritesTheClientAreaAsPngOrSvg) {
  command(window, IDM_TWO_COLOR);
  frameStep(window);
  saveAs((dir / "picture.png").string());
  EXPECT_EQ(standin::saveFileRequests(), 1);
  EXPECT_TRUE(standin::messageBoxes().empty());
  const standin::Image saved = testsupport::readPng((dir / "picture.png").string());
  EXPECT_TRUE(saved == standin::clientImage(window));

  // The name decides the kind, whatever its letters' case.
  saveAs((dir / "picture.SVG").string());
  const std::string svg = slurp(dir / "picture.SVG");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  std::size_t polygons = 0;
  for (std::size_t at = svg.find("<polygon"); at != std::string::npos;
       at = svg.find("<polygon", at + 1))
    ++polygons;
  EXPECT_GT(polygons, 50u);
  EXPECT_LE(polygons, static_cast<std::size_t>(ladder->length));
  EXPECT_TRUE(standin::messageBoxes().empty());
}

// Cancel writes nothing and says nothing; a file that cannot be written is
// said in a message box, and nothing of it is left.
TEST_F(Picture, SavePictureCancelledOrFailing) {
  saveAs("");
  EXPECT_EQ(standin::saveFileRequests(), 1);
  EXPECT_TRUE(standin::messageBoxes().empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  const std::string nowhere = (dir / "no such folder" / "picture.png").string();
  saveAs(nowhere);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  const standin::MessageBoxRecord& box = standin::messageBoxes()[0];
  EXPECT_EQ(box.text.rfind("The picture was not saved: ", 0), 0u) << box.text;
  EXPECT_NE(box.text.find("picture.png"), std::string::npos) << box.text;
  EXPECT_EQ(box.caption, "Spirelle");
  EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(box.owner, window);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace

namespace {

// Every file under `dir`, its folders included.
std::set<std::string> filesUnder(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    names.insert(std::filesystem::relative(entry.path(), dir).string());
  return names;
}

}  // namespace

// A file name is written into the command so that a shell passes it as it
// is: run by sh -c from another folder, the command reads that file, draws
// the window's picture and runs nothing the name says.
TEST_F(Picture, TheCopiedCommandTakesAnyFileNameLiterally) {
  const char* const names[] = {
      "x/$(touch PWNED)/w`touch PWNED2`!x.csv",
      "it's \"quoted\".csv",
      "a b\\c;touch PWNED3&&echo %PATH% ^|x.csv",
      "line\nbreak $HOME {a,b} *.csv",
      "\xC3\xA9t\xC3\xA9 ~ #1 'x'y'.csv",
      "-starts-with-a-dash.csv",
  };
  const std::string samples = "s,kappa,tau\n0,1,0\n4,2,0.5\n9,0.5,-1\n";
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = dir / "data" / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << samples;
    window = startProgram();
    frameStep(window);
    ProgramOptions o;
    std::string problem;
    ASSERT_TRUE(parseProgramOptions({"--curve", file.string()}, o, problem)) << problem;
    applyProgramOptions(o);
    frameStep(window);
    const std::set<std::string> before = filesUnder(dir);
    const standin::Image drawn = runCopiedCommand();
    const standin::Image shown = standin::clientImage(window);
    ASSERT_FALSE(drawn.isNull());
    EXPECT_TRUE(drawn == shown);
    std::set<std::string> after = filesUnder(dir);
    after.erase("spirelle-view.png");
    after.erase("renderer.err");
    EXPECT_EQ(after, before);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    resetProgram();
  }
}
