/*
 * Computes sRGB relative luminance and contrast ratios. It picks a link colour by blending the
 * palette's link colour towards its text colour in tenths, until the contrast with the window
 * colour reaches kReadable.
 */
#include "ui/link_colour.h"

#include <cmath>

namespace {

constexpr double kReadable = 4.5;

double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    // The sRGB transfer curve turns a 0..1 channel into linear light before the channels are
    // weighted.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// Linear blend per channel: share 0 gives `from` and share 1 gives `to`. Red 1.0 towards 0.0 at
// share 0.3 gives 0.7.
QColor Mix(const QColor& from, const QColor& to, double share) {
  return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                          static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                          static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double one = Luminance(a) + 0.05, other = Luminance(b) + 0.05;
  return one > other ? one / other : other / one;
}

QColor ReadableLinkColour(const QPalette& palette) {
  const QColor background = palette.color(QPalette::Window);
  const QColor link = palette.color(QPalette::Link);
  const QColor text = palette.color(QPalette::WindowText);
  // Eleven candidates: step 0 is the unchanged link colour and step 10 is the pure text colour. If
  // none reaches 4.5, the text colour is returned anyway.
  for (int step = 0; step <= 10; ++step) {
    const QColor candidate = Mix(link, text, step / 10.0);
    if (ContrastRatio(candidate, background) >= kReadable) return candidate;
  }
  return text;
}
