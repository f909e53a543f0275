// The program's resources: the configuration dialog's template read as a
// layout (every control on the dialog, none on top of another, the groups
// in their order, the ids the dialog class binds), icon 100 and string 1.
#include "platform/dialogs/control_kind.h"
#include "platform/module_resources/icon_pixels.h"
#include "platform/module_resources/resource_table.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A missing template is reported here, and an empty static one is returned so the reference stays
// valid after the call. EXPECT is used because ASSERT returns without a value and so needs a void
// function. The empty template has no items, so loops over it run zero times.
const DialogTemplate& ConfigDialog() {
  const DialogTemplate* found = FindDialogTemplate(MAKEINTRESOURCEA(IDD_CONFIG_DIALOG));
  EXPECT_NE(found, nullptr);
  static const DialogTemplate empty{};
  return found != nullptr ? *found : empty;
}

// A rectangle in dialog units whose Right and Bottom lie one past the last unit covered: X 10 with
// Width 40 gives Right 50.
struct Box {
  int Left, Top, Right, Bottom;
};

Box BoxOf(const DialogItemTemplate& item) { return {item.X, item.Y, item.X + item.Width, item.Y + item.Height}; }

// The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at 50
// and another starting at 50 fail the test 50 < 50.
bool Overlap(const Box& a, const Box& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Edges may coincide, so a box counts as inside itself and a control may touch the dialog's
// border.
bool Inside(const Box& inner, const Box& outer) {
  return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
         inner.Bottom <= outer.Bottom;
}

// An item without text has a null Text, which must not reach the std::string constructor.
std::string Describe(const DialogItemTemplate& item) {
  return std::string(item.Text != nullptr ? item.Text : "(icon)") + " #" + std::to_string(item.Id);
}

}  // namespace

TEST(ProgramResources, TemplatesAndIconsAreFoundByOrdinalOnly) {
  EXPECT_NE(FindDialogTemplate(MAKEINTRESOURCEA(IDD_CONFIG_DIALOG)), nullptr);
  EXPECT_EQ(FindDialogTemplate(MAKEINTRESOURCEA(2004)), nullptr);
  // MAKEINTRESOURCEA carries the number in the pointer value itself. This is a pointer to the
  // characters 2003, which the lookup must not parse as that number.
  EXPECT_EQ(FindDialogTemplate("2003"), nullptr);
  EXPECT_NE(FindIconResource(MAKEINTRESOURCEA(IDI_PROGRAM_ICON)), nullptr);
  // The number 2003 exists, but as a dialog; the two kinds of resource are looked up separately.
  EXPECT_EQ(FindIconResource(MAKEINTRESOURCEA(IDD_CONFIG_DIALOG)), nullptr);
}

// The numbers the platform looks the saver's resources up by: the display
// settings list string 1 as the saver's name, and a screen saver's
// configuration dialog is template 2003 and its icon 100 by the platform's
// convention for screen savers.
TEST(ProgramResources, KeepTheNumbersThePlatformLooksUp) {
  // The literals are deliberate: if a constant and its table entry were renumbered together,
  // lookups through the constant would still succeed, and these comparisons would be what fails.
  EXPECT_EQ(IDS_DESCRIPTION, 1);
  EXPECT_EQ(IDD_CONFIG_DIALOG, 2003);
  EXPECT_EQ(IDI_PROGRAM_ICON, 100);
  EXPECT_NE(FindStringResource(1), nullptr);
  EXPECT_NE(FindDialogTemplate(MAKEINTRESOURCEA(2003)), nullptr);
  EXPECT_NE(FindIconResource(MAKEINTRESOURCEA(100)), nullptr);
}

TEST(ConfigDialogTemplate, EveryControlLiesOnTheDialogAndNoneCoversAnother) {
  const DialogTemplate& dialog = ConfigDialog();
  // Stops the test when the template is missing, since the loops below would pass on an empty one.
  // The number has to change whenever a control is added or removed.
  ASSERT_EQ(dialog.ItemCount, 50);
  const Box client{0, 0, dialog.Width, dialog.Height};
  for (int i = 0; i < dialog.ItemCount; ++i) {
    const DialogItemTemplate& a = dialog.Items[i];
    EXPECT_TRUE(Inside(BoxOf(a), client)) << Describe(a);
    // Group boxes surround other controls, so they are left out of the pairwise check, but only
    // after their own place on the dialog has been checked.
    if (ControlKindOf(a) == ControlKind::GroupBox) continue;
    // Starting at i + 1 compares each pair once and never an item with itself.
    for (int j = i + 1; j < dialog.ItemCount; ++j) {
      const DialogItemTemplate& b = dialog.Items[j];
      if (ControlKindOf(b) == ControlKind::GroupBox) continue;
      EXPECT_FALSE(Overlap(BoxOf(a), BoxOf(b))) << Describe(a) << " and " << Describe(b);
    }
  }
}

TEST(ConfigDialogTemplate, GroupsReadTopToBottomAndHoldTheirControlsWhole) {
  const DialogTemplate& dialog = ConfigDialog();
  std::vector<const DialogItemTemplate*> groups;
  for (int i = 0; i < dialog.ItemCount; ++i) {
    if (ControlKindOf(dialog.Items[i]) == ControlKind::GroupBox) groups.push_back(&dialog.Items[i]);
  }
  // Sorting by Y makes the expected order the one on screen, independent of where the groups stand
  // in the template.
  std::sort(groups.begin(), groups.end(), [](auto* a, auto* b) { return a->Y < b->Y; });
  std::vector<std::string> order;
  for (auto* group : groups) order.push_back(group->Text);
  EXPECT_EQ(order, (std::vector<std::string>{"Zorvane Angle", "Helix Angle", "Camera Angle", "Particle Properties",
                                             "Colour Properties", "Particle Texture"}));
  // A control that reaches into a group's frame lies wholly inside it. The
  // frame's top line runs through the middle of the caption, half a line
  // (4 dialog units) below the group's top.
  for (int i = 0; i < dialog.ItemCount; ++i) {
    const DialogItemTemplate& item = dialog.Items[i];
    if (ControlKindOf(item) == ControlKind::GroupBox) continue;
    for (auto* group : groups) {
      Box frame = BoxOf(*group);
      // Only the overlap test uses the lowered top; the Inside test below takes the group's full
      // box. With a group at Y 50 the frame starts at 54: a control ending at 54 is outside and
      // passes, while one from 52 to 60 reaches the frame and is accepted because 52 is not above
      // 50.
      frame.Top += 4;
      if (Overlap(BoxOf(item), frame)) {
        EXPECT_TRUE(Inside(BoxOf(item), BoxOf(*group))) << Describe(item) << " straddles " << group->Text;
      }
    }
  }
}

TEST(ConfigDialogTemplate, CarriesEachControlTheDialogClassUsesOnceWithItsKind) {
  // The complete list of ids allowed in the template. A new control with an id needs an entry
  // here, or the loop below stops at it as unexpected.
  const std::map<DWORD, ControlKind> used = {
      {IDOK, ControlKind::PushButton},
      {IDCANCEL, ControlKind::PushButton},
      {IDC_ROTATION_SPEED, ControlKind::Slider},
      {IDC_ANIMATE_ROTATION, ControlKind::CheckBox},
      {IDC_ANIMATE_DELTA_ANGLE, ControlKind::CheckBox},
      {IDC_ROTATION, ControlKind::Edit},
      {IDC_DELTA_ANGLE, ControlKind::Edit},
      {IDC_DELTA_ANGLE_SPEED, ControlKind::Slider},
      {IDC_ANIMATE_COLOR, ControlKind::CheckBox},
      {IDC_CHROMA_DEPTH, ControlKind::CheckBox},
      {IDC_COLOR_SPEED, ControlKind::Slider},
      {IDC_ANIMATE_PARTICLE, ControlKind::CheckBox},
      {IDC_PARTICLE_SPEED, ControlKind::Slider},
      {IDC_ANIMATE_CAMERA_ANGLE, ControlKind::CheckBox},
      {IDC_CAMERA_ANGLE, ControlKind::Edit},
      {IDC_CAMERA_ANGLE_SPEED, ControlKind::Slider},
      {IDC_USE_LIGHTING, ControlKind::CheckBox},
      {IDC_MIN_SIZE, ControlKind::Edit},
      {IDC_MAX_SIZE, ControlKind::Edit},
      {IDC_NUM_PARTICLES, ControlKind::Edit},
      {IDC_TEXTURE, ControlKind::Edit},
      {IDC_BROWSE_TEXTURE, ControlKind::PushButton},
      {IDC_ALPHA_TEXTURE, ControlKind::Edit},
      {IDC_BROWSE_ALPHA_TEXTURE, ControlKind::PushButton},
  };
  const DialogTemplate& dialog = ConfigDialog();
  std::map<DWORD, int> seen;
  for (int i = 0; i < dialog.ItemCount; ++i) {
    const DialogItemTemplate& item = dialog.Items[i];
    // Checked before items without an id are skipped, so labels and frames must also be of a known
    // kind.
    EXPECT_NE(ControlKindOf(item), ControlKind::Other) << Describe(item);
    // Several items may share DialogNoId, so they can be neither counted nor looked up by id.
    if (item.Id == DialogNoId) continue;
    seen[item.Id] += 1;
    auto it = used.find(item.Id);
    // ASSERT leaves the test here, because the next line dereferences the iterator, which is not
    // allowed at end().
    ASSERT_NE(it, used.end()) << "unexpected id " << item.Id;
    EXPECT_EQ(ControlKindOf(item), it->second) << Describe(item);
    // Every control a user works with is reached with Tab.
    EXPECT_NE(item.Style & WS_TABSTOP, 0u) << Describe(item);
  }
  // Indexing seen with an id that never occurred inserts a zero, so a missing control fails as 0
  // against 1 and a duplicate as 2 against 1.
  for (const auto& [id, kind] : used) EXPECT_EQ(seen[id], 1) << "id " << id;
}

TEST(ConfigDialogTemplate, OkIsTheFirstTabStopAndTheOnlyDefaultButton) {
  const DialogTemplate& dialog = ConfigDialog();
  const DialogItemTemplate* first = nullptr;
  int defaults = 0;
  for (int i = 0; i < dialog.ItemCount; ++i) {
    const DialogItemTemplate& item = dialog.Items[i];
    // Template order decides which item counts as first, whatever its position on the dialog.
    if (first == nullptr && (item.Style & WS_TABSTOP) != 0) first = &item;
    // Button types are numbers in the low style bits, not separate flags. BS_DEFPUSHBUTTON is 1
    // and BS_AUTOCHECKBOX is 3, so testing the single bit would confuse them; the masked value has
    // to be compared whole.
    if (ControlKindOf(item) == ControlKind::PushButton && (item.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      ++defaults;
      EXPECT_EQ(item.Id, static_cast<DWORD>(IDOK));
    }
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id, static_cast<DWORD>(IDOK));
  EXPECT_EQ(defaults, 1);
}

TEST(IconResource, IsAColouredHelixOnATransparentGround) {
  for (int side : {32, 64, 48, 16}) {
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(LoadIconRgba(MAKEINTRESOURCEA(IDI_PROGRAM_ICON), side, rgba)) << side;
    // The exact size has to hold before the pixels are indexed: side 16 needs 16 * 16 * 4 = 1024
    // bytes.
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(side * side * 4));
    // Pixels are stored row by row, four bytes each with alpha last. For side 16 the pixel (15, 0)
    // has its alpha at 15 * 4 + 3 = 63.
    auto alpha = [&](int x, int y) { return rgba[(y * side + x) * 4 + 3]; };
    // Corners are see-through.
    EXPECT_EQ(alpha(0, 0), 0) << side;
    EXPECT_EQ(alpha(side - 1, 0), 0) << side;
    EXPECT_EQ(alpha(0, side - 1), 0) << side;
    EXPECT_EQ(alpha(side - 1, side - 1), 0) << side;
    // Opaque particles in the depth colours: some red (near), some blue (far).
    int opaque = 0, red = 0, blue = 0;
    for (int i = 0; i < side * side; ++i) {
      const std::uint8_t* p = &rgba[i * 4];
      // Faint and half-transparent pixels, such as blended edges, count neither as opaque nor
      // towards a colour.
      if (p[3] < 200) continue;
      ++opaque;
      // Red must exceed 200 here and stay below 200 for blue, so no pixel counts as both.
      if (p[0] > 200 && p[2] < 140) ++red;
      if (p[2] > 200 && p[0] < 200 && p[1] < 140) ++blue;
    }
    // The division is on integers: side 16 gives 256 / 10 = 25, so at least 26 opaque pixels are
    // needed.
    EXPECT_GT(opaque, side * side / 10) << side;
    EXPECT_GT(red, 0) << side;
    EXPECT_GT(blue, 0) << side;
  }
}

TEST(IconResource, WindowIconPixelsPackTheSameColoursAsArgb) {
  std::vector<std::uint8_t> rgba;
  std::vector<std::uint32_t> argb;
  ASSERT_TRUE(LoadIconRgba(MAKEINTRESOURCEA(IDI_PROGRAM_ICON), 32, rgba));
  ASSERT_TRUE(LoadIconArgb(MAKEINTRESOURCEA(IDI_PROGRAM_ICON), 32, argb));
  ASSERT_EQ(argb.size() * 4, rgba.size());
  // A step of 37 moves on one row and five columns at width 32, so the samples spread over the
  // columns instead of staying in one.
  for (std::size_t i = 0; i < argb.size(); i += 37) {
    const std::uint8_t* p = &rgba[i * 4];
    // The bytes are widened to unsigned before shifting, since an alpha of 128 or more shifted by
    // 24 would not fit a signed int. Alpha 255 with red 200, green 16 and blue 32 packs to
    // 0xFFC81020.
    EXPECT_EQ(argb[i], (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
  }
}

TEST(IconResource, UnknownIconsAndEmptySizesGiveNothing) {
  // Filled beforehand so that the check below proves a failed load empties the vector.
  std::vector<std::uint8_t> rgba{1, 2, 3};
  EXPECT_FALSE(LoadIconRgba(MAKEINTRESOURCEA(101), 32, rgba));
  EXPECT_TRUE(rgba.empty());
  EXPECT_FALSE(LoadIconRgba(MAKEINTRESOURCEA(IDI_PROGRAM_ICON), 0, rgba));
}

TEST(StringResource, NamesTheSaverAndCutsToTheBuffer) {
  char buffer[32] = "untouched";
  EXPECT_EQ(LoadStringA(nullptr, IDS_DESCRIPTION, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Zorvane");
  // The size includes the terminator while the result does not: four bytes hold three characters
  // and the null.
  EXPECT_EQ(LoadStringA(nullptr, IDS_DESCRIPTION, buffer, 4), 3);
  EXPECT_STREQ(buffer, "Zor");
  // An unknown string still writes the terminator, so the text of the previous call does not
  // remain.
  EXPECT_EQ(LoadStringA(nullptr, IDS_DESCRIPTION + 1, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  // The last call emptied the buffer, so it is refilled to show that a size of 0 writes nothing,
  // not even a terminator.
  std::strcpy(buffer, "untouched");
  EXPECT_EQ(LoadStringA(nullptr, IDS_DESCRIPTION, buffer, 0), 0);
  EXPECT_STREQ(buffer, "untouched");
}
