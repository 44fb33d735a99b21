#pragma once
// The drawings the EMF tests hand to fig2dev and Inkscape.

namespace {

// A rectangle (black outline, green fill), a red disc and a line of text.
const char kShapesFig[] = "#FIG 3.2\n"
                          R"x(Landscape
Center
Inches
Letter
100.00
Single
-2
1200 2
2 2 0 1 0 2 50 -1 20 0.000 0 0 -1 0 0 5
	 1200 1200 3600 1200 3600 2400 1200 2400 1200 1200
4 0 0 50 -1 0 12 0.0000 4 135 480 1500 3000 Hello\001
1 3 0 1 4 4 50 -1 20 0.000 1 0.0000 4800 1800 600 600 4800 1800 5400 1800
)x";

// A dashed blue poly-line, a magenta triangle, an open arc (the upper half of a circle) and
// text: fig2dev writes these as POLYLINE16, POLYGON16 and ARC.
const char kLinesFig[] = "#FIG 3.2\n"
                         R"x(Landscape
Center
Inches
Letter
100.00
Single
-2
1200 2
2 1 1 2 1 7 50 -1 -1 4.000 0 0 -1 0 0 3
	 600 600 1800 1200 3000 600
2 3 0 1 0 5 50 -1 20 0.000 0 0 -1 0 0 4
	 600 1800 1800 1800 1200 2700 600 1800
5 1 0 2 0 7 50 -1 -1 0.000 0 0 0 0 2400.000 2400.000 1800 2400 2400 1800 3000 2400
4 0 0 50 -1 0 12 0.0000 4 135 480 600 3300 Fig\001
)x";

// Paths with Bézier curves under a world transform (Inkscape writes every shape as a path).
const char kShapesSvg[] = R"x(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">
<rect x="10" y="10" width="60" height="40" fill="#ff0000" stroke="#0000ff" stroke-width="2"/>
<circle cx="95" cy="55" r="15" fill="#00aa00"/>
<path d="M 10 70 L 50 60 L 80 75 Z" fill="#000080"/>
</svg>)x";

// A 4 x 4 chequered picture stretched to 40 x 40 (STRETCHDIBITS), a square clipped to a
// circle (SELECTCLIPPATH inside SAVEDC/RESTOREDC) and text.
const char kImageSvg[] = R"x(<svg xmlns="http://www.w3.org/2000/svg"
 xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="60">
<defs><clipPath id="c"><circle cx="70" cy="30" r="20"/></clipPath></defs>
<image x="5" y="5" width="40" height="40" preserveAspectRatio="none" xlink:href="PNG"/>
<rect x="50" y="10" width="40" height="40" fill="#ff8000" clip-path="url(#c)"/>
<text x="5" y="56" font-size="8" font-family="DejaVu Sans">Ink</text>
</svg>)x";

} // namespace
