#pragma once
// The timing of the game's feedback beats as plain curves: how a flash
// rises and fades, when the blast of a loss peaks and how the loss panel
// comes in after it, how the "DEFUSED" banner pops. Times are seconds since
// the beat began.
namespace fw {

struct FeedbackBeats {
  // A wrong step's red flash and the clock's red tint.
  static constexpr float kWrongFlash = 0.35f;
  static constexpr float kWrongTint = 0.6f;
  // The blast of a loss: the white-hot flash peaks here; the loss panel is
  // set up at once but only fades in after the peak.
  static constexpr float kBlastPeak = 0.3f;
  static constexpr float kBlastFlash = 0.9f;
  static constexpr float kPanelFade = 0.35f;
  // The banner's pop: grows past full size, settles back.
  static constexpr float kPop = 0.3f;

  // Rises over the first sixth of `length`, then fades to 0 at `length`.
  static float Flash(float t, float length);
  // 0 up to the blast's peak, then eases up to 1 over kPanelFade.
  static float PanelReveal(float sinceBlast);
  // 0 at the start, 1.15 at two thirds of kPop, 1 from kPop on.
  static float Pop(float t);
};

}  // namespace fw
