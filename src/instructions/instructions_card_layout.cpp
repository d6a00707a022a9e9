/*
 * Computes the card's height, row size, scale and centre for a number of rows, tightening the gaps
 * first, then the rows, then the whole card.
 */
#include "instructions/instructions_card_layout.h"

#include <algorithm>

namespace fw {

CardRows InstructionsCardLayout::Fit(int rows, float canvasHeight) const {
  const float n = static_cast<float>(std::max(rows, 0));
  const float gaps = std::max(n - 1.f, 0.f);
  const float frame = headerHeight + footerHeight;
  const float available = std::max(canvasHeight - topClearance - bottomClearance, 1.f);
  auto height = [&](float row, float gap) { return frame + n * row + gaps * gap; };
  CardRows out;
  out.rowHeight = rowHeight;
  out.spacing = spacing;
  if (height(rowHeight, spacing) <= available) {
    out.cardHeight = std::max(std::min(drawnCardHeight, available), height(rowHeight, spacing));
  } else {
    out.spacing = std::min(spacing, minSpacing);
    // On a canvas 1920 high the defaults leave 1580: 10 rows get 121.6 each, while 12 stop at 120
    // and make the card 1816 high, so it is scaled to 0.87.
    const float row = n > 0.f ? (available - frame - gaps * out.spacing) / n : rowHeight;
    out.rowHeight = std::clamp(row, std::min(minRowHeight, rowHeight), rowHeight);
    out.cardHeight = height(out.rowHeight, out.spacing);
    out.scale = std::min(1.f, available / out.cardHeight);
    out.readable = out.scale >= minScale;
  }
  // Where it was drawn, moved only as far as it must to stay clear of the
  // top bar and the banner.
  const float half = out.cardHeight * out.scale * 0.5f;
  const float top = canvasHeight * 0.5f - topClearance;
  const float bottom = -canvasHeight * 0.5f + bottomClearance;
  // The lower limit is applied last, so it wins if both cannot hold.
  out.cardCentreY = std::max(std::min(drawnCentreY, top - half), bottom + half);
  return out;
}

}  // namespace fw
