#pragma once

// The program keeps two settings stores (native format, current user). Their names are part of
// what users already have on disk, so they never change.

// Window-level state: theme, UI language, session history.
inline constexpr char kShellStoreName[] = "PallatornCompare";
// Tool defaults: text and folder session options, presets, recent paths.
inline constexpr char kToolStoreName[] = "Sorrelquintair";
