// Checks at build time that the stand-in can read the program's resource
// script: a change to it that the reader cannot follow fails the build with
// the reader's reason, instead of a program without a menu.
//
//   spirelle-check-resources MENU-NAME SCRIPT.rc [INCLUDED-FILE...]

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/standin/menu_model.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MENU-NAME SCRIPT.rc [INCLUDED-FILE...]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> names, texts;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string path = argv[i];
    names.push_back(path.substr(path.find_last_of('/') + 1));
    texts.push_back(text.str());
  }
  std::vector<standin::ResourceFile> files;
  for (std::size_t i = 0; i < names.size(); ++i)
    files.push_back({names[i].c_str(), texts[i].c_str()});
  std::string error;
  if (!standin::parseMenuResource(files, argv[1], &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
