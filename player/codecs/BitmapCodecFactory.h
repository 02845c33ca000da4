#pragma once

#include "codecs/BitmapCodec.h"
#include "core/ObjectFactory.h"

namespace KOLVO {

// Makes codecs: asked for a BitmapCodec it tries the codec factories it holds
// in the order of their codec types and returns the first codec that reads
// the stream. Bitmap load arguments name a file, which it opens for reading
// first. Owned by its owner factory; holds its per-codec factories.
class BitmapCodecFactory : public RecursiveObjectFactoryHelper<BitmapCodec> {
public:
    explicit BitmapCodecFactory(Object* lockDonor = nullptr);

    Object* Create(const std::type_info& type, ObjectFactoryArgs* args) override;
};

// The factory of one codec T. Asked with BitmapCodec::LoadArgs it answers a
// codec only when T reads the stream's header; asked with
// BitmapCodec::SaveArgs it answers a fresh codec. Owned by the codec factory.
template<class T>
class BitmapCodecFactoryHelper : public ObjectFactoryHelper<T> {
public:
    explicit BitmapCodecFactoryHelper(Object* lockDonor)
        : Object(lockDonor)
    {
    }

    T* CreateInstance(ObjectFactoryArgs* args) override
    {
        if (auto* load = dynamic_cast<BitmapCodec::LoadArgs*>(args)) {
            if (!load->stream)
                return nullptr;
            // Handed back with a count of 0, as every factory does.
            T* codec = new T;
            codec->Attach(load->stream.Get());
            if (!codec->ReadHeader()) {
                if (load->refusal.IsEmpty())
                    load->refusal = codec->Refusal();
                RefPointer<Object> discard(codec);
                return nullptr;
            }
            return codec;
        }
        if (auto* save = dynamic_cast<BitmapCodec::SaveArgs*>(args)) {
            T* codec = new T;
            if (save->stream)
                codec->Attach(save->stream.Get());
            return codec;
        }
        return nullptr;
    }
};

// The codec factory of the player: BMP, JPEG, PCX and TGA, tried in that
// order. The root factory owns the one instance.
class StandardBitmapCodecFactory : public BitmapCodecFactory {
public:
    explicit StandardBitmapCodecFactory(Object* lockDonor = nullptr);
};

// The one line that says why a picture does not load: a reason of the codec
// that took the file for its own kind, or that none did.
String PictureRefusal(const String& name, const String& reason);

// Adopts a StandardBitmapCodecFactory into the root factory, sharing its lock;
// the start-up delegate calls it. A second call finds the codecs registered
// and succeeds; false when the root factory refuses them.
bool RegisterBitmapCodecs();

} // namespace KOLVO
