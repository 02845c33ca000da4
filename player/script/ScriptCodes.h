#pragma once

#include <cstdint>

namespace KOLVO {

// Horizontal text alignment as scripts name it.
enum HorizontalAlignment : uint32_t {
    kAlignLeft = 0,
    kAlignRight = 1,
    kAlignCenter = 2,
    kAlignJustified = 3,
};

// Vertical text alignment as scripts name it.
enum VerticalAlignment : uint32_t {
    kAlignTop = 0,
    kAlignBottom = 1,
    kAlignMiddle = 2,
};

// The cursor shapes a control can ask for; kCursorDefault stands for every
// name not in the table.
enum CursorKind : uint32_t {
    kCursorNone = 0,
    kCursorDefault = 1,
    kCursorClickable = 2,
    kCursorClicked = 3,
    kCursorGrabable = 4,
    kCursorGrabbed = 5,
    kCursorRelease = 6,
    kCursorDrop = 7,
    kCursorPickable = 8,
    kCursorPicked = 9,
    kCursorUp = 10,
    kCursorDown = 11,
    kCursorLeft = 12,
    kCursorRight = 13,
    kCursorGoodJob = 14,
    kCursorBusy = 15,
};

} // namespace KOLVO
