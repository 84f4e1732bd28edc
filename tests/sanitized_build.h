#pragma once

// A sanitized build runs several times slower than the program as shipped,
// and slower still among a full parallel run on a shared machine. Its tests
// check what happens; the product's time bounds and the pictures that depend
// on the copies' speed are checked in the build as shipped.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif

// ThreadSanitizer takes a fault signal as its own, before the program's
// handler: it reports it and ends the process itself, and on a loaded
// machine its report has hung past any limit. Tests of the program's own
// hand-back on a fault run in the other builds.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool FaultsAreTheSanitizers = true;
#else
inline constexpr bool FaultsAreTheSanitizers = false;
#endif
