#include "app/save_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "app/build_ribbon.h"
#include "app/program.h"
#include "output/output_file.h"
#include "output/png_writer.h"
#include "output/ribbon_files.h"
#include "state/program_state.h"

namespace {

const char defaultName[] = "spirelle.png";

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end == ".svg";
}

// What the window shows: the part of the Canvas's surface that the last
// frame copied to it, as rows of 0x00RRGGBB from the top. The surface has
// the screen's size; a client area beyond it shows nothing of it.
bool clientPixels(HWND window, int& width, int& height, std::vector<std::uint32_t>& pixels) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  width = std::min<int>(client.right - client.left, canvas->screenWidth);
  height = std::min<int>(client.bottom - client.top, canvas->screenHeight);
  if (width <= 0 || height <= 0) return false;
  // Copied into a bitmap of its own first: GetDIBits reads a bitmap that no
  // device context holds.
  HBITMAP copy = CreateCompatibleBitmap(canvas->memoryDC, width, height);
  if (!copy) return false;
  HDC copyDC = CreateCompatibleDC(canvas->memoryDC);
  HGDIOBJ old = SelectObject(copyDC, copy);
  BitBlt(copyDC, 0, 0, width, height, canvas->memoryDC, 0, 0, SRCCOPY);
  SelectObject(copyDC, old);
  DeleteDC(copyDC);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  bool read = false;
  try {
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    read = GetDIBits(canvas->memoryDC, copy, 0, static_cast<UINT>(height), pixels.data(), &info,
                     DIB_RGB_COLORS) == height;
  } catch (...) {
  }
  DeleteObject(copy);
  return read;
}

bool writeClientPng(HWND window, OutputFile& file, std::string& problem) {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  if (!clientPixels(window, width, height, pixels)) {
    problem = "the window's picture could not be read";
    return false;
  }
  return writePng(file, width, height, [&](int y, unsigned char* rgb) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      *rgb++ = static_cast<unsigned char>(row[x] >> 16);
      *rgb++ = static_cast<unsigned char>(row[x] >> 8);
      *rgb++ = static_cast<unsigned char>(row[x]);
    }
  });
}

}  // namespace

bool writePicture(HWND window, const std::string& path, std::string& problem) {
  if (!canvas || !canvas->bitmap || !ladder) {
    problem = "nothing has been drawn yet";
    return false;
  }
  OutputFile file;
  if (!file.open(path)) {
    problem = file.problem();
    return false;
  }
  const bool written = endsWithSvg(path)
                           ? writeSvg(file, *canvas, viewer, ladder->panels, ladder->length)
                           : writeClientPng(window, file, problem);
  if (!written) {
    if (problem.empty()) problem = file.problem();
    file.discard();
    return false;
  }
  if (!file.finish() || !file.commit()) {
    problem = file.problem();
    return false;
  }
  return true;
}

void savePicture(HWND window) {
  char path[4096] = "";
  std::copy(std::begin(defaultName), std::end(defaultName), path);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window;
  dialog.lpstrFilter = "PNG picture (*.png)\0*.png\0SVG drawing (*.svg)\0*.svg\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof path;
  dialog.lpstrTitle = "Save Picture";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  dialog.lpstrDefExt = "png";
  if (!GetSaveFileNameA(&dialog)) return;  // cancelled
  std::string problem;
  if (!writePicture(window, path, problem)) {
    const std::string text = "The picture was not saved: " + problem;
    MessageBoxA(window, text.c_str(), "Spirelle", MB_OK | MB_ICONWARNING);
  }
}
