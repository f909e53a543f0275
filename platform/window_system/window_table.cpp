// The table of our windows and window classes, and RegisterClassA.
#include "platform/window_system/window_table.h"

#include "platform/win32/name_compare.h"
#include "platform/win32/window_router.h"
#include "platform/window_system/back_end.h"

namespace {

struct WindowTable {
  // Each record has its own allocation, so record pointers and the HDCs that point into them
  // survive growth of the vector and removal of other records.
  std::vector<std::unique_ptr<WindowRecord>> Windows;
  std::vector<std::unique_ptr<WindowClassRecord>> Classes;
};

WindowTable g_Table;

}  // namespace

WindowRecord* FindWindowRecord(HWND window) {
  if (window == nullptr) return nullptr;
  // A record marked Destroying is still found, until RemoveWindowRecord takes it out.
  for (auto& record : g_Table.Windows) {
    if (record->Handle == window) return record.get();
  }
  return nullptr;
}

WindowRecord* FindRecordOfDc(HDC dc) {
  if (dc == nullptr) return nullptr;
  for (auto& record : g_Table.Windows) {
    // An HDC is the address of a record's Dc; only addresses are compared, so dc is never
    // dereferenced.
    if (reinterpret_cast<HDC>(&record->Dc) == dc) return record.get();
  }
  return nullptr;
}

std::vector<std::unique_ptr<WindowRecord>>& WindowRecords() { return g_Table.Windows; }

WindowRecord* AddWindowRecord(std::unique_ptr<WindowRecord> record) {
  // This may reallocate the vector, so iterators over WindowRecords() must not be kept across a
  // window's creation.
  g_Table.Windows.push_back(std::move(record));
  return g_Table.Windows.back().get();
}

void RemoveWindowRecord(HWND window) {
  auto& windows = g_Table.Windows;
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if ((*it)->Handle == window) {
      // Erasing frees the record, and its Native through NativeWindowDeleter if still set;
      // pointers to the record and its HDC dangle afterwards.
      windows.erase(it);
      return;
    }
  }
}

const WindowClassRecord* FindWindowClass(LPCSTR name) {
  // An atom passed in place of a name is rejected before it could be read as a string.
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  for (auto& item : g_Table.Classes) {
    if (SameNameIgnoringCase(item->Name.c_str(), name)) return item.get();
  }
  return nullptr;
}

const DialogWindowOps* DialogOwnerOf(HWND window) {
  const DialogWindowOps* ops = GetDialogWindowOps();
  if (ops == nullptr || ops->Owns == nullptr || window == nullptr) return nullptr;
  return ops->Owns(window) ? ops : nullptr;
}

// Registers a window class; 0 when it has no name or procedure, or the name
// is taken.
ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr ||
      IS_INTRESOURCE(wc->lpszClassName) || *wc->lpszClassName == 0 || FindWindowClass(wc->lpszClassName) != nullptr) {
    return 0;
  }
  auto record = std::make_unique<WindowClassRecord>();
  record->Name = wc->lpszClassName;
  record->Class = *wc;
  record->Class.lpszClassName = nullptr;  // the caller's string may go away
  record->Class.lpszMenuName = nullptr;
  // The atom comes from the size after this push: the first class gets 0xC000, the second 0xC001.
  // Classes are never removed, so WindowRecord::Class stays valid.
  g_Table.Classes.push_back(std::move(record));
  // Atoms of registered classes lie in 0xC000-0xFFFF.
  return static_cast<ATOM>(0xC000 + g_Table.Classes.size() - 1);
}

// unique_ptr calls this only for a non-null pointer.
void NativeWindowDeleter::operator()(NativeWindow* native) const { ActiveBackEnd().FreeNativeWindow(native); }
