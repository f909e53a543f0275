// The configuration dialog object on the real dialog of template 2003: what
// opening shows for a settings file, what OK reads back and stores, the
// ChromaDepth toggle, and what Cancel leaves alone.
#include "framework/saver_dlg_bridge.h"
#include "framework/screen_saver_dlg.h"
#include "framework/screen_saver_wnd.h"
#include "resources/resource_ids.h"
#include "scene/saver_settings.h"
#include "tests/dialogs/dialog_harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

// What the test does once the dialog has been initialised through the
// bridge, while it runs.
std::function<void(HWND)> g_AfterInit;

// The bridge, with the test's look at the dialog right after initialisation.
INT_PTR CALLBACK BridgeThenLook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // The bridge goes first, so that the hook finds the controls already filled. The hook runs
  // inside WM_INITDIALOG and may end the dialog there; the bridge's own result is still what the
  // dialog manager gets.
  const INT_PTR result = SaverDlgBridge(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG && g_AfterInit) g_AfterInit(dialog);
  return result;
}

std::string Text(HWND dialog, int id) {
  // Starts empty so that a failed read gives an empty string. Text longer than 399 characters
  // would be cut here.
  char buffer[400] = "";
  GetWindowTextA(GetDlgItem(dialog, id), buffer, sizeof buffer);
  return buffer;
}

void SetText(HWND dialog, int id, const std::string& text) { SetWindowTextA(GetDlgItem(dialog, id), text.c_str()); }

LRESULT Check(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0); }

void SetCheck(HWND dialog, int id, WPARAM state) { SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, state, 0); }

LRESULT Position(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), TBM_GETPOS, 0, 0); }

// Clicks a button as the dialog manager reports it.
void Click(HWND dialog, int id) {
  // Only the notification is sent, straight to the dialog, so a check box does not change its own
  // state. A test that toggles one calls SetCheck first and then Click.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class HelixSaverDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test and emptied first, so no settings file survives from another
    // test or an earlier run.
    m_Dir = dialog_harness::ScratchDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must be set before the dialog opens, since the settings file is expected under this
    // directory, at m_IniPath.
    setenv("XDG_CONFIG_HOME", m_Dir.c_str(), 1);
    m_IniPath = m_Dir + "/zorvane.ini";
    g_AfterInit = nullptr;
    // A dialog that never ends would block the modal loop in Run for good; after 60 seconds
    // SIGALRM kills the test process instead.
    alarm(60);
  }
  void TearDown() override {
    // Hooks may capture the test body's locals by reference, and those are gone by now, so the
    // hook must not be kept.
    g_AfterInit = nullptr;
    alarm(0);
  }

  // Replaces the whole file with one section. The caller ends each key=value line with its own CR
  // LF.
  void WriteSettings(const std::string& lines) {
    std::ofstream out(m_IniPath, std::ios::binary | std::ios::trunc);
    out << "[ZorvaneSaver]\r\n" << lines;
  }

  // The settings file's keys and values.
  std::map<std::string, std::string> StoredSettings() {
    // Lines without '=' such as the section header are skipped, a value keeps any later '=', and
    // the last of duplicate keys wins. A missing file gives an empty map.
    std::map<std::string, std::string> values;
    std::ifstream in(m_IniPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto equals = line.find('=');
      if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
  }

  // Blocks until the dialog ends and returns the value given to EndDialog: the tests expect 1
  // after OK and 2 after Cancel.
  INT_PTR Run() {
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), nullptr, BridgeThenLook, 0);
  }

  std::string m_Dir;
  std::string m_IniPath;
};

}  // namespace

TEST_F(HelixSaverDlgTest, OpenedWithoutASettingsFileItShowsTheDefaults) {
  std::filesystem::remove(m_IniPath);
  g_AfterInit = [](HWND h) {
    // Checks inside a hook are EXPECTs: a failing ASSERT would return from the lambda before the
    // dialog is ended, leaving Run waiting until the alarm.
    for (int id : {IDC_ROTATION, IDC_DELTA_ANGLE, IDC_CAMERA_ANGLE}) EXPECT_EQ(Text(h, id), "0.000000") << id;
    EXPECT_EQ(Text(h, IDC_NUM_PARTICLES), "1000");
    EXPECT_EQ(Text(h, IDC_MIN_SIZE), "0.200000");
    EXPECT_EQ(Text(h, IDC_MAX_SIZE), "0.700000");
    EXPECT_EQ(Text(h, IDC_TEXTURE), "default.bmp");
    EXPECT_EQ(Text(h, IDC_ALPHA_TEXTURE), "defaulta.bmp");
    for (int id : {IDC_ANIMATE_ROTATION, IDC_ANIMATE_COLOR, IDC_ANIMATE_PARTICLE, IDC_ANIMATE_CAMERA_ANGLE,
                   IDC_USE_LIGHTING, IDC_CHROMA_DEPTH})
      EXPECT_EQ(Check(h, id), BST_CHECKED) << id;
    EXPECT_EQ(Check(h, IDC_ANIMATE_DELTA_ANGLE), BST_UNCHECKED);  // the Helix Angle's Animate
    for (int id :
         {IDC_ROTATION_SPEED, IDC_DELTA_ANGLE_SPEED, IDC_COLOR_SPEED, IDC_PARTICLE_SPEED, IDC_CAMERA_ANGLE_SPEED}) {
      EXPECT_EQ(Position(h, id), 1) << id;
      EXPECT_EQ(SendMessageA(GetDlgItem(h, id), TBM_GETRANGEMIN, 0, 0), 1) << id;
      EXPECT_EQ(SendMessageA(GetDlgItem(h, id), TBM_GETRANGEMAX, 0, 0), 100) << id;
    }
    // ChromaDepth overrides the colour animation: its box and slider are grey.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_ANIMATE_COLOR)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_COLOR_SPEED)));
    for (int id : {IDC_ANIMATE_ROTATION, IDC_ANIMATE_DELTA_ANGLE, IDC_ANIMATE_PARTICLE, IDC_PARTICLE_SPEED,
                   IDC_ANIMATE_CAMERA_ANGLE, IDC_USE_LIGHTING, IDC_CHROMA_DEPTH, IDC_ROTATION, IDC_TEXTURE}) {
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, id))) << id;
    }
    // Ends the dialog directly, without going through the Cancel command, so this test depends
    // only on what opening does.
    EndDialog(h, 2);
  };
  EXPECT_EQ(Run(), 2);
}

TEST_F(HelixSaverDlgTest, OpeningReloadsTheFileAndShowsAnglesInDegrees) {
  // The record holds other values until the dialog opens: opening reloads.
  SaverSettings.NumParticles = 5;
  // The file holds DeltaAngle in degrees but CameraAngle in radians, and the speeds 250 and -3 lie
  // outside the sliders' range of 1 to 100.
  WriteSettings(
      "DeltaAngle=90\r\nCameraAngle=1.570796\r\nRotation=-12.5\r\nNumParticles=321\r\n"
      "RotationAnimationSpeed=250\r\nCameraAngleAnimationSpeed=-3\r\nColorAnimationSpeed=42\r\n"
      "ChromaDepthMode=0\r\nTextureFileName=/pictures/spot.bmp\r\n");
  g_AfterInit = [](HWND h) {
    // DeltaAngle: 90 degrees in the file, radians in memory, degrees again
    // here; the two single-precision factors differ from exact inverses.
    const double delta = std::atof(Text(h, IDC_DELTA_ANGLE).c_str());
    EXPECT_NEAR(delta, 90.0, 1e-5);
    EXPECT_EQ(Text(h, IDC_CAMERA_ANGLE), "89.999977");  // 1.570796 radians × 57.29578
    EXPECT_EQ(Text(h, IDC_ROTATION), "-12.500000");
    EXPECT_EQ(Text(h, IDC_NUM_PARTICLES), "321");
    EXPECT_EQ(Text(h, IDC_TEXTURE), "/pictures/spot.bmp");
    // Speeds beyond the sliders' range sit at the nearer end.
    EXPECT_EQ(Position(h, IDC_ROTATION_SPEED), 100);
    EXPECT_EQ(Position(h, IDC_CAMERA_ANGLE_SPEED), 1);
    EXPECT_EQ(Position(h, IDC_COLOR_SPEED), 42);
    // Without ChromaDepth the colour animation applies.
    EXPECT_EQ(Check(h, IDC_CHROMA_DEPTH), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_ANIMATE_COLOR)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_COLOR_SPEED)));
    Click(h, IDOK);
  };
  EXPECT_EQ(Run(), 1);
  const auto stored = StoredSettings();
  // OK stores the slider positions, not the numbers loaded, so merely opening and accepting turns
  // 250 into 100 and -3 into 1. A key missing from the map makes at() throw, which fails the test.
  EXPECT_EQ(stored.at("RotationAnimationSpeed"), "100");
  EXPECT_EQ(stored.at("CameraAngleAnimationSpeed"), "1");
  EXPECT_EQ(stored.at("NumParticles"), "321");
}

TEST_F(HelixSaverDlgTest, OkReadsEveryEditAsANumberAndStoresTheFile) {
  std::filesystem::remove(m_IniPath);
  struct Case {
    const char* Text;
    int Count;
  };
  // The edit is read as a leading floating-point number, then cut toward zero: 12.9 gives 12, 7e2
  // gives 700, and trailing letters are ignored. Text without a number gives 0, and values beyond
  // an int stop at its limits.
  const Case counts[] = {{"12.9", 12},      {"-5", -5},         {"abc", 0}, {"  42xyz", 42},
                         {"1e20", INT_MAX}, {"-1e20", INT_MIN}, {"", 0},    {"7e2", 700}};
  for (const Case& c : counts) {
    // Capturing the loop's case by reference is sound because Run returns before the iteration
    // ends. The file stays between cases, so each later dialog opens with the previous case's
    // values and the hook overwrites the edits checked below.
    g_AfterInit = [&](HWND h) {
      SetText(h, IDC_NUM_PARTICLES, c.Text);
      SetText(h, IDC_CAMERA_ANGLE, "90");
      // More than a full turn on purpose: the angle is stored as 400, not wrapped to 40.
      SetText(h, IDC_ROTATION, "400");
      SetText(h, IDC_MIN_SIZE, "0.9");
      SetText(h, IDC_MAX_SIZE, "0.1");  // below the minimum: nothing checks it
      SetText(h, IDC_DELTA_ANGLE, "1e300");
      Click(h, IDOK);
    };
    ASSERT_EQ(Run(), 1) << c.Text;
    EXPECT_EQ(SaverSettings.NumParticles, c.Count) << c.Text;
    const auto stored = StoredSettings();
    EXPECT_EQ(stored.at("NumParticles"), std::to_string(c.Count)) << c.Text;
    EXPECT_EQ(stored.at("CameraAngle"), "1.570796");  // 90 × 0.017453292
    EXPECT_EQ(stored.at("Rotation"), "400.000000");
    EXPECT_EQ(stored.at("MinParticleSize"), "0.900000");
    EXPECT_EQ(stored.at("MaxParticleSize"), "0.100000");
    // A number beyond a float's range is held at its largest value.
    EXPECT_EQ(SaverSettings.DeltaAngle, FLT_MAX);
  }
}

TEST_F(HelixSaverDlgTest, PathsAreCutTo259Characters) {
  std::filesystem::remove(m_IniPath);
  // 305 characters in all: the slash, 300 letters and the extension. The 259 kept are the slash
  // and 258 letters, so the extension is lost.
  const std::string longPath = "/" + std::string(300, 'p') + ".bmp";
  g_AfterInit = [&](HWND h) {
    SetText(h, IDC_TEXTURE, longPath);
    SetText(h, IDC_ALPHA_TEXTURE, "/short/alpha.bmp");
    Click(h, IDOK);
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(std::string(SaverSettings.TextureFileName), longPath.substr(0, 259));
  EXPECT_EQ(StoredSettings().at("AlphaTextureFileName"), "/short/alpha.bmp");
}

TEST_F(HelixSaverDlgTest, ChromaDepthGreysTheColourAnimationAndKeepsItsState) {
  std::filesystem::remove(m_IniPath);
  g_AfterInit = [](HWND h) {
    // The state is changed before the click is reported, because the handler is expected to read
    // the box to decide whether the colour controls are enabled.
    SetCheck(h, IDC_CHROMA_DEPTH, BST_UNCHECKED);
    Click(h, IDC_CHROMA_DEPTH);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_ANIMATE_COLOR)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_COLOR_SPEED)));
    SetCheck(h, IDC_ANIMATE_COLOR, BST_UNCHECKED);
    // Moved away from the default position of 1, so that a reset while the slider is grey would
    // show.
    SendMessageA(GetDlgItem(h, IDC_COLOR_SPEED), TBM_SETPOS, TRUE, 37);
    SetCheck(h, IDC_CHROMA_DEPTH, BST_CHECKED);
    Click(h, IDC_CHROMA_DEPTH);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_ANIMATE_COLOR)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_COLOR_SPEED)));
    EXPECT_EQ(Check(h, IDC_ANIMATE_COLOR), BST_UNCHECKED);
    EXPECT_EQ(Position(h, IDC_COLOR_SPEED), 37);
    Click(h, IDOK);
  };
  EXPECT_EQ(Run(), 1);
  const auto stored = StoredSettings();
  // Greyed controls are still read by OK: the unchecked box and the position 37 reach the file
  // although ChromaDepth overrides them.
  EXPECT_EQ(stored.at("ChromaDepthMode"), "1");
  EXPECT_EQ(stored.at("AnimateColor"), "0");
  EXPECT_EQ(stored.at("ColorAnimationSpeed"), "37");
}

TEST_F(HelixSaverDlgTest, CancelStoresNothingAndLeavesTheRecordAsLoaded) {
  WriteSettings("NumParticles=77\r\n");
  g_AfterInit = [](HWND h) {
    SetText(h, IDC_NUM_PARTICLES, "5000");
    SetCheck(h, IDC_USE_LIGHTING, BST_UNCHECKED);
    Click(h, IDCANCEL);
  };
  EXPECT_EQ(Run(), 2);
  // 77 comes from the reload at opening; the 5000 typed into the edit is never copied to the
  // record.
  EXPECT_EQ(SaverSettings.NumParticles, 77);
  // The file has no lighting key, so this is the default, untouched by the cleared check box.
  EXPECT_TRUE(SaverSettings.UseLighting);
  // The file is as it was written: the dialog stored nothing.
  const auto stored = StoredSettings();
  // One key was written and one remains; a store would have added the other settings as well.
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at("NumParticles"), "77");
}

TEST_F(HelixSaverDlgTest, TheDialogObjectIsDetachedAfterEachRunAndCanRunAgain) {
  std::filesystem::remove(m_IniPath);
  HWND first = nullptr;
  g_AfterInit = [&](HWND h) {
    first = h;
    // The object must be attached by the time initialisation is over, since its handlers work on
    // this window.
    EXPECT_EQ(g_pSaverDlg->m_hWnd, h);
    Click(h, IDCANCEL);
  };
  EXPECT_EQ(Run(), 2);
  // A handle left here would point at a destroyed window.
  EXPECT_EQ(g_pSaverDlg->m_hWnd, nullptr);
  // A second run binds the control objects to the new dialog's controls.
  g_AfterInit = [&](HWND h) {
    EXPECT_NE(h, first);
    // The cancelled first run left no file behind, so the default shows again. Reading and then
    // storing through this dialog fails if the controls are still bound to the first one.
    EXPECT_EQ(Text(h, IDC_NUM_PARTICLES), "1000");
    SetText(h, IDC_NUM_PARTICLES, "55");
    Click(h, IDOK);
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(StoredSettings().at("NumParticles"), "55");
}
