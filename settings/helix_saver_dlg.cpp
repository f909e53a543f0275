// CHelixSaverDlg: the configuration dialog's data exchange, ChromaDepth toggle and Browse buttons.
#include "settings/helix_saver_dlg.h"

#include "framework/screen_saver_wnd.h"
#include "platform/mfc/file_dialog.h"
#include "platform/win32/text_buffer.h"
#include "resources/resource_ids.h"
#include "scene/saver_settings.h"
#include "settings/number_text.h"

#include <cfloat>
#include <climits>

namespace {

// Numbers are formatted into, and edits read into, buffers of the platform's
// path size: at most 259 characters.
constexpr int TextBufferSize = MAX_PATH;
constexpr int SliderMin = 1;
constexpr int SliderMax = 100;

constexpr const char* BitmapFilter = "Windows Bitmaps (*.bmp)|*.bmp|All Files (*.*)|*.*||";
constexpr const char* BitmapFailure = "Cannot open file. Please make sure it is a valid Windows Bitmap.";

// Shows a number with "%f" (six decimals) in an edit.
void ShowFixed(CEdit& edit, double number) {
  char text[TextBufferSize];
  FormatFixed(number, text, sizeof text);
  ::SetWindowTextA(edit.m_hWnd, text);
}

// An edit's number as atof reads it: 0 when the text does not begin with one.
double EditNumber(const CEdit& edit) {
  char text[TextBufferSize];
  text[0] = '\0';
  ::GetWindowTextA(edit.m_hWnd, text, TextBufferSize);
  double number = 0.0;
  ScanDouble(text, number);
  return number;
}

// Rounds to a float field; a number beyond a float's range is held at its
// largest value of that sign, as the settings file's reader does.
float ToSingle(double number) {
  if (number > FLT_MAX) return FLT_MAX;
  if (number < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(number);
}

// A count truncated toward zero; numbers beyond an int are held at its ends.
int TruncatedCount(double number) {
  if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(number);
}

// Ticks or clears a check box from a flag.
void ShowFlag(CButton& box, bool on) { box.SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }

// Whether a check box is ticked.
bool Ticked(const CButton& box) { return box.GetCheck() == BST_CHECKED; }

// Sets a speed slider to the range 1 to 100 and the position.
void ShowSpeed(CSliderCtrl& slider, int speed) {
  slider.SetRange(SliderMin, SliderMax, TRUE);
  slider.SetPos(speed);
}

// Copies an edit's text (at most 259 characters) into a settings path.
void ReadPath(const CEdit& edit, char* path) {
  path[0] = '\0';
  ::GetWindowTextA(edit.m_hWnd, path, static_cast<int>(SettingsPathSize));
}

}  // namespace

// The dialog's own entries; the rest goes to CScreenSaverDlg's map.
const MessageMap* CHelixSaverDlg::ClassMessageMap() {
  static constexpr MessageMapEntry entries[] = {
      MapCommand<IDC_CHROMA_DEPTH, &CHelixSaverDlg::OnChromaDepth>(),
      MapMessage<WM_PAINT, &CHelixSaverDlg::OnPaint>(),
      MapRawMessage<WM_QUERYDRAGICON, &CHelixSaverDlg::OnQueryDragIcon>(),
      MapCommand<IDC_BROWSE_TEXTURE, &CHelixSaverDlg::OnBrowseTexture>(),
      MapCommand<IDC_BROWSE_ALPHA_TEXTURE, &CHelixSaverDlg::OnBrowseAlphaTexture>(),
  };
  static constexpr MessageMap map{&CScreenSaverDlg::ClassMessageMap, entries};
  return &map;
}

BOOL CHelixSaverDlg::OnInitDialog() {
  CScreenSaverDlg::OnInitDialog();
  return TRUE;
}

void CHelixSaverDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_ALPHA_TEXTURE, m_AlphaTextureEdit);
  DDX_Control(pDX, IDC_TEXTURE, m_TextureEdit);
  DDX_Control(pDX, IDC_CHROMA_DEPTH, m_ChromaDepthCheck);
  DDX_Control(pDX, IDC_PARTICLE_SPEED, m_ParticleSpeedSlider);
  DDX_Control(pDX, IDC_COLOR_SPEED, m_ColorSpeedSlider);
  DDX_Control(pDX, IDC_ANIMATE_PARTICLE, m_AnimateParticleCheck);
  DDX_Control(pDX, IDC_ANIMATE_COLOR, m_AnimateColorCheck);
  DDX_Control(pDX, IDC_ROTATION, m_RotationEdit);
  DDX_Control(pDX, IDC_DELTA_ANGLE_SPEED, m_DeltaAngleSpeedSlider);
  DDX_Control(pDX, IDC_ROTATION_SPEED, m_RotationSpeedSlider);
  DDX_Control(pDX, IDC_DELTA_ANGLE, m_DeltaAngleEdit);
  DDX_Control(pDX, IDC_ANIMATE_ROTATION, m_AnimateRotationCheck);
  DDX_Control(pDX, IDC_ANIMATE_DELTA_ANGLE, m_AnimateDeltaAngleCheck);
  DDX_Control(pDX, IDC_CAMERA_ANGLE, m_CameraAngleEdit);
  DDX_Control(pDX, IDC_ANIMATE_CAMERA_ANGLE, m_AnimateCameraAngleCheck);
  DDX_Control(pDX, IDC_CAMERA_ANGLE_SPEED, m_CameraAngleSpeedSlider);
  DDX_Control(pDX, IDC_NUM_PARTICLES, m_NumParticlesEdit);
  DDX_Control(pDX, IDC_MIN_SIZE, m_MinSizeEdit);
  DDX_Control(pDX, IDC_MAX_SIZE, m_MaxSizeEdit);
  DDX_Control(pDX, IDC_USE_LIGHTING, m_UseLightingCheck);
  if (g_pSaverWnd == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    SaveControls();
  } else {
    LoadControls();
  }
}

// Fills the controls from the settings record, in the order the dialog has always used.
void CHelixSaverDlg::LoadControls() {
  const SaverSettingsRecord& s = SaverSettings;
  ShowFixed(m_RotationEdit, s.Rotation);
  // The angles in radians are shown in degrees; the product of the two
  // floats is exact in double.
  ShowFixed(m_DeltaAngleEdit, static_cast<double>(s.DeltaAngle) * static_cast<double>(RadiansToDegrees));
  ShowFixed(m_CameraAngleEdit, static_cast<double>(s.CameraAngle) * static_cast<double>(RadiansToDegrees));
  char count[TextBufferSize];
  FormatInteger(s.NumParticles, count, sizeof count);
  ::SetWindowTextA(m_NumParticlesEdit.m_hWnd, count);
  ShowFixed(m_MinSizeEdit, s.MinParticleSize);
  ShowFixed(m_MaxSizeEdit, s.MaxParticleSize);
  ShowFlag(m_AnimateRotationCheck, s.AnimateRotation);
  ShowFlag(m_AnimateDeltaAngleCheck, s.AnimateDeltaAngle);
  ShowFlag(m_AnimateColorCheck, s.AnimateColor);
  ShowFlag(m_AnimateParticleCheck, s.AnimateParticle);
  ShowFlag(m_AnimateCameraAngleCheck, s.AnimateCameraAngle);
  ShowFlag(m_UseLightingCheck, s.UseLighting);
  ShowFlag(m_ChromaDepthCheck, s.ChromaDepthMode);
  ShowSpeed(m_RotationSpeedSlider, s.RotationAnimationSpeed);
  ShowSpeed(m_DeltaAngleSpeedSlider, s.DeltaAngleAnimationSpeed);
  ShowSpeed(m_ColorSpeedSlider, s.ColorAnimationSpeed);
  ShowSpeed(m_ParticleSpeedSlider, s.ParticleAnimationSpeed);
  ShowSpeed(m_CameraAngleSpeedSlider, s.CameraAngleAnimationSpeed);
  ::SetWindowTextA(m_TextureEdit.m_hWnd, s.TextureFileName);
  ::SetWindowTextA(m_AlphaTextureEdit.m_hWnd, s.AlphaTextureFileName);
  OnChromaDepth();
}

// Reads the controls back into the record, then stores the settings.
void CHelixSaverDlg::SaveControls() {
  SaverSettingsRecord& s = SaverSettings;
  s.Rotation = ToSingle(EditNumber(m_RotationEdit));
  s.DeltaAngle = ToSingle(EditNumber(m_DeltaAngleEdit) * static_cast<double>(DegreesToRadians));
  s.CameraAngle = ToSingle(EditNumber(m_CameraAngleEdit) * static_cast<double>(DegreesToRadians));
  s.NumParticles = TruncatedCount(EditNumber(m_NumParticlesEdit));
  s.MinParticleSize = ToSingle(EditNumber(m_MinSizeEdit));
  s.MaxParticleSize = ToSingle(EditNumber(m_MaxSizeEdit));
  s.ChromaDepthMode = Ticked(m_ChromaDepthCheck);
  s.AnimateRotation = Ticked(m_AnimateRotationCheck);
  s.RotationAnimationSpeed = m_RotationSpeedSlider.GetPos();
  s.AnimateDeltaAngle = Ticked(m_AnimateDeltaAngleCheck);
  s.DeltaAngleAnimationSpeed = m_DeltaAngleSpeedSlider.GetPos();
  s.AnimateColor = Ticked(m_AnimateColorCheck);
  s.ColorAnimationSpeed = m_ColorSpeedSlider.GetPos();
  s.AnimateParticle = Ticked(m_AnimateParticleCheck);
  s.ParticleAnimationSpeed = m_ParticleSpeedSlider.GetPos();
  s.AnimateCameraAngle = Ticked(m_AnimateCameraAngleCheck);
  s.CameraAngleAnimationSpeed = m_CameraAngleSpeedSlider.GetPos();
  s.UseLighting = Ticked(m_UseLightingCheck);
  ReadPath(m_TextureEdit, s.TextureFileName);
  ReadPath(m_AlphaTextureEdit, s.AlphaTextureFileName);
  g_pSaverWnd->StoreSettings();
}

// The greyed controls keep their state.
void CHelixSaverDlg::OnChromaDepth() {
  const BOOL colourAnimationApplies = !Ticked(m_ChromaDepthCheck);
  ::EnableWindow(m_AnimateColorCheck.m_hWnd, colourAnimationApplies);
  ::EnableWindow(m_ColorSpeedSlider.m_hWnd, colourAnimationApplies);
}

// Painting is the dialog manager's.
void CHelixSaverDlg::OnPaint() { Default(); }

// The dialog manager's answer.
LRESULT CHelixSaverDlg::OnQueryDragIcon(WPARAM, LPARAM) { return Default(); }

void CHelixSaverDlg::OnBrowseTexture() { BrowseForBitmap(SaverSettings.TextureFileName, m_TextureEdit); }

void CHelixSaverDlg::OnBrowseAlphaTexture() { BrowseForBitmap(SaverSettings.AlphaTextureFileName, m_AlphaTextureEdit); }

void CHelixSaverDlg::BrowseForBitmap(char* path, CEdit& edit) {
  CFileDialog chooser(TRUE, "bmp", nullptr, OFN_OVERWRITEPROMPT, BitmapFilter);
  if (chooser.DoModal() != IDOK) return;
  HANDLE bitmap = LoadImageA(nullptr, chooser.GetPathName(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (bitmap == nullptr) {
    MessageBoxA(m_hWnd, BitmapFailure, nullptr, MB_OK);
    return;
  }
  DeleteObject(bitmap);
  CopyTextToBuffer(chooser.GetPathName(), path, SettingsPathSize);
  ::SetWindowTextA(edit.m_hWnd, path);
}
