/*
 * Picks multipliers, paddings and width limits from the window width, testing from the widest
 * class down: 1024 and up, 600 and up, under 375, then the default for what remains.
 */
#include "core/utils/responsive.h"

namespace pexaro {

double Responsive::scaleFactor() const {
  if (isDesktop()) return 1.2;
  if (isTablet()) return 1.1;
  if (isSmallPhone()) return 0.95;
  return 1.0;
}

// On an 800 wide window a text size of 20 becomes 21.
double Responsive::text(double size) const {
  if (isDesktop()) return size * 1.1;
  if (isTablet()) return size * 1.05;
  if (isSmallPhone()) return size * 0.95;
  return size;
}

double Responsive::icon(double size) const {
  if (isDesktop()) return size * 1.15;
  if (isTablet()) return size * 1.1;
  if (isSmallPhone()) return size * 0.95;
  return size;
}

double Responsive::basePadding() const {
  if (isDesktop()) return 32;
  if (isTablet()) return 24;
  if (isSmallPhone()) return 12;
  return 16;
}

// Below 600 the window's own width is the limit.
double Responsive::maxWidth() const {
  if (isDesktop()) return 1200;
  if (isTablet()) return 800;
  return width();
}

double Responsive::maxFormWidth() const {
  if (isDesktop()) return 500;
  if (isTablet()) return 600;
  return width();
}

}  // namespace pexaro
