/*
 * Checks how the factory chooses a codec for loading and saving, and how it joins the root object
 * factory. Tests write fixture bytes under a chosen name in a scratch folder, turn that name into
 * a storage path and ask the factory for a codec. The concrete type of the result shows which
 * codec accepted the content. Failures are read back from the newest entry of the error tree,
 * which should name the file.
 */
#include "CodecTestSupport.h"

#include "codecs/BMPBitmapCodec.h"
#include "codecs/BitmapCodecFactory.h"
#include "codecs/BitmapLoadArgs.h"
#include "codecs/JPEGBitmapCodec.h"
#include "codecs/MemoryBitmapStream.h"
#include "codecs/PCXBitmapCodec.h"
#include "codecs/PixelFormat.h"
#include "codecs/TGABitmapCodec.h"
#include "core/ErrorReporting.h"
#include "storage/Folders.h"
#include "storage/Path.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace KOLVO::Testing {
namespace {

class BitmapCodecFactoryTest : public testing::Test {
protected:
    // Runs before each test in the same process, so registering again must succeed as well;
    // loading by path relies on it.
    void SetUp() override { ASSERT_TRUE(RegisterStorageFactories()); }

    // A file of the scratch folder, named as given, holding another's bytes.
    Path Write(const std::string& name, const Bytes& bytes)
    {
        WriteFile(m_folder / name, bytes);
        Path path;
        path.Navigate(NativeToStoragePath(String::FromUtf8(m_folder / name)));
        return path;
    }

    RefPointer<BitmapCodec> Load(const Path& path)
    {
        BitmapLoadArgs args;
        args.path = path;
        return m_factory->CreateAs<BitmapCodec>(&args);
    }

    static std::string NewestError()
    {
        // Gives an empty string when nothing has been reported, so a search for a file name then
        // fails instead of dereferencing null.
        const ErrorTree* newest = CurrentErrorRoot().Newest();
        return newest ? newest->Description().ToUtf8() : std::string();
    }

    TempFolder m_folder;
    RefPointer<StandardBitmapCodecFactory> m_factory { new StandardBitmapCodecFactory };
};

TEST_F(BitmapCodecFactoryTest, CodecsAreTriedInTheOrderOfTheirTypes)
{
    // The map's keys are collected as it iterates, so this pins the order in which codecs get
    // their turn.
    std::vector<const std::type_info*> order;
    for (auto& [type, factory] : m_factory->Map())
        order.push_back(type);
    EXPECT_EQ(order,
        (std::vector<const std::type_info*> {
            &typeid(BMPBitmapCodec), &typeid(JPEGBitmapCodec), &typeid(PCXBitmapCodec), &typeid(TGABitmapCodec) }));
}

TEST_F(BitmapCodecFactoryTest, ContentPicksTheCodecWhateverTheName)
{
    struct NameCase {
        const char* name;
        const char* fixture;
        const std::type_info& codec;
    };
    // The first three names carry another format's extension and the last has none, so a choice
    // made by name would give the wrong type.
    const NameCase cases[] = {
        { "picture.jpg", "card-24.bmp", typeid(BMPBitmapCodec) },
        { "picture.bmp", "photo-444.jpg", typeid(JPEGBitmapCodec) },
        { "picture.tga", "card-8.pcx", typeid(PCXBitmapCodec) },
        { "picture", "card-32.tga", typeid(TGABitmapCodec) },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPointer<BitmapCodec> codec = Load(Write(c.name, Fixture(c.fixture)));
        ASSERT_TRUE(codec);
        // Through a reference to the base class, typeid gives the type of the object itself and
        // not BitmapCodec.
        const BitmapCodec& made = *codec;
        EXPECT_EQ(typeid(made), c.codec);
        ASSERT_TRUE(codec->GetHeader());
        // Decoding shows that the chosen codec can read the file to the end and did not just
        // recognise its header.
        Target target(uint32_t(codec->GetHeader()->width), uint32_t(codec->GetHeader()->height), kPixelFormatRGB565);
        EXPECT_TRUE(codec->Decode(target.info, nullptr));
    }
}

TEST_F(BitmapCodecFactoryTest, FilesNoCodecReadsGiveNothingAndSayWhich)
{
    EXPECT_FALSE(Load(Write("notes.bmp", Bytes(100, 'x'))));
    EXPECT_NE(NewestError().find("notes.bmp"), std::string::npos) << NewestError();
    Path missing = Write("present.bmp", Fixture("card-24.bmp"));
    // Replacing the name of a file that was written gives a path in an existing folder to a file
    // that is not there.
    missing.SetText(String("absent.bmp"));
    EXPECT_FALSE(Load(missing));
    EXPECT_NE(NewestError().find("absent.bmp"), std::string::npos) << NewestError();
}

TEST_F(BitmapCodecFactoryTest, SavingAlwaysGetsAFreshBMPCodec)
{
    // The type of the arguments tells the factory that a codec is wanted for writing, so there is
    // no content to pick by.
    BitmapCodec::SaveArgs args;
    args.stream = new MemoryBitmapStream;
    RefPointer<BitmapCodec> codec = m_factory->CreateAs<BitmapCodec>(&args);
    ASSERT_TRUE(codec);
    const BitmapCodec& made = *codec;
    EXPECT_EQ(typeid(made), typeid(BMPBitmapCodec));
    // Nothing has been read, so there is no header, but the caller's stream must already be
    // attached.
    EXPECT_FALSE(codec->GetHeader());
    EXPECT_EQ(codec->GetStream(), args.stream.Get());
}

TEST_F(BitmapCodecFactoryTest, TheRootFactoryAdoptsTheCodecsOnce)
{
    ASSERT_TRUE(RegisterBitmapCodecs());
    RefPointer<ObjectFactory> root = GetObjectFactory();
    auto* recursive = dynamic_cast<RecursiveObjectFactory*>(root.Get());
    ASSERT_TRUE(recursive);
    // The count is taken after the first registration, which may find the codecs already there;
    // the second must succeed and add nothing.
    size_t entries = recursive->Map().size();
    EXPECT_TRUE(RegisterBitmapCodecs());
    EXPECT_EQ(recursive->Map().size(), entries);
    // A second codec factory would make the same types: the root refuses it.
    RefPointer<StandardBitmapCodecFactory> another(new StandardBitmapCodecFactory);
    EXPECT_FALSE(root->Adopt(another.Get()));
    BitmapLoadArgs args;
    args.path = Write("root.pcx", Fixture("card-24.pcx"));
    // Loads through the root and not the fixture's own factory, which shows that the adopted
    // codecs are reachable from there.
    RefPointer<BitmapCodec> codec = GetObjectFactory()->CreateAs<BitmapCodec>(&args);
    ASSERT_TRUE(codec);
    const BitmapCodec& made = *codec;
    EXPECT_EQ(typeid(made), typeid(PCXBitmapCodec));
}

} // namespace
} // namespace KOLVO::Testing
