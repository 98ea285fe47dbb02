#pragma once
// GDK keeps one invalidate handler per window, and the kit's image caches (raster-cached cards,
// kept layers) may watch the same window. Each adds its handler here: one dispatcher set on the
// window calls them all, in the order they were added, until the window goes.

typedef struct _GdkWindow GdkWindow;
typedef struct _cairo_region cairo_region_t;

namespace pexaro::invalidate {

using Handler = void (*)(GdkWindow* window, cairo_region_t* region);

// Adding the same handler to a window again changes nothing.
void add(GdkWindow* window, Handler handler);

}  // namespace pexaro::invalidate
