#pragma once

#include "MediaTestSupport.h"
#include "messenger/MessengerTestSupport.h"

#include "controls/MessengerControlBridge.h"
#include "media/MessengerAmbientMovieControl.h"
#include "media/MessengerMovieControl.h"
#include "media/MessengerSoundControl.h"
#include "media/Movie.h"
#include "media/MoviePlayer.h"
#include "messenger/MessengerFactory.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "render/BaseControlBody.h"
#include "render/BaseControlManager.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Bitmap.h"
#include "render/Control.h"
#include "render/ControlBody.h"

#include <string>

namespace KOLVO::Testing {

// A memory bitmap in the screen format that counts how often its users were
// told to redraw.
class CountingBitmap : public Bitmap {
public:
    explicit CountingBitmap(Size size)
        : m_pixels(size_t(size.width) * size_t(size.height), 0)
    {
        m_info.flags = kBitmapMemoryOnly | kBitmapReadable | kBitmapWritable;
        m_info.width = size.width;
        m_info.height = size.height;
        m_info.pitch = int32_t(size.width) * 4;
        m_info.format = kPixelFormatXRGB8888;
        m_info.pixels = reinterpret_cast<uint8_t*>(m_pixels.data());
    }
    BitmapInfo GetInfo() override { return m_info; }
    bool Lock(uint32_t) override { return true; }
    void Unlock() override { }
    void InvalidateUsers() override { ++invalidations; }
    BasicArray<PaletteEntry> GetPalette() override { return {}; }
    void SetPalette(const PaletteEntry*, uint32_t, uint32_t) override { }
    int64_t GetPixel(Point p) override { return m_pixels[size_t(p.y) * size_t(m_info.width) + size_t(p.x)]; }
    void AddUser(BaseControlBody*) override { }
    void RemoveUser(BaseControlBody*) override { }
    const BitmapInfo& Info() override { return m_info; }

    int invalidations { 0 };

private:
    std::vector<uint32_t> m_pixels;
    BitmapInfo m_info;
};

class CountingBitmapFactory : public ObjectFactoryHelper<Bitmap> {
public:
    Bitmap* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* create = dynamic_cast<Bitmap::CreateArgs*>(args);
        return create ? new CountingBitmap(create->size) : nullptr;
    }
};

class PlainBodyFactory : public ObjectFactoryHelper<ControlBody> {
public:
    explicit PlainBodyFactory(BaseControlManager* manager)
        : m_manager(manager)
    {
    }
    ControlBody* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* create = dynamic_cast<ControlBody::CreateArgs*>(args);
        return create ? new BaseControlBody(m_manager, create->control) : nullptr;
    }

private:
    BaseControlManager* m_manager;
};

// A manager without a display that makes counting bitmaps.
class BitmapManager : public BaseControlManager {
public:
    bool RegisterPlatformFactories() override
    {
        RefPointer<ObjectFactory> bitmaps(new CountingBitmapFactory);
        bitmaps->ShareLockOf(this);
        RefPointer<ObjectFactory> bodies(new PlainBodyFactory(this));
        bodies->ShareLockOf(this);
        return GetFactory()->Adopt(bitmaps.Get()) && GetFactory()->Adopt(bodies.Get());
    }
};

// The media service and a manager of 800 by 600 without a display, with the
// movie factories, moved a frame at a time: the application's frame, then
// the manager's.
class ManagerMediaTest : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        manager = new BitmapManager;
        ASSERT_TRUE(manager->Initialize());
        ControlManager::DisplaySettings settings;
        settings.size = { 800, 600 };
        manager->SetDisplaySettings(settings);
        ASSERT_TRUE(RegisterMovieFactories(*manager));
    }

    void Tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            Clock().Advance(kFrameMilliseconds);
            m_technology->FrameStarting();
            m_technology->Update();
            manager->GetUpdater()->Tick();
        }
    }

    RefPointer<MoviePlayer> Make(int mode)
    {
        if (mode == MoviePlayer::kEmbedded) {
            MoviePlayer::CreateArgs args;
            return manager->GetFactory()->CreateAs<MoviePlayer>(&args);
        }
        MoviePlayer::FullscreenCreateArgs args;
        args.mode = mode;
        return manager->GetFactory()->CreateAs<MoviePlayer>(&args);
    }

    RefPointer<Movie> Load(const std::string& name)
    {
        Movie::LoadArgs args;
        args.source = FixtureSource(name);
        return manager->GetFactory()->CreateAs<Movie>(&args);
    }

    static CountingBitmap* CountingBitmapOf(Bitmap* bitmap) { return dynamic_cast<CountingBitmap*>(bitmap); }
    // The grey level at the top-left corner: the frame number times 20 in
    // the numbered fixtures.
    static int GreyOf(Bitmap* bitmap) { return bitmap ? int(bitmap->GetPixel({ 0, 0 }) & 0xFF) : -1; }

    RefPointer<BitmapManager> manager;
};

// A title's files as the media controls and states reach them: every file
// reference names a file of one folder, the fixtures unless told otherwise
// (a missing one resolves to a path that does not open), and the stores are
// the messenger tests' own.
class FixtureContext : public TestContext {
public:
    bool ResolveFile(const Fragment& reference, Path& out) override
    {
        if (reference.IsEmpty())
            return false;
        return out.Navigate(String::FromUtf8("file" + folder + "/") + reference.TextString());
    }

    std::string folder { SourcePath("tests/media/fixtures") };
};

using SoundControl = MessengerControlBridge<MessengerSoundControl, Control>;
using MovieControl = MessengerControlBridge<MessengerMovieControl, Control>;
using AmbientControl = MessengerControlBridge<MessengerAmbientMovieControl, Control>;

// Controls made from a script under a logging parent and shown on the
// manager's content layer, as a screen makes them.
class MediaControlTest : public ManagerMediaTest {
protected:
    void SetUp() override
    {
        ManagerMediaTest::SetUp();
        static bool registered = RegisterMessengerFactory() && RegisterClasses();
        ASSERT_TRUE(registered);
        ProbeLog().clear();
    }

    static bool RegisterClasses()
    {
        MessengerFactory* factory = FindMessengerFactory();
        return factory && AdoptScriptClass<MessengerFactoryHelper<SoundControl>>(*factory, u"SoundControl")
            && AdoptScriptClass<MessengerFactoryHelper<MovieControl>>(*factory, u"MovieControl")
            && AdoptScriptClass<MessengerFactoryHelper<AmbientControl>>(*factory, u"AmbientMovieControl");
    }

    // The control of that section, attached to the content layer; null when
    // it cannot be made. Whether it became live is the body's.
    template<class T>
    RefPointer<T> Show(const char16_t* text, const char16_t* name = u"Media")
    {
        // Each script stays while the controls made from it live.
        Script* script = context.AddScript("screen" + std::to_string(++m_scripts) + ".ini", text);
        screen = new Probe(u"Screen", nullptr, script);
        EXPECT_TRUE(screen->Init());
        RefPointer<Messenger> made = CreateMessenger(String(name), screen.Get(), script);
        auto* control = dynamic_cast<T*>(made.Get());
        if (!control)
            return nullptr;
        attached = control->GetControlPart()->Attach(manager->GetContentLayer(), nullptr);
        EXPECT_TRUE(control->GetControlBody()) << "no body";
        return RefPointer<T>(control);
    }

    static int Send(Messenger& control, const char16_t* message)
    {
        return control.Execute(Fragment(String(message)), nullptr);
    }

    // The end messages the parent got.
    static std::vector<std::string> Ends()
    {
        std::vector<std::string> ends;
        for (const std::string& entry : ProbeLog())
            if (entry.find(":At") != std::string::npos)
                ends.push_back(entry);
        return ends;
    }

    FixtureContext context;
    RefPointer<Probe> screen;
    bool attached { false };

private:
    int m_scripts { 0 };
};

} // namespace KOLVO::Testing
