#pragma once

namespace KOLVO {

// A colour as four components in [0, 1]; scripts write three bytes.
struct Colour {
    float red { 0 };
    float green { 0 };
    float blue { 0 };
    float alpha { 1 };

    bool operator==(const Colour&) const = default;
    static Colour FromBytes(int r, int g, int b) { return { r / 255.0f, g / 255.0f, b / 255.0f, 1.0f }; }
};

} // namespace KOLVO
