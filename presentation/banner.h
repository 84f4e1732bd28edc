#pragma once

// The closing line, written once at exit.
inline constexpr char BannerText[] = "Portrait 1.0 - a sepia portrait in unchained VGA, 2026";
