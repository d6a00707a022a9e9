#pragma once
// How tall the instructions card is and how its rows stack: the card keeps
// its drawn height while the steps fit, grows for more of them up to what the
// canvas holds between the top bar and the ad banner's strip, then its gaps
// and rows tighten, and last the whole card shrinks a little. Reference units
// of the card's canvas.
namespace fw {

struct CardRows {
  float cardHeight = 0.f;   // before `scale`
  float scale = 1.f;        // the card's own scale about its middle
  float cardCentreY = 0.f;  // from the canvas's middle, up
  float rowHeight = 0.f;
  float spacing = 0.f;
  // False when the list only fits with its texts below the size a phone
  // shows readably.
  bool readable = true;
};

struct InstructionsCardLayout {
  float drawnCardHeight = 1240.f;
  float drawnCentreY = 40.f;
  float headerHeight = 200.f;  // card top to the first row: the title and subtitle
  float footerHeight = 110.f;  // last row to the card bottom: the start caption
  float rowHeight = 150.f;
  float spacing = 16.f;
  // The tightest rows that still hold the step's picture and both its lines.
  float minRowHeight = 120.f;
  float minSpacing = 6.f;
  // The least scale that keeps the card's smallest text (34) readable (28).
  float minScale = 0.83f;
  float topClearance = 170.f;     // the level bar along the top
  float bottomClearance = 170.f;  // the ad banner's strip and a margin

  CardRows Fit(int rows, float canvasHeight) const;
};

}  // namespace fw
