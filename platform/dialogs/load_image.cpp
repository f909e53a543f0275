// Bitmaps loaded from files: LoadImageA keeps the decoded bitmap under a
// handle until DeleteObject releases it.
#include "platform/bitmap/bmp_decoder.h"
#include "platform/win32/win32.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// NOTE: never destroyed, so that a release during static destruction still
// finds the table.
std::vector<std::unique_ptr<DecodedBitmap>>& LoadedBitmaps() {
  static auto* bitmaps = new std::vector<std::unique_ptr<DecodedBitmap>>();
  return *bitmaps;
}

}  // namespace

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags) {
  // Only bitmap files: the program keeps no bitmaps among its resources.
  if (type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0 || name == nullptr || IS_INTRESOURCE(name)) {
    return nullptr;
  }
  auto bitmap = std::make_unique<DecodedBitmap>();
  if (!DecodeBitmapFile(name, *bitmap)) return nullptr;
  HANDLE handle = bitmap.get();
  LoadedBitmaps().push_back(std::move(bitmap));
  return handle;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto& bitmaps = LoadedBitmaps();
  auto it = std::find_if(bitmaps.begin(), bitmaps.end(), [object](const auto& b) { return b.get() == object; });
  if (it == bitmaps.end()) return FALSE;
  bitmaps.erase(it);
  return TRUE;
}
