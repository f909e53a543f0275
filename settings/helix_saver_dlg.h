// CHelixSaverDlg: the configuration dialog of the helix. Its twenty control
// objects show and edit every field of the settings record; two Browse
// buttons pick the particle bitmaps, and ChromaDepth mode greys out the
// colour animation it overrides.
#pragma once

#include "framework/screen_saver_dlg.h"
#include "platform/mfc/controls.h"

class CHelixSaverDlg : public CScreenSaverDlg {
  DECLARE_WINDOW_MESSAGE_MAP();

 public:
  ~CHelixSaverDlg() override = default;

  // The framework's initialisation; TRUE whatever it answered, so the focus
  // goes to the first tab stop.
  BOOL OnInitDialog() override;

 protected:
  // Binds the controls once; then, with a saver window object, fills them
  // from the settings record (loading) or reads them back into it and stores
  // the settings (saving).
  void DoDataExchange(CDataExchange* pDX) override;

  // Greys out the colour animation controls while ChromaDepth is ticked.
  void OnChromaDepth();
  void OnPaint();
  LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
  // Picks the colour bitmap.
  void OnBrowseTexture();
  // Picks the alpha bitmap.
  void OnBrowseAlphaTexture();

 private:
  // Shows the file-open dialog for bitmaps; a chosen file that loads as a
  // bitmap goes into path and edit, any other gets the failure message.
  void BrowseForBitmap(char* path, CEdit& edit);
  void LoadControls();
  void SaveControls();

  CEdit m_AlphaTextureEdit;
  CEdit m_TextureEdit;
  CButton m_ChromaDepthCheck;
  CSliderCtrl m_ParticleSpeedSlider;
  CSliderCtrl m_ColorSpeedSlider;
  CButton m_AnimateParticleCheck;
  CButton m_AnimateColorCheck;
  CEdit m_RotationEdit;
  CSliderCtrl m_DeltaAngleSpeedSlider;
  CSliderCtrl m_RotationSpeedSlider;
  CEdit m_DeltaAngleEdit;
  CButton m_AnimateRotationCheck;
  CButton m_AnimateDeltaAngleCheck;
  CEdit m_CameraAngleEdit;
  CButton m_AnimateCameraAngleCheck;
  CSliderCtrl m_CameraAngleSpeedSlider;
  CEdit m_NumParticlesEdit;
  CEdit m_MinSizeEdit;
  CEdit m_MaxSizeEdit;
  CButton m_UseLightingCheck;
};
