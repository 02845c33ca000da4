/*
 * Declares the codec types by name alone, for headers that need no more than pointers or
 * references to them.
 */
#pragma once

namespace KOLVO {

struct BitmapInfo;
class BitmapLoadArgs;
class BitmapStream;
class MemoryBitmapStream;
class BitmapCodec;
class BitmapCodecFactory;
class StandardBitmapCodecFactory;
template<class T>
class BitmapCodecFactoryHelper;
class BMPBitmapCodec;
class PCXBitmapCodec;
class TGABitmapCodec;
class JPEGBitmapCodec;
struct PixelLayout;
struct ChannelMasks;

} // namespace KOLVO
