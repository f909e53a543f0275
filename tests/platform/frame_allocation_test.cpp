// The paths a running saver takes for every frame (timer tick, invalidate,
// paint with its context, buffer swap and the hold after it, hiding the
// cursor, yielding) allocate
// no memory once running. This program puts its own malloc and operator new
// in front of the C library's: without GL nothing in the process may
// allocate per frame; with GL the driver (Mesa, and Xlib on its behalf)
// allocates in every swap, which is outside the layer, so there only the
// allocations made from this program's own code (the layer is linked into
// it) must be none.
#include <gtest/gtest.h>

#include "platform/win32/long_frame_close.h"
#include "platform/win32/win32.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <GL/gl.h>

#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);
extern "C" void __libc_free(void* pointer);

namespace {
bool g_Counting = false;
long g_Allocations = 0;     // every allocation of the process
long g_OwnAllocations = 0;  // those called from this program's own code
std::uintptr_t g_ProgramStart = 0;
std::uintptr_t g_ProgramEnd = 0;

// The address range of the program's own loaded segments.
[[maybe_unused]] int NoteProgramRange(dl_phdr_info* info, size_t, void*) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    std::uintptr_t end = start + header.p_memsz;
    if (g_ProgramStart == 0 || start < g_ProgramStart) g_ProgramStart = start;
    if (end > g_ProgramEnd) g_ProgramEnd = end;
  }
  return 1;  // the first object is the program itself
}

[[maybe_unused]] void Count(void* caller) {
  if (!g_Counting) return;
  ++g_Allocations;
  auto address = reinterpret_cast<std::uintptr_t>(caller);
  if (address >= g_ProgramStart && address < g_ProgramEnd) ++g_OwnAllocations;
}
}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
extern "C" void* malloc(size_t size) {
  Count(__builtin_return_address(0));
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_realloc(pointer, size);
}
extern "C" void* memalign(size_t alignment, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size) {
  Count(__builtin_return_address(0));
  *out = __libc_memalign(alignment, size);
  return *out ? 0 : 12;
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
extern "C" void free(void* pointer) { __libc_free(pointer); }
void* operator new(size_t size) {
  Count(__builtin_return_address(0));
  if (void* block = __libc_malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  Count(__builtin_return_address(0));
  if (void* block = __libc_malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* pointer) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, size_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, size_t) noexcept { __libc_free(pointer); }
#endif

namespace {

int g_Frames = 0;
bool g_UseGl = false;

// The saver's frame in small: a tick asks for a paint without erase; the
// paint hides the cursor, clears, swaps.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      Sleep(0);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      SetCursor(nullptr);
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      if (g_UseGl) {
        glClearColor(0.0f, 0.0f, static_cast<float>(g_Frames % 2), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(wglGetCurrentDC());
      }
      EndPaint(window, &paint);
      ++g_Frames;
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Runs the loop until the given number of frames more have been drawn.
void RunFrames(int frames) {
  int target = g_Frames + frames;
  MSG msg;
  while (g_Frames < target && GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class FrameAllocation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dl_iterate_phdr(NoteProgramRange, nullptr);
    WNDCLASSA wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "FrameAllocation";
    RegisterClassA(&wc);
  }
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns malloc";
#endif
    m_Window = CreateWindowExA(0, "FrameAllocation", "Screen Saver", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(m_Window, nullptr);
  }
  void TearDown() override { DestroyWindow(m_Window); }

  // Runs 50 frames to settle, then counts over 500 more.
  void CountFrames() {
    ASSERT_EQ(SetTimer(m_Window, 1, 1, nullptr), 1u);
    RunFrames(50);
    g_Allocations = g_OwnAllocations = 0;
    g_Counting = true;
    RunFrames(500);
    g_Counting = false;
  }
  HWND m_Window = nullptr;
};

TEST_F(FrameAllocation, FramesWithoutGlAllocateNothingAnywhere) {
  g_UseGl = false;
  CountFrames();
  EXPECT_EQ(g_Allocations, 0) << "allocations in 500 frames";
}

TEST_F(FrameAllocation, FramesWithGlAllocateNothingInTheLayer) {
  ASSERT_TRUE(x11_driver::MakeGlCurrentOn(m_Window));
  g_UseGl = true;
  CountFrames();
  g_UseGl = false;
  EXPECT_EQ(g_OwnAllocations, 0) << "allocations from the layer in 500 frames";
  std::printf("driver allocations: %.1f per frame\n", g_Allocations / 500.0);
}

// The loop's marks for the watch over long frames cost nothing either.
BOOL NeverCloses(HWND, UINT, WPARAM, POINT) { return FALSE; }
TEST_F(FrameAllocation, FramesUnderTheWatchOverLongFramesAllocateNothingAnywhere) {
  ASSERT_TRUE(WatchForCloseDuringLongFrames(m_Window, NeverCloses));
  g_UseGl = false;
  CountFrames();
  EXPECT_EQ(g_Allocations, 0) << "allocations in 500 frames";
}

// Frames held after each swap by a least interval between them (a short
// one, so the 500 frames do not take long) allocate nothing either.
TEST_F(FrameAllocation, FramesHeldByAFrameIntervalAllocateNothingInTheLayer) {
  ASSERT_TRUE(x11_driver::MakeGlCurrentOn(m_Window));
  ASSERT_TRUE(SetFrameInterval(m_Window, 200));
  g_UseGl = true;
  CountFrames();
  g_UseGl = false;
  EXPECT_EQ(g_OwnAllocations, 0) << "allocations from the layer in 500 frames";
}

// The counter sees allocations at all (else the test above proves nothing).
TEST(FrameAllocationCounter, SeesAllocationsOfTheProgramAndOfLibraries) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer owns malloc";
#endif
  dl_iterate_phdr(NoteProgramRange, nullptr);
  g_Allocations = g_OwnAllocations = 0;
  g_Counting = true;
  void* volatile block = std::malloc(24);
  int* volatile number = new int(3);
  char* volatile copy = strdup("made by the C library");
  g_Counting = false;
  std::free(block);
  delete number;
  std::free(copy);
  EXPECT_EQ(g_Allocations, 3);
  EXPECT_EQ(g_OwnAllocations, 2) << "strdup allocates in the C library, not here";
}

}  // namespace
