// The program's numbers in a user's language that writes a decimal comma:
// Show Current Params must read as in every other language. The locale is
// chosen before anything of the stand-in starts, as a user's environment is,
// so this test is a program of its own.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "app/menu_ids.h"
#include "platform/testing.h"
#include "test_program_support.h"

namespace {

TEST(ProgramLocale, ShowCurrentParamsReadsTheSameWithADecimalComma) {
  // Built for the tests by localedef where the system has the sources.
#ifdef SPIRELLE_LOCALES
  setenv("LOCPATH", SPIRELLE_LOCALES, 1);
#endif
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  if (!std::setlocale(LC_ALL, "")) GTEST_SKIP() << "no German locale here";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  std::setlocale(LC_ALL, "C");  // as a program starts; the window's toolkit may change it

  HWND window = startProgram();
  ASSERT_NE(window, nullptr);
  command(window, IDM_SHOW_PARAMS);
  ASSERT_EQ(standin::messageBoxes().size(), 1u);
  EXPECT_EQ(standin::messageBoxes()[0].text,
            "Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa Multiplier =  "
            "1.000, Tau Multiplier =  1.000");
  DestroyWindow(window);
  resetProgram();
}

}  // namespace
