#!/usr/bin/env bash
# Renders the PNG sizes of the program's icon from its SVG with librsvg and
# cairo (already on a Debian desktop); run by hand after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
python3 - <<'PY'
import ctypes
rsvg = ctypes.CDLL("librsvg-2.so.2"); cairo = ctypes.CDLL("libcairo.so.2")
rsvg.rsvg_handle_new_from_file.restype = ctypes.c_void_p
rsvg.rsvg_handle_new_from_file.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
rsvg.rsvg_handle_render_cairo.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
cairo.cairo_image_surface_create.restype = ctypes.c_void_p
cairo.cairo_create.restype = ctypes.c_void_p
cairo.cairo_create.argtypes = [ctypes.c_void_p]
cairo.cairo_scale.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
cairo.cairo_surface_write_to_png.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
handle = rsvg.rsvg_handle_new_from_file(b"org.pelicore.Pelicore.svg", None)
assert handle, "cannot read the SVG"
for size in (16, 24, 32, 48, 64, 128, 256):
    surface = cairo.cairo_image_surface_create(0, size, size)  # ARGB32
    context = cairo.cairo_create(surface)
    cairo.cairo_scale(context, size / 128.0, size / 128.0)
    assert rsvg.rsvg_handle_render_cairo(handle, context)
    cairo.cairo_surface_write_to_png(surface, f"icon-{size}.png".encode())
PY
