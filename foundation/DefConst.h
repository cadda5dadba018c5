#pragma once
// The element table of the formula language and the version table of the data
// file format.
#include <array>

#include "foundation/DefType.h"

constexpr int RPConstItemCount = 61;
constexpr int PGVerItemCount = 8;

// The element table, in menu order. It is process-wide and writable: the menu
// set-up pads its display names and descriptions with TAB characters once,
// before the menu is built; everything else only reads it.
std::array<TRPConstItem, RPConstItemCount>& RPConstItems();

// The versions of the data file format, newest first; row 0 is the version
// that is written.
const std::array<TPGVerItem, PGVerItemCount>& PGVerItems();
