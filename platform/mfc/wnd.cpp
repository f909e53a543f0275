// CWnd: the permanent handle map, the message maps' dispatch and
// AfxCallWndProc (wnd.h; the layer's notes: platform/README.md).
#include "platform/mfc/wnd.h"

#include <unordered_map>

namespace {

// The permanent handle map.
// NOTE: never destroyed, so that objects destroyed at process exit may still
// look themselves up, whatever the order of static destruction.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
  static auto* map = new std::unordered_map<HWND, CWnd*>();
  return *map;
}

}  // namespace

DEFINE_RUNTIME_CLASS(CWnd, CObject)

// CWnd's own map: only the detach at WM_NCDESTROY.
const MessageMap* CWnd::ClassMessageMap() {
  static constexpr MessageMapEntry entries[] = {
      MapMessage<WM_NCDESTROY, &CWnd::OnNcDestroy>(),
  };
  static constexpr MessageMap map{nullptr, entries};
  return &map;
}

CWnd::~CWnd() { Detach(); }

BOOL CWnd::Attach(HWND hWnd) {
  if (hWnd == nullptr || m_hWnd != nullptr) return FALSE;
  m_hWnd = hWnd;
  PermanentMap()[hWnd] = this;
  return TRUE;
}

// The map forgets the handle only if it names this object.
HWND CWnd::Detach() {
  const HWND hWnd = m_hWnd;
  if (hWnd == nullptr) return nullptr;
  auto& map = PermanentMap();
  auto it = map.find(hWnd);
  if (it != map.end() && it->second == this) map.erase(it);
  m_hWnd = nullptr;
  return hWnd;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  const auto& map = PermanentMap();
  auto it = map.find(hWnd);
  return it != map.end() ? it->second : nullptr;
}

BOOL CWnd::GetClientRect(LPRECT rect) const { return ::GetClientRect(m_hWnd, rect); }

LRESULT CWnd::Default() { return DefWindowProc(m_msgCurrent.message, m_msgCurrent.wParam, m_msgCurrent.lParam); }

// Walks the map chain from the most derived class up.
bool CWnd::DispatchToMessageMaps(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->Base != nullptr ? map->Base() : nullptr) {
    if (const MessageMapEntry* entry = map->Find(message, wParam)) {
      *result = entry->Invoke(this, wParam, lParam);
      return true;
    }
  }
  return false;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (DispatchToMessageMaps(message, wParam, lParam, &result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

// The platform's default processing for the attached window.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CWnd::OnNcDestroy() {
  Default();
  Detach();
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (pWnd == nullptr) return 0;
  const MSG outer = pWnd->m_msgCurrent;
  pWnd->m_msgCurrent = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
  const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
  pWnd->m_msgCurrent = outer;
  return result;
}
