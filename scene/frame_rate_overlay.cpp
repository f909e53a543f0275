// The frame-rate overlay's counter, its built-in font and its drawing
// (frame_rate_overlay.h).
#include "scene/frame_rate_overlay.h"

#include <GL/gl.h>

#include <cstdint>

constinit FrameRateOverlayState g_FrameRateOverlay{};

namespace {

// A character of the built-in font: 5 by 7 pixels, rows from the top, the
// leftmost pixel in bit 4.
struct Glyph {
  char Character;
  std::uint8_t Rows[7];
};

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
// Pixels from one character's left edge to the next one's.
constexpr int GlyphAdvance = GlyphWidth + 1;

// Only the characters the overlay's text can hold.
constexpr Glyph Font[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& glyph : Font) {
    if (glyph.Character == c) return &glyph;
  }
  return nullptr;  // a blank
}

// Writes "FPS: " and tenths as a number with one decimal. By hand from whole
// tenths: no floating point, and no locale's decimal point, in the text.
void FormatFrameRate(std::uint64_t tenths, char (&text)[16]) {
  constexpr std::uint64_t LargestTenths = 9999999;  // 999999.9: the text's room
  if (tenths > LargestTenths) tenths = LargestTenths;
  char digits[8];
  int count = 0;
  std::uint64_t whole = tenths / 10;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  int length = 0;
  for (const char* p = "FPS: "; *p != '\0'; ++p) text[length++] = *p;
  while (count > 0) text[length++] = digits[--count];
  text[length++] = '.';
  text[length++] = static_cast<char>('0' + tenths % 10);
  text[length] = '\0';
}

int TextLength(const char* text) {
  int length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// The text's pixels as squares of side scale, its bottom-left corner at x, y.
void DrawText(const char* text, int x, int y, int scale) {
  glBegin(GL_QUADS);
  for (int i = 0; text[i] != '\0'; ++i) {
    const Glyph* glyph = FindGlyph(text[i]);
    if (glyph == nullptr) continue;
    for (int row = 0; row < GlyphHeight; ++row) {
      const int top = y + (GlyphHeight - row) * scale;
      for (int column = 0; column < GlyphWidth; ++column) {
        if ((glyph->Rows[row] & (0x10 >> column)) == 0) continue;
        const int left = x + (i * GlyphAdvance + column) * scale;
        glVertex2i(left, top - scale);
        glVertex2i(left + scale, top - scale);
        glVertex2i(left + scale, top);
        glVertex2i(left, top);
      }
    }
  }
  glEnd();
}

}  // namespace

void CountFrame(FrameRateCounter& counter, DWORD tick) {
  if (!counter.Counting) {
    counter.Counting = true;
    counter.PeriodStart = tick;
    counter.Frames = 0;
    return;
  }
  ++counter.Frames;
  // Unsigned: the difference is right across the tick count's wrap.
  const DWORD elapsed = tick - counter.PeriodStart;
  if (elapsed < 1000) return;
  const std::uint64_t tenths = (static_cast<std::uint64_t>(counter.Frames) * 10000 + elapsed / 2) / elapsed;
  FormatFrameRate(tenths, counter.Text);
  counter.PeriodStart = tick;
  counter.Frames = 0;
}

void DrawFrameRateOverlay() {
  CountFrame(g_FrameRateOverlay.Counter, GetTickCount());
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int height = viewport[3];
  // One font pixel per screen pixel in a small preview, more on a large screen.
  const int scale = 1 + height / 400;
  const int margin = 4 * scale;
  const int pad = 2 * scale;
  const int textWidth = (TextLength(g_FrameRateOverlay.Counter.Text) * GlyphAdvance - 1) * scale;
  const int textHeight = GlyphHeight * scale;

  // The scene's state and matrices are saved and put back, since the next
  // frame relies on them as the set-up left them. Meanwhile the overlay draws
  // in pixels, with flat quads that the scene's light, texture, depth test and
  // culling must not change; the backing blends so the figure shows through.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, viewport[2], 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glColor4f(0.0f, 0.0f, 0.0f, 0.7f);
  glRecti(margin - pad, margin - pad, margin + textWidth + pad, margin + textHeight + pad);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  DrawText(g_FrameRateOverlay.Counter.Text, margin, margin, scale);

  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();
}
